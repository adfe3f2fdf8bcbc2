// entFootprintRectTerrain: the terrain operations of the footprint rectangle, cell by cell under it.
#include "entFootprintRect.h"

#include "entPosingHooks.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcWaterModule.h"

#include <algorithm>
#include <cmath>

namespace {

// Works on the height-field cells under an oriented rectangle: it marks them, cuts or levels the
// ground, prices the earthwork and tests water, soil and slope. GetCellRange gives an upright
// block of cells clipped to the grid, and CellIn then picks those that the turned rectangle really
// covers. Heights are stored as raw 16-bit steps, and the field's height scale turns them into
// world heights. Operations that change heights end in NotifyRegions. Without a height field the
// changing operations do nothing, the cost is 0 and the tests pass.
uint16_t ClampRaw(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value >= 65535.0f ? uint16_t(65535) : uint16_t(value);
}

} // namespace

entFootprintRect::Terrain entFootprintRect::Terrain::Current()
{
    Terrain terrain;
    const tcTerrainController* controller = tcTerrainController::Get();
    if (controller == nullptr)
        return terrain;
    // The soil grid and the water level are filled in only when their modules exist; otherwise the
    // grid stays null and the level 0.
    terrain.m_Field = controller->GetHeightField();
    if (controller->GetTerrainModule() != nullptr)
        terrain.m_Info = controller->GetTerrainModule()->GetInfoMap();
    if (controller->GetWaterModule() != nullptr)
        terrain.m_WaterLevel = controller->GetWaterModule()->GetWaterLevel();
    return terrain;
}

entFootprintRect::CellRange entFootprintRect::GetCellRange(const tcHeightField& field, float margin) const
{
    // The range starts out empty, so each early return below gives the callers loops that do not
    // run.
    CellRange range;
    const float cell = field.GetCellSize();
    const int32_t width = int32_t(field.GetGridWidth());
    const int32_t height = int32_t(field.GetGridHeight());
    if (!(cell > 0.0f) || width == 0 || height == 0)
        return range;
    P2f corners[4];
    GetCornersGrown(margin, corners);
    int32_t minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    for (const P2f& c : corners)
    {
        // A corner that is not a finite number, or far beyond any grid, covers nothing.
        const float fx = c.x / cell;
        const float fy = c.y / cell;
        // This must come before the conversions below, because turning a NaN or a float beyond the
        // int32 range into an integer is undefined.
        if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1.0e6f || std::fabs(fy) > 1.0e6f)
            return range;
        const int32_t ix = int32_t(fx);
        const int32_t iy = int32_t(fy);
        minX = std::min(minX, ix);
        minY = std::min(minY, iy);
        // The upper end takes one cell more because the division is cut down. With cell size 8,
        // corners from 10 to 30 give indices 1 to 4; CellIn later drops 1 (at 8) and 4 (at 32)
        // when no margin is asked.
        maxX = std::max(maxX, ix + 1);
        maxY = std::max(maxY, iy + 1);
    }
    // A rectangle wholly off the grid comes out with min above max, which counts as empty.
    range.m_MinX = std::max(minX, 0);
    range.m_MinY = std::max(minY, 0);
    range.m_MaxX = std::min(maxX, width - 1);
    range.m_MaxY = std::min(maxY, height - 1);
    return range;
}

// Tests the cell's lower corner, at index times cell size, and not its middle. With width 10 and
// margin 2, distances along U from -2 to 12 pass, edges included.
bool entFootprintRect::CellIn(const tcHeightField& field, int32_t i, int32_t j, float margin) const
{
    const float cell = field.GetCellSize();
    const P2f d = P2f(float(i) * cell, float(j) * cell) - m_Origin;
    const float u = d.Dot(m_U);
    const float v = d.Dot(m_V);
    return u >= -margin && u <= m_Width + margin && v >= -margin && v <= m_Depth + margin;
}

// The field must not be null here; the callers return before this point when there is none.
void entFootprintRect::NotifyRegions(const Terrain& terrain, const CellRange& range)
{
    if (range.IsEmpty())
        return;
    terrain.m_Field->NoteHeightsChanged(range.m_MinX, range.m_MinY, range.m_MaxX, range.m_MaxY);
    // The flag holds back only the terrain controller and the forests. The height field itself has
    // been told by now in either case.
    if (!terrain.m_NotifyRegions)
        return;
    if (tcTerrainController* controller = tcTerrainController::Get())
        controller->OnHeightsChanged(range.m_MinX, range.m_MinY, range.m_MaxX, range.m_MaxY, true);
    entGetPosingHooks().m_ForestRegionChanged(range.m_MinX, range.m_MinY, range.m_MaxX, range.m_MaxY);
}

void entFootprintRect::MarkCells(const Terrain& terrain, uint8_t value, float margin) const
{
    if (terrain.m_Field == nullptr)
        return;
    // A mark has an effect on Flatten later: it may still lower a cell whose mark is not zero, but
    // not raise it. Writing 0 lifts that limit.
    qmArray2<uint8_t>& mask = terrain.m_Field->GetOccupationMap();
    const CellRange range = GetCellRange(*terrain.m_Field, margin);
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
            if (CellIn(*terrain.m_Field, i, j, 0.0f))
                mask.At(uint32_t(i), uint32_t(j)) = value;
}

void entFootprintRect::CarveAlongRoad(const Terrain& terrain, const srdMeshSegment& segment, float lift) const
{
    if (terrain.m_Field == nullptr || segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return;
    tcHeightField& field = *terrain.m_Field;
    const P3f& a = segment.GetStart()->GetPosition();
    const P3f& b = segment.GetEnd()->GetPosition();
    const P2f axis(b.x - a.x, b.y - a.y);
    const float length = axis.Length();
    const P2f dir = length > 0.0f ? axis * (1.0f / length) : P2f(1.0f, 0.0f);
    const float cell = field.GetCellSize();
    const float scale = field.GetHeightScale();
    const CellRange range = GetCellRange(field, 0.0f);
    bool changed = false;
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, 0.0f))
                continue;
            // The distance along the road is held between its ends, so a cell beside or past an
            // end takes that end's height. On a road from (0, 0) to (100, 0), the corner (110, 5)
            // gives 110 and is read at 100. A segment without length is read at 0.
            const float t = std::clamp((P2f(float(i) * cell, float(j) * cell) - P2f(a.x, a.y)).Dot(dir), 0.0f, length);
            // ClampRaw drops the fraction and keeps the result within 0 to 65535; a NaN becomes 0.
            // Height 12.3 with no lift and scale 0.5 gives 24.6 and is stored as 24.
            const uint16_t raw = ClampRaw((segment.GetHeightAt(t, false) + lift) / scale);
            uint16_t& h = field.GetHeights().At(uint32_t(i), uint32_t(j));
            // Ground is only cut down to the road, not filled up to it; a cell already lower keeps
            // its height.
            if (raw < h)
            {
                h = raw;
                changed = true;
            }
        }
    if (changed)
        NotifyRegions(terrain, range);
}

void entFootprintRect::Flatten(const Terrain& terrain, float margin, float smoothing, float height) const
{
    if (terrain.m_Field == nullptr)
        return;
    tcHeightField& field = *terrain.m_Field;
    qmArray2<uint16_t>& heights = field.GetHeights();
    qmArray2<uint8_t>& mask = field.GetOccupationMap();
    const int32_t width = int32_t(field.GetGridWidth());
    const int32_t gridHeight = int32_t(field.GetGridHeight());
    const CellRange range = GetCellRange(field, margin);
    const int32_t water = terrain.m_WaterLevel;
    // A negative height asks for the average of the ground under the grown rectangle in place of a
    // given level.
    const bool byAverage = height < 0.0f;
    int32_t target = 0;
    if (!byAverage)
        target = ClampRaw(height / field.GetHeightScale());
    else
    {
        // Sums in 64 bits: at the greatest height, some 32,768 cells would already overflow a
        // signed 32-bit sum.
        int64_t sum = 0, count = 0;
        for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
            for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
                if (CellIn(field, i, j, margin))
                {
                    sum += heights.At(uint32_t(i), uint32_t(j));
                    ++count;
                }
        // Without a cell corner under the rectangle there is no average: the ground stays as it is.
        if (count == 0)
            return;
        target = int32_t(sum / count);
        // The averaged level is kept at least 400 raw steps above the water. With water at 1000,
        // an average of 1200 becomes 1400.
        target = std::min(std::max(target, water + 400), 65535);
    }
    // Level the rectangle itself.
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, 0.0f))
                continue;
            uint16_t& h = heights.At(uint32_t(i), uint32_t(j));
            // When levelling by average, cells at or under the water level are left alone. A given
            // height levels them as well.
            if (byAverage && int32_t(h) <= water)
                continue;
            // With target 500, a marked cell at 450 stays and one at 600 comes down to 500, while
            // an unmarked cell takes 500 either way.
            if (mask.At(uint32_t(i), uint32_t(j)) == 0 || int32_t(h) >= target)
                h = uint16_t(target);
        }
    // Smooth the grown rectangle towards the mean of the eight neighbours.
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, margin))
                continue;
            // The smoothing writes into the grid it reads from, so neighbours visited earlier
            // already carry their new heights. Changing the order of the walk changes the result.
            uint16_t& h = heights.At(uint32_t(i), uint32_t(j));
            if (byAverage && int32_t(h) < water)
                continue;
            int32_t sum = 0;
            for (int32_t dj = -1; dj <= 1; ++dj)
                for (int32_t di = -1; di <= 1; ++di)
                {
                    if (di == 0 && dj == 0)
                        continue;
                    const int32_t ni = i + di, nj = j + dj;
                    const bool inside = ni >= 0 && nj >= 0 && ni < width && nj < gridHeight;
                    // A neighbour off the grid counts as the cell's own height, so the map's edge
                    // pulls neither up nor down.
                    sum += inside ? heights.At(uint32_t(ni), uint32_t(nj)) : h;
                }
            // With a height of 100 and neighbours that add up to 880, the mean is 110 and s is 10;
            // a smoothing of 0.5 raises the cell by 5 to 105.
            const float s = float(sum) / 8.0f - float(h);
            // The change is bounded by the height range before it becomes an integer, whatever the smoothing.
            const float wanted = smoothing * s;
            const int32_t change = std::isfinite(wanted) ? int32_t(std::clamp(wanted, -65535.0f, 65535.0f)) : 0;
            // Marked cells take only a change of zero or less, the same rule as in the levelling
            // above.
            if (mask.At(uint32_t(i), uint32_t(j)) == 0 || change < 1)
                h = uint16_t(std::clamp(int32_t(h) + change, 0, 65535));
        }
    NotifyRegions(terrain, range);
}

void entFootprintRect::LowerUnderPolygon(const Terrain& terrain, const P2f* points, uint32_t count, float margin,
                                         float level) const
{
    if (terrain.m_Field == nullptr)
        return;
    tcHeightField& field = *terrain.m_Field;
    const float cell = field.GetCellSize();
    // The ground goes 10 world units below the level asked for. Level 30 with scale 0.5 gives 40
    // raw steps; a level under 10 ends at 0.
    const uint16_t target = ClampRaw((level - 10.0f) / field.GetHeightScale());
    const CellRange range = GetCellRange(field, margin);
    bool changed = false;
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, margin))
                continue;
            // The polygon, in world coordinates, only narrows the choice: its parts outside the
            // grown rectangle are not lowered. Null points take every cell of the grown rectangle.
            if (points != nullptr &&
                !IsPointInPointList(points, int32_t(count), P2f(float(i) * cell, float(j) * cell), true))
                continue;
            uint16_t& h = field.GetHeights().At(uint32_t(i), uint32_t(j));
            if (target < h)
            {
                h = target;
                changed = true;
            }
        }
    // Without a lowered cell nobody is told, which spares the region updates when the ground was
    // already deep enough.
    if (changed)
        NotifyRegions(terrain, range);
}

void entFootprintRect::LowerUnder(const Terrain& terrain, float margin, float level) const
{
    // A null polygon makes the shared routine skip its point test.
    LowerUnderPolygon(terrain, nullptr, 0, margin, level);
}

float entFootprintRect::EarthworkCost(const Terrain& terrain, float level, float factor) const
{
    if (terrain.m_Field == nullptr)
        return 0.0f;
    const tcHeightField& field = *terrain.m_Field;
    const float scale = field.GetHeightScale();
    const float cell = field.GetCellSize();
    // Uses the same 10 units below the level as the lowering, but as a float that is neither
    // rounded nor clamped.
    const float target = (level - 10.0f) / scale;
    const CellRange range = GetCellRange(field, 0.0f);
    float cost = 0.0f;
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
            if (CellIn(field, i, j, 0.0f))
            {
                const float h = field.GetHeights().At(uint32_t(i), uint32_t(j));
                // Cutting and filling cost the same. With scale 0.5, cell size 8, level 30 and
                // factor 2, a cell at 60 lies 20 steps or 10 units above the target 40, and adds
                // 10 * 2 * 800 / 8 = 2000. The cell size cannot be zero here, since the range
                // would then be empty.
                cost += std::fabs(h - target) * scale * factor * 800.0f / cell;
            }
    return cost;
}

bool entFootprintRect::IsAboveWater(const Terrain& terrain, float margin) const
{
    if (terrain.m_Field == nullptr)
        return true;
    const tcHeightField& field = *terrain.m_Field;
    const CellRange range = GetCellRange(field, margin);
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
            if (CellIn(field, i, j, margin) && field.GetHeights().At(uint32_t(i), uint32_t(j)) < terrain.m_WaterLevel)
                return false;
    return true;
}

bool entFootprintRect::CheckSoil(const Terrain& terrain, const qkVector<uint32_t>& invalidSoils, float margin,
                                 int32_t minCells, int32_t strict, float* outAverage, int32_t* outFlag) const
{
    if (terrain.m_Field == nullptr)
        return true;
    const tcHeightField& field = *terrain.m_Field;
    const qmArray2<uint8_t>* soil = terrain.m_Info != nullptr ? &terrain.m_Info->GetSoilMap() : nullptr;
    // The soil map is read with the height field's indices, so one of another size is not used.
    const bool soilFits = soil != nullptr && soil->GetData() != nullptr && soil->GetWidth() == field.GetGridWidth() &&
                          soil->GetHeight() == field.GetGridHeight();
    const CellRange range = GetCellRange(field, margin);
    int32_t tested = 0;
    bool failed = false;
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, margin))
                continue;
            ++tested;
            // Without a usable soil map each cell gets 0xFFFFFFFF, which passes as long as the
            // list does not hold that value.
            const uint32_t kind = soilFits ? soil->At(uint32_t(i), uint32_t(j)) : 0xFFFFFFFFu;
            if (std::find(invalidSoils.begin(), invalidSoils.end(), kind) == invalidSoils.end())
                continue;
            // A caller that gives no flag gets its answer at the first bad cell. With a flag the
            // walk goes on to the end and the flag is then set to 0; on success the flag is not
            // written.
            if (outFlag == nullptr)
                return false;
            failed = true;
        }
    if (failed)
    {
        *outFlag = 0;
        return false;
    }
    // With minCells at -1 neither the count nor strict has a say.
    if (minCells != -1 && (tested < minCells || strict != 0))
        return false;
    if (outAverage != nullptr && tested > 0)
        *outAverage = 0.0f;
    return true;
}

bool entFootprintRect::CheckSlope(const Terrain& terrain, float maxAngle, float margin) const
{
    if (terrain.m_Field == nullptr)
        return true;
    const tcHeightField& field = *terrain.m_Field;
    // The angle is in radians. The steeper the ground, the smaller the upward part of its normal,
    // so comparing with the cosine spares an arc cosine per cell. A limit of 30 degrees gives
    // about 0.866, and a unit normal with z 0.8, some 37 degrees, fails.
    const float limit = std::cos(maxAngle);
    const CellRange range = GetCellRange(field, margin);
    for (int32_t j = range.m_MinY; j <= range.m_MaxY; ++j)
        for (int32_t i = range.m_MinX; i <= range.m_MaxX; ++i)
        {
            if (!CellIn(field, i, j, margin))
                continue;
            P3f normal;
            field.GetVertexNormal(field.GetCellSize(), field.GetHeightScale(), i, j, normal);
            if (normal.z < limit)
                return false;
        }
    return true;
}
