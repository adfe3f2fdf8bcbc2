// shdLocalShaderSettings: the per-object drawing options and their property table.
#include "shdLocalShaderSettings.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestrictionLimit.h"
#include "qpRestrictionManager.h"
#include "qpValueTypes.h"

namespace {

qpPropertySet<shdLocalShaderSettings>* s_Properties = nullptr;

// The opacity's range, which refuses a value outside it instead of moving it to the nearer end: an opacity
// above 1 or below 0 is a mistake of whoever wrote it, and the value in force stays.
class OpacityRange : public qpRestrictionLimit<float>
{
public:
    OpacityRange() : qpRestrictionLimit<float>(0.0f, 1.0f) {}
    bool Correct(float*) const override { return false; }
};

} // namespace

shdLocalShaderSettings::~shdLocalShaderSettings()
{
    SetShaderRecord(nullptr);
}

void shdLocalShaderSettings::SetShaderRecord(shdLocalShaderRecord* record)
{
    if (record == m_ShaderRecord)
        return;
    qkDELETE(m_ShaderRecord);
    m_ShaderRecord = record;
}

qpPropertySet<shdLocalShaderSettings>* shdLocalShaderSettings::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    // The restriction goes first, so that the variables bound below take it.
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
        restrictions->AddRestriction("Opacity", qkMakeShared<OpacityRange>(qkMEM_CAT_PROPERTIES, qkMEM_FILE, __LINE__));
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<shdLocalShaderSettings>);
    set->EnsureRoot();
    set->AddProperty("Grayed", &shdLocalShaderSettings::m_Grayed);
    set->AddProperty("Highlight", &shdLocalShaderSettings::m_Highlight);
    set->AddProperty("Highlight Color", &shdLocalShaderSettings::m_HighlightColor);
    set->AddProperty("Opacity", &shdLocalShaderSettings::m_Opacity);
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator shdLocalShaderSettings::GetIterator()
{
    qpPropertySet<shdLocalShaderSettings>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* shdLocalShaderSettings::FindVariable(const char* path)
{
    qpPropertySet<shdLocalShaderSettings>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}
