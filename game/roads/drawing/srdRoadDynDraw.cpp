// srdRoadDynDraw: the overlay renderer's buffer, its frame of triangles and the device reset around it.
#include "srdRoadDynDraw.h"

#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "shdFXDynRoad.h"

#include <algorithm>
#include <cstring>

// The device listener of the overlay renderer: around a device reset it reaches the program's one renderer.
class srdRoadDynDrawListener : public qgDeviceListener
{
public:
    // The listener holds no pointer to the renderer and looks it up at each event, so an event
    // without a renderer does nothing.
    void OnLostDevice() override
    {
        if (srdRoadDynDraw* overlay = srdRoadDynDraw::Get())
            overlay->OnLostDevice();
    }
    void OnResetDevice() override
    {
        if (srdRoadDynDraw* overlay = srdRoadDynDraw::Get())
            overlay->OnResetDevice();
    }
};

namespace {

srdRoadDynDraw* s_Instance = nullptr;
constexpr uint32_t s_DynamicWriteOnly = 0x208;
constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_TriangleList = 4;

} // namespace

// The renderer constructed last becomes the one that Get returns. The effect and the buffer are
// not created until Init.
srdRoadDynDraw::srdRoadDynDraw()
{
    s_Instance = this;
    m_pListener = new srdRoadDynDrawListener;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(m_pListener);
}

srdRoadDynDraw::~srdRoadDynDraw()
{
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    m_pEffect = nullptr;
    ReleaseBuffer();
    // The listener is taken off the engine's list before it is deleted, so that the engine keeps
    // no pointer to freed memory.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(m_pListener);
    delete m_pListener;
    // A renderer that has been replaced by a newer one leaves the newer pointer alone.
    if (s_Instance == this)
        s_Instance = nullptr;
}

srdRoadDynDraw* srdRoadDynDraw::Get()
{
    return s_Instance;
}

// Can be called again: the old effect and buffer go first. The effect has to exist before
// CreateBuffer, which takes the vertex layout from it.
bool srdRoadDynDraw::Init()
{
    if (m_pEffect != nullptr)
        qkDELETE(m_pEffect);
    ReleaseBuffer();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("RoadDyn.fx") : nullptr;
    m_pEffect = shdFXDynRoad::Create();
    const bool loaded = m_pEffect->LoadDyn(path != nullptr ? path->c_str() : "RoadDyn.fx");
    CreateBuffer();
    return loaded;
}

// Expects that no buffer is held. Without an engine or effect none is made; Relock then yields a
// null write pointer and AddTriangles does nothing.
void srdRoadDynDraw::CreateBuffer()
{
    m_nCapacity = CAPACITY;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pEffect == nullptr)
        return;
    m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(
        uint32_t(CAPACITY), s_DynamicWriteOnly, m_pEffect->GetOverlayDeclaration(), 0, s_TriangleList);
    // A new buffer is handed out locked; it waits unlocked for the first Begin.
    if (m_VertexBuffer && m_VertexBuffer->IsLocked())
        m_VertexBuffer->Unlock();
}

// Unlocks before the buffer is destroyed and drops the write pointer, which points into the locked
// memory. With no buffer it only resets the fields.
void srdRoadDynDraw::ReleaseBuffer()
{
    if (m_VertexBuffer)
    {
        if (m_VertexBuffer->IsLocked())
            m_VertexBuffer->Unlock();
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer);
    }
    m_VertexBuffer.reset();
    m_pWrite = nullptr;
    m_nVertexCount = 0;
    m_nCapacity = 0;
}

void srdRoadDynDraw::Relock()
{
    m_nVertexCount = 0;
    // Discard lets the driver supply fresh memory while the device may still be reading the
    // previous contents, so a flush in mid-frame need not wait for the draw.
    m_pWrite = m_VertexBuffer
                   ? static_cast<srdRoadOverlayVertex*>(m_VertexBuffer->Lock(0, uint32_t(m_nCapacity), s_LockDiscard))
                   : nullptr;
}

void srdRoadDynDraw::Begin()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->SetWorldMatrix(qmMatrix(), true);
    m_bBegun = false;
    if (m_pEffect != nullptr)
    {
        secGraphModule* graph = secGraphModule::Get();
        // The result is kept so that End closes the effect only when it was really begun.
        m_bBegun = m_pEffect->Begin(graph != nullptr ? &graph->GetRenderContext() : nullptr);
        if (m_bBegun)
            m_pEffect->BeginPass(0);
    }
    Relock();
}

void srdRoadDynDraw::AddTriangles(const qkVector<srdRoadOverlayVertex>& vertices)
{
    AddTriangles(vertices.data(), vertices.size());
}

// Copies what fits and otherwise flushes and starts the buffer again. Example with an empty buffer
// of 20000: 45000 vertices go as 19998, 19998 and 5004, with a flush after each of the first two.
// Should a lock fail, the write pointer is null and the rest is dropped.
void srdRoadDynDraw::AddTriangles(const srdRoadOverlayVertex* vertices, size_t count)
{
    // Whole triangles only; a partial one at the end is dropped.
    count -= count % 3;
    while (count > 0 && m_pWrite != nullptr)
    {
        const size_t room = size_t(m_nCapacity - m_nVertexCount);
        if (count <= room)
        {
            std::memcpy(m_pWrite, vertices, count * sizeof(srdRoadOverlayVertex));
            m_pWrite += count;
            m_nVertexCount += int32_t(count);
            return;
        }
        // An array that would fit an empty buffer is not split: 300 vertices with room for 200
        // wait for the flush and are then copied whole.
        if (count > size_t(m_nCapacity))
        {
            // An array longer than the whole buffer goes in whole triangles over several flushes.
            const size_t take = room / 3 * 3;
            std::memcpy(m_pWrite, vertices, take * sizeof(srdRoadOverlayVertex));
            m_pWrite += take;
            m_nVertexCount += int32_t(take);
            vertices += take;
            count -= take;
        }
        Flush();
        Relock();
    }
}

// The buffer must be unlocked before the device draws from it. Afterwards the write pointer is
// null, so nothing can be added until Relock, which also sets the count back to 0.
void srdRoadDynDraw::Flush()
{
    if (m_VertexBuffer && m_VertexBuffer->IsLocked())
        m_VertexBuffer->Unlock();
    m_pWrite = nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_nVertexCount > 0 && m_VertexBuffer && engine != nullptr)
    {
        m_VertexBuffer->Activate(0);
        engine->DrawPrimitive(s_TriangleList, 0, uint32_t(m_nVertexCount / 3));
    }
}

// The last triangles have to be drawn while the effect's pass is still open, hence the flush comes
// first.
void srdRoadDynDraw::End()
{
    Flush();
    if (m_pEffect != nullptr && m_bBegun)
    {
        m_pEffect->EndPass();
        m_pEffect->End();
    }
    m_bBegun = false;
}

void srdRoadDynDraw::OnLostDevice()
{
    ReleaseBuffer();
}

// Releases once more in case a buffer is still held, which is harmless if the lost event already
// did so, and then creates a new one. Direct3D cannot reset a device while dynamic buffers still
// exist.
void srdRoadDynDraw::OnResetDevice()
{
    OnLostDevice();
    CreateBuffer();
}
