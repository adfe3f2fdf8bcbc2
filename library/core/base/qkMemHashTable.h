// qkMemHashTable: the table that maps a block's data address to its header.
#pragma once

#include <cstdint>

struct qkMemBlock;

// Chained hash table of block headers keyed by data address. The bucket of an address is taken from the bits
// above its 16-byte granule, so consecutive blocks fall into consecutive buckets. It takes no lock: the memory
// manager calls it under its own.
class qkMemHashTable
{
public:
    qkMemHashTable() = default;
    ~qkMemHashTable();
    qkMemHashTable(const qkMemHashTable&) = delete;
    qkMemHashTable& operator=(const qkMemHashTable&) = delete;

    // Creates 2^bits empty buckets from the system heap; false when the heap refuses them.
    bool Init(uint32_t bits);

    void Insert(qkMemBlock* header);
    // Unlinks the header; a header that is not in the table is reported and the table is left as it was.
    void Remove(qkMemBlock* header);
    qkMemBlock* Find(const void* address) const;
    // Finds the header of the address and unlinks it in the same walk; null when the address is unknown.
    qkMemBlock* Take(const void* address);

    uint32_t GetBucket(const void* address) const
    {
        return uint32_t(reinterpret_cast<uintptr_t>(address) >> 4) & (m_BucketCount - 1);
    }
    int32_t GetEntryCount() const { return m_EntryCount; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    qkMemBlock* GetBucketHead(uint32_t bucket) const { return m_Buckets[bucket]; }

private:
    int32_t m_EntryCount = 0;
    qkMemBlock** m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
};
