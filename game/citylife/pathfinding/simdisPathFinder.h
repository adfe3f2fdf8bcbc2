// simdisPathFinder: a grid path finder of the simulation: its direction, successor and cost tables, its cost
// grid and its distance heuristic.
#pragma once

#include "qmArray2.h"

#include <cmath>
#include <cstdint>

// One cell of a path finder's grid.
struct simdisCell
{
    uint32_t x = 0;
    uint32_t y = 0;

    bool operator==(const simdisCell& other) const { return x == other.x && y == other.y; }
};

// Describes an eight-connected grid: the neighbour offsets of the nine directions (0 no move, 1 .. 8 the
// neighbours counter-clockwise from +x), the opposite of every direction, the directions that may follow a
// direction (a path goes straight on or turns by one neighbour after an axis step, by up to two after a
// diagonal one, and never reverses), the step cost of every direction, the cost of entering a cell of each
// value (a cell of value 255 has no entry in the table and cannot be entered), a cost ceiling and the
// heuristic. The path-finding module makes three; the search runs in each one's search record.
class simdisPathFinder
{
public:
    static constexpr int32_t DIRECTION_COUNT = 9;
    static constexpr int32_t VALUE_COUNT = 255;
    // The cost of one unit of straight distance: no move costs less than this a cell.
    static constexpr float UNIT_COST = 400.0f;

    struct Successors
    {
        int32_t m_Count;
        uint8_t m_Directions[8];
    };

    simdisPathFinder();
    virtual ~simdisPathFinder();
    simdisPathFinder(const simdisPathFinder&) = delete;
    simdisPathFinder& operator=(const simdisPathFinder&) = delete;

    // The straight-line distance between two cells in cells, the differences taken in floating point: the
    // square root, correctly rounded, of the exact sum of the squares, so every machine gives the same float.
    // Inline, so that the search inlines it when the finder keeps it.
    static float Heuristic(const simdisCell& a, const simdisCell& b)
    {
        const double dx = double(float(a.x) - float(b.x));
        const double dy = double(float(a.y) - float(b.y));
        return float(std::sqrt(dx * dx + dy * dy));
    }

    // The cost grid over outside data (not taken over), or an owned grid of that size, zeroed; either drops
    // the found paths of the search records.
    void SetCostGrid(uint8_t* data, uint32_t width, uint32_t height);
    bool ResizeCostGrid(uint32_t width, uint32_t height);
    qmArray2<uint8_t>& GetCostGrid() { return m_CostGrid; }
    const qmArray2<uint8_t>& GetCostGrid() const { return m_CostGrid; }
    // Tells the search records that cells of the cost grid changed, so that no path found before is reused.
    void CostGridChanged() { ++m_Generation; }
    uint32_t GetGeneration() const { return m_Generation; }

    int32_t m_Dx[DIRECTION_COUNT];
    int32_t m_Dy[DIRECTION_COUNT];
    uint8_t m_Opposite[DIRECTION_COUNT];
    Successors m_Successors[DIRECTION_COUNT];
    qmArray2<uint8_t> m_CostGrid;
    float m_StepCost[DIRECTION_COUNT];
    float m_ValueCost[VALUE_COUNT];
    float m_CostCeiling;
    float (*m_Heuristic)(const simdisCell& a, const simdisCell& b);

private:
    uint32_t m_Generation = 0;
};
