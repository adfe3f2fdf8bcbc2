// qpValueVariable: the variable that holds its value itself (storage kind 3).
#pragma once

#include "qpTypedVariable.h"

// Owns its value: the type factories make these, and CloneAsValue. A clone that reaches this variable's value
// (Clone, CloneAsPointer) must not outlive it.
template <class T> class qpValueVariable : public qpTypedVariable<T>
{
public:
    explicit qpValueVariable(const T& value = T{}, uint8_t flags = 0) : qpTypedVariable<T>(flags), m_Value(value) {}

    uint32_t GetStorage() const override { return qpSTORAGE_VALUE; }
    bool NeedsInstance() const override { return false; }
    qpVariable* Clone() override
    {
        return this->WithState(qkNEW(qkMEM_CAT_PROPERTIES, qpPointerVariable<T>, &m_Value, uint8_t{0}));
    }
    qpVariable* CloneAsPointer() override { return Clone(); }
    qpVariable* CloneAsValue() override { return this->NewValueClone(&m_Value); }
    // Only a Pointer variable on this value reaches the same storage; it is asked.
    bool IsSameBinding(qpVariable& other) override
    {
        return other.GetType() == this->GetType() && other.GetStorage() == qpSTORAGE_POINTER &&
               other.IsSameBinding(*this);
    }
    T* GetValuePtr() override { return &m_Value; }
    bool SetValue(const T* value) override { return this->CheckThenStoreAt(&m_Value, value); }

private:
    T m_Value;
};

#include "qpPointerVariable.h"
