// qkMemHashTable: insertion, removal and lookup of block headers by address, chained or in open slots.
#include "qkMemHashTable.h"

#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cstdlib>
#include <cstring>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {
constexpr uint32_t s_MaxBits = 30;
} // namespace

qkMemHashTable::~qkMemHashTable()
{
    std::free(m_Buckets);
    std::free(m_Slots);
}

bool qkMemHashTable::Init(uint32_t bits)
{
    if (bits > s_MaxBits)
        bits = s_MaxBits;
    const uint32_t count = 1u << bits;
    qkMemBlock** buckets = static_cast<qkMemBlock**>(std::calloc(count, sizeof(qkMemBlock*)));
    if (buckets == nullptr)
        return false;
    std::free(m_Buckets);
    std::free(m_Slots);
    m_Slots = nullptr;
    m_Buckets = buckets;
    m_BucketCount = count;
    m_EntryCount = 0;
    return true;
}

bool qkMemHashTable::InitOpen(uint32_t bits)
{
    if (bits > s_MaxBits)
        bits = s_MaxBits;
    // One slot would leave no free slot to end a probe.
    if (bits < 1)
        bits = 1;
    const uint32_t count = 1u << bits;
    Slot* slots = NewSlots(count);
    if (slots == nullptr)
        return false;
    std::free(m_Buckets);
    std::free(m_Slots);
    m_Buckets = nullptr;
    m_Slots = slots;
    m_BucketCount = count;
    m_SlotMask = count - 1;
    m_SlotShift = 64 - bits;
    m_EntryCount = 0;
    return true;
}

void qkMemHashTable::InsertInChainOrReport(qkMemBlock* header)
{
    if (m_Slots != nullptr)
    {
        // A header without data, or a caller that did not reserve room with a full table that cannot grow: the
        // table keeps its entries.
        qkREPORT(qkERR_MEMORY, "Cannot insert pBlock in allocator");
        return;
    }
    qkMemBlock*& head = m_Buckets[GetBucket(header->m_Data)];
    header->m_Next = head;
    head = header;
    ++m_EntryCount;
}

void qkMemHashTable::Remove(qkMemBlock* header)
{
    if (m_Slots != nullptr)
    {
        for (uint32_t slot = GetSlot(header->m_Data); m_Slots[slot].m_Address != nullptr;
             slot = (slot + 1) & m_SlotMask)
        {
            if (m_Slots[slot].m_Address == header->m_Data)
            {
                EmptySlot(slot);
                --m_EntryCount;
                return;
            }
        }
        qkREPORT(qkERR_MEMORY, "Cannot remove pBlock from allocator");
        return;
    }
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

qkMemBlock* qkMemHashTable::FindInChain(const void* address) const
{
    for (qkMemBlock* current = m_Buckets[GetBucket(address)]; current != nullptr; current = current->m_Next)
        if (current->m_Data == address)
            return current;
    return nullptr;
}

qkMemBlock* qkMemHashTable::TakeFromChain(const void* address)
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

void qkMemHashTable::CloseGap(uint32_t slot)
{
    uint32_t hole = slot;
    for (uint32_t next = (hole + 1) & m_SlotMask; m_Slots[next].m_Address != nullptr; next = (next + 1) & m_SlotMask)
    {
        // The entry may fill the hole when the hole lies between its first slot and where it is now.
        const uint32_t home = GetSlot(m_Slots[next].m_Address);
        if (((next - home) & m_SlotMask) >= ((next - hole) & m_SlotMask))
        {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole].m_Address = nullptr;
}

qkMemHashTable::Slot* qkMemHashTable::NewSlots(uint32_t count)
{
    // A table of millions of blocks is probed at random: on 4 KiB pages nearly every probe would also miss the
    // processor's address-translation cache, so a table of 2 MiB or more lies on whole huge pages.
    const size_t bytes = size_t(count) * sizeof(Slot);
    const size_t hugePage = size_t(2) << 20;
    const bool huge = bytes >= hugePage && bytes % hugePage == 0;
    void* memory = std::aligned_alloc(huge ? hugePage : 64, bytes);
    if (memory == nullptr)
        return nullptr;
#if defined(MADV_HUGEPAGE)
    if (huge)
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    std::memset(memory, 0, bytes);
    return static_cast<Slot*>(memory);
}

bool qkMemHashTable::GrowOrAccept()
{
    const uint32_t bits = 64 - m_SlotShift;
    Slot* old = m_Slots;
    const uint32_t oldCount = m_BucketCount;
    Slot* slots = bits < s_MaxBits ? NewSlots(oldCount * 2) : nullptr;
    if (slots == nullptr)
        return uint64_t(m_EntryCount + 1) * 16 <= uint64_t(oldCount) * 15;
    m_Slots = slots;
    m_BucketCount = oldCount * 2;
    m_SlotMask = m_BucketCount - 1;
    m_SlotShift = 64 - (bits + 1);
    for (uint32_t slot = 0; slot < oldCount; ++slot)
    {
        if (old[slot].m_Address == nullptr)
            continue;
        uint32_t target = GetSlot(old[slot].m_Address);
        while (m_Slots[target].m_Address != nullptr)
            target = (target + 1) & m_SlotMask;
        m_Slots[target] = old[slot];
    }
    std::free(old);
    return true;
}
