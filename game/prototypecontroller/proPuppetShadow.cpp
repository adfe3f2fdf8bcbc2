// proPuppetShadow: the blob shadows of the puppets, drawn in one batch from one dynamic vertex buffer.
#include "proPuppetShadow.h"

#include "cVirtualTable.h"
#include "proPuppetSettings.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"

namespace {

// Draws all puppet shadows of a frame as one batch of textured quads. The constructor publishes
// the object, makes the vertex buffer and builds the single shader pass. A frame then runs in a
// fixed order: BeginFrame locks the buffer, the quads are written through the locked pointer and
// counted with SetCount, EndFrame unlocks, and Render draws and resets the count. The buffer may
// be absent, because EnsureCapacity makes none while the setting is off or there is no engine, so
// each frame method tests for it.
proShadowLightSetup s_LightSetup = nullptr;
proPuppetShadow* s_Shadow = nullptr;

// Reads the setting afresh on each call, so a change takes effect at the next call without
// rebuilding anything.
bool ShadowOn()
{
    return proPuppetSettings::Get().m_ShadowOn != 0;
}

// Device states of the shadow pass.
enum : uint32_t
{
    kZENABLE = 7,
    kFILLMODE = 8,
    kZWRITEENABLE = 14,
    kSRCBLEND = 19,
    kDESTBLEND = 20,
    kCULLMODE = 22,
    kALPHABLENDENABLE = 27,
    kFOGENABLE = 28,
    kSPECULARENABLE = 29,
    kLIGHTING = 137,
    kFOGVERTEXMODE = 140,
    kCOLORVERTEX = 141,
    kDIFFUSEMATERIALSOURCE = 145,
    kSPECULARMATERIALSOURCE = 146,
    kAMBIENTMATERIALSOURCE = 147,
    kEMISSIVEMATERIALSOURCE = 148,
    kTSS_COLOROP = 1,
    kTSS_COLORARG1 = 2,
    kTSS_COLORARG2 = 3,
    kTSS_ALPHAOP = 4,
    kTSS_ALPHAARG1 = 5,
    kTSS_ALPHAARG2 = 6,
    kSAMP_ADDRESSU = 1,
    kSAMP_ADDRESSV = 2,
    kSAMP_MAGFILTER = 5,
    kSAMP_MINFILTER = 6,
    kSAMP_MIPFILTER = 7,
};

} // namespace

void proPuppetShadow::SetLightSetup(proShadowLightSetup setup)
{
    s_LightSetup = setup;
}

proPuppetShadow* proPuppetShadow::Get()
{
    return s_Shadow;
}

proPuppetShadow::proPuppetShadow()
{
    s_Shadow = this;
    // The texture is looked up and loaded by the texture loaders; only the name's presence is asked here.
    if (cVirtualTable* table = cVirtualTable::Get())
        (void)table->Find("shadow_puppets.tga");
    EnsureCapacity(MIN_CAPACITY);
    if (m_Shader != nullptr)
        return;
    m_Shader = qkNEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (!pass)
        return;
    // These are Direct3D 9 state numbers with their values. Source blend 5 (source alpha) with
    // destination blend 6 (inverse source alpha) makes a texel of alpha 0.25 contribute a quarter
    // of its colour and keep three quarters of the ground. The four material sources at 0 take the
    // lighting colours from the material instead of the vertices.
    static const uint32_t kRenderStates[][2] = {
        {kZENABLE, 1},
        {kZWRITEENABLE, 1},
        {kALPHABLENDENABLE, 1},
        {kSPECULARENABLE, 0},
        {kFOGENABLE, 1},
        {kFOGVERTEXMODE, 3},
        {kCOLORVERTEX, 0},
        {kCULLMODE, 3},
        {kFILLMODE, 3},
        {kSRCBLEND, 5},
        {kDESTBLEND, 6},
        {kLIGHTING, 1},
        {kDIFFUSEMATERIALSOURCE, 0},
        {kSPECULARMATERIALSOURCE, 0},
        {kEMISSIVEMATERIALSOURCE, 0},
        {kAMBIENTMATERIALSOURCE, 0},
    };
    for (const auto& state : kRenderStates)
        pass->SetRenderState(state[0], state[1]);
    pass->SetSamplerState(0, kSAMP_ADDRESSU, 1);
    pass->SetSamplerState(0, kSAMP_ADDRESSV, 1);
    // Operation 4 multiplies its two arguments, here the texture (2) and the lit diffuse colour
    // (0), for colour and alpha alike. The alpha that drives the blending therefore comes from the
    // texture and the material together.
    pass->SetTextureStageState(0, kTSS_COLOROP, 4);
    pass->SetTextureStageState(0, kTSS_COLORARG1, 2);
    pass->SetTextureStageState(0, kTSS_COLORARG2, 0);
    pass->SetTextureStageState(0, kTSS_ALPHAOP, 4);
    pass->SetTextureStageState(0, kTSS_ALPHAARG1, 2);
    pass->SetTextureStageState(0, kTSS_ALPHAARG2, 0);
    pass->SetSamplerState(0, kSAMP_MINFILTER, 2);
    pass->SetSamplerState(0, kSAMP_MAGFILTER, 2);
    pass->SetSamplerState(0, kSAMP_MIPFILTER, 2);
    // The offsets follow the Direct3D material layout: diffuse in floats 0 to 3, ambient in 4 to
    // 7, specular in 8 to 11. Ambient is left as the pass set it up.
    float* material = pass->GetMaterial();
    for (int i = 0; i < 4; ++i)
    {
        material[i] = 1.0f;     // diffuse
        material[8 + i] = 0.0f; // specular
    }
    // m_Texture is still empty here; SetTexture later replaces it in the pass.
    pass->SetTexture(0, m_Texture);
    m_Shader->AddPass(pass);
}

proPuppetShadow::~proPuppetShadow()
{
    // Withdraws the pointer only if it still names this object, so a shadow made later stays
    // published.
    if (s_Shadow == this)
        s_Shadow = nullptr;
    if (m_Shader != nullptr)
        qkDELETE(m_Shader);
    m_Shader = nullptr;
    m_Texture.reset();
    m_VertexBuffer.reset();
}

// Updates both places that hold the texture: the member, which Render binds itself, and the pass.
// The pass can be missing if the constructor could not allocate it.
void proPuppetShadow::SetTexture(const boost::shared_ptr<qgTextureDx>& texture)
{
    m_Texture = texture;
    if (m_Shader != nullptr && m_Shader->GetPass(0) != nullptr)
        m_Shader->GetPass(0)->SetTexture(0, texture);
}

void proPuppetShadow::EnsureCapacity(uint32_t vertices)
{
    if (!ShadowOn())
        return;
    if (m_VertexBuffer && vertices <= m_Capacity)
        return;
    // The first buffer is rounded up to the minimum, later ones take exactly the size asked for: a
    // first request for 4000 vertices gives 10000, a later one for 12000 gives 12000, and one for
    // 5000 after that returns above.
    const uint32_t capacity = m_VertexBuffer ? vertices : (vertices > MIN_CAPACITY ? vertices : MIN_CAPACITY);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    boost::shared_ptr<qgVBDx> buffer = engine->GetVBCtrl().CreateVB(capacity, USAGE, FORMAT_MASK, TRIANGLE_LIST);
    if (!buffer)
        return;
    buffer->Unlock();
    // The old buffer is replaced only once the new one exists, so a failed creation leaves the
    // previous buffer and capacity in use. Nothing is copied across, and the locked pointer is
    // cleared because it belonged to the old buffer.
    m_VertexBuffer = buffer;
    m_Capacity = capacity;
    m_Locked = nullptr;
}

void proPuppetShadow::BeginFrame()
{
    if (!ShadowOn() || !m_VertexBuffer)
        return;
    // Discarding means that no quad survives from the previous frame; each shadow has to be
    // written again.
    m_Locked = m_VertexBuffer->Lock(0, 0, qgVBDx::LOCK_DISCARD);
}

void proPuppetShadow::EndFrame()
{
    if (!ShadowOn() || !m_VertexBuffer)
        return;
    m_VertexBuffer->Unlock();
    m_Locked = nullptr;
}

void proPuppetShadow::Render()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!ShadowOn() || m_Count == 0 || !m_VertexBuffer || engine == nullptr)
    {
        // The count is dropped even when nothing can be drawn, so stale quads are not drawn once
        // shadows come back.
        m_Count = 0;
        return;
    }
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // With an identity world matrix the vertices are taken as world positions.
    engine->SetWorldMatrix(kIdentity);
    if (s_LightSetup != nullptr)
        s_LightSetup();
    engine->SetTexture(0, m_Texture.get());
    m_Shader->RenderPass(0);
    m_VertexBuffer->Activate(0);
    // Two triangles a quad; never more than the buffer holds.
    const uint32_t quads = m_Count <= m_Capacity / 6 ? m_Count : m_Capacity / 6;
    // The second argument counts triangles. With a capacity of 10000 vertices at most 1666 quads
    // fit, so a count of 2000 draws 3332 triangles from 9996 vertices.
    m_VertexBuffer->Draw(0, 2 * quads);
    m_Count = 0;
}
