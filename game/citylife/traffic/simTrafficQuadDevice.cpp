// simTrafficQuadDevice: the traffic's flat quads drawn on the render device.
#include "simTrafficQuadDevice.h"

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

#include <cstring>

namespace {

// Draws batches of textured quads from one dynamic vertex buffer over a fixed index list. Draw
// does nothing until Create has succeeded; it then copies the caller's vertices, binds the buffers
// and the texture, and issues one indexed draw for each pass of the chosen state set. Release
// empties the device and runs both at the start of Create and in the destructor, so a device can
// be created again.
constexpr uint32_t s_TriangleList = 4;
// Texture stage states: the colour and the alpha from the texture alone.
constexpr uint32_t s_StageColourArg1 = 2;
constexpr uint32_t s_StageAlphaOp = 4;
constexpr uint32_t s_StageAlphaArg1 = 5;
constexpr uint32_t s_ArgTexture = 2;
constexpr uint32_t s_RenderStateFog = 28;

// The caller owns the result: Create stores it in m_States and Release deletes it. It is null when
// the shader could not be allocated, and Draw refuses a null set.
shdShader* MakeStates(bool depthWrite)
{
    shdShader* states = qkNEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (states == nullptr || !pass)
        return states;
    // Depth testing is on in both sets; only depth writing differs. The alpha test passes values
    // from 1 up, so fully transparent texels are rejected and leave no depth behind. With culling
    // off, a quad's winding does not matter.
    const uint32_t list[][2] = {
        {pfD3DRS_ZENABLE, 1},
        {pfD3DRS_ALPHABLENDENABLE, 1},
        {pfD3DRS_SRCBLEND, pfD3DBLEND_SRCALPHA},
        {pfD3DRS_DESTBLEND, pfD3DBLEND_INVSRCALPHA},
        {pfD3DRS_ALPHATESTENABLE, 1},
        {pfD3DRS_ALPHAREF, 1},
        {pfD3DRS_ALPHAFUNC, pfD3DCMP_GREATEREQUAL},
        {pfD3DRS_CULLMODE, pfD3DCULL_NONE},
        {s_RenderStateFog, 0},
        {pfD3DRS_ZWRITEENABLE, depthWrite ? 1u : 0u},
    };
    for (const auto& state : list)
        pass->SetRenderState(state[0], state[1]);
    pass->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    pass->SetTextureStageState(0, s_StageColourArg1, s_ArgTexture);
    pass->SetTextureStageState(0, s_StageAlphaOp, pfD3DTOP_SELECTARG1);
    pass->SetTextureStageState(0, s_StageAlphaArg1, s_ArgTexture);
    states->AddPass(pass);
    return states;
}

} // namespace

simTrafficQuadDevice::~simTrafficQuadDevice()
{
    Release();
}

void simTrafficQuadDevice::Release()
{
    m_VertexBuffer.Set(boost::shared_ptr<qgVBDx>());
    if (m_IndexBuffer != nullptr)
        qkDELETE(m_IndexBuffer);
    m_IndexBuffer = nullptr;
    for (shdShader*& states : m_States)
    {
        if (states != nullptr)
            qkDELETE(states);
        states = nullptr;
    }
    m_Texture.Set(boost::shared_ptr<qgTextureDx>());
    m_Capacity = 0;
}

bool simTrafficQuadDevice::Create(uint32_t capacity, const char* textureName)
{
    // Comes before the checks, so a failed Create leaves the device empty.
    Release();
    qgEngineDx* engine = qgEngineDx::Get();
    // MAX_CAPACITY quads are 65,536 vertices, the most that 16-bit indices can address.
    if (engine == nullptr || !engine->IsStarted() || capacity == 0 || capacity > MAX_CAPACITY)
        return false;
    boost::shared_ptr<qgVBDx> vertices =
        engine->GetVBCtrl().CreateVB(capacity * 4, VERTEX_USAGE, VERTEX_MASK, s_TriangleList);
    if (!vertices)
        return false;
    vertices->Unlock();
    qgIBDx* indices = qgIBDx::CreateQuadList(capacity);
    if (indices == nullptr)
        return false;
    // Set only once both buffers exist, so IsCreated can go by the vertex buffer alone.
    m_VertexBuffer.Set(vertices);
    m_IndexBuffer = indices;
    m_Capacity = capacity;
    m_States[0] = MakeStates(false);
    m_States[1] = MakeStates(true);
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr && textureName != nullptr ? files->Find(textureName) : nullptr;
    // A missing texture is only reported: Create still succeeds, and Draw then unbinds stage 0.
    if (path != nullptr)
    {
        boost::shared_ptr<qgTextureDx> texture;
        engine->GetTextureCtrl().LoadTexture(texture, *path, 0);
        m_Texture.Set(texture);
    }
    else
        qkREPORT(wdMSG_WARNING, "simTrafficQuadDevice: texture <%s> not found",
                 textureName != nullptr ? textureName : "");
    return true;
}

bool simTrafficQuadDevice::IsCreated() const
{
    return m_VertexBuffer.Get() != nullptr;
}

const qgTextureDx* simTrafficQuadDevice::GetTexture() const
{
    return m_Texture.Get().get();
}

bool simTrafficQuadDevice::Draw(const void* vertices, uint32_t count, bool depthWrite)
{
    qgEngineDx* engine = qgEngineDx::Get();
    shdShader* states = m_States[depthWrite ? 1 : 0];
    if (engine == nullptr || !m_VertexBuffer.Get() || m_IndexBuffer == nullptr || states == nullptr ||
        vertices == nullptr || count == 0 || count > m_Capacity)
        return false;
    // Discarding gives up the old contents, so the driver need not wait for draws still using
    // them, and each call must write all the quads it draws.
    void* write = m_VertexBuffer.Get()->Lock(0, 0, qgVBDx::LOCK_DISCARD);
    if (write == nullptr)
        return false;
    // Three quads are 3 * 4 * 20 = 240 bytes; the caller's array must be laid out as Vertex.
    std::memcpy(write, vertices, size_t(count) * 4 * sizeof(Vertex));
    m_VertexBuffer.Get()->Unlock();
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine->SetWorldMatrix(s_Identity);
    m_VertexBuffer.Get()->Activate(0);
    if (m_Texture.Get())
        m_Texture.Get()->Activate(0);
    else
        engine->SetTexture(0, nullptr);
    m_IndexBuffer->Activate();
    for (uint32_t p = 0; p < states->GetPassCount(); ++p)
    {
        states->RenderPass(p);
        // Three quads use 12 vertices and 6 triangles.
        engine->DrawIndexedPrimitive(0, 0, count * 4, 0, count * 2, s_TriangleList);
        ++m_Draws;
    }
    return true;
}
