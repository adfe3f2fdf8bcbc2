// GameFrontiersModule: the forbidden bands along the four edges of the map, for placement and for the camera.
#pragma once

#include "P3f.h"
#include "wdModuleBase.h"

#include <cstdint>

class qkINI;
class tcTerrainController;

// Sizes measured inwards from each edge: a fixed band that placement stays out of (the INI's sizes or the map's
// own) and a camera band per camera type that widens on the side the camera looks towards. North is the high-y
// edge, south y = 0, west x = 0, east the high-x edge. The last module of the terrain controller.
class GameFrontiersModule : public wdModuleBase
{
public:
    static constexpr int32_t CAMERA_TYPES = 12;
    static constexpr int32_t MAPPY = 3;
    static constexpr uint32_t VERSION = 2;
    // Side indices of the fixed sizes (west, east, north, south) and of the camera bands (north, west, south,
    // east).
    enum Side : int32_t
    {
        WEST,
        EAST,
        NORTH,
        SOUTH
    };
    enum CameraSide : int32_t
    {
        CAM_NORTH,
        CAM_WEST,
        CAM_SOUTH,
        CAM_EAST
    };
    static constexpr uint32_t RED = 0xFFFF0000u;
    static constexpr uint32_t YELLOW = 0xFFFFFF00u;

    explicit GameFrontiersModule(tcTerrainController* controller);
    const char* GetName() override { return "GameFrontiersModule"; }

    // Reads "GameFrontiers.ini" when it exists, then takes the minimap rectangle from "WID_MINIMAP".
    bool Ignite(const char* name) override;
    // The sizes of the settings (the parsed "GameFrontiers.ini").
    void ReadSettings(qkINI& settings);
    bool Serialize(qkStreamIO& stream) override;

    // Whether the point lies inside the fixed band's rectangle, edges included.
    bool IsInside(const P3f& point) const;
    // Recomputes the current camera type's band and clamps the point's x and y into it.
    void ClampToCameraBand(P3f& point);
    // The bands as closed loops: on the ground and on the minimap at the screen depth.
    void Draw(float depth);

    // The band of a camera type from the current camera's view direction (the mapped view's sizes for Mappy).
    void UpdateCameraBand(int32_t type);
    // The mapped view's four sizes, written when the camera places the whole map in view.
    void SetPanningLimits(float north, float east, float south, float west);

    uint8_t m_GlobalBandFlag = 0;
    uint8_t m_CameraBandFlag = 0;
    uint8_t m_IniSizesFlag = 1;
    uint8_t m_MapCameraSizesFlag = 1;
    float m_IniSizes[4] = {0, 0, 0, 0};
    float m_MapSizes[4] = {0, 0, 0, 0};
    float m_MappedViewSizes[4] = {0, 0, 0, 0}; // north, east, south, west
    float m_Coefficients[2][CAMERA_TYPES];
    float m_CameraBand[CAMERA_TYPES][4];
    float m_CameraBases[2][CAMERA_TYPES][4];
    float m_MinimapRect[4] = {0, 0, 0, 0}; // left, top, width, height

private:
    // The fixed band's four sizes (west, east, north, south).
    const float* GetFixedSizes() const { return m_IniSizesFlag != 0 ? m_IniSizes : m_MapSizes; }
    void DrawLoop(float west, float east, float north, float south, float lift, uint32_t colour, float depth);

    tcTerrainController* m_Terrain;
    int32_t m_LastCameraType = 2;
};
