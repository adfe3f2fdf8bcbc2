// shdQKWaterReflection: the water reflection's pass, handles and values of a draw.
#include "shdQKWaterReflection.h"

#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdQKLoader.h"

const char* const shdQKWaterReflection::HANDLE_NAMES[HandleCount] = {
    "ReflectionMatrix", "WaterColour", "WaveParameters", "SpecularColour", "Time", "WaveTex", "ReflectionTex",
};

const float shdQKWaterReflection::DEFAULT_WATER_PARAMETERS[12] = {
    0.10f, 0.22f, 0.30f, 0.85f, 0.00004f, 0.04f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,
};

namespace {

// The world's reflection pass renders into this target.
constexpr float s_ReflectionScale = 0.5f;
constexpr uint32_t s_ReflectionClear = 0xFF0000FFu;

} // namespace

bool shdQKWaterReflection::Init(const char* path)
{
    // A second load replaces the passes of the first.
    SetPasses(qkVector<boost::shared_ptr<shdPass>>());
    const bool loaded = path != nullptr && LoadFile(path, static_cast<const pfEffectDefine*>(nullptr));
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);  // z test
    pass->SetRenderState(14, 1); // z write
    pass->SetRenderState(27, 1); // alpha blending
    pass->SetBlend(5, 6);        // source alpha, inverse source alpha
    pass->SetRenderState(22, 1); // no culling
    pass->ResetTexCoordIndices();
    AddPass(pass);
    pfEffectHandle technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t0") : nullptr;
    if (technique != nullptr)
        GetEffect()->SetTechnique(technique);
    GetHandles();
    return loaded && technique != nullptr;
}

bool shdQKWaterReflection::Load(const shdContext*)
{
    return Init("Data/Shader/QKWaterReflection.fx");
}

void shdQKWaterReflection::GetHandles()
{
    shdFXShader::GetHandles();
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdQKWaterReflection::SetDrawParameters()
{
    const shdQKLoader& loader = GetShdQKLoader();
    const float* block = loader.GetWaterParameters();
    bool given = false;
    for (uint32_t i = 0; i < shdQKLoader::WATER_PARAMETER_COUNT; ++i)
        given |= block[i] != 0.0f;
    if (!given)
        block = DEFAULT_WATER_PARAMETERS;
    SetMatrices();
    SetMatrix(m_Handles[ReflectionMatrix], loader.GetGlobalMatrix(shdQKLoader::REFLECTION_MATRIX));
    SetVector(m_Handles[WaterColour], block);
    SetVector(m_Handles[WaveParameters], block + 4);
    SetVector(m_Handles[SpecularColour], block + 8);
    SetFloat(m_Handles[Time], float(loader.GetTime()));
    SetTexture(m_Handles[WaveTex], loader.GetWaterWaveTexture());
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        const qgRenderTargetDx& target = engine->GetScaledRenderTarget(s_ReflectionScale, s_ReflectionClear);
        SetTexture(m_Handles[ReflectionTex], target.GetRenderTexture());
    }
    if (GetEffect() != nullptr && GetEffect()->IsInPass())
        GetEffect()->CommitChanges();
}
