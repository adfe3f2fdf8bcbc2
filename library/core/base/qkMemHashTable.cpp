// qkMemHashTable: insertion, removal and lookup of block headers by address.
#include "qkMemHashTable.h"

#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cstdlib>

qkMemHashTable::~qkMemHashTable()
{
    std::free(m_Buckets);
}

bool qkMemHashTable::Init(uint32_t bits)
{
    if (bits > 30)
        bits = 30;
    const uint32_t count = 1u << bits;
    qkMemBlock** buckets = static_cast<qkMemBlock**>(std::calloc(count, sizeof(qkMemBlock*)));
    if (buckets == nullptr)
        return false;
    std::free(m_Buckets);
    m_Buckets = buckets;
    m_BucketCount = count;
    m_EntryCount = 0;
    return true;
}

void qkMemHashTable::Insert(qkMemBlock* header)
{
    qkMemBlock*& head = m_Buckets[GetBucket(header->m_Data)];
    header->m_Next = head;
    head = header;
    ++m_EntryCount;
}

void qkMemHashTable::Remove(qkMemBlock* header)
{
    qkMemBlock** link = &m_Buckets[GetBucket(header->m_Data)];
    for (qkMemBlock* current = *link; current != nullptr; current = *link)
    {
        if (current->m_Data == header->m_Data)
        {
            *link = current->m_Next;
            current->m_Next = nullptr;
            --m_EntryCount;
            return;
        }
        link = &current->m_Next;
    }
    qkREPORT(qkERR_MEMORY, "Cannot remove pBlock from allocator");
}

qkMemBlock* qkMemHashTable::Find(const void* address) const
{
    for (qkMemBlock* current = m_Buckets[GetBucket(address)]; current != nullptr; current = current->m_Next)
        if (current->m_Data == address)
            return current;
    return nullptr;
}

qkMemBlock* qkMemHashTable::Take(const void* address)
{
    qkMemBlock** link = &m_Buckets[GetBucket(address)];
    for (qkMemBlock* current = *link; current != nullptr; current = *link)
    {
        if (current->m_Data == address)
        {
            *link = current->m_Next;
            current->m_Next = nullptr;
            --m_EntryCount;
            return current;
        }
        link = &current->m_Next;
    }
    return nullptr;
}
