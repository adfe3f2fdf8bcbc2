// envLensFlareCtrl: a day effect's lens flare: where its sun is, its textures, its cross-fade and its projection.
#pragma once

#include "envPropertyObject.h"
#include "qkString.h"
#include "qpPoint.h"

#include <cstdint>

class fxLensFlare;
class qgCameraMdl;

// The graphics options' tiled high-resolution shot as the flare needs it: whether one is running, the tile
// being drawn, the tiles per side and the tile's projection matrix.
struct envTiledShot
{
    bool m_Running = false;
    int32_t m_Tile = 0;
    int32_t m_Tiles = 1;
    const float* m_Projection = nullptr;
};

// Owns the post effects' lens flare (made on first need with its three textures) and publishes "SunFlarePos",
// the world position the flare is cast from (independent of the sun that casts shadows), and the flare's own
// settings under "LensFlare/" (without a flare they reach nothing). Blending two controls fades A's flare out
// over the first half of a transition and B's in over the second.
class envLensFlareCtrl : public envPropertyObject<envLensFlareCtrl>
{
public:
    static const char* const TEXTURE_FILES[3];
    // The flare's effect file: the effects' own "Data/Shader/LensFlare.fx" until the program names where the
    // data holds it (a path relative to the program's folder does not find it).
    static void SetEffectPath(const qkString& path);
    static const qkString& GetEffectPath();

    envLensFlareCtrl() = default;
    ~envLensFlareCtrl() override;
    envLensFlareCtrl(const envLensFlareCtrl&) = delete;
    envLensFlareCtrl& operator=(const envLensFlareCtrl&) = delete;

    static void DescribeProperties(qpPropertySet<envLensFlareCtrl>& set);

    // Replaces the flare by a new one with the three textures, its shader and its elements.
    void CreateFlare();
    // The flare, made first when there is none.
    fxLensFlare& GetFlare();
    fxLensFlare* FindFlare() const { return m_Flare; }
    void SetEnable(bool enable);
    // Into out: before t = 0.5 A's position with opacity 1 - 2t and A's active state, from then B's with
    // opacity (t - 0.5) x 2 and B's active state.
    static void Blend(envLensFlareCtrl& a, envLensFlareCtrl& b, envLensFlareCtrl& out, float t);
    // The frame's flare: the 2-D projection of the whole screen, or of the running shot's tile, between the
    // camera's near and far; then the flare updated from the sun flare position and drawn with its occlusion
    // test. Nothing without a camera.
    void Render(const qgCameraMdl* camera, const envTiledShot& tiled, bool night);
    // Left, right, bottom and top of tile k of n per side (row 0 at the top).
    static void GetTileRect(int32_t tile, int32_t tiles, float out[4]);

    qpP3f m_SunFlarePos{{0.0f, 0.0f, 10000.0f}};

private:
    fxLensFlare* m_Flare = nullptr;
};
