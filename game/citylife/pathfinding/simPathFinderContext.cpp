// simPathFinderContext: the search record of one path finder: its A* search and its cache of found paths.
#include "simPathFinderContext.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {

constexpr double s_EstimateScale = double(simdisPathFinder::UNIT_COST) * (1.0 - 1.0 / double(1u << 22));

// The open list's order: the least estimate (its key) first; equal estimates put the deeper (costlier so far)
// state first, then the lower state number. No two entries are equal (a state is pushed again only at a lower cost),
// so the order is total and any heap takes the entries in the same sequence. The three comparisons are joined
// by & and |, not && and ||, so that the heap's sifts choose a child without a branch.
template <class Entry> inline bool Before(const Entry& a, const Entry& b)
{
    return (a.m_Key < b.m_Key) |
           ((a.m_Key == b.m_Key) & ((a.m_Cost > b.m_Cost) | ((a.m_Cost == b.m_Cost) & (a.m_State < b.m_State))));
}

// A binary heap over a vector, the first entry in the order on top. The hole at i takes the entry, once every
// parent it comes before has moved down into it.
template <class Entry> inline void HeapSiftUp(Entry* h, size_t i, const Entry& entry)
{
    while (i > 0)
    {
        const size_t parent = (i - 1) / 2;
        if (!Before(entry, h[parent]))
            break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = entry;
}

template <class Entry> inline void HeapPush(qkVector<Entry>& heap, const Entry& entry)
{
    const size_t i = heap.size();
    heap.push_back(entry);
    HeapSiftUp(heap.data(), i, entry);
}

// Takes the top off a heap that is not empty: the hole it leaves goes down to a leaf along the better child of
// each level, and the last entry goes up from there.
template <class Entry> inline Entry HeapPop(qkVector<Entry>& heap)
{
    Entry* h = heap.data();
    const Entry top = h[0];
    const Entry last = heap.back();
    heap.pop_back();
    const size_t n = heap.size();
    if (n == 0)
        return top;
    size_t i = 0;
    for (;;)
    {
        size_t child = 2 * i + 1;
        if (child + 1 >= n)
        {
            if (child < n)
            {
                h[i] = h[child];
                i = child;
            }
            break;
        }
        child += size_t(Before(h[child + 1], h[child]));
        h[i] = h[child];
        i = child;
    }
    HeapSiftUp(h, i, last);
    return top;
}

uint64_t Key(const simdisCell& start, const simdisCell& goal)
{
    return (uint64_t(start.x & 0xFFFF) << 48) | (uint64_t(start.y & 0xFFFF) << 32) | (uint64_t(goal.x & 0xFFFF) << 16) |
           uint64_t(goal.y & 0xFFFF);
}

// An estimate as an unsigned key in the same order: -0 made 0 (by adding 0), then a negative estimate's bits
// reversed and a positive one's sign bit set. Two estimates are equal exactly when their keys are.
inline uint64_t OrderKey(double estimate)
{
    const uint64_t bits = std::bit_cast<uint64_t>(estimate + 0.0);
    return bits ^ (uint64_t(int64_t(bits) >> 63) | (uint64_t(1) << 63));
}

// An entry of the open list: a state, its cost so far and the key of its estimate of the whole path.
struct OpenEntry
{
    uint64_t m_Key;
    double m_Cost;
    uint32_t m_State;
};

// Asks for 2 MiB pages over the whole 2 MiB pages of a block not touched yet (where the system offers them), so
// that the search's scattered reads of a large cost array do not also miss the address-translation cache.
inline void AdviseLargePages(void* block, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t page = uintptr_t(2) << 20;
    const uintptr_t begin = (uintptr_t(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// A hint to fetch the line holding an address.
inline void Prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace

// The open list, a radix heap over the estimates' keys. Every kept entry's key is at least the base, the key of
// the last entry taken from the buckets; bucket b > 0 holds the entries whose key first differs from the base in
// bit b - 1, bucket 0 those equal to it, as a binary heap in the whole order. When bucket 0 is empty the least
// nonempty bucket's least key becomes the base and its entries move down. The heuristic's rounding can put a
// successor's estimate a little below its predecessor's, under the base: such entries wait in a binary heap of
// their own, taken first (they are below everything in the buckets). The entries come out in the order of
// Before, as from one heap.
struct simPathFinderContext::OpenList
{
    static constexpr int32_t BUCKET_COUNT = 65;

    void Clear(double estimate)
    {
        for (int32_t b = 0; b < BUCKET_COUNT; ++b)
        {
            m_Buckets[b].clear();
            m_Least[b] = UINT64_MAX;
        }
        m_Below.clear();
        m_Base = OrderKey(estimate);
        m_Filled = 0;
        m_Count = 0;
    }
    bool Empty() const { return m_Count == 0; }
    void Push(double estimate, double cost, uint32_t state)
    {
        ++m_Count;
        const OpenEntry entry{OrderKey(estimate), cost, state};
        if (entry.m_Key < m_Base)
            HeapPush(m_Below, entry);
        else if (entry.m_Key == m_Base)
            HeapPush(m_Buckets[0], entry);
        else
            Put(entry);
    }
    // Takes the first entry off a list that is not empty.
    OpenEntry Pop()
    {
        --m_Count;
        if (!m_Below.empty())
            return HeapPop(m_Below);
        if (m_Buckets[0].empty())
        {
            const int32_t b = std::countr_zero(m_Filled) + 1;
            m_Filled &= m_Filled - 1;
            qkVector<OpenEntry>& bucket = m_Buckets[b];
            m_Base = m_Least[b];
            m_Least[b] = UINT64_MAX;
            for (const OpenEntry& entry : bucket)
            {
                if (entry.m_Key == m_Base)
                    HeapPush(m_Buckets[0], entry);
                else
                    Put(entry);
            }
            bucket.clear();
        }
        return HeapPop(m_Buckets[0]);
    }
    // The entry that Pop would take now, or null when it would move a bucket's entries first.
    const OpenEntry* Next() const
    {
        if (!m_Below.empty())
            return m_Below.data();
        return m_Buckets[0].empty() ? nullptr : m_Buckets[0].data();
    }

private:
    // An entry whose key is above the base, into the bucket of the highest bit where they differ.
    void Put(const OpenEntry& entry)
    {
        const int32_t b = 64 - std::countl_zero(entry.m_Key ^ m_Base);
        m_Buckets[b].push_back(entry);
        m_Least[b] = std::min(m_Least[b], entry.m_Key);
        m_Filled |= uint64_t(1) << (b - 1);
    }

    qkVector<OpenEntry> m_Buckets[BUCKET_COUNT];
    // The least key of each bucket above 0 (UINT64_MAX when empty).
    uint64_t m_Least[BUCKET_COUNT];
    qkVector<OpenEntry> m_Below;
    uint64_t m_Base = 0;
    // Bit b - 1 set: bucket b > 0 holds entries.
    uint64_t m_Filled = 0;
    size_t m_Count = 0;
};

simPathFinderContext::simPathFinderContext(simdisPathFinder& finder) : m_Finder(finder) {}

simPathFinderContext::~simPathFinderContext()
{
    delete m_Open;
    m_Open = nullptr;
}

bool simPathFinderContext::Prepare()
{
    const qmArray2<uint8_t>& grid = m_Finder.GetCostGrid();
    const uint64_t states = uint64_t(grid.GetWidth()) * grid.GetHeight() * simdisPathFinder::DIRECTION_COUNT;
    if (states == 0 || states > 0x7FFFFFFFu)
        return false;
    if (states > 0xFFFFFFFFu / sizeof(double))
        return false;
    if (m_Costs.size() != states)
    {
        m_Reached.clear();
        qkVector<double>().swap(m_Costs);
        m_Costs.reserve(size_t(states));
        AdviseLargePages(m_Costs.data(), size_t(states) * sizeof(double));
        m_Costs.assign(size_t(states), HUGE_VAL);
        m_From.assign(size_t(states), 0);
    }
    if (m_Open == nullptr)
        m_Open = new OpenList();
    return true;
}

bool simPathFinderContext::FindPath(const simdisCell& start, const simdisCell& goal, qkVector<simdisCell>& path,
                                    double* cost)
{
    path.clear();
    m_Settled = 0;
    m_Cached = false;
    const qmArray2<uint8_t>& grid = m_Finder.GetCostGrid();
    if (grid.GetData() == nullptr || start.x >= grid.GetWidth() || start.y >= grid.GetHeight() ||
        goal.x >= grid.GetWidth() || goal.y >= grid.GetHeight())
        return false;
    if (m_CacheGeneration != m_Finder.GetGeneration() || m_CacheCeiling != m_Finder.m_CostCeiling)
    {
        m_Cache.clear();
        m_CacheGeneration = m_Finder.GetGeneration();
        m_CacheCeiling = m_Finder.m_CostCeiling;
    }
    const uint64_t key = Key(start, goal);
    const auto found = m_Cache.find(key);
    if (found != m_Cache.end())
    {
        path = found->second.m_Cells;
        if (cost != nullptr)
            *cost = found->second.m_Cost;
        m_Cached = true;
        return true;
    }
    double total = 0.0;
    if (!Search(start, goal, path, total))
        return false;
    if (cost != nullptr)
        *cost = total;
    if (m_Cache.size() >= CACHE_LIMIT)
        m_Cache.clear();
    CachedPath& entry = m_Cache[key];
    entry.m_Cells = path;
    entry.m_Cost = total;
    return true;
}

bool simPathFinderContext::Search(const simdisCell& start, const simdisCell& goal, qkVector<simdisCell>& path,
                                  double& cost)
{
    if (start == goal)
    {
        path.push_back(start);
        cost = 0.0;
        return true;
    }
    if (!Prepare())
        return false;
    const simdisPathFinder& f = m_Finder;
    const qmArray2<uint8_t>& grid = f.GetCostGrid();
    const uint32_t width = grid.GetWidth();
    const uint32_t height = grid.GetHeight();
    const uint8_t* cells = grid.GetData();
    double* costs = m_Costs.data();
    uint8_t* from = m_From.data();
    qkVector<uint32_t>& reached = m_Reached;
    const double ceiling = double(f.m_CostCeiling);
    OpenList& open = *m_Open;
    // The successors' offsets in states, for the prefetch of the next state's.
    int64_t offset[simdisPathFinder::DIRECTION_COUNT];
    for (int32_t d = 0; d < simdisPathFinder::DIRECTION_COUNT; ++d)
        offset[d] = (int64_t(f.m_Dx[d]) + int64_t(f.m_Dy[d]) * int64_t(width)) * simdisPathFinder::DIRECTION_COUNT + d;
    const uintptr_t costsBegin = uintptr_t(costs);
    const uintptr_t costsEnd = uintptr_t(costs + m_Costs.size());

    // The loop, over the finder's heuristic: the designed one inlined, any other called.
    auto run = [&](auto heuristic) {
        auto estimate = [&](uint32_t x, uint32_t y) {
            return double(heuristic(simdisCell{x, y}, goal)) * s_EstimateScale;
        };
        const uint32_t first = (start.x + start.y * width) * simdisPathFinder::DIRECTION_COUNT;
        costs[first] = 0.0;
        from[first] = 0;
        reached.push_back(first);
        open.Clear(estimate(start.x, start.y));
        open.Push(estimate(start.x, start.y), 0.0, first);
        while (!open.Empty())
        {
            const OpenEntry top = open.Pop();
            const uint32_t state = top.m_State;
            // A stale entry: the state was reached more cheaply since. A state is pushed only at a cost below
            // any it had, so the entry of its cost is taken once.
            if (top.m_Cost != costs[state])
                continue;
            ++m_Settled;
            const uint32_t cell = state / simdisPathFinder::DIRECTION_COUNT;
            const uint32_t direction = state % simdisPathFinder::DIRECTION_COUNT;
            const uint32_t x = cell % width;
            const uint32_t y = cell / width;
            if (x == goal.x && y == goal.y)
                return state;
            // The states the next entry will read, fetched while this one is expanded (addresses outside
            // the costs are left alone).
            if (const OpenEntry* coming = open.Next())
            {
                const uint32_t comingState = coming->m_State;
                Prefetch(costs + comingState);
                const simdisPathFinder::Successors& then =
                    f.m_Successors[comingState % simdisPathFinder::DIRECTION_COUNT];
                const uintptr_t base =
                    uintptr_t(costs + (comingState - comingState % simdisPathFinder::DIRECTION_COUNT));
                for (int32_t i = 0; i < then.m_Count; ++i)
                {
                    const uintptr_t at = base + uintptr_t(offset[then.m_Directions[i]] * int64_t(sizeof(double)));
                    if (at >= costsBegin && at < costsEnd)
                        Prefetch(reinterpret_cast<const void*>(at));
                }
            }
            const simdisPathFinder::Successors& next = f.m_Successors[direction];
            for (int32_t i = 0; i < next.m_Count; ++i)
            {
                const uint8_t d = next.m_Directions[i];
                const int64_t nx = int64_t(x) + f.m_Dx[d];
                const int64_t ny = int64_t(y) + f.m_Dy[d];
                if (nx < 0 || ny < 0 || nx >= int64_t(width) || ny >= int64_t(height))
                    continue;
                const uint32_t ncell = uint32_t(nx) + uint32_t(ny) * width;
                const uint8_t value = cells[ncell];
                if (value >= simdisPathFinder::VALUE_COUNT)
                    continue;
                const double g = top.m_Cost + double(f.m_StepCost[d]) + double(f.m_ValueCost[value]);
                if (g > ceiling)
                    continue;
                const uint32_t nstate = ncell * simdisPathFinder::DIRECTION_COUNT + d;
                double& n = costs[nstate];
                if (!(g < n))
                    continue;
                if (n == HUGE_VAL)
                    reached.push_back(nstate);
                n = g;
                from[nstate] = uint8_t(direction);
                open.Push(g + estimate(uint32_t(nx), uint32_t(ny)), g, nstate);
            }
        }
        return UINT32_MAX;
    };
    const uint32_t goalState =
        f.m_Heuristic == &simdisPathFinder::Heuristic
            ? run([](const simdisCell& a, const simdisCell& b) { return simdisPathFinder::Heuristic(a, b); })
            : run(f.m_Heuristic);
    const bool found = goalState != UINT32_MAX;
    if (found)
        cost = costs[goalState];
    // Walk back: the state's direction gives the predecessor cell, its stored direction the predecessor state.
    uint32_t state = goalState;
    if (found)
        for (;;)
        {
            const uint32_t cell = state / simdisPathFinder::DIRECTION_COUNT;
            const uint32_t direction = state % simdisPathFinder::DIRECTION_COUNT;
            path.push_back(simdisCell{cell % width, cell / width});
            if (direction == 0)
                break;
            const uint32_t px = cell % width - uint32_t(f.m_Dx[direction]);
            const uint32_t py = cell / width - uint32_t(f.m_Dy[direction]);
            state = (px + py * width) * simdisPathFinder::DIRECTION_COUNT + from[state];
        }
    for (uint32_t touched : reached)
        costs[touched] = HUGE_VAL;
    reached.clear();
    if (!found)
        return false;
    std::reverse(path.begin(), path.end());
    return true;
}
