// qkMemPageMap: which addresses lie in the node chunks of the memory manager's heaps, told before any read.
#pragma once

#include <cstdint>

// Where the nodes of one heap chunk lie: the data of node i starts at m_First + i × m_Stride, its header fills
// the bytes just before it, and every node's data lies in [m_First, m_First + m_Span).
struct qkMemChunk
{
    uintptr_t m_First;
    uint64_t m_Span;
    uint64_t m_Divisor; // ceil(2^64 / stride) for a span below 4 GiB, else 0 (tested with a division)
    uint32_t m_Stride;  // node size plus header room
    uint32_t m_NodeSize;

    void Set(uintptr_t first, uint32_t count, uint32_t stride, uint32_t nodeSize);
    // Whether the address, known to lie in the span, is the data address of one of the nodes.
    bool IsNodeStart(uintptr_t address) const
    {
        const uint64_t offset = address - m_First;
        // For an offset below 2^32, offset × ceil(2^64 / stride) modulo 2^64 is below ceil(2^64 / stride)
        // exactly when the stride divides the offset.
        if (m_Divisor != 0)
            return uint64_t(uint32_t(offset)) * m_Divisor < m_Divisor;
        return offset % m_Stride == 0;
    }
};

// A two-level map of the address space in regions of 64 KiB. Each region that a chunk's nodes reach holds a
// copy of the chunk's record (two inline, further ones in a list searched by halves), so that telling whether an
// address is a node of ours reads only small tables of the map, never the address itself. Tables come from the system
// heap and are made only for the parts of the address space that chunks use. It takes no lock: the memory manager calls
// it under its own.
class qkMemPageMap
{
public:
    qkMemPageMap() = default;
    ~qkMemPageMap();
    qkMemPageMap(const qkMemPageMap&) = delete;
    qkMemPageMap& operator=(const qkMemPageMap&) = delete;

    // Memory for a chunk of that many bytes, 64-byte aligned, never given back; null when refused. Chunks are
    // cut one after another from areas of 2 MiB pages, so that blocks spread over hundreds of megabytes do not
    // also miss the processor's address-translation cache at every access.
    void* NewChunkMemory(uint64_t bytes);

    // Lists the chunk in every region its nodes reach; false, with nothing listed, when a table cannot be had
    // or the chunk lies outside the mapped addresses.
    bool Add(const qkMemChunk& chunk);
    void Remove(const qkMemChunk& chunk);
    // The record of the chunk whose node span holds the address, or null. Inline: every release asks it.
    const qkMemChunk* Find(const void* address) const
    {
        const uintptr_t value = reinterpret_cast<uintptr_t>(address);
        if ((value >> s_AddressBits) != 0)
            return nullptr;
        const Region* leaf = m_Top[value >> (s_RegionBits + s_LeafBits)];
        if (leaf == nullptr)
            return nullptr;
        const Region& region = leaf[(value >> s_RegionBits) & (s_LeafSize - 1)];
        // An unused inline record has an empty span and holds nothing.
        for (const qkMemChunk& chunk : region.m_Inline)
            if (value - chunk.m_First < chunk.m_Span)
                return &chunk;
        return region.m_More != nullptr ? FindInList(*region.m_More, value) : nullptr;
    }

private:
    static constexpr uint32_t s_AddressBits = 47; // user addresses of x86-64 and AArch64
    static constexpr uint32_t s_RegionBits = 16;
    static constexpr uint32_t s_LeafBits = 18;
    static constexpr uint32_t s_LeafSize = 1u << s_LeafBits;
    static constexpr uint32_t s_TopSize = 1u << (s_AddressBits - s_RegionBits - s_LeafBits);

    // The chunks of a region beyond its first two, in address order.
    struct List
    {
        uint32_t m_Count;
        uint32_t m_Capacity;
        qkMemChunk* m_Chunks;
    };

    struct Region
    {
        qkMemChunk m_Inline[2];
        List* m_More;
    };

    static const qkMemChunk* FindInList(const List& list, uintptr_t address);
    Region* RegionOf(uintptr_t region, bool create);
    bool AddToRegion(uintptr_t region, const qkMemChunk& chunk);
    void RemoveFromRegion(uintptr_t region, const qkMemChunk& chunk);

    Region* m_Top[s_TopSize] = {};
    uintptr_t m_AreaNext = 0; // the free part of the current area
    uintptr_t m_AreaEnd = 0;
};
