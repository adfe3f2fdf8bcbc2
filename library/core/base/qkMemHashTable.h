// qkMemHashTable: the table that maps a block's data address to its header.
#pragma once

#include "qkMemBlock.h"
#include "qkMemPageMap.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Block headers keyed by data address, in two parts. A block in a node of a heap keeps its header in the room
// just before its data: the page map of the heaps' chunks tells, before anything is read, whether an address
// is the data of one of their nodes, and the header then says whether that node is live. Every other header
// (those of blocks from the system heap) is chained in a bucket taken from the bits above its address's
// 16-byte granule, so consecutive blocks fall into consecutive buckets. An address that is neither is
// unknown, and is never read. It takes no lock: the memory manager calls it under its own.
class qkMemHashTable
{
public:
    qkMemHashTable() = default;
    ~qkMemHashTable();
    qkMemHashTable(const qkMemHashTable&) = delete;
    qkMemHashTable& operator=(const qkMemHashTable&) = delete;

    // Creates 2^bits empty buckets from the system heap; false when the heap refuses them.
    bool Init(uint32_t bits);

    // Counts the header; one that is not in a node of a listed chunk is pushed at the front of its chain.
    void Insert(qkMemBlock* header);
    // Counts a header that its owner knows to be in a node of a listed chunk, without looking it up.
    void InsertInNode() { ++m_EntryCount; }
    // Stops counting the header (unlinking it from its chain); a header that is not in the table is reported
    // and the table is left as it was.
    void Remove(qkMemBlock* header);
    qkMemBlock* Find(const void* address) const;
    // Finds the header of the address and stops counting it in the same walk; null when the address is
    // unknown. A node's header stays where it is: the node's release marks it free. When the block is in a
    // node, *chunk (if asked for) is set to the record of its chunk, else to null.
    // Inline: every release comes here.
    qkMemBlock* Take(const void* address, const qkMemChunk** chunk = nullptr)
    {
        const qkMemChunk* found = m_Pages.Find(address);
        if (chunk != nullptr)
            *chunk = found;
        if (found == nullptr)
            return TakeFromChain(address);
        qkMemBlock* header = FindInNode(*found, address);
        if (header != nullptr)
            --m_EntryCount;
        return header;
    }

    uint32_t GetBucket(const void* address) const
    {
        return uint32_t(reinterpret_cast<uintptr_t>(address) >> 4) & (m_BucketCount - 1);
    }
    // Live headers of both parts.
    int32_t GetEntryCount() const { return m_EntryCount; }
    uint32_t GetBucketCount() const { return m_BucketCount; }
    qkMemBlock* GetBucketHead(uint32_t bucket) const { return m_Buckets[bucket]; }
    // The chunks whose nodes keep their headers; the heaps' node allocators list their chunks here.
    qkMemPageMap& GetPageMap() { return m_Pages; }

private:
    // The live header of a node whose data is at the address; null when the node is free or the address is
    // not the start of a node's data.
    static qkMemBlock* FindInNode(const qkMemChunk& chunk, const void* address)
    {
        if (!chunk.IsNodeStart(address))
            return nullptr;
        qkMemBlock* header =
            reinterpret_cast<qkMemBlock*>(const_cast<char*>(static_cast<const char*>(address)) - chunk.m_HeaderRoom);
#if defined(__SANITIZE_ADDRESS__)
        // A free node is poisoned, header and all: it is not live, and reading it would be a fault of our own.
        if (__asan_region_is_poisoned(header, sizeof(qkMemBlock)) != nullptr)
            return nullptr;
#endif
        return header->m_Data == address ? header : nullptr;
    }
    qkMemBlock* TakeFromChain(const void* address);

    int32_t m_EntryCount = 0;
    qkMemBlock** m_Buckets = nullptr;
    uint32_t m_BucketCount = 0;
    qkMemPageMap m_Pages;
};
