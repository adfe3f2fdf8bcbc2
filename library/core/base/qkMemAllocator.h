// qkMemAllocator: the heap of one memory category, its name, statistics and node allocator.
#pragma once

#include "qkMemBlock.h"
#include "qkMemNodeAlloc.h"
#include "qkMemStats.h"

#include <cstdint>

// One of the manager's 38 category heaps. It gives blocks and fills their headers, keeps the statistics of its
// category and reports when it is out of memory. A block in a node keeps its header in the node's header
// room; a block from the system heap takes a header of the manager's header pool. It runs under the
// manager's lock.
class qkMemAllocator
{
public:
    enum : uint32_t
    {
        NameMax = 63
    };

    explicit qkMemAllocator(uint32_t category);
    qkMemAllocator(const qkMemAllocator&) = delete;
    qkMemAllocator& operator=(const qkMemAllocator&) = delete;

    // Whether a block of that many bytes comes from the system heap, and so needs a header of the pool.
    bool NeedsSystemHeader(uint64_t bytes) const { return m_Nodes.ServesFromSystem(qkMemRound16(bytes)); }
    // Whether resizing the block to that many bytes moves it out of its node into the system heap, and so
    // needs a header of the pool.
    bool LeavesNode(const qkMemBlock* header, uint64_t newBytes) const;

    // Gives a block of elementSize × elementCount bytes and returns its filled header: the node's own, or
    // systemHeader for a block of the system heap. Null, reported, when out of memory.
    // Inline, as every request of the manager comes here.
    qkMemBlock* Alloc(qkMemBlock* systemHeader, uint32_t elementSize, uint32_t elementCount, uint32_t /*kind*/,
                      const char* file, int32_t line)
    {
        const uint64_t bytes = uint64_t(elementSize) * elementCount;
        uint64_t extent = 0;
        void* block = m_Nodes.Alloc(qkMemRound16(bytes), &extent);
        qkMemBlock* header = nullptr;
        if (block != nullptr)
            header = (extent & qkMEM_EXTENT_SYSTEM)
                         ? systemHeader
                         : reinterpret_cast<qkMemBlock*>(static_cast<char*>(block) - m_Nodes.GetHeaderRoom());
        if (header == nullptr)
            return AllocFailed(block, extent, bytes, file, line);
        header->m_ElementSize = elementSize;
        header->m_CategoryCount = m_Category << qkMEM_COUNT_BITS | elementCount;
        header->m_Data = block;
        header->m_Next = nullptr;
        header->m_Extent = extent;
        m_Stats.RecordRequest(bytes, m_Nodes);
        return header;
    }
    // Releases the block; a node's header is marked free before the node goes back.
    void Free(qkMemBlock* header, uint32_t /*kind*/, const char* /*file*/, int32_t /*line*/)
    {
        m_Stats.RecordRelease(header->GetBytes());
        void* block = header->m_Data;
        const uint64_t extent = header->m_Extent;
        // A free node's header has no data address, so a second release of the address finds no live block.
        if (!(extent & qkMEM_EXTENT_SYSTEM))
            header->m_Data = nullptr;
        m_Nodes.Free(block, extent);
    }
    // Resizes the header's block to the new element size, keeping the count, and returns the header that now
    // holds it: the same one, or systemHeader when the block leaves its node. Null, reported, when out of
    // memory, with the header and its block as they were.
    qkMemBlock* Realloc(qkMemBlock* header, qkMemBlock* systemHeader, uint32_t newElementSize, const char* file,
                        int32_t line);

    // A null name keeps the current one; names are cut to 63 characters.
    void SetName(const char* name);
    const char* GetName() const { return m_Name; }
    uint32_t GetCategory() const { return m_Category; }
    qkMemStats& GetStats() { return m_Stats; }
    const qkMemStats& GetStats() const { return m_Stats; }
    qkMemNodeAlloc& GetNodes() { return m_Nodes; }
    const qkMemNodeAlloc& GetNodes() const { return m_Nodes; }

private:
    // Gives back a block that has no header and reports that the request failed; null.
    qkMemBlock* AllocFailed(void* block, uint64_t extent, uint64_t bytes, const char* file, int32_t line);

    uint32_t m_Category;
    qkMemStats m_Stats;
    char m_Name[NameMax + 1] = "NoName";
    qkMemNodeAlloc m_Nodes;
};
