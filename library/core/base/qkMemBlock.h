// qkMemBlock: the header that the memory manager keeps for every block it hands out.
#pragma once

#include <cstdint>

enum : uint32_t
{
    qkMEM_COUNT_BITS = 26,
    qkMEM_COUNT_MASK = (1u << qkMEM_COUNT_BITS) - 1, // 67,108,863 elements at most
};

// The largest block the manager accepts. It is far above what any caller needs and below what the system
// heap (and the address sanitizer's heap) can be asked for, so that a size computed from absurd arguments is
// refused instead of reaching malloc.
constexpr uint64_t qkMEM_MAX_BLOCK_BYTES = uint64_t(1) << 40;

// The extent of a block records how many bytes its node allocator gave it; the low bit (free in a multiple of
// 16) marks a block taken from the system heap rather than from a pool node.
constexpr uint64_t qkMEM_EXTENT_SYSTEM = 1;

// Block header, found through the hash table by the block's data address. The element size and the packed
// category and count come first, then the data address and the next header of the same bucket; the extent
// fills the rest of the 32-byte header node so that a block is always returned to where it came from, even
// after its category has been re-initialised or it has been resized.
struct qkMemBlock
{
    uint32_t m_ElementSize;
    uint32_t m_CategoryCount; // category << 26 | element count
    void* m_Data;
    qkMemBlock* m_Next;
    uint64_t m_Extent;

    uint32_t GetCategory() const { return m_CategoryCount >> qkMEM_COUNT_BITS; }
    uint32_t GetCount() const { return m_CategoryCount & qkMEM_COUNT_MASK; }
    // The bytes the caller asked for: element size times element count.
    uint64_t GetBytes() const { return uint64_t(m_ElementSize) * GetCount(); }
};

// The header of a block kept in a node of a category heap, in the 16 bytes just before the block's data. A
// live block's mark is its data address mixed with a key; a free node's mark is 0, so that releasing the
// address again finds no live block. Under the address sanitizer the header stays poisoned except while the
// manager reads or writes it.
struct qkMemNodeHeader
{
    uint32_t m_ElementSize;
    uint32_t m_CategoryCount; // category << 26 | element count
    uint64_t m_Mark;

    static uint64_t LiveMark(const void* data)
    {
        return uint64_t(reinterpret_cast<uintptr_t>(data)) ^ 0x6B4D656D4C697665ull;
    }
    static qkMemNodeHeader* Of(void* data) { return reinterpret_cast<qkMemNodeHeader*>(static_cast<char*>(data) - 16); }
};
static_assert(sizeof(qkMemNodeHeader) == 16, "the header room of a node");
constexpr uint32_t qkMEM_NODE_HEADER_ROOM = sizeof(qkMemNodeHeader);

// The size of a header node in the header pool: the header rounded up to a multiple of 16.
constexpr uint32_t qkMEM_BLOCK_NODE_SIZE = (sizeof(qkMemBlock) + 15) & ~15u;

// Rounds a byte count up to the 16-byte granule of the node allocators.
constexpr uint64_t qkMemRound16(uint64_t bytes)
{
    return (bytes + 15) & ~uint64_t(15);
}
