// qkMemPageMap: the node segments of the memory manager's heaps, and which addresses lie in them, told before any read.
#pragma once

#include <cstdint>

// A segment of nodes of one size, each with a header's room before its data: the data of node i starts at
// m_First + i × m_Stride and every node's data lies in [m_First, m_First + m_Span).
struct qkMemChunk
{
    uintptr_t m_First;
    uint64_t m_Span;
    uint64_t m_Divisor; // ceil(2^64 / stride) for a span below 4 GiB, else 0 (tested with a division)
    uint32_t m_Stride;  // node size plus header room
    uint32_t m_NodeSize;

    void Set(uintptr_t first, uint64_t count, uint32_t stride, uint32_t nodeSize);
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

// Hands out runs of nodes with header room for the manager's heaps and tells which addresses are theirs.
// Nodes come from segments of 64 KiB (or a multiple, for a longer run) cut from areas of 2 MiB pages, so that
// blocks spread over hundreds of megabytes do not also miss the processor's address-translation cache; each
// segment holds nodes of one size only, and is never given back. A two-level map keeps, for every 64 KiB of
// the address space that a segment covers, a copy of the segment's record: telling whether an address is a
// node of ours reads two small tables, never the address itself. It takes no lock: the memory manager calls
// it under its own.
class qkMemPageMap
{
public:
    // Constant, so that the manager's map exists before any code runs.
    constexpr qkMemPageMap() = default;
    ~qkMemPageMap();
    qkMemPageMap(const qkMemPageMap&) = delete;
    qkMemPageMap& operator=(const qkMemPageMap&) = delete;

    // The bytes of header room before each node's data.
    static constexpr uint32_t s_HeaderRoom = 16;

    // The data address of the first of k new nodes of nodeSize bytes (a multiple of 16), one node size plus
    // the header room apart, every header zero; null when the system refuses memory.
    void* NewNodes(uint32_t nodeSize, uint32_t k);

    // The record of the segment whose node span holds the address, or null. Inline: every release asks it.
    const qkMemChunk* Find(const void* address) const
    {
        const uintptr_t value = reinterpret_cast<uintptr_t>(address);
        if ((value >> s_AddressBits) != 0)
            return nullptr;
        const qkMemChunk* leaf = m_Top[value >> (s_RegionBits + s_LeafBits)];
        if (leaf == nullptr)
            return nullptr;
        // An unused record has an empty span and holds nothing.
        const qkMemChunk& segment = leaf[(value >> s_RegionBits) & (s_LeafSize - 1)];
        return value - segment.m_First < segment.m_Span ? &segment : nullptr;
    }

private:
    static constexpr uint32_t s_AddressBits = 47; // user addresses of x86-64 and AArch64
    static constexpr uint32_t s_RegionBits = 16;
    static constexpr uint32_t s_LeafBits = 18;
    static constexpr uint32_t s_LeafSize = 1u << s_LeafBits;
    static constexpr uint32_t s_TopSize = 1u << (s_AddressBits - s_RegionBits - s_LeafBits);
    static constexpr uint32_t s_OpenMax = 32;

    // The segment of a node size that new runs of that size are cut from.
    struct Open
    {
        uint32_t m_NodeSize;
        uint64_t m_Used; // nodes handed out
        qkMemChunk m_Segment;
    };

    // Memory for a segment: a multiple of 64 KiB aligned to 64 KiB, zero; null when refused.
    void* NewSegmentMemory(uint64_t bytes);
    // Records the segment in every region it covers; false when a table cannot be had.
    bool List(const qkMemChunk& segment, uintptr_t start, uint64_t bytes);

    qkMemChunk* m_Top[s_TopSize] = {};
    Open m_Open[s_OpenMax] = {};
    uint32_t m_OpenCount = 0;
    uintptr_t m_AreaNext = 0; // the free part of the current area
    uintptr_t m_AreaEnd = 0;
};
