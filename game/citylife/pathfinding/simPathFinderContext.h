// simPathFinderContext: the search record of one path finder: its A* search over the finder's cost grid and
// the cache of the paths it found.
#pragma once

#include "qkVector.h"
#include "simdisPathFinder.h"

#include <cstdint>
#include <unordered_map>

// The search of one path finder. A state is a cell with the direction it was entered by (0 for the start);
// from a state the search may take only the directions of the finder's successor set of that direction, so a
// path never reverses and turns at most as the set allows. A move costs the step cost of its direction plus
// the value cost of the cell entered; a cell of value 255 cannot be entered and the start cell's own value is
// not counted. A path whose cost would exceed the cost ceiling is not found. The estimate of a state is the
// finder's heuristic to the goal × 400, shrunk by one part in four million so that the float step cost of a
// diagonal (565.6854248046875, below 400 √2) and the rounding of the float distance never make it exceed the
// real rest of the path; a state reached again more cheaply is opened again, so the first goal state taken
// from the open list ends a cheapest path. Equal estimates are taken deepest first, then by state number, so
// every machine finds the same path. Costs are summed in double precision, in which the float step and value
// costs add exactly. Found paths are kept by start and goal until the finder's cost grid changes, its cost
// ceiling changes or 4096 paths are kept (then all are dropped).
class simPathFinderContext
{
public:
    static constexpr size_t CACHE_LIMIT = 4096;

    explicit simPathFinderContext(simdisPathFinder& finder);
    ~simPathFinderContext();
    simPathFinderContext(const simPathFinderContext&) = delete;
    simPathFinderContext& operator=(const simPathFinderContext&) = delete;

    simdisPathFinder& GetFinder() const { return m_Finder; }

    // The cells of a cheapest path from start to goal, both included, and its cost; false (path emptied) when
    // either cell lies outside the grid or no path within the cost ceiling exists.
    bool FindPath(const simdisCell& start, const simdisCell& goal, qkVector<simdisCell>& path, double* cost = nullptr);

    // Of the last FindPath: the states taken from the open list and expanded, and whether the path came from
    // the cache (no state expanded then).
    uint64_t GetSettledCount() const { return m_Settled; }
    bool WasCached() const { return m_Cached; }
    size_t GetCachedPathCount() const { return m_Cache.size(); }
    void DropCache() { m_Cache.clear(); }

private:
    // The open list (defined with the search), kept between searches for its room.
    struct OpenList;
    struct CachedPath
    {
        qkVector<simdisCell> m_Cells;
        double m_Cost = 0.0;
    };

    bool Prepare();
    bool Search(const simdisCell& start, const simdisCell& goal, qkVector<simdisCell>& path, double& cost);

    simdisPathFinder& m_Finder;
    // Per state (cell × 9 + direction), the best cost found in the search (infinite: not reached), and the
    // direction its predecessor was entered by. The costs alone are read as the search runs, so that a state
    // costs one access to eight bytes; the states a search reached are set back to infinite after it.
    qkVector<double> m_Costs;
    qkVector<uint8_t> m_From;
    qkVector<uint32_t> m_Reached;
    OpenList* m_Open = nullptr;

    std::unordered_map<uint64_t, CachedPath> m_Cache;
    uint32_t m_CacheGeneration = 0;
    float m_CacheCeiling = 0.0f;
    uint64_t m_Settled = 0;
    bool m_Cached = false;
};
