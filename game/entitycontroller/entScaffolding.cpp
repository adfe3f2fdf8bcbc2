// entScaffolding: one dynamic batch of textured quads of the construction scaffolding, drawn in indexed draws.
#include "entScaffolding.h"

#include "cVirtualTable.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkString.h"
#include "shdPass.h"
#include "shdShader.h"
#include "wdMessageCodes.h"

namespace {

// Collects textured quads in a locked vertex buffer and draws them together. Create makes the
// buffers, the render states and the texture; AddQuad then writes four vertices per quad, and
// Flush unlocks the buffer and draws what was collected. AddQuad flushes by itself only when the
// batch is full, so the caller must call Flush after the last quad. The write pointer is non-null
// exactly while the buffer is locked, and the quad count goes back to 0 with each flush.
constexpr uint32_t s_TriangleList = 4;
// Texture stage states: the colour and the alpha from the texture alone.
constexpr uint32_t s_StageColourArg1 = 2;
constexpr uint32_t s_StageAlphaOp = 4;
constexpr uint32_t s_StageAlphaArg1 = 5;
constexpr uint32_t s_ArgTexture = 2;
constexpr uint32_t s_RenderStateFog = 28;

} // namespace

entScaffolding::entScaffolding() = default;

entScaffolding::~entScaffolding()
{
    Release();
}

void entScaffolding::Release()
{
    // A batch still being written is unlocked before the buffer is let go; its quads are
    // discarded, not drawn.
    if (m_VertexBuffer.Get() && m_Write != nullptr)
        m_VertexBuffer.Get()->Unlock();
    m_Write = nullptr;
    m_VertexBuffer.Set(boost::shared_ptr<qgVBDx>());
    if (m_IndexBuffer != nullptr)
        qkDELETE(m_IndexBuffer);
    m_IndexBuffer = nullptr;
    if (m_RenderStates != nullptr)
        qkDELETE(m_RenderStates);
    m_RenderStates = nullptr;
    m_Texture.Set(boost::shared_ptr<qgTextureDx>());
    m_Capacity = 0;
    m_Count = 0;
}

bool entScaffolding::Create(uint32_t capacity, const char* textureName)
{
    // Releasing first lets Create be called again on a live batch. It also means that a failed
    // call leaves the object empty, not with its former buffers.
    Release();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || capacity == 0 || capacity > MAX_CAPACITY)
        return false;
    boost::shared_ptr<qgVBDx> vertices =
        engine->GetVBCtrl().CreateVB(capacity * 4, VERTEX_USAGE, VERTEX_MASK, s_TriangleList);
    if (!vertices)
        return false;
    // The buffer has to be left unlocked here, because AddQuad takes its own lock for each batch.
    vertices->Unlock();
    qgIBDx* indices = qgIBDx::CreateQuadList(capacity);
    if (indices == nullptr)
        return false;
    // The members are set only once both buffers exist, so a failure above leaves IsCreated false.
    m_VertexBuffer.Set(vertices);
    m_IndexBuffer = indices;
    m_Capacity = capacity;

    m_RenderStates = qkNEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (m_RenderStates != nullptr && pass)
    {
        // Blending works together with an alpha test that drops texels of alpha 0, so the gaps in
        // the texture write no depth and do not hide what is drawn behind them later. Culling is
        // off, so a quad shows from both sides.
        static const uint32_t s_States[][2] = {
            {pfD3DRS_ZENABLE, 1},
            {pfD3DRS_ALPHABLENDENABLE, 1},
            {pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA},
            {pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA},
            {pfD3DRS_ALPHATESTENABLE, 1},
            {pfD3DRS_ALPHAREF, 1},
            {pfD3DRS_ALPHAFUNC, pfD3DCMP_GREATEREQUAL},
            {pfD3DRS_CULLMODE, pfD3DCULL_NONE},
            {s_RenderStateFog, 0},
            {pfD3DRS_ZWRITEENABLE, 1},
        };
        for (const auto& state : s_States)
            pass->SetRenderState(state[0], state[1]);
        pass->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
        pass->SetTextureStageState(0, s_StageColourArg1, s_ArgTexture);
        pass->SetTextureStageState(0, s_StageAlphaOp, pfD3DTOP_SELECTARG1);
        pass->SetTextureStageState(0, s_StageAlphaArg1, s_ArgTexture);
        m_RenderStates->AddPass(pass);
    }

    cVirtualTable* files = cVirtualTable::Get();
    // A missing texture is only a warning: Create still succeeds, and Flush then draws with no
    // texture bound.
    const qkString* path = files != nullptr && textureName != nullptr ? files->Find(textureName) : nullptr;
    if (path != nullptr)
    {
        boost::shared_ptr<qgTextureDx> texture;
        engine->GetTextureCtrl().LoadTexture(texture, *path, 0);
        m_Texture.Set(texture);
    }
    else
        qkREPORT(wdMSG_WARNING, "entScaffolding: texture <%s> not found", textureName != nullptr ? textureName : "");
    return true;
}

bool entScaffolding::IsCreated() const
{
    return m_VertexBuffer.Get() != nullptr;
}

const qgTextureDx* entScaffolding::GetTexture() const
{
    return m_Texture.Get().get();
}

void entScaffolding::AddQuad(const P3f& centre, const P3f& a, const P3f& b, float tileA, float tileB)
{
    if (!m_VertexBuffer.Get())
        return;
    // With a capacity of 64, the 65th quad first draws the 64 collected ones and then starts a new
    // batch at position 0.
    if (m_Count >= m_Capacity)
        Flush();
    if (m_Write == nullptr)
    {
        // Discarding gives up the old contents, so the driver can supply fresh memory instead of
        // waiting for the previous draw. If the lock fails, this quad is dropped and the next call
        // tries again.
        m_Write = static_cast<Vertex*>(m_VertexBuffer.Get()->Lock(0, 0, qgVBDx::LOCK_DISCARD));
        if (m_Write == nullptr)
            return;
    }
    // The vectors a and b are full edges, so half of each reaches from the centre to a side. With
    // a = (4,0,0), b = (0,2,0) and the centre at the origin, the corners are (-2,1), (-2,-1),
    // (2,-1) and (2,1) in x and y.
    const P3f ha = a * 0.5f;
    const P3f hb = b * 0.5f;
    // The tile sizes are the lengths one texture repeat covers and must not be 0. An edge of
    // length 6 with a tile of 2 gives coordinates from 0 to 3.
    const float u = a.Length() / tileA;
    const float v = b.Length() / tileB;
    Vertex* out = m_Write + 4 * m_Count;
    out[0] = {centre - ha + hb, 0.0f, 0.0f};
    out[1] = {centre - ha - hb, 0.0f, v};
    out[2] = {centre + ha - hb, u, v};
    out[3] = {centre + ha + hb, u, 0.0f};
    ++m_Count;
}

void entScaffolding::Flush()
{
    // The buffer must be unlocked before it is drawn from, and this happens even when the batch
    // turns out not to be drawable.
    if (m_VertexBuffer.Get() && m_Write != nullptr)
        m_VertexBuffer.Get()->Unlock();
    m_Write = nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Count == 0 || engine == nullptr || !m_VertexBuffer.Get() || m_IndexBuffer == nullptr)
    {
        m_Count = 0;
        return;
    }
    // The corners are already in world space, so the world matrix must be the identity; one left
    // over from an earlier draw would displace them.
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine->SetWorldMatrix(s_Identity);
    m_VertexBuffer.Get()->Activate(0);
    if (m_Texture.Get())
        m_Texture.Get()->Activate(0);
    else
        engine->SetTexture(0, nullptr);
    m_IndexBuffer->Activate();
    const uint32_t passes = m_RenderStates != nullptr ? m_RenderStates->GetPassCount() : 0;
    for (uint32_t p = 0; p < passes; ++p)
    {
        m_RenderStates->RenderPass(p);
        // Each quad is four vertices and two triangles, so 10 quads draw 40 vertices as 20
        // triangles.
        engine->DrawIndexedPrimitive(0, 0, m_Count * 4, 0, m_Count * 2, s_TriangleList);
        ++m_Draws;
    }
    // Quads are counted once per batch, whereas m_Draws grows with each pass.
    m_DrawnQuads += m_Count;
    m_Count = 0;
}
