// proTestEntityClasses: entity classes of any name and id for the prototype tests, in a published class register.
#pragma once

#include "entBase.h"
#include "entClassRegister.h"
#include "qkMem.h"

#include <cstdint>

// An exemplar that answers the class id and name it was made with, so that a test can give the prototype
// loader whatever classes its designs name.
class proTestEntityClass : public entBase
{
public:
    proTestEntityClass(const char* name, uint32_t id) : m_Name(name), m_Id(id) {}
    uint32_t GetClassID() const override { return m_Id; }
    void GetClassName(qkString& out) const override { out = m_Name; }
    bool IsKindOf(uint32_t classId) const override { return classId == m_Id || entBase::IsKindOf(classId); }
    entBase* CreateInstance() const override { return qkNEW(qkMEM_CAT_DEFAULT, proTestEntityClass, m_Name, m_Id); }

private:
    const char* m_Name;
    uint32_t m_Id;
};

// The register the tests fill: made on the first class and deleted by Clear.
struct proTestEntityClasses
{
    static void Register(const char* name, uint32_t id)
    {
        if (s_Register == nullptr)
            s_Register = qkNEW(qkMEM_CAT_DEFAULT, entClassRegister);
        s_Register->Register(qkNEW(qkMEM_CAT_DEFAULT, proTestEntityClass, name, id));
    }
    static void Clear()
    {
        if (s_Register != nullptr)
            qkDELETE(s_Register);
        s_Register = nullptr;
    }
    static inline entClassRegister* s_Register = nullptr;
};
