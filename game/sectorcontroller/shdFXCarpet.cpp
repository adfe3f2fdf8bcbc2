// shdFXCarpet: the carpet effect's technique, handles, begin, pass, copy, load, textures and values.
#include "shdFXCarpet.h"

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "shdPass.h"
#include "tcTerrainController.h"

#include <cstdio>

// Loads and drives the effect that draws the ground carpets. LoadEffect builds the vertex
// declarations, adds the fixed-state pass, loads the tile textures and compiles the effect with
// the current shadow defines, and only then can it choose a technique and fetch the parameter
// handles. While drawing, Begin refreshes the shadow settings, SetParameters sends the values of
// the day, map, clouds and fog, and ActivateTile switches the tile texture. Handles and technique
// belong to the loaded effect, so they have to be fetched again whenever it is loaded anew.
const char* const shdFXCarpet::HANDLE_NAMES[HandleCount] = {
    "CarpetDiffTex", "LightmapTex",       "CloudTex",          "TileSizeUV",     "ShadowDensity", "SunDir",
    "SunColor",      "SunAmbient",        "LMFactor",          "UVTerrainScale", "SpecFactor",    "SpecPower",
    "EyePos",        "CloudScaleOffset0", "CloudScaleOffset1", "CloudColor0",    "CloudColor1",   "FogDepthConstant",
};

namespace {

// The engine's colour type of A16B16G16R16F textures.
constexpr uint32_t s_HalfFloatColourType = 33;
// Direct3D 9 keeps the major and minor version in the low two bytes, so versions compare as plain
// numbers: 3.0 is 0xFFFF0300 and passes a test for at least 2.0.
constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;

void Colour(uint32_t argb, float scale, float* out)
{
    // The packed order is alpha, red, green, blue, while the output runs red, green, blue, alpha.
    // 0x80FF4000 at scale 1 becomes about 1, 0.25, 0, 0.5. The scale applies to alpha as well.
    out[0] = float((argb >> 16) & 0xFF) / 255.0f * scale;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f * scale;
    out[2] = float(argb & 0xFF) / 255.0f * scale;
    out[3] = float(argb >> 24) / 255.0f * scale;
}

} // namespace

shdFXCarpet::shdFXCarpet() = default;

shdFXCarpet::~shdFXCarpet()
{
    m_ShaderDeclaration.ReleaseD3DDeclaration();
    m_Declarations[0].ReleaseD3DDeclaration();
    m_Declarations[1].ReleaseD3DDeclaration();
}

shdFXCarpet* shdFXCarpet::Create()
{
    return qkNEW(7, shdFXCarpet);
}

uint32_t shdFXCarpet::Begin(qgRenderContext* context)
{
    // The context is marked as receiving shadows before the shadow settings are given the same
    // context; a context without the attribute is simply left unmarked.
    if (context != nullptr)
        if (auto* shadow = dynamic_cast<qgShadowAttribute*>(context->GetAttribute(qgShadowAttribute::Kind)))
            shadow->SetReceiveShadow(true);
    // When the shadow settings cannot be updated the answer is 0 and the base's Begin is not
    // called.
    if (!m_ShadowSettings.Update(context))
        return 0;
    return shdFXShader::Begin(context);
}

bool shdFXCarpet::BeginPass(uint32_t pass)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The declaration joins two vertex streams and needs a live device, so it is set only once the
    // engine has started.
    if (engine != nullptr && engine->IsStarted())
        engine->GetDevice().SetVertexDeclaration(GetDeclaration());
    return shdFXShader::BeginPass(pass);
}

void shdFXCarpet::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // Any shader may be passed in. The base part is copied in every case, but textures, handles
    // and technique only from another carpet effect; otherwise this object keeps its own.
    const auto* carpet = dynamic_cast<const shdFXCarpet*>(&other);
    if (carpet == nullptr)
        return;
    for (uint32_t i = 0; i < TEXTURE_SLOTS; ++i)
        m_Textures[i] = carpet->m_Textures[i];
    for (uint32_t i = 0; i < HANDLE_WORDS; ++i)
        m_Handles[i] = carpet->m_Handles[i];
    m_Technique = carpet->m_Technique;
    SetTechniqueHandle(m_Technique);
}

void shdFXCarpet::ChooseTechnique()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // The full technique t0 needs both pixel shader 2.0 and half-float textures; if either is
    // missing, or there is no engine, the choice falls on t1.
    const bool full = engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader20 &&
                      engine->HasTextureFormat(s_HalfFloatColourType);
    // Without an effect, or with one that lacks the technique, this is null, and LoadEffect
    // reports failure because of it.
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(full ? "t0" : "t1") : nullptr;
}

void shdFXCarpet::GetHandles()
{
    shdFXShader::GetHandles();
    // The index is both the handle's enum value and its place in HANDLE_NAMES, so the two lists
    // must stay in the same order. Without an effect the handles become null rather than keep old
    // values.
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdFXCarpet::BuildDeclarations()
{
    // The position stream, the value stream, and both together as the shader draws them.
    for (qgVBDeclaration* declaration : {&m_Declarations[0], &m_Declarations[1], &m_ShaderDeclaration})
        declaration->Reset();
    // The position stream's elements go into its own declaration and into the combined one in a
    // single loop, which keeps the two layouts identical.
    for (qgVBDeclaration* declaration : {&m_Declarations[0], &m_ShaderDeclaration})
    {
        declaration->Add(2, 0);
        declaration->Add(6, 3);
        declaration->Add(1, 5);
    }
    m_Declarations[1].Add(4, 10);
    // In the combined declaration the value element sits in stream 1, next to the positions in
    // stream 0; in its own declaration it is the only element of stream 0.
    m_ShaderDeclaration.AddToStream(1, 4, 10, 0);
    // The element lists are complete without a device, so stream sizes can be asked for early;
    // only the Direct3D object has to wait for a started engine.
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        SetDeclaration(m_ShaderDeclaration.GetD3DDeclaration());
}

void shdFXCarpet::EnsureDeclarations()
{
    // A stream size of 0 means that the declaration was never built. This lets the layouts be used
    // before LoadEffect has run.
    if (m_Declarations[0].GetStreamSize(0) == 0 || m_Declarations[1].GetStreamSize(0) == 0)
        BuildDeclarations();
}

bool shdFXCarpet::LoadEffect(const char* name, const void*)
{
    BuildDeclarations();

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);
    pass->SetRenderState(14, 1);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    pass->ResetTexCoordIndices();
    AddPass(pass);

    LoadTextures();

    // The defines start empty on each load, so a shadow setting from an earlier load does not
    // linger. They are compiled into the effect, which means that a later change of the shadow
    // option shows only after the next LoadEffect.
    m_Defines = shdFXDefines();
    if (secGetGeneralHooks().m_GetShadowsOn())
        m_Defines.Add("_B_SHADOW_RECEIVE", "1");
    // At most one of the two shadow defines is added; a render path other than 0 or 1 gets
    // neither.
    const int32_t path = shdShadowSettings::GetRenderPath();
    if (path == 1)
        m_Defines.Add("_NV_SHADOW", "1");
    else if (path == 0)
        m_Defines.Add("_ATI_SHADOW", "1");
    m_Defines.Add("_FOG_D", "1");
    const bool loaded = LoadFile(name, m_Defines, true);
    // Technique and handles are looked up in the loaded effect, so both steps have to follow
    // LoadFile.
    ChooseTechnique();
    if (GetEffect() != nullptr && m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    // A file that loads but lacks the technique chosen for this card still counts as a failure.
    return loaded && m_Technique != nullptr;
}

void shdFXCarpet::LoadTextures()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("CarpetParameters.ini") : nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    // Without the parameter file or the engine the slots stay as they are, and this does not make
    // LoadEffect fail.
    if (path == nullptr || engine == nullptr)
        return;
    qkINI ini;
    if (!ini.Load(*path, false, false))
        return;
    for (uint32_t i = 0; i < scaCARPET_TILE_COUNT; ++i)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "Texture%u", i);
        qkString value;
        // A missing or empty entry skips just its own slot, so the numbering may have gaps and
        // texture 5 still lands in slot 5.
        if (!ini.GetValueIn("CARPETTEXTURES", key, value) || value.IsEmpty())
            continue;
        const qkString* resolved = files->Find(value);
        qgTextureCtrl::Texture texture;
        // A name that the file table does not know is passed to the loader as written.
        engine->GetTextureCtrl().LoadTextureDXT5(texture, resolved != nullptr ? *resolved : value, 0);
        m_Textures[i] = texture;
    }
}

void shdFXCarpet::SetParameters(qgRenderContext*)
{
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    // Everything from here on is read afresh at each call, so changes of daytime, clouds or carpet
    // parameters show up without reloading the effect.
    SetMatrices();
    secDayEffectValues day;
    secGetEnvironmentHooks().m_GetDayEffect(day);
    // This mode replaces the day's shadow density and cloud brightness with a constant 1.
    const bool postal = secGetGeneralHooks().m_GetParamType(4) == 3;
    SetVector(m_Handles[SunDir], -day.m_SunDirection[0], -day.m_SunDirection[1], -day.m_SunDirection[2], 0.0f);
    float colour[4];
    Colour(day.m_Ambient, 1.0f, colour);
    SetVector(m_Handles[SunAmbient], colour);
    // The sun colour carries half the day's intensity: a full channel at intensity 1 is sent as
    // 0.5 and reaches 1 at intensity 2.
    Colour(day.m_Diffuse, 0.5f * day.m_Intensity, colour);
    SetVector(m_Handles[SunColor], colour);
    SetFloat(m_Handles[SpecFactor], day.m_SpecularFactor);
    SetFloat(m_Handles[SpecPower], day.m_SpecularPower);
    SetFloat(m_Handles[LMFactor], day.m_LightMapFactor);
    // The day's shadow value is turned round: 0.3 is sent as a density of 0.7.
    SetFloat(m_Handles[ShadowDensity], postal ? 1.0f : 1.0f - day.m_Shadow);
    const qgEngineDx* engine = qgEngineDx::Get();
    const float* eye = engine != nullptr ? engine->GetEyePosition() : nullptr;
    if (eye != nullptr)
        SetVector(m_Handles[EyePos], eye[0], eye[1], eye[2], 1.0f);
    if (const tcTerrainController* terrain = tcTerrainController::Get())
    {
        const tcMapDimensions& map = terrain->GetDimensions();
        const float sizeX = map.m_CellSize * float(map.m_CellsX), sizeY = map.m_CellSize * float(map.m_CellsY);
        // The reciprocal of the map's size turns a world position into 0 to 1 across the map: 64
        // cells of 500 are 32000 wide, so 16000 maps to 0.5. A map without size sends 0 instead of
        // dividing by zero.
        SetVector(m_Handles[UVTerrainScale], sizeX > 0.0f ? 1.0f / sizeX : 0.0f, sizeY > 0.0f ? 1.0f / sizeY : 0.0f,
                  0.0f, 0.0f);
    }
    if (const scaCarpetManager* manager = scaCarpetManager::Get())
    {
        const P2f& tile = manager->GetParameters().m_TileSize;
        SetVector(m_Handles[TileSizeUV], tile.x, tile.y, 0.0f, 0.0f);
    }
    secCloudLayers clouds;
    secGetEnvironmentHooks().m_GetCloudLayers(clouds);
    SetVector(m_Handles[CloudScaleOffset0], clouds.m_Offset[0][0], clouds.m_Offset[0][1], clouds.m_Scale, 1.0f);
    SetVector(m_Handles[CloudScaleOffset1], clouds.m_Offset[1][0], clouds.m_Offset[1][1], clouds.m_Scale, 1.0f);
    // A cloud value of 0.75 gives 1, 0.5 gives 2 and 0 gives 4; the result is not clamped.
    const float cloud = postal ? 1.0f : 4.0f * (1.0f - day.m_Cloud);
    SetVector(m_Handles[CloudColor0], cloud, cloud, cloud, cloud);
    SetVector(m_Handles[CloudColor1], 1.0f, 1.0f, 1.0f, 1.0f);
    const float range = day.m_FogEnd - day.m_FogStart;
    // Sending the reciprocal turns a depth into a fog share by one subtraction and one product:
    // from 1000 to 5000 it is 1/4000, so depth 3000 gives 0.5. Equal start and end send 0 to avoid
    // a division by zero.
    SetVector(m_Handles[FogDepthConstant], day.m_FogStart, range != 0.0f ? 1.0f / range : 0.0f, 0.5f, 0.0f);
    shdFXShader::SetTexture(m_Handles[LightmapTex], scaGetCarpetHooks().m_GetFurnitureLightMap());
    shdFXShader::SetTexture(m_Handles[CloudTex], secGetEnvironmentHooks().m_GetCloudTexture(0));
    // The names are told apart only by their place in the array, so their order must not change.
    static const char* const s_ShadowNames[4] = {"AtiShadowBias", "ShadowCasterPos", "ShadowWorldViewProj",
                                                 "ShadowTex"};
    m_ShadowSettings.ApplyByNames(*effect, s_ShadowNames, qmMatrix());
}

void shdFXCarpet::ActivateTile(uint32_t tile)
{
    // An unknown or empty tile changes nothing, so the texture set before it stays active.
    if (tile >= TEXTURE_SLOTS || !m_Textures[tile])
        return;
    // The effect's sampler of the tile texture reads stage 0; the parameter keeps the same texture, so that a
    // later pass sends it again.
    shdFXShader::SetTexture(m_Handles[CarpetDiffTex], m_Textures[tile].get());
    m_Textures[tile]->Activate(0);
}

const qgTextureCtrl::Texture& shdFXCarpet::GetTexture(uint32_t slot) const
{
    // The method returns a reference, so a slot out of range needs a lasting empty texture to
    // refer to.
    static const qgTextureCtrl::Texture s_None;
    return slot < TEXTURE_SLOTS ? m_Textures[slot] : s_None;
}

void shdFXCarpet::SetCarpetTexture(uint32_t slot, const qgTextureCtrl::Texture& texture)
{
    // A slot out of range is ignored. Storing an empty texture clears the slot, and ActivateTile
    // then skips that tile.
    if (slot < TEXTURE_SLOTS)
        m_Textures[slot] = texture;
}
