// qkSingletonList: growth of the singleton array and destruction of the singletons in reverse order.
#include "qkSingletonList.h"

#include "qkMem.h"
#include "qkReportError.h"

#include <cstdlib>

qkSingletonList::~qkSingletonList()
{
    Release();
}

void qkSingletonList::Create()
{
    if (m_Entries != nullptr)
        return;
    m_Entries = static_cast<Entry*>(std::calloc(InitialCapacity, sizeof(Entry)));
    m_Capacity = m_Entries != nullptr ? static_cast<uint32_t>(InitialCapacity) : 0u;
    m_Count = 0;
}

void qkSingletonList::AddEntry(void* object, void* block, Destructor destroy)
{
    if (m_Entries == nullptr)
        Create();
    if (m_Count >= m_Capacity)
    {
        // Only reached when the array could not be made or grown: the object stays alive and is not destroyed
        // at exit, rather than being written past the array.
        qkREPORT(qkERR_OUT_OF_MEMORY, "Singleton list full (%u entries): object not registered", m_Count);
        return;
    }
    m_Entries[m_Count].m_Object = object;
    m_Entries[m_Count].m_Block = block;
    m_Entries[m_Count].m_Destroy = destroy;
    ++m_Count;
    // One slot is always kept free: when the count reaches capacity - 1 the array doubles.
    if (m_Count >= m_Capacity - 1)
    {
        const uint32_t capacity = m_Capacity * 2;
        Entry* grown = static_cast<Entry*>(std::realloc(m_Entries, capacity * sizeof(Entry)));
        if (grown == nullptr)
        {
            qkREPORT(qkERR_OUT_OF_MEMORY, "Singleton list cannot grow to %u entries", capacity);
            return;
        }
        for (uint32_t i = m_Capacity; i < capacity; ++i)
            grown[i] = Entry{nullptr, nullptr, nullptr};
        m_Entries = grown;
        m_Capacity = capacity;
    }
}

void qkSingletonList::DestroyAll()
{
    // The count is taken down before each destructor runs, so a destructor that registers or looks at the
    // list sees it consistent, and what it registers is destroyed next.
    while (m_Count > 0)
    {
        --m_Count;
        const Entry entry = m_Entries[m_Count];
        m_Entries[m_Count] = Entry{nullptr, nullptr, nullptr};
        if (entry.m_Object == nullptr)
            continue;
        entry.m_Destroy(entry.m_Object);
        qkMem::Get()->Free(entry.m_Block, qkMEM_KIND_OBJECT, qkMemFileName(__FILE__), __LINE__);
    }
}

void qkSingletonList::Release()
{
    DestroyAll();
    std::free(m_Entries);
    m_Entries = nullptr;
    m_Capacity = 0;
    m_Count = 0;
}
