// tcTerrainModule: the height field's reset, saving, steepness update and ray marches.
#include "tcTerrainModule.h"

#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qmRay.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns NaN and the infinities into 0, so that the march starts from numbers its comparisons can
// order.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

P3f Finite(const P3f& p)
{
    return P3f(Finite(p.x), Finite(p.y), Finite(p.z));
}

// Samples the steepness groups read: the z of the vertex normal below which ground is steep.
constexpr float s_SteepNormalZ = 0.75f;

} // namespace

tcTerrainModule::tcTerrainModule(tcTerrainController* controller) : wdModuleBase(controller), m_Terrain(controller) {}

// Covers a module destroyed without Shutdown. After Shutdown both pointers are null here, so
// nothing is freed twice.
tcTerrainModule::~tcTerrainModule()
{
    qkDELETE(m_HeightField);
    qkDELETE(m_InfoMap);
}

// Objects left from an earlier Ignite are reused and reset. Both grids take the same cell counts,
// which lets one column and row address the same sample in the height field and in the info map.
bool tcTerrainModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    if (m_HeightField == nullptr)
        m_HeightField = qkNEW(0, tcHeightField);
    qkINI* settings = fwkGetGlobalSettings();
    // The path finding's threshold, which the slope overrides push values across.
    m_HeightField->SetSlopeMax(settings != nullptr ? settings->GetFloat("PARAM_PATHFINDING", "SlopeMax", 500.0f)
                                                   : 500.0f);
    m_HeightField->SetGeometry(d.m_CellSize, d.m_HeightScale);
    m_HeightField->Reset(d.m_CellsX, d.m_CellsY, tcHeightField::DEFAULT_BASE_HEIGHT);
    if (m_InfoMap == nullptr)
        m_InfoMap = qkNEW(0, tcTerrainInfoMap);
    m_InfoMap->Init(d.m_CellsX, d.m_CellsY, settings);
    return true;
}

bool tcTerrainModule::Shutdown()
{
    qkDELETE(m_HeightField);
    m_HeightField = nullptr;
    qkDELETE(m_InfoMap);
    m_InfoMap = nullptr;
    return wdModuleBase::Shutdown();
}

// Returns both grids to the current map dimensions, but leaves the slope threshold and the soil
// colours as Ignite read them from the settings.
void tcTerrainModule::Reset()
{
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    if (m_HeightField != nullptr)
    {
        m_HeightField->SetGeometry(d.m_CellSize, d.m_HeightScale);
        m_HeightField->Reset(d.m_CellsX, d.m_CellsY, tcHeightField::DEFAULT_BASE_HEIGHT);
    }
    if (m_InfoMap != nullptr)
        m_InfoMap->Reset(d.m_CellsX, d.m_CellsY);
}

// The height field comes first in the stream and the info map follows; a failure of the first
// leaves the second untouched. Both get the terrain's size beforehand, so that a block saved for
// other dimensions can be told apart while reading.
bool tcTerrainModule::Serialize(qkStreamIO& stream)
{
    if (m_HeightField == nullptr || m_InfoMap == nullptr)
        return false;
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    m_HeightField->SetGeometry(d.m_CellSize, d.m_HeightScale);
    m_HeightField->SetExpectedSize(d.m_CellsX, d.m_CellsY);
    m_InfoMap->SetExpectedSize(d.m_CellsX, d.m_CellsY);
    return m_HeightField->Serialize(stream) && m_InfoMap->Serialize(stream);
}

// Works on an inclusive rectangle of samples in two passes: the first writes the group bytes from
// the slope, the second, with retype and a shader module, changes the layers of steep samples. The
// second reads the groups that the first has just written, so their order matters.
void tcTerrainModule::UpdateSteepness(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool retype, uint16_t waterLevel,
                                      tcTerrainShaderModule* shader)
{
    if (m_HeightField == nullptr || m_InfoMap == nullptr)
        return;
    qmArray2<uint8_t>& groups = m_InfoMap->GetGroupMap();
    const qmArray2<uint16_t>& heights = m_HeightField->GetHeights();
    // The smaller side of the two grids, so that an index is valid in both.
    const int32_t width = int32_t(std::min(groups.GetWidth(), heights.GetWidth()));
    const int32_t height = int32_t(std::min(groups.GetHeight(), heights.GetHeight()));
    if (groups.GetData() == nullptr || heights.GetData() == nullptr || width == 0 || height == 0)
        return;
    const tcMapDimensions& d = m_Terrain->GetDimensions();
    // The height field gets the rectangle as passed in, before it is clamped and before the
    // normals are asked for.
    m_HeightField->NoteHeightsChanged(x0, y0, x1, y1);
    // A rectangle wholly beside the map leaves the loops empty: x0 = 300 on a 256 wide map gives
    // cx0 = 300 and cx1 = 255.
    const int32_t cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int32_t cx1 = std::min(x1, width - 1), cy1 = std::min(y1, height - 1);
    for (int32_t row = cy0; row <= cy1; ++row)
        for (int32_t col = cx0; col <= cx1; ++col)
        {
            // Raw samples compare with the raw water level.
            uint8_t steep = 0;
            // Samples under the water level stay in group 0 whatever their slope. With a level of
            // 0 no sample is under water and the slope decides everywhere.
            if (heights.At(uint32_t(col), uint32_t(row)) >= waterLevel)
            {
                P3f normal;
                m_HeightField->GetVertexNormal(d.m_CellSize, d.m_HeightScale, col, row, normal);
                // For a normal of unit length, 0.75 corresponds to a slope of about 41 degrees;
                // exactly 0.75 still counts as flat.
                steep = normal.z < s_SteepNormalZ ? 1 : 0;
            }
            groups.At(uint32_t(col), uint32_t(row)) = steep;
        }
    if (retype && shader != nullptr)
    {
        qmArray2<uint8_t>& splatting = m_InfoMap->GetSplattingMap();
        // Retyping reaches two samples further on each side than the group pass, so columns 10 to
        // 12 become 8 to 14. The groups in that border are those of earlier updates.
        const int32_t rx0 = std::max(x0 - 2, 0), ry0 = std::max(y0 - 2, 0);
        const int32_t rx1 = std::min(x1 + 2, width - 1), ry1 = std::min(y1 + 2, height - 1);
        for (int32_t row = ry0; row <= ry1 && splatting.GetData() != nullptr; ++row)
            for (int32_t col = rx0; col <= rx1; ++col)
            {
                if (groups.At(uint32_t(col), uint32_t(row)) != 1)
                    continue;
                uint8_t& byte = splatting.At(uint32_t(col), uint32_t(row));
                // The shift drops the variant bit: byte 7 is layer 3, variant 1.
                const tcTerrainShaderBase* layer = shader->FindLayer(tcTerrainShaderBase::GROUP_ROCK, byte >> 1);
                if (layer == nullptr || layer->m_Mapping == 0)
                    continue;
                // Replaces a steep layer that has another mapping with one of mapping 0 and keeps
                // the variant bit: byte 7 with a replacement of index 5 becomes 11. When no
                // replacement is found the byte stays.
                if (const tcTerrainShaderBase* flat =
                        shader->FindLayerWithMapping(tcTerrainShaderBase::GROUP_ROCK, byte >> 1, 0))
                    byte = uint8_t((flat->m_Index << 1) | (byte & 1));
            }
    }
    // Set even when no byte got a new value; the early returns above leave the flag alone.
    m_InfoMap->MarkChanged();
}

bool tcTerrainModule::RayMarch(qmRay& ray, P3f& out) const
{
    return March(ray, out, nullptr, 0.0f);
}

bool tcTerrainModule::RayCast(qmRay& ray, P3f& out, bool& hitWater, float waterLevel) const
{
    // Set here because March can return before it takes its first sample.
    hitWater = false;
    return March(ray, out, &hitWater, waterLevel);
}

// Samples the ground in steps of one cell until a sample lies above the ray, goes back one step
// and continues in steps of length 1 until that happens again. The point returned is the last one
// before the second hit, so it lies just in front of the surface. Except on some early exits,
// ray.m_Direction is overwritten with the last step, whose length is the cell size or 1.
bool tcTerrainModule::March(qmRay& ray, P3f& out, bool* hitWater, float waterLevel) const
{
    P3f point = Finite(ray.m_Origin);
    const P3f direction = Finite(ray.m_Direction);
    out = point;
    // A zero direction never moves, also in the cast against the water.
    if (m_HeightField == nullptr || direction.LengthSquared() == 0.0f)
        return false;
    const float cs = m_HeightField->GetCellSize();
    const float width = float(m_HeightField->GetGridWidth());
    const float height = float(m_HeightField->GetGridHeight());
    const float water = hitWater != nullptr ? Finite(waterLevel) : tcHeightField::OUTSIDE_SAMPLE;
    // Nothing lies above the highest sample (or the water): a ray there that does not descend ends.
    const float highest = std::max(float(m_HeightField->GetHighestRaw()), water);
    P3f step = direction.Normalized() * cs;
    bool refined = false;

    // A bound on the steps: reaching the map from the origin, crossing it, and the refinement in unit steps.
    // It only ends rays whose positions no longer change in float precision.
    const float sizeX = width * cs, sizeY = height * cs;
    const float reach = std::fabs(point.x - std::clamp(point.x, 0.0f, sizeX)) +
                        std::fabs(point.y - std::clamp(point.y, 0.0f, sizeY)) +
                        std::fabs(point.z - std::clamp(point.z, 0.0f, std::max(highest, 0.0f)));
    // On a map of 1000 x 1000 units with cell size 10, highest sample 500 and an origin within
    // those ranges, this is 2 * 2500 / 10 + 20 + 64 = 584 steps.
    const double bound = 2.0 * (double(reach) + sizeX + sizeY + std::max(highest, 0.0f)) / cs + 2.0 * cs + 64.0;
    const uint64_t maxSteps = uint64_t(std::min(bound, double(1u << 24)));

    for (uint64_t count = 0; count < maxSteps; ++count)
    {
        const float u = point.x / cs;
        const float v = point.y / cs;
        float t = m_HeightField->SampleRaw(u, v);
        // The flag follows the latest sample, so it can be true although the cast returns false,
        // as for a ray going straight up from above the water. Taking the larger of ground and
        // water makes the water surface stop the ray.
        if (hitWater != nullptr)
        {
            *hitWater = t < water;
            t = std::max(t, water);
        }
        // Up to one cell before the low edges still counts as inside. The negated form makes a NaN
        // position count as outside.
        const bool outside = !(u > -1.0f && u < width && v > -1.0f && v < height);
        if (t > point.z)
        {
            point -= step;
            out = point;
            if (outside)
                return false;
            if (refined)
            {
                ray.m_Direction = step;
                return true;
            }
            // The march goes on from the point it stepped back to, so the unit steps cover the
            // stretch in which the coarse step met the ground.
            step = step.Normalized();
            refined = true;
        }
        const P3f before = point;
        point += step;
        out = point;
        // Ends the march at a map edge: the axis that left is set to the edge, and the height
        // becomes the one sampled before this step, water included.
        auto leave = [&](float* axis, float edge) {
            *axis = edge;
            point.z = t;
            out = point;
            ray.m_Direction = step;
            return false;
        };
        // These tests use the position before the step, so a ray that starts beside the map but
        // heads towards it is not ended here.
        if (u < 0.0f && step.x < 0.0f)
            return leave(&point.x, 0.0f);
        if (u >= width && step.x > 0.0f)
            return leave(&point.x, width * cs);
        if (v < 0.0f && step.y < 0.0f)
            return leave(&point.y, 0.0f);
        if (v >= height && step.y > 0.0f)
            return leave(&point.y, height * cs);
        // Rays that can never meet the ground: beside the map and not moving towards it, or no longer moving.
        if (((u < 0.0f || u >= width) && step.x == 0.0f) || ((v < 0.0f || v >= height) && step.y == 0.0f) ||
            point == before)
            break;
        // Above everything and not descending: straight up ends here; any other ray goes on to the edge where
        // it leaves, in one jump over the steps that could not meet the ground.
        if (step.z >= 0.0f && point.z > highest)
        {
            if (step.x == 0.0f && step.y == 0.0f)
                break;
            // Counts the steps to the nearest edge ahead; the start value is always replaced, as x
            // or y moves here.
            double steps = 1e30;
            if (step.x > 0.0f)
                steps = std::min(steps, (double(sizeX) - point.x) / step.x);
            else if (step.x < 0.0f)
                steps = std::min(steps, -double(point.x) / step.x);
            if (step.y > 0.0f)
                steps = std::min(steps, (double(sizeY) - point.y) / step.y);
            else if (step.y < 0.0f)
                steps = std::min(steps, -double(point.y) / step.y);
            // Stops at least one step short, so that the ordinary steps still do the leaving. From
            // x = 100 with step 10 on a map 1000 wide there are 90 steps; the jump takes 89 and
            // lands at 990. Counts that are tiny, negative or huge make no jump.
            const double jump = std::floor(steps) - 1.0;
            if (jump > 1.0 && jump < 1e9)
                point += step * float(jump);
        }
    }
    // Reached when the ray can meet nothing more or the step bound runs out; both count as a miss.
    ray.m_Direction = step;
    return false;
}
