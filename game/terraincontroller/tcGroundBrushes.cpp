// tcGroundBrushes: the soil, tool, texture and passage brushes' keys and cell rules.
#include "tcGroundBrushes.h"

#include "qkINI.h"
#include "qkRandom.h"
#include "tcBrushModule.h"
#include "tcHeightBrush.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies soil, texture and passage strokes to per-sample byte maps laid over the height field's
// grid. The soil and texture brushes write the group and splatting maps, which must match that
// grid in size; the passage brush writes the height field's slope overrides. The tool brush writes
// nothing itself and forwards each step to a height brush and a soil brush. Layout and
// PrepareStroke put the tool's choices into the stroke, and Apply then works from the stroke and
// marks or refreshes the changed map. A stroke whose map is absent or whose footprint runs past
// the grid is refused with false.
tcTerrainInfoMap* InfoMap(tcTerrainController& terrain)
{
    tcTerrainModule* module = terrain.GetTerrainModule();
    tcTerrainInfoMap* map = module != nullptr ? module->GetInfoMap() : nullptr;
    tcHeightField* field = terrain.GetHeightField();
    if (map == nullptr || field == nullptr || map->GetGroupMap().GetWidth() != field->GetGridWidth() ||
        map->GetGroupMap().GetHeight() != field->GetGridHeight() || map->GetGroupMap().GetData() == nullptr)
        return nullptr;
    return map;
}

// The footprint's maximum column and row are inclusive, so on a grid 64 wide column 63 fits and 64
// does not.
bool FitsGrid(const tcBrushFootprint& f, uint32_t width, uint32_t height)
{
    return f.m_MaxColumn < int32_t(width) && f.m_MaxRow < int32_t(height);
}

} // namespace

void tcSoilBrush::Load(int32_t id, qkINI& settings)
{
    tcBrush::Load(id, settings);
    m_Soil = id - 20;
}

bool tcSoilBrush::Apply(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    tcTerrainInfoMap* map = InfoMap(terrain);
    tcHeightField* field = terrain.GetHeightField();
    // A non-null map also proves that the height field exists, because InfoMap checks both; that
    // is why field needs no test of its own.
    if (map == nullptr || !FitsGrid(stroke.m_Footprint, field->GetGridWidth(), field->GetGridHeight()))
        return false;
    if (m_Soil == 1)
    {
        qmArray2<uint8_t>& groups = map->GetGroupMap();
        qmArray2<uint8_t>& splatting = map->GetSplattingMap();
        ForEachSample(stroke.m_Footprint, field->GetCellSize(), &stroke.m_Mask,
                      [&](int32_t c, int32_t r, float, float, float, float, float r2) {
                          // 0.25 is 0.5 squared, which cuts a circle out of the footprint's
                          // rectangle; a sample exactly on the limit is still painted.
                          if (r2 > 0.25f)
                              return;
                          uint8_t& group = groups.At(uint32_t(c), uint32_t(r));
                          // Must run before the group is overwritten, since it compares the old
                          // one. A sample already in group 1 keeps its layer, so painting over it
                          // again does not wipe it.
                          if (group != 1)
                              splatting.At(uint32_t(c), uint32_t(r)) = 0;
                          group = 1;
                      });
    }
    // Reached for every soil value, so a stroke of another soil also marks the map and reports
    // true.
    map->MarkChanged();
    return true;
}

void tcToolBrush::Load(int32_t id, qkINI& settings)
{
    tcBrush::Load(id, settings);
    qkString section;
    tcBrushModule::GetBrushName(id, section);
    // Reset before the module test, so a reload cannot leave pointers from an earlier load behind.
    m_Height = nullptr;
    m_Soil = nullptr;
    if (m_Module == nullptr)
        return;
    settings.GetValue(section.c_str(), "HeightBrush", "");
    // GetValue leaves its result in the settings object, so this one is copied out before the next
    // lookup replaces it.
    const qkString height = settings.GetCurrentValue();
    settings.GetValue(section.c_str(), "SoilBrush", "");
    const qkString soil = settings.GetCurrentValue();
    // The cast is unchecked and relies on the group argument: 0 must yield height brushes and 1
    // soil brushes. The tool only borrows both pointers and never deletes them.
    m_Height = static_cast<tcHeightBrush*>(m_Module->FindBrushByName(height, 0));
    m_Soil = static_cast<tcSoilBrush*>(m_Module->FindBrushByName(soil, 1));
}

void tcToolBrush::ClearData()
{
    m_Height = nullptr;
    m_Soil = nullptr;
}

void tcToolBrush::Layout(const P2f& cursor, const P2f& previous, float size)
{
    tcBrush::Layout(cursor, previous, size);
    // Passes on the size the base layout settled in m_Footprint rather than the raw argument, so
    // both halves cover the same area as the tool.
    if (m_Height != nullptr)
        m_Height->Layout(cursor, previous, m_Footprint.m_Size);
    if (m_Soil != nullptr)
        m_Soil->Layout(cursor, previous, m_Footprint.m_Size);
}

void tcToolBrush::PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds)
{
    tcBrush::PrepareStroke(stroke, frameMilliseconds);
    // Milliseconds become seconds times the height brush's multiplier: 20 ms at a multiplier of 50
    // gives 1.0. Without a height half the amount is 0.
    stroke.m_Amount = m_Height != nullptr ? frameMilliseconds * 0.001f * m_Height->GetMultiplier() : 0.0f;
}

bool tcToolBrush::Apply(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    bool changed = false;
    // Both halves run whatever the other returns, height first; joining the calls with a
    // short-circuiting || would skip the soil once the height had changed.
    if (m_Height != nullptr)
        changed |= m_Height->Apply(stroke, terrain);
    if (m_Soil != nullptr)
        changed |= m_Soil->Apply(stroke, terrain);
    return changed;
}

void tcToolBrush::SetSize(float size)
{
    tcBrush::SetSize(size);
    if (m_Height != nullptr)
        m_Height->SetSize(size);
    if (m_Soil != nullptr)
        m_Soil->SetSize(size);
}

int32_t tcTextureBrush::ChooseMapping(const P3f& n, const float a[2], const float b[2])
{
    // Axis 0 is straight up, 1 to 3 lean in the x-z plane and 4 to 6 in the y-z plane. Each pair
    // needs unit length, or the dot products would not compare angles alone.
    const P3f axes[7] = {P3f(0.0f, 0.0f, 1.0f),   P3f(-a[1], 0.0f, a[0]), P3f(-b[1], 0.0f, b[0]),
                         P3f(-b[1], 0.0f, -b[0]), P3f(0.0f, -a[1], a[0]), P3f(0.0f, -b[1], b[0]),
                         P3f(0.0f, -b[1], -b[0])};
    int32_t best = 0;
    float bestDot = -1.0f;
    for (int32_t i = 0; i < 7; ++i)
    {
        // The absolute value makes opposite normals equal. For a = (0.8, 0.6) and the normal
        // (-0.6, 0, 0.8), axis 0 scores 0.8 and axis 1 scores 1.0, so the result is 1.
        const float dot = std::fabs(n.x * axes[i].x + n.y * axes[i].y + n.z * axes[i].z);
        if (dot > bestDot)
        {
            bestDot = dot;
            best = i;
        }
    }
    return best;
}

void tcTextureBrush::Layout(const P2f& cursor, const P2f& previous, float size)
{
    tcBrush::Layout(cursor, previous, size);
    if (m_AutoOrientation == 0)
        return;
    tcTerrainController* terrain = tcTerrainController::Get();
    tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    if (terrain == nullptr || terrain->GetHeightField() == nullptr || shader == nullptr)
        return;
    terrain->GetHeightField()->GetFaceNormal(P3f(cursor.x, cursor.y, 0.0f), m_CursorNormal);
    m_MappingOrientation = ChooseMapping(m_CursorNormal, shader->GetMappingAngle(0), shader->GetMappingAngle(1));
    // The layer found replaces m_LayerIndex, so the next layout searches from it. If none is
    // found, the layer stays and only the orientation falls back to 0.
    if (const tcTerrainShaderBase* layer = shader->FindLayerWithMapping(m_Group, m_LayerIndex, m_MappingOrientation))
        m_LayerIndex = layer->m_Index;
    else
        m_MappingOrientation = 0;
}

void tcTextureBrush::PrepareStroke(tcBrushStroke& stroke, float frameMilliseconds)
{
    tcBrush::PrepareStroke(stroke, frameMilliseconds);
    stroke.m_TextureGroup = m_Group;
    stroke.m_TextureLayer = m_LayerIndex;
    // -1 tells Apply to draw a variant for each sample; otherwise the chosen bit, 0 or 1, holds
    // for the whole stroke.
    stroke.m_TextureVariant = m_RandomVariant != 0 ? -1 : (m_VariantBit & 1);
    // Joins two 15-bit draws into one 30-bit seed. It travels in the stroke so that Apply can
    // repeat the same variants wherever the stroke is carried out.
    stroke.m_Seed = uint32_t(qkGetRandom().Next()) << 15 | uint32_t(qkGetRandom().Next());
}

bool tcTextureBrush::Apply(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    tcTerrainInfoMap* map = InfoMap(terrain);
    tcHeightField* field = terrain.GetHeightField();
    if (map == nullptr || !FitsGrid(stroke.m_Footprint, field->GetGridWidth(), field->GetGridHeight()))
        return false;
    qmArray2<uint8_t>& groups = map->GetGroupMap();
    qmArray2<uint8_t>& splatting = map->GetSplattingMap();
    qkRandom random(stroke.m_Seed);
    const int32_t group = stroke.m_TextureGroup;
    // Each layer owns two consecutive splatting values, one per variant: layer 3 is stored as 6 or
    // 7.
    const int32_t base = stroke.m_TextureLayer * 2;
    ForEachSample(stroke.m_Footprint, field->GetCellSize(), nullptr,
                  [&](int32_t c, int32_t r, float, float, float, float, float r2) {
                      // Samples of other groups leave before the random draw, so the sequence of
                      // variants depends on the group map as well as on the seed.
                      if (r2 > 0.25f || groups.At(uint32_t(c), uint32_t(r)) != group)
                          return;
                      const int32_t bit = stroke.m_TextureVariant < 0 ? (random.Next() & 1) : stroke.m_TextureVariant;
                      splatting.At(uint32_t(c), uint32_t(r)) = uint8_t(base + bit);
                  });
    map->MarkChanged();
    return true;
}

void tcPassageBrush::Load(int32_t id, qkINI& settings)
{
    tcBrush::Load(id, settings);
    m_Override = uint8_t(id - 56);
}

bool tcPassageBrush::Apply(const tcBrushStroke& stroke, tcTerrainController& terrain)
{
    tcHeightField* field = terrain.GetHeightField();
    if (field == nullptr)
        return false;
    qmArray2<uint8_t>& overrides = field->GetSlopeOverrides();
    // Checked against the override array's own size, as this brush does not use the info map.
    if (overrides.GetData() == nullptr || !FitsGrid(stroke.m_Footprint, overrides.GetWidth(), overrides.GetHeight()))
        return false;
    ForEachSample(stroke.m_Footprint, field->GetCellSize(), nullptr,
                  [&](int32_t c, int32_t r, float, float, float, float, float r2) {
                      if (r2 <= 0.25f)
                          overrides.At(uint32_t(c), uint32_t(r)) = m_Override;
                  });
    // Called once after all samples are written, so the slopes are derived from the finished
    // overrides.
    field->ApplySlopeOverrides(true);
    return true;
}
