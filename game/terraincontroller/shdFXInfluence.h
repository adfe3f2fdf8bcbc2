// shdFXInfluence: the effect shader of "InfluenceMap.fx", which lays a map image over the ground.
#pragma once

#include "shdFXShader.h"

#include <cstdint>

// Draws an image stretched over the whole map on top of the splatting passes: technique "t1", one pass of
// depth-tested alpha blending without depth writes or culling, lifted by a z bias. Below pixel shaders 1.1
// the fixed pipeline generates the image's coordinates from the camera-space position.
class shdFXInfluence : public shdFXShader
{
public:
    enum Handle : uint32_t
    {
        UVScale,
        fScale,
        fZScale,
        ZBias,
        MapTex,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];
    static constexpr float Z_BIAS = 20.0f;

    shdFXInfluence() = default;
    ~shdFXInfluence() override = default;
    static shdFXInfluence* Create();

    using shdFXShader::Load;
    bool Load(const char* path);
    void GetHandles() override;
    // The values of a draw over a map of cells x by cells y samples.
    void SetDrawParameters(uint32_t cellsX, uint32_t cellsY, float cellSize, float heightScale);

    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HandleCount] = {};
};
