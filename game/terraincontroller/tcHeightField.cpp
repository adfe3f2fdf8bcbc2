// tcHeightField: heights, normals, raw samples, the slope map, the land count and the saved grids.
#include "tcHeightField.h"

#include "qkClock.h"
#include "qkGlobals.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "tcMapDimensions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A coordinate that is not a number (or is infinite) is taken as 0: converting it to an index is undefined.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

int32_t Wrap(int32_t index, uint32_t size)
{
    const int32_t n = int32_t(size);
    // The remainder keeps the sign of the index, so a negative one needs the size added: -1 on 8
    // samples gives -1, then 7. The size must not be 0.
    const int32_t r = index % n;
    return r < 0 ? r + n : r;
}

// One separable 3 x 3 pass of a maximum (or minimum) filter over the grid, through the scratch grid;
// neighbours outside the grid are ignored.
template <bool Maximum> void Filter(float* data, float* scratch, uint32_t width, uint32_t height)
{
    // The first loop takes the extreme of each column triple into scratch, the second the extreme
    // of each row triple of those results back into data, which together cover the 3 x 3 square.
    // Working in place would feed filtered values into the next cells and spread an extreme across
    // the grid.
    auto pick = [](float a, float b) { return Maximum ? std::max(a, b) : std::min(a, b); };
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col)
        {
            float value = data[col + row * width];
            if (row > 0)
                value = pick(value, data[col + (row - 1) * width]);
            if (row + 1 < height)
                value = pick(value, data[col + (row + 1) * width]);
            scratch[col + row * width] = value;
        }
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col)
        {
            float value = scratch[col + row * width];
            if (col > 0)
                value = pick(value, scratch[col - 1 + row * width]);
            if (col + 1 < width)
                value = pick(value, scratch[col + 1 + row * width]);
            data[col + row * width] = value;
        }
}

bool Transfer(qkStreamIO& stream, bool reading, void* data, uint32_t size, uint32_t count)
{
    // An empty grid succeeds without touching the stream, so its data pointer may be null.
    // Otherwise the stream's result is compared with the number of elements, not of bytes.
    if (count == 0)
        return true;
    return (reading ? stream.Read(data, size, count) : stream.Write(data, size, count)) == count;
}

// What a block of the height field read from a stream holds before it replaces the field's grids.
struct ReadBlock
{
    uint32_t m_LandCount = 0;
    // Zero until a grid size has been read; readSize relies on this to tell the first grid of the
    // block from a later one that must match it.
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_BaseHeight = 0.0f;
    // The flags mark parts that older versions do not store, so that Serialize can tell a missing
    // part from one that holds zeros.
    bool m_HasBaseHeight = false;
    bool m_HasOccupation = false;
    bool m_HasOverrides = false;
    std::vector<uint8_t> m_Occupation;
    std::vector<uint16_t> m_Heights;
    std::vector<uint8_t> m_Overrides;
};

} // namespace

// Not a number fails the range comparisons and so takes the 800 default as well. The bounds are
// refreshed last because they depend on the new cell size. The slope map is not rebuilt here,
// although its normals use both values.
void tcHeightField::SetGeometry(float cellSize, float heightScale)
{
    // The controller checks its dimensions; a cell size that is no positive number would divide by zero.
    m_CellSize =
        cellSize >= tcMapDimensions::MIN_CELL_SIZE && cellSize <= tcMapDimensions::MAX_CELL_SIZE ? cellSize : 800.0f;
    m_InvCellSize = 1.0f / m_CellSize;
    m_HeightScale = std::isfinite(heightScale) ? heightScale : 1.0f;
    UpdateBounds();
}

void tcHeightField::UpdateBounds()
{
    const uint32_t width = m_Heights.GetWidth();
    const uint32_t height = m_Heights.GetHeight();
    // The last sample's position, not the width of the grid in cells: 257 samples of 800 end at
    // 204800. FindTriangle computes its limits with the same expression, so both round alike. This
    // has to run after any change of the heights' size or of the cell size.
    m_MaxX = width > 0 ? float(width) * m_CellSize - m_CellSize : 0.0f;
    m_MaxY = height > 0 ? float(height) * m_CellSize - m_CellSize : 0.0f;
    m_LastCol = width > 0 ? int32_t(width) - 1 : 0;
    m_LastRow = height > 0 ? int32_t(height) - 1 : 0;
}

// Clamps the point to the grid, finds its cell and picks one of the two triangles that the cell's
// diagonal cuts. The result is three corner indices and the weights of the X and Y corners; the
// base corner has the rest, 1 - m_WeightX - m_WeightY. False means that there are no heights, and
// out is then left unset.
bool tcHeightField::FindTriangle(float x, float y, Triangle& out) const
{
    const int32_t width = int32_t(m_Heights.GetWidth());
    const int32_t height = int32_t(m_Heights.GetHeight());
    if (m_Heights.GetData() == nullptr || width == 0 || height == 0)
        return false;
    x = Finite(x);
    y = Finite(y);
    const float maxX = float(width) * m_CellSize - m_CellSize;
    const float maxY = float(height) * m_CellSize - m_CellSize;
    x = x < 0.0f ? 0.0f : x;
    x = x > maxX ? maxX : x;
    y = y < 0.0f ? 0.0f : y;
    y = y > maxY ? maxY : y;
    // One reciprocal multiplication for the cell index; rounding never takes it past the last sample.
    const int32_t col = std::min(int32_t(x * m_InvCellSize), width - 1);
    const int32_t row = std::min(int32_t(y * m_InvCellSize), height - 1);
    const float dx = x - float(col) * m_CellSize;
    const float dy = y - float(row) * m_CellSize;
    // Past the last column or row the neighbour wraps to index 0, which keeps the index valid. A
    // point clamped to that edge has an offset of about 0, so the wrapped corner gets next to no
    // weight in a blend.
    const int32_t nextCol = col + 1 < width ? col + 1 : 0;
    const int32_t nextRow = row + 1 < height ? row + 1 : 0;
    // The choice of the triangle is made without a branch: the points of a frame fall on either side at random.
    const bool upper = !(dx + dy < m_CellSize);
    const float fx = dx * m_InvCellSize;
    const float fy = dy * m_InvCellSize;
    out.m_Base[0] = upper ? nextCol : col;
    out.m_Base[1] = upper ? nextRow : row;
    out.m_XCorner[0] = upper ? col : nextCol;
    out.m_XCorner[1] = upper ? nextRow : row;
    out.m_YCorner[0] = upper ? nextCol : col;
    out.m_YCorner[1] = upper ? row : nextRow;
    // The upper triangle is measured back from its own base at the opposite corner, so offsets 600
    // and 500 in a cell of 800 give weights 0.25 and 0.375. In both triangles the weights then sum
    // to at most 1.
    out.m_WeightX = upper ? 1.0f - fx : fx;
    out.m_WeightY = upper ? 1.0f - fy : fy;
    out.m_Upper = upper;
    return true;
}

float tcHeightField::Scaled(const int32_t corner[2]) const
{
    return float(m_Heights.At(uint32_t(corner[0]), uint32_t(corner[1]))) * m_HeightScale;
}

// Reads x and y of the point, writes its z, and blends the vertex normals of the triangle's
// corners. Without heights it gives z = 0 and a normal straight up.
void tcHeightField::GetHeightAndNormal(P3f& point, P3f& normal) const
{
    Triangle t;
    if (!FindTriangle(point.x, point.y, t))
    {
        point.z = 0.0f;
        normal = P3f(0.0f, 0.0f, 1.0f);
        return;
    }
    // The height is the height query's own, to the last bit.
    GetHeight(point.x, point.y, point.z);
    P3f nBase, nX, nY;
    GetVertexNormal(m_CellSize, m_HeightScale, t.m_Base[0], t.m_Base[1], nBase);
    GetVertexNormal(m_CellSize, m_HeightScale, t.m_XCorner[0], t.m_XCorner[1], nX);
    GetVertexNormal(m_CellSize, m_HeightScale, t.m_YCorner[0], t.m_YCorner[1], nY);
    const float a = t.m_WeightY;
    const float b = t.m_WeightX;
    // The same weights as for a position in the triangle, so the normal runs smoothly from corner
    // to corner. A blend of unit vectors is shorter than 1 when they differ, hence the
    // normalizing.
    normal = (nBase * (1.0f - a - b) + nY * a + nX * b).Normalized();
}

// Gives the flat normal of the one triangle under the point, without blending. It points down,
// unlike GetVertexNormal's: level ground gives (0, 0, -1), which is also the answer without
// heights.
void tcHeightField::GetFaceNormal(const P3f& point, P3f& normal) const
{
    Triangle t;
    if (!FindTriangle(point.x, point.y, t))
    {
        normal = P3f(0.0f, 0.0f, -1.0f);
        return;
    }
    // World positions of the corners: a wrapped neighbour keeps its unwrapped position beside the base.
    const bool upper = t.m_Upper;
    const float cs = m_CellSize;
    // Positions are taken relative to the base corner, as only the edges matter. In the upper
    // triangle both edges run backwards; the two changes of sign cancel in the z of the cross
    // product, so both triangles face the same way.
    const P3f p0(0.0f, 0.0f, Scaled(t.m_Base));
    const P3f p1(0.0f, upper ? -cs : cs, Scaled(t.m_YCorner));
    const P3f p2(upper ? -cs : cs, 0.0f, Scaled(t.m_XCorner));
    normal = (p1 - p0).Cross(p2 - p0).Normalized();
}

// Central differences of the four neighbours, using the cell size and height scale passed in
// rather than the field's own. An index outside the grid, or no heights, gives straight up.
void tcHeightField::GetVertexNormal(float cellSize, float heightScale, int32_t col, int32_t row, P3f& out) const
{
    const int32_t width = int32_t(m_Heights.GetWidth());
    const int32_t height = int32_t(m_Heights.GetHeight());
    if (m_Heights.GetData() == nullptr || col < 0 || row < 0 || col >= width || row >= height)
    {
        out = P3f(0.0f, 0.0f, 1.0f);
        return;
    }
    auto at = [&](int32_t c, int32_t r) { return float(m_Heights.At(uint32_t(c), uint32_t(r))) * heightScale; };
    const float h = at(col, row);
    // A missing neighbour is replaced by the sample itself, while the difference is still halved,
    // so a slope running off the map's edge counts for half there.
    const float left = col > 0 ? at(col - 1, row) : h;
    const float right = col + 1 < width ? at(col + 1, row) : h;
    const float up = row > 0 ? at(col, row - 1) : h;
    const float down = row + 1 < height ? at(col, row + 1) : h;
    // This is (-dh/dx, -dh/dy, 1) multiplied by the squared cell size, which avoids dividing. With
    // a cell of 800, left 0 and right 1600, x is -640000 and z is 640000: a 45 degree slope
    // leaning towards the lower side. As z is positive, the vector cannot have zero length.
    out = P3f(cellSize * (left - right) / 2.0f, cellSize * (up - down) / 2.0f, cellSize * cellSize).Normalized();
}

// Bilinear blend of raw, unscaled samples, with u and v counted in samples and not in world units.
// It differs from the height on the triangles inside a cell. Coordinates that are not finite are
// read as 0, not as outside.
float tcHeightField::SampleRaw(float u, float v) const
{
    const uint32_t width = m_Heights.GetWidth();
    const uint32_t height = m_Heights.GetHeight();
    u = Finite(u);
    v = Finite(v);
    // trunc(u) lies in [0, width) exactly when u lies in (-1, width); testing the float first keeps the
    // conversion defined for any value.
    if (m_Heights.GetData() == nullptr || !(u > -1.0f && u < float(width) && v > -1.0f && v < float(height)))
        return OUTSIDE_SAMPLE;
    const int32_t c = int32_t(u);
    const int32_t r = int32_t(v);
    // Truncation goes towards 0, so for u between -1 and 0 the column is 0 and the fraction is
    // negative: the line through the first two columns is extended backwards.
    const float fu = u - float(c);
    const float fv = v - float(r);
    // Beyond the last sample the blend runs towards the first column or row, as on a repeating
    // map: with 8 columns, u = 7.5 mixes columns 7 and 0.
    const uint32_t c1 = uint32_t(c + 1) % width;
    const uint32_t r1 = uint32_t(r + 1) % height;
    const float h00 = m_Heights.At(uint32_t(c), uint32_t(r));
    const float h01 = m_Heights.At(uint32_t(c), r1);
    const float h10 = m_Heights.At(c1, uint32_t(r));
    const float h11 = m_Heights.At(c1, r1);
    const float top = h00 + (h10 - h00) * fu;
    const float bottom = h01 + (h11 - h01) * fu;
    return top + (bottom - top) * fv;
}

uint16_t tcHeightField::GetRawWrapped(int32_t col, int32_t row) const
{
    // Must precede Wrap, which would divide by zero on an empty grid.
    if (m_Heights.GetData() == nullptr)
        return 0;
    return m_Heights.At(uint32_t(Wrap(col, m_Heights.GetWidth())), uint32_t(Wrap(row, m_Heights.GetHeight())));
}

void tcHeightField::TakeChangeTime()
{
    qkClock* clock = qkGlobals::GetClock();
    // Without a clock the stamp still moves on by one, so a reader comparing it with an earlier
    // value sees a change.
    m_ChangeTime = clock != nullptr ? clock->GetTime() : m_ChangeTime + 1;
}

// Scans the whole grid, so the highest value can also fall, which NoteHeightsChanged cannot bring
// about.
void tcHeightField::RecomputeHighest()
{
    const uint32_t count = m_Heights.GetWidth() * m_Heights.GetHeight();
    uint16_t highest = 0;
    for (uint32_t i = 0; i < count && m_Heights.GetData() != nullptr; ++i)
        highest = std::max(highest, m_Heights[i]);
    m_HighestRaw = highest;
}

// Folds an inclusive rectangle, clipped to the grid, into the highest sample. It can only raise
// that value: after ground is lowered, the stored highest may stay above the real one until
// RecomputeHighest runs. A rectangle entirely off the grid does nothing.
void tcHeightField::NoteHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t width = int32_t(m_Heights.GetWidth());
    const int32_t height = int32_t(m_Heights.GetHeight());
    if (m_Heights.GetData() == nullptr)
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    for (int32_t row = y0; row <= y1; ++row)
        for (int32_t col = x0; col <= x1; ++col)
            m_HighestRaw = std::max(m_HighestRaw, m_Heights.At(uint32_t(col), uint32_t(row)));
}

// The value is in raw units. The samples get it truncated and held to 0..65535, while m_BaseHeight
// keeps it as given.
bool tcHeightField::Reset(uint32_t width, uint32_t height, float value)
{
    m_BaseHeight = value;
    const bool sized = m_Heights.Resize(width, height) && m_Occupation.Resize(width, height);
    const uint16_t raw = uint16_t(std::clamp(Finite(value), 0.0f, 65535.0f));
    if (sized)
    {
        std::fill_n(m_Heights.GetData(), size_t(width) * height, raw);
        std::memset(m_Occupation.GetData(), 0, size_t(width) * height);
    }
    m_HighestRaw = sized ? raw : 0;
    UpdateBounds();
    TakeChangeTime();
    m_LandCount = 0;
    m_LandRatio = 1.0f;
    // Needs the new samples in place, as the slopes are computed from them and the slope grids are
    // resized to match.
    RebuildSlopeMap();
    return sized;
}

// Turns the vertex normals into a steepness per cell, then cleans it with filters so that steep
// and flat areas form solid patches. It resizes the override grid but does not apply it; that is
// left to ApplySlopeOverrides, which must run afterwards because the values here are computed
// afresh.
void tcHeightField::RebuildSlopeMap()
{
    const uint32_t width = m_Heights.GetWidth();
    const uint32_t height = m_Heights.GetHeight();
    if (m_SlopeMap.GetWidth() != width || m_SlopeMap.GetHeight() != height || m_Overrides.GetWidth() != width ||
        m_Overrides.GetHeight() != height)
    {
        // A grown map's new cells start at zero; kept cells keep their values.
        const uint32_t oldSlope = m_SlopeMap.GetWidth() * m_SlopeMap.GetHeight();
        const uint32_t oldOverrides = m_Overrides.GetWidth() * m_Overrides.GetHeight();
        const uint32_t cells = width * height;
        if (m_SlopeMap.Resize(width, height) && cells > oldSlope)
            std::fill(m_SlopeMap.GetData() + oldSlope, m_SlopeMap.GetData() + cells, 0.0f);
        if (m_Overrides.Resize(width, height) && cells > oldOverrides)
            std::memset(m_Overrides.GetData() + oldOverrides, 0, cells - oldOverrides);
    }
    if (m_Heights.GetData() == nullptr || m_SlopeMap.GetData() == nullptr || width < 2 || height < 2)
        return;
    float* slope = m_SlopeMap.GetData();
    for (uint32_t row = 1; row + 1 < height; ++row)
        for (uint32_t col = 1; col + 1 < width; ++col)
        {
            P3f normal;
            GetVertexNormal(m_CellSize, m_HeightScale, int32_t(col), int32_t(row), normal);
            // The floor of 0.75 sets the scale's top: a level cell gives 0, nz = 0.9 gives 0.1 *
            // 1020 = 102, and anything steeper than about 41 degrees gives 255.
            const float nz = std::max(normal.z, 0.75f);
            slope[col + row * width] = (1.0f - nz) * 255.0f * 4.0f;
        }
    // The border has no slope of its own and borrows from its inner neighbour, or the filters
    // would draw leftover values into the map. Rows go first and columns second, so the corners
    // end up with the nearest inner cell's value.
    std::memcpy(slope, slope + width, width * sizeof(float));
    std::memcpy(slope + (height - 1) * width, slope + (height - 2) * width, width * sizeof(float));
    for (uint32_t row = 0; row < height; ++row)
    {
        slope[row * width] = slope[1 + row * width];
        slope[width - 1 + row * width] = slope[width - 2 + row * width];
    }
    std::vector<float> scratch(size_t(width) * height);
    // Two maxima and two minima close flat gaps up to four cells wide between steep cells; the
    // further minimum and maximum then remove steep specks less than three cells wide. The order
    // matters: swapping the stages would erase thin steep ridges before the gaps between them
    // could close.
    Filter<true>(slope, scratch.data(), width, height);
    Filter<true>(slope, scratch.data(), width, height);
    Filter<false>(slope, scratch.data(), width, height);
    Filter<false>(slope, scratch.data(), width, height);
    Filter<false>(slope, scratch.data(), width, height);
    Filter<true>(slope, scratch.data(), width, height);
    // The borrowed border values have served the filters; the outermost ring finally holds 0, and
    // ApplySlopeOverrides leaves it alone.
    for (uint32_t col = 0; col < width; ++col)
        slope[col] = slope[col + (height - 1) * width] = 0.0f;
    for (uint32_t row = 0; row < height; ++row)
        slope[row * width] = slope[width - 1 + row * width] = 0.0f;
}

void tcHeightField::ApplySlopeOverrides(bool recompute)
{
    const uint32_t width = m_SlopeMap.GetWidth();
    const uint32_t height = m_SlopeMap.GetHeight();
    if (m_SlopeMap.GetData() != nullptr && m_Overrides.GetData() != nullptr && width == m_Overrides.GetWidth() &&
        height == m_Overrides.GetHeight())
    {
        const float threshold = m_SlopeMax;
        for (uint32_t row = 1; row + 1 < height; ++row)
            for (uint32_t col = 1; col + 1 < width; ++col)
            {
                float& value = m_SlopeMap.At(col, row);
                // 1 forces the cell above the threshold, 2 forces it below, and other values leave
                // it as computed. With a threshold of 100, an override of 1 turns 60 into 101 but
                // keeps 140, and an override of 2 turns 140 into 99. A value equal to the
                // threshold is moved too, so the result is strictly on one side.
                const uint8_t override = m_Overrides.At(col, row);
                if (override == 1 && value <= threshold)
                    value = threshold + 1.0f;
                else if (override == 2 && value >= threshold)
                {
                    // Tries the cell's own unfiltered slope first: a cell that the filters made
                    // steep gets its real value back if that lies below the threshold, and is
                    // forced to threshold - 1 only if it does not.
                    if (recompute)
                    {
                        P3f normal;
                        GetVertexNormal(m_CellSize, m_HeightScale, int32_t(col), int32_t(row), normal);
                        value = (1.0f - std::max(normal.z, 0.75f)) * 255.0f * 4.0f;
                    }
                    if (value >= threshold)
                        value = threshold - 1.0f;
                }
            }
    }
    TakeChangeTime();
}

void tcHeightField::RebuildSlopeMapClearOverrides()
{
    // The rebuild comes first because it may resize the override grid; it does not read the
    // overrides, so clearing them afterwards is enough.
    RebuildSlopeMap();
    if (m_Overrides.GetData() != nullptr)
        std::memset(m_Overrides.GetData(), 0, size_t(m_Overrides.GetWidth()) * m_Overrides.GetHeight());
    TakeChangeTime();
}

void tcHeightField::RebuildSlopeMapWithOverrides()
{
    RebuildSlopeMap();
    // This also takes the change time, which RebuildSlopeMap does not do by itself.
    ApplySlopeOverrides(false);
}

void tcHeightField::CountLand()
{
    const uint32_t count = m_Heights.GetWidth() * m_Heights.GetHeight();
    uint32_t land = 0;
    // A sample exactly at LAND_LEVEL does not count as land.
    for (uint32_t i = 0; i < count && m_Heights.GetData() != nullptr; ++i)
        land += m_Heights[i] > LAND_LEVEL ? 1u : 0u;
    m_LandCount = land;
    m_LandRatio = count > 0 ? float(land) / float(count) : 1.0f;
}

// Writes or reads version, land count, size, occupation, size again, base height, heights and
// overrides, in that order. Older versions lack some of these parts, so the reading half chooses
// by version and then brings the data to the present form. Modes other than the two reading ones
// write.
bool tcHeightField::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool reading = mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3;
    if (!reading)
    {
        uint32_t version = VERSION;
        uint32_t width = m_Heights.GetWidth();
        uint32_t height = m_Heights.GetHeight();
        const uint32_t cells = width * height;
        // The chained conditions stop at the first failed write, and their order is the format: it
        // must match the order of the reads below.
        bool ok = Transfer(stream, false, &version, 4, 1) && Transfer(stream, false, &m_LandCount, 4, 1) &&
                  Transfer(stream, false, &width, 4, 1) && Transfer(stream, false, &height, 4, 1);
        // A grid the memory manager could not give is saved as zeros of the stored size.
        std::vector<uint8_t> zeros(m_Occupation.GetData() == nullptr || m_Overrides.GetData() == nullptr ? cells : 0);
        ok = ok && Transfer(stream, false, m_Occupation.GetData() ? m_Occupation.GetData() : zeros.data(), 1, cells);
        ok = ok && Transfer(stream, false, &width, 4, 1) && Transfer(stream, false, &height, 4, 1) &&
             Transfer(stream, false, &m_BaseHeight, 4, 1) && Transfer(stream, false, m_Heights.GetData(), 2, cells);
        ok = ok && Transfer(stream, false, m_Overrides.GetData() ? m_Overrides.GetData() : zeros.data(), 1, cells);
        return ok;
    }

    // Reading: the whole block is checked and read aside before anything of the field changes.
    uint32_t version = 0;
    if (!Transfer(stream, true, &version, 4, 1))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the block ends before its version");
        return false;
    }
    if (version < 1 || version > VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: unknown version %u", version);
        return false;
    }
    ReadBlock block;
    auto readSize = [&](uint32_t& width, uint32_t& height) {
        if (!Transfer(stream, true, &width, 4, 1) || !Transfer(stream, true, &height, 4, 1))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the block ends inside a grid size");
            return false;
        }
        if (width < MIN_SIDE || width > MAX_SIDE || height < MIN_SIDE || height > MAX_SIDE)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: a grid of %u x %u samples is out of range", width, height);
            return false;
        }
        // An expected width of 0 means that no map size was set, so any size within the limits is
        // accepted.
        if (m_ExpectedWidth != 0 && (width != m_ExpectedWidth || height != m_ExpectedHeight))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: a grid of %u x %u samples on a map of %u x %u", width, height,
                     m_ExpectedWidth, m_ExpectedHeight);
            return false;
        }
        if (block.m_Width != 0 && (width != block.m_Width || height != block.m_Height))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the grids of the block differ in size");
            return false;
        }
        block.m_Width = width;
        block.m_Height = height;
        return true;
    };
    auto readGrid = [&](auto& grid, uint32_t elementSize, const char* name) {
        const uint32_t cells = block.m_Width * block.m_Height;
        // Checked in 64 bits and before the resize, so a damaged size fails here instead of
        // allocating memory for data the stream does not hold.
        if (uint64_t(cells) * elementSize > stream.GetRemaining())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the %s grid goes beyond the end of the block", name);
            return false;
        }
        grid.resize(cells);
        return Transfer(stream, true, grid.data(), elementSize, cells);
    };
    if (version == 5 && !Transfer(stream, true, &block.m_LandCount, 4, 1))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the block ends before its land count");
        return false;
    }
    // Versions 1 and 2 have no occupation grid.
    if (version >= 3)
    {
        if (!readSize(block.m_Width, block.m_Height) || !readGrid(block.m_Occupation, 1, "occupation"))
            return false;
        block.m_HasOccupation = true;
    }
    // For versions 1 and 2 this is the first size in the block and becomes the block's own; from
    // version 3 on it must repeat the occupation grid's.
    uint32_t width = 0, height = 0;
    if (!readSize(width, height))
        return false;
    if (version >= 2)
    {
        if (!Transfer(stream, true, &block.m_BaseHeight, 4, 1))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "tcHeightField: the block ends before its base height");
            return false;
        }
        block.m_HasBaseHeight = true;
    }
    if (!readGrid(block.m_Heights, 2, "height"))
        return false;
    if (version >= 2)
    {
        if (!readGrid(block.m_Overrides, 1, "override"))
            return false;
        block.m_HasOverrides = true;
    }

    // The block is whole: it replaces the grids.
    const uint32_t cells = block.m_Width * block.m_Height;
    const bool resized = m_Heights.Resize(block.m_Width, block.m_Height) &&
                         m_Occupation.Resize(block.m_Width, block.m_Height) &&
                         m_Overrides.Resize(block.m_Width, block.m_Height);
    // The query's clamp follows the heights' size, whatever became of the other grids.
    UpdateBounds();
    // No copy may run unless all three grids have the new size, since each copy below writes a
    // full count of cells.
    if (!resized)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "tcHeightField: no memory for a grid of %u x %u samples", block.m_Width,
                 block.m_Height);
        return false;
    }
    std::memcpy(m_Heights.GetData(), block.m_Heights.data(), cells * sizeof(uint16_t));
    if (block.m_HasBaseHeight)
        m_BaseHeight = block.m_BaseHeight;
    if (block.m_HasOccupation)
        std::memcpy(m_Occupation.GetData(), block.m_Occupation.data(), cells);
    else
        std::memset(m_Occupation.GetData(), 0, cells);
    // For version 4 and later this is the final slope map. Versions 2 and 3 build it again further
    // down, once their heights have been rescaled.
    if (block.m_HasOverrides)
    {
        std::memcpy(m_Overrides.GetData(), block.m_Overrides.data(), cells);
        RebuildSlopeMap();
        ApplySlopeOverrides(false);
    }
    // Versions before 4 hold heights at four times the present scale: a stored 4000 becomes 1000,
    // and the base height is quartered to match.
    if (version < 4)
    {
        m_BaseHeight *= 0.25f;
        for (uint32_t i = 0; i < cells; ++i)
            m_Heights[i] = uint16_t(m_Heights[i] >> 2);
    }
    // Must follow the rescaling, as slopes taken from heights four times too large would be far
    // too steep. Version 1 has no overrides, so the grid is cleared rather than left with the
    // previous map's marks.
    if (!block.m_HasOverrides)
        RebuildSlopeMapClearOverrides();
    else if (version < 4)
        RebuildSlopeMapWithOverrides();
    // Versions without a saved count are counted from the samples, which have to be rescaled by
    // now because LAND_LEVEL applies to the present scale. A saved count is held to the number of
    // cells so that the ratio cannot exceed 1.
    if (version == 5)
    {
        // The saved count gives the ratio too: a ratio left at the reset's 1.0 would misstate every per-area
        // value of the city until the next count.
        m_LandCount = std::min(block.m_LandCount, cells);
        m_LandRatio = float(m_LandCount) / float(cells);
    }
    else
        CountLand();
    // The highest sample is not part of the block, so it is found again from the final heights.
    RecomputeHighest();
    return true;
}
