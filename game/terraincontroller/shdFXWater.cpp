// shdFXWater: the water effect's techniques, passes, handles and values of a draw.
#include "shdFXWater.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdPass.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"

#include <algorithm>

// Draws water in one of two ways, chosen by the pixel shader version. From 1.1 on, Load adds one
// pass and SetDrawParameters writes matrices, textures and colour as effect parameters; below
// that, Load adds two passes and SetDrawParameters sets texture transforms on the device for the
// pass it is given. Both ask IsFixed, so the passes and the values of a draw fit together. The
// names here must keep the order of the Handle enum, which indexes the handles.
const char* const shdFXWater::HANDLE_NAMES[HandleCount] = {
    "WorldViewProj", "World", "EyePos", "BumpScale", "WaterColour", "NormalTex", "SkyTex",
};

namespace {

constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_TextureTransform0 = 16;
constexpr float s_Wrap = 4000.0f;

// No engine counts as fixed, so a Load without one builds the two passes and asks for technique
// "t1".
bool IsFixed()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() < s_PixelShader11;
}

// The states of a pass below pixel shaders 1.1: camera-space positions as coordinates of stages 0 and 1.
void FixedStates(shdPass& pass, uint32_t textureFactor, bool zWrite)
{
    pass.SetRenderState(7, 1);                 // z test
    pass.SetRenderState(14, zWrite ? 1u : 0u); // z write
    pass.SetRenderState(28, 1);                // fog
    pass.SetRenderState(8, 3);                 // solid fill
    pass.SetRenderState(141, 0);               // colour vertex
    pass.SetRenderState(137, 0);               // lighting
    pass.SetRenderState(60, textureFactor);    // texture factor
    for (uint32_t stage = 0; stage < 2; ++stage)
    {
        pass.SetTextureStageState(stage, 24, 2);       // two transformed coordinates
        // Because the coordinates start out in camera space, SetDrawParameters has to begin its
        // transform with the inverse view matrix.
        pass.SetTextureStageState(stage, 11, 0x20000); // from the camera-space position
    }
    for (uint32_t sampler = 0; sampler < 4; ++sampler)
    {
        pass.SetSamplerState(sampler, 1, 1); // wrap u
        pass.SetSamplerState(sampler, 2, 1); // wrap v
        pass.SetSamplerState(sampler, 5, 2); // linear magnification
        pass.SetSamplerState(sampler, 6, 2); // linear minification
    }
}

} // namespace

// The holder is built on the first call, and every caller gets a reference to the same one, so
// filling or emptying it shows at the next draw.
tcWaterTextureHolder& tcGetWaterTextureHolder()
{
    static tcWaterTextureHolder s_Holder;
    return s_Holder;
}

shdFXWater* shdFXWater::Create()
{
    return qkNEW(7, shdFXWater);
}

bool shdFXWater::Load(const char* path)
{
    // A second load replaces the passes of the first.
    SetPasses(qkVector<boost::shared_ptr<shdPass>>());
    const bool loaded = path != nullptr && shdFXShader::Load(path, shdFXDefines(), 0);
    const bool fixed = IsFixed();
    boost::shared_ptr<shdPass> first = qkSHARED_NEW(7, shdPass);
    first->SetRenderState(27, 1); // alpha blending
    first->SetBlend(5, 6);        // source alpha, inverse source alpha
    first->SetRenderState(15, 1); // alpha test
    if (!fixed)
        first->ResetTexCoordIndices();
    else
    {
        FixedStates(*first, 0xFFFFFFFFu, true);
        boost::shared_ptr<shdPass> second = qkSHARED_NEW(7, shdPass);
        second->SetRenderState(27, 1);
        second->SetBlend(5, 6);
        second->SetRenderState(15, 1);
        // 0x96 is 150 of 255, about 0.59 in each channel, against full value in the first pass.
        // Depth is written by the first pass alone.
        FixedStates(*second, 0x96969696u, false);
        // The order of adding sets the pass index, by which SetDrawParameters picks the wave
        // offset.
        AddPass(first);
        AddPass(second);
    }
    if (!fixed)
        AddPass(first);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(fixed ? "t1" : "t0") : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    // Looked up again after every load, since handles belong to the effect they came from; without
    // an effect they become null.
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXWater::GetHandles()
{
    shdFXShader::GetHandles();
    // Every parameter of the effect is looked at for the names of the handles.
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdFXWater::SetWaterColour(const float colour[4])
{
    // The four floats are copied, so the caller's array need not outlive the call.
    std::copy(colour, colour + 4, m_WaterColour);
}

void shdFXWater::SetDrawParameters(uint32_t pass, const float waveOffsetA[2], const float waveOffsetB[2])
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (IsFixed())
    {
        const tcTerrainController* terrain = tcTerrainController::Get();
        if (terrain == nullptr || !engine->IsStarted())
            return;
        const tcMapDimensions& d = terrain->GetDimensions();
        // Each pass moves by its own offset: pass 0 takes waveOffsetB and any other pass
        // waveOffsetA. The shader path ignores both offsets and the pass number.
        const float* offset = pass == 0 ? waveOffsetB : waveOffsetA;
        qmMatrix transform(true);
        transform[0] = 1.0f / (d.m_CellSize * float(d.m_CellsX)) / s_Wrap;
        transform[5] = 1.0f / (d.m_CellSize * float(d.m_CellsY)) / s_Wrap;
        transform[12] = offset[0];
        transform[13] = offset[1];
        const qmMatrix inverseView = engine->GetInverseViewMatrix();
        qmMatrix toMap(false);
        // The inverse view takes a camera-space position back to the world, then the transform
        // scales it and adds the offset held in elements 12 and 13. Swapping the factors would
        // scale before leaving camera space.
        toMap.SetProduct(inverseView, transform);
        engine->GetDevice().SetTransform(s_TextureTransform0, toMap.GetElements());
        // Stages 0 and 1 get the same matrix, as FixedStates sets both up to transform
        // camera-space positions.
        engine->GetDevice().SetTransform(s_TextureTransform0 + 1, toMap.GetElements());
        return;
    }
    SetMatrices();
    const tcWaterTextureHolder& holder = tcGetWaterTextureHolder();
    SetTexture(m_Handles[NormalTex], holder.m_Texture ? holder.m_Texture.get() : m_NormalMap.get());
    qgTextureDx* sky = tcGetTerrainShaderHooks().m_GetSkyTexture();
    // Without a sky texture the sky, colour, eye position and bump scale keep their former values;
    // the matrices and the normal map are already set by then.
    if (sky != nullptr)
    {
        SetTexture(m_Handles[SkyTex], sky);
        SetVector(m_Handles[WaterColour], m_WaterColour);
        // The translation of the inverse view matrix is the camera's position in the world.
        const P3f eye = engine->GetInverseViewMatrix().GetTranslation();
        SetVector(m_Handles[EyePos], eye.x, eye.y, eye.z, 1.0f);
        SetFloat(m_Handles[BumpScale], BUMP_SCALE);
    }
    if (GetEffect() != nullptr && GetEffect()->IsInPass())
        GetEffect()->CommitChanges();
}
