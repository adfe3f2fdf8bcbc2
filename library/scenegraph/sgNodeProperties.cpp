// sgNodeProperties: the published properties of the node base ("Name", "Father") and their access.
#include "qkMem.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "sgNameRegistry.h"
#include "sgNode.h"

namespace {

qpPropertySet<sgNode>* s_Properties = nullptr;

} // namespace

qpPropertySet<sgNode>* sgNode::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgNode>);
    set->EnsureRoot();
    set->AddProperty<qkString>("Name", &sgNode::GetNameProperty, &sgNode::SetNameProperty, qpEFlag_READONLY, "");
    set->AddProperty<qkString>("Father", &sgNode::GetFatherName, &sgNode::SetFatherName, qpEFlag_READONLY, "");
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator sgNode::GetIterator()
{
    qpPropertySet<sgNode>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sgNode::FindVariable(const char* path)
{
    qpPropertySet<sgNode>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

qkString sgNode::GetFatherName() const
{
    return m_Father != nullptr ? m_Father->GetName() : sgNameRegistry::EmptyName();
}
