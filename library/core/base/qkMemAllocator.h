// qkMemAllocator: the heap of one memory category, its name, statistics and node allocator.
#pragma once

#include "qkMemNodeAlloc.h"
#include "qkMemStats.h"

#include <cstdint>

struct qkMemBlock;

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
    bool Alloc(qkMemBlock* header, uint32_t elementSize, uint32_t elementCount, uint32_t kind, const char* file,
               int32_t line);
    void Free(qkMemBlock* header, uint32_t kind, const char* file, int32_t line);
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
    uint32_t m_Category;
    qkMemStats m_Stats;
    char m_Name[NameMax + 1] = "NoName";
    qkMemNodeAlloc m_Nodes;
};
