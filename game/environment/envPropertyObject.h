// envPropertyObject: the property-object part that the weather's and the day effects' objects share.
#pragma once

#include "qkMem.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

// An environment object publishes its fields through one static property table, built by T::DescribeProperties
// at the first request and registered with the property manager, which owns it (a later start of the property
// system builds it again). The editor's palettes and the preset files reach the object through it.
template <class T> class envPropertyObject : public qpIteratorMaster
{
public:
    // The class's property table; null while the property system is not started.
    static qpPropertySet<T>* GetPropertySet()
    {
        qpPropertyManager* manager = qpPropertyManager::Get();
        if (manager == nullptr)
            return nullptr;
        for (qpBasePropertySet* registered : manager->GetClasses())
            if (registered == s_Properties)
                return s_Properties;
        auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<T>);
        set->EnsureRoot();
        s_Properties = set;
        T::DescribeProperties(*set);
        manager->RegisterClass(set);
        return set;
    }
    virtual qpIterator GetIterator()
    {
        qpPropertySet<T>* set = GetPropertySet();
        return set != nullptr ? set->GetIterator(static_cast<T*>(this)) : qpIterator();
    }
    // The variable of the path bound to this object, or null when the table lacks the path.
    virtual qpVariable* FindVariable(const char* path)
    {
        qpPropertySet<T>* set = GetPropertySet();
        qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
        return property != nullptr ? property->GetVariable(static_cast<T*>(this)) : nullptr;
    }
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

private:
    static inline qpPropertySet<T>* s_Properties = nullptr;
};
