// motBinderBank: the lookup and creation of binders.
#include "motBinderBank.h"

#include "motBinder.h"
#include "qkGlobals.h"
#include "qkMem.h"

namespace {

// Hands out one shared binder per key, from a bank that is created on demand and registered as a
// singleton.
motBinderBank* s_Instance = nullptr;

} // namespace

motBinderBank::motBinderBank() : m_Binders(100) {}

motBinderBank::~motBinderBank()
{
    // A separate bank being destroyed must leave the shared instance in place.
    if (s_Instance == this)
        s_Instance = nullptr;
}

motBinderBank* motBinderBank::GetInstance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = qkNEW(qkMEM_CAT_DEFAULT, motBinderBank);
        if (s_Instance != nullptr)
            qkGlobals::AddSingleton(s_Instance);
    }
    return s_Instance;
}

boost::shared_ptr<motBinder>& motBinderBank::Get(const qkString& key)
{
    if (auto* node = m_Binders.Find(key))
        return node->m_Value;
    auto* node = m_Binders.FindOrInsert(key);
    if (node == nullptr)
    {
        // Callers get a reference they can write through, so the fallback is emptied before each
        // return.
        m_None.reset();
        return m_None;
    }
    node->m_Value = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motBinder);
    return node->m_Value;
}
