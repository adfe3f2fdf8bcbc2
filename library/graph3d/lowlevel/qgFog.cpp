// qgFog: the fog record, its kinds' names and its property template.
#include "qgFog.h"

#include "qgColor.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestrictionLimit.h"
#include "qpRestrictionManager.h"
#include "qpValueTypes.h"

namespace {

// Publishes the fog record to the property system, so that its values can be listed and edited by
// name. GetPropertySet builds one template shared by all fogs on first use; GetIterator and
// FindVariable fetch it and bind it to their own object. Without a property manager they return an
// empty iterator or null.
const char* const s_FogNames[] = {"qgEFog_STANDARD", "qgEFog_LAYERED", nullptr};

// Not owned: it may point to a set the manager has already freed, so it is only compared with
// registered sets before it is used.
qpPropertySet<qgFog>* s_FogProperties = nullptr;

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(qgEFog, "qgEFog_", s_FogNames);

qgFog& qgFog::operator=(const qgFog& other)
{
    m_Enable = other.m_Enable;
    m_Type = other.m_Type;
    m_Color = other.m_Color;
    m_Density = other.m_Density;
    m_Start = other.m_Start;
    m_End = other.m_End;
    return *this;
}

qpPropertySet<qgFog>* qgFog::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_FogProperties)
            return s_FogProperties;
    // The restriction goes first, so that the variables bound below take it.
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
        restrictions->AddRestriction(
            "Density", qkMakeShared<qpRestrictionLimit<float>>(qkMEM_CAT_PROPERTIES, qkMEM_FILE, __LINE__, 0.0f, 1.0f));
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qgFog>);
    set->EnsureRoot();
    set->AddProperty("Enable", &qgFog::m_Enable);
    set->AddProperty("Type", &qgFog::m_Type);
    // The colour goes through accessors because the member is a plain integer, while the property
    // system edits a qgColor.
    set->AddProperty<qgColor>("Color", &qgFog::GetColorProperty, &qgFog::SetColorProperty);
    set->AddProperty("Density", &qgFog::m_Density);
    // "Near" and "Far" are the published names of m_Start and m_End.
    set->AddProperty<float>("Near", &qgFog::GetStart, &qgFog::SetStart);
    set->AddProperty<float>("Far", &qgFog::GetEnd, &qgFog::SetEnd);
    manager->RegisterClass(set);
    // Remembered after registering, so the search above finds it at the next call.
    s_FogProperties = set;
    return set;
}

qpIterator qgFog::GetIterator()
{
    qpPropertySet<qgFog>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* qgFog::FindVariable(const char* path)
{
    qpPropertySet<qgFog>* set = GetPropertySet();
    // An unknown path gives null, as a missing template does.
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

qgColor qgFog::GetColorProperty() const
{
    return qgColor(m_Color);
}

void qgFog::SetColorProperty(const qgColor& colour)
{
    m_Color = colour.m_Value;
}
