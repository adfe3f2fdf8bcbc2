// stCtrl: the tree controller's published settings and the names of the shadow techniques.
#include "stCtrl.h"

#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"

namespace {

// Each name starts with the prefix handed to the descriptor below, and the null entry ends the
// table, so a new technique goes in before it.
const char* const s_ShadowTechNames[] = {"stEShadowTech_NONE", "stEShadowTech_FAST", "stEShadowTech_ACCURATE", nullptr};

// Does not own the set. The pointer may outlive it, so it is only compared with the manager's list
// and is returned only when found there.
qpPropertySet<stCtrl>* s_CtrlProperties = nullptr;

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(stEShadowTech, "stEShadowTech_", s_ShadowTechNames);

qpPropertySet<stCtrl>* stCtrl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    // Without a manager there is no set; GetIterator and FindVariable turn this null into an empty
    // iterator and a null variable.
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_CtrlProperties)
            return s_CtrlProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<stCtrl>);
    set->EnsureRoot();
    set->AddProperty("Enable", &stCtrl::m_Enable);
    set->AddProperty("GlobalScale", &stCtrl::m_GlobalScale);
    // The two distances go through their accessors, not the fields, because a new value must also
    // reach the cached models by way of UpdateLodLimits.
    set->AddProperty<float>("Lod/Near", &stCtrl::GetLodNear, &stCtrl::SetLodNear);
    set->AddProperty<float>("Lod/Far", &stCtrl::GetLodFar, &stCtrl::SetLodFar);
    set->AddProperty("Shadow/Tech", &stCtrl::m_ShadowTech);
    set->AddProperty("Wind/Strength", &stCtrl::m_WindStrength);
    set->AddProperty("Wind/Angle", &stCtrl::m_WindAngle);
    set->AddProperty("Lod/MinTreeSize", &stCtrl::m_MinTreeSize);
    set->AddProperty("Lod/LODBranchAndFronds", &stCtrl::m_LodBranchAndFronds);
    set->AddProperty("LowDetailBlend", &stCtrl::m_LowDetailBlend);
    manager->RegisterClass(set);
    // Remembered so that the next call finds the registered set instead of building a second one.
    s_CtrlProperties = set;
    return set;
}

qpIterator stCtrl::GetIterator()
{
    qpPropertySet<stCtrl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* stCtrl::FindVariable(const char* path)
{
    qpPropertySet<stCtrl>* set = GetPropertySet();
    // The set is shared by all controllers; the property found is bound to this one only by
    // GetVariable.
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}
