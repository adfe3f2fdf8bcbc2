// qkMemHashTable: the table that maps a block's data address to its header.
#pragma once

#include "qkMemBlock.h"

#include <cstdint>

// Block headers keyed by data address, in one of two layouts chosen when the table is made.
// Chained (Init): 2^n buckets; the bucket of an address is taken from the bits above its 16-byte granule, so
// consecutive blocks fall into consecutive buckets, and a header is pushed at the front of its bucket's chain.
// Open (InitOpen), the memory manager's: 32-byte slots probed in order from a multiplicative hash of the
// address. A slot holds the address, the header and a copy of the header's words that a release needs (element
// size, category and count, extent), so that finding and releasing a block reads one cache line of the table
// and never waits for the header itself; the slots double whenever half of them are taken, so the table stays
// that fast with millions of blocks. It takes no lock: the memory manager calls it under its own.
class qkMemHashTable
{
public:
    qkMemHashTable() = default;
    ~qkMemHashTable();
    qkMemHashTable(const qkMemHashTable&) = delete;
    qkMemHashTable& operator=(const qkMemHashTable&) = delete;

    // Creates 2^bits empty buckets from the system heap; false when the heap refuses them.
    bool Init(uint32_t bits);
    // Creates 2^bits empty slots of the open layout from the system heap; false when the heap refuses them.
    bool InitOpen(uint32_t bits);

    // Makes sure one more header can be inserted; false when the open layout is full and cannot grow (the
    // chained layout always has room).
    bool Reserve() { return m_Slots == nullptr || uint64_t(m_EntryCount + 1) * 2 <= m_BucketCount || GrowOrAccept(); }
    // Inline in the open layout: every request of the manager comes here. The header's words are copied as
    // they are now; after changing them, take the header out and insert it again.
    void Insert(qkMemBlock* header)
    {
        // Null marks an empty slot, so a header without data cannot go into the open layout.
        if (m_Slots == nullptr || header->m_Data == nullptr || !Reserve())
            InsertInChainOrReport(header);
        else
            InsertReserved(header);
    }
    // Insert for a caller that has just made sure of room with Reserve, of a header with data. The caller
    // that has just written the header's element size and packed category and count passes them too: read
    // back at once as one word, two fresh 32-bit stores would stall the processor.
    void InsertReserved(qkMemBlock* header) { InsertReserved(header, header->m_ElementSize, header->m_CategoryCount); }
    void InsertReserved(qkMemBlock* header, uint32_t elementSize, uint32_t categoryCount)
    {
        if (m_Slots == nullptr)
        {
            InsertInChainOrReport(header);
            return;
        }
        uint32_t slot = GetSlot(header->m_Data);
        while (m_Slots[slot].m_Address != nullptr)
            slot = (slot + 1) & m_SlotMask;
        Slot& entry = m_Slots[slot];
        entry.m_Address = header->m_Data;
        entry.m_Header = header;
        entry.m_ElementSize = elementSize;
        entry.m_CategoryCount = categoryCount;
        entry.m_Extent = header->m_Extent;
        ++m_EntryCount;
    }
    // Unlinks the header; a header that is not in the table is reported and the table is left as it was.
    void Remove(qkMemBlock* header);
    qkMemBlock* Find(const void* address) const
    {
        if (m_Slots == nullptr)
            return FindInChain(address);
        // An empty slot ends the probe before any comparison, so that no address, not even null, matches one.
        for (uint32_t slot = GetSlot(address);; slot = (slot + 1) & m_SlotMask)
        {
            if (m_Slots[slot].m_Address == nullptr)
                return nullptr;
            if (m_Slots[slot].m_Address == address)
                return m_Slots[slot].m_Header;
        }
    }
    // Finds the header of the address and unlinks it in the same walk; null when the address is unknown.
    qkMemBlock* Take(const void* address)
    {
        qkMemBlock words;
        return Take(address, &words);
    }
    // The same, also copying the header's words (next link cleared) into *words without reading the header
    // in the open layout. Inline there: every release of the manager comes here.
    qkMemBlock* Take(const void* address, qkMemBlock* words)
    {
        if (m_Slots == nullptr)
        {
            qkMemBlock* header = TakeFromChain(address);
            if (header != nullptr)
                *words = *header;
            return header;
        }
        for (uint32_t slot = GetSlot(address);; slot = (slot + 1) & m_SlotMask)
        {
            const Slot& entry = m_Slots[slot];
            if (entry.m_Address == nullptr)
                return nullptr;
            if (entry.m_Address == address)
            {
                qkMemBlock* header = entry.m_Header;
                words->m_ElementSize = entry.m_ElementSize;
                words->m_CategoryCount = entry.m_CategoryCount;
                words->m_Data = const_cast<void*>(entry.m_Address);
                words->m_Next = nullptr;
                words->m_Extent = entry.m_Extent;
                EmptySlot(slot);
                --m_EntryCount;
                return header;
            }
        }
    }

    // The bucket of an address in the chained layout.
    uint32_t GetBucket(const void* address) const
    {
        return uint32_t(reinterpret_cast<uintptr_t>(address) >> 4) & (m_BucketCount - 1);
    }
    // Headers in the table, and the blocks counted with them by CountNodeBlock.
    int32_t GetEntryCount() const { return m_EntryCount + m_NodeBlocks; }
    // The memory manager keeps the header of a block in a node inside the node, not in the table; it counts
    // such blocks here (+1 or -1), so that the entry count stays that of every block it knows by address.
    void CountNodeBlock(int32_t change) { m_NodeBlocks += change; }
    // Buckets of the chained layout, slots of the open one.
    uint32_t GetBucketCount() const { return m_BucketCount; }
    // The first header of a bucket of the chained layout; null in the open layout.
    qkMemBlock* GetBucketHead(uint32_t bucket) const { return m_Buckets != nullptr ? m_Buckets[bucket] : nullptr; }
    bool IsOpen() const { return m_Slots != nullptr; }

private:
    // One slot of the open layout; 32 bytes, two to a cache line and never across one.
    struct Slot
    {
        const void* m_Address; // null when the slot is empty
        qkMemBlock* m_Header;
        uint32_t m_ElementSize;
        uint32_t m_CategoryCount;
        uint64_t m_Extent;
    };
    static_assert(sizeof(Slot) == 32, "two slots to a cache line");

    // The first slot to probe for an address: the top bits of its granule number times 2^64 / phi, which
    // spreads blocks of any size and spacing evenly over the slots.
    uint32_t GetSlot(const void* address) const
    {
        const uint64_t granule = uint64_t(reinterpret_cast<uintptr_t>(address) >> 4);
        return uint32_t((granule * 0x9E3779B97F4A7C15ull) >> m_SlotShift);
    }
    qkMemBlock* FindInChain(const void* address) const;
    qkMemBlock* TakeFromChain(const void* address);
    // Pushes the header on its bucket's chain; in the open layout, reports that the table is full.
    void InsertInChainOrReport(qkMemBlock* header);
    // Empties a slot. Later entries of its run move back, so that every entry stays reachable from its first
    // slot without any mark of a removed entry; most often the next slot is empty and nothing moves.
    void EmptySlot(uint32_t slot)
    {
        if (m_Slots[(slot + 1) & m_SlotMask].m_Address == nullptr)
        {
            m_Slots[slot].m_Address = nullptr;
            return;
        }
        CloseGap(slot);
    }
    void CloseGap(uint32_t slot);
    // Slots of the system heap aligned to a cache line, all empty; null when refused.
    static Slot* NewSlots(uint32_t count);
    // Doubles the slots; when the system heap refuses, accepts the insertion while a sixteenth of the slots
    // are still free.
    bool GrowOrAccept();

    int32_t m_EntryCount = 0;
    int32_t m_NodeBlocks = 0;
    qkMemBlock** m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    Slot* m_Slots = nullptr;
    uint32_t m_SlotMask = 0;
    uint32_t m_SlotShift = 64;
};
