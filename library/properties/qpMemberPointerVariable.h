// qpMemberPointerVariable: the variable on a data member named by pointer to member (storage kind 2).
#pragma once

#include "qpTypedVariable.h"

#include <cstdint>

// Holds the pointer to the member of class C and the object it is bound to (null until SetInstancePtr); the
// value is the bound object's member. The property sets declare members this way, so that no byte offset
// into a class is ever computed.
template <class C, class T> class qpMemberPointerVariable : public qpTypedVariable<T>
{
public:
    explicit qpMemberPointerVariable(T C::*member, uint8_t flags = 0) : qpTypedVariable<T>(flags), m_Member(member) {}

    uint32_t GetStorage() const override { return qpSTORAGE_MEMBER; }
    void SetInstancePtr(void* instance) override { m_Instance = static_cast<C*>(instance); }
    bool NeedsInstance() const override { return true; }
    qpVariable* Clone() override
    {
        auto* clone = qkNEW(qkMEM_CAT_PROPERTIES, qpMemberPointerVariable, m_Member, uint8_t{0});
        if (clone != nullptr)
            clone->m_Instance = m_Instance;
        return this->WithState(clone);
    }
    // A Pointer variable on the bound object's member; null while unbound.
    qpVariable* CloneAsPointer() override
    {
        T* address = GetValuePtr();
        if (address == nullptr)
            return nullptr;
        return this->WithState(qkNEW(qkMEM_CAT_PROPERTIES, qpPointerVariable<T>, address, uint8_t{0}));
    }
    qpVariable* CloneAsValue() override { return this->NewValueClone(GetValuePtr()); }
    bool IsSameBinding(qpVariable& other) override
    {
        auto* member = other.GetType() == this->GetType() ? dynamic_cast<qpMemberPointerVariable*>(&other) : nullptr;
        return member != nullptr && member->m_Member == m_Member && member->m_Instance == m_Instance;
    }
    T* GetValuePtr() override { return m_Instance != nullptr ? &(m_Instance->*m_Member) : nullptr; }
    bool SetValue(const T* value) override { return this->CheckThenStoreAt(GetValuePtr(), value); }

private:
    T C::*m_Member;
    C* m_Instance = nullptr;
};

#include "qpPointerVariable.h"
#include "qpValueVariable.h"
