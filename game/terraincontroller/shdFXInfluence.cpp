// shdFXInfluence: the map-layer effect's pass, handles and values of a draw.
#include "shdFXInfluence.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdPass.h"

const char* const shdFXInfluence::HANDLE_NAMES[HandleCount] = {"UVScale", "fScale", "fZScale", "ZBias", "MapTex"};

namespace {

constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;

bool IsFixed()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() < s_PixelShader11;
}

} // namespace

shdFXInfluence* shdFXInfluence::Create()
{
    return qkNEW(7, shdFXInfluence);
}

bool shdFXInfluence::Load(const char* path)
{
    const bool loaded = path != nullptr && shdFXShader::Load(path, shdFXDefines(), 0);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);  // z test
    pass->SetRenderState(14, 0); // no z write
    pass->SetRenderState(27, 1); // alpha blending
    pass->SetBlend(5, 6);        // source alpha, inverse source alpha
    pass->SetRenderState(22, 1); // no culling
    if (IsFixed())
    {
        pass->SetRenderState(137, 0);               // lighting
        pass->SetRenderState(141, 0);               // colour vertex
        pass->SetTextureStageState(0, 1, 2);        // colour: the texture
        pass->SetTextureStageState(0, 4, 2);        // alpha: the texture
        pass->SetTextureStageState(0, 24, 2);       // two transformed coordinates
        pass->SetTextureStageState(0, 11, 0x20000); // coordinates from the camera-space position
    }
    pass->ResetTexCoordIndices();
    AddPass(pass);
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t1") : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}

void shdFXInfluence::GetHandles()
{
    shdFXShader::GetHandles();
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

void shdFXInfluence::SetDrawParameters(uint32_t cellsX, uint32_t cellsY, float cellSize, float heightScale)
{
    const float sizeX = float(cellsX) * cellSize, sizeY = float(cellsY) * cellSize;
    const float u = sizeX > 0.0f ? 1.0f / sizeX : 0.0f, v = sizeY > 0.0f ? 1.0f / sizeY : 0.0f;
    qgEngineDx* engine = qgEngineDx::Get();
    if (!IsFixed())
    {
        SetMatrices();
        SetVector(m_Handles[UVScale], u, v, 0.0f, 0.0f);
        SetFloat(m_Handles[fScale], cellSize);
        SetFloat(m_Handles[fZScale], heightScale);
        SetFloat(m_Handles[ZBias], Z_BIAS);
        if (GetEffect() != nullptr && GetEffect()->IsInPass())
            GetEffect()->CommitChanges();
        return;
    }
    if (engine == nullptr || !engine->IsStarted())
        return;
    // The world is lifted by the bias; texture transform 0 takes the camera-space position back to the world's
    // x and y, scaled to the map.
    qmMatrix world(true);
    world[14] = Z_BIAS;
    engine->SetWorldMatrix(world, true);
    const qmMatrix& inverseView = engine->GetInverseViewMatrix();
    qmMatrix scale(true);
    scale[0] = u;
    scale[5] = v;
    qmMatrix texture(true);
    texture.SetProduct(scale, inverseView);
    engine->GetDevice().SetTransform(16, texture.GetElements());
}
