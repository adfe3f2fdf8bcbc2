// qkMemAllocator: the heap of one memory category, its name, statistics and node allocator.
#pragma once

#include "qkMemBlock.h"
#include "qkMemNodeAlloc.h"
#include "qkMemStats.h"

#include <cstdint>

// One of the manager's 38 category heaps. It gives blocks for headers that the manager has filled, keeps the
// statistics of its category and reports when it is out of memory. It runs under the manager's lock.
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

    // Gives the header (element size and count filled) its block; false, reported, when out of memory.
    // Inline: every request of the manager comes here.
    bool Alloc(qkMemBlock* header, uint32_t elementSize, uint32_t elementCount, uint32_t /*kind*/, const char* file,
               int32_t line)
    {
        const uint64_t bytes = uint64_t(elementSize) * elementCount;
        const uint64_t rounded = qkMemRound16(bytes);
        void* block = m_Nodes.Alloc(rounded, &header->m_Extent);
        if (block == nullptr)
        {
            ReportOutOfMemory(rounded, file, line);
            return false;
        }
        header->m_Data = block;
        m_Stats.RecordRequest(bytes, m_Nodes);
        return true;
    }
    void Free(qkMemBlock* header, uint32_t /*kind*/, const char* /*file*/, int32_t /*line*/)
    {
        m_Stats.RecordRelease(header->GetBytes());
        m_Nodes.Free(header->m_Data, header->m_Extent);
    }
    // Resizes the header's block to the new element size, keeping the count; false, reported, when out of
    // memory, with the header and its block as they were.
    bool Realloc(qkMemBlock* header, uint32_t newElementSize, const char* file, int32_t line);

    // A null name keeps the current one; names are cut to 63 characters.
    void SetName(const char* name);
    const char* GetName() const { return m_Name; }
    uint32_t GetCategory() const { return m_Category; }
    qkMemStats& GetStats() { return m_Stats; }
    const qkMemStats& GetStats() const { return m_Stats; }
    qkMemNodeAlloc& GetNodes() { return m_Nodes; }
    const qkMemNodeAlloc& GetNodes() const { return m_Nodes; }

private:
    void ReportOutOfMemory(uint64_t rounded, const char* file, int32_t line);

    uint32_t m_Category;
    qkMemStats m_Stats;
    char m_Name[NameMax + 1] = "NoName";
    qkMemNodeAlloc m_Nodes;
};
