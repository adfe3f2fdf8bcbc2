// qkMem: the core memory manager (38 category heaps, block headers by address) and its calling conventions.
#pragma once

#include "qkMemLock.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

class qkMemAllocator;
class qkMemHashTable;
class qkMemNodeAlloc;
class qkMemoryPool;
class qkMemPageMap;
struct qkMemChunk;
struct qkMemStats;

// Kinds of allocation: passed along by every request and not checked.
enum : uint32_t
{
    qkMEM_KIND_OBJECT = 1,
    qkMEM_KIND_ARRAY = 2,
    qkMEM_KIND_RAW = 3,
};

// A text buffer handed to the row formatters holds at least this many characters.
enum : uint32_t
{
    qkMEM_ROW_TEXT_SIZE = 256,
};

// Memory categories that the core itself uses.
enum : uint32_t
{
    qkMEM_CAT_DEFAULT = 0,
    qkMEM_CAT_STRINGS = 16,
    qkMEM_CAT_UNISTRINGS = 17,
    qkMEM_CAT_TREE = 18,
    qkMEM_CAT_INI = 19,
    qkMEM_CAT_STL = 20,
    qkMEM_CAT_MATH = 21,
    qkMEM_CAT_SCRIPT = 35,
    qkMEM_CAT_PROPERTIES = 36,
    qkMEM_CAT_SCENEGRAPH = 37,
    qkMEM_CATEGORY_COUNT = 38,
};

class qkMem;
// The process-wide manager; it lives with the library's start-up object, and only the manager's constructor
// sets it.
extern qkMem* g_qkMemInstance;

// The one memory manager of the process. Every dynamic block is taken from one of its 38 category heaps,
// naming the category, the caller's source file and line. A block in a node of its heap keeps its header in
// the node, just before its data, and a page map of the heaps' chunks tells before any read whether an address
// is such a node; a block from the system heap has a header of the header pool, found by its address through a
// hash table. So a block can be freed or resized knowing only its address. Every public operation runs
// under the manager's re-entrant lock. The manager is never destroyed.
class qkMem
{
public:
    explicit qkMem(uint32_t hashBits = 16);
    ~qkMem() = delete;
    qkMem(const qkMem&) = delete;
    qkMem& operator=(const qkMem&) = delete;

    // The process-wide manager, set by the constructor only. Inline: every request starts here.
    static qkMem* Get() { return g_qkMemInstance; }

    // Requests with more than 67,108,863 elements, a byte size above qkMEM_MAX_BLOCK_BYTES or a category
    // above 37 are refused with a report and give null.

    void* Alloc(uint32_t elementSize, uint32_t elementCount, uint32_t category, uint32_t kind, const char* file,
                int32_t line);
    void Free(void* address, uint32_t kind, const char* file, int32_t line);
    void* Realloc(void* address, uint32_t newElementSize, uint32_t category, const char* file, int32_t line);
    // The element count of a block, 0 when the address is unknown. Takes no lock: its callers hold it.
    uint32_t GetCount(void* address, const char* file, int32_t line);

    void SetCategory(uint32_t category, const char* name, uint32_t preallocated, uint32_t perChunk, uint32_t nodeSize);
    uint64_t GetCategoryBytes(uint32_t category);
    uint32_t GetCategoryBlocks(uint32_t category);

    // Rows of the two memory tables; each returns false, writing nothing, when its row is empty. The four
    // accumulators of an allocator row are summed bytes, allocation count, "Real" bytes and their peak.
    bool FormatAllocatorRow(char* text, uint32_t category, uint64_t accumulators[4]);
    bool FormatInfoBlockRow(char* text, uint64_t accumulators[4]);
    bool FormatNodeRow(char* text, uint32_t category);
    bool FormatInfoBlockNodeRow(char* text);

    // The manager's re-entrant lock, held around an array's GetCount and Free.
    qkMemLock& GetLock() { return m_Lock; }
    // The pool of the shared references' counter blocks; its user may Init it to the size it needs.
    qkMemoryPool* GetCounterPool() { return m_CounterPool; }

    // What the statistics display and the tests read; unlocked, so read them where nothing else allocates.
    uint64_t GetAllocatedBytes() const { return m_Allocated; }
    uint64_t GetAllocatedPeak() const { return m_AllocatedPeak; }
    const qkMemAllocator* GetHeap(uint32_t category) const
    {
        return category < qkMEM_CATEGORY_COUNT ? m_Heaps[category] : nullptr;
    }
    const qkMemHashTable* GetHashTable() const { return m_Hash; }
    const qkMemNodeAlloc* GetHeaderPool() const { return m_HeaderPool; }
    const qkMemStats* GetHeaderStats() const { return m_HeaderStats; }

private:
    // Reports a request that cannot be a block; out of line, apart from the request's fast path.
    [[gnu::noinline, gnu::cold]] void* Refuse(uint32_t elementSize, uint32_t elementCount, uint32_t category,
                                              const char* file, int32_t line);
    // Every request that the inline path of Alloc does not serve: refusals, growth, the system heap.
    [[gnu::noinline]] void* AllocSlow(uint32_t elementSize, uint32_t elementCount, uint32_t category, uint32_t kind,
                                      const char* file, int32_t line);
    // The paths of a block whose header lies in the header pool, found through the hash table.
    void* AllocWithHeader(qkMemAllocator* heap, uint32_t elementSize, uint32_t elementCount, uint32_t category,
                          uint32_t kind, const char* file, int32_t line);
    void FreeWithHeader(void* address, uint32_t kind, const char* file, int32_t line);
    void* ReallocWithHeader(void* address, uint32_t newElementSize, const char* file, int32_t line);
    // Resizing a block kept in a node of the given chunk.
    void* ReallocInNode(void* address, const qkMemChunk& chunk, uint32_t newElementSize, const char* file,
                        int32_t line);

    // Fields of the manager; the implementation owns their layout.
    uint64_t m_Allocated = 0;
    uint64_t m_AllocatedPeak = 0;
    qkMemAllocator* m_Heaps[qkMEM_CATEGORY_COUNT] = {};
    qkMemHashTable* m_Hash = nullptr;
    qkMemNodeAlloc* m_HeaderPool = nullptr;
    qkMemStats* m_HeaderStats = nullptr;
    qkMemLock m_Lock;
    qkMemoryPool* m_CounterPool = nullptr;
    qkMemPageMap* m_Pages = nullptr;
};

// The calling conventions for objects (kind 1), arrays (kind 2) and raw buffers (kind 3). The source file
// is the file name without folders.
constexpr const char* qkMemFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

template <class T, class... Args> T* qkNewObject(uint32_t category, const char* file, int32_t line, Args&&... args)
{
    void* memory = qkMem::Get()->Alloc(sizeof(T), 1, category, qkMEM_KIND_OBJECT, file, line);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void qkDeleteObject(T* object, const char* file, int32_t line)
{
    if (!object)
        return;
    object->~T();
    qkMem::Get()->Free(const_cast<void*>(static_cast<const volatile void*>(object)), qkMEM_KIND_OBJECT, file, line);
}

template <class T> T* qkNewArray(uint32_t count, uint32_t category, const char* file, int32_t line)
{
    void* memory = qkMem::Get()->Alloc(sizeof(T), count, category, qkMEM_KIND_ARRAY, file, line);
    if (!memory)
        return nullptr;
    T* items = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}

template <class T> void qkDeleteArray(T* items, const char* file, int32_t line)
{
    if (!items)
        return;
    qkMem* mem = qkMem::Get();
    qkMemAutoLock lock(mem->GetLock());
    const uint32_t count = mem->GetCount(items, file, line);
    for (uint32_t i = 0; i < count; ++i)
        items[i].~T();
    mem->Free(items, qkMEM_KIND_ARRAY, file, line);
}

// The calling file's name without folders, worked out by the compiler rather than at every request.
#define qkMEM_FILE                                                                                                     \
    ([]() {                                                                                                            \
        constexpr const char* qkMemName = ::qkMemFileName(__FILE__);                                                   \
        return qkMemName;                                                                                              \
    }())

#define qkNEW(category, T, ...) ::qkNewObject<T>((category), qkMEM_FILE, __LINE__, ##__VA_ARGS__)
#define qkDELETE(object) ::qkDeleteObject((object), qkMEM_FILE, __LINE__)
#define qkNEW_ARRAY(category, T, count) ::qkNewArray<T>((count), (category), qkMEM_FILE, __LINE__)
#define qkDELETE_ARRAY(items) ::qkDeleteArray((items), qkMEM_FILE, __LINE__)
#define qkMALLOC(category, bytes) ::qkMem::Get()->Alloc((bytes), 1, (category), qkMEM_KIND_RAW, qkMEM_FILE, __LINE__)
#define qkREALLOC(category, address, bytes)                                                                            \
    ::qkMem::Get()->Realloc((address), (bytes), (category), qkMEM_FILE, __LINE__)
#define qkFREE(address) ::qkMem::Get()->Free((address), qkMEM_KIND_RAW, qkMEM_FILE, __LINE__)
