// simRawSimulationMap: one simulation map (a layer): a grid of signed 16-bit cells over the terrain.
#include "simRawSimulationMap.h"

#include <algorithm>
#include <cmath>

namespace {

// Stores a terrain layer as signed cells and converts between world positions, values and cells. A
// resize sets up the grid; until then it is empty, reads give 0 and edits do nothing. Both kinds
// of disc edit walk the grid through ForDisc, and the coverage mask is a second grid that limits
// what repeated AddCoverage calls can add. This counter gives each new map the next identifier,
// which Draw and SetModified act on, so construction order decides their behaviour until m_Id is
// assigned.
int32_t s_NextId = 0;

// The one conversion of a value into a cell: within +-16383, truncated toward zero, and 0 for not a number.
int16_t ClampCell(double cell)
{
    // NaN has to be caught first: it fails every comparison, so the negated test below would turn
    // it into -16383.
    if (std::isnan(cell))
        return 0;
    if (!(cell > -double(simRawSimulationMap::CELL_MAX)))
        return int16_t(-simRawSimulationMap::CELL_MAX);
    if (cell >= double(simRawSimulationMap::CELL_MAX))
        return int16_t(simRawSimulationMap::CELL_MAX);
    return int16_t(std::trunc(cell));
}

// Cells of an extent: the number of whole and part cells, at most the largest side.
uint32_t CellsOf(float extent, float cellSize)
{
    if (!(extent > 0.0f) || !(cellSize >= 1.0f))
        return 0;
    // A part cell counts as a whole one: 1000 / 300 = 3.33 gives 4. The cap is tested before the
    // cast because converting an out-of-range double to uint32_t is undefined.
    const double cells = std::ceil(double(extent) / double(cellSize));
    return cells >= double(simRawSimulationMap::MAX_SIDE) ? simRawSimulationMap::MAX_SIDE : uint32_t(cells);
}

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFFu;
}

} // namespace

simRawSimulationMap::simRawSimulationMap() : m_Id(s_NextId++) {}

bool simRawSimulationMap::Size(float cellSize, uint32_t positive, uint32_t negative, float extentX, float extentY)
{
    // Infinity passes the first test, so it needs the second. The refusal comes before any member
    // changes.
    if (!(cellSize >= 1.0f) || !std::isfinite(cellSize))
        return false;
    m_CellSizeX = cellSize;
    m_CellSizeY = cellSize;
    m_PositiveColor = positive;
    m_NegativeColor = negative;
    ResizeAndClear(extentX, extentY);
    return true;
}

void simRawSimulationMap::ResizeAndClear(float extentX, float extentY)
{
    m_Width = CellsOf(extentX, m_CellSizeX);
    m_Height = CellsOf(extentY, m_CellSizeY);
    m_Cells.assign(size_t(m_Width) * m_Height, int16_t(0));
    SetModified();
}

void simRawSimulationMap::SetRange(float min, float max)
{
    // Stored cells are not converted, so they take on new meanings: cell 0 reads as 0 in [-1, 1]
    // but as 50 in [0, 100].
    m_Min = min;
    m_Max = max;
}

void simRawSimulationMap::Clear(float value)
{
    // The value is a fraction of CELL_MAX here, not a point between m_Min and m_Max: 0.5 stores
    // 8191 whatever the range.
    std::fill(m_Cells.begin(), m_Cells.end(), ClampCell(double(value) * CELL_MAX));
}

float simRawSimulationMap::CellToValue(int32_t cell) const
{
    return m_Min + float(double(cell + CELL_MAX) * double(m_Max - m_Min) / 32766.0);
}

int16_t simRawSimulationMap::GetCell(uint32_t column, uint32_t row) const
{
    return column < m_Width && row < m_Height ? m_Cells[size_t(row) * m_Width + column] : int16_t(0);
}

float simRawSimulationMap::GetValue(float x, float y) const
{
    const double cx = std::trunc(double(x) / double(m_CellSizeX));
    const double cy = std::trunc(double(y) / double(m_CellSizeY));
    // Negative, too large and not-a-number indices all lie outside the map.
    if (!(cx >= 0.0 && cx < double(m_Width) && cy >= 0.0 && cy < double(m_Height)))
        return 0.0f;
    return CellToValue(m_Cells[size_t(cy) * m_Width + size_t(cx)]);
}

int16_t simRawSimulationMap::ValueToCell(float value) const
{
    if (std::isnan(value))
        return 0;
    if (!(value > m_Min))
        return int16_t(-CELL_MAX);
    if (value >= m_Max)
        return int16_t(CELL_MAX);
    // The returns above leave m_Min < value < m_Max, so the divisor is above 0. In [0, 100] a
    // value of 25 gives 8191.5 - 16383 = -8191.5, stored as -8191.
    return ClampCell((double(value) - double(m_Min)) * 32766.0 / (double(m_Max) - double(m_Min)) - CELL_MAX);
}

void simRawSimulationMap::SetCell(uint32_t column, uint32_t row, float value)
{
    if (column < m_Width && row < m_Height)
        m_Cells[size_t(row) * m_Width + column] = ValueToCell(value);
}

void simRawSimulationMap::SetCellAt(float x, float y, float value)
{
    const double cx = std::trunc(double(x) / double(m_CellSizeX));
    const double cy = std::trunc(double(y) / double(m_CellSizeY));
    if (cx >= 0.0 && cx < double(m_Width) && cy >= 0.0 && cy < double(m_Height))
        SetCell(uint32_t(cx), uint32_t(cy), value);
}

void simRawSimulationMap::AddToAll(float value)
{
    const double range = double(m_Max) - double(m_Min);
    if (!(range > 0.0))
        return;
    // A difference is scaled by the range without the offset of m_Min: 0.1 in [-1, 1] gives
    // 1638.3, so cells move by 1638. An amount worth less than one cell truncates to 0 and changes
    // nothing.
    const double delta = double(value) * 32766.0 / range;
    if (!std::isfinite(delta))
        return;
    for (int16_t& cell : m_Cells)
        cell = ClampCell(double(cell) + std::trunc(delta));
}

void simRawSimulationMap::Smooth()
{
    if (m_Width == 0 || m_Height == 0)
        return;
    // The sums read from a copy, since cells already rewritten in this pass would otherwise feed
    // into their neighbours.
    const qkVector<int16_t> source = m_Cells;
    const uint32_t w = m_Width;
    for (uint32_t y = 0; y < m_Height; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            int16_t& out = m_Cells[size_t(y) * w + x];
            // Skipping the border keeps the x - 1 and y - 1 below from wrapping. A map less than
            // three cells wide or high is all border and becomes 0.
            if (x == 0 || y == 0 || x + 1 == w || y + 1 == m_Height)
            {
                out = 0;
                continue;
            }
            auto at = [&](uint32_t cx, uint32_t cy) { return int32_t(source[size_t(cy) * w + cx]); };
            // The weights add up to 4 + 12 + 8 = 24, so an even area keeps its value. A lone inner
            // cell of 2400 becomes 400 and gives 300 to its inner edge neighbours and 200 to the
            // diagonal ones.
            const int32_t sum = 4 * at(x, y) + 3 * (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) +
                                2 * (at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1));
            out = int16_t(sum / 24);
        }
}

bool simRawSimulationMap::Draw(qkVector<uint32_t>& pixels) const
{
    pixels.assign(m_Cells.size(), 0u);
    if (m_Id >= 0 && m_Id <= 20)
    {
        for (size_t i = 0; i < m_Cells.size(); ++i)
        {
            const int32_t cell = m_Cells[i];
            if (cell == 0)
                continue;
            // Strength becomes opacity and the sign picks the colour: cell 8191 gives alpha 127,
            // and cells weaker than 65 round down to 0.
            const uint32_t alpha = uint32_t(std::abs(cell)) * 255u / uint32_t(CELL_MAX);
            pixels[i] = (alpha << 24) | ((cell > 0 ? m_PositiveColor : m_NegativeColor) & 0x00FFFFFFu);
        }
        return true;
    }
    if (m_Id == 21 || m_Id == 22)
    {
        for (size_t i = 0; i < m_Cells.size(); ++i)
        {
            // These two layers blend all four channels, alpha included, from the negative colour
            // (a = 0) to the positive one (a = 1). Cell 0 is an even mix here, not a transparent
            // pixel.
            const double a = (double(m_Cells[i]) + CELL_MAX) / 32766.0;
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                const double mixed = a * Channel(m_PositiveColor, shift) + (1.0 - a) * Channel(m_NegativeColor, shift);
                pixel |= (uint32_t(mixed) & 0xFFu) << shift;
            }
            pixels[i] = pixel;
        }
        return true;
    }
    // The buffer has already been sized and zeroed when the identifier is refused.
    return false;
}

void simRawSimulationMap::SetModified()
{
    // Among the methods here only a resize calls this. Clear, SetCell, AddToAll, Smooth and the
    // disc edits leave the flag alone, so their caller raises it.
    m_Changed = true;
    if (m_Id == 0)
        m_LandTextureMark = true;
}

template <class Visit> void simRawSimulationMap::ForDisc(float x, float y, float r2, Visit&& visit) const
{
    if (m_Width == 0 || m_Height == 0 || !std::isfinite(x) || !std::isfinite(y) || !(r2 >= 0.0f))
        return;
    // The disc is rasterised in cell units around the centre cell, row by row over the columns it can reach; a
    // cell is inside when its squared distance in cells is at most the squared radius in cells.
    const double cx = std::trunc(double(x) / double(m_CellSizeX));
    const double cy = std::trunc(double(y) / double(m_CellSizeY));
    // With 300-unit cells and r2 = 600 the radius is 2 and the limit 4: the cell one row down and
    // one column across (q = 2) is visited, the one two columns across (q = 5) is not.
    const double radius = double(r2) / double(m_CellSizeX);
    if (!std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    const double limit = radius * radius;
    const double y0 = std::max(0.0, std::floor(cy - radius));
    const double y1 = std::min(double(m_Height) - 1.0, std::ceil(cy + radius));
    for (double row = y0; row <= y1; row += 1.0)
    {
        const double dy2 = (row - cy) * (row - cy);
        if (dy2 > limit)
            continue;
        // Rounding outward may include a column too many, which the test on q then drops.
        const double span = std::ceil(std::sqrt(limit - dy2));
        const double x0 = std::max(0.0, cx - span);
        const double x1 = std::min(double(m_Width) - 1.0, cx + span);
        if (x0 > x1)
            continue;
        const size_t base = size_t(row) * m_Width;
        for (double column = x0; column <= x1; column += 1.0)
        {
            const double q = (column - cx) * (column - cx) + dy2;
            if (q <= limit)
                visit(base + size_t(column), q);
        }
    }
}

void simRawSimulationMap::AddFlatDisc(float x, float y, float value, float r1, float r2)
{
    const double amount = double(value) * CELL_MAX;
    if (!std::isfinite(amount))
        return;
    const double cell = double(m_CellSizeX);
    // The larger radius sets the reach, so with r2 not above r1 the whole disc of r1 gets the full
    // amount. With r1 = 300 and r2 = 900, a cell 600 away gets half.
    ForDisc(x, y, std::max(r1, r2), [&](size_t at, double q) {
        double scaled = amount;
        if (r2 > r1)
        {
            // Only a disc with a fading rim needs the distance itself, in world units.
            const double d = std::sqrt(q) * cell;
            if (d > double(r1))
                scaled *= 1.0 - (d - double(r1)) / (double(r2) - double(r1));
        }
        m_Cells[at] = ClampCell(double(m_Cells[at]) + std::trunc(scaled));
    });
}

void simRawSimulationMap::ClearCoverage(float x, float y, float radius)
{
    // A mask whose cell count differs from the map's, as after DropCoverage, is replaced by one of
    // zeros.
    if (m_Coverage.size() != m_Cells.size())
        m_Coverage.assign(m_Cells.size(), int16_t(0));
    ForDisc(x, y, radius, [&](size_t at, double) { m_Coverage[at] = 0; });
}

void simRawSimulationMap::AddCoverage(float x, float y, float target, float value, float r1, float r2)
{
    if (!(value > 0.0f))
        return;
    if (m_Coverage.size() != m_Cells.size())
        m_Coverage.assign(m_Cells.size(), int16_t(0));
    // Overlapping discs share this limit. With target 0.5 (8191) and value 0.3 (4914), a fully
    // covered cell gains 4914 on the first call, 3277 on the second and nothing after that, until
    // ClearCoverage or DropCoverage resets the mask.
    const int32_t limit = int32_t(std::trunc(double(std::min(target, 1.0f)) * CELL_MAX));
    const double amount = double(std::min(value, 1.0f)) * CELL_MAX;
    const double cell = double(m_CellSizeX);
    const int32_t full = int32_t(std::trunc(amount));
    int16_t* cells = m_Cells.data();
    int16_t* coverage = m_Coverage.data();
    ForDisc(x, y, std::max(r1, r2), [&](size_t at, double q) {
        int32_t scaled = full;
        if (r2 > r1)
        {
            // Only a disc with a fading rim needs the distance itself, in world units.
            const double d = std::sqrt(q) * cell;
            if (d > double(r1))
                scaled = int32_t(std::trunc(amount * (1.0 - (d - double(r1)) / (double(r2) - double(r1)))));
        }
        const int32_t gain = std::min(scaled, limit - int32_t(coverage[at]));
        if (gain <= 0)
            return;
        coverage[at] = int16_t(coverage[at] + gain);
        // The gain is above 0 here, so only the upper bound needs checking. The mask rises by the
        // full gain even where the cell stops at CELL_MAX.
        cells[at] = int16_t(std::min(int32_t(cells[at]) + gain, CELL_MAX));
    });
}
