// qkMemPageMap: which addresses lie in the node chunks of the memory manager's heaps, told before any read.
#pragma once

#include <cstdint>

// The record at the start of a heap chunk whose nodes carry their headers: where its nodes lie and how far
// apart. The data of node i starts at m_First + i × m_Stride and its header fills the m_HeaderRoom bytes
// before it.
struct qkMemChunk
{
    char* m_First;      // the data of the first node
    uint64_t m_Span;    // node count × stride: the data of every node lies in [m_First, m_First + m_Span)
    uint64_t m_Divisor; // ceil(2^64 / stride), for an exact divisibility test without a division; 0 for a span
                        // of 4 GiB or more, tested with a division
    uint32_t m_Stride;  // node size plus header room
    uint16_t m_HeaderRoom;
    uint16_t m_Owner; // what the chunk's allocator was told to tag its chunks with (the category of its heap)

    void Set(char* first, uint32_t count, uint32_t stride, uint32_t headerRoom, uint32_t owner);
    // Whether the address is the data address of one of the chunk's nodes (it is known to lie in the span).
    bool IsNodeStart(const void* address) const
    {
        const uint64_t offset = uint64_t(static_cast<const char*>(address) - m_First);
        if (m_Divisor != 0)
            return uint32_t(offset) * m_Divisor <= m_Divisor - 1; // offset is a multiple of the stride
        return offset % m_Stride == 0;
    }
};

// A two-level map of the address space in regions of 1 MiB. Each region that a chunk's nodes reach holds a
// copy of the chunk's record (two of them inline, any further ones in a list), so that finding the chunk of an
// address costs two reads of small, warm tables and touches neither the address nor the chunk. An address that
// no chunk covers is not one of ours. Tables come from the system heap and are made only for the parts of the
// address space that chunks use. It takes no lock: the memory manager calls it under its own.
class qkMemPageMap
{
public:
    qkMemPageMap() = default;
    ~qkMemPageMap();
    qkMemPageMap(const qkMemPageMap&) = delete;
    qkMemPageMap& operator=(const qkMemPageMap&) = delete;

    // Lists the chunk in every region its nodes reach; false, with nothing listed, when the system heap
    // refuses a table.
    bool Add(const qkMemChunk* chunk);
    void Remove(const qkMemChunk* chunk);
    // The record of the chunk whose node span holds the address, or null.
    const qkMemChunk* Find(const void* address) const
    {
        const uintptr_t value = reinterpret_cast<uintptr_t>(address);
        if (m_Top == nullptr || (value >> s_AddressBits) != 0)
            return nullptr;
        const Region* leaf = m_Top[value >> (s_RegionBits + s_LeafBits)];
        if (leaf == nullptr)
            return nullptr;
        const Region& region = leaf[(value >> s_RegionBits) & (s_LeafSize - 1)];
        // An unused inline record has an empty span and holds nothing.
        for (const qkMemChunk& chunk : region.m_Inline)
            if (uint64_t(static_cast<const char*>(address) - chunk.m_First) < chunk.m_Span)
                return &chunk;
        return region.m_More != nullptr ? FindInList(*region.m_More, address) : nullptr;
    }

private:
    static constexpr uint32_t s_AddressBits = 47; // user addresses of x86-64 and AArch64
    static constexpr uint32_t s_RegionBits = 20;
    static constexpr uint32_t s_LeafBits = 12;
    static constexpr uint32_t s_LeafSize = 1u << s_LeafBits;
    static constexpr uint32_t s_TopSize = 1u << (s_AddressBits - s_RegionBits - s_LeafBits);

    // The chunks of a region beyond its first two.
    struct List
    {
        uint32_t m_Count;
        uint32_t m_Capacity;
        qkMemChunk m_Chunks[1]; // m_Capacity entries
    };

    struct Region
    {
        qkMemChunk m_Inline[2];
        List* m_More;
    };

    static const qkMemChunk* FindInList(const List& list, const void* address);
    Region* RegionOf(uintptr_t region, bool create);
    bool AddToRegion(uintptr_t region, const qkMemChunk& chunk);
    void RemoveFromRegion(uintptr_t region, const qkMemChunk& chunk);

    Region** m_Top = nullptr;
};
