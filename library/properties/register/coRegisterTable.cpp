// coRegisterTable: the registration tables; a group or class built later fills its function in at its place.
#include "coRegisterTable.h"

#include "SpecificLevelSettings.h"
#include "cSimParameters.h"
#include "entBaseDescriptor.h"
#include "entBuilding.h"
#include "entStanding.h"
#include "envDayEffect.h"
#include "genCameraEx.h"
#include "genCameraOptionGraph.h"
#include "genCameraParams.h"
#include "genListener.h"
#include "genListenerParams.h"
#include "genModuleOptionGraph.h"
#include "genModuleSound.h"
#include "genPerformanceRating.h"
#include "genQualitySettings.h"
#include "gmoLeaf.h"
#include "proPrototype.h"
#include "proScenePrototype.h"
#include "qgStats.h"
#include "qkBenchmark.h"
#include "qoWidgetClasses.h"
#include "qpPropertySet.h"
#include "sgGraphic.h"
#include "shdLocalShaderSettings.h"
#include "shdPerfViewSetting.h"
#include "shdQKLoader.h"
#include "simBuilding.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCityLandscapeParam.h"
#include "simDemography.h"
#include "simEmpruntManager.h"
#include "simFunction.h"
#include "simMediaReportRequest.h"
#include "simPlayer.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"
#include "simScoringObjectiveCat.h"
#include "simScoringObjectiveParam.h"
#include "simScoringVictory.h"
#include "simScoringVictoryPack.h"
#include "simScoringVictoryPackDefault.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"
#include "smoMobilierLMInfo.h"
#include "srdRoadBridgePattern.h"
#include "stCtrl.h"
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"

namespace {

// The render engine's classes in the registry's order: the statistics, the three particle emitters, then the
// cameras and the fog (the lights, shader settings, performance view and shadow-map control come with their
// libraries).
void RegisterEngineClasses()
{
    // The returned descriptors are dropped here, unlike those of the game classes, which
    // RegisterClasses passes on to the property manager itself. A group relies on its getters to
    // add their descriptors to the class list, so a getter that only returned its descriptor would
    // belong in s_GameClasses instead. The property manager must already be started and its value
    // types registered, and the statement order here is the registration order.
    qgStats::GetPropertySet();
    // No header bears this class's name, so its declaration arrives through another of the
    // includes; take care when removing one of the particle headers.
    sysSystemMdl::GetPropertySet();
    sysPCloud::GetPropertySet();
    sysSuperSprayMdl::GetPropertySet();
    // A single free function registers several classes at this point, so their order among
    // themselves is set inside it and not in this list.
    qgRegisterGraphicsPropertySets();
    // Being the last call of the first group, this runs just before
    // shdRegisterPerfViewPropertySets, the function of the second entry in s_EngineGroups.
    shdLocalShaderSettings::GetPropertySet();
}

// The engine libraries' groups. Each library, when it exists, gives its function here.
const coGroupEntry s_EngineGroups[] = {
    {"qgRegisterEngineClasses", &RegisterEngineClasses},
    {"shdRegisterPerfViewClasses", &shdRegisterPerfViewPropertySets}, // the performance view's settings
    {"sgRegisterClasses", &sgGraphic::RegisterNodePropertySets},      // scene-graph nodes
    {"shdRegisterShaderSetClasses", &shdQKShaderClassRegistration},   // the game shader set's settings
    {"stRegisterClasses", []() { stCtrl::GetPropertySet(); }},        // the tree controller's settings
};

// The game classes. A class aggregates only classes above it, whose descriptors exist when its own is built.
// A record whose class bears no name yet is named by what it holds; the class that comes takes
// the entry's place and name.
const coClassEntry s_GameClasses[] = {
    {"simTransmitterTourism", []() -> qpBasePropertySet* { return simTransmitterTourism::GetPropertyTable(); }},
    {"simTransmitterHotel", []() -> qpBasePropertySet* { return simTransmitterHotel::GetPropertyTable(); }},
    {"srdRoadBridgePatternElt", []() -> qpBasePropertySet* { return srdRoadBridgePatternElt::GetPropertySet(); }},
    {"srdRoadBridgePattern", []() -> qpBasePropertySet* { return srdRoadBridgePattern::GetPropertySet(); }},
    {"genCameraOptionGraph", []() -> qpBasePropertySet* { return genCameraOptionGraph::GetPropertyTable(); }},
    {"genCameraEx", []() -> qpBasePropertySet* { return genCameraEx::GetPropertySet(); }},
    {"genCameraParams", []() -> qpBasePropertySet* { return genCameraParams::GetPropertyTable(); }},
    {"simCitoyen", []() -> qpBasePropertySet* { return simCitoyen::GetPropertyTable(); }},
    {"simPlayer", []() -> qpBasePropertySet* { return simPlayer::GetPropertyTable(); }},
    {"gmoLeaf", []() -> qpBasePropertySet* { return gmoLeaf::DeclareClass(); }},
    {"proScenePrototype", []() -> qpBasePropertySet* { return proScenePrototype::GetPropertySet(); }},
    {"simTransmitter", []() -> qpBasePropertySet* { return simTransmitter::GetPropertyTable(); }},
    {"simTransmitterJob", []() -> qpBasePropertySet* { return simTransmitterJob::GetPropertyTable(); }},
    {"simTransmitterCulture", []() -> qpBasePropertySet* { return simTransmitterCulture::GetPropertyTable(); }},
    {"simTransmitterActivity", []() -> qpBasePropertySet* { return simTransmitterActivity::GetPropertyTable(); }},
    {"simBuilding", []() -> qpBasePropertySet* { return simBuilding::GetPropertyTable(); }},
    {"simTransmitterAction", []() -> qpBasePropertySet* { return simTransmitterAction::GetPropertyTable(); }},
    {"smoMobilierLMInfo", []() -> qpBasePropertySet* { return smoMobilierLMInfo::GetPropertySet(); }},
    {"proPrototype", []() -> qpBasePropertySet* { return proPrototype::GetPropertyTable(); }},
    {"entBase", []() -> qpBasePropertySet* { return entBaseDescriptor::Get(); }},
    {"entBuilding", []() -> qpBasePropertySet* { return entBuilding::GetPropertyTable(); }},
    {"entStanding", []() -> qpBasePropertySet* { return entStanding::GetPropertyTable(); }},
    {"simFunctionRef", []() -> qpBasePropertySet* { return simFunctionRef::GetPropertyTable(); }},
    {"simDemography", []() -> qpBasePropertySet* { return simDemography::GetPropertyTable(); }},
    {"simCityLandscapeParam", []() -> qpBasePropertySet* { return simCityLandscapeParam::GetPropertyTable(); }},
    {"cSimParameters", []() -> qpBasePropertySet* { return cSimParameters::GetPropertyTable(); }},
    {"simCity", []() -> qpBasePropertySet* { return simCity::GetPropertyTable(); }},
    {"EnvBonusSpecificToLevel", []() -> qpBasePropertySet* { return EnvBonusSpecificToLevel::GetPropertyTable(); }},
    {"SpecificLevelSettings", []() -> qpBasePropertySet* { return SpecificLevelSettings::GetPropertyTable(); }},
    {"envDayEffect", []() -> qpBasePropertySet* { return envDayEffect::GetPropertySet(); }},
    {"simEmpruntManager", []() -> qpBasePropertySet* { return simEmpruntManager::GetPropertyTable(); }},
    {"simScoringObj_Culture", []() -> qpBasePropertySet* { return simScoringObj_Culture::GetPropertyTable(); }},
    {"simScoringObj_BuildingCategory",
     []() -> qpBasePropertySet* { return simScoringObj_BuildingCategory::GetPropertyTable(); }},
    {"simScoringObj_BuildingPrototype",
     []() -> qpBasePropertySet* { return simScoringObj_BuildingPrototype::GetPropertyTable(); }},
    {"simScoringObj_Satisfaction",
     []() -> qpBasePropertySet* { return simScoringObj_Satisfaction::GetPropertyTable(); }},
    {"simScoringObjectiveParam", []() -> qpBasePropertySet* { return simScoringObjectiveParam::GetPropertyTable(); }},
    {"simScoringObjectiveCat", []() -> qpBasePropertySet* { return simScoringObjectiveCat::GetPropertyTable(); }},
    {"simScoringVictory", []() -> qpBasePropertySet* { return simScoringVictory::GetPropertyTable(); }},
    {"simScoringVictoryPack", []() -> qpBasePropertySet* { return simScoringVictoryPack::GetPropertyTable(); }},
    {"simScoringVictoryPackDefault",
     []() -> qpBasePropertySet* { return simScoringVictoryPackDefault::GetPropertyTable(); }},
    {"tcWaterSurface", nullptr},
    {"tcWaterModule", nullptr},
    {"qkBenchmark", []() -> qpBasePropertySet* { return qkBenchmark::GetPropertyTable(); }},
    {"genQualitySettings", []() -> qpBasePropertySet* { return genQualitySettings::GetPropertyTable(); }},
    {"genPerformanceRating", []() -> qpBasePropertySet* { return genPerformanceRating::GetPropertyTable(); }},
    {"genModuleOptionGraph", []() -> qpBasePropertySet* { return genModuleOptionGraph::GetPropertyTable(); }},
    {"genListenerSpecs", []() -> qpBasePropertySet* { return genListenerParams::GetPropertyTable(); }},
    {"genListener", []() -> qpBasePropertySet* { return genListener::GetPropertyTable(); }},
    {"genModuleSound", []() -> qpBasePropertySet* { return genModuleSound::GetPropertyTable(); }},
    {"simMediaReportRequest", []() -> qpBasePropertySet* { return simMediaReportRequest::GetPropertyTable(); }},
};

// This entry stands outside s_EngineGroups because RegisterClasses runs that whole table before
// the first game class, while this group has to wait until the game classes are registered and the
// version line is logged. Moving it into the table would change the order of the class list.
const coGroupEntry s_WidgetGroup = {"qoRegisterWidgetClasses", &qoRegisterWidgetClasses};

} // namespace

// Hands out the table as a pointer to its first entry, with the length in count. RegisterClasses
// walks it from index 0 upwards and runs each entry through RunGroup, which skips a null function,
// so an entry can hold its place before its function exists.
const coGroupEntry* coGetEngineGroups(uint32_t& count)
{
    // The length follows the initialiser, so adding an entry needs no change here. With 8-byte
    // pointers an entry takes 16 bytes, and the five entries give 80 / 16 = 5. The division works
    // only where the array itself is visible; on the returned pointer it would give a wrong
    // length.
    count = uint32_t(sizeof(s_EngineGroups) / sizeof(s_EngineGroups[0]));
    // The table has static storage, so the pointer stays valid for the whole run and the caller
    // must not free it.
    return s_EngineGroups;
}

// Works like coGetEngineGroups, but here the caller has more to do: it tests m_Register for null
// itself, calls it, and passes the returned descriptor to the manager's RegisterClass. A
// descriptor is first asked for when its entry is reached, which is why the position in the table
// decides whether an aggregated class is already registered.
const coClassEntry* coGetGameClasses(uint32_t& count)
{
    // Entries without a function are counted too: the table has 50 entries, of which
    // tcWaterSurface and tcWaterModule are null, so 48 classes are registered. Whatever count held
    // before is overwritten; RegisterClasses uses the same variable for both tables, one after the
    // other.
    count = uint32_t(sizeof(s_GameClasses) / sizeof(s_GameClasses[0]));
    // Entries are const, so a class is given its function in the initialiser above and cannot be
    // plugged in at run time.
    return s_GameClasses;
}

// Gives a reference to one entry instead of a pointer and a length, since there is no table to
// walk. The caller passes it straight to RunGroup, which would accept a null function here as
// well.
const coGroupEntry& coGetWidgetGroup()
{
    // The reference is to a namespace-scope constant, so it outlives every caller.
    return s_WidgetGroup;
}
