// simPathFinderContext: the search record of one path finder: its A* search and its cache of found paths.
#include "simPathFinderContext.h"

#include <algorithm>
#include <cmath>

namespace {

// Finds the cheapest path between two cells of the finder's cost grid, from a cache when possible
// and otherwise by an A* search. FindPath checks the cells, drops a cache that no longer fits the
// finder, and calls Search, which has Prepare size the arrays. A search state is a cell together
// with the direction it was entered by, since that direction decides which steps may follow.
// Between searches every entry of m_Costs is HUGE_VAL; each search lists the states it touches in
// m_Reached and restores them before it returns.
constexpr double s_EstimateScale = double(simdisPathFinder::UNIT_COST) * (1.0 - 1.0 / double(1u << 22));

// The heap keeps the least estimate on top; equal estimates put the deeper (costlier so far) state first, then
// the lower state number.
bool Later(double estimateA, double costA, uint32_t stateA, double estimateB, double costB, uint32_t stateB)
{
    // The standard heap keeps its greatest element on top, so answering true for the larger
    // estimate brings the smallest up. With estimates 10 and 12, the 10 is taken first; with both
    // at 10 and costs 7 and 4, the 7 is.
    if (estimateA != estimateB)
        return estimateA > estimateB;
    if (costA != costB)
        return costA < costB;
    // The state number settles remaining ties, so equal paths are chosen the same way on each run.
    return stateA > stateB;
}

uint64_t Key(const simdisCell& start, const simdisCell& goal)
{
    // Sixteen bits per coordinate: start (1, 2) and goal (3, 4) give 0x0001000200030004. Keys are
    // distinct as long as coordinates stay below 65536.
    return (uint64_t(start.x & 0xFFFF) << 48) | (uint64_t(start.y & 0xFFFF) << 32) | (uint64_t(goal.x & 0xFFFF) << 16) |
           uint64_t(goal.y & 0xFFFF);
}

// The heap's order as a function object, so that the heap's sifts inline it.
struct LaterEntry
{
    template <class Entry> bool operator()(const Entry& a, const Entry& b) const
    {
        return Later(a.m_Estimate, a.m_Cost, a.m_State, b.m_Estimate, b.m_Cost, b.m_State);
    }
};

} // namespace

simPathFinderContext::simPathFinderContext(simdisPathFinder& finder) : m_Finder(finder) {}

simPathFinderContext::~simPathFinderContext()
{
    delete m_Work;
    m_Work = nullptr;
}

bool simPathFinderContext::Prepare()
{
    const qmArray2<uint8_t>& grid = m_Finder.GetCostGrid();
    // The product is formed in 64 bits so that a large grid cannot wrap to a small count. The
    // limit below keeps state numbers within 32 bits and leaves UINT32_MAX free to mean that no
    // goal was reached.
    const uint64_t states = uint64_t(grid.GetWidth()) * grid.GetHeight() * simdisPathFinder::DIRECTION_COUNT;
    if (states == 0 || states > 0x7FFFFFFFu)
        return false;
    if (states > 0xFFFFFFFFu / sizeof(double))
        return false;
    // Only a changed state count needs new arrays. Grids of 100 by 200 and 200 by 100 cells can
    // share them, because all costs are back at HUGE_VAL between searches.
    if (m_Costs.size() != states)
    {
        m_Reached.clear();
        m_Costs.assign(size_t(states), HUGE_VAL);
        m_From.assign(size_t(states), 0);
    }
    if (m_Work == nullptr)
        m_Work = new qkVector<OpenEntry>();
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
    // Cached paths hold only for the grid generation and cost ceiling they were found under, so a
    // change of either empties the cache before the lookup.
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
    // A failed search is not cached and leaves the caller's cost untouched, with the path empty.
    if (!Search(start, goal, path, total))
        return false;
    if (cost != nullptr)
        *cost = total;
    // A full cache is emptied as a whole, then the new path becomes its first entry.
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
    // A single-cell path costs 0 and is given without looking at the cell's value.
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
    qkVector<OpenEntry>& open = *m_Work;
    open.clear();
    const LaterEntry later;
    auto estimate = [&](uint32_t x, uint32_t y) {
        // The scale takes one part in 4194304 off the heuristic, keeping rounding from lifting the
        // estimate above the true remaining cost. An estimate that is too high could let a
        // costlier path win.
        return double(f.m_Heuristic(simdisCell{x, y}, goal)) * s_EstimateScale;
    };

    // Direction 0 stands for the start, which was entered from nowhere; the walk back stops on it.
    const uint32_t first = (start.x + start.y * width) * simdisPathFinder::DIRECTION_COUNT;
    costs[first] = 0.0;
    from[first] = 0;
    reached.push_back(first);
    open.push_back(OpenEntry{estimate(start.x, start.y), 0.0, first});
    uint32_t goalState = UINT32_MAX;
    while (!open.empty())
    {
        std::pop_heap(open.begin(), open.end(), later);
        const OpenEntry top = open.back();
        open.pop_back();
        const uint32_t state = top.m_State;
        // A stale entry: the state was reached more cheaply since. A state is pushed only at a cost below any
        // it had, so the entry of its cost is taken once.
        if (top.m_Cost != costs[state])
            continue;
        ++m_Settled;
        const uint32_t cell = state / simdisPathFinder::DIRECTION_COUNT;
        const uint32_t direction = state % simdisPathFinder::DIRECTION_COUNT;
        const uint32_t x = cell % width;
        const uint32_t y = cell / width;
        // Tested when a state is taken out, not when it is pushed, because a cheaper way to the
        // goal may still be waiting in the heap.
        if (x == goal.x && y == goal.y)
        {
            goalState = state;
            break;
        }
        const simdisPathFinder::Successors& next = f.m_Successors[direction];
        for (int32_t i = 0; i < next.m_Count; ++i)
        {
            const uint8_t d = next.m_Directions[i];
            // Signed 64-bit sums let a step left from x 0 show as -1 instead of wrapping to a huge
            // column.
            const int64_t nx = int64_t(x) + f.m_Dx[d];
            const int64_t ny = int64_t(y) + f.m_Dy[d];
            if (nx < 0 || ny < 0 || nx >= int64_t(width) || ny >= int64_t(height))
                continue;
            const uint32_t ncell = uint32_t(nx) + uint32_t(ny) * width;
            const uint8_t value = cells[ncell];
            // Values from VALUE_COUNT up block the cell, and the test must come before the value
            // indexes m_ValueCost.
            if (value >= simdisPathFinder::VALUE_COUNT)
                continue;
            // Each step pays for its direction and for the cell entered, so the start cell's own
            // value is never charged.
            const double g = top.m_Cost + double(f.m_StepCost[d]) + double(f.m_ValueCost[value]);
            if (g > ceiling)
                continue;
            const uint32_t nstate = ncell * simdisPathFinder::DIRECTION_COUNT + d;
            double& n = costs[nstate];
            if (!(g < n))
                continue;
            // HUGE_VAL means untouched in this search, so each state enters the list once however
            // often its cost drops.
            if (n == HUGE_VAL)
                reached.push_back(nstate);
            n = g;
            from[nstate] = uint8_t(direction);
            open.push_back(OpenEntry{g + estimate(uint32_t(nx), uint32_t(ny)), g, nstate});
            std::push_heap(open.begin(), open.end(), later);
        }
    }
    open.clear();
    const bool found = goalState != UINT32_MAX;
    // Must be read before the loop below puts the costs back to HUGE_VAL.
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
            // Unsigned wraparound makes the subtraction right for negative steps: from column 5
            // with a step of -1, the predecessor is column 6.
            const uint32_t px = cell % width - uint32_t(f.m_Dx[direction]);
            const uint32_t py = cell / width - uint32_t(f.m_Dy[direction]);
            state = (px + py * width) * simdisPathFinder::DIRECTION_COUNT + from[state];
        }
    // Runs after failed searches too, since the next search relies on it. Restoring only touched
    // states spares a pass over the whole grid.
    for (uint32_t touched : reached)
        costs[touched] = HUGE_VAL;
    reached.clear();
    if (!found)
        return false;
    // The walk collected cells from goal to start. The whole vector is turned round, so the path
    // must be empty on entry, as FindPath ensures.
    std::reverse(path.begin(), path.end());
    return true;
}
