// fxWaterHeightSum: the height-sum layer's quad, pass, pixel shader and run.
#include "fxWaterHeightSum.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "shdFXShader.h"
#include "shdPass.h"
#include "shdShader.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws one quad over a whole render target and lets an effect sample two textures, each with its
// own coordinate set. Init builds the vertex buffer and the fixed pass, while the effect comes
// from CreatePixelShader, which Init does not call itself. Run then does the work of a frame: it
// stores sources, transforms and target size in members, from which FillVertexBuffer and SetStates
// take their input, and draws between the target's Begin and End. The sources are held only for
// the length of a Run.
struct SumVertex
{
    float m_X, m_Y, m_Z, m_W;
    float m_UA, m_VA, m_UB, m_VB;
};

const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A texture coordinate through a 2-D texture transform (row vector (u, v, 1) times the rows 0, 1 and 2).
void Transform(const float* m, float u, float v, float& outU, float& outV)
{
    // The shift is read from row 2 (m[8] and m[9]), not from row 3 as in a 3-D matrix. An identity
    // with m[8] = 0.25 takes u = 0.5 to 0.75.
    outU = u * m[0] + v * m[4] + m[8];
    outV = u * m[1] + v * m[5] + m[9];
}

constexpr uint32_t s_TexCoordIndex = 11, s_TextureFactor = 60, s_ArgTextureFactor = 3;

} // namespace

fxWaterHeightSum::fxWaterHeightSum()
{
    std::copy(s_Identity, s_Identity + 16, m_TransformA);
    std::copy(s_Identity, s_Identity + 16, m_TransformB);
}

fxWaterHeightSum::~fxWaterHeightSum()
{
    if (m_PixelShader != nullptr)
        qkDELETE(m_PixelShader);
}

void fxWaterHeightSum::Init()
{
    // The elements must follow SumVertex field by field: 16 bytes of position, then 8 and 8 of
    // coordinates. FillVertexBuffer writes the locked memory through that struct.
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 1);
    CreateVertexBuffer(declaration);
    CreateShader();
}

bool fxWaterHeightSum::CreatePixelShader(const char* path)
{
    // The effect object is made once and kept even when the load or the technique lookup fails, so
    // a later call can try another path on the same object.
    if (m_PixelShader == nullptr)
        m_PixelShader = qkNEW(7, shdFXShader);
    if (!m_PixelShader->LoadFile(path != nullptr ? path : SHADER_FILE, static_cast<const pfEffectDefine*>(nullptr)))
        return false;
    pfEffect* effect = m_PixelShader->GetEffect();
    pfEffectHandle technique = effect->GetTechniqueByName("fxWaterHeightSum");
    if (technique == nullptr)
        return false;
    effect->SetTechnique(technique);
    m_PixelShader->GetHandles();
    return true;
}

void fxWaterHeightSum::CreateShader()
{
    CreateBaseShader(false);
    shdPass* passPointer = m_Shader ? m_Shader->GetPass(0) : nullptr;
    if (passPointer == nullptr)
        return;
    shdPass& pass = *passPointer;
    qgEngineDx* engine = qgEngineDx::Get();
    // Four stages are assumed when there is no engine to ask; a device with fewer gets no states
    // for stages it lacks.
    const uint32_t stages = std::min<uint32_t>(engine != nullptr ? engine->GetCaps().MaxSimultaneousTextures : 4, 4);
    for (uint32_t stage = 0; stage < stages; ++stage)
    {
        pass.SetTextureStageState(stage, s_TexCoordIndex, stage);
        pass.SetColorOp(stage, pfD3DTOP_SELECTARG1, s_ArgTextureFactor, 1);
        pass.SetAlphaOp(stage, pfD3DTOP_SELECTARG1, s_ArgTextureFactor, 1);
    }
    pass.SetRenderState(s_TextureFactor, 0xFFFFFFFFu);
}

void fxWaterHeightSum::FillVertexBuffer(float x, float y, float width, float height)
{
    auto* vertices = static_cast<SumVertex*>(LockVertices());
    if (vertices == nullptr)
        return;
    // Direct3D 9 puts pixel centres at whole coordinates but texel centres at halves. On a 256
    // wide target du is 0.5 / 256 = 0.00195, so under an identity transform pixel 0 samples the
    // middle of texel 0 of a source of that size rather than its edge.
    const float du = 0.5f / m_TargetWidth, dv = 0.5f / m_TargetHeight;
    const float corners[4][4] = {
        {x, y, 0, 0}, {x + width, y, 1, 0}, {x + width, y + height, 1, 1}, {x, y + height, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        SumVertex& v = vertices[i];
        v = {corners[i][0], corners[i][1], 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        Transform(m_TransformA, corners[i][2] + du, corners[i][3] + dv, v.m_UA, v.m_VA);
        Transform(m_TransformB, corners[i][2] + du, corners[i][3] + dv, v.m_UB, v.m_VB);
    }
    UnlockVertices();
}

void fxWaterHeightSum::SetConstants()
{
    qkClock* clock = qkGlobals::GetClock();
    const float t = clock != nullptr ? float(clock->GetTime()) : 0.0f;
    // Brings the sine from -1..1 to 0..1: time 0 gives 0.5, and one full swing takes about 3142
    // units of the clock's time.
    const float s = (std::sin(t * 0.002f) + 1.0f) * 0.5f;
    const float constants[5][4] = {{s, s, s, s}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, {0, 0, 1, 1}};
    std::copy(&constants[0][0], &constants[0][0] + 20, &m_Constants[0][0]);
}

void fxWaterHeightSum::SetStates()
{
    if (m_Shader && m_Shader->GetNbPasses() != 0)
        m_Shader->RenderPass(0);
    SetConstants();
    if (m_PixelShader == nullptr || m_PixelShader->GetEffect() == nullptr)
        return;
    pfEffect* effect = m_PixelShader->GetEffect();
    m_PixelShader->SetTexture(effect->GetParameterByName(nullptr, "TexA"), m_TextureA.get());
    m_PixelShader->SetTexture(effect->GetParameterByName(nullptr, "TexB"), m_TextureB.get());
    m_PixelShader->SetVector(effect->GetParameterByName(nullptr, "TargetSize"), m_TargetWidth, m_TargetHeight, 0, 0);
}

void fxWaterHeightSum::Run(fxRenderTarget& target, const boost::shared_ptr<qgTextureDx>& a, const float* transformA,
                           const boost::shared_ptr<qgTextureDx>& b, const float* transformB)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    m_TextureA = a;
    m_TextureB = b;
    // A null transform stands for the identity, so that source is laid once over the whole target.
    // Otherwise 16 floats are read from the pointer.
    std::copy(transformA != nullptr ? transformA : s_Identity, (transformA != nullptr ? transformA : s_Identity) + 16,
              m_TransformA);
    std::copy(transformB != nullptr ? transformB : s_Identity, (transformB != nullptr ? transformB : s_Identity) + 16,
              m_TransformB);
    // Size and transforms must be in place before FillVertexBuffer, which reads both. The minimum
    // of 1 keeps its division by the size valid for a target without a texture, which reports 0 x
    // 0.
    m_TargetWidth = float(std::max(target.GetWidth(), 1u));
    m_TargetHeight = float(std::max(target.GetHeight(), 1u));
    FillVertexBuffer(0.0f, 0.0f, m_TargetWidth, m_TargetHeight);
    target.Begin(true, false, false);
    const bool effect = m_PixelShader != nullptr && m_PixelShader->Begin(nullptr);
    if (effect)
        m_PixelShader->BeginPass(0);
    SetStates();
    // SetStates changes effect parameters after BeginPass, and a D3DX effect passes such changes
    // to the device only on CommitChanges; without it the draw would use the earlier values.
    if (effect && m_PixelShader->GetEffect()->IsInPass())
        m_PixelShader->GetEffect()->CommitChanges();
    Draw();
    if (effect)
        m_PixelShader->End();
    target.End();
    m_TextureA.reset();
    m_TextureB.reset();
}
