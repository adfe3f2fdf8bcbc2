// qkMem: the memory manager's start, its requests, releases and resizes, and the rows of the memory tables.
#include "qkMem.h"

#include "qkCounterBlock.h"
#include "qkMemAllocator.h"
#include "qkMemBlock.h"
#include "qkMemHashTable.h"
#include "qkMemNodeAlloc.h"
#include "qkMemPageMap.h"
#include "qkMemReport.h"
#include "qkMemStats.h"
#include "qkMemoryPool.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds an object of the manager's own machinery in storage from the system heap: the manager cannot take
// its parts from itself before they exist.
template <class T, class... Args> T* CreateFromSystem(Args... args)
{
    void* storage = std::malloc(sizeof(T));
    return storage != nullptr ? new (storage) T(args...) : nullptr;
}

const char* FileText(const char* file)
{
    return file != nullptr ? file : "";
}

struct CategorySetting
{
    uint32_t m_Category;
    const char* m_Name;
    uint32_t m_Preallocated;
    uint32_t m_PerChunk;
    uint32_t m_NodeSize;
};

// The categories the core names itself when the manager is built.
const CategorySetting s_CoreCategories[] = {
    {qkMEM_CAT_DEFAULT, "Default", 64, 1024, 64},
    {qkMEM_CAT_STRINGS, "Strings", 64, 2048, 16},
    {qkMEM_CAT_UNISTRINGS, "UNICODE Str", 64, 64, 48},
    {qkMEM_CAT_TREE, "Tree", 64, 64, 64},
    {qkMEM_CAT_INI, "Ini", 64, 16, 64},
    {qkMEM_CAT_STL, "STL", 64, 1024, 32},
    {qkMEM_CAT_MATH, "Math", 64, 64, 64},
    {qkMEM_CAT_SCRIPT, "Script", 64, 512, 128},
    {qkMEM_CAT_PROPERTIES, "Properties", 64, 512, 24},
    {qkMEM_CAT_SCENEGRAPH, "SceneGraph", 64, 512, 256},
};

// The reports of the requests and releases, out of line and apart from their fast paths.
[[gnu::noinline, gnu::cold]] void ReportUnknownAddress(const void* address, const char* file, int32_t line)
{
    qkREPORT(qkERR_MEMORY, "%s(%d) : Address %" PRIXPTR " not found in hash table", FileText(file), line,
             reinterpret_cast<uintptr_t>(address));
}

[[gnu::noinline, gnu::cold]] void ReportNoHeader(const char* file, int32_t line)
{
    qkREPORT(qkERR_MEMORY, "%s(%d) : can't get a memory block", FileText(file), line);
}

// The page map of the manager's heaps. It is built before any code runs and never destroyed, so that releases
// made at exit still find their chunks; at a fixed address, a release reaches it without loading a pointer.
union PageMapStorage {
    constexpr PageMapStorage() : m_Map() {}
    ~PageMapStorage() {}
    qkMemPageMap m_Map;
};
constinit PageMapStorage s_Pages;

// Counter blocks of shared references: their nodes take the size of the real block (qkCounterBlockSize).
constexpr uint32_t s_CounterNodesPerStep = 1024;
constexpr uint32_t s_HeaderNodesPerStep = 1024;

} // namespace

qkMem::qkMem(uint32_t hashBits)
{
    g_qkMemInstance = this;
    m_Pages = &s_Pages.m_Map;
    for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
    {
        m_Heaps[category] = CreateFromSystem<qkMemAllocator>(category);
        if (m_Heaps[category] == nullptr)
            return;
        m_Heaps[category]->GetNodes().SetPageMap(m_Pages);
    }
    qkMemHashTable* hash = CreateFromSystem<qkMemHashTable>();
    if (hash == nullptr)
        return;
    if (!hash->InitOpen(hashBits))
    {
        hash->~qkMemHashTable();
        std::free(hash);
        return;
    }
    m_Hash = hash;

    for (const CategorySetting& setting : s_CoreCategories)
        SetCategory(setting.m_Category, setting.m_Name, setting.m_Preallocated, setting.m_PerChunk, setting.m_NodeSize);

    m_HeaderPool = CreateFromSystem<qkMemNodeAlloc>();
    m_HeaderStats = CreateFromSystem<qkMemStats>();
    if (m_HeaderPool == nullptr || m_HeaderStats == nullptr)
    {
        // Without both, no block can be handed out; Alloc reports that it has no header.
        if (m_HeaderPool != nullptr)
            std::free(m_HeaderPool);
        if (m_HeaderStats != nullptr)
            std::free(m_HeaderStats);
        m_HeaderPool = nullptr;
        m_HeaderStats = nullptr;
        return;
    }
    m_HeaderPool->Init(qkMEM_BLOCK_NODE_SIZE, s_HeaderNodesPerStep);

    void* pool = Alloc(sizeof(qkMemoryPool), 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_OBJECT, "qkMem", __LINE__);
    if (pool != nullptr)
    {
        m_CounterPool = new (pool) qkMemoryPool();
        m_CounterPool->Init(qkCounterBlockSize(), s_CounterNodesPerStep);
    }
}

void* qkMem::Refuse(uint32_t elementSize, uint32_t elementCount, uint32_t category, const char* file, int32_t line)
{
    if (category >= qkMEM_CATEGORY_COUNT)
        qkREPORT(qkERR_MEMORY, "%s(%d) : Request for allocation refused: category %u does not exist", FileText(file),
                 line, category);
    else
        qkREPORT(qkERR_MEMORY, "%s(%d) : Request for allocation refused: %u elements of %u bytes", FileText(file), line,
                 elementCount, elementSize);
    return nullptr;
}

void* qkMem::Alloc(uint32_t elementSize, uint32_t elementCount, uint32_t category, uint32_t kind, const char* file,
                   int32_t line)
{
    // The usual request: a block that fits a free node of its heap, while the header pool has room to count
    // its header. The same steps as below in the same order, kept apart so that this path needs none of the
    // caller's file, line or kind and the processor keeps its few values in registers.
    const uint64_t bytes = uint64_t(elementSize) * elementCount;
    if (category < qkMEM_CATEGORY_COUNT && elementCount <= qkMEM_COUNT_MASK)
    {
        qkMemAllocator* heap = m_Heaps[category];
        m_Lock.Enter();
        if (heap != nullptr && m_HeaderPool != nullptr && m_Hash != nullptr &&
            heap->GetNodes().TakesFreeRoomedNode(qkMemRound16(bytes)) && m_HeaderPool->CountsWithoutGrowing())
        {
            qkMemNodeAlloc& nodes = heap->GetNodes();
            m_HeaderPool->CountTaken();
            void* data = nodes.PopFreeNode(qkMemRound16(bytes));
            heap->GetStats().RecordHit(bytes, nodes);
            qkMemNodeHeader* header = qkMemNodeHeader::Of(data);
            qkMEM_UNPOISON(header, qkMEM_NODE_HEADER_ROOM);
            header->m_ElementSize = elementSize;
            header->m_CategoryCount = category << qkMEM_COUNT_BITS | elementCount;
            header->m_Mark = qkMemNodeHeader::LiveMark(data);
            qkMEM_POISON(header, qkMEM_NODE_HEADER_ROOM);
            m_HeaderStats->RecordWholeNode(*m_HeaderPool);
            m_Allocated += bytes;
            if (m_Allocated > m_AllocatedPeak)
                m_AllocatedPeak = m_Allocated;
            m_Hash->CountNodeBlock(1);
            m_Lock.Leave();
            return data;
        }
        m_Lock.Leave();
    }
    return AllocSlow(elementSize, elementCount, category, kind, file, line);
}

void* qkMem::AllocSlow(uint32_t elementSize, uint32_t elementCount, uint32_t category, uint32_t kind, const char* file,
                       int32_t line)
{
    const uint64_t bytes = uint64_t(elementSize) * elementCount;
    if (category >= qkMEM_CATEGORY_COUNT || elementCount > qkMEM_COUNT_MASK || bytes > qkMEM_MAX_BLOCK_BYTES)
        return Refuse(elementSize, elementCount, category, file, line);

    qkMemAutoLock lock(m_Lock);
    qkMemAllocator* heap = m_Heaps[category];
    if (heap == nullptr || !heap->GetNodes().ServesWithRoom(qkMemRound16(bytes)))
        return AllocWithHeader(heap, elementSize, elementCount, category, kind, file, line);
    // The header is kept in the block's node but counted as one node of the header pool, as every header is.
    if (m_HeaderPool == nullptr || m_Hash == nullptr || !m_HeaderPool->TakeCounted())
    {
        ReportNoHeader(file, line);
        return nullptr;
    }
    qkMemBlock block;
    if (!heap->Alloc(&block, elementSize, elementCount, kind, FileText(file), line))
    {
        m_HeaderPool->ReleaseCounted();
        return nullptr;
    }
    void* data = block.m_Data;
    qkMemNodeHeader* header = qkMemNodeHeader::Of(data);
    qkMEM_UNPOISON(header, qkMEM_NODE_HEADER_ROOM);
    header->m_ElementSize = elementSize;
    header->m_CategoryCount = category << qkMEM_COUNT_BITS | elementCount;
    header->m_Mark = qkMemNodeHeader::LiveMark(data);
    qkMEM_POISON(header, qkMEM_NODE_HEADER_ROOM);
    m_HeaderStats->RecordWholeNode(*m_HeaderPool);
    m_Allocated += bytes;
    if (m_Allocated > m_AllocatedPeak)
        m_AllocatedPeak = m_Allocated;
    m_Hash->CountNodeBlock(1);
    return data;
}

void* qkMem::AllocWithHeader(qkMemAllocator* heap, uint32_t elementSize, uint32_t elementCount, uint32_t category,
                             uint32_t kind, const char* file, int32_t line)
{
    const uint64_t bytes = uint64_t(elementSize) * elementCount;
    uint64_t headerExtent = 0;
    qkMemBlock* header = nullptr;
    if (heap != nullptr && m_HeaderPool != nullptr && m_Hash != nullptr && m_Hash->Reserve())
        header = static_cast<qkMemBlock*>(m_HeaderPool->Alloc(qkMEM_BLOCK_NODE_SIZE, &headerExtent));
    if (header == nullptr)
    {
        ReportNoHeader(file, line);
        return nullptr;
    }
    // The heap fills in the data address and the extent.
    const uint32_t categoryCount = category << qkMEM_COUNT_BITS | elementCount;
    header->m_ElementSize = elementSize;
    header->m_CategoryCount = categoryCount;
    header->m_Next = nullptr;
    if (!heap->Alloc(header, elementSize, elementCount, kind, FileText(file), line))
    {
        m_HeaderPool->Free(header, headerExtent);
        return nullptr;
    }
    // The header is counted only once its block exists, so that a failed request leaves every total alone.
    // A header fills one node of the header pool (qkMEM_BLOCK_NODE_SIZE bytes, its node size).
    m_HeaderStats->RecordWholeNode(*m_HeaderPool);
    m_Allocated += bytes;
    if (m_Allocated > m_AllocatedPeak)
        m_AllocatedPeak = m_Allocated;
    m_Hash->InsertReserved(header, elementSize, categoryCount);
    return header->m_Data;
}

namespace {

// The words of the live block whose data is at 'address' in a node of the chunk; false when the address is
// not the data of a node or its node is free. Reads only the node's header.
bool ReadNodeHeader(void* address, const qkMemChunk& chunk, qkMemNodeHeader* words)
{
    if (!chunk.IsNodeStart(reinterpret_cast<uintptr_t>(address)))
        return false;
    qkMemNodeHeader* header = qkMemNodeHeader::Of(address);
    qkMEM_UNPOISON(header, qkMEM_NODE_HEADER_ROOM);
    // Read word by word as the request wrote them: a block freed right after its request would otherwise wait
    // for its three stores to reach the cache before one wide load could read them.
    words->m_ElementSize = header->m_ElementSize;
    words->m_CategoryCount = header->m_CategoryCount;
    words->m_Mark = header->m_Mark;
    qkMEM_POISON(header, qkMEM_NODE_HEADER_ROOM);
    return words->m_Mark == qkMemNodeHeader::LiveMark(address);
}

void MarkNodeFree(void* address)
{
    qkMemNodeHeader* header = qkMemNodeHeader::Of(address);
    qkMEM_UNPOISON(header, qkMEM_NODE_HEADER_ROOM);
    header->m_Mark = 0;
    qkMEM_POISON(header, qkMEM_NODE_HEADER_ROOM);
}

} // namespace

void qkMem::Free(void* address, uint32_t kind, const char* file, int32_t line)
{
    // Releasing nothing does nothing, as with the C heap.
    if (address == nullptr)
        return;
    qkMemAutoLock lock(m_Lock);
    const qkMemChunk* chunk = s_Pages.m_Map.Find(address);
    if (chunk == nullptr)
    {
        FreeWithHeader(address, kind, file, line);
        return;
    }
    qkMemNodeHeader words;
    if (!ReadNodeHeader(address, *chunk, &words))
    {
        ReportUnknownAddress(address, file, line);
        return;
    }
    MarkNodeFree(address);
    qkMemBlock block{words.m_ElementSize, words.m_CategoryCount, address, nullptr, chunk->m_NodeSize};
    m_Allocated -= block.GetBytes();
    m_Heaps[block.GetCategory()]->Free(&block, kind, FileText(file), line);
    m_HeaderPool->ReleaseCounted();
    m_HeaderStats->RecordRelease(qkMEM_BLOCK_NODE_SIZE);
    m_Hash->CountNodeBlock(-1);
}

void qkMem::FreeWithHeader(void* address, uint32_t kind, const char* file, int32_t line)
{
    // The table gives the header's words with the header, so that the release need not wait for the header
    // to arrive from memory: it is only written, when it goes back to the header pool.
    qkMemBlock words;
    qkMemBlock* header = m_Hash != nullptr ? m_Hash->Take(address, &words) : nullptr;
    if (header == nullptr)
    {
        ReportUnknownAddress(address, file, line);
        return;
    }
    m_Allocated -= words.GetBytes();
    m_Heaps[words.GetCategory()]->Free(&words, kind, FileText(file), line);
    m_HeaderPool->Free(header, qkMEM_BLOCK_NODE_SIZE);
    m_HeaderStats->RecordRelease(qkMEM_BLOCK_NODE_SIZE);
}

void* qkMem::Realloc(void* address, uint32_t newElementSize, uint32_t category, const char* file, int32_t line)
{
    if (address == nullptr)
        return Alloc(newElementSize, 1, category, qkMEM_KIND_RAW, file, line);

    qkMemAutoLock lock(m_Lock);
    const qkMemChunk* chunk = s_Pages.m_Map.Find(address);
    if (chunk != nullptr)
        return ReallocInNode(address, *chunk, newElementSize, file, line);
    return ReallocWithHeader(address, newElementSize, file, line);
}

void* qkMem::ReallocInNode(void* address, const qkMemChunk& chunk, uint32_t newElementSize, const char* file,
                           int32_t line)
{
    qkMemNodeHeader words;
    if (!ReadNodeHeader(address, chunk, &words))
    {
        ReportUnknownAddress(address, file, line);
        return nullptr;
    }
    qkMemBlock block{words.m_ElementSize, words.m_CategoryCount, address, nullptr, chunk.m_NodeSize};
    const uint32_t count = block.GetCount();
    const uint64_t oldBytes = block.GetBytes();
    const uint64_t newBytes = uint64_t(newElementSize) * count;
    if (newBytes > qkMEM_MAX_BLOCK_BYTES)
    {
        qkREPORT(qkERR_MEMORY, "%s(%d) : Request for reallocation refused: %u elements of %u bytes", FileText(file),
                 line, count, newElementSize);
        return nullptr;
    }
    // A block that leaves its node for the system heap takes its header to the header pool: one header node
    // either way, so the pool's figures do not move.
    const bool leaves = qkMemRound16(newBytes) > chunk.m_NodeSize;
    qkMemBlock* poolHeader = nullptr;
    uint64_t poolExtent = 0;
    if (leaves)
    {
        if (!m_Hash->Reserve())
        {
            ReportNoHeader(file, line);
            return nullptr;
        }
        m_HeaderPool->ReleaseCounted();
        poolHeader = static_cast<qkMemBlock*>(m_HeaderPool->Alloc(qkMEM_BLOCK_NODE_SIZE, &poolExtent));
        if (poolHeader == nullptr)
        {
            m_HeaderPool->TakeCounted();
            ReportNoHeader(file, line);
            return nullptr;
        }
    }
    if (!m_Heaps[block.GetCategory()]->Realloc(&block, newElementSize, FileText(file), line))
    {
        if (poolHeader != nullptr)
        {
            m_HeaderPool->Free(poolHeader, poolExtent);
            m_HeaderPool->TakeCounted();
        }
        return nullptr;
    }
    m_Allocated = m_Allocated - oldBytes + newBytes;
    if (m_Allocated > m_AllocatedPeak)
        m_AllocatedPeak = m_Allocated;
    if (!leaves)
    {
        qkMemNodeHeader* header = qkMemNodeHeader::Of(address);
        qkMEM_UNPOISON(header, qkMEM_NODE_HEADER_ROOM);
        header->m_ElementSize = newElementSize;
        qkMEM_POISON(header, qkMEM_NODE_HEADER_ROOM);
        return address;
    }
    // The node went back to its heap when the block moved.
    MarkNodeFree(address);
    *poolHeader = block;
    m_Hash->InsertReserved(poolHeader);
    m_Hash->CountNodeBlock(-1);
    return poolHeader->m_Data;
}

void* qkMem::ReallocWithHeader(void* address, uint32_t newElementSize, const char* file, int32_t line)
{
    qkMemBlock* header = m_Hash != nullptr ? m_Hash->Take(address) : nullptr;
    if (header == nullptr)
    {
        ReportUnknownAddress(address, file, line);
        return nullptr;
    }
    const uint32_t count = header->GetCount();
    const uint64_t oldBytes = header->GetBytes();
    const uint64_t newBytes = uint64_t(newElementSize) * count;
    if (newBytes > qkMEM_MAX_BLOCK_BYTES)
    {
        qkREPORT(qkERR_MEMORY, "%s(%d) : Request for reallocation refused: %u elements of %u bytes", FileText(file),
                 line, count, newElementSize);
        m_Hash->Insert(header);
        return nullptr;
    }
    if (!m_Heaps[header->GetCategory()]->Realloc(header, newElementSize, FileText(file), line))
    {
        m_Hash->Insert(header);
        return nullptr;
    }
    m_Allocated = m_Allocated - oldBytes + newBytes;
    if (m_Allocated > m_AllocatedPeak)
        m_AllocatedPeak = m_Allocated;
    m_Hash->Insert(header);
    return header->m_Data;
}

uint32_t qkMem::GetCount(void* address, const char* file, int32_t line)
{
    const qkMemChunk* chunk = s_Pages.m_Map.Find(address);
    if (chunk != nullptr)
    {
        qkMemNodeHeader words;
        if (ReadNodeHeader(address, *chunk, &words))
            return words.m_CategoryCount & qkMEM_COUNT_MASK;
        ReportUnknownAddress(address, file, line);
        return 0;
    }
    const qkMemBlock* header = m_Hash != nullptr ? m_Hash->Find(address) : nullptr;
    if (header == nullptr)
    {
        ReportUnknownAddress(address, file, line);
        return 0;
    }
    return header->GetCount();
}

void qkMem::SetCategory(uint32_t category, const char* name, uint32_t preallocated, uint32_t perChunk,
                        uint32_t nodeSize)
{
    if (category >= qkMEM_CATEGORY_COUNT || m_Heaps[category] == nullptr)
    {
        qkREPORT(qkERR_MEMORY, "Memory category %u does not exist", category);
        return;
    }
    qkMemAutoLock lock(m_Lock);
    qkMemAllocator* heap = m_Heaps[category];
    heap->SetName(name);
    heap->GetNodes().Init(nodeSize, perChunk);
    if (preallocated != 0)
        heap->GetNodes().Grow(preallocated);
}

uint64_t qkMem::GetCategoryBytes(uint32_t category)
{
    qkMemAutoLock lock(m_Lock);
    return category < qkMEM_CATEGORY_COUNT && m_Heaps[category] != nullptr ? m_Heaps[category]->GetStats().m_BytesInUse
                                                                           : 0;
}

uint32_t qkMem::GetCategoryBlocks(uint32_t category)
{
    qkMemAutoLock lock(m_Lock);
    return category < qkMEM_CATEGORY_COUNT && m_Heaps[category] != nullptr ? m_Heaps[category]->GetStats().m_LiveBlocks
                                                                           : 0;
}

namespace {

// One row of the allocator table, adding the figures shown to the four sums.
void FormatAllocatorFigures(char* text, const char* name, const qkMemStats& stats, const qkMemNodeRecord& nodes,
                            uint64_t accumulators[4])
{
    const uint32_t count = uint32_t(stats.m_AllocCount); // the column shows the low 32 bits
    char number[4][qkMEM_NUMBER_TEXT_SIZE];
    std::snprintf(text, qkMEM_ROW_TEXT_SIZE, "| %-16s | %10s | %10s | %10s | %10s |\n", name,
                  qkMemFormatNumber(number[0], stats.m_BytesInUse), qkMemFormatNumber(number[1], count),
                  qkMemFormatNumber(number[2], nodes.GetRealBytes()),
                  qkMemFormatNumber(number[3], nodes.GetRealPeak()));
    accumulators[0] += stats.m_BytesInUse;
    accumulators[1] += count;
    accumulators[2] += nodes.GetRealBytes();
    accumulators[3] += nodes.GetRealPeak();
}

void FormatNodeFigures(char* text, const char* name, const qkMemStats& stats)
{
    char n[9][qkMEM_NUMBER_TEXT_SIZE];
    std::snprintf(text, qkMEM_ROW_TEXT_SIZE, "| %-16s | %9s | %9s | %9s | %9s | %9s | %9s | %9s | %9s | %9s |\n", name,
                  qkMemFormatNumber(n[0], stats.m_NodeTotal), qkMemFormatNumber(n[1], stats.m_ChunkCount),
                  qkMemFormatNumber(n[2], stats.m_Hits), qkMemFormatNumber(n[3], stats.m_HitsHalf),
                  qkMemFormatNumber(n[4], stats.m_HitsQuarter), qkMemFormatNumber(n[5], stats.m_Misses),
                  qkMemFormatNumber(n[6], stats.m_Misses15), qkMemFormatNumber(n[7], stats.m_Misses20),
                  qkMemFormatNumber(n[8], uint64_t(stats.m_AvgMissSize)));
}

} // namespace

bool qkMem::FormatAllocatorRow(char* text, uint32_t category, uint64_t accumulators[4])
{
    qkMemAutoLock lock(m_Lock);
    const qkMemAllocator* heap = GetHeap(category);
    if (heap == nullptr || heap->GetStats().m_BytesInUse == 0)
        return false;
    FormatAllocatorFigures(text, heap->GetName(), heap->GetStats(), heap->GetNodes(), accumulators);
    return true;
}

bool qkMem::FormatInfoBlockRow(char* text, uint64_t accumulators[4])
{
    qkMemAutoLock lock(m_Lock);
    if (m_HeaderStats == nullptr || m_HeaderStats->m_BytesInUse == 0)
        return false;
    FormatAllocatorFigures(text, "(InfoBlock)", *m_HeaderStats, *m_HeaderPool, accumulators);
    return true;
}

bool qkMem::FormatNodeRow(char* text, uint32_t category)
{
    qkMemAutoLock lock(m_Lock);
    const qkMemAllocator* heap = GetHeap(category);
    if (heap == nullptr || heap->GetStats().m_Hits == 0)
        return false;
    FormatNodeFigures(text, heap->GetName(), heap->GetStats());
    return true;
}

bool qkMem::FormatInfoBlockNodeRow(char* text)
{
    qkMemAutoLock lock(m_Lock);
    if (m_HeaderStats == nullptr || m_HeaderStats->m_Hits == 0)
        return false;
    FormatNodeFigures(text, "(InfoBlock)", *m_HeaderStats);
    return true;
}
