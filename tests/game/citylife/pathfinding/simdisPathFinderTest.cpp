// Tests of the grid path finder: its tables, its heuristic, and its search against a Dijkstra over the same states.
#include "simdisPathFinder.h"
#include "qkRandom.h"
#include "simPathFinderContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <queue>
#include <vector>

namespace {

TEST(simdisPathFinder, TheTablesAreTheDesignedOnes)
{
    simdisPathFinder f;
    // Direction 0 is "no move yet", the state of the start cell. Directions 1 to 8 go round in
    // steps of 45 degrees from +x, the odd ones along an axis and the even ones diagonal, so the
    // opposite of d lies four further on: 1 and 5, 4 and 8.
    const int32_t dx[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    const int32_t dy[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    const uint8_t opposite[9] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
    // From rest all eight directions are open. After an axis step a path may turn by at most 45
    // degrees (after 1: 8, 1, 2), after a diagonal one by up to 90 (after 2: 8, 1, 2, 3, 4). The
    // order inside each list is checked as well.
    const std::vector<std::vector<int>> successors = {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 1, 2}, {8, 1, 2, 3, 4}, {2, 3, 4},
                                                      {2, 3, 4, 5, 6},          {4, 5, 6}, {4, 5, 6, 7, 8}, {6, 7, 8},
                                                      {6, 7, 8, 1, 2}};
    for (int d = 0; d < 9; ++d)
    {
        SCOPED_TRACE(d);
        EXPECT_EQ(f.m_Dx[d], dx[d]);
        EXPECT_EQ(f.m_Dy[d], dy[d]);
        EXPECT_EQ(f.m_Opposite[d], opposite[d]);
        ASSERT_EQ(f.m_Successors[d].m_Count, int32_t(successors[d].size()));
        for (size_t i = 0; i < successors[d].size(); ++i)
            EXPECT_EQ(f.m_Successors[d].m_Directions[i], successors[d][i]);
        // No successor reverses the direction it follows.
        for (int32_t i = 0; i < f.m_Successors[d].m_Count && d != 0; ++i)
            EXPECT_NE(f.m_Successors[d].m_Directions[i], f.m_Opposite[d]);
        const bool diagonal = d % 2 == 0 && d != 0;
        EXPECT_EQ(f.m_StepCost[d], d == 0 ? 0.0f : diagonal ? 565.6854248046875f : 400.0f);
    }
    // A cell's value costs 40 a point, so 254 costs 10160. The value 255 is not priced here
    // because the search never enters such a cell.
    EXPECT_EQ(f.m_ValueCost[0], 0.0f);
    EXPECT_EQ(f.m_ValueCost[1], 40.0f);
    EXPECT_EQ(f.m_ValueCost[254], 10160.0f);
    EXPECT_EQ(f.m_CostCeiling, 100000.0f);
    EXPECT_EQ(f.m_Heuristic, &simdisPathFinder::Heuristic);
    EXPECT_EQ(f.GetCostGrid().GetData(), nullptr);
    EXPECT_TRUE(f.GetCostGrid().OwnsData());
}

TEST(simdisPathFinder, TheHeuristicIsTheStraightDistanceInCells)
{
    const struct
    {
        simdisCell a, b;
        float distance;
    } cases[] = {{{0, 0}, {3, 4}, 5.0f}, {{3, 4}, {0, 0}, 5.0f}, {{7, 7}, {7, 7}, 0.0f}, {{0, 10}, {0, 0}, 10.0f}};
    // The result is in cells, not in cost: a search has to scale it by the 400 of an axis step
    // before it adds it to a path's cost. The 3-4-5 pair is taken both ways because the coordinate
    // differences change sign.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(simdisPathFinder::Heuristic(c.a, c.b), c.distance);
}

TEST(simdisPathFinder, TheSearchRecordStartsEmptyAndNamesItsFinder)
{
    simdisPathFinder f;
    simPathFinderContext record(f);
    EXPECT_EQ(&record.GetFinder(), &f);
    qkVector<simdisCell> path;
    EXPECT_FALSE(record.FindPath({0, 0}, {1, 1}, path)) << "no cost grid";
    EXPECT_TRUE(path.empty());
}

// An independent Dijkstra over (cell, incoming direction) with the finder's tables.
double Dijkstra(const simdisPathFinder& f, simdisCell start, simdisCell goal)
{
    const qmArray2<uint8_t>& grid = f.GetCostGrid();
    const uint32_t w = grid.GetWidth();
    const uint32_t h = grid.GetHeight();
    // One entry per cell and incoming direction, since the moves allowed next depend on the last
    // one. The state number is (x + y * w) * 9 + direction: with w = 10, cell (3, 2) entered by
    // direction 4 is 23 * 9 + 4 = 211, and 211 / 9 and 211 % 9 give both back.
    std::vector<double> dist(size_t(w) * h * 9, INFINITY);
    using Item = std::pair<double, uint32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    const uint32_t s = (start.x + start.y * w) * 9;
    dist[s] = 0.0;
    queue.push({0.0, s});
    while (!queue.empty())
    {
        const auto [d, state] = queue.top();
        queue.pop();
        // The queue cannot lower an entry's cost, so a better cost is pushed as a second entry.
        // The older, dearer one comes out later and is dropped here.
        if (d > dist[state])
            continue;
        const uint32_t cell = state / 9;
        const uint32_t x = cell % w;
        const uint32_t y = cell / w;
        // The goal is tested when it leaves the queue, not when it is first reached, so the cost
        // is the least over all directions of entry. With start equal to goal this returns 0 at
        // once.
        if (x == goal.x && y == goal.y)
            return d;
        const auto& next = f.m_Successors[state % 9];
        for (int i = 0; i < next.m_Count; ++i)
        {
            const int dir = next.m_Directions[i];
            const int nx = int(x) + f.m_Dx[dir];
            const int ny = int(y) + f.m_Dy[dir];
            // The neighbour is computed in signed integers so that a step off the left or top edge
            // gives -1 and is caught here. In unsigned numbers -1 would be a huge column.
            if (nx < 0 || ny < 0 || nx >= int(w) || ny >= int(h))
                continue;
            const uint8_t v = grid.At(uint32_t(nx), uint32_t(ny));
            if (v == 255)
                continue;
            // The value paid is that of the cell entered, so the start cell's own value never
            // counts. A sum equal to the ceiling still passes the next test; only a greater one is
            // cut off.
            const double nd = d + double(f.m_StepCost[dir]) + double(f.m_ValueCost[v]);
            if (nd > double(f.m_CostCeiling))
                continue;
            const uint32_t ns = (uint32_t(nx) + uint32_t(ny) * w) * 9 + uint32_t(dir);
            if (nd < dist[ns])
            {
                dist[ns] = nd;
                queue.push({nd, ns});
            }
        }
    }
    return -1.0;
}

// The cost of a path as the rules price it, checking that every move is allowed.
double PriceOfPath(const simdisPathFinder& f, const qkVector<simdisCell>& path)
{
    double cost = 0.0;
    // Starting from direction 0 lets the first move go any way, as in the search. From then on
    // each move is looked up in the list of the move before it.
    int previous = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const int ddx = int(path[i].x) - int(path[i - 1].x);
        const int ddy = int(path[i].y) - int(path[i - 1].y);
        int dir = -1;
        for (int d = 1; d < 9; ++d)
            if (f.m_Dx[d] == ddx && f.m_Dy[d] == ddy)
                dir = d;
        EXPECT_GT(dir, 0) << "not a neighbour step at " << i;
        bool allowed = false;
        for (int k = 0; k < f.m_Successors[previous].m_Count; ++k)
            allowed = allowed || f.m_Successors[previous].m_Directions[k] == dir;
        EXPECT_TRUE(allowed) << "direction " << dir << " after " << previous << " at " << i;
        const uint8_t v = f.GetCostGrid().At(path[i].x, path[i].y);
        EXPECT_NE(v, 255);
        // A wall has already failed the check above; it is priced as value 0 here so that the sum
        // can go on without a cost for 255.
        cost += double(f.m_StepCost[dir]) + double(f.m_ValueCost[v < 255 ? v : 0]);
        previous = dir;
    }
    return cost;
}

// A reference A* over the same states with one binary heap in the search's order (least estimate, then the
// costlier, then the lower state number): the states it settles and the cells of its path.
struct Reference
{
    // Counts each live entry taken from the queue, the goal's included. Under a heuristic that is
    // not consistent a state can be settled, improved and settled again, and then it counts twice.
    uint64_t m_Settled = 0;
    double m_Cost = -1.0;
    std::vector<simdisCell> m_Path;
};
Reference ReferenceAStar(const simdisPathFinder& f, simdisCell start, simdisCell goal)
{
    Reference result;
    const auto& grid = f.GetCostGrid();
    const uint32_t w = grid.GetWidth();
    const uint32_t h = grid.GetHeight();
    // The estimate is cut by one part in 4194304. Without the cut, a diagonal step's 400 * sqrt(2)
    // = 565.68542495 would lie just above its table cost of 565.68542480, and float rounding could
    // add to that, so an estimate could exceed the true cost and the least path might be missed.
    const double scale = 400.0 * (1.0 - 1.0 / double(1u << 22));
    std::vector<double> dist(size_t(w) * h * 9, INFINITY);
    std::vector<uint8_t> from(dist.size(), 0);
    struct Item
    {
        double m_Estimate;
        double m_Cost;
        uint32_t m_State;
        // std::priority_queue gives out the greatest item, so "less" here means "comes out later".
        // Of two items with estimate 800 and costs 0 and 400, the one of cost 0 is the lesser, so
        // the one of cost 400 comes out first.
        bool operator<(const Item& o) const
        {
            if (m_Estimate != o.m_Estimate)
                return m_Estimate > o.m_Estimate;
            if (m_Cost != o.m_Cost)
                return m_Cost < o.m_Cost;
            return m_State > o.m_State;
        }
    };
    std::priority_queue<Item> queue;
    const uint32_t s = (start.x + start.y * w) * 9;
    dist[s] = 0.0;
    queue.push({double(f.m_Heuristic(start, goal)) * scale, 0.0, s});
    uint32_t reached = UINT32_MAX;
    while (!queue.empty())
    {
        const Item top = queue.top();
        queue.pop();
        // An entry is live only while its cost is still the best known for its state. Both numbers
        // come from the same sum, so the exact comparison holds.
        if (top.m_Cost != dist[top.m_State])
            continue;
        ++result.m_Settled;
        const uint32_t cell = top.m_State / 9;
        const uint32_t x = cell % w;
        const uint32_t y = cell / w;
        if (x == goal.x && y == goal.y)
        {
            reached = top.m_State;
            break;
        }
        const auto& next = f.m_Successors[top.m_State % 9];
        for (int i = 0; i < next.m_Count; ++i)
        {
            const int dir = next.m_Directions[i];
            const int nx = int(x) + f.m_Dx[dir];
            const int ny = int(y) + f.m_Dy[dir];
            if (nx < 0 || ny < 0 || nx >= int(w) || ny >= int(h))
                continue;
            const uint8_t v = grid.At(uint32_t(nx), uint32_t(ny));
            if (v == 255)
                continue;
            const double nd = top.m_Cost + double(f.m_StepCost[dir]) + double(f.m_ValueCost[v]);
            if (nd > double(f.m_CostCeiling))
                continue;
            const uint32_t ns = (uint32_t(nx) + uint32_t(ny) * w) * 9 + uint32_t(dir);
            if (nd < dist[ns])
            {
                dist[ns] = nd;
                // Only the direction of the state before is kept. Its cell needs no storage, as it
                // is one step back against the direction of this state.
                from[ns] = uint8_t(top.m_State % 9);
                const simdisCell c{uint32_t(nx), uint32_t(ny)};
                queue.push({nd + double(f.m_Heuristic(c, goal)) * scale, nd, ns});
            }
        }
    }
    if (reached == UINT32_MAX)
        return result;
    result.m_Cost = dist[reached];
    // Walks back from the goal until direction 0. No successor list contains 0, so that state can
    // only be the start, even if the path crosses the start cell again by another direction. Each
    // cell goes in at the front, which leaves the path in travel order.
    for (uint32_t state = reached;;)
    {
        const uint32_t cell = state / 9;
        const uint32_t dir = state % 9;
        result.m_Path.insert(result.m_Path.begin(), simdisCell{cell % w, cell / w});
        if (dir == 0)
            break;
        // A negative step relies on unsigned wrap-around: from x = 4 with a step of -1, 4 -
        // 4294967295 wraps to 5, the cell the move came from.
        const uint32_t px = cell % w - uint32_t(f.m_Dx[dir]);
        const uint32_t py = cell / w - uint32_t(f.m_Dy[dir]);
        state = (px + py * w) * 9 + from[state];
    }
    return result;
}

// An admissible heuristic that is not consistent: the straight distance cut to a quarter, a half or three
// quarters in a pattern of cells, so that a successor's estimate often falls below its predecessor's.
float PatchyHeuristic(const simdisCell& a, const simdisCell& b)
{
    // The factor is 0.25, 0.5, 0.75 or 1, so the estimate never exceeds the straight distance.
    // Cell (1, 0) gives 7 % 4 = 3 and the factor 1, its neighbour (1, 1) gives 20 % 4 = 0 and the
    // factor 0.25: the estimate drops sharply between them.
    const float part = 0.25f * float(1 + (a.x * 7 + a.y * 13) % 4);
    return simdisPathFinder::Heuristic(a, b) * part;
}

// No estimate: the search runs as a Dijkstra.
float NoHeuristic(const simdisCell&, const simdisCell&)
{
    return 0.0f;
}

TEST(simdisPathFinder, TheSearchSettlesTheStatesAndFindsThePathOfOneHeapInItsOrder)
{
    qkRandom random(777);
    float (*const heuristics[])(const simdisCell&, const simdisCell&) = {&simdisPathFinder::Heuristic, &PatchyHeuristic,
                                                                         &NoHeuristic};
    int compared = 0;
    for (int trial = 0; trial < 15; ++trial)
    {
        SCOPED_TRACE(trial);
        simdisPathFinder f;
        const uint32_t w = 12 + uint32_t(random.Next() % 16);
        const uint32_t h = 12 + uint32_t(random.Next() % 16);
        ASSERT_TRUE(f.ResizeCostGrid(w, h));
        // Roads of value 0 every few cells and land between, as a town's grid, with some walls.
        const uint32_t spacing = 3 + uint32_t(random.Next() % 6);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
            {
                const bool road = x % spacing == 0 || y % spacing == 0;
                const int r = random.Next() % 100;
                // Roads are never walls. On land about five cells in a hundred are walls and the
                // others get 0 to 8, so many routes cost nearly the same and the order of ties
                // matters.
                f.GetCostGrid().At(x, y) = road ? 0 : r < 5 ? 255 : uint8_t(r % 9);
            }
        // Cells are written straight into the grid, so the finder has to be told before the next
        // search. Each test that writes cells this way keeps this order.
        f.CostGridChanged();
        f.m_CostCeiling = 1e9f;
        // The 15 trials go round the three heuristics, five each. The reference calls the same
        // pointer, so both searches work with identical estimates.
        f.m_Heuristic = heuristics[trial % 3];
        simPathFinderContext record(f);
        for (int trip = 0; trip < 5; ++trip)
        {
            const simdisCell a{uint32_t(random.Next()) % w, uint32_t(random.Next()) % h};
            const simdisCell b{uint32_t(random.Next()) % w, uint32_t(random.Next()) % h};
            if (a == b)
                continue;
            const Reference expected = ReferenceAStar(f, a, b);
            qkVector<simdisCell> path;
            // Neither search returns -2, as the reference's "not found" is -1, so a cost that
            // FindPath leaves unwritten shows up in the comparison.
            double cost = -2.0;
            const bool ok = record.FindPath(a, b, path, &cost);
            ASSERT_EQ(ok, expected.m_Cost >= 0.0);
            // Compared before the skip below, so failed trips count too: there both searches must
            // settle everything they can reach.
            EXPECT_EQ(record.GetSettledCount(), expected.m_Settled);
            if (!ok)
                continue;
            ++compared;
            EXPECT_EQ(cost, expected.m_Cost);
            EXPECT_EQ(cost, Dijkstra(f, a, b));
            ASSERT_EQ(path.size(), expected.m_Path.size());
            for (size_t i = 0; i < path.size(); ++i)
                EXPECT_EQ(path[i], expected.m_Path[i]) << "cell " << i;
        }
    }
    // At most 75 trips are made. The bound makes sure that enough of them were really compared and
    // not skipped.
    EXPECT_GT(compared, 40);
}

TEST(simdisPathFinder, PathCostsEqualADijkstraOverTheSameStatesOnRandomGrids)
{
    qkRandom random(12345);
    int found = 0;
    int missing = 0;
    for (int trial = 0; trial < 40; ++trial)
    {
        SCOPED_TRACE(trial);
        simdisPathFinder f;
        const uint32_t w = 8 + uint32_t(random.Next() % 16);
        const uint32_t h = 8 + uint32_t(random.Next() % 16);
        ASSERT_TRUE(f.ResizeCostGrid(w, h));
        const int walls = random.Next() % 30;
        for (uint32_t i = 0; i < w * h; ++i)
        {
            const int r = random.Next() % 100;
            // A third or so of the open cells get a value from 0 to 254; the product sets the
            // others to 0. With walls = 10, r = 12 gives a value, r = 13 gives 0 and r = 7 gives a
            // wall.
            f.GetCostGrid()[i] = r < walls ? 255 : uint8_t(random.Next() % 255) * (r % 3 == 0);
        }
        f.CostGridChanged();
        // One trial in four lifts the ceiling. The others keep the default of 100000, so a trip
        // can fail there by its price as well as by walls, and the Dijkstra must agree in both
        // cases.
        if (trial % 4 == 0)
            f.m_CostCeiling = 1e9f;
        simPathFinderContext record(f);
        for (int trip = 0; trip < 6; ++trip)
        {
            const simdisCell a{uint32_t(random.Next()) % w, uint32_t(random.Next()) % h};
            const simdisCell b{uint32_t(random.Next()) % w, uint32_t(random.Next()) % h};
            qkVector<simdisCell> path;
            double cost = -2.0;
            const bool ok = record.FindPath(a, b, path, &cost);
            const double expected = Dijkstra(f, a, b);
            if (expected < 0.0)
            {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(path.empty());
                ++missing;
                continue;
            }
            ASSERT_TRUE(ok);
            ++found;
            EXPECT_EQ(cost, expected);
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), a);
            EXPECT_EQ(path.back(), b);
            // The exact comparison is possible because both step costs are multiples of 1 / 16384,
            // so sums of this size have no rounding error in double, whatever the order of adding.
            EXPECT_EQ(PriceOfPath(f, path), cost);
        }
    }
    EXPECT_GT(found, 80);
    EXPECT_GT(missing, 5);
}

TEST(simdisPathFinder, FoundPathsAreCachedUntilTheCostGridChanges)
{
    simdisPathFinder f;
    ASSERT_TRUE(f.ResizeCostGrid(40, 40));
    simPathFinderContext record(f);
    qkVector<simdisCell> path;
    double cost = 0.0;
    ASSERT_TRUE(record.FindPath({1, 1}, {30, 20}, path, &cost));
    EXPECT_FALSE(record.WasCached());
    EXPECT_GT(record.GetSettledCount(), 0u);
    const double first = cost;
    ASSERT_TRUE(record.FindPath({1, 1}, {30, 20}, path, &cost));
    EXPECT_TRUE(record.WasCached());
    // An answer from the cache settles no state at all, so the count is set back to 0 and does not
    // keep the number of the search before.
    EXPECT_EQ(record.GetSettledCount(), 0u);
    EXPECT_EQ(cost, first);
    // A wall of expensive cells across the straight way: the cached path is not reused.
    for (uint32_t y = 0; y < 40; ++y)
        f.GetCostGrid().At(15, y) = 200;
    f.CostGridChanged();
    ASSERT_TRUE(record.FindPath({1, 1}, {30, 20}, path, &cost));
    EXPECT_FALSE(record.WasCached());
    // Column 15 fills every row and a step moves x by at most one, so each way to x = 30 must
    // enter one of its cells. At 40 a point that adds at least 8000.
    EXPECT_GT(cost, first);
    EXPECT_EQ(cost, Dijkstra(f, {1, 1}, {30, 20}));
    // A cost ceiling below the path's cost: no path, and none cached for it.
    f.m_CostCeiling = float(cost) - 1.0f;
    // The same trip was found just above and the grid has not changed since, so this also shows
    // that the earlier result is not handed out under a lower ceiling.
    EXPECT_FALSE(record.FindPath({1, 1}, {30, 20}, path, &cost));
    EXPECT_TRUE(path.empty());
}

TEST(simdisPathFinder, EdgeCasesOfTheSearch)
{
    simdisPathFinder f;
    ASSERT_TRUE(f.ResizeCostGrid(10, 10));
    simPathFinderContext record(f);
    qkVector<simdisCell> path;
    double cost = -1.0;
    // The start is the goal: one cell, no cost.
    ASSERT_TRUE(record.FindPath({4, 4}, {4, 4}, path, &cost));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(cost, 0.0);
    // Outside the grid.
    EXPECT_FALSE(record.FindPath({10, 0}, {0, 0}, path));
    EXPECT_FALSE(record.FindPath({0, 0}, {0, 10}, path));
    // The start cell's own value is not counted; a goal of value 255 cannot be entered.
    f.GetCostGrid().At(0, 0) = 254;
    f.GetCostGrid().At(2, 0) = 255;
    f.CostGridChanged();
    ASSERT_TRUE(record.FindPath({0, 0}, {1, 0}, path, &cost));
    // One axis step. Had the start's value of 254 counted, the cost would be 10560.
    EXPECT_EQ(cost, 400.0);
    EXPECT_FALSE(record.FindPath({0, 0}, {2, 0}, path));
    // A straight run of 9 cells on a free row: 9 axis steps.
    ASSERT_TRUE(record.FindPath({0, 5}, {9, 5}, path, &cost));
    EXPECT_EQ(cost, 3600.0);
    // A diagonal: 9 diagonal steps.
    ASSERT_TRUE(record.FindPath({0, 0}, {9, 9}, path, &cost));
    EXPECT_EQ(cost, 9.0 * 565.6854248046875);
}

TEST(simdisPathFinder, OutsideDataIsWrappedNotTakenOver)
{
    std::vector<uint8_t> cells(16 * 8, 0);
    {
        simdisPathFinder f;
        const uint32_t before = f.GetGeneration();
        f.SetCostGrid(cells.data(), 16, 8);
        // Setting another grid moves the generation number on. The test asks only for a different
        // number, not for a certain step.
        EXPECT_NE(f.GetGeneration(), before);
        EXPECT_FALSE(f.GetCostGrid().OwnsData());
        EXPECT_EQ(f.GetCostGrid().GetWidth(), 16u);
        simPathFinderContext record(f);
        qkVector<simdisCell> path;
        EXPECT_TRUE(record.FindPath({0, 0}, {15, 7}, path));
    }
    // The finder is gone at the end of the block above, while the vector still holds its memory. A
    // finder that had taken the cells over would have freed them by now.
    EXPECT_EQ(cells[5], 0) << "the caller's cells outlive the finder";
}

} // namespace
