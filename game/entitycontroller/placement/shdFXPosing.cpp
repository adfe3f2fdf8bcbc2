// shdFXPosing: the placement decal effect's pass, textures, colour and wave.
#include "shdFXPosing.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdFXDefines.h"
#include "shdPass.h"

#include <algorithm>
#include <cmath>

// Shows a placement's state through the tint and brightness of a ground decal. Load picks a
// technique by the device's shader support and builds the single pass; SetTextures and
// SetParameters test that support again on each call and feed either the effect's parameters or
// the fixed pipeline. Load has to come first, because the texture factor is written into pass 0,
// which it adds. A tiling set through SetTiling takes effect at the next SetParameters.
const float shdFXPosing::COLOURS[COLOUR_COUNT][4] = {
    {1.0f, 0.2f, 0.2f, 0.7f}, {1.0f, 0.5f, 0.25f, 0.7f}, {0.06f, 0.51f, 0.89f, 0.7f},
    {0.0f, 0.2f, 0.8f, 0.7f}, {0.2f, 0.8f, 0.0f, 0.7f},
};

namespace {

constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_TextureFactorState = 60;
constexpr float s_TwoPi = 6.2831853f;

// Stage states and arguments of the fixed pipeline.
constexpr uint32_t s_TexCoordIndex = 11;
constexpr uint32_t s_TextureTransform = 24;
constexpr uint32_t s_SelectArg1 = 2;
constexpr uint32_t s_Modulate = 4;
constexpr uint32_t s_ArgDiffuse = 0;
constexpr uint32_t s_ArgTexture = 2;
constexpr uint32_t s_ArgFactor = 3;

// Clamping first keeps a value outside 0 to 1 from spilling into the neighbouring bytes of the
// packed factor. Adding 0.5 rounds to nearest: 0.56 gives 143.3, so 143.
uint32_t Channel(float value)
{
    return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

shdFXPosing* shdFXPosing::Create()
{
    return qkNEW(7, shdFXPosing);
}

bool shdFXPosing::HasPixelShaders()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine the answer is false, so callers take the fixed-pipeline path. The version
    // carries its major number above its minor, so a plain integer comparison orders versions
    // correctly.
    return engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader11;
}

bool shdFXPosing::Load(const char* name)
{
    const bool loaded = shdFXShader::Load(name, shdFXDefines(), 0);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(HasPixelShaders() ? "t0" : "t1") : nullptr;
    if (GetEffect() != nullptr && m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    // The pass is built even when the effect or technique is missing; only the return value
    // reports that failure.
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 0);
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    pass->SetRenderState(22, 1);
    if (!HasPixelShaders())
    {
        pass->SetColorOp(0, s_SelectArg1, s_ArgFactor, s_ArgDiffuse);
        // The texture supplies only its alpha here, scaled by the factor's alpha; its colours do
        // not show on this path.
        pass->SetAlphaOp(0, s_Modulate, s_ArgTexture, s_ArgFactor);
        pass->SetTextureStageState(0, s_TextureTransform, 0);
        pass->SetTextureStageState(0, s_TexCoordIndex, 0);
    }
    else
        pass->ResetTexCoordIndices();
    AddPass(pass);
    return loaded && m_Technique != nullptr;
}

void shdFXPosing::SetTextures(const qgTextureDx* first, const qgTextureDx* second)
{
    if (HasPixelShaders())
    {
        pfEffect* effect = GetEffect();
        SetTexture(effect != nullptr ? effect->GetParameterByName(nullptr, "Tex0") : nullptr, first);
        SetTexture(effect != nullptr ? effect->GetParameterByName(nullptr, "Tex1") : nullptr, second);
        return;
    }
    // Both textures go to the same stage, so a non-null second replaces the first, while a null
    // second leaves the first active.
    for (const qgTextureDx* texture : {first, second})
        if (texture != nullptr)
            const_cast<qgTextureDx*>(texture)->Activate(0);
}

// The order of the tests is the priority: a valid placement with a soft error in mode 8 gets the
// soft-error colour.
shdFXPosing::Colour shdFXPosing::ChooseColour(const shdPosingState& state)
{
    if (!state.m_bValid)
        return COLOUR_INVALID;
    if (state.m_bSoftError)
        return COLOUR_SOFT_ERROR;
    if (state.m_nMode == 8)
        return COLOUR_MODE8;
    if (state.m_bLevelValue)
        return COLOUR_LEVEL;
    return COLOUR_VALID;
}

float shdFXPosing::Wave(const shdPosingState& state, bool pixelShaders)
{
    if (ChooseColour(state) != COLOUR_VALID)
        return 0.8f;
    const float c = std::cos(s_TwoPi * state.m_fPhase);
    // Both ranges peak at 0.8, the steady value. At phase 0.5 the cosine is -1, which gives 0.2
    // with pixel shaders and 0.5 without.
    return pixelShaders ? c * 0.3f + 0.5f : c * 0.15f + 0.65f;
}

void shdFXPosing::SetParameters(const shdPosingState& state)
{
    // A tiling of zero or less counts as 1, which avoids a division by zero or a negative scale. A
    // tiling of 4 gives 0.0003125.
    m_UVScale[0] = UV_SCALE / float(std::max(m_nTiling[0], 1));
    m_UVScale[1] = UV_SCALE / float(std::max(m_nTiling[1], 1));
    const float* colour = COLOURS[ChooseColour(state)];
    const bool shaders = HasPixelShaders();
    m_fWave = Wave(state, shaders);
    qgEngineDx* engine = qgEngineDx::Get();
    if (shaders)
    {
        pfEffect* effect = GetEffect();
        if (effect == nullptr)
            return;
        SetMatrices();
        SetFloat(effect->GetParameterByName(nullptr, "DecalZ"), DECAL_Z);
        SetVector(effect->GetParameterByName(nullptr, "UVScale"), m_UVScale);
        SetVector(effect->GetParameterByName(nullptr, "Wave"), m_fWave, m_fWave, m_fWave, 1.0f);
        SetVector(effect->GetParameterByName(nullptr, "PosingColor"), colour);
        return;
    }
    if (engine != nullptr)
    {
        qmMatrix lift;
        // This replaces the world matrix by the lift alone, so a transform set earlier does not
        // carry over to the decal.
        lift.SetTranslation(P3f(0.0f, 0.0f, DECAL_Z));
        engine->SetWorldMatrix(lift, true);
    }
    // The wave scales alpha as well as colour. An invalid placement at 0.8 packs to 0x8FCC2929,
    // with alpha 143, red 204, and green and blue 41.
    m_TextureFactor = Channel(colour[3] * m_fWave) << 24 | Channel(colour[0] * m_fWave) << 16 |
                      Channel(colour[1] * m_fWave) << 8 | Channel(colour[2] * m_fWave);
    if (shdPass* pass = GetPass(0))
        pass->SetRenderState(s_TextureFactorState, m_TextureFactor);
}
