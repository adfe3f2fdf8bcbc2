// qpAccessorVariable: the variable behind a getter and a setter of the object it is bound to (storage kind 4).
#pragma once

#include "qpTypedVariable.h"

#include <cstdint>
#include <type_traits>

// Reads the value by calling the getter on the bound object and stores it by calling the setter. Each
// variable keeps the getter's result in a buffer of its own, so that two accessor variables compare by their
// values and a pointer from GetValuePtr stays valid until the next GetValuePtr of the same variable.
template <class C, class T, class Getter, class Setter> class qpAccessorVariable : public qpTypedVariable<T>
{
public:
    qpAccessorVariable(Getter getter, Setter setter, uint8_t flags = 0)
        : qpTypedVariable<T>(flags), m_Getter(getter), m_Setter(setter)
    {
    }

    uint32_t GetStorage() const override { return qpSTORAGE_ACCESSOR; }
    void SetInstancePtr(void* instance) override { m_Instance = static_cast<C*>(instance); }
    bool NeedsInstance() const override { return true; }
    qpVariable* Clone() override
    {
        auto* clone = qkNEW(qkMEM_CAT_PROPERTIES, qpAccessorVariable, m_Getter, m_Setter, uint8_t{0});
        if (clone != nullptr)
            clone->m_Instance = m_Instance;
        return this->WithState(clone);
    }
    qpVariable* CloneAsPointer() override { return Clone(); }
    qpVariable* CloneAsValue() override { return this->NewValueClone(GetValuePtr()); }
    bool IsSameBinding(qpVariable& other) override
    {
        auto* accessor = other.GetType() == this->GetType() ? dynamic_cast<qpAccessorVariable*>(&other) : nullptr;
        return accessor != nullptr && accessor->m_Instance == m_Instance && accessor->m_Getter == m_Getter &&
               accessor->m_Setter == m_Setter;
    }
    T* GetValuePtr() override
    {
        if (m_Instance == nullptr)
            return nullptr;
        m_Buffer = (m_Instance->*m_Getter)();
        return &m_Buffer;
    }
    bool SetValue(const T* value) override
    {
        if (m_Instance == nullptr)
            return false;
        // The setter stores, so the check is the only part shared with the kinds that store at an address.
        T scratch{};
        const T* accepted = this->CheckStore(value, scratch);
        if (accepted != nullptr)
            (m_Instance->*m_Setter)(*accepted);
        return accepted != nullptr;
    }

private:
    C* m_Instance = nullptr;
    Getter m_Getter;
    Setter m_Setter;
    T m_Buffer{};
};

// A new Accessor variable on a getter that returns T and a setter that takes T or a reference to it.
template <class C, class T, class Getter, class Setter>
qpVariable* qpNewAccessorVariable(Getter getter, Setter setter, uint8_t flags)
{
    return ::qkNewObject<qpAccessorVariable<C, T, Getter, Setter>>(qkMEM_CAT_PROPERTIES, qkMEM_FILE, __LINE__, getter,
                                                                   setter, flags);
}

#include "qpPointerVariable.h"
#include "qpValueVariable.h"
