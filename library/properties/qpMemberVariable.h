// qpMemberVariable: the variable on a data member of whichever object it is bound to (storage kind 2).
#pragma once

#include "qpTypedVariable.h"

#include <cstdint>

// Holds the member's offset inside its class and the object it is bound to (null until SetInstancePtr);
// the value is at instance + offset. A property of a class owns one and rebinds it from object to object.
template <class T> class qpMemberVariable : public qpTypedVariable<T>
{
public:
    explicit qpMemberVariable(uint32_t offset, uint8_t flags = 0) : qpTypedVariable<T>(flags), m_Offset(offset) {}

    uint32_t GetStorage() const override { return qpSTORAGE_MEMBER; }
    void SetInstancePtr(void* instance) override { m_Instance = instance; }
    bool NeedsInstance() const override { return true; }
    qpVariable* Clone() override
    {
        qpMemberVariable* clone = qkNEW(qkMEM_CAT_PROPERTIES, qpMemberVariable<T>, m_Offset, uint8_t{0});
        if (clone != nullptr)
            clone->m_Instance = m_Instance;
        return this->WithState(clone);
    }
    // A Pointer variable on the bound object's member; null while unbound, since nothing can be reached.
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
        auto* member = other.GetType() == this->GetType() ? dynamic_cast<qpMemberVariable<T>*>(&other) : nullptr;
        return member != nullptr && member->m_Offset == m_Offset && member->m_Instance == m_Instance;
    }
    T* GetValuePtr() override
    {
        return m_Instance != nullptr ? reinterpret_cast<T*>(static_cast<char*>(m_Instance) + m_Offset) : nullptr;
    }
    bool SetValue(const T* value) override { return this->CheckThenStoreAt(GetValuePtr(), value); }

    uint32_t GetOffset() const { return m_Offset; }
    void* GetInstance() const { return m_Instance; }

private:
    uint32_t m_Offset;
    void* m_Instance = nullptr;
};

#include "qpPointerVariable.h"
#include "qpValueVariable.h"
