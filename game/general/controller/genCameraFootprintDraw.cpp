// genCameraFootprintDraw: the footprint band's buffers, effect and draw.
#include "genCameraFootprintDraw.h"

#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "shdFXShader.h"

#include <cstring>

namespace {

// Draws a strip of eight coloured points through one lazily made drawer. Draw checks its input,
// has Make build the effect and the buffers while no engine is recorded, refills the vertices,
// rewrites the indices only when they changed, runs the effect's passes and then hands the engine
// a record of the strip. Make and Release share the recorded engine and the failure flag: after a
// failed Make, Draw returns false until Release clears both. Shutdown deletes the drawer, and a
// later Get makes a new one.
constexpr uint32_t s_Points = 8;
constexpr uint32_t s_Indices = 10;
constexpr uint32_t s_DynamicWriteOnly = 0x208;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleStrip = 5;
constexpr uint32_t s_DeclFloat3 = 2;
constexpr uint32_t s_DeclColour = 4;
constexpr uint32_t s_UsagePosition = 0;
constexpr uint32_t s_UsageColour = 10;

// The layout must match the declaration built in Make, three floats and then the packed colour, 16
// bytes in all, since its size is also the stream's stride.
struct BandVertex
{
    float x, y, z;
    uint32_t colour;
};

genCameraFootprintDraw* s_Drawer = nullptr;

} // namespace

struct genCameraFootprintDraw::Buffers
{
    qgVBDeclaration m_Declaration;
    qgVBCtrl::Ref m_Vertices;
    qgIBDx m_Indices;
    // Copy of the indices last put in the index buffer, which lets Draw skip the upload when the
    // caller passes the same ten again.
    uint16_t m_Written[s_Indices] = {};
};

genCameraFootprintDraw::genCameraFootprintDraw() = default;

genCameraFootprintDraw::~genCameraFootprintDraw()
{
    Release();
}

genCameraFootprintDraw& genCameraFootprintDraw::Get()
{
    if (s_Drawer == nullptr)
        s_Drawer = qkNEW(qkMEM_CAT_DEFAULT, genCameraFootprintDraw);
    return *s_Drawer;
}

void genCameraFootprintDraw::Shutdown()
{
    if (s_Drawer != nullptr)
        qkDELETE(s_Drawer);
    s_Drawer = nullptr;
}

void genCameraFootprintDraw::Release()
{
    if (m_Buffers)
    {
        // The vertex buffer is handed back only to the engine that made it; with another engine or
        // none, that call is skipped and the rest is still let go.
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine != nullptr && engine == m_Engine && m_Buffers->m_Vertices)
            engine->GetVBCtrl().Destroy(m_Buffers->m_Vertices);
        m_Buffers.reset();
    }
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
    m_Effect = nullptr;
    m_Engine = nullptr;
    m_Failed = false;
}

bool genCameraFootprintDraw::Make(qgEngineDx& engine)
{
    // Starts from an empty state; Release also clears the engine and the failure flag, so both are
    // set after it.
    Release();
    m_Engine = &engine;
    m_Effect = qkNEW(qkMEM_CAT_DEFAULT, shdFXShader);
    if (!m_Effect->Load(EFFECT_FILE, shdFXDefines(), 0) || m_Effect->GetEffect() == nullptr)
    {
        qkREPORT(qkERR_WARNING,
                 "genCameraFootprintDraw: the effect \"%s\" could not be loaded; the camera's "
                 "footprint band is not drawn",
                 EFFECT_FILE);
        qkDELETE(m_Effect);
        m_Effect = nullptr;
        m_Failed = true;
        return false;
    }
    m_Buffers = std::make_unique<Buffers>();
    m_Buffers->m_Declaration.Add(s_DeclFloat3, s_UsagePosition);
    m_Buffers->m_Declaration.Add(s_DeclColour, s_UsageColour);
    m_Buffers->m_Vertices = engine.GetVBCtrl().CreateVBFromDeclaration(s_Points, s_DynamicWriteOnly,
                                                                       m_Buffers->m_Declaration, s_TriangleStrip);
    if (m_Buffers->m_Vertices)
        m_Buffers->m_Vertices->Unlock();
    if (!m_Buffers->m_Vertices || !m_Buffers->m_Indices.Create(s_Indices, s_WriteOnly, qgIBDx::FORMAT_INDEX16))
    {
        qkREPORT(qkERR_WARNING, "genCameraFootprintDraw: the device refused the footprint band's buffers");
        // Release drops the effect and whichever buffer was made, but it also forgets the engine
        // and the failure. Both are set again below, otherwise the next Draw would call Make once
        // more.
        Release();
        m_Engine = &engine;
        m_Failed = true;
        return false;
    }
    // Written at the first draw.
    m_Buffers->m_Indices.Unlock();
    // Fills the copy with 0xFFFF, an index Draw refuses because it is not below 8, so the first
    // accepted set always differs and is uploaded.
    std::memset(m_Buffers->m_Written, 0xFF, sizeof m_Buffers->m_Written);
    return true;
}

bool genCameraFootprintDraw::Draw(const float* points, const uint32_t* colours, const uint16_t* indices)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (points == nullptr || colours == nullptr || indices == nullptr || engine == nullptr || !engine->IsStarted())
        return false;
    if (m_Engine == nullptr && !Make(*engine))
        return false;
    // What was made belongs to the engine it was made on, which Release must see still standing.
    if (engine != m_Engine)
        return false;
    if (m_Failed || m_Effect == nullptr || !m_Buffers)
        return false;
    // An index of 8 or more would read past the caller's arrays when the record is built below;
    // index 7 reads floats 21 to 23, the last of the 24.
    for (uint32_t i = 0; i < s_Indices; ++i)
        if (indices[i] >= s_Points)
            return false;
    Buffers& buffers = *m_Buffers;
    // Discarding gives up the old contents, so all eight vertices are written on each draw.
    auto* vertices = static_cast<BandVertex*>(buffers.m_Vertices->Lock(0, s_Points, qgVBDx::LOCK_DISCARD));
    if (vertices == nullptr)
        return false;
    for (uint32_t i = 0; i < s_Points; ++i)
        vertices[i] = {points[3 * i], points[3 * i + 1], points[3 * i + 2], colours[i]};
    buffers.m_Vertices->Unlock();
    if (std::memcmp(buffers.m_Written, indices, sizeof buffers.m_Written) != 0)
    {
        auto* out = static_cast<uint16_t*>(buffers.m_Indices.Lock());
        // The copy is still unchanged here, so the next draw tries the upload again.
        if (out == nullptr)
            return false;
        std::memcpy(out, indices, sizeof buffers.m_Written);
        buffers.m_Indices.Unlock();
        std::memcpy(buffers.m_Written, indices, sizeof buffers.m_Written);
    }
    engine->SetWorldMatrix(qmMatrix(), true);
    const uint32_t passes = m_Effect->Begin(nullptr);
    if (passes == 0)
        return false;
    m_Effect->SetMatrices();
    pfRenderDevice& device = engine->GetDevice();
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        m_Effect->BeginPass(pass);
        device.SetStreamSource(0, buffers.m_Vertices->GetDeviceBuffer(), 0, sizeof(BandVertex));
        device.SetVertexDeclaration(buffers.m_Declaration.GetD3DDeclaration());
        buffers.m_Indices.Activate();
        // A strip of n indices makes n - 2 triangles: ten give eight.
        engine->DrawIndexedPrimitive(0, 0, s_Points, 0, s_Indices - 2, s_TriangleStrip);
        m_Effect->EndPass();
    }
    m_Effect->End();
    // The record says what was drawn in strip order: the points the indices name.
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Buffer;
    record.m_Text = "footprint";
    record.m_Flags = s_TriangleStrip;
    record.m_Count = s_Indices - 2;
    record.m_Filled = false;
    // The record holds a single colour, that of the strip's first point, although the points may
    // differ.
    record.m_Colour = colours[indices[0]];
    for (uint32_t i = 0; i < s_Indices; ++i)
        record.m_Points.emplace_back(points[3 * indices[i]], points[3 * indices[i] + 1], points[3 * indices[i] + 2]);
    engine->RecordDraw(std::move(record));
    return true;
}
