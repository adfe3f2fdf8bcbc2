// ovwMinimapModule: the overlay module that turns the widget "WID_MINIMAP" into the city's minimap.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>
#include <vector>

class qkINI;
class qoWidget;
struct qoMouseState;

// Draws the terrain's minimap picture into the widget, the ground the camera sees as a coloured polygon with an
// outline, and pulsing flash marks; a click moves the camera to the point. The pictures and their effects are the
// terrain's, reached through the minimap hooks; the settings are the section OVW_MINIMAP of the global settings.
class ovwMinimapModule : public wdModuleBase
{
public:
    static constexpr uint32_t FLASH_VERTICES = 100;
    static constexpr uint32_t MAX_FLASHES = FLASH_VERTICES / 6;

    struct Settings
    {
        int64_t m_UpdateInterval = 5000;
        bool m_ProcessActive = true;
        // Blue, green, red, alpha.
        uint8_t m_Near[4] = {255, 128, 128, 255};
        uint8_t m_Far[4] = {255, 128, 128, 255};
        // A colour word (alpha, red, green, blue from the high byte).
        uint32_t m_Border = 0xFFFFFFFFu;
    };
    struct Flash
    {
        float m_Time = 0.0f;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        uint32_t m_WordA = 0;
        uint32_t m_WordB = 0;
        uint8_t m_Active = 1;
    };
    // A flash vertex: position with rhw, colour, one texture pair (28 bytes).
    struct FlashVertex
    {
        float m_X, m_Y, m_Z, m_Rhw;
        uint32_t m_Colour;
        float m_U, m_V;
    };
    struct Point
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
    };
    // The map frame in screen pixels: the origin (the widget's bottom-left corner) and the map's two axes.
    struct Frame
    {
        float m_OriginX = 0.0f, m_OriginY = 0.0f;
        float m_AxisXdx = 0.0f, m_AxisXdy = 0.0f;
        float m_AxisYdx = 0.0f, m_AxisYdy = 0.0f;
    };

    explicit ovwMinimapModule(wdControllerBase* controller);
    ~ovwMinimapModule() override;
    static ovwMinimapModule* Get();

    // Reads the settings of the section (each count and colour kept in its range; a value outside it is
    // reported and the default taken).
    static Settings ReadSettings(qkINI* ini);

    // Finds the widget, gives it the click and the draw, records its size, builds the map quad and loads the
    // effects.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The map size refreshed, the quad rebuilt, every flash dropped.
    void Reset() override;
    void Process() override;
    const char* GetName() override { return "ovwMinimapModule"; }

    // The map frame of a widget rectangle (screen pixels), and the conversions. A map of size 0 maps every
    // point to the origin and no screen point into the map.
    static Frame MakeFrame(float x, float y, float width, float height);
    static Point MapToScreen(const Frame& frame, float mapWidth, float mapHeight, float x, float y);
    static bool ScreenToMap(const Frame& frame, float mapWidth, float mapHeight, float sx, float sy, Point& map);
    // A flash's phase, radius (map units) and alpha at its time.
    static void FlashShape(float time, float& phase, float& radius, uint8_t& alpha);
    // Writes the flashes' triangles of one frame (at most MAX_FLASHES, the others wait for a later frame), drops
    // the inactive ones and advances the drawn ones by the step; the vertex count.
    static uint32_t BuildFlashes(std::vector<Flash>& flashes, const Frame& frame, float mapWidth, float mapHeight,
                                 float depth, float step, FlashVertex* vertices);
    // The ground points of the camera's four corner rays, the polygon clipped to the map and each vertex's share
    // of the far colour.
    static void CameraGround(const float eye[3], const float target[3], const float up[3], float fov, float aspect,
                             float groundHeight, Point (&ground)[4]);
    static std::vector<Point> ClipToMap(const std::vector<Point>& polygon, float mapWidth, float mapHeight);
    static float FarShare(const Point (&ground)[4], const Point& vertex);

    // The widget's callbacks.
    static bool OnClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    static void OnDraw(qoWidget* widget);

    // The resources the game-mode screens keep in the overlay's scene list, released when a screen closes (the
    // main screen's hiding): with something listed, the list is emptied and the engine's banks drop what no one
    // references any more.
    static void ReleaseResources();

    void AddFlash(float x, float y);
    // Every flash deactivated (removed at the next draw).
    void DeactivateFlashes();
    std::vector<Flash>& GetFlashes() { return m_Flashes; }
    const Settings& GetSettings() const { return m_Settings; }
    float GetMapWidth() const { return m_MapWidth; }
    float GetMapHeight() const { return m_MapHeight; }
    const Frame& GetFrame() const { return m_Frame; }
    qoWidget* GetWidget() const { return m_Widget; }
    const float* GetQuad() const { return m_Quad; }
    uint32_t GetFlashVertexCount() const { return m_FlashVertexCount; }
    // The camera area drawn last (screen points) and its vertex colours.
    const std::vector<Point>& GetCameraArea() const { return m_CameraArea; }
    // Draws the map, the flashes and the camera area now (the widget's draw).
    void Draw();

private:
    void RefreshMapSize();
    void BuildQuad();
    void LoadShaders();
    void DrawCameraArea(float depth);

    qoWidget* m_Widget = nullptr;
    float m_MapWidth = 0.0f;
    float m_MapHeight = 0.0f;
    float m_WidgetWidth = 0.0f;
    float m_WidgetHeight = 0.0f;
    Settings m_Settings;
    int64_t m_LastUpdate = 0;
    float m_Quad[40] = {};
    bool m_ShadersLoaded = false;
    FlashVertex m_FlashBuffer[FLASH_VERTICES] = {};
    std::vector<Flash> m_Flashes;
    uint32_t m_FlashVertexCount = 0;
    Frame m_Frame;
    std::vector<Point> m_CameraArea;
};
