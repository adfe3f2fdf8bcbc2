// pfGLFixedProgram: the GL device's GLSL program for the fixed-function states of buffer draws.
#pragma once

#include <cstdint>

// The program that draws vertex and index buffers as the fixed pipeline would: transformed or
// pre-transformed positions, vertex colours or lights with a material, two texture stages with their colour
// and alpha operations, the texture factor, the alpha test, linear fog and one user clip plane. Its uniform
// locations are read once when it is linked.
struct pfGLFixedProgram
{
    static constexpr uint32_t MaxLights = 8;

    // Compiles and links; false (and no program) when GL refuses it.
    bool Make();
    void Destroy();

    uint32_t m_Program = 0;
    int32_t m_World = -1, m_View = -1, m_Projection = -1, m_Screen = -1, m_Pretransformed = -1;
    int32_t m_HasNormal = -1, m_HasDiffuse = -1, m_HasSpecular = -1, m_Lighting = -1, m_Normalize = -1;
    int32_t m_Material = -1, m_Ambient = -1, m_DiffuseSource = -1, m_AmbientSource = -1, m_EmissiveSource = -1;
    int32_t m_LightCount = -1, m_LightType = -1, m_LightDiffuse = -1, m_LightAmbient = -1, m_LightPosition = -1;
    int32_t m_LightDirection = -1, m_LightAttenuation = -1;
    int32_t m_Fog = -1, m_FogRange = -1, m_FogColour = -1, m_Clip = -1, m_ClipPlane = -1;
    int32_t m_TexIndex = -1, m_Textured = -1, m_Sampler0 = -1, m_Sampler1 = -1, m_ColourOps = -1, m_AlphaOps = -1;
    int32_t m_Factor = -1, m_AlphaTest = -1, m_AlphaRef = -1, m_SpecularAdd = -1;
};
