// shdFXRoad: the road effect's technique, handles, begin, pass, copy, load, textures and values.
#include "shdFXRoad.h"

#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "scaCarpetHooks.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "shdPass.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "tcTerrainController.h"

#include <cmath>

// Entry i names the effect parameter whose handle GetHandles stores in m_Handles[i]. The order
// must match the slot constants SetMatrices indexes with: a swapped pair would send values to the
// wrong parameter without any error.
const char* const shdFXRoad::HANDLE_NAMES[HandleCount] = {
    "RoadDiffTex",    "LightmapTex",       "LightmapDirTex",    "CloudTex",      "InfluenceTex", "AlphaTex",
    "SunDir",         "SunColor",          "SunAmbient",        "ShadowDensity", "LMFactor",     "EyePos",
    "UVTerrainScale", "CloudScaleOffset0", "CloudScaleOffset1", "CloudColor0",   "CloudColor1",  "InfluenceColor",
    "SpecFactor",     "SpecPower",         "FogDepthConstant",
};

// Indexed by the same slot constants as m_Textures, so a new texture needs its name at the
// position of its slot.
const char* const shdFXRoad::TEXTURE_NAMES[TextureCount] = {
    "_RoadBase.tga",     "_RoadPavement.tga", "_RoadDecals.tga",
    "RoadInfluence.bmp", "_RoadAlpha.tga",    "_RoadAlphaDecals.tga",
};

namespace {

// The engine's colour type of A16B16G16R16F textures, which the full technique needs.
constexpr uint32_t s_HalfFloatColourType = 33;
// Direct3D keeps the major version in the second byte and the minor in the lowest, so versions
// compare as plain unsigned numbers: 1.4 is 0xFFFF0104 and falls below this, 3.0 is 0xFFFF0300 and
// passes.
constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;
constexpr uint32_t s_CameraMappy = 3;

// Unpacks ARGB into red, green, blue, alpha order. The scale applies to alpha too: 0xFF804020 at
// 0.5 gives about 0.251, 0.125, 0.063 and 0.5.
void Colour(uint32_t argb, float scale, float* out)
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f * scale;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f * scale;
    out[2] = float(argb & 0xFF) / 255.0f * scale;
    out[3] = float(argb >> 24) / 255.0f * scale;
}

// a times b, row-major 4 x 4 matrices of row vectors.
void Multiply(const float* a, const float* b, float* out)
{
    // Entries of out are written while a and b are still being read, so out must be a different
    // array from both.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

} // namespace

shdFXRoad::shdFXRoad() = default;

shdFXRoad::~shdFXRoad()
{
    for (qgVBDeclaration& declaration : m_Declarations)
        declaration.ReleaseD3DDeclaration();
}

shdFXRoad* shdFXRoad::Create()
{
    return qkNEW(7, shdFXRoad);
}

// Shadow receiving is switched on before the shadow settings are updated from the same context. If
// that update fails, 0 is returned and the base Begin is not run.
uint32_t shdFXRoad::Begin(qgRenderContext* context)
{
    if (context != nullptr)
        if (auto* shadow = dynamic_cast<qgShadowAttribute*>(context->GetAttribute(qgShadowAttribute::Kind)))
            shadow->SetReceiveShadow(true);
    if (!m_ShadowSettings.Update(context))
        return 0;
    return shdFXShader::Begin(context);
}

// Blends linearly from the previous bias to the current one: near values 10 and 30 at transition
// 0.25 give 15. The transition is not clamped, so a value outside 0 to 1 runs past the two ends.
void shdFXRoad::GetDepthOffsets(const srdDecalDepthBias& bias, float& nearOffset, float& farOffset)
{
    nearOffset = bias.m_PreviousNear + (bias.m_CurrentNear - bias.m_PreviousNear) * bias.m_Transition;
    farOffset = bias.m_PreviousFar + (bias.m_CurrentFar - bias.m_PreviousFar) * bias.m_Transition;
}

void shdFXRoad::GetDepthOffsets(int32_t layer, float& nearOffset, float& farOffset)
{
    // Zeroed first so that other layers, and a hook that reports no bias, leave defined offsets;
    // SetOffsetMatrices takes two zeros as no shift.
    nearOffset = farOffset = 0.0f;
    srdDecalDepthBias bias;
    if (layer == 2 && srdGetRoadHooks().m_GetDecalDepthBias(bias))
        GetDepthOffsets(bias, nearOffset, farOffset);
}

void shdFXRoad::SetOffsetMatrices(shdFXShader& shader, float nearOffset, float farOffset)
{
    // The unshifted matrices go in first, so each early return below leaves the shader with a
    // usable set. Only the combined world-view-projection matrix is replaced later; the device's
    // own transforms are just read.
    shader.SetMatrices();
    qgEngineDx* engine = qgEngineDx::Get();
    if ((nearOffset == 0.0f && farOffset == 0.0f) || engine == nullptr || !engine->IsStarted())
        return;
    float world[16], view[16], projection[16], viewProj[16], worldViewProj[16];
    pfRenderDevice& device = engine->GetDevice();
    device.GetTransform(pfD3DTS_WORLD, world);
    device.GetTransform(pfD3DTS_VIEW, view);
    device.GetTransform(pfD3DTS_PROJECTION, projection);
    // A perspective projection of depth 0 to 1 keeps its planes in entries (2, 2) = f / (f - n) and
    // (3, 2) = -n f / (f - n); an orthographic one (w not taken from z) is left as it is.
    const float a = projection[10], b = projection[14];
    // Values of 0 and 1 for a would divide by zero in the two lines that recover the planes.
    if (projection[11] != 1.0f || a == 0.0f || a == 1.0f)
        return;
    // Solves the two entries for the planes, then adds the offsets. Planes 10 and 1010 give a =
    // 1.01 and b = -10.1, so n = 10.1 / 1.01 = 10 and f = -10.1 / -0.01 = 1010. A near offset of 5
    // moves n to 15, and a point at distance 100 goes from depth 0.909 to about 0.863, in front of
    // an unshifted surface at the same place.
    const float n = -b / a + nearOffset;
    const float f = b / (1.0f - a) + farOffset;
    // Offsets that push the near plane to 0 or below, or past the far one, are dropped. The
    // negated comparisons also catch NaN, which fails every ordered comparison.
    if (!(f > n) || !(n > 0.0f))
        return;
    projection[10] = f / (f - n);
    projection[14] = -n * f / (f - n);
    // With row vectors the leftmost matrix acts first, so the product must be world, view,
    // projection in that order.
    Multiply(view, projection, viewProj);
    Multiply(world, viewProj, worldViewProj);
    shader.SetMatrix(shader.GetWorldViewProjHandle(), worldViewProj);
}

bool shdFXRoad::AreShadowsOff()
{
    // In this camera mode SetMatrices sends 1 for the shadow density and the first cloud colour
    // instead of 1 minus the day's values.
    return secGetGeneralHooks().m_GetParamType(4) == int32_t(s_CameraMappy);
}

bool shdFXRoad::BeginPass(uint32_t pass)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        engine->GetDevice().SetVertexDeclaration(GetDeclaration());
    // Must precede SetMatrices, which reads the two offset members. m_nLayer also selects the
    // textures there, so it has to be set before the pass begins.
    GetDepthOffsets(m_nLayer, m_fNearOffset, m_fFarOffset);
    SetMatrices(true);
    return DoBeginPass(pass);
}

void shdFXRoad::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    const auto* road = dynamic_cast<const shdFXRoad*>(&other);
    if (road == nullptr)
        return;
    for (uint32_t i = 0; i < TextureCount; ++i)
        m_Textures[i] = road->m_Textures[i];
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = road->m_Handles[i];
    m_BlackLightMap = road->m_BlackLightMap;
    m_Technique = road->m_Technique;
    SetTechniqueHandle(m_Technique);
    // The depth offsets are not carried over: BeginPass works them out again from the layer.
    m_nLayer = road->m_nLayer;
}

// Takes t0 only when both the shader version and the half-float texture format are available,
// otherwise t1, also when there is no engine. The result is null without an effect, which LoadRoad
// reports as a failure.
void shdFXRoad::ChooseTechnique()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    const bool full = engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader20 &&
                      engine->HasTextureFormat(s_HalfFloatColourType);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(full ? "t0" : "t1") : nullptr;
}

// Needs a loaded effect: without one each road handle becomes null. Handles belong to one effect,
// so they must be fetched again after each load.
void shdFXRoad::GetHandles()
{
    shdFXShader::GetHandles();
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

bool shdFXRoad::LoadRoad(const char* entry)
{
    // The road vertex: position, edge normal (two shorts), two texture-coordinate pairs.
    qgVBDeclaration& road = m_Declarations[0];
    road.Reset();
    road.Add(2, 0);
    road.Add(6, 3);
    road.AddIndexed(1, 5, 0);
    road.AddIndexed(1, 5, 1);
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        SetDeclaration(road.GetD3DDeclaration());

    // Adds two passes that differ only in depth writing: the first writes depth, the second only
    // tests against it.
    for (uint32_t depthWrite : {1u, 0u})
    {
        boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
        pass->SetRenderState(7, 1);
        pass->SetRenderState(14, depthWrite);
        pass->SetRenderState(27, 1);
        pass->SetBlend(5, 6);
        // The straight pieces are wound counter-clockwise seen from above and the crossroads clockwise: with
        // either culling one of them would vanish from every camera, so the roads are drawn without culling.
        pass->SetRenderState(22, 1);
        AddPass(pass);
    }

    LoadTextures();

    // Starts from an empty set so that a reload does not keep shadow definitions from earlier
    // settings.
    m_Defines = shdFXDefines();
    if (secGetGeneralHooks().m_GetShadowsOn())
        m_Defines.Add("_B_SHADOW_RECEIVE", "1");
    // A render path other than 0 or 1 adds neither vendor definition.
    const int32_t path = shdShadowSettings::GetRenderPath();
    if (path == 1)
        m_Defines.Add("_NV_SHADOW", "1");
    else if (path == 0)
        m_Defines.Add("_ATI_SHADOW", "1");
    m_Defines.Add("_FOG_D", "1");
    const bool loaded = shdFXShader::Load(entry, m_Defines, 0);
    // Runs after Load because the technique is looked up in the new effect, and before the return
    // value, which needs it.
    ChooseTechnique();
    if (GetEffect() != nullptr && m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXRoad::LoadTextures()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgTextureCtrl& textures = engine->GetTextureCtrl();
    // Low texture quality still loads the roads at medium quality: their markings blur away below it.
    m_nLoadedQuality = srdGetRoadHooks().m_GetTextureQuality() == 2 ? 1 : 0;
    // The size scale set next applies only until the matching pop, so the loads of other effects
    // keep their own options. Any new road texture that should follow the road quality belongs
    // between the two calls.
    textures.PushLoadOptions();
    textures.SetSizeScale(m_nLoadedQuality == 1 ? 0.5f : 1.0f);
    for (uint32_t slot : {TexRoadBase, TexDecals, TexPavement})
    {
        qgTextureCtrl::Texture texture;
        textures.LoadTextureDXT5(texture, cVirtualTable::PathOrName(TEXTURE_NAMES[slot]), 0);
        m_Textures[slot] = texture;
    }
    for (uint32_t slot : {TexAlpha, TexAlphaDecals})
    {
        qgTextureCtrl::Texture texture;
        textures.LoadTexture(texture, cVirtualTable::PathOrName(TEXTURE_NAMES[slot]), 0);
        m_Textures[slot] = texture;
    }
    qgTextureCtrl::Texture influence;
    textures.GetTexture(influence, cVirtualTable::PathOrName(TEXTURE_NAMES[TexInfluence]), 0, false);
    m_Textures[TexInfluence] = influence;
    textures.PopLoadOptions();
    // Until the street light map exists the roads read a black one.
    textures.CreateColorTexture(m_BlackLightMap, 0xFF000000u);
}

// Sends all the road's effect values; BeginPass calls it for each pass, so changes of day, camera
// or clouds show without a reload. The bool is ignored.
void shdFXRoad::SetMatrices(bool)
{
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    SetOffsetMatrices(*this, m_fNearOffset, m_fFarOffset);
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    const bool shadowsOff = AreShadowsOff();
    SetVector(m_Handles[SunDir], -day.m_SunDirection[0], -day.m_SunDirection[1], -day.m_SunDirection[2], 1.0f);
    float colour[4];
    Colour(day.m_Ambient, 1.0f, colour);
    SetVector(m_Handles[SunAmbient], colour);
    // The scale also reaches alpha: white at intensity 1 is sent as 0.5 in all four components.
    Colour(day.m_Diffuse, 0.5f * day.m_Intensity, colour);
    SetVector(m_Handles[SunColor], colour);
    SetFloat(m_Handles[SpecFactor], day.m_RoadSpecFactor);
    SetFloat(m_Handles[SpecPower], day.m_RoadSpecPower);
    SetFloat(m_Handles[LMFactor], day.m_LightMapFactor);
    SetFloat(m_Handles[ShadowDensity], shadowsOff ? 1.0f : 1.0f - day.m_Shadow);
    // Falls back to the engine's eye position without a camera module; with neither, EyePos keeps
    // its last value.
    if (const genCameraModule* camera = genCameraModule::Get())
    {
        const P3f& eye = camera->GetCurrentCameraPosition();
        SetVector(m_Handles[EyePos], eye.x, eye.y, eye.z, 1.0f);
    }
    else if (const qgEngineDx* engine = qgEngineDx::Get())
        SetVector(m_Handles[EyePos], engine->GetEyePosition()[0], engine->GetEyePosition()[1],
                  engine->GetEyePosition()[2], 1.0f);
    if (const tcTerrainController* terrain = tcTerrainController::Get())
    {
        const tcMapDimensions& map = terrain->GetDimensions();
        const float sizeX = map.m_CellSize * float(map.m_CellsX), sizeY = map.m_CellSize * float(map.m_CellsY);
        // The reciprocal of the map size turns positions into 0 to 1 across the map: 256 cells of
        // 1000 give 1 / 256000, so 128000 becomes 0.5. An empty map gives 0 rather than a division
        // by zero.
        SetVector(m_Handles[UVTerrainScale], sizeX > 0.0f ? 1.0f / sizeX : 0.0f, sizeY > 0.0f ? 1.0f / sizeY : 0.0f,
                  0.0f, 1.0f);
    }
    if (const srdRoadManager* roads = srdRoadManager::Get())
    {
        Colour(roads->GetInfluenceColour(), 1.0f, colour);
        SetVector(m_Handles[InfluenceColor], colour);
    }
    secCloudLayers clouds;
    secGetEnvironmentHooks().m_GetCloudLayers(clouds);
    SetVector(m_Handles[CloudScaleOffset0], clouds.m_Offset[0][0], clouds.m_Offset[0][1], clouds.m_Scale, 1.0f);
    SetVector(m_Handles[CloudScaleOffset1], clouds.m_Offset[1][0], clouds.m_Offset[1][1], clouds.m_Scale, 1.0f);
    const float cloud = shadowsOff ? 1.0f : 1.0f - day.m_Cloud;
    SetVector(m_Handles[CloudColor0], cloud, cloud, cloud, cloud);
    SetVector(m_Handles[CloudColor1], 1.0f, 1.0f, 1.0f, 1.0f);
    const float range = day.m_FogEnd - day.m_FogStart;
    // Sends the fog start and the reciprocal of its range: 1000 to 5000 gives 0.00025, by which a
    // depth of 3000, 2000 past the start, comes to 0.5. Equal start and end give 0 instead of
    // infinity.
    SetVector(m_Handles[FogDepthConstant], day.m_FogStart, range != 0.0f ? 1.0f / range : 0.0f, 0.5f, 0.0f);
    // Layer 1 takes the pavement, 2 the decals and any other value the base. Pavement has no alpha
    // texture of its own and shares the base's.
    const uint32_t diffuse = m_nLayer == 1 ? TexPavement : m_nLayer == 2 ? TexDecals : TexRoadBase;
    const uint32_t alpha = m_nLayer == 2 ? TexAlphaDecals : TexAlpha;
    shdFXShader::SetTexture(m_Handles[RoadDiffTex], m_Textures[diffuse].get());
    shdFXShader::SetTexture(m_Handles[AlphaTex], m_Textures[alpha].get());
    // Asked for on each call, so the real light map replaces the black one as soon as it exists.
    qgTextureDx* lightMap = scaGetCarpetHooks().m_GetFurnitureLightMap();
    shdFXShader::SetTexture(m_Handles[LightmapTex], lightMap != nullptr ? lightMap : m_BlackLightMap.get());
    shdFXShader::SetTexture(m_Handles[InfluenceTex], m_Textures[TexInfluence].get());
    shdFXShader::SetTexture(m_Handles[CloudTex], secGetEnvironmentHooks().m_GetCloudTexture(0));
    static const char* const s_ShadowNames[4] = {"AtiShadowBias", "ShadowCasterPos", "ShadowWorldViewProj",
                                                 "ShadowTex"};
    // These parameters are found by name at each call, which is why they have no entry in
    // HANDLE_NAMES.
    m_ShadowSettings.ApplyByNames(*effect, s_ShadowNames, qmMatrix());
}

const qgTextureCtrl::Texture& shdFXRoad::GetTexture(uint32_t slot) const
{
    // Static because a reference is returned: an out-of-range slot yields this empty texture,
    // which must outlive the call.
    static const qgTextureCtrl::Texture s_None;
    return slot < TextureCount ? m_Textures[slot] : s_None;
}
