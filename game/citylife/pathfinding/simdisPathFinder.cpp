// simdisPathFinder: a grid path finder of the simulation: its tables, cost grid and heuristic.
#include "simdisPathFinder.h"

#include <cstring>
#include <new>

namespace {

// The program's tables, copied into every path finder.
const int32_t s_Dx[simdisPathFinder::DIRECTION_COUNT] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
const int32_t s_Dy[simdisPathFinder::DIRECTION_COUNT] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
const uint8_t s_Opposite[simdisPathFinder::DIRECTION_COUNT] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
const simdisPathFinder::Successors s_Successors[simdisPathFinder::DIRECTION_COUNT] = {
    {8, {1, 2, 3, 4, 5, 6, 7, 8}}, {3, {8, 1, 2}}, {5, {8, 1, 2, 3, 4}}, {3, {2, 3, 4}},
    {5, {2, 3, 4, 5, 6}},          {3, {4, 5, 6}}, {5, {4, 5, 6, 7, 8}}, {3, {6, 7, 8}},
    {5, {6, 7, 8, 1, 2}},
};
// The square root of two as a float, so that a diagonal step costs 565.6854248046875.
const float s_Sqrt2 = 1.4142135381698608f;
const float s_Base[simdisPathFinder::DIRECTION_COUNT] = {0.0f, 1.0f,    s_Sqrt2, 1.0f,   s_Sqrt2,
                                                         1.0f, s_Sqrt2, 1.0f,    s_Sqrt2};

} // namespace

simdisPathFinder::simdisPathFinder()
{
    std::memcpy(m_Dx, s_Dx, sizeof(m_Dx));
    std::memcpy(m_Dy, s_Dy, sizeof(m_Dy));
    std::memcpy(m_Opposite, s_Opposite, sizeof(m_Opposite));
    std::memcpy(m_Successors, s_Successors, sizeof(m_Successors));
    for (int32_t d = 0; d < DIRECTION_COUNT; ++d)
        m_StepCost[d] = s_Base[d] * UNIT_COST;
    for (int32_t i = 0; i < VALUE_COUNT; ++i)
        m_ValueCost[i] = float(i) * 40.0f;
    m_CostCeiling = 100000.0f;
    m_Heuristic = &simdisPathFinder::Heuristic;
}

simdisPathFinder::~simdisPathFinder()
{
    m_CostGrid.Free();
}

void simdisPathFinder::SetCostGrid(uint8_t* data, uint32_t width, uint32_t height)
{
    m_CostGrid.Free();
    if (data != nullptr && width != 0 && height != 0)
    {
        // The array has no assignment: the freed (empty) header is replaced by one over the caller's data.
        m_CostGrid.~qmArray2<uint8_t>();
        new (&m_CostGrid) qmArray2<uint8_t>(data, width, height);
    }
    CostGridChanged();
}

bool simdisPathFinder::ResizeCostGrid(uint32_t width, uint32_t height)
{
    m_CostGrid.Free();
    const bool ok = m_CostGrid.Resize(width, height);
    if (ok)
        std::memset(m_CostGrid.GetData(), 0, size_t(width) * height);
    CostGridChanged();
    return ok;
}
