// shdQKPropertyObject: the property-object part the game shader set's settings blocks share.
#pragma once

#include "qkMem.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

// A block of the game shader set's settings publishes its fields through one static property table, built by
// T::DescribeProperties at the first request (the class registration makes that request at start-up) and
// registered with the property manager, which owns it.
template <class T> class shdQKPropertyObject : public qpIteratorMaster
{
public:
    // The class's property table; null while the property system is not started.
    static qpPropertySet<T>* GetPropertySet()
    {
        qpPropertyManager* manager = qpPropertyManager::Get();
        if (manager == nullptr)
            return nullptr;
        // The manager owns the set and frees it when it stops; a later start needs a new one.
        for (qpBasePropertySet* registered : manager->GetClasses())
            if (registered == s_Properties)
                return s_Properties;
        auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<T>);
        set->EnsureRoot();
        T::DescribeProperties(*set);
        manager->RegisterClass(set);
        s_Properties = set;
        return set;
    }
    virtual qpIterator GetIterator()
    {
        qpPropertySet<T>* set = GetPropertySet();
        return set != nullptr ? set->GetIterator(static_cast<T*>(this)) : qpIterator();
    }
    // The variable of the path bound to this object, or null when the table lacks the path.
    virtual qpVariable* GetVariable(const char* path)
    {
        qpPropertySet<T>* set = GetPropertySet();
        qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
        return property != nullptr ? property->GetVariable(static_cast<T*>(this)) : nullptr;
    }
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

private:
    static inline qpPropertySet<T>* s_Properties = nullptr;
};
