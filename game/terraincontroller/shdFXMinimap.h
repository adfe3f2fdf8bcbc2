// shdFXMinimap: the effect shader with which the minimap draws the terrain texture and the entity layer.
#pragma once

#include "shdFXShader.h"

// Technique "t0" with pixel shaders 1.1, else "t1". On such a device one pass that always passes the depth test
// and writes depth, blends by the source alpha, tests alpha >= 1, does not cull, filters and wraps every stage and
// takes stage i's coordinates from set i; below, two fixed-function passes: the terrain with the entity layer
// blended over it by its alpha, then a blended pass of one texture.
class shdFXMinimap : public shdFXShader
{
public:
    static constexpr const char* FILE = "Minimap.fx";

    shdFXMinimap() = default;
    ~shdFXMinimap() override = default;
    static shdFXMinimap* Create();

    using shdFXShader::Load;
    bool Load(const char* path);
    static const char* GetTechniqueName();
    pfEffectHandle GetTechnique() const { return m_Technique; }

private:
    pfEffectHandle m_Technique = nullptr;
};
