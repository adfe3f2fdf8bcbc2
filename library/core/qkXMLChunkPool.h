// qkXMLChunkPool: the small-block pool that XML nodes, attributes and their lists are cut from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// Serves the many small blocks of XML trees (elements, attributes, their lists and histories) from chunks
// of the core memory manager, one free list per size class of 16 bytes, so that reading a document costs
// a few large requests instead of one per record. Larger blocks go to the memory manager directly. Freed
// blocks are kept for the next document. One thread at a time, as for every XML operation.
class qkXMLChunkPool
{
public:
    enum : uint32_t
    {
        Granularity = 16,
        LargestPooled = 512,
        ChunkBytes = 64 * 1024,
    };

    // A block of at least the given size (null when the memory manager refuses); freed with the same size.
    static void* Alloc(size_t bytes);
    static void Free(void* block, size_t bytes);
    // Blocks taken from chunks and not given back (for the tests).
    static size_t GetBlocksInUse();
};

template <class T, class... Args> T* qkXMLNew(Args&&... args)
{
    void* memory = qkXMLChunkPool::Alloc(sizeof(T));
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void qkXMLDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    qkXMLChunkPool::Free(object, sizeof(T));
}

// The standard allocator of the lists of XML trees, over qkXMLChunkPool.
template <class T> class qkXMLAllocator
{
public:
    using value_type = T;
    qkXMLAllocator() noexcept = default;
    template <class U> qkXMLAllocator(const qkXMLAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        void* block = qkXMLChunkPool::Alloc(n * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t n) noexcept { qkXMLChunkPool::Free(block, n * sizeof(T)); }
    // The memory manager counts bytes in 32 bits.
    size_t max_size() const noexcept { return size_t(0xFFFFFFFFu) / sizeof(T); }
};

template <class T, class U> bool operator==(const qkXMLAllocator<T>&, const qkXMLAllocator<U>&) noexcept
{
    return true;
}
