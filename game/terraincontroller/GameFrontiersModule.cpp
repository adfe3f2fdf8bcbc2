// GameFrontiersModule: the frontier settings, the inside test, the camera clamp, the drawing and the saved sizes.
#include "GameFrontiersModule.h"

#include "P2f.h"
#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgShape3D.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Keeps margins measured inwards from the map's edges and uses them to test points, clamp the
// camera and draw outlines. The fixed margins and the camera bases each exist as a settings set
// and a map set, with a flag choosing between them. Settings fill both sets, and a loaded block
// then replaces the map set only. The camera margins in use are derived from the chosen bases and
// the view direction at each clamp, and drawing shows the last result.
const char* const s_FileName = "GameFrontiers.ini";
// Sections of the fixed sizes, in the order west, east, north, south.
const char* const s_FixedSections[4] = {"WEST_FORBIDDEN_SIZE", "EAST_FORBIDDEN_SIZE", "NORTH_FORBIDDEN_SIZE",
                                        "SOUTH_FORBIDDEN_SIZE"};
// Patterns of the camera sections, in the band order north, west, south, east.
const char* const s_CameraPatterns[4] = {"NORTH_FORBIDDEN_SIZE_CAM_%s", "WEST_FORBIDDEN_SIZE_CAM_%s",
                                         "SOUTH_FORBIDDEN_SIZE_CAM_%s", "EAST_FORBIDDEN_SIZE_CAM_%s"};
// Holds only until ReadSettings runs, which replaces every coefficient, with 0 where the key is
// missing.
constexpr float s_DefaultCoefficient = 50000.0f;

float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

GameFrontiersModule::GameFrontiersModule(tcTerrainController* controller)
    : wdModuleBase(controller), m_Terrain(controller)
{
    // Fills both sets as one flat run of 2 × 12 floats.
    std::fill(&m_Coefficients[0][0], &m_Coefficients[0][0] + 2 * CAMERA_TYPES, s_DefaultCoefficient);
    std::memset(m_CameraBand, 0, sizeof m_CameraBand);
    std::memset(m_CameraBases, 0, sizeof m_CameraBases);
}

bool GameFrontiersModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    qkString path(s_FileName);
    // The table may map the plain file name to another path; without a table or an entry the plain
    // name is used.
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* found = table->Find(path))
            path = *found;
    // Without the file the constructor's values stay: all margins 0 and the default coefficients.
    if (qkFileExists(path, false))
    {
        qkINI settings;
        if (settings.Load(path, false, false))
            ReadSettings(settings);
    }
    // The rectangle is copied here and not followed afterwards. If the widget is absent it stays
    // zero, which puts all the minimap corners at the screen origin.
    if (qoWidgetManager* widgets = qoWidgetManager::Get())
        if (const qoWidget* minimap = widgets->FindWidget(qkString("WID_MINIMAP")))
        {
            m_MinimapRect[0] = minimap->GetX();
            m_MinimapRect[1] = minimap->GetY();
            m_MinimapRect[2] = minimap->GetWidth();
            m_MinimapRect[3] = minimap->GetHeight();
        }
    return true;
}

void GameFrontiersModule::ReadSettings(qkINI& settings)
{
    // The map's own sizes start equal to the settings, so switching m_IniSizesFlag changes nothing
    // until a saved block brings other values.
    for (int32_t side = 0; side < 4; ++side)
        m_MapSizes[side] = m_IniSizes[side] = Finite(settings.GetFloat(s_FixedSections[side], "Size", 0.0f));
    for (int32_t type = 0; type < CAMERA_TYPES; ++type)
    {
        const char* typeName = genCameraModule::GetCameraTypeName(type);
        qkString section;
        for (int32_t side = 0; side < 4; ++side)
        {
            // The side index runs in CameraSide order, which differs from the Side order of the
            // fixed sizes above; the two arrays must not be indexed with each other's enum.
            section.Sprintf(s_CameraPatterns[side], typeName);
            const float size = Finite(settings.GetFloat(section.c_str(), "Size", 0.0f));
            m_CameraBases[0][type][side] = m_CameraBases[1][type][side] = m_CameraBand[type][side] = size;
        }
        section.Sprintf("COEF_ORIENT_CAM_%s", typeName);
        m_Coefficients[0][type] = m_Coefficients[1][type] = Finite(settings.GetFloat(section.c_str(), "Size", 0.0f));
    }
    // Selects the settings for the fixed band but the map set for the cameras; both camera sets
    // are equal at this point.
    m_IniSizesFlag = 1;
    m_MapCameraSizesFlag = 1;
}

bool GameFrontiersModule::IsInside(const P3f& point) const
{
    const float* sizes = GetFixedSizes();
    const float sizeX = m_Terrain != nullptr ? m_Terrain->GetWorldSizeX() : 0.0f;
    const float sizeY = m_Terrain != nullptr ? m_Terrain->GetWorldSizeY() : 0.0f;
    // With a width of 1000 and an east size of 100, x = 900 is inside and 901 is not. A NaN
    // coordinate fails the comparisons and counts as outside. Without a terrain the map size is 0,
    // so a positive size on any side rejects every point.
    return sizes[WEST] <= point.x && point.x <= sizeX - sizes[EAST] && sizes[SOUTH] <= point.y &&
           point.y <= sizeY - sizes[NORTH];
}

void GameFrontiersModule::SetPanningLimits(float north, float east, float south, float west)
{
    // This order (north, east, south, west) matches neither enum, so UpdateCameraBand maps the
    // entries one by one.
    m_MappedViewSizes[0] = north;
    m_MappedViewSizes[1] = east;
    m_MappedViewSizes[2] = south;
    m_MappedViewSizes[3] = west;
}

void GameFrontiersModule::UpdateCameraBand(int32_t type)
{
    if (type < 0 || type >= CAMERA_TYPES)
        return;
    // Remembered before the early return below, because Draw and the clamp without a camera rely
    // on it for every type, the mapped view included.
    m_LastCameraType = type;
    float* band = m_CameraBand[type];
    if (type == MAPPY)
    {
        band[CAM_NORTH] = m_MappedViewSizes[0];
        band[CAM_EAST] = m_MappedViewSizes[1];
        band[CAM_SOUTH] = m_MappedViewSizes[2];
        band[CAM_WEST] = m_MappedViewSizes[3];
        return;
    }
    const int32_t set = m_MapCameraSizesFlag != 0 ? 1 : 0;
    const float c = m_Coefficients[set][type];
    const float* base = m_CameraBases[set][type];
    // A zero direction leaves the plain bases in force, both without a camera and when it looks
    // straight down.
    float dx = 0.0f, dy = 0.0f;
    if (const genCameraModule* camera = genCameraModule::Get())
    {
        dx = camera->GetCurrentCameraTarget().x - camera->GetCurrentCameraPosition().x;
        dy = camera->GetCurrentCameraTarget().y - camera->GetCurrentCameraPosition().y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Target and position can share the same x and y; dividing by that length would spread NaN
        // into the band.
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
    }
    // Opposite sides move by opposite amounts. With bases of 1000, a coefficient of 50000 and a
    // view due north (dx 0, dy 1), north becomes 51000, south -49000, and east and west stay at
    // 1000. A negative size lets the point go that far beyond the edge.
    band[CAM_NORTH] = base[CAM_NORTH] + c * dy;
    band[CAM_EAST] = base[CAM_EAST] + c * dx;
    band[CAM_SOUTH] = base[CAM_SOUTH] - c * dy;
    band[CAM_WEST] = base[CAM_WEST] - c * dx;
}

void GameFrontiersModule::ClampToCameraBand(P3f& point)
{
    const genCameraModule* camera = genCameraModule::Get();
    const int32_t type = camera != nullptr ? camera->GetCurrentCameraType() : m_LastCameraType;
    // The band depends on the view direction, so it is refreshed before each clamp. An invalid
    // type returns from there without effect, and the test below then keeps it from indexing the
    // array.
    UpdateCameraBand(type);
    if (type < 0 || type >= CAMERA_TYPES)
        return;
    const float* band = m_CameraBand[type];
    const float sizeX = m_Terrain != nullptr ? m_Terrain->GetWorldSizeX() : 0.0f;
    const float sizeY = m_Terrain != nullptr ? m_Terrain->GetWorldSizeY() : 0.0f;
    // std::max and std::min, with the point as first argument, would pass a NaN through unchanged.
    // The height is left alone.
    point.x = Finite(point.x);
    point.y = Finite(point.y);
    // Lower bound first, then the upper one, as the camera expects when the band is wider than the map.
    point.x = std::max(point.x, band[CAM_WEST]);
    // The upper bound wins when the two cross: on a width of 1000 with west 700 and east 600, x =
    // 500 goes to 700 and then to 400.
    point.x = std::min(point.x, sizeX - band[CAM_EAST]);
    point.y = std::max(point.y, band[CAM_SOUTH]);
    point.y = std::min(point.y, sizeY - band[CAM_NORTH]);
}

void GameFrontiersModule::DrawLoop(float west, float east, float north, float south, float lift, uint32_t colour,
                                   float depth)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_Terrain == nullptr)
        return;
    const float sizeX = m_Terrain->GetWorldSizeX();
    const float sizeY = m_Terrain->GetWorldSizeY();
    // The first corner is repeated at the end because a line strip does not close itself.
    const float corners[5][2] = {{west, sizeY - north},
                                 {west, south},
                                 {sizeX - east, south},
                                 {sizeX - east, sizeY - north},
                                 {west, sizeY - north}};
    std::vector<P3f> ground;
    std::vector<P2f> minimap;
    for (const auto& corner : corners)
    {
        // Only the corners sample the ground, so each side runs straight between two lifted points
        // whatever the terrain does in between.
        ground.emplace_back(corner[0], corner[1], m_Terrain->GetHeight(corner[0], corner[1]) + lift);
        const float mx = sizeX > 0.0f ? m_MinimapRect[0] + corner[0] / sizeX * m_MinimapRect[2] : m_MinimapRect[0];
        // Screen y grows downwards while map y grows northwards, hence the flip: y = sizeY lands
        // on the top of the minimap rectangle and y = 0 on its bottom. A zero map size would
        // divide by zero and falls back to the corner.
        const float my =
            sizeY > 0.0f ? m_MinimapRect[1] + (sizeY - corner[1]) / sizeY * m_MinimapRect[3] : m_MinimapRect[1];
        minimap.emplace_back(mx, my);
    }
    // The ground's loop is a 3-D line; the minimap's is in screen pixels at the depth, drawn by the screen's
    // line drawer (the 3-D one would put it through the camera's transforms).
    engine->GetShape3D().DrawLineStrip(ground, colour);
    engine->GetQuadRenderer().DrawLineStrip(minimap, depth, colour);
}

void GameFrontiersModule::Draw(float depth)
{
    if (m_GlobalBandFlag != 0)
    {
        const float* s = GetFixedSizes();
        // The two loops use different lifts, 1000 and 2000, so they stay apart on the ground where
        // the bands coincide.
        DrawLoop(s[WEST], s[EAST], s[NORTH], s[SOUTH], 1000.0f, RED, depth);
    }
    if (m_CameraBandFlag != 0 && m_LastCameraType >= 0 && m_LastCameraType < CAMERA_TYPES)
    {
        const float* b = m_CameraBand[m_LastCameraType];
        DrawLoop(b[CAM_WEST], b[CAM_EAST], b[CAM_NORTH], b[CAM_SOUTH], 2000.0f, YELLOW, depth);
    }
}

bool GameFrontiersModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    // Read aside, and taken only when the whole block and its closing tag are sound.
    float bases[CAMERA_TYPES][4];
    // Starting from the current values serves both directions: a write sends them, and a read of a
    // version 1 block leaves types 8 to 11 as they are.
    std::memcpy(bases, m_CameraBases[1], sizeof bases);
    uint8_t mapCameraFlag = m_MapCameraSizesFlag;
    uint8_t iniFlag = m_IniSizesFlag;
    float mapSizes[4];
    std::memcpy(mapSizes, m_MapSizes, sizeof mapSizes);
    bool ok = !(reading && version > VERSION);
    // Types 8 to 11 (16 floats) come ahead of the flag and types 0 to 7 (32 floats), together the
    // 12 × 4 bases. A version 0 block holds just the fixed flag and sizes. This order is the
    // stored format.
    if (ok && version >= 2)
        ok = stream.Serialize(&bases[8][0], 4, 16) == 16;
    if (ok && version >= 1)
        ok = stream.Serialize(&mapCameraFlag, 1, 1) == 1 && stream.Serialize(&bases[0][0], 4, 32) == 32;
    if (ok)
        ok = stream.Serialize(&iniFlag, 1, 1) == 1 && stream.Serialize(mapSizes, 4, 4) == 4;
    // The tag check stands first so that it runs even after an earlier failure; short-circuiting
    // would skip it.
    ok = tag.CheckSectionTag() && ok && !(reading && stream.HasDataError());
    if (!reading)
        return ok;
    if (!ok)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "GameFrontiersModule: the frontiers' block is damaged and was not read");
        return false;
    }
    // Only set 1 is replaced; the settings in set 0 and the coefficients are not part of the
    // block. The bands themselves follow at the next UpdateCameraBand.
    for (int32_t type = 0; type < CAMERA_TYPES; ++type)
        for (int32_t side = 0; side < 4; ++side)
            m_CameraBases[1][type][side] = Finite(bases[type][side]);
    m_MapCameraSizesFlag = mapCameraFlag;
    m_IniSizesFlag = iniFlag;
    for (int32_t side = 0; side < 4; ++side)
        m_MapSizes[side] = Finite(mapSizes[side]);
    return true;
}
