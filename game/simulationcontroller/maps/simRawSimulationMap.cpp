// simRawSimulationMap: one simulation map (a layer): a grid of signed 16-bit cells over the terrain.
#include "simRawSimulationMap.h"

#include "qgSurface.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkReportError.h"
#include "simTerritoryHooks.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Starts at 1, so a newly made map never carries 0, the number SetModified treats as the Land map,
// until an owner assigns it.
int32_t s_NextId = 1;

// 255 / 16383 and 1 / 16383 as the display rules write them.
constexpr double ALPHA_PER_CELL = 0.015564915;
// One over the largest cell: a cell of -8192 makes about 0.5, which BuildAlphaTexture multiplies
// by the scaled intensity.
constexpr double INTENSITY_PER_CELL = 6.103888e-05;

// The one conversion of a raw amount into a cell: within +-16383, truncated toward zero, 0 for not a number.
int16_t ClampCell(double cell)
{
    // Tested first because not-a-number would otherwise satisfy the negated comparison below and
    // become the lowest cell. Keeping the range symmetric also means that a cell can be negated
    // without overflow.
    if (std::isnan(cell))
        return 0;
    if (!(cell > -double(simRawSimulationMap::CELL_MAX)))
        return int16_t(-simRawSimulationMap::CELL_MAX);
    if (cell >= double(simRawSimulationMap::CELL_MAX))
        return int16_t(simRawSimulationMap::CELL_MAX);
    return int16_t(std::trunc(cell));
}

// The integer part of a raw amount, within the 32-bit range (0 for not a number).
int32_t RawAmount(double amount)
{
    // The limits are applied while the amount is still a double, since converting a value outside
    // the 32-bit range to an integer is undefined. Unlike ClampCell it allows amounts beyond one
    // cell's range; the caller clamps the sum.
    if (std::isnan(amount))
        return 0;
    return int32_t(std::clamp(std::trunc(amount), -2147483647.0, 2147483647.0));
}

// Cells along one axis: (int)(terrain cell size / map cell size x terrain cells), at most the largest side.
uint32_t CellsOf(uint32_t terrainCells, float terrainCellSize, float cellSize)
{
    // 256 terrain cells of 100 under map cells of 800 give 32. With 250 terrain cells the result
    // 31.25 becomes 31, so the last partial cell of terrain is not covered.
    const double cells = double(terrainCellSize) / double(cellSize) * double(terrainCells);
    // The negated test also catches not-a-number. Less than one whole cell counts as none, which
    // Resize turns into an empty grid.
    if (!(cells >= 1.0))
        return 0;
    return cells >= double(simRawSimulationMap::MAX_SIDE) ? simRawSimulationMap::MAX_SIDE : uint32_t(cells);
}

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFFu;
}

// Whether the pixels of a locked level are 32-bit ones the drawing rule can write.
bool IsArgbFormat(uint32_t format)
{
    // Both formats take four bytes a pixel, which the row copies in RenderToTexture and the 32-bit
    // writes in BuildAlphaTexture depend on.
    return format == qgSurface::Format_A8R8G8B8 || format == qgSurface::Format_X8R8G8B8;
}

} // namespace

simRawSimulationMap::simRawSimulationMap() : m_Id(s_NextId++)
{
    // Making and destroying a map move this counter just as writing cells does. ClearMarks leaves
    // it alone, because marks are not layer values.
    ++s_Writes;
}

simRawSimulationMap::~simRawSimulationMap()
{
    ++s_Writes;
}

void simRawSimulationMap::GetTerrainGrid(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)
{
    // The outputs are zeroed before the call, so a hook that returns without writing them is
    // caught by the checks, and the default grid then replaces all three values together.
    cellsX = 0;
    cellsY = 0;
    cellSize = 0.0f;
    if (!simGetTerritoryHooks().m_GetMapExtent(cellsX, cellsY, cellSize) || cellsX == 0 || cellsY == 0 ||
        !(cellSize > 0.0f) || !std::isfinite(cellSize))
    {
        cellsX = 256;
        cellsY = 256;
        cellSize = 100.0f;
    }
}

bool simRawSimulationMap::Init(float cellSize, uint32_t positive, uint32_t negative)
{
    // The caller reports a refused cell size with the file and section it came from.
    if (!(cellSize >= 1.0f) || !std::isfinite(cellSize))
        return false;
    m_PositiveColor = positive;
    m_NegativeColor = negative;
    // The cell size has to be stored before Resize, which divides by it. Both axes get the same
    // size, and the disc methods rely on that when they measure both directions with the X size.
    m_CellSizeX = cellSize;
    m_CellSizeY = cellSize;
    Resize();
    return true;
}

// Throws away all cell values: every cell is 0 afterwards, even when the size stays the same.
void simRawSimulationMap::Resize()
{
    ++s_Writes;
    uint32_t cellsX = 0;
    uint32_t cellsY = 0;
    float terrainCell = 0.0f;
    GetTerrainGrid(cellsX, cellsY, terrainCell);
    m_Width = CellsOf(cellsX, terrainCell, m_CellSizeX);
    m_Height = CellsOf(cellsY, terrainCell, m_CellSizeY);
    // If one side is empty, both become 0, so code that tests either side sees an empty grid.
    if (m_Width == 0 || m_Height == 0)
        m_Width = m_Height = 0;
    m_Cells.assign(size_t(m_Width) * m_Height, int16_t(0));
    // Marks are resized only when they are in use; a map that RaiseDisc and ClearMarks never
    // touched does not carry a second grid.
    if (!m_Marks.empty())
        m_Marks.assign(m_Cells.size(), int16_t(0));
    SetModified();
}

// The stored cells are not converted: the same raw cell reads as a different value under the new
// range. Set the range before writing values, as FillFromTerrain does.
bool simRawSimulationMap::SetRange(float min, float max)
{
    ++s_Writes;
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(double(max) - double(min)))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "simRawSimulationMap [%s]: the range %g to %g is empty; it stays -1 to 1",
                 m_Name.c_str(), double(min), double(max));
        // A refused range falls back to -1 to 1, not to the range that was set before.
        m_Min = -1.0f;
        m_Max = 1.0f;
        return false;
    }
    m_Min = min;
    m_Max = max;
    return true;
}

// Rounds to the nearest cell index, which suits the centre of a disc, while GetValueAt takes the
// cell a point lies in. With cells of 800, x = 500 gives column 1 here and column 0 there.
void simRawSimulationMap::WorldToCell(float x, float y, int32_t& column, int32_t& row) const
{
    auto cell = [](float at, float size) {
        const double c = std::trunc(double(at) / double(size) + 0.5);
        // The clamp keeps the conversion to an integer defined for far positions. The result may
        // still lie outside the grid.
        return std::isnan(c) ? 0 : int32_t(std::clamp(c, -1.0e9, 1.0e9));
    };
    column = cell(x, m_CellSizeX);
    row = cell(y, m_CellSizeY);
}

// Scales a difference, so the lower end of the range is not subtracted. In a range of -1 to 1, a
// delta of 0.5 is 0.5 x 32766 / 2 = 8191.5 and gives 8191.
int64_t simRawSimulationMap::ScaleDelta(float value) const
{
    const double delta = double(value) * 32766.0 / (double(m_Max) - double(m_Min));
    if (std::isnan(delta))
        return 0;
    // Just under the largest 64-bit integer, so the conversion stays defined for extreme values.
    constexpr double limit = 9.2e18;
    return int64_t(std::clamp(std::trunc(delta), -limit, limit));
}

float simRawSimulationMap::CellToValue(int32_t cell) const
{
    // Raw -16383 is the lower end, 0 the middle and 16383 the upper end, 32766 steps in all. In a
    // range of 0 to 100, raw 0 therefore reads as 50.
    return m_Min + float(double(cell + CELL_MAX) * (double(m_Max) - double(m_Min)) / 32766.0);
}

int16_t simRawSimulationMap::ValueToCell(float value) const
{
    if (std::isnan(value))
        return 0;
    // Values at or beyond either end are settled before the division, so the formula sees only
    // values strictly inside the range.
    if (!(value > m_Min))
        return int16_t(-CELL_MAX);
    if (value >= m_Max)
        return int16_t(CELL_MAX);
    // Rounding goes down, so a value read back can be slightly lower than the one stored. In a
    // range of -1 to 1, 0.5 gives floor(24574.5) - 16383 = 8191, which reads as about 0.49997.
    const double raw =
        std::floor((double(value) - double(m_Min)) / (double(m_Max) - double(m_Min)) * 32766.0) - CELL_MAX;
    return ClampCell(raw);
}

int16_t simRawSimulationMap::GetCell(uint32_t column, uint32_t row) const
{
    // Outside the grid the answer is raw 0, the middle of the range, whereas GetValueAt answers
    // the value 0. The two agree only for a range centred on 0.
    return column < m_Width && row < m_Height ? m_Cells[size_t(row) * m_Width + column] : int16_t(0);
}

float simRawSimulationMap::GetValueAt(float x, float y) const
{
    const double cx = std::trunc(double(x) / double(m_CellSizeX));
    const double cy = std::trunc(double(y) / double(m_CellSizeY));
    // Negative, too large and not-a-number indices all lie outside the grid.
    if (!(cx >= 0.0 && cx < double(m_Width) && cy >= 0.0 && cy < double(m_Height)))
        return 0.0f;
    return CellToValue(m_Cells[size_t(cy) * m_Width + size_t(cx)]);
}

// A cell outside the grid is ignored. The map is not marked as changed, so a caller that wants the
// display to follow calls SetModified once after its writes.
void simRawSimulationMap::SetValueAtCell(uint32_t column, uint32_t row, float value)
{
    ++s_Writes;
    if (column < m_Width && row < m_Height)
        m_Cells[size_t(row) * m_Width + column] = ValueToCell(value);
}

void simRawSimulationMap::SetValueAt(float x, float y, float value)
{
    const double cx = std::trunc(double(x) / double(m_CellSizeX));
    const double cy = std::trunc(double(y) / double(m_CellSizeY));
    if (cx >= 0.0 && cx < double(m_Width) && cy >= 0.0 && cy < double(m_Height))
        SetValueAtCell(uint32_t(cx), uint32_t(cy), value);
}

// The argument is a fraction of the largest raw cell, not a value of the range: 0.5 fills with
// 8191 whatever the range is.
void simRawSimulationMap::Fill(float fraction)
{
    ++s_Writes;
    std::fill(m_Cells.begin(), m_Cells.end(), ClampCell(std::trunc(double(fraction) * CELL_MAX)));
}

// A radius of 2000 with cells of 800 is 2.5 and gives 2. A negative radius or not-a-number gives
// -1, which keeps it apart from 0, the radius of the centre cell alone.
int32_t simRawSimulationMap::RadiusInCells(float radius) const
{
    const double cells = double(radius) / double(m_CellSizeX);
    if (!(cells >= 0.0))
        return -1;
    // A disc wider than twice the largest side covers the whole grid from any cell inside it.
    return cells >= double(2 * MAX_SIDE) ? int32_t(2 * MAX_SIDE) : int32_t(cells);
}

// Counts by walking the same ForDisc that the writing methods use, so the number agrees with the
// cells they visit for the same centre and radius.
uint32_t simRawSimulationMap::CountDiscCells(int32_t centreX, int32_t centreY, int32_t radius) const
{
    uint32_t count = 0;
    ForDisc(centreX, centreY, radius, [&](size_t, int32_t, int32_t) { ++count; });
    return count;
}

// Adds the full amount up to the inner radius and then a share that falls in a straight line to 0
// at the outer one. With radii of 1 and 3 cells and a fraction of 0.5, a cell at distance 2 gets
// half of 8191.5, cut to 4095. A negative fraction lowers the cells. Sums stop at the cell limits.
void simRawSimulationMap::AddDisc(float x, float y, float fraction, float innerRadius, float outerRadius)
{
    ++s_Writes;
    int32_t cx = 0;
    int32_t cy = 0;
    WorldToCell(x, y, cx, cy);
    const double inner = double(innerRadius) / double(m_CellSizeX);
    const double outer = double(outerRadius) / double(m_CellSizeX);
    const double amount = double(fraction) * CELL_MAX;
    // An amount that is not finite leaves every cell as it was, instead of pushing the disc to a
    // limit.
    if (!std::isfinite(amount))
        return;
    ForDisc(cx, cy, RadiusInCells(outerRadius), [&](size_t at, int32_t dx, int32_t dy) {
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        double add = 0.0;
        if (d <= inner)
            add = amount;
        else if (d <= outer)
            add = (1.0 - (d - inner) / (outer - inner)) * amount;
        else
            return;
        m_Cells[at] = ClampCell(double(m_Cells[at]) + double(RawAmount(add)));
    });
}

// Creates the marks on first use. If their number does not match the cells, all of them restart at
// 0.
void simRawSimulationMap::EnsureMarks()
{
    if (m_Marks.size() != m_Cells.size())
        m_Marks.assign(m_Cells.size(), int16_t(0));
}

// A mark holds how much RaiseDisc has already given its cell. Clearing the marks opens a new round
// in which the discs may raise those cells up to the cap again; the cells keep their values.
void simRawSimulationMap::ClearMarks(float x, float y, float radius)
{
    EnsureMarks();
    int32_t cx = 0;
    int32_t cy = 0;
    WorldToCell(x, y, cx, cy);
    ForDisc(cx, cy, RadiusInCells(radius), [&](size_t at, int32_t, int32_t) { m_Marks[at] = 0; });
}

// Adds like AddDisc, but discs that overlap share one cap per cell, tracked by the marks. With a
// cap of 0.5 (raw 8191) and discs offering 5000 each, the first adds 5000, the second the
// remaining 3191 and a third nothing.
void simRawSimulationMap::RaiseDisc(float x, float y, float fraction, float cap, float innerRadius, float outerRadius)
{
    ++s_Writes;
    int32_t cx = 0;
    int32_t cy = 0;
    WorldToCell(x, y, cx, cy);
    const int32_t radius = RadiusInCells(outerRadius);
    // A cap of zero or less clears the cells of the disc to raw 0 and leaves the marks alone; a
    // cap that is not a number changes nothing.
    if (!(cap > 0.0f))
    {
        if (!std::isnan(cap))
            ForDisc(cx, cy, radius, [&](size_t at, int32_t, int32_t) { m_Cells[at] = 0; });
        return;
    }
    EnsureMarks();
    // The cap is limited to 1, so the raw cap never exceeds the largest cell and always fits in a
    // mark.
    const int32_t capRaw = RawAmount(double(std::min(cap, 1.0f)) * CELL_MAX);
    if (innerRadius == outerRadius && cap == fraction)
    {
        // A flat disc up to its own cap: an unmarked cell takes the whole cap at once.
        ForDisc(cx, cy, radius, [&](size_t at, int32_t, int32_t) {
            // Cells that already have a mark are left to the general pass below, which gives them
            // just the part still missing.
            if (m_Marks[at] > 0)
                return;
            m_Cells[at] = int16_t(std::min(int32_t(m_Cells[at]) + capRaw, CELL_MAX));
            m_Marks[at] = int16_t(std::clamp(int32_t(m_Marks[at]) + capRaw, -CELL_MAX, CELL_MAX));
        });
    }
    // The flat case also runs on into this pass. The cells it has just filled carry a mark equal
    // to the cap, so they have no room left and are not raised twice.
    const double inner = double(innerRadius) / double(m_CellSizeX);
    const double outer = double(outerRadius) / double(m_CellSizeX);
    const double amount = double(fraction) * CELL_MAX;
    if (!std::isfinite(amount))
        return;
    ForDisc(cx, cy, radius, [&](size_t at, int32_t dx, int32_t dy) {
        // What the cell may still take in this round. A full cell is skipped before its distance
        // is worked out.
        const int32_t room = capRaw - int32_t(m_Marks[at]);
        if (room < 1)
            return;
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        int32_t offer = 0;
        if (d <= inner)
            offer = RawAmount(amount);
        else if (d <= outer)
            offer = RawAmount((1.0 - (d - inner) / (outer - inner)) * amount);
        else
            return;
        int32_t value = m_Cells[at];
        int32_t mark = m_Marks[at];
        // An offer at least as large as the room is cut to the room and closes the cell for this
        // round; a smaller one is added whole and recorded in the mark.
        if (offer >= room)
        {
            value += room;
            mark = capRaw;
        }
        else
        {
            value += offer;
            mark += offer;
        }
        // A cell that reaches its upper limit is marked as full even if less than the cap was
        // added, so later discs of the round skip it.
        if (value > CELL_MAX)
        {
            value = CELL_MAX;
            mark = capRaw;
        }
        // The lower limit matters for a negative fraction, which lowers both the cell and its
        // mark.
        m_Cells[at] = int16_t(std::max(value, -CELL_MAX));
        m_Marks[at] = int16_t(std::clamp(mark, -CELL_MAX, CELL_MAX));
    });
}

// The identifier picks the rule: 0 to 20 show strength as opacity, 21 and 22 blend two colours.
// Any other identifier returns false and leaves zeroed pixels of the right count.
bool simRawSimulationMap::Draw(qkVector<uint32_t>& pixels) const
{
    pixels.assign(m_Cells.size(), 0u);
    if (m_Id >= 0 && m_Id <= 20)
    {
        for (size_t i = 0; i < m_Cells.size(); ++i)
        {
            const int32_t cell = m_Cells[i];
            if (cell == 0)
            {
                // A zero cell is fully transparent but keeps the red, green and blue of the
                // positive colour rather than black.
                pixels[i] = m_PositiveColor & 0x00FFFFFFu;
                continue;
            }
            // The sign chooses the colour and the size gives the alpha, so the alpha of the
            // configured colours is not used. A cell of 8192 or -8192 gives 127.
            const uint32_t alpha = std::min(uint32_t(double(std::abs(cell)) * ALPHA_PER_CELL), 255u);
            pixels[i] = (alpha << 24) | ((cell > 0 ? m_PositiveColor : m_NegativeColor) & 0x00FFFFFFu);
        }
        return true;
    }
    if (m_Id == 21 || m_Id == 22)
    {
        for (size_t i = 0; i < m_Cells.size(); ++i)
        {
            // Runs from 0 at the lowest cell to 1 at the highest. All four channels are mixed,
            // alpha included: at raw 0, channels of 255 and 0 meet at 127.
            const double t = (double(m_Cells[i]) + CELL_MAX) / 32766.0;
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8)
            {
                const double mixed = t * Channel(m_PositiveColor, shift) + (1.0 - t) * Channel(m_NegativeColor, shift);
                pixel |= (uint32_t(mixed) & 0xFFu) << shift;
            }
            pixels[i] = pixel;
        }
        return true;
    }
    return false;
}

bool simRawSimulationMap::RenderToTexture(qgTextureDx& texture) const
{
    qkVector<uint32_t> pixels;
    // Everything is checked before the lock, so a map without a drawing rule or a texture of
    // another format leaves the old pixels untouched.
    if (!Draw(pixels) || !texture.IsCreated() || !IsArgbFormat(texture.GetFormat()))
        return false;
    void* bits = nullptr;
    int32_t pitch = 0;
    if (!texture.Lock(bits, pitch) || bits == nullptr)
        return false;
    // The smaller of both sizes is copied, so neither the pixel list nor the locked level is
    // overrun when they differ.
    const uint32_t columns = std::min(m_Width, texture.GetWidth());
    const uint32_t rows = std::min(m_Height, texture.GetHeight());
    // Rows are copied one by one because the pitch, the distance in bytes between rows of the
    // locked level, can be larger than width x 4.
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(row) * size_t(pitch), pixels.data() + size_t(row) * m_Width,
                    size_t(columns) * 4u);
    texture.Unlock();
    return true;
}

// The holder goes in and out: a texture that fits is reused and any other is dropped. After a
// failed creation the holder is empty, so the caller has to store it back whatever the result.
bool simRawSimulationMap::BuildAlphaTexture(boost::shared_ptr<qgTextureDx>& holder, float intensity) const
{
    if (m_Width == 0 || m_Height == 0)
        return false;
    if (holder && (!holder->IsCreated() || holder->GetWidth() != m_Width || holder->GetHeight() != m_Height))
        holder.reset();
    if (!holder)
    {
        boost::shared_ptr<qgTextureDx> made =
            qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, qgTextureCtrl::MakeUniqueName("***Dynamic_").c_str());
        // The new texture reaches the holder only after its creation has succeeded, so the holder
        // never keeps a half-made one.
        if (!made || !made->CreateDynamic(m_Width, m_Height, 1))
            return false;
        holder = made;
    }
    if (!IsArgbFormat(holder->GetFormat()))
        return false;
    void* bits = nullptr;
    int32_t pitch = 0;
    if (!holder->Lock(bits, pitch) || bits == nullptr)
        return false;
    // The intensity is limited to 0 to 1 and scaled to 0 to 255; not-a-number counts as 0.
    const double scaled = std::isnan(intensity) ? 0.0 : std::clamp(double(intensity) * 255.0, 0.0, 255.0);
    for (uint32_t row = 0; row < m_Height; ++row)
    {
        uint32_t* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + size_t(row) * size_t(pitch));
        for (uint32_t column = 0; column < m_Width; ++column)
        {
            const int32_t cell = m_Cells[size_t(row) * m_Width + column];
            // Only negative cells become visible, as black with an alpha; zero and positive cells
            // are fully transparent. With an intensity of 0.5 a cell of -8192 gives 127.5 x
            // 0.50003, cut to 63.
            const uint32_t alpha =
                cell < 0 ? std::min(uint32_t(scaled * double(-cell) * INTENSITY_PER_CELL), 255u) : 0u;
            line[column] = alpha << 24;
        }
    }
    holder->Unlock();
    return true;
}

// Two flags are kept because they are cleared at different times: the first when the map is drawn
// for display, the second when the Land alpha texture is refreshed, which happens even while the
// Land map is not shown.
void simRawSimulationMap::SetModified()
{
    m_Changed = true;
    if (m_Id == 0)
        m_AlphaOutdated = true;
}

// Null and an entity already in the list are ignored, so one RemoveEntity is enough to undo any
// number of calls. The list holds plain pointers, so an entity has to be removed before it is
// destroyed.
void simRawSimulationMap::AddEntity(entBase* entity)
{
    if (entity != nullptr && std::find(m_Entities.begin(), m_Entities.end(), entity) == m_Entities.end())
        m_Entities.push_back(entity);
}

void simRawSimulationMap::RemoveEntity(entBase* entity)
{
    // An entity that is not in the list is ignored. The others keep their order.
    auto at = std::find(m_Entities.begin(), m_Entities.end(), entity);
    if (at != m_Entities.end())
        m_Entities.erase(at);
}
