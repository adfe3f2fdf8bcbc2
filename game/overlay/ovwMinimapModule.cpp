// ovwMinimapModule: the minimap's settings, map frame, flashes, camera area, drawing and click.
#include "ovwMinimapModule.h"

#include "P3f.h"
#include "fwkGlobalSettings.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "genModuleChrono.h"
#include "ovwOverlaySceneList.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "wdGameModeHooks.h"
#include "wdMinimapHooks.h"
#include "wdTerrainHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows the whole terrain as a rectangle in an overlay widget, with flashes, the camera's ground
// area and frontier lines over it, and turns clicks on it into camera moves. Ignite hooks the
// module to its widget; from then on the widget's callbacks drive drawing and clicking, while
// Process polls for terrain and entity changes at an interval. Map units become pixels through one
// frame built from the widget's rectangle, shared by the flashes, the camera area and the click,
// so that frame and the map size must be current before any of them is used. Terrain, textures and
// effects are reached through hook tables.
ovwMinimapModule* s_Minimap = nullptr;
constexpr const char* s_Section = "OVW_MINIMAP";

// A count of the section in 0 to 255 (a colour channel), else the default, reported.
uint8_t Channel(qkINI* ini, const char* key, uint8_t fallback)
{
    // The fallback is also what GetInt receives as its default, so a missing key passes quietly
    // while a written 300 is reported and replaced.
    const int32_t value = ini->GetInt(s_Section, key, fallback);
    if (value >= 0 && value <= 255)
        return uint8_t(value);
    qkREPORT(qkERR_WARNING, "[ovwMinimapModule] %s %s = %d is not 0 to 255: %d is taken", s_Section, key, value,
             int(fallback));
    return fallback;
}

// The memory layout has to match the vertex format set in DrawCameraArea: four floats of
// pretransformed position, then a 32-bit diffuse colour, 20 bytes in all. Reordering or adding a
// field breaks both draws there.
struct AreaVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
};

} // namespace

// The settings are read once, here, so a later change of the global settings has no effect on a
// living module. The newest module also takes over the handle returned by Get.
ovwMinimapModule::ovwMinimapModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Minimap = this;
    m_Settings = ReadSettings(fwkGetGlobalSettings());
}

ovwMinimapModule::~ovwMinimapModule()
{
    // A newer module may already have replaced this one as the current instance; its handle must
    // then survive this destructor.
    if (s_Minimap == this)
        s_Minimap = nullptr;
}

ovwMinimapModule* ovwMinimapModule::Get()
{
    return s_Minimap;
}

// Works without an INI too: the result then holds the initial values of the Settings struct.
ovwMinimapModule::Settings ovwMinimapModule::ReadSettings(qkINI* ini)
{
    Settings settings;
    if (ini == nullptr)
        return settings;
    // Zero is accepted and lets Process refresh at each call. A negative value leaves the field at
    // its initial value.
    const int32_t interval = ini->GetInt(s_Section, "UPDATE_TIME_IF_CHANGE", 5000);
    if (interval >= 0)
        settings.m_UpdateInterval = interval;
    else
        qkREPORT(qkERR_WARNING, "[ovwMinimapModule] %s UPDATE_TIME_IF_CHANGE = %d is negative: 5000 is taken",
                 s_Section, interval);
    settings.m_ProcessActive = ini->GetBool(s_Section, "PROCESS_ACTIVATE", true);
    // The four channels are kept in the order blue, green, red, alpha, the order in which
    // DrawCameraArea packs them. Both key tables and the defaults must stay in step.
    const char* const far[4] = {"COLOR_CAMERA_B_MAX", "COLOR_CAMERA_G_MAX", "COLOR_CAMERA_R_MAX",
                                "COLOR_CAMERA_ALPHA_MAX"};
    const char* const near[4] = {"COLOR_CAMERA_B_MIN", "COLOR_CAMERA_G_MIN", "COLOR_CAMERA_R_MIN",
                                 "COLOR_CAMERA_ALPHA_MIN"};
    // Near and far share these defaults, so without any keys the camera area has one even colour,
    // 0xFF8080FF, and no gradient.
    const uint8_t defaults[4] = {255, 128, 128, 255};
    for (int i = 0; i < 4; ++i)
    {
        settings.m_Far[i] = Channel(ini, far[i], defaults[i]);
        settings.m_Near[i] = Channel(ini, near[i], defaults[i]);
    }
    settings.m_Border = ini->GetColorOr(s_Section, "COLOR_CAMERA_BORDER", 0xFFFFFFFFu);
    return settings;
}

// Succeeds even when the overlay or the widget is absent: m_Widget stays null, and Process, Draw
// and BuildQuad then return early.
bool ovwMinimapModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    ovwOverlayWidgetManager* manager = overlay != nullptr ? overlay->GetManager() : nullptr;
    m_Widget = manager != nullptr ? manager->FindWidget(qkString("WID_MINIMAP")) : nullptr;
    if (m_Widget != nullptr)
    {
        qoWidgetCallbacks* table = m_Widget->CreateCallbackTable();
        table->m_OnButtonDown = OnClick;
        table->m_OnDraw = OnDraw;
        table->m_UserData = 0;
        // OnClick and OnDraw are static and get back to this module through the user id, so it
        // must hold this pointer and nothing else.
        m_Widget->SetUserId(reinterpret_cast<intptr_t>(this));
        m_WidgetWidth = m_Widget->GetWidth();
        m_WidgetHeight = m_Widget->GetHeight();
    }
    RefreshMapSize();
    BuildQuad();
    LoadShaders();
    return true;
}

// The base's shutdown runs just for a registered module; otherwise the answer is true. Clearing
// the flag and the widget afterwards keeps a second call from releasing the effects twice.
bool ovwMinimapModule::Shutdown()
{
    const bool result = IsRegistered() ? wdModuleBase::Shutdown() : true;
    if (m_ShadersLoaded)
        wdGetMinimapHooks().m_ReleaseMinimapShaders();
    m_ShadersLoaded = false;
    m_Widget = nullptr;
    return result;
}

void ovwMinimapModule::LoadShaders()
{
    // The terrain fills its table after the overlay starts: the effects are loaded at the first draw then.
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    // The flag makes repeated calls cheap, as Draw calls this each time, and pairs one load with
    // one release in Shutdown.
    if (m_ShadersLoaded || hooks.m_LoadMinimapShaders.Get() == nullptr)
        return;
    hooks.m_LoadMinimapShaders();
    m_ShadersLoaded = true;
}

// The flashes hold map positions, which mean nothing once the terrain has changed, so they are
// dropped along with the old size.
void ovwMinimapModule::Reset()
{
    RefreshMapSize();
    BuildQuad();
    m_Flashes.clear();
}

// Size is cells times cell size: 100 cells of 250 give 25000. When the terrain gives no cells the
// size becomes 0, which Draw and ScreenToMap take as "no map".
void ovwMinimapModule::RefreshMapSize()
{
    uint32_t cellsX = 0, cellsY = 0;
    float cellSize = 0.0f;
    if (wdGetTerrainHooks().m_GetTerrainCells(cellsX, cellsY, cellSize) && cellSize > 0.0f)
    {
        m_MapWidth = cellSize * float(cellsX);
        m_MapHeight = cellSize * float(cellsY);
    }
    else
        m_MapWidth = m_MapHeight = 0.0f;
    // The update interval starts again from here, so Process waits a full interval after a start
    // or a reset.
    if (genModuleChrono* clock = genModuleChrono::Get())
        m_LastUpdate = clock->GetApplicationTime();
}

// The origin is the widget's bottom-left corner and the Y axis is negative, because map Y grows
// upward while screen Y grows downward. A widget at (10, 20) of 100 by 50 gives origin (10, 70), X
// axis (100, 0) and Y axis (0, -50).
ovwMinimapModule::Frame ovwMinimapModule::MakeFrame(float x, float y, float width, float height)
{
    Frame frame;
    frame.m_OriginX = x;
    frame.m_OriginY = y + height;
    frame.m_AxisXdx = width;
    frame.m_AxisXdy = 0.0f;
    frame.m_AxisYdx = 0.0f;
    frame.m_AxisYdy = -height;
    return frame;
}

ovwMinimapModule::Point ovwMinimapModule::MapToScreen(const Frame& frame, float mapWidth, float mapHeight, float x,
                                                      float y)
{
    // The position becomes a share of the map, then a walk along both axes. With that frame and a
    // 1000 by 1000 map, (500, 250) gives u = 0.5 and v = 0.25, so the screen point (60, 57.5). A
    // size of 0 puts the point at the origin instead of dividing by zero.
    const float u = mapWidth > 0.0f ? x / mapWidth : 0.0f;
    const float v = mapHeight > 0.0f ? y / mapHeight : 0.0f;
    return Point{frame.m_OriginX + u * frame.m_AxisXdx + v * frame.m_AxisYdx,
                 frame.m_OriginY + u * frame.m_AxisXdy + v * frame.m_AxisYdy};
}

// Inverse of MapToScreen, valid because the two axes are perpendicular: the offset is projected on
// each axis and divided by its squared length. The point (60, 57.5) has the offset (50, -12.5),
// giving 50 * 100 * 1000 / 10000 = 500 and 12.5 * 50 * 1000 / 2500 = 250.
bool ovwMinimapModule::ScreenToMap(const Frame& frame, float mapWidth, float mapHeight, float sx, float sy, Point& map)
{
    const float lx = frame.m_AxisXdx * frame.m_AxisXdx + frame.m_AxisXdy * frame.m_AxisXdy;
    const float ly = frame.m_AxisYdx * frame.m_AxisYdx + frame.m_AxisYdy * frame.m_AxisYdy;
    // A map or a widget of size 0 has no point.
    if (!(mapWidth > 0.0f) || !(mapHeight > 0.0f) || !(lx > 0.0f) || !(ly > 0.0f))
        return false;
    const float dx = sx - frame.m_OriginX;
    const float dy = sy - frame.m_OriginY;
    map.m_X = (dx * frame.m_AxisXdx + dy * frame.m_AxisXdy) * mapWidth / lx;
    map.m_Y = (dx * frame.m_AxisYdx + dy * frame.m_AxisYdy) * mapHeight / ly;
    // The borders count as inside. For a point outside, map has been written all the same, so
    // callers must go by the result.
    return map.m_X >= 0.0f && map.m_X <= mapWidth && map.m_Y >= 0.0f && map.m_Y <= mapHeight;
}

// Renews m_Frame and m_Quad together: the ground is drawn with the quad, the flashes, camera area
// and clicks use the frame, and they would drift apart if one were rebuilt alone.
void ovwMinimapModule::BuildQuad()
{
    if (m_Widget == nullptr)
        return;
    const float x = m_Widget->GetX(), y = m_Widget->GetY();
    const float w = m_Widget->GetWidth(), h = m_Widget->GetHeight();
    m_Frame = MakeFrame(x, y, w, h);
    // The layers are spread by factors of the widget's priority: 0.9 for the ground, 0.85 for the
    // camera area, 0.8 for the frontiers and 0.25 for the flashes. Changing one factor can change
    // which layer covers which.
    const float depth = m_Widget->GetZPriority() * 0.9f;
    // Top-left (0, 1), top-right (1, 1), bottom-left (0, 0), bottom-right (1, 0): v runs up the screen.
    const float corners[4][4] = {
        {x, y, 0.0f, 1.0f}, {x + w, y, 1.0f, 1.0f}, {x, y + h, 0.0f, 0.0f}, {x + w, y + h, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        // Ten floats a vertex: x, y, depth, a reciprocal w of 1, then three texture coordinate
        // pairs that all get the same corner values.
        float* v = &m_Quad[i * 10];
        v[0] = corners[i][0];
        v[1] = corners[i][1];
        v[2] = depth;
        v[3] = 1.0f;
        for (int pair = 0; pair < 3; ++pair)
        {
            v[4 + pair * 2] = corners[i][2];
            v[5 + pair * 2] = corners[i][3];
        }
    }
}

void ovwMinimapModule::Process()
{
    if (!m_Settings.m_ProcessActive)
        return;
    // Outside these two game states, or with the widget hidden, m_LastUpdate is left alone, so a
    // map shown again after a long time is refreshed at once.
    const int state = wdGetGameModeHooks().m_GetGameState();
    if ((state != 13 && state != 11) || m_Widget == nullptr || !m_Widget->IsVisible())
        return;
    genModuleChrono* clock = genModuleChrono::Get();
    const int64_t now = clock != nullptr ? clock->GetApplicationTime() : 0;
    if (now < m_LastUpdate + m_Settings.m_UpdateInterval)
        return;
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    // Both results are taken before they are combined. Calling the hooks inside the || would skip
    // the entity layer whenever the ground had changed.
    const bool ground = hooks.m_UpdateMinimapTexture();
    const bool entities = hooks.m_UpdateMinimapEntityLayer();
    if (ground || entities)
    {
        RefreshMapSize();
        BuildQuad();
    }
    // Set even when nothing changed, so the interval runs from the last check and not from the
    // last change.
    m_LastUpdate = now;
}

// A flash repeats every 0.9 seconds, growing as it fades. At 0.45 the phase is 0.5, the radius
// 30000 map units and the alpha 180 (the root of 0.5 times 255).
void ovwMinimapModule::FlashShape(float time, float& phase, float& radius, uint8_t& alpha)
{
    phase = std::fmod(time, 0.9f) * 1.1111112f;
    // The floor makes the smallest radius 6000, so a new flash starts visible and the radius is
    // never 0.
    if (phase < 0.1f)
        phase = 0.1f;
    radius = phase * 60000.0f;
    // Rounding can bring the phase to 1 or slightly over; the test below keeps a negative number
    // out of the square root.
    const float left = 1.0f - phase;
    alpha = uint8_t(std::sqrt(left > 0.0f ? left : 0.0f) * 255.0f);
}

// Writes six vertices a flash into the caller's buffer, which must hold FLASH_VERTICES, and
// returns how many were written. It also ages the drawn flashes by step and removes the inactive
// ones.
uint32_t ovwMinimapModule::BuildFlashes(std::vector<Flash>& flashes, const Frame& frame, float mapWidth,
                                        float mapHeight, float depth, float step, FlashVertex* vertices)
{
    uint32_t count = 0;
    for (size_t i = 0; i < flashes.size();)
    {
        Flash& flash = flashes[i];
        if (flash.m_Active == 0)
        {
            // The index stays put, since erasing moves the next flash into this slot.
            flashes.erase(flashes.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
        // The buffer holds the triangles of sixteen flashes: the others wait for a later frame.
        if (count + 6 > FLASH_VERTICES)
            continue;
        float phase = 0.0f, radius = 0.0f;
        uint8_t alpha = 0;
        FlashShape(flash.m_Time, phase, radius, alpha);
        // The square is cut at the map's borders, and the texture coordinates follow the cut so
        // the picture is cropped and not squeezed. A flash at x = 1000 with radius 6000 starts at
        // x0 = 0, where u = 0.5 - 1000 / 12000, about 0.417.
        const float x0 = std::max(flash.m_X - radius, 0.0f), x1 = std::min(flash.m_X + radius, mapWidth);
        const float y0 = std::max(flash.m_Y - radius, 0.0f), y1 = std::min(flash.m_Y + radius, mapHeight);
        const auto texU = [&](float x) { return radius > 0.0f ? 0.5f + (x - flash.m_X) / (2.0f * radius) : 0.5f; };
        const auto texV = [&](float y) { return radius > 0.0f ? 0.5f + (y - flash.m_Y) / (2.0f * radius) : 0.5f; };
        const uint32_t colour = uint32_t(alpha) << 24 | 0x00FF0000u;
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        FlashVertex quad[4];
        for (int c = 0; c < 4; ++c)
        {
            const Point screen = MapToScreen(frame, mapWidth, mapHeight, corners[c][0], corners[c][1]);
            quad[c] =
                FlashVertex{screen.m_X, screen.m_Y, depth, 1.0f, colour, texU(corners[c][0]), texV(corners[c][1])};
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2, as the buffer is drawn
        // without indices.
        for (int corner : {0, 1, 2, 0, 2, 3})
            vertices[count++] = quad[corner];
        flash.m_Time += step;
    }
    return count;
}

// Finds where the rays through the picture's four corners meet the horizontal plane at
// groundHeight. The result's order, far left, far right, near right, near left, is relied on by
// FarShare and walks around the outline for ClipToMap.
void ovwMinimapModule::CameraGround(const float eye[3], const float target[3], const float up[3], float fov,
                                    float aspect, float groundHeight, Point (&ground)[4])
{
    // An eye lower than 800 over the ground plane is taken at that height.
    const P3f from(eye[0], eye[1], std::max(eye[2], groundHeight + 800.0f));
    P3f view = P3f(target[0], target[1], target[2]) - from;
    const auto length = [](const P3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    const auto cross = [](const P3f& a, const P3f& b) {
        return P3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    const float viewLength = length(view);
    // An eye lying exactly on the target has no direction; the Y axis stands in for it.
    view = viewLength > 0.0f ? view * (1.0f / viewLength) : P3f(0.0f, 1.0f, 0.0f);
    P3f right = cross(view, P3f(up[0], up[1], up[2]));
    // A view parallel to the up vector makes the cross product vanish, as when looking straight
    // down with up along Z. The Y axis then replaces up.
    if (!(length(right) > 1e-6f))
        right = cross(view, P3f(0.0f, 1.0f, 0.0f));
    right = right * (1.0f / length(right));
    const P3f upward = cross(right, view);
    const float t = std::tan(fov * 0.5f);
    const float plane = groundHeight;
    // The far corners (the upper edge of the picture) first: p0, p1 up, then p2, p3 down.
    const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        P3f ray = view + upward * (signs[i][1] * t) + right * (signs[i][0] * t * aspect);
        // A ray level with or above the horizon would never meet the plane ahead. It is bent
        // slightly downward and lands far away instead: from 1000 over the plane, k is 1000 / 0.01
        // = 100000.
        if (ray.z > -0.01f)
            ray.z = -0.01f;
        const float k = (plane - from.z) / ray.z;
        ground[i] = Point{from.x + ray.x * k, from.y + ray.y * k};
    }
}

// Cuts the polygon by one map edge after another, each pass working on the previous pass's output.
// The order of the points is kept; a polygon wholly beyond one edge comes back empty.
std::vector<ovwMinimapModule::Point> ovwMinimapModule::ClipToMap(const std::vector<Point>& polygon, float mapWidth,
                                                                 float mapHeight)
{
    std::vector<Point> result = polygon;
    // The four edges: x >= 0, x <= width, y >= 0, y <= height.
    for (int edge = 0; edge < 4 && !result.empty(); ++edge)
    {
        const auto inside = [&](const Point& p) {
            switch (edge)
            {
            case 0:
                return p.m_X >= 0.0f;
            case 1:
                return p.m_X <= mapWidth;
            case 2:
                return p.m_Y >= 0.0f;
            default:
                return p.m_Y <= mapHeight;
            }
        };
        // Called just for a side with one end inside and the other outside, so the two coordinates
        // differ and the division is defined. With a width of 1000, a side from x = 800 to x =
        // 1200 gives t = 0.5.
        const auto cut = [&](const Point& a, const Point& b) {
            float t = 0.0f;
            switch (edge)
            {
            case 0:
                t = (0.0f - a.m_X) / (b.m_X - a.m_X);
                break;
            case 1:
                t = (mapWidth - a.m_X) / (b.m_X - a.m_X);
                break;
            case 2:
                t = (0.0f - a.m_Y) / (b.m_Y - a.m_Y);
                break;
            default:
                t = (mapHeight - a.m_Y) / (b.m_Y - a.m_Y);
                break;
            }
            return Point{a.m_X + (b.m_X - a.m_X) * t, a.m_Y + (b.m_Y - a.m_Y) * t};
        };
        std::vector<Point> input;
        input.swap(result);
        for (size_t i = 0; i < input.size(); ++i)
        {
            const Point& current = input[i];
            // Adding the size before the modulo makes the first point's predecessor the last one,
            // which closes the polygon, without wrapping the unsigned index below zero.
            const Point& previous = input[(i + input.size() - 1) % input.size()];
            if (inside(current))
            {
                if (!inside(previous))
                    result.push_back(cut(previous, current));
                result.push_back(current);
            }
            else if (inside(previous))
                result.push_back(cut(previous, current));
        }
    }
    return result;
}

// Gives 0 at the near edge and 1 at the far edge by projecting the vertex on the line between the
// edges' midpoints. With the near edge at y = 0 and the far one at y = 1000, both centred on the
// same x, a vertex at y = 250 gives 0.25. It takes the unclipped corners, so clipping does not
// shift the gradient.
float ovwMinimapModule::FarShare(const Point (&ground)[4], const Point& vertex)
{
    // The depth axis from the near edge (p2, p3) to the far edge (p0, p1), measured from p2.
    const float ax = ((ground[0].m_X + ground[1].m_X) - (ground[2].m_X + ground[3].m_X)) * 0.5f;
    const float ay = ((ground[0].m_Y + ground[1].m_Y) - (ground[2].m_Y + ground[3].m_Y)) * 0.5f;
    const float length = ax * ax + ay * ay;
    // An area without depth has no direction to measure along and takes the near colour
    // throughout.
    if (!(length > 0.0f))
        return 0.0f;
    const float s = ((vertex.m_X - ground[2].m_X) * ax + (vertex.m_Y - ground[2].m_Y) * ay) / length;
    return std::clamp(s, 0.0f, 1.0f);
}

void ovwMinimapModule::ReleaseResources()
{
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    if (ovwOverlaySceneList* resources = overlay != nullptr ? overlay->GetSceneList() : nullptr)
        resources->ReleaseAll();
}

// The position is in map units, not pixels. Nothing limits or merges the entries, so two calls
// with one position give two flashes.
void ovwMinimapModule::AddFlash(float x, float y)
{
    Flash flash;
    flash.m_X = x;
    flash.m_Y = y;
    m_Flashes.push_back(flash);
}

// Marks the flashes without removing them; the next BuildFlashes does the erasing.
void ovwMinimapModule::DeactivateFlashes()
{
    for (Flash& flash : m_Flashes)
        flash.m_Active = 0;
}

bool ovwMinimapModule::OnClick(qoWidget* widget, int32_t, const qoMouseState*)
{
    ovwMinimapModule* minimap = widget != nullptr ? reinterpret_cast<ovwMinimapModule*>(widget->GetUserId()) : nullptr;
    genCameraModule* cameras = genCameraModule::Get();
    // Clicks are taken without effect while this camera type is current. Every path answers true,
    // whether or not the camera moves.
    if (minimap == nullptr || cameras == nullptr || cameras->GetCurrentCameraType() == GCM_CAMERA_MAPPY)
        return true;
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    if (overlay == nullptr)
        return true;
    Point map;
    // The position comes from the overlay's mouse and not from the callback's state argument. A
    // click outside the map moves nothing.
    if (!ScreenToMap(minimap->m_Frame, minimap->m_MapWidth, minimap->m_MapHeight, float(overlay->GetMouseX()),
                     float(overlay->GetMouseY()), map))
        return true;
    float z = 0.0f;
    // The click gives two coordinates; the hook supplies the ground height so the camera is
    // centred on the terrain's surface.
    wdGetMinimapHooks().m_SnapToGround(map.m_X, map.m_Y, z);
    cameras->CenterOn(P3f(map.m_X, map.m_Y, z));
    return true;
}

void ovwMinimapModule::OnDraw(qoWidget* widget)
{
    ovwMinimapModule* minimap = widget != nullptr ? reinterpret_cast<ovwMinimapModule*>(widget->GetUserId()) : nullptr;
    if (minimap != nullptr)
        minimap->Draw();
}

void ovwMinimapModule::Draw()
{
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    // A map of size 0 is not drawn.
    if (m_Widget == nullptr || !hooks.m_HasMinimapTextures() || !(m_MapWidth > 0.0f) || !(m_MapHeight > 0.0f))
        return;
    LoadShaders();
    // The map draws at once: the overlay's pictures written before it (its frame, the widgets under it) first.
    if (qoWidgetManager* widgets = qoWidgetManager::Get(); widgets != nullptr && widgets->HasServices())
        widgets->GetGraphicCtrl().DrawPending();
    // The world matrix may still be that of whatever was drawn before, so it is set back to
    // identity before the hooks draw.
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsDeviceReady())
        engine->GetDevice().SetTransform(pfD3DTS_WORLD, s_Identity);
    hooks.m_DrawMinimapQuad(m_Quad);
    const genModuleChrono* clock = genModuleChrono::Get();
    // Milliseconds to seconds, the unit of the flashes' 0.9 period: a frame of 16 ms ages them by
    // 0.016. Without a clock they stand still.
    const float step = clock != nullptr ? float(clock->GetRealFrameTime()) * 0.001f : 0.0f;
    m_FlashVertexCount = BuildFlashes(m_Flashes, m_Frame, m_MapWidth, m_MapHeight, m_Widget->GetZPriority() * 0.25f,
                                      step, m_FlashBuffer);
    if (m_FlashVertexCount > 0)
        hooks.m_DrawMinimapFlashes(m_FlashBuffer, m_FlashVertexCount);
    DrawCameraArea(m_Widget->GetZPriority() * 0.85f);
    // Last, the map frontiers' lines, between the flashes and the camera area.
    hooks.m_DrawMinimapFrontiers(m_Widget->GetZPriority() * 0.8f);
}

void ovwMinimapModule::DrawCameraArea(float depth)
{
    // Emptied before the early returns, so a missing camera or an area off the map leaves no
    // points from the previous frame.
    m_CameraArea.clear();
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const P3f& eye = camera->GetPosition();
    const P3f& target = camera->GetTarget();
    const P3f& up = camera->GetUp();
    const float eyes[3] = {eye.x, eye.y, eye.z}, targets[3] = {target.x, target.y, target.z},
                ups[3] = {up.x, up.y, up.z};
    Point ground[4];
    CameraGround(eyes, targets, ups, camera->GetFov(), genCameraEx::DefaultAspect,
                 wdGetMinimapHooks().m_GetReferenceHeight(), ground);
    const std::vector<Point> clipped = ClipToMap({ground[0], ground[1], ground[2], ground[3]}, m_MapWidth, m_MapHeight);
    // Fewer than three points make no triangle, and the unsigned size minus 2 below would wrap
    // around.
    if (clipped.size() < 3)
        return;
    std::vector<AreaVertex> vertices;
    for (const Point& p : clipped)
    {
        const float s = FarShare(ground, p);
        uint8_t bgra[4];
        // A straight mix of the far and near colours, truncated: far 255, near 0 and s = 0.25 give
        // 63. As s stays within 0 to 1, the result fits the byte.
        for (int c = 0; c < 4; ++c)
            bgra[c] = uint8_t(s * float(m_Settings.m_Far[c]) + (1.0f - s) * float(m_Settings.m_Near[c]));
        const Point screen = MapToScreen(m_Frame, m_MapWidth, m_MapHeight, p.m_X, p.m_Y);
        m_CameraArea.push_back(screen);
        vertices.push_back(
            AreaVertex{screen.m_X, screen.m_Y, depth, 1.0f,
                       uint32_t(bgra[3]) << 24 | uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0]});
    }
    qgEngineDx* engine = qgEngineDx::Get();
    // The device is tested this late so that m_CameraArea is filled even when nothing can be
    // drawn.
    if (engine == nullptr || !engine->IsDeviceReady())
        return;
    pfRenderDevice& device = engine->GetDevice();
    // Without this, a texture left by an earlier draw could be mixed into the plain vertex
    // colours.
    device.SetTexture(0, nullptr);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
    // A fan of n points makes n - 2 triangles, so an area cut to five points is drawn as three.
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLEFAN, uint32_t(vertices.size() - 2), vertices.data(), sizeof(AreaVertex));
    std::vector<AreaVertex> outline = vertices;
    for (AreaVertex& v : outline)
        v.m_Colour = m_Settings.m_Border;
    // The first point is repeated to close the strip: n points become n + 1, giving n lines.
    outline.push_back(outline.front());
    device.DrawPrimitiveUP(pfD3DPT_LINESTRIP, uint32_t(outline.size() - 1), outline.data(), sizeof(AreaVertex));
}
