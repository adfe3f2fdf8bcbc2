// tcTerrainShaderModule: the minimap's colours, its terrain texture and its entity layer.
#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qmGeometry2D.h"
#include "tcHeightField.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Paints the minimap's two textures: the terrain, shaded by layer colour and height, and the
// entity layer, with one texel a map cell. The terrain texture is refilled whole when m_Changed is
// set or no texture exists yet. The entity layer works from a list of dirty rectangles:
// AddDirtyFootprint turns an entity's ground into cells, and UpdateMinimapEntityLayer repaints
// those cells and empties the list. Entity colours come from the table that ReadMinimapColors
// fills, so reloading it marks the map dirty.
constexpr uint32_t s_A8R8G8B8 = 10;
// World units added around a dirty rectangle when entities are collected. It has to exceed
// s_FootprintMargin, because an entity standing outside the rectangle can still reach into it once
// widened, and a repaint that missed it would erase that part.
constexpr float s_SearchMargin = 2400.0f;
constexpr float s_FootprintMargin = 400.0f;

// The position is the colour index that GetEntityMinimapColor computes, so the order matters.
// Service flags index from 0, the six cultures take 15 to 20 and 21 is the fallback. Several keys
// stand at two or more positions on purpose of that layout and give the same colour at each.
const char* const s_ColourKeys[tcTerrainShaderModule::MINIMAP_COLOURS] = {
    "MINIMAP_LAND",     "MINIMAP_SAFETY",      "MINIMAP_NOVELTY", "MINIMAP_EDUCATION", "MINIMAP_LUXURY",
    "MINIMAP_HEALTH",   "MINIMAP_PROCUREMENT", "MINIMAP_SUITS",   "MINIMAP_PREPPY",    "MINIMAP_ALL_AM",
    "MINIMAP_LOW_LIFE", "MINIMAP_FRINGE",      "MINIMAP_BOBOS",   "MINIMAP_NEUTRAL",   "MINIMAP_NEUTRAL",
    "MINIMAP_SUITS",    "MINIMAP_PREPPY",      "MINIMAP_ALL_AM",  "MINIMAP_LOW_LIFE",  "MINIMAP_FRINGE",
    "MINIMAP_BOBOS",    "MINIMAP_NEUTRAL",
};

// Whether the value of the key is one to four whole numbers (a missing key is not: it reads as white).
bool IsColourValue(qkINI& ini, const char* key)
{
    qkVString words;
    const uint32_t count = ini.GetStringList("MINIMAP_COLORS", key, words);
    if (count == 0 || count > 4)
        return false;
    for (const qkString& word : words)
    {
        const char* text = word.c_str();
        char* end = nullptr;
        std::strtol(text, &end, 10);
        // The whole word has to be used up by the number: "12x" stops at the x and fails, and a
        // word without digits moves end nowhere.
        if (end == text || *end != 0)
            return false;
    }
    return true;
}

// The program-wide lists of a repaint, kept with their capacity between calls.
std::vector<tcMinimapEntity>& FoundEntities()
{
    static std::vector<tcMinimapEntity> s_Found;
    return s_Found;
}
std::vector<tcMinimapFootprint>& ResourceFootprints()
{
    static std::vector<tcMinimapFootprint> s_Resources;
    return s_Resources;
}
std::vector<std::pair<tcMinimapFootprint, uint32_t>>& BuildingFootprints()
{
    static std::vector<std::pair<tcMinimapFootprint, uint32_t>> s_Buildings;
    return s_Buildings;
}

// Drops the old texture first, so any failure leaves the handle empty. The callers ignore the
// result and rely on that: the painting methods return early on an empty handle, and the next
// update tries to create it again.
bool CreateLayer(qgTextureCtrl::Texture& texture, uint32_t width, uint32_t height)
{
    texture.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || width == 0 || height == 0)
        return false;
    engine->GetTextureCtrl().CreateDynamicTexture(texture, width, height, s_A8R8G8B8, 1, false);
    return bool(texture);
}

} // namespace

void tcTerrainShaderModule::ReadMinimapColors(qkINI* ini)
{
    qkINI* source = ini != nullptr ? ini : fwkGetGlobalSettings();
    // White everywhere first, so missing settings, missing keys and malformed values need no
    // further handling.
    m_MinimapColors.assign(MINIMAP_COLOURS, 0xFFFFFFFFu);
    if (source == nullptr)
        return;
    for (uint32_t i = 0; i < MINIMAP_COLOURS; ++i)
    {
        const char* key = s_ColourKeys[i];
        // A missing key stays white without a warning; only a key that is present but malformed is
        // reported.
        if (!source->HasKey("MINIMAP_COLORS", key))
            continue;
        if (!IsColourValue(*source, key))
        {
            qkREPORT(qkERR_WARNING, "[MINIMAP_COLORS] %s is not one to four numbers: read as white", key);
            continue;
        }
        // Alpha is forced to full, whatever the value gave.
        m_MinimapColors[i] = source->GetColor("MINIMAP_COLORS", key) | 0xFF000000u;
    }
}

// Uses the separate colour file if it is found and loads, and otherwise falls back to the global
// settings. The entity layer holds finished colours, so it is marked dirty to take up the new
// ones.
void tcTerrainShaderModule::ReloadMinimapColors()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("MinimapColors.ini") : nullptr;
    qkINI ini;
    if (path != nullptr && ini.Load(*path, false, false))
        ReadMinimapColors(&ini);
    else
        ReadMinimapColors(nullptr);
    MarkMinimapAllDirty();
}

// Picks a table index by priority: the inhabitants' culture of a standing entity, then the first
// service flag set, then the housing culture, and 21 if none applies. Inhabitants of culture 2
// give 2 + 15 = 17, MINIMAP_ALL_AM; a culture of 9 is clamped to 5 and gives 20.
uint32_t tcTerrainShaderModule::GetEntityMinimapColor(const tcMinimapEntity& entity) const
{
    uint32_t index = 21;
    if (entity.m_Kind == tcMinimapEntity::KIND_STANDING && entity.m_HasInhabitants)
        index = uint32_t(std::clamp(entity.m_InhabitantCulture, 0, 5)) + 15;
    // 21 still means undecided here. The housing culture is looked at only inside this branch, for
    // an entity that has a service but no flag set.
    if (index == 21 && entity.m_HasService)
    {
        uint32_t first = tcMinimapEntity::SERVICE_FLAGS;
        for (uint32_t i = 0; i < tcMinimapEntity::SERVICE_FLAGS && first == tcMinimapEntity::SERVICE_FLAGS; ++i)
            if (entity.m_ServiceFlags[i] != 0)
                first = i;
        if (first < tcMinimapEntity::SERVICE_FLAGS)
            index = first;
        else if (entity.m_HasHousing)
            index = uint32_t(std::clamp(entity.m_HousingCulture, 0, 5)) + 15;
    }
    // Before the colours are first read the table is empty, and the answer is white.
    return index < m_MinimapColors.size() ? m_MinimapColors[index] : 0xFFFFFFFFu;
}

// Returns whether a refill was attempted. The size is at most 256 a side, and a change of map size
// is noticed only along with m_Changed, which RebuildPatches sets.
bool tcTerrainShaderModule::UpdateMinimapTexture()
{
    const uint32_t width = std::min(m_CellsX, 256u), height = std::min(m_CellsY, 256u);
    if (m_MinimapTexture && !m_Changed)
        return false;
    if (!m_MinimapTexture || m_MinimapTexture->GetWidth() != width || m_MinimapTexture->GetHeight() != height)
        CreateLayer(m_MinimapTexture, width, height);
    FillMinimapTexture();
    m_Changed = false;
    return true;
}

// Samples one map cell for each texel. Ground below the water level gets a fixed water colour; the
// rest gets its layer's minimap colour, darkened by height.
void tcTerrainShaderModule::FillMinimapTexture()
{
    const tcHeightField* field = m_Terrain->GetHeightField();
    const tcTerrainModule* terrain = m_Terrain->GetTerrainModule();
    const tcTerrainInfoMap* info = terrain != nullptr ? terrain->GetInfoMap() : nullptr;
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    if (!m_MinimapTexture || field == nullptr || !m_MinimapTexture->LockSurface(0, bits, pitch, desc))
        return;
    const uint32_t width = m_MinimapTexture->GetWidth(), height = m_MinimapTexture->GetHeight();
    const tcWaterModule* water = m_Terrain->GetWaterModule();
    const int32_t w = water != nullptr ? int32_t(water->GetWaterLevel()) : int32_t(tcWaterModule::DEFAULT_WATER_LEVEL);
    // Cells per texel: a 512-cell side on 256 texels gives 2.0, so texel 10 reads cell 20. Maps of
    // up to 256 cells are read one to one.
    const float sx = float(m_CellsX) / float(width), sy = float(m_CellsY) / float(height);
    const qmArray2<uint16_t>& heights = field->GetHeights();
    for (uint32_t i = 0; i < height; ++i)
    {
        auto* row = reinterpret_cast<uint8_t*>(static_cast<uint8_t*>(bits) + size_t(i) * size_t(pitch));
        for (uint32_t j = 0; j < width; ++j, row += 4)
        {
            const uint32_t column = uint32_t(float(j) * sx), line = uint32_t(float(i) * sy);
            const int32_t h =
                column < heights.GetWidth() && line < heights.GetHeight() ? int32_t(heights.At(column, line)) : 0;
            uint32_t red = 120, green = 138, blue = 190;
            // A height equal to the water level counts as land.
            if (h >= w)
            {
                uint32_t colour = 0xFF000000u;
                if (info != nullptr && column < info->GetGroupMap().GetWidth() &&
                    line < info->GetGroupMap().GetHeight())
                {
                    // The splatting map holds texture indices, two to a layer, so the shift gives
                    // the layer: textures 4 and 5 both belong to layer 2. Black remains when no
                    // layer is found.
                    const tcTerrainShaderBase* layer =
                        FindLayer(int32_t(info->GetGroupMap().At(column, line)),
                                  int32_t(info->GetSplattingMap().At(column, line) >> 1));
                    if (layer != nullptr)
                        colour = layer->GetMinimapColor();
                }
                // Brightness rises from 0.4 at the water line to 1.0 at height 40000. With water
                // at 10000, a height of 25000 gives 0.4 + 0.6 x 15000 / 30000 = 0.7. Higher ground
                // stays at 1.0, and a water level of 40000 or more skips the division, whose
                // divisor would be zero or negative.
                const float v = h <= 40000 && w < 40000 ? 0.4f + 0.6f * float(h - w) / float(40000 - w) : 1.0f;
                red = uint32_t(float((colour >> 16) & 0xFF) * v);
                green = uint32_t(float((colour >> 8) & 0xFF) * v);
                blue = uint32_t(float(colour & 0xFF) * v);
            }
            // The texel's bytes lie in the order blue, green, red, alpha.
            row[0] = uint8_t(blue);
            row[1] = uint8_t(green);
            row[2] = uint8_t(red);
            row[3] = 255;
        }
    }
    m_MinimapTexture->UnlockSurface();
}

// Puts an axis-aligned box around the entity's possibly rotated ground and queues the cells it
// touches. Entities without a node and the three kinds named here queue nothing.
void tcTerrainShaderModule::AddDirtyFootprint(const tcMinimapEntity& entity)
{
    if (!entity.m_HasNode || entity.m_Kind == tcMinimapEntity::KIND_GROUP ||
        entity.m_Kind == tcMinimapEntity::KIND_FOREST || entity.m_Kind == tcMinimapEntity::KIND_13)
        return;
    const float c = m_Terrain->GetDimensions().m_CellSize;
    // Written as a negated comparison so that a NaN cell size is turned away along with zero and
    // negative ones.
    if (!(c > 0.0f) || m_CellsX == 0 || m_CellsY == 0)
        return;
    const tcMinimapFootprint& g = entity.m_Ground;
    float x0 = g.m_Corner.x, x1 = x0, y0 = g.m_Corner.y, y1 = y0;
    for (int k = 1; k < 4; ++k)
    {
        // The two bits of k choose the corner: 1 adds the side along m_U, 2 the side along m_V and
        // 3 both. Corner 0 is the starting value.
        const float a = (k & 1) != 0 ? g.m_A : 0.0f, b = (k & 2) != 0 ? g.m_B : 0.0f;
        const float x = g.m_Corner.x + g.m_U.x * a + g.m_V.x * b, y = g.m_Corner.y + g.m_U.y * a + g.m_V.y * b;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Infinite or NaN corners cannot be turned into cell numbers, so such a footprint is dropped.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return;
    // Clamped as doubles before they become cells: a footprint may lie anywhere.
    auto cell = [c](float v, int32_t add, uint32_t count) {
        return int32_t(std::clamp(std::trunc(double(v) / double(c)) + add, 0.0, double(count) - 1.0));
    };
    // The far side gets one cell more because the repaint stops before it. With a cell size of
    // 400, x from 950 to 1430 gives 2 and 3 + 1 = 4, so columns 2 and 3 are painted.
    const DirtyRect rect{cell(x0, 0, m_CellsX), cell(y0, 0, m_CellsY), cell(x1, 1, m_CellsX), cell(y1, 1, m_CellsY)};
    // Without a minimap asking for the layer the list would grow for ever: beyond its limit it becomes the map.
    if (m_DirtyRects.size() >= MAX_DIRTY_RECTS)
    {
        MarkMinimapAllDirty();
        return;
    }
    m_DirtyRects.push_back(rect);
}

void tcTerrainShaderModule::MarkMinimapAllDirty()
{
    // Replaces the list instead of adding to it: the queued rectangles are clamped to these same
    // bounds and so lie inside this one.
    m_DirtyRects.assign(1, DirtyRect{0, 0, int32_t(m_CellsX) - 1, int32_t(m_CellsY) - 1});
}

// Returns true when a repaint was due. A layer that does not exist yet is created and marked dirty
// as a whole, since a new texture holds none of the earlier painting; an existing one with an
// empty list is left untouched.
bool tcTerrainShaderModule::UpdateMinimapEntityLayer()
{
    if (!m_EntityLayerTexture)
    {
        CreateLayer(m_EntityLayerTexture, m_CellsX, m_CellsY);
        MarkMinimapAllDirty();
        RepaintEntityLayer();
        m_DirtyRects.clear();
        return true;
    }
    if (m_DirtyRects.empty())
        return false;
    if (m_EntityLayerTexture->GetWidth() != m_CellsX || m_EntityLayerTexture->GetHeight() != m_CellsY)
        CreateLayer(m_EntityLayerTexture, m_CellsX, m_CellsY);
    RepaintEntityLayer();
    m_DirtyRects.clear();
    return true;
}

// For each dirty rectangle, collects the entities around it, sorts their widened footprints into
// two lists and writes the rectangle's texels anew. The lists are shared by the whole program and
// cleared for each rectangle, so nothing may start another repaint while this one runs.
void tcTerrainShaderModule::RepaintEntityLayer()
{
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    if (!m_EntityLayerTexture || !m_EntityLayerTexture->LockSurface(0, bits, pitch, desc))
        return;
    const float c = m_Terrain->GetDimensions().m_CellSize;
    const uint32_t resource = m_ResourceColour | 0xFF000000u;
    // The locked surface may differ in size from the map, so the smaller of the two limits the
    // writes.
    const int32_t width = int32_t(std::min(desc.Width, m_CellsX)), height = int32_t(std::min(desc.Height, m_CellsY));
    std::vector<tcMinimapEntity>& found = FoundEntities();
    std::vector<tcMinimapFootprint>& resources = ResourceFootprints();
    std::vector<std::pair<tcMinimapFootprint, uint32_t>>& buildings = BuildingFootprints();
    for (const DirtyRect& dirty : m_DirtyRects)
    {
        qmRect2f box;
        // With a cell size of 800, a rectangle over columns 10 to 14 searches x from 8000 - 2400 =
        // 5600 to 11200 + 2400 = 13600.
        box.xmin = float(dirty.m_X0) * c - s_SearchMargin;
        box.ymin = float(dirty.m_Y0) * c - s_SearchMargin;
        box.xmax = float(dirty.m_X1) * c + s_SearchMargin;
        box.ymax = float(dirty.m_Y1) * c + s_SearchMargin;
        found.clear();
        resources.clear();
        buildings.clear();
        tcGetTerrainShaderHooks().m_CollectMinimapEntities(box, found);
        for (const tcMinimapEntity& entity : found)
        {
            if (entity.m_Kind == tcMinimapEntity::KIND_GROUP || entity.m_Ignored)
                continue;
            const tcMinimapFootprint wide = entity.m_Ground.Widened(s_FootprintMargin);
            if (entity.m_Kind == tcMinimapEntity::KIND_RESOURCE || entity.m_Kind == tcMinimapEntity::KIND_DECORATION)
                resources.push_back(wide);
            else
                buildings.emplace_back(wide, GetEntityMinimapColor(entity));
        }
        for (int32_t y = std::max(dirty.m_Y0, 0); y < std::min(dirty.m_Y1, height); ++y)
        {
            auto* row = static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch);
            for (int32_t x = std::max(dirty.m_X0, 0); x < std::min(dirty.m_X1, width); ++x)
            {
                const P2f p(float(x) * c, float(y) * c);
                // Zero, fully transparent, is written where no footprint lies, which wipes
                // entities that have moved or gone.
                uint32_t colour = 0;
                bool done = false;
                // Resources and decorations are tried first and win over buildings on the same
                // cell; within a list the first footprint that contains the cell's corner point
                // decides.
                for (const tcMinimapFootprint& f : resources)
                    if (f.Contains(p))
                    {
                        colour = resource;
                        done = true;
                        break;
                    }
                if (!done)
                    for (const auto& [f, building] : buildings)
                        if (f.Contains(p))
                        {
                            colour = building;
                            break;
                        }
                std::memcpy(row + size_t(x) * 4, &colour, 4);
            }
        }
    }
    m_EntityLayerTexture->UnlockSurface();
}
