// srdRoadBridgePatternElt: reading a bridge part kind from its design section and through the prototype cache.
#include "srdRoadBridgePatternElt.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

qpPropertySet<srdRoadBridgePatternElt>* s_PropertySet = nullptr;

} // namespace

qpPropertySet<srdRoadBridgePatternElt>* srdRoadBridgePatternElt::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_PropertySet)
            return s_PropertySet;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<srdRoadBridgePatternElt>);
    set->EnsureRoot();
    set->AddProperty("Prototype", &srdRoadBridgePatternElt::m_Prototype);
    set->AddProperty("Length", &srdRoadBridgePatternElt::m_fLength);
    set->AddProperty("PierWidth", &srdRoadBridgePatternElt::m_fPierWidth);
    manager->RegisterClass(set);
    s_PropertySet = set;
    return set;
}

void srdRoadBridgePatternElt::Read(qkINI& ini, const char* section)
{
    ini.GetValue(section, "Proto", "");
    m_Prototype = ini.GetCurrentValue();
    m_fLength = static_cast<float>(ini.GetInt(section, "Length", 2000));
    m_fPierWidth = static_cast<float>(ini.GetInt(section, "PierWidth", 0));
}

bool srdRoadBridgePatternElt::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    const uint32_t version = tag.GetVersion();
    // A record of a later version holds fields this code does not know: the cache cannot be trusted.
    if (reading && version > VERSION)
        return false;
    bool ok = m_Prototype.Serialize(stream);
    ok = stream.Serialize(&m_fLength, 4, 1) == 1 && ok;
    ok = stream.Serialize(&m_fPierWidth, 4, 1) == 1 && ok;
    if (version == 0)
    {
        // The oldest form held two more values and a raw word that nothing uses.
        uint32_t dropped[3] = {0, 0, 0};
        ok = stream.Serialize(dropped, 4, 3) == 3 && ok;
    }
    return tag.CheckSectionTag() && ok && !stream.HasDataError();
}
