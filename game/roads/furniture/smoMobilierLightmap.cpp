// smoMobilierLightmap: the light map's target, buffers, quads, draws and device loss.
#include "smoMobilierLightmap.h"

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdFXMobilierLM.h"
#include "smoMobilierManager.h"
#include "srdRoadGround.h"
#include "srdRoadHooks.h"

#include <algorithm>

// Passes the engine's device events on to the light map. It holds a plain reference, so it must
// not outlive the map: Release, which the destructor also calls, unregisters and deletes it.
class smoMobilierLightmapListener : public qgDeviceListener
{
public:
    explicit smoMobilierLightmapListener(smoMobilierLightmap& map) : m_Map(map) {}
    void OnLostDevice() override { m_Map.OnLostDevice(); }
    void OnResetDevice() override { m_Map.OnResetDevice(); }

private:
    smoMobilierLightmap& m_Map;
};

namespace {

constexpr uint32_t s_WriteOnly = 8;
constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_TriangleList = 4;
// Four corners per light. The indices are 16-bit and count from each draw's base vertex, so this
// product must not exceed 65536.
constexpr uint32_t s_VerticesPerDraw = smoMobilierLightmap::LIGHTS_PER_DRAW * 4;

} // namespace

smoMobilierLightmap::smoMobilierLightmap() = default;

smoMobilierLightmap::~smoMobilierLightmap()
{
    Release();
}

void smoMobilierLightmap::Init()
{
    // Init can run again: the listener is made once, while the buffers, target and effect are
    // replaced.
    if (m_pListener == nullptr)
    {
        m_pListener = new smoMobilierLightmapListener(*this);
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->AddDynamicTextureOwner(m_pListener);
    }
    Reset();
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    m_pEffect = qkNEW(7, shdFXMobilierLM);
    m_pEffect->Load(cVirtualTable::PathOrName(shdFXMobilierLM::FILE).c_str());
}

// Leaves m_nCapacity alone, so callers set it themselves: Reset and Release put it to 0,
// EnsureCapacity to the new size, or to 0 on failure.
void smoMobilierLightmap::ReleaseBuffers()
{
    if (m_VertexBuffer)
    {
        if (m_VertexBuffer->IsLocked())
            m_VertexBuffer->Unlock();
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer);
    }
    if (m_IndexBuffer)
        m_IndexBuffer->Reset();
    m_VertexBuffer.reset();
    m_IndexBuffer.reset();
}

void smoMobilierLightmap::Reset()
{
    ReleaseBuffers();
    m_nCapacity = 0;
    m_nVertexCount = 0;
    m_nIndexCount = 0;
    CreateTarget();
}

void smoMobilierLightmap::GetTargetSize(int32_t cellsX, int32_t cellsY, int32_t quality, uint32_t& width,
                                        uint32_t& height)
{
    // The two sides are chosen separately: 256 by 257 cells give 512 by 1024, and quality 2 halves
    // that to 256 by 512. Without ground the caller passes 0 cells and gets the smallest size.
    width = cellsX <= 256 ? 512u : 1024u;
    height = cellsY <= 256 ? 512u : 1024u;
    if (quality == 2)
    {
        width /= 2;
        height /= 2;
    }
}

void smoMobilierLightmap::GetInverseExtent(float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    const srdRoadGround* ground = srdRoadGround::Get();
    if (ground == nullptr)
        return;
    const float extentX = static_cast<float>(ground->GetSamplesX()) * ground->GetCellSize();
    const float extentY = static_cast<float>(ground->GetSamplesY()) * ground->GetCellSize();
    // An extent of zero gives 0 instead of a division by zero; 256 samples of cell size 100 give 1
    // / 25600.
    x = extentX > 0.0f ? 1.0f / extentX : 0.0f;
    y = extentY > 0.0f ? 1.0f / extentY : 0.0f;
}

void smoMobilierLightmap::CreateTarget()
{
    const srdRoadGround* ground = srdRoadGround::Get();
    uint32_t width = 0, height = 0;
    GetTargetSize(ground != nullptr ? ground->GetSamplesX() : 0, ground != nullptr ? ground->GetSamplesY() : 0,
                  srdGetRoadHooks().m_GetTextureQuality(), width, height);
    // The old target goes first and the new one is kept only once Create succeeds, so any failure
    // leaves none. Render then draws nothing and GetTexture returns an empty pointer.
    m_Target.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    boost::shared_ptr<qgRenderTextureDx> target =
        qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, "smoMobilierLightmap");
    if (target && target->Create(width, height, COLOUR_TYPE, 0))
    {
        target->SetClearColor(0u);
        m_Target = target;
    }
}

void smoMobilierLightmap::Release()
{
    ReleaseBuffers();
    m_nCapacity = m_nVertexCount = m_nIndexCount = 0;
    m_Target.reset();
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    m_pEffect = nullptr;
    if (m_pListener != nullptr)
    {
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->RemoveDynamicTextureOwner(m_pListener);
        delete m_pListener;
        m_pListener = nullptr;
    }
}

void smoMobilierLightmap::OnLostDevice()
{
    // Just the target is dropped here; the buffers and the effect are kept.
    m_Target.reset();
}

void smoMobilierLightmap::OnResetDevice()
{
    // The new target does not hold the old picture, so the manager is asked to paint the lights
    // again.
    CreateTarget();
    if (smoMobilierManager* manager = smoMobilierManager::Get())
        manager->RequestLightMapUpdate(true);
}

boost::shared_ptr<qgTextureDx> smoMobilierLightmap::GetTexture() const
{
    return m_Target;
}

// Rows 0 and 1 of the matrix are the half axes and row 3 the centre. With centre (100, 200), axes
// (10, 0) and (0, 20), corner 0 is (90, 180) with texture coordinates (0, 1) and corner 2 is (110,
// 220) with (1, 0): the second coordinate runs against y.
void smoMobilierLightmap::WriteQuad(const smoMobilierLight& light, Vertex out[4])
{
    const qmMatrix& m = light.m_Matrix;
    const float px = m.At(3, 0), py = m.At(3, 1), pz = m.At(3, 2);
    const float xx = m.At(0, 0), xy = m.At(0, 1), xz = m.At(0, 2);
    const float yx = m.At(1, 0), yy = m.At(1, 1), yz = m.At(1, 2);
    const float sx[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    const float sy[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float uv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vertex{px + sx[i] * xx + sy[i] * yx,
                        py + sx[i] * xy + sy[i] * yy,
                        pz + sx[i] * xz + sy[i] * yz,
                        uv[i][0],
                        uv[i][1],
                        light.m_Colour};
}

bool smoMobilierLightmap::EnsureCapacity(uint32_t lights)
{
    // Counted in vertices, as m_nCapacity is, and in 64 bits so that the product cannot wrap
    // before the limit is tested.
    const uint64_t wanted = uint64_t(lights) * 4u;
    // The buffers grow but do not shrink: fewer lights reuse the larger ones.
    if (wanted <= m_nCapacity && m_VertexBuffer && m_IndexBuffer)
        return true;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pEffect == nullptr || wanted > UINT32_MAX / 2)
        return false;
    ReleaseBuffers();
    m_nCapacity = uint32_t(wanted);
    ++m_nCreations;
    m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(m_nCapacity, s_WriteOnly, m_pEffect->GetLayout(),
                                                                       0, s_TriangleList);
    // A new buffer is handed out locked; the rebuild locks it again with discard.
    if (m_VertexBuffer && m_VertexBuffer->IsLocked())
        m_VertexBuffer->Unlock();
    // The indices of one draw's quads; every draw reads them from its own base vertex.
    const uint32_t quads = std::min(lights, LIGHTS_PER_DRAW);
    m_IndexBuffer = qkSHARED_NEW(7, qgIBDx);
    if (!m_VertexBuffer || !m_IndexBuffer || !m_IndexBuffer->Create(quads * 6u, s_WriteOnly, qgIBDx::FORMAT_INDEX16))
    {
        ReleaseBuffers();
        m_nCapacity = 0;
        return false;
    }
    // A new index buffer may already be locked, so its pointer is tried before asking for a lock.
    uint16_t* indices = static_cast<uint16_t*>(m_IndexBuffer->GetLockedPointer());
    if (indices == nullptr)
        indices = static_cast<uint16_t*>(m_IndexBuffer->Lock());
    if (indices == nullptr)
    {
        ReleaseBuffers();
        m_nCapacity = 0;
        return false;
    }
    for (uint32_t q = 0; q < quads; ++q)
    {
        // Quad 1 starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7: two triangles sharing the
        // diagonal.
        const uint16_t v = uint16_t(q * 4u);
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(quad, quad + 6, indices + q * 6u);
    }
    m_IndexBuffer->Unlock();
    return true;
}

void smoMobilierLightmap::Render(const qkVector<smoMobilierLight>& lights)
{
    m_nLastDraws = 0;
    // The cap keeps four vertices per light within the limit EnsureCapacity accepts.
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(lights.size(), UINT32_MAX / 8));
    // No lights need no buffers, yet the function goes on, so the target's render pass still runs
    // with nothing drawn in it.
    if (n > 0 && !EnsureCapacity(n))
        return;
    m_nVertexCount = n * 4u;
    // Six indices for four vertices: 2 lights make 8 vertices and 12 indices.
    m_nIndexCount = m_nVertexCount * 3u / 2u;
    if (m_nVertexCount != 0)
    {
        // The discard gives up the old contents, so all n quads are written again. If the lock
        // fails, the return comes before BeginRender and the target is not touched.
        Vertex* out = static_cast<Vertex*>(m_VertexBuffer->Lock(0, m_nVertexCount, s_LockDiscard));
        if (out == nullptr)
            return;
        for (uint32_t i = 0; i < n; ++i)
            WriteQuad(lights[i], out + size_t(i) * 4u);
        m_VertexBuffer->Unlock();
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Target)
        return;
    m_Target->BeginRender(nullptr, true, false, false);
    if (m_nVertexCount != 0 && m_pEffect != nullptr && m_pEffect->Begin(nullptr))
    {
        float inverseX = 0.0f, inverseY = 0.0f;
        GetInverseExtent(inverseX, inverseY);
        m_pEffect->Bind(inverseX, inverseY);
        for (uint32_t pass = 0; pass < m_pEffect->GetEffectPassCount(); ++pass)
        {
            m_pEffect->BeginPass(pass);
            if (m_pEffect->GetDeclaration() != nullptr)
                engine->GetDevice().SetVertexDeclaration(m_pEffect->GetDeclaration());
            m_VertexBuffer->Activate(0);
            m_IndexBuffer->Activate();
            // One light more than LIGHTS_PER_DRAW makes two draws, the second with 4 vertices and
            // 2 triangles. The index buffer is read from its start each time; just the base vertex
            // moves on.
            for (uint32_t first = 0; first < m_nVertexCount; first += s_VerticesPerDraw)
            {
                const uint32_t vertices = std::min(m_nVertexCount - first, s_VerticesPerDraw);
                engine->DrawIndexedPrimitive(int32_t(first), 0, vertices, 0, vertices / 2u, s_TriangleList);
                ++m_nLastDraws;
            }
            m_pEffect->EndPass();
        }
        m_pEffect->End();
    }
    // Outside the test above, so that BeginRender is matched even when the effect does not begin.
    m_Target->EndRender();
}
