// tcBrush: the brush base: loading its keys, the footprint's layout and rectangle, the size's clamp.
#include "tcBrush.h"

#include "genModuleChrono.h"
#include "qkINI.h"
#include "qmPolygonFunc.h"
#include "tcBrushModule.h"
#include "tcTerrainController.h"

#include <algorithm>

// Turns a cursor position into a square on the sample grid. Layout finds the side and hands it to
// MakeFootprint, which builds a corner and two edges and lets ComputeRectangle bound them in
// samples; PrepareStroke copies the latest footprint into a stroke, so Layout must run first.
// CheckFootprint validates a footprint's numbers and works out its rectangle anew. The mask test
// compares squared distances before the costlier polygon test; inverting flips both answers, while
// a mask that is off or open passes everything.
bool tcBrushMask::Passes(float x, float y) const
{
    if (!m_On || !m_Closed)
        return true;
    const float dx = m_Centre.x - x, dy = m_Centre.y - y;
    if (dx * dx + dy * dy > m_RadiusSquared)
        return m_Invert;
    const bool inside = qmPolygonFunc::IsPointInside(m_Outline, P2f(x, y), true);
    return inside != m_Invert;
}

// The size factor is read once here, so a later change in the module does not by itself reach the
// brush.
tcBrush::tcBrush(int32_t kind, tcBrushModule* module)
    : m_Kind(kind), m_BaseScale(module != nullptr ? module->GetSizeFactor() : tcBrushModule::SIZE_FACTOR),
      m_Module(module)
{
}

void tcBrush::Load(int32_t id, qkINI& settings)
{
    m_Id = id;
    qkString section;
    tcBrushModule::GetBrushName(id, section);
    settings.GetValue(section.c_str(), "Name", "");
    m_Name = settings.GetCurrentValue();
    m_AxisAligned = settings.GetBool(section.c_str(), "AxisAligned", true);
}

tcBrushFootprint tcBrush::MakeFootprint(const P2f& c, const P2f& p, float side, bool axisAligned, float cellSize,
                                        uint32_t columns, uint32_t rows)
{
    tcBrushFootprint f;
    f.m_Size = side;
    if (axisAligned)
    {
        f.m_EdgeA = P2f(side, 0.0f);
        f.m_EdgeB = P2f(0.0f, -side);
        // The origin is the corner of least x and greatest y. Centre (100, 100) with side 40 gives
        // origin (80, 120), edges (40, 0) and (0, -40), and far corner (120, 80).
        f.m_Origin = P2f(c.x - side * 0.5f, c.y + side * 0.5f);
    }
    else
    {
        float dx = c.x - p.x, dy = c.y - p.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The length is 0 when both points coincide, and dividing by it would give NaN.
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        f.m_EdgeA = P2f(side * dx, side * dy);
        // Edge B is edge A turned by a right angle, with the same handedness as the aligned
        // square: a stroke along +x gives the aligned layout.
        f.m_EdgeB = P2f(side * dy, -side * dx);
        f.m_Origin = P2f(c.x - f.m_EdgeA.x * 0.5f - f.m_EdgeB.x * 0.5f, c.y - f.m_EdgeA.y * 0.5f - f.m_EdgeB.y * 0.5f);
    }
    ComputeRectangle(f, cellSize, columns, rows);
    return f;
}

void tcBrush::ComputeRectangle(tcBrushFootprint& f, float cellSize, uint32_t columns, uint32_t rows)
{
    const P2f corners[4] = {f.m_Origin, P2f(f.m_Origin.x + f.m_EdgeA.x, f.m_Origin.y + f.m_EdgeA.y),
                            P2f(f.m_Origin.x + f.m_EdgeA.x + f.m_EdgeB.x, f.m_Origin.y + f.m_EdgeA.y + f.m_EdgeB.y),
                            P2f(f.m_Origin.x + f.m_EdgeB.x, f.m_Origin.y + f.m_EdgeB.y)};
    // The corners are within the map's reach times a few (CheckFootprint and the clamped cursor see to it), so
    // the truncations stay within int32_t.
    auto cell = [cellSize](float v) { return int32_t(std::max(-1.0e9f, std::min(1.0e9f, v / cellSize))); };
    int32_t minC = cell(corners[0].x), maxC = minC, minR = cell(corners[0].y), maxR = minR;
    for (const P2f& corner : corners)
    {
        minC = std::min(minC, cell(corner.x));
        maxC = std::max(maxC, cell(corner.x));
        minR = std::min(minR, cell(corner.y));
        maxR = std::max(maxR, cell(corner.y));
    }
    f.m_MinColumn = std::max(minC, 0);
    f.m_MinRow = std::max(minR, 0);
    // The division truncates, so one more sample is taken at the far side. With cell size 50, x
    // from 80 to 120 gives cells 1 and 2, hence columns 1 to 3; ForEachSample drops those outside
    // the square. A square off the grid can leave the minimum above the maximum, and the loops
    // then visit nothing.
    f.m_MaxColumn = std::min(maxC + 1, int32_t(columns) - 1);
    f.m_MaxRow = std::min(maxR + 1, int32_t(rows) - 1);
}

bool tcBrush::CheckFootprint(tcBrushFootprint& f, float cellSize, uint32_t columns, uint32_t rows)
{
    const float values[] = {f.m_Origin.x, f.m_Origin.y, f.m_EdgeA.x, f.m_EdgeA.y, f.m_EdgeB.x, f.m_EdgeB.y, f.m_Size};
    // NaN, infinity and magnitudes above 1e8 are refused before the numbers reach the conversion
    // to cells.
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1.0e8f)
            return false;
    if (!(f.m_Size > 0.0f) || !(cellSize > 0.0f) || columns == 0 || rows == 0)
        return false;
    ComputeRectangle(f, cellSize, columns, rows);
    return f.m_MinColumn <= f.m_MaxColumn && f.m_MinRow <= f.m_MaxRow;
}

void tcBrush::Layout(const P2f& cursor, const P2f& previous, float size)
{
    const bool painting = m_Module != nullptr && m_Module->IsPainting();
    if (painting)
    {
        const genModuleChrono* chrono = genModuleChrono::Get();
        m_Phase += float(chrono != nullptr ? chrono->GetRealFrameTime() : 0) * 0.001f;
        if (m_Phase > 1.0f)
            m_Phase = 0.0f;
    }
    else
        m_Phase = 0.0f;
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcMapDimensions dims = terrain != nullptr ? terrain->GetDimensions() : tcMapDimensions();
    float side = size;
    // Size 50, base scale 10 and cell size 25 swing between 475 and 525, the peak coming at phase
    // 0.25. When not painting the phase is 0, so the sine adds nothing. A size other than 0 is
    // used as given, without scale or pulse.
    if (side == 0.0f)
        side = m_Size * m_BaseScale + dims.m_CellSize * std::sin(m_Phase * 6.2831855f);
    m_Footprint = MakeFootprint(cursor, previous, side, m_AxisAligned, dims.m_CellSize, dims.m_CellsX, dims.m_CellsY);
}

void tcBrush::ApplyOnce()
{
    Layout(P2f(0.0f, 0.0f), P2f(0.0f, 0.0f), 0.0f);
}

void tcBrush::PrepareStroke(tcBrushStroke& stroke, float)
{
    stroke.m_BrushId = m_Id;
    stroke.m_Footprint = m_Footprint;
    stroke.m_Amount = 0.0f;
}

bool tcBrush::Apply(const tcBrushStroke&, tcTerrainController&)
{
    return false;
}

bool tcBrush::PrepareClick(tcBrushStroke&)
{
    return false;
}

uint32_t tcBrush::GetColour(bool) const
{
    return GROUND_COLOUR;
}

bool tcBrush::ShowsBigMarker(bool) const
{
    return true;
}

void tcBrush::SetSize(float size)
{
    // 0.2 becomes 1 and 9000 becomes 4096; NaN and infinity give the default of 50.
    m_Size = std::isfinite(size) ? std::min(std::max(size, MIN_SIZE), MAX_SIZE) : DEFAULT_SIZE;
}
