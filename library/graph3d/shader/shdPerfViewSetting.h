// shdPerfViewSetting: the common part of the performance view's setting objects: render attribute and properties.
#pragma once

#include "qgRenderAttribute.h"
#include "qkMem.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cstdint>

// A setting object of the performance view is a render attribute of its own kind (7 to 12) that the sectors put
// in the context they draw with, and an object with properties under "Perfview/" that the editor's property grid
// shows. Each class T builds its static property set once (T::AddProperties), registered with the property
// manager at start-up.
template <class T, int32_t Kind> class shdPerfViewSetting : public qgRenderAttribute, public qpIteratorMaster
{
public:
    static constexpr int32_t KIND = Kind;

    shdPerfViewSetting() : qgRenderAttribute(Kind) {}

    // The class's property set, made and registered with the property manager at the first request; null
    // while the property system is not started.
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
        T::AddProperties(*set);
        manager->RegisterClass(set);
        s_Properties = set;
        return set;
    }
    virtual qpIterator GetIterator()
    {
        qpPropertySet<T>* set = GetPropertySet();
        return set != nullptr ? set->GetIterator(static_cast<T*>(this)) : qpIterator();
    }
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

// Registers the six setting objects' property sets (the class registry's start-up step).
void shdRegisterPerfViewPropertySets();
