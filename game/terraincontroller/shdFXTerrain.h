// shdFXTerrain: the effect shader of "Terrain.fx", which draws the splatting layers of the ground.
#pragma once

#include "shdFXShader.h"

#include <cstdint>

class qgTextureDx;

// Draws the patches' layer strips: technique "t0" with pixel shaders 2.0, half-float textures and a graphics
// quality above the lowest (bump maps), "t1" otherwise. One pass of depth-tested, depth-writing alpha
// blending with counter-clockwise culling. It sets the frame's camera, sun, fog and map values once before the
// patches are drawn, and each layer's textures, mapping and texture scale before the layer's strips.
class shdFXTerrain : public shdFXShader
{
public:
    enum Handle : uint32_t
    {
        UVScale,
        LightDir,
        EyePos,
        FogDepth,
        LightColor,
        AmbientColor,
        BorderColor,
        LMFactor,
        LMUVTerrainScale,
        fScale,
        fZScale,
        XMapping,
        YMapping,
        Tex0,
        Tex1,
        BumpTex,
        LightMapTex,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];
    // The texture scale of the camera settings is given per 3,200 world units.
    static constexpr float UV_UNIT = 0.0003125f;

    // What the frame's values are computed from: the map's geometry and the two mapping angles (cos, sin).
    struct Frame
    {
        float m_CellSize = 800.0f;
        uint32_t m_CellsX = 0;
        uint32_t m_CellsY = 0;
        float m_HeightScale = 1.0f;
        float m_Angles[2][2] = {{0.0f, 1.0f}, {0.70710677f, 0.70710677f}};
    };

    shdFXTerrain() = default;
    ~shdFXTerrain() override = default;
    // The factory operation.
    static shdFXTerrain* Create();

    // Loads the file, chooses the technique, fetches the handles and makes the pass; false when it failed.
    using shdFXShader::Load;
    bool Load(const char* path);
    void SelectTechnique();
    void GetHandles() override;
    // The per-frame values (fixed pipeline: the texture transforms of stages 0 and 1).
    void SetFrameParameters(const Frame& frame);
    // "UVScale" of a layer: the camera's (rock) texture scale factor times the layer's scale.
    void SetUVScale(float scale, bool rock);
    // "XMapping" and "YMapping" of a mapping mode 0 to 6.
    void SetMapping(int32_t mode);
    void SetLayerTextures(qgTextureDx* texture0, qgTextureDx* texture1, qgTextureDx* bump, qgTextureDx* lightMap);
    // Sends the changed values to the device within the current pass.
    void CommitChanges();

    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }
    // The mapping vectors the last SetMapping gave, for the tests.
    const float* GetXMapping() const { return m_XMapping; }
    const float* GetYMapping() const { return m_YMapping; }
    float GetLastUVScale() const { return m_LastUVScale; }
    // The factor of the frame's height scale that the vertex program is given.
    float GetZScale() const { return m_ZScale; }
    void SetZScale(float scale) { m_ZScale = scale; }

private:
    float m_ZScale = 1.0f;
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HandleCount] = {};
    float m_Angles[2][2] = {{0.0f, 1.0f}, {0.70710677f, 0.70710677f}};
    float m_XMapping[3] = {1.0f, 0.0f, 0.0f};
    float m_YMapping[3] = {0.0f, 1.0f, 0.0f};
    float m_LastUVScale = 0.0f;
};
