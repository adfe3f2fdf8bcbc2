// sgNameRegistry: the pool of node names and its singleton.
#include "sgNameRegistry.h"

#include "qkGlobals.h"
#include "qkMem.h"
#include "sgNode.h"

#include <new>

sgNameRegistry* sgNameRegistry::s_Registry = nullptr;

// The hash map is made with a hint of 100 names.
sgNameRegistry::sgNameRegistry() : m_Names(100), m_EmptyName("EmptyName") {}

sgNameRegistry::~sgNameRegistry()
{
    if (s_Registry == this)
        s_Registry = nullptr;
}

sgNameRegistry* sgNameRegistry::Get()
{
    if (s_Registry == nullptr && qkGlobals::IsRunning())
    {
        s_Registry = qkNEW(sgNode::s_MemCategory, sgNameRegistry);
        qkGlobals::AddSingleton(s_Registry);
    }
    return s_Registry;
}

const qkString* sgNameRegistry::Register(const qkString& name)
{
    qkStringHashTable<uint32_t>::Node* entry = m_Names.FindOrInsert(name);
    if (entry == nullptr)
        return nullptr;
    ++entry->m_Value;
    return &entry->m_Key;
}

void sgNameRegistry::Release(const qkString* name)
{
    if (name == nullptr)
        return;
    qkStringHashTable<uint32_t>::Node* entry = m_Names.Find(*name);
    if (entry != nullptr && entry->m_Value > 0)
        --entry->m_Value;
}

uint32_t sgNameRegistry::GetUseCount(const qkString& name) const
{
    const qkStringHashTable<uint32_t>::Node* entry = m_Names.Find(name);
    return entry != nullptr ? entry->m_Value : 0;
}

const qkString& sgNameRegistry::EmptyName()
{
    if (sgNameRegistry* registry = Get())
        return registry->m_EmptyName;
    // After the core's shutdown a node still being destroyed may be asked its name: a text of its own that is
    // never destroyed answers (static storage, so that no destructor runs after the memory manager's end).
    alignas(qkString) static unsigned char s_Storage[sizeof(qkString)];
    static const qkString* s_Fallback = new (s_Storage) qkString("EmptyName");
    return *s_Fallback;
}
