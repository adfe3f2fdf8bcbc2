// proModuleBuilding: the prototype controller's module that loads and holds the building prototypes.
#include "proModuleBuilding.h"

#include "proDesignFolder.h"
#include "proModuleSituation.h"
#include "qoPropertyList.h"

namespace {

// Null until the first Ignite, and null again once the module it names is destroyed, so callers of
// Get must expect null.
proModuleBuilding* g_proModuleBuilding = nullptr;

// No count travels with the list; the null entry marks its end, so new names go before it.
const char* const kSkippedReceptors[] = {"receptor.ini", "receptor_hotel.ini", "receptor_immeuble.ini",
                                         "receptor_maison.ini", nullptr};
const char* const kSkippedTransmitters[] = {"transmitter.ini",
                                            "transmitter_cas_def_tower.ini",
                                            "transmitter_cas_fortress.ini",
                                            "transmitter_cas_wall.ini",
                                            "transmitter_cas_wat_tower.ini",
                                            "transmitter_mun_fireman.ini",
                                            "transmitter_mun_health.ini",
                                            "transmitter_mun_police.ini",
                                            "transmitter_mun_monument.ini",
                                            "transmitter_res_breeding.ini",
                                            "transmitter_res_field.ini",
                                            "transmitter_res_water.ini",
                                            "transmitter_srv_faith.ini",
                                            "transmitter_srv_leasure.ini",
                                            "transmitter_srv_trade.ini",
                                            nullptr};

} // namespace

proModuleBuilding::proModuleBuilding(wdControllerBase* controller) : wdModuleBase(controller) {}

proModuleBuilding::~proModuleBuilding()
{
    // Another module may have ignited later and taken the pointer over; only the module still
    // published clears it.
    if (g_proModuleBuilding == this)
        g_proModuleBuilding = nullptr;
}

proModuleBuilding* proModuleBuilding::Get()
{
    return g_proModuleBuilding;
}

bool proModuleBuilding::Ignite(const char* name)
{
    wdModuleBase::Ignite("");
    // Published before the manager ignites and the folders load, so code reached from either can
    // already use Get.
    g_proModuleBuilding = this;
    // The editor's property lists of the prototypes use the control.
    qoRegisterPropertyList();
    m_Manager.Ignite(name);
    LoadFolders();
    return true;
}

bool proModuleBuilding::LoadFolders()
{
    // Both folders fill the same manager, so the receptors are already in it when the transmitters
    // are read.
    if (!proLoadDesignFolder({RECEPTOR_FOLDER, false, true, kSkippedReceptors, false}, m_Manager))
        return false;
    return proLoadDesignFolder({TRANSMITTER_FOLDER, false, true, kSkippedTransmitters, true}, m_Manager);
}

bool proModuleBuilding::Serialize(qkStreamIO& stream)
{
    // The answer tells only whether the section's version was accepted: reading version 2, say,
    // gives false and leaves the manager untouched, while the result of SerializeSituation is not
    // passed on.
    return proSerializeModuleSituation(stream, [this](qkStreamIO& s) { return m_Manager.SerializeSituation(s); });
}

bool proModuleBuilding::SerializeLate(qkStreamIO& stream)
{
    (void)stream;
    // The stream is left untouched, so this module neither adds nor consumes bytes here.
    return true;
}
