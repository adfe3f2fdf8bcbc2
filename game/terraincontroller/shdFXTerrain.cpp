// shdFXTerrain: the terrain effect's technique, handles, pass, frame values, texture scale and mapping.
#include "shdFXTerrain.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "tcTerrainShaderHooks.h"

// Feeds the terrain effect at two rates: once for the frame, then again for each layer.
// SetFrameParameters stores the mapping angles that SetMapping reads, so it has to run before the
// layers are mapped. SetUVScale, SetMapping and SetLayerTextures then replace the layer's values,
// and CommitChanges must follow them when a pass is already open. Below pixel shaders 1.1 the
// frame step sets only two texture transforms on the device.
const char* const shdFXTerrain::HANDLE_NAMES[HandleCount] = {
    "UVScale",  "LightDir",         "EyePos",      "FogDepth", "LightColor", "AmbientColor", "BorderColor",
    "LMFactor", "LMUVTerrainScale", "fScale",      "fZScale",  "XMapping",   "YMapping",     "Tex0",
    "Tex1",     "BumpTex",          "LightMapTex",
};

namespace {

constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;
// The texture transforms of stages 0 and 1.
constexpr uint32_t s_TextureTransform0 = 16;

// Starts from 1, so a setting that the hook leaves untouched scales nothing.
float CameraFactor(const char* name)
{
    float value = 1.0f;
    tcGetTerrainShaderHooks().m_GetCameraParameter(name, value);
    return value;
}

// Alpha is fixed at 1, whatever the packed colour or the scale says: 0x00FF8000 at scale 0.5 gives
// 0.5, about 0.251, 0 and 1.
void Colour(uint32_t argb, float scale, float* out)
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f * scale;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f * scale;
    out[2] = float(argb & 0xFF) / 255.0f * scale;
    out[3] = 1.0f;
}

// A missing engine counts as fixed, which is why the fixed branch of SetFrameParameters still has
// to check the engine for null.
bool IsFixed()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() < s_PixelShader11;
}

} // namespace

shdFXTerrain* shdFXTerrain::Create()
{
    return qkNEW(7, shdFXTerrain);
}

bool shdFXTerrain::Load(const char* path)
{
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);  // z test
    pass->SetRenderState(14, 1); // z write
    pass->SetRenderState(15, 0); // alpha test
    pass->SetRenderState(27, 1); // alpha blending
    pass->SetBlend(5, 6);        // source alpha, inverse source alpha
    pass->SetRenderState(22, 3); // counter-clockwise culling
    pass->ResetTexCoordIndices();
    AddPass(pass);
    const bool loaded = path != nullptr && shdFXShader::Load(path, shdFXDefines(), 0);
    // Technique and handles are looked up in the loaded effect, so both calls must come after the
    // base Load.
    SelectTechnique();
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXTerrain::SelectTechnique()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // Both conditions are needed for "t0"; a missing engine or either one failing selects "t1".
    const bool full =
        engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader20 && engine->HasTextureFormat(33);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(full ? "t0" : "t1") : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
}

void shdFXTerrain::GetHandles()
{
    shdFXShader::GetHandles();
    // The enum indexes HANDLE_NAMES, so a new parameter must be inserted at the same place in
    // both.
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdFXTerrain::SetFrameParameters(const Frame& frame)
{
    // Copied ahead of the early returns below, so SetMapping has this frame's angles on the fixed
    // pipeline too.
    for (int i = 0; i < 2; ++i)
        m_Angles[i][0] = frame.m_Angles[i][0], m_Angles[i][1] = frame.m_Angles[i][1];
    // With a camera factor of 1 the texture repeats every 3,200 units, so a cell of 800 units
    // covers a quarter of it.
    const float u = CameraFactor("Terrain/UV_Scale_Factor") * UV_UNIT;
    qgEngineDx* engine = qgEngineDx::Get();
    if (IsFixed())
    {
        if (engine == nullptr || !engine->IsStarted())
            return;
        // Scales the two texture coordinates and leaves the other components alone; both stages
        // get the same matrix.
        const float scale[16] = {u, 0, 0, 0, 0, u, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        engine->GetDevice().SetTransform(s_TextureTransform0, scale);
        engine->GetDevice().SetTransform(s_TextureTransform0 + 1, scale);
        return;
    }
    SetMatrices();
    tcTerrainLight light;
    tcGetTerrainShaderHooks().m_GetLight(light);
    // A starting value for the frame, which SetUVScale overwrites with the scale of a layer.
    SetVector(m_Handles[UVScale], u, u, u, u);
    SetVector(m_Handles[LightDir], light.m_SunDirection[0], light.m_SunDirection[1], light.m_SunDirection[2], 0.0f);
    const float* eye = engine != nullptr ? engine->GetEyePosition() : nullptr;
    if (eye != nullptr)
        SetVector(m_Handles[EyePos], eye[0], eye[1], eye[2], 0.0f);
    const float range = light.m_FogEnd - light.m_FogStart;
    // The reciprocal of the fog's range: from 1000 to 5000 it is 0.00025. Equal ends would divide
    // by zero, so they give 0.
    SetVector(m_Handles[FogDepth], light.m_FogStart, range != 0.0f ? 1.0f / range : 0.0f, 0.5f, 0.0f);
    // Puts the mapping back to the plain x and y axes, so the last layer of the previous frame has
    // no effect on this one.
    SetMapping(0);
    float colour[4];
    Colour(light.m_SunColour, light.m_SunIntensity * 0.5f, colour);
    SetVector(m_Handles[LightColor], colour);
    Colour(light.m_AmbientColour, 0.5f, colour);
    SetVector(m_Handles[AmbientColor], colour);
    SetFloat(m_Handles[LMFactor], light.m_LightMapValue * 0.25f);
    const float sizeX = frame.m_CellSize * float(frame.m_CellsX), sizeY = frame.m_CellSize * float(frame.m_CellsY);
    // World units to 0..1 over the map, with 0 for a side that has no cells.
    SetVector(m_Handles[LMUVTerrainScale], sizeX > 0.0f ? 1.0f / sizeX : 0.0f, sizeY > 0.0f ? 1.0f / sizeY : 0.0f, 0.0f,
              0.0f);
    SetVector(m_Handles[BorderColor], light.m_BorderColour);
    SetFloat(m_Handles[fScale], frame.m_CellSize);
    SetFloat(m_Handles[fZScale], frame.m_HeightScale * m_ZScale);
}

void shdFXTerrain::SetUVScale(float scale, bool rock)
{
    // The layer's scale multiplies the camera's factor: scale 2 with a factor of 1 gives 0.000625,
    // a repeat every 1,600 units. Rock reads its own camera setting, so the two can be tuned
    // apart.
    m_LastUVScale = CameraFactor(rock ? "Terrain/UV_Scale_Factor_Rock" : "Terrain/UV_Scale_Factor") * scale * UV_UNIT;
    SetVector(m_Handles[UVScale], m_LastUVScale, m_LastUVScale, m_LastUVScale, m_LastUVScale);
}

// Modes 1 to 3 turn the first vector to the y axis and tilt the second between x and z; modes 4 to
// 6 keep the first on x and tilt the second between y and z. Mode 0 and unknown modes keep the
// plain axes.
void shdFXTerrain::SetMapping(int32_t mode)
{
    const float* t0 = m_Angles[0];
    const float* t1 = m_Angles[1];
    float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    auto set = [](float* v, float a, float b, float c) { v[0] = a, v[1] = b, v[2] = c; };
    switch (mode)
    {
    case 1:
        set(x, 0, 1, 0), set(y, t0[0], 0, t0[1]);
        break;
    case 2:
        set(x, 0, 1, 0), set(y, t1[0], 0, t1[1]);
        break;
    // The mirror image of mode 2: with the default angles that one gives about (0.707, 0, 0.707)
    // and this one (-0.707, 0, 0.707). Mode 6 mirrors mode 5 in the same way.
    case 3:
        set(x, 0, 1, 0), set(y, -t1[0], 0, t1[1]);
        break;
    case 4:
        set(y, 0, t0[0], t0[1]);
        break;
    case 5:
        set(y, 0, t1[0], t1[1]);
        break;
    case 6:
        set(y, 0, -t1[0], t1[1]);
        break;
    default:
        break;
    }
    for (int i = 0; i < 3; ++i)
        m_XMapping[i] = x[i], m_YMapping[i] = y[i];
    SetVector(m_Handles[XMapping], x[0], x[1], x[2], 0.0f);
    SetVector(m_Handles[YMapping], y[0], y[1], y[2], 0.0f);
}

void shdFXTerrain::SetLayerTextures(qgTextureDx* texture0, qgTextureDx* texture1, qgTextureDx* bump,
                                    qgTextureDx* lightMap)
{
    // The samplers read stages 0 to 3 in this order; the parameters keep the textures so that the pass sends
    // them again.
    qgTextureDx* textures[4] = {texture0, texture1, bump, lightMap};
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Tex0, Tex1, BumpTex and LightMapTex must stay consecutive in the enum, in the order of
        // the array. A null texture is still passed to its parameter, but nothing is activated on
        // its stage.
        SetTexture(m_Handles[Tex0 + i], textures[i]);
        if (textures[i] != nullptr)
            textures[i]->Activate(i);
    }
}

void shdFXTerrain::CommitChanges()
{
    // Outside a pass there is nothing to send early, because beginning a pass applies the values
    // set before it.
    if (GetEffect() != nullptr && GetEffect()->IsInPass())
        GetEffect()->CommitChanges();
}
