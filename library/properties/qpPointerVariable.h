// qpPointerVariable: the variable on a value at a fixed address that somebody else owns (storage kind 1).
#pragma once

#include "qpTypedVariable.h"

// Reaches the value at its address and owns nothing but its restriction reference. The element variables of
// vectors and the clones of Value variables are of this kind.
template <class T> class qpPointerVariable : public qpTypedVariable<T>
{
public:
    explicit qpPointerVariable(T* address, uint8_t flags = 0) : qpTypedVariable<T>(flags), m_Address(address) {}

    uint32_t GetStorage() const override { return qpSTORAGE_POINTER; }
    bool NeedsInstance() const override { return false; }
    qpVariable* Clone() override
    {
        return this->WithState(qkNEW(qkMEM_CAT_PROPERTIES, qpPointerVariable<T>, m_Address, uint8_t{0}));
    }
    qpVariable* CloneAsPointer() override { return Clone(); }
    qpVariable* CloneAsValue() override { return this->NewValueClone(m_Address); }
    // Another Pointer on the same address, or the Value variable whose value is at this address.
    bool IsSameBinding(qpVariable& other) override
    {
        if (other.GetType() != this->GetType())
            return false;
        if (auto* pointer = dynamic_cast<qpPointerVariable<T>*>(&other))
            return pointer->m_Address == m_Address;
        if (auto* value = dynamic_cast<qpValueVariable<T>*>(&other))
            return value->GetValuePtr() == m_Address;
        return false;
    }
    T* GetValuePtr() override { return m_Address; }
    bool SetValue(const T* value) override { return this->CheckThenStoreAt(m_Address, value); }

private:
    T* m_Address;
};

#include "qpValueVariable.h"
