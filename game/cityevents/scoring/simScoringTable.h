// simScoringTable: builds the property table of a scoring class once and registers it with the property manager.
#pragma once

#include "qpPropertyManager.h"
#include "simPropertyTable.h"
#include "simScoringAccessMethod.h"

// The class's current table, or a new one that the declaring function fills before it is registered; null
// without a property manager.
template <class T, class Declare> qpPropertySet<T>* simScoringBuildTable(Declare declare)
{
    using Table = simPropertyTable<T>;
    if (qpPropertySet<T>* current = Table::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    Table* table = qkNEW(qkMEM_CAT_PROPERTIES, Table);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
    declare(*table);
    manager->RegisterClass(table);
    return table;
}

// The iterator of an object over its class's table and the variable of a path bound to it.
template <class T> qpIterator simScoringIterator(T* object)
{
    qpPropertySet<T>* table = T::GetPropertyTable();
    return table != nullptr ? table->GetIterator(object) : qpIterator();
}
template <class T> qpVariable* simScoringFindVariable(T* object, const char* path)
{
    qpPropertySet<T>* table = T::GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(object) : nullptr;
}

// The properties of the sub-object that the accessor gives, under the prefix; nothing without the inner table.
template <class Outer, class Inner, Inner* (Outer::*Accessor)()>
void simScoringAggregate(qpPropertySet<Outer>& table, const char* prefix)
{
    qpPropertySet<Inner>* inner = Inner::GetPropertyTable();
    if (inner == nullptr)
        return;
    using Method = simScoringAccessMethod<Outer, Inner, Accessor>;
    table.AddAggregatedSet(inner, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, Method)), prefix);
}
