// qkMemPageMap: cutting node runs from segments, segments from areas of 2 MiB pages, and listing segments.
#include "qkMemPageMap.h"

#include <cstdlib>
#include <cstring>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

// Under AddressSanitizer the leak checker scans only what the C heap gives, so the areas mapped here are made roots:
// a block of the C heap that only a container on the memory manager points to is still reachable, not a leak.
#if defined(__SANITIZE_ADDRESS__)
#define VH_LSAN_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VH_LSAN_ROOTS 1
#endif
#endif
#if defined(VH_LSAN_ROOTS) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#else
#undef VH_LSAN_ROOTS
#endif

namespace {
constexpr uint64_t s_SegmentBytes = uint64_t(64) << 10;
constexpr uint64_t s_HugePage = uint64_t(2) << 20;
constexpr uint64_t s_AreaBytes = uint64_t(32) << 20;
} // namespace

void qkMemChunk::Set(uintptr_t first, uint64_t count, uint32_t stride, uint32_t nodeSize)
{
    m_First = first;
    m_Span = count * stride;
    m_Stride = stride;
    m_NodeSize = nodeSize;
    m_Divisor = m_Span <= 0xFFFFFFFFu ? UINT64_MAX / stride + 1 : 0;
}

qkMemPageMap::~qkMemPageMap()
{
    // The segments stay: their nodes may still be in use. Only the tables go.
    for (qkMemChunk* leaf : m_Top)
        std::free(leaf);
}

void* qkMemPageMap::NewSegmentMemory(uint64_t bytes)
{
#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
    if (m_AreaEnd - m_AreaNext < bytes)
    {
        // A segment larger than an area gets an area of its own; the rest of the current area stays unused.
        const uint64_t areaBytes = bytes > s_AreaBytes ? (bytes + s_HugePage - 1) & ~(s_HugePage - 1) : s_AreaBytes;
        void* mapped =
            mmap(nullptr, areaBytes + s_HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        // The area starts on a 2 MiB boundary; the pages before and after it go back.
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + s_HugePage - 1) & ~uintptr_t(s_HugePage - 1);
        if (aligned != start)
            munmap(mapped, aligned - start);
        const uintptr_t tail = start + areaBytes + s_HugePage - (aligned + areaBytes);
        if (tail != 0)
            munmap(reinterpret_cast<void*>(aligned + areaBytes), tail);
        madvise(reinterpret_cast<void*>(aligned), areaBytes, MADV_HUGEPAGE);
#if defined(VH_LSAN_ROOTS)
        __lsan_register_root_region(reinterpret_cast<void*>(aligned), areaBytes);
#endif
        m_AreaNext = aligned;
        m_AreaEnd = aligned + areaBytes;
    }
    void* segment = reinterpret_cast<void*>(m_AreaNext);
    m_AreaNext += bytes;
    return segment;
#else
    void* segment = std::aligned_alloc(s_SegmentBytes, bytes);
    if (segment != nullptr)
        std::memset(segment, 0, bytes);
    return segment;
#endif
}

bool qkMemPageMap::List(const qkMemChunk& segment, uintptr_t start, uint64_t bytes)
{
    const uintptr_t last = start + (bytes - 1);
    if ((last >> s_AddressBits) != 0 || last < start)
        return false;
    for (uintptr_t region = start >> s_RegionBits; region <= last >> s_RegionBits; ++region)
    {
        qkMemChunk*& leaf = m_Top[region >> s_LeafBits];
        if (leaf == nullptr)
        {
            // A zeroed leaf from calloc stays untouched pages until a segment is listed in it.
            leaf = static_cast<qkMemChunk*>(std::calloc(s_LeafSize, sizeof(qkMemChunk)));
            if (leaf == nullptr)
                return false;
        }
        leaf[region & (s_LeafSize - 1)] = segment;
    }
    return true;
}

void* qkMemPageMap::NewNodes(uint32_t nodeSize, uint32_t k)
{
    if (k == 0)
        return nullptr;
    const uint32_t stride = nodeSize + s_HeaderRoom;
    Open* open = nullptr;
    for (uint32_t i = 0; i < m_OpenCount; ++i)
        if (m_Open[i].m_NodeSize == nodeSize)
            open = &m_Open[i];
    const uint64_t capacity = open != nullptr ? open->m_Segment.m_Span / stride : 0;
    if (open == nullptr || capacity - open->m_Used < k)
    {
        // A new segment: 64 KiB, or as many times that as the run needs.
        const uint64_t need = s_HeaderRoom + uint64_t(k) * stride;
        const uint64_t bytes = (need + s_SegmentBytes - 1) & ~(s_SegmentBytes - 1);
        if (need > (uint64_t(1) << 40))
            return nullptr;
        char* memory = static_cast<char*>(NewSegmentMemory(bytes));
        if (memory == nullptr)
            return nullptr;
        qkMemChunk segment;
        // Node i's header lies at memory + i × stride and its data just after; the last node ends in the segment.
        segment.Set(reinterpret_cast<uintptr_t>(memory) + s_HeaderRoom, (bytes - s_HeaderRoom) / stride, stride,
                    nodeSize);
        if (!List(segment, reinterpret_cast<uintptr_t>(memory), bytes))
            return nullptr;
        if (open == nullptr)
        {
            // With every slot taken, the slot of the first size is handed over; its segment stays listed.
            open = &m_Open[m_OpenCount < s_OpenMax ? m_OpenCount++ : 0];
            open->m_NodeSize = nodeSize;
        }
        open->m_Segment = segment;
        open->m_Used = 0;
    }
    const uintptr_t first = open->m_Segment.m_First + open->m_Used * stride;
    open->m_Used += k;
    return reinterpret_cast<void*>(first);
}
