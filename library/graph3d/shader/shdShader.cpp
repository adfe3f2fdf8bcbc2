// shdShader: the base shader: its passes, its buffers filled from a mesh part, and its draw.
#include "shdShader.h"

#include "P2f.h"
#include "P3f.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

// Copies a range of a mesh into vertex and index buffers, optionally several times over, and draws
// it once per enabled pass. CreateBuffer stores the range, creates both buffers and fills them;
// FillVertexBuffer locks the buffer and leaves the layout work to FillBuffer. At draw time Begin
// refills changed vertices and returns the number of enabled passes, and RenderPass activates one
// of them and calls Draw. The stored ranges and the declaration tie these steps together, so they
// must not change between creating a buffer and refilling it.
enum : uint32_t
{
    USAGE_BLENDWEIGHT = 1,
    USAGE_BLENDINDICES = 2,
    USAGE_NORMAL = 3,
    USAGE_TEXCOORD = 5,
    USAGE_TANGENT = 6,
    USAGE_BINORMAL = 7,
    USAGE_COLOR = 10,
    TYPE_D3DCOLOR = 4,
    TYPE_UNUSED = 17,
};

// Maps -1..1 to 0..255, clamping values outside and cutting the fraction off: -1 gives 0, 0 gives
// 127 (from 127.5) and 1 gives 255.
uint8_t UnitByte(float n)
{
    const float scaled = (n + 1.0f) * 0.5f * 255.0f;
    return scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : uint8_t(std::trunc(scaled));
}

} // namespace

shdShader::~shdShader()
{
    // The engine's buffer controller created the vertex buffers, so each is handed back to it
    // before the reference goes. Index buffers are made directly by CreateIB and need just their
    // reference dropped.
    if (qgEngineDx* engine = qgEngineDx::Get())
        for (const boost::shared_ptr<qgVBDx>& buffer : m_VertexBuffers)
            engine->GetVBCtrl().Destroy(buffer);
    m_VertexBuffers.clear();
    m_IndexBuffers.clear();
}

const boost::shared_ptr<shdPass>& shdShader::GetPassRef(uint32_t index) const
{
    // The method returns a reference, so an index out of range needs an empty pointer that
    // outlives the call.
    static const boost::shared_ptr<shdPass> s_None;
    return index < m_Passes.size() ? m_Passes[index] : s_None;
}

uint32_t shdShader::GetNbActivePasses() const
{
    uint32_t active = 0;
    for (const boost::shared_ptr<shdPass>& pass : m_Passes)
        active += pass->IsEnabled() ? 1 : 0;
    return active;
}

uint32_t shdShader::GetNbMapChannels() const
{
    // The set drops repeats: stages naming channels 1, 1, -1 and 2 count as 2.
    std::set<int32_t> channels;
    for (const boost::shared_ptr<shdPass>& pass : m_Passes)
        for (uint32_t i = 0; i < pass->GetNbStages(); ++i)
            if (const int32_t channel = pass->GetStage(i)->GetUVTransform().m_MapChannel; channel != -1)
                channels.insert(channel);
    return uint32_t(channels.size());
}

// Appends a buffer on success; with no engine or a failed creation the list stays as it was, and
// the fill and draw methods check for that.
void shdShader::CreateVB(uint32_t vertexCount, uint32_t count, uint32_t usage, const qgVBDeclaration& declaration,
                         uint32_t primitiveType)
{
    qkPROBASE_SCOPE("shdShader::CreateVB");
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    boost::shared_ptr<qgVBDx> buffer =
        engine->GetVBCtrl().CreateVBFromDeclaration(vertexCount * count, usage, declaration, primitiveType);
    if (!buffer)
        return;
    // Left unlocked, so that FillVertexBuffer can take its own lock.
    buffer->Unlock();
    m_VertexBuffers.push_back(buffer);
}

void shdShader::CreateIB(uint32_t indexCount, uint32_t count, uint32_t usage, uint32_t format)
{
    qkPROBASE_SCOPE("shdShader::CreateIB");
    boost::shared_ptr<qgIBDx> buffer = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgIBDx);
    if (!buffer || !buffer->Create(indexCount * count, usage, format))
        return;
    buffer->Unlock();
    m_IndexBuffers.push_back(buffer);
}

shdShader* shdShader::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdShader);
}

uint32_t shdShader::Begin(qgRenderContext* context)
{
    // The refill writes one copy, read from m_VertexData. That pointer is not owned, so the data
    // it names must still be alive here.
    if (context != nullptr && context->m_RefillVertexData && !m_VertexBuffers.empty())
    {
        m_VertexBuffers[0]->MarkDirty();
        FillVertexBuffer(m_VertexData, 1);
    }
    return GetNbActivePasses();
}

// The index counts enabled passes, not positions in the list: with passes on, off, on, index 1
// draws the third. This matches the count that Begin returns.
bool shdShader::RenderPass(uint32_t index) const
{
    uint32_t enabled = 0;
    for (const boost::shared_ptr<shdPass>& pass : m_Passes)
    {
        if (!pass->IsEnabled())
            continue;
        if (enabled++ == index)
        {
            pass->Activate();
            Draw(0);
            return true;
        }
    }
    qkREPORT(qkERR_ASSERT, "cannot activate pass, not enough active pass available");
    return false;
}

uint32_t shdShader::ApplySettings(const shdSettings& settings)
{
    if (settings.m_Kind == 4)
    {
        for (const shdSettings::Entry& entry : settings.m_Entries)
            if (entry.m_Pass < m_Passes.size())
                m_Passes[entry.m_Pass]->GetStateSet().SetRenderState(entry.m_State, entry.m_Value);
        // Entries naming a pass that does not exist are skipped but still counted: three entries
        // with one such pass return 3.
        return uint32_t(settings.m_Entries.size());
    }
    if (settings.m_Kind == 5)
        m_PassMask = settings.m_Value;
    return 0;
}

void shdShader::CreateBuffer(const shdMeshPart& part, uint32_t count)
{
    qkPROBASE_SCOPE("shdShader::CreateBuffer");
    // The range is stored before it is checked, so the getters report it even when no buffers are
    // made.
    m_VertexData = part.m_Data;
    m_FirstIndex = part.m_FirstIndex;
    m_EndIndex = part.m_EndIndex;
    m_FirstVertex = part.m_FirstVertex;
    m_LastVertex = part.m_LastVertex;
    if (part.m_Data == nullptr || m_LastVertex < m_FirstVertex || m_EndIndex < m_FirstIndex || count == 0)
        return;
    // The vertex range includes its last vertex, hence the + 1, while the index range excludes its
    // end. The 64-bit product cannot wrap: 700 vertices in 100 copies make 70000 and take 32-bit
    // indices, while exactly 65536 still fit 16 bits, the highest number being 65535.
    const uint64_t vertices = uint64_t(m_LastVertex - m_FirstVertex + 1) * count;
    // Copies of more vertices than 16 bits can number take 32-bit indices.
    CreateIB(m_EndIndex - m_FirstIndex, count, qgVBDx::USAGE_WRITEONLY,
             vertices > 65536 ? qgIBDx::FORMAT_INDEX32 : qgIBDx::FORMAT_INDEX16);
    // The dynamic flag and the declaration are read here, so SetDynamic and the layout must come
    // before CreateBuffer.
    CreateVB(m_LastVertex - m_FirstVertex + 1, count,
             m_Dynamic ? qgVBDx::USAGE_WRITEONLY | qgVBDx::USAGE_DYNAMIC : qgVBDx::USAGE_WRITEONLY, m_Declaration, 4);
    FillIndexBuffer(part.m_Data->m_Indices, count);
    FillVertexBuffer(part.m_Data, count);
}

void shdShader::FillIndexBuffer(const qkVector<uint16_t>& indices, uint32_t count)
{
    qkPROBASE_SCOPE("shdShader::FillIndexBuffer");
    if (m_IndexBuffers.empty())
        return;
    qgIBDx& buffer = *m_IndexBuffers[0];
    void* locked = buffer.Lock();
    if (locked == nullptr)
        return;
    const uint32_t vertices = m_LastVertex - m_FirstVertex + 1;
    const uint32_t end = std::min<uint32_t>(m_EndIndex, uint32_t(indices.size()));
    // The flag is shared with FillBuffer, so a shader reports one short stream in all, be it of
    // indices or of vertices.
    if (end < m_EndIndex && !m_ReportedShortStream)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shader <%s>: the index list ends at %u, before %u", m_Name.c_str(), end,
                 m_EndIndex);
        m_ReportedShortStream = true;
    }
    const bool wide = buffer.GetFormat() == qgIBDx::FORMAT_INDEX32;
    uint32_t at = 0;
    for (uint32_t c = 0; c < count; ++c)
        for (uint32_t j = m_FirstIndex; j < m_EndIndex; ++j, ++at)
        {
            // Indices are rebased to the part's first vertex and shifted by whole copies: with
            // first vertex 100 and 40 vertices, index 105 in copy 2 becomes 40 * 2 + 105 - 100 =
            // 85. Entries past the end of the list become 0, so the buffer is filled to its full
            // length.
            const uint32_t value = j < end ? vertices * c + indices[j] - m_FirstVertex : 0;
            if (wide)
                static_cast<uint32_t*>(locked)[at] = value;
            else
                static_cast<uint16_t*>(locked)[at] = uint16_t(value);
        }
    buffer.Unlock();
}

void shdShader::FillVertexBuffer(const qgTriMeshdata* vertexData, uint32_t count)
{
    qkPROBASE_SCOPE("shdShader::FillVertexBuffer");
    if (m_VertexBuffers.empty() || vertexData == nullptr)
        return;
    qgVBDx& buffer = *m_VertexBuffers[0];
    // Discarding gives up the old contents, so a refill has to write every stream again, not just
    // the changed ones.
    void* locked = buffer.Lock(0, 0, qgVBDx::LOCK_DISCARD | qgVBDx::LOCK_NOSYSLOCK);
    if (locked == nullptr)
        return;
    FillBuffer(vertexData, m_FirstVertex, m_LastVertex, static_cast<uint8_t*>(locked), count);
    buffer.Unlock();
}

// Works stream by stream: covers decides whether the mesh has enough data, and each runs a small
// writer over all copies and vertices, passing it the target address, the source vertex and the
// copy number.
void shdShader::FillBuffer(const qgTriMeshdata* data, uint32_t first, uint32_t last, uint8_t* destination,
                           uint32_t count)
{
    qkPROBASE_SCOPE("shdShader::FillBuffer");
    if (data == nullptr || destination == nullptr || last < first)
        return;
    const uint32_t stride = m_Declaration.GetStreamSize(0);
    const uint32_t vertices = last - first + 1;
    bool skipped = false;
    // A stream is written only when its array covers the range (an empty array is a stream the mesh lacks).
    auto covers = [&](size_t size) {
        if (size == 0)
            return false;
        // last is inclusive, so a range ending at vertex 99 needs at least 100 elements. An empty
        // array is passed over without a report.
        if (size > last)
            return true;
        skipped = true;
        return false;
    };
    auto each = [&](uint32_t offset, auto write) {
        for (uint32_t c = 0; c < count; ++c)
            for (uint32_t v = 0; v < vertices; ++v)
                write(destination + (size_t(c) * vertices + v) * stride + offset, first + v, c);
    };
    // Positions always go to offset 0, so the declaration must list the position first. That is
    // why offset 0 for any other element below means it is not to be written.
    if (covers(data->m_Positions.size()))
        each(0, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_Positions[v], 12); });
    if (const uint32_t offset = m_Declaration.GetOffset(USAGE_NORMAL, 0); offset != 0 && covers(data->m_Normals.size()))
    {
        if (m_Declaration.GetType(USAGE_NORMAL, 0) == TYPE_D3DCOLOR)
            each(offset, [&](uint8_t* out, uint32_t v, uint32_t) {
                const P3f& n = data->m_Normals[v];
                // Packs x, y and z as red, green and blue under a full alpha: (0, 0, 1) becomes
                // 0xFF7F7FFF.
                const uint32_t packed = (255u << 24) | (uint32_t(UnitByte(n.x)) << 16) |
                                        (uint32_t(UnitByte(n.y)) << 8) | uint32_t(UnitByte(n.z));
                std::memcpy(out, &packed, 4);
            });
        else
            each(offset, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_Normals[v], 12); });
    }
    for (uint32_t i = 0; i < 8; ++i)
    {
        // The map starts as all zeros, so every declared TEXCOORD takes texture set 0 until
        // SetTexCoordMap says otherwise. A set number out of range leaves the element unwritten,
        // without a report.
        const uint32_t set = m_TexCoordMap[i];
        const uint32_t offset = m_Declaration.GetOffset(USAGE_TEXCOORD, i);
        if (offset != 0 && set < uint32_t(qgTriMeshdata::TEXTURE_SET_COUNT) && covers(data->m_TexCoords[set].size()))
            each(offset, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_TexCoords[set][v], 8); });
    }
    if (const uint32_t offset = m_Declaration.GetOffset(USAGE_COLOR, 0); offset != 0 && covers(data->m_Colors.size()))
        each(offset, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_Colors[v], 4); });
    if (const uint32_t offset = m_Declaration.GetOffset(USAGE_TANGENT, 0);
        offset != 0 && covers(data->m_Tangents.size()))
        each(offset, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_Tangents[v], 12); });
    if (const uint32_t offset = m_Declaration.GetOffset(USAGE_BINORMAL, 0);
        offset != 0 && covers(data->m_Binormals.size()))
        each(offset, [&](uint8_t* out, uint32_t v, uint32_t) { std::memcpy(out, &data->m_Binormals[v], 12); });
    // The blend indices carry the copy number only when the blend weight's type is TYPE_UNUSED;
    // otherwise they are left alone.
    if (const uint32_t offset = m_Declaration.GetOffset(USAGE_BLENDINDICES, 0);
        offset != 0 && m_Declaration.GetType(USAGE_BLENDWEIGHT, 0) == TYPE_UNUSED)
        each(offset, [&](uint8_t* out, uint32_t, uint32_t c) {
            // The number is repeated in all four bytes: copy 3 gives 0x03030303. It wraps at 256,
            // so at most 256 copies can be told apart.
            const uint32_t instance = (c & 0xFFu) * 0x01010101u;
            std::memcpy(out, &instance, 4);
        });
    if (skipped && !m_ReportedShortStream)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shader <%s>: a vertex stream of the mesh does not reach vertex %u; left out",
                 m_Name.c_str(), last);
        m_ReportedShortStream = true;
    }
}

void shdShader::Draw(uint32_t bufferIndex) const
{
    // Missing buffers are a normal case, left by a failed creation or an empty part, and draw
    // nothing.
    if (m_VertexBuffers.empty() || m_IndexBuffers.empty() || bufferIndex >= m_VertexBuffers.size() ||
        bufferIndex >= m_IndexBuffers.size())
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgVBDx& vertices = *m_VertexBuffers[bufferIndex];
    qgIBDx& indices = *m_IndexBuffers[bufferIndex];
    {
        qkPROBASE_SCOPE("VB/IB Activate");
        vertices.Activate(0);
        indices.Activate();
    }
    {
        qkPROBASE_SCOPE("SetVertexDeclaration");
        // The cast is needed because Draw is const while GetD3DDeclaration is called on a
        // non-const declaration.
        engine->GetDevice().SetVertexDeclaration(const_cast<qgVBDeclaration&>(m_Declaration).GetD3DDeclaration());
    }
    // The index buffer holds the indices of all copies, so one call draws them together; 600
    // indices make 200 triangles.
    const uint32_t triangles = indices.GetCount() / 3;
    {
        qkPROBASE_SCOPE("DrawIndexedPrimitive");
        engine->GetDevice().DrawIndexedPrimitive(4, 0, 0, vertices.GetVertexCount(), 0, triangles);
    }
    qgEngineDx::DeviceCounters& counters = engine->GetDeviceCounters();
    counters.m_Primitives += triangles;
    ++counters.m_DrawCalls;
}

// Each pass is duplicated, so later changes to one shader's pass objects do not replace the
// other's. Passes already here stay in front of the new ones, and buffers, mesh range, texture
// coordinate map and dynamic flag are not taken over.
void shdShader::Copy(const shdShader& other)
{
    m_PassMask = other.m_PassMask;
    m_Declaration.Copy(other.m_Declaration);
    m_Name = other.m_Name;
    for (const boost::shared_ptr<shdPass>& pass : other.m_Passes)
    {
        boost::shared_ptr<shdPass> copy = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
        copy->Copy(*pass);
        m_Passes.push_back(copy);
    }
}

// Appends to the text without clearing it. Passes are numbered by position, disabled ones
// included, so the numbers can differ from RenderPass's indices.
void shdShader::Dump(qkString& out) const
{
    qkString line;
    out.Append(m_Name);
    out.Append("\n");
    line.Sprintf("%u Pass\n", GetNbPasses());
    out.Append(line);
    for (uint32_t i = 0; i < m_Passes.size(); ++i)
    {
        line.Sprintf("Pass %u:\n", i);
        out.Append(line);
        m_Passes[i]->Dump(out);
        out.Append("\n");
    }
}
