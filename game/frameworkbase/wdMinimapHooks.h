// wdMinimapHooks: the calls the overlay's minimap makes into the terrain's minimap pictures and shaders.
#pragma once

#include "qkHook.h"

#include <cstdint>

// Filled by the terrain's shader module at Ignite and emptied at its Shutdown; every default is the answer of a
// world without a terrain (no picture, nothing changed, nothing drawn).
struct wdMinimapHooks
{
    static constexpr const char* TABLE = "wdMinimapHooks";

    // The terrain's two checks of its minimap pictures (the ground picture, the entity layer): true when one
    // was made again.
    qkHook<bool()> m_UpdateMinimapTexture{TABLE, "UpdateMinimapTexture", false};
    qkHook<bool()> m_UpdateMinimapEntityLayer{TABLE, "UpdateMinimapEntityLayer", false};
    // Whether both pictures exist.
    qkHook<bool()> m_HasMinimapTextures{TABLE, "HasMinimapTextures", false};
    // The minimap's two effects ("Minimap.fx"; "MinimapFlash.fx" with "FlashMinimap.tga"), made and loaded,
    // and let go.
    qkHook<void()> m_LoadMinimapShaders{TABLE, "LoadMinimapShaders"};
    qkHook<void()> m_ReleaseMinimapShaders{TABLE, "ReleaseMinimapShaders"};
    // The map quad: four vertices (x, y, z, rhw, then three equal texture pairs: ten floats each, corners
    // top-left, top-right, bottom-left, bottom-right) drawn with the ground picture and the entity layer.
    qkHook<void(const float* vertices)> m_DrawMinimapQuad{TABLE, "DrawMinimapQuad"};
    // The flash triangles: vertices of x, y, z, rhw, a colour word and a texture pair (28 bytes each), drawn
    // with the flash effect as a list of count / 3 triangles.
    qkHook<void(const void* vertices, uint32_t count)> m_DrawMinimapFlashes{TABLE, "DrawMinimapFlashes"};
    // The ground's height at a point, and the reference height of the terrain's ground plane.
    qkHook<bool(float x, float y, float& z)> m_SnapToGround{TABLE, "SnapToGround", false};
    qkHook<float()> m_GetReferenceHeight{TABLE, "GetReferenceHeight", 0.0f};
    // The map frontiers' lines on the minimap, drawn by the terrain's frontier module at the depth.
    qkHook<void(float depth)> m_DrawMinimapFrontiers{TABLE, "DrawMinimapFrontiers"};
};

// The program's one table; made on its first use.
wdMinimapHooks& wdGetMinimapHooks();
