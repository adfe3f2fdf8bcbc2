// fxLayer: the layer's declaration, buffer, one-pass shader, quad and draw.
#include "fxLayer.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"

// Draws a render target's texture as a screen-aligned quad through a one-pass shader. Init creates
// the vertex buffer and then the shader; Render afterwards rewrites the quad, applies the states
// and draws, in that order. m_Target is the image being read, and its size also sets the
// half-texel shift of the coordinates. Apply wraps this in Begin and End of a separate
// destination, while derived effects replace single steps and keep the sequence.
qkSHARED_DECLARE(shdPass);
qkSHARED_DECLARE(shdShader);

namespace {

// The layer's vertex: a pre-transformed position, a colour and one coordinate set (28 bytes).
struct LayerVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour;
    float m_U, m_V;
};
static_assert(sizeof(LayerVertex) == 28);

// The low bytes hold major and minor version under a fixed 0xFFFF prefix, so a plain >= orders the
// versions: 0xFFFF0200 passes, and 0 for no support fails.
constexpr uint32_t s_LayerPixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_Lighting = 137, s_LayerSpecularEnable = 29, s_AlphaArg0 = 27, s_MipFilter = 7, s_Linear = 2;
constexpr uint32_t s_LayerArgTexture = 2, s_ZFuncAlways = 8;

} // namespace

fxLayer::fxLayer() = default;

fxLayer::~fxLayer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The bank keeps its own record of the buffer, so it is told to destroy it before the pointer
    // is dropped. Without an engine only the pointer is released.
    if (engine != nullptr && m_VertexBuffer)
        engine->GetVBCtrl().Destroy(m_VertexBuffer);
    m_VertexBuffer.reset();
    m_Shader.reset();
    m_Target.reset();
}

bool fxLayer::HasPixelShaders()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= s_LayerPixelShader11;
}

void fxLayer::HalfTexel(const fxRenderTarget* target, float& hu, float& hv)
{
    hu = hv = 0.0f;
    if (target == nullptr)
        return;
    const std::pair<float, float> half = target->GetHalfTexel();
    hu = half.first;
    hv = half.second;
}

void fxLayer::Init()
{
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    CreateVertexBuffer(declaration);
    CreateShader();
}

void fxLayer::CreateShader()
{
    CreateBaseShader(HasPixelShaders());
}

void fxLayer::CreateBaseShader(bool layerPixelShader)
{
    // The shader is stored before the pass is known to exist, so it can end up with zero passes;
    // SetStates checks the pass count for that reason.
    m_Shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (!m_Shader || !pass)
        return;
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZFUNC, s_ZFuncAlways);
    // Blending is on, but source x 1 + destination x 0 simply replaces the frame's pixels; a
    // derived effect can change the result through the factors.
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 1);
    pass->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_ONE);
    pass->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_ZERO);
    pass->SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
    pass->SetRenderState(s_Lighting, 0);
    pass->SetRenderState(s_LayerSpecularEnable, 0);
    pass->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    pass->SetTextureStageState(0, 2, s_LayerArgTexture);   // COLORARG1
    pass->SetTextureStageState(0, 4, pfD3DTOP_SELECTARG1); // ALPHAOP
    pass->SetTextureStageState(0, s_AlphaArg0, s_LayerArgTexture);
    const qgEngineDx* engine = qgEngineDx::Get();
    const uint32_t stages = engine != nullptr ? engine->GetNbTextureStages() : 0;
    // Bounded by both the device's stages and the pass's own table; without an engine no sampler
    // state is set.
    for (uint32_t stage = 0; stage < stages && stage < shdPass::MAX_STAGES; ++stage)
        pass->SetSamplerState(stage, s_MipFilter, s_Linear);
    if (layerPixelShader)
        pass->SetPixelShader("fxLayerPixelShader", "ps.1.1\ntex t0\nmov r0,t0\n");
    m_Shader->AddPass(pass);
}

void fxLayer::CreateVertexBuffer(const qgVBDeclaration& declaration)
{
    // The format code is recorded even when no engine exists to make the buffer.
    m_FVF = declaration.GetFVF();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // Makes a repeated Init possible without leaving the former buffer in the bank.
    if (m_VertexBuffer)
        engine->GetVBCtrl().Destroy(m_VertexBuffer);
    m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_WRITEONLY | qgVBDx::USAGE_DYNAMIC,
                                                                 declaration, pfD3DPT_TRIANGLEFAN);
    // A buffer is made locked: the quad is written at each FillVertexBuffer.
    if (m_VertexBuffer)
        m_VertexBuffer->Unlock();
}

void fxLayer::BeginTarget()
{
    if (m_Target)
        m_Target->Begin(true, true, true);
}

void fxLayer::EndTarget()
{
    if (m_Target)
        m_Target->End();
}

void fxLayer::Apply(const boost::shared_ptr<fxRenderTarget>& destination,
                    const boost::shared_ptr<fxRenderTarget>& source)
{
    // The source is kept as the layer's target even when the destination is null and nothing is
    // drawn. Here m_Target is what gets read, not what gets written.
    m_Target = source;
    if (!destination)
        return;
    // Begin has to come before RenderFullScreen, which takes the quad's size from the device's
    // viewport at that moment.
    destination->Begin(true, true, true);
    RenderFullScreen();
    destination->End();
}

void fxLayer::Render(float x, float y, float width, float height)
{
    // Both this step and SetStates use m_Target, so it must be set before Render; without it the
    // coordinates get no shift and no texture is activated.
    FillVertexBuffer(x, y, width, height);
    SetStates();
    Draw();
}

void fxLayer::RenderFullScreen()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    pfD3DVIEWPORT9 viewport;
    engine->GetDevice().GetViewport(viewport);
    Render(float(viewport.X), float(viewport.Y), float(viewport.Width), float(viewport.Height));
}

void* fxLayer::LockVertices()
{
    if (!m_VertexBuffer)
        return nullptr;
    // The old contents are discarded by the lock, so callers have to write all the data they rely
    // on, for all four vertices. A null result means there is nothing to unlock.
    m_VertexBuffer->MarkDirty();
    return m_VertexBuffer->Lock(0, 4, qgVBDx::LOCK_DISCARD);
}

void fxLayer::UnlockVertices()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Unlock();
}

void fxLayer::FillVertexBuffer(float x, float y, float width, float height)
{
    auto* vertices = static_cast<uint8_t*>(LockVertices());
    if (vertices == nullptr)
        return;
    float du = 0.0f, dv = 0.0f;
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves. For a
    // 256-texel-wide target du is 0.5 / 256, about 0.00195, which makes pixel 0 sample the middle
    // of texel 0 instead of its edge.
    HalfTexel(m_Target.get(), du, dv);
    const float corners[4][4] = {{x, y, du, dv},
                                 {x + width, y, 1.0f + du, dv},
                                 {x + width, y + height, 1.0f + du, 1.0f + dv},
                                 {x, y + height, du, 1.0f + dv}};
    // The step comes from the buffer, not from LayerVertex, so a declaration that appends further
    // data after these 28 bytes can still use this fill.
    const uint32_t stride = m_VertexBuffer->GetStride();
    for (uint32_t i = 0; i < 4; ++i)
    {
        auto* vertex = reinterpret_cast<LayerVertex*>(vertices + i * stride);
        vertex->m_X = corners[i][0];
        vertex->m_Y = corners[i][1];
        vertex->m_Z = 0.0f;
        vertex->m_Rhw = 1.0f;
        vertex->m_U = corners[i][2];
        vertex->m_V = corners[i][3];
    }
    UnlockVertices();
}

void fxLayer::SetStates()
{
    // The pass goes first and the texture is bound after it, so the target's image is what stage 0
    // holds when Draw runs.
    if (m_Shader && m_Shader->GetNbPasses() != 0)
        m_Shader->RenderPass(0);
    if (m_Target)
        m_Target->Activate(0);
}

void fxLayer::Draw()
{
    if (!m_VertexBuffer)
        return;
    m_VertexBuffer->Activate(0);
    // Two triangles use up the fan's four vertices: 0-1-2 and 0-2-3.
    m_VertexBuffer->Draw(0, 2);
}
