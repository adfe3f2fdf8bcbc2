// qoClassPropertySet: the property set of one widget class, built once while the property system runs.
#pragma once

#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

// Holds the class's set: Get builds it with the class's declarations and registers it with the property
// manager, which owns it; after the property system stops and starts again a new set is built.
template <class T> class qoClassPropertySet
{
public:
    using Builder = void (*)(qpPropertySet<T>& set);

    explicit qoClassPropertySet(Builder builder) : m_Builder(builder) {}

    // The set, null while no property system runs.
    qpPropertySet<T>* Get()
    {
        qpPropertyManager* manager = qpPropertyManager::Get();
        if (manager == nullptr)
            return nullptr;
        for (qpBasePropertySet* registered : manager->GetClasses())
            if (registered == m_Set)
                return m_Set;
        auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<T>);
        if (set == nullptr)
            return nullptr;
        set->EnsureRoot();
        m_Builder(*set);
        manager->RegisterClass(set);
        m_Set = set;
        return set;
    }
    // An iterator over the set bound to the object (invalid without a set).
    qpIterator Iterate(T* object)
    {
        qpPropertySet<T>* set = Get();
        return set != nullptr ? set->GetIterator(object) : qpIterator();
    }
    // The variable of the path bound to the object; null when the path is not in the set.
    qpVariable* Find(T* object, const char* path)
    {
        qpPropertySet<T>* set = Get();
        qpProperty* property = set != nullptr && path != nullptr ? set->FindProperty(path) : nullptr;
        return property != nullptr ? property->GetVariable(object) : nullptr;
    }

private:
    Builder m_Builder;
    qpPropertySet<T>* m_Set = nullptr;
};

// Declares every entry of the widget base's set in a control's set, bound to the same accessors, so that the
// control answers every path of the base.
void qoCopyWidgetProperties(qpTreePropertySet& set);
