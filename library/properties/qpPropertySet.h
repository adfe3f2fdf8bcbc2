// qpPropertySet: the property set of one class, with the operations that declare its properties.
#pragma once

#include "qkMem.h"
#include "qpAccessorVariable.h"
#include "qpAggregationAccessMethod.h"
#include "qpIteratorMaster.h"
#include "qpMemberPointerVariable.h"
#include "qpPointerVariable.h"
#include "qpProperty.h"
#include "qpTreePropertySet.h"
#include "qpValueVariable.h"

#include <cstddef>
#include <type_traits>

// The tree of class T, built once by the class's descriptor getter and shared by every object of the class.
// Members are bound by pointer to member or by a getter and setter pair; member objects are taken in by
// aggregation and other sets by inclusion, under a path prefix. An object of T reaches its iterator master
// through a GetIteratorMaster accessor of its own, or by deriving from qpIteratorMaster.
template <class T> class qpPropertySet : public qpTreePropertySet
{
public:
    qpPropertySet() = default;

    qpIteratorMaster* GetIteratorMaster(void* instance) override
    {
        if (instance == nullptr)
            return nullptr;
        T* object = static_cast<T*>(instance);
        if constexpr (requires { object->GetIteratorMaster(); })
            return object->GetIteratorMaster();
        else if constexpr (std::is_base_of_v<qpIteratorMaster, T>)
            return static_cast<qpIteratorMaster*>(object);
        else
            return nullptr;
    }

    // A data member of T.
    template <class V>
    qpProperty* AddProperty(const char* path, V T::*member, uint8_t flags = 0, const char* description = nullptr)
    {
        using Variable = qpMemberPointerVariable<T, V>;
        return Declare(path, qkNEW(qkMEM_CAT_PROPERTIES, Variable, member, flags), description);
    }
    // A value of the property's own.
    template <class V>
    qpProperty* AddProperty(const char* path, std::nullptr_t, uint8_t flags = 0, const char* description = nullptr)
    {
        return AddProperty<V>(path, static_cast<V*>(nullptr), flags, description);
    }
    // A value at a fixed address, or a value of the property's own when the address is null.
    template <class V>
    qpProperty* AddProperty(const char* path, V* address, uint8_t flags = 0, const char* description = nullptr)
    {
        if (address == nullptr)
            return Declare(path, qkNEW(qkMEM_CAT_PROPERTIES, qpValueVariable<V>, V{}, flags), description);
        return Declare(path, qkNEW(qkMEM_CAT_PROPERTIES, qpPointerVariable<V>, address, flags), description);
    }
    // A value read by the getter and stored by the setter of T.
    template <class V, class Getter, class Setter>
    requires std::is_member_function_pointer_v<Getter> && std::is_member_function_pointer_v<Setter> qpProperty*
    AddProperty(const char* path, Getter getter, Setter setter, uint8_t flags = 0, const char* description = nullptr)
    {
        return Declare(path, qpNewAccessorVariable<T, V>(getter, setter, flags), description);
    }

    // The properties of an embedded member object, under the prefix.
    template <class Inner> void AddAggregation(qpPropertySet<Inner>* inner, Inner T::*member, const char* prefix)
    {
        using Method = qpAggregationAccessMethod<T, Inner>;
        AddAggregatedSet(inner, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, Method, member)), prefix);
    }
    // The properties of the object a pointer member points to, under the prefix.
    template <class Inner> void AddAggregation(qpPropertySet<Inner>* inner, Inner* T::*member, const char* prefix)
    {
        using Method = qpAggregationAccessMethod<T, Inner>;
        AddAggregatedSet(inner, static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, Method, member)), prefix);
    }

private:
    qpProperty* Declare(const char* path, qpVariable* variable, const char* description)
    {
        qpProperty* node = FindOrCreatePath(path);
        if (node == nullptr || variable == nullptr)
        {
            if (variable != nullptr)
                qkDELETE(variable);
            return nullptr;
        }
        qpVariable* previous = node->SetVariable(variable, &m_Components);
        if (previous != nullptr)
            qkDELETE(previous);
        node->SetDescription(description);
        return node;
    }
};
