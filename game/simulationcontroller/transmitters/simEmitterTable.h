// simEmitterTable: the property table of an emitter class, made once and registered with the property manager.
#pragma once

#include "qkMem.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

// The table of class T: the one already registered, or a new one that the declare function fills. The manager owns
// the table and frees it when it stops; a later start makes a new one. Null without a property manager.
template <class T> qpPropertySet<T>* simRegisteredTable(qpPropertySet<T>*& table, void (*declare)(qpPropertySet<T>&))
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == table)
            return table;
    auto* made = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<T>);
    if (made == nullptr)
        return nullptr;
    made->EnsureRoot();
    declare(*made);
    manager->RegisterClass(made);
    table = made;
    return made;
}

// The iterator over the table's properties bound to the object.
template <class T> qpIterator simTableIterator(qpPropertySet<T>* table, T* object)
{
    return table != nullptr ? table->GetIterator(object) : qpIterator();
}

// The variable of a path bound to the object, or null.
template <class T> qpVariable* simTableVariable(qpPropertySet<T>* table, T* object, const char* path)
{
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(object) : nullptr;
}
