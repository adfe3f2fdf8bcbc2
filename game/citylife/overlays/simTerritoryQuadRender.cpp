// simTerritoryQuadRender: the district fills and inner borders built, uploaded, coloured and drawn.
#include "simTerritoryQuadRender.h"

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "qmPolygonFunc.h"
#include "shdFXTerritoryQuad.h"
#include "simPlayerManager.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "simTerritoryNode.h"
#include "simTerritorySegment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns the territory cells into two triangle lists, one for fills and one for inner borders, and
// draws them cell by cell. RebuildQuads gathers all cells into shared vertex and index lists,
// notes each cell's ranges in m_Records and uploads the lists. Draw then walks those records and
// asks GetCellColour for the current colour, so a change of owner or money needs no rebuild.
// InitQuads must have set the vertex declaration before the first upload, and the records hold
// cell pointers, so the cells must outlive them or be followed by a rebuild.
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleList = 4;
constexpr uint32_t s_DeclFloat2 = 1;
constexpr uint32_t s_UsagePosition = 0;

P2f Normalise(const P2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector, as from two opposite normals that cancel out, is returned as it is instead of
    // being divided by 0.
    return length > 0.0f ? P2f(v.x / length, v.y / length) : v;
}

float Dot(const P2f& a, const P2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// The mitre's length along its direction: the width over the cosine (at least the smallest), at most the limit.
float MitreLength(const P2f& normal, const P2f& mitre)
{
    // At a right-angled corner the cosine is about 0.707, so the mitre is about 1.414 widths long
    // before the limit applies. The lower bound on the cosine keeps a very sharp corner from
    // dividing by a value near 0 or below it.
    const float width = simTerritoryQuadRender::BORDER_WIDTH;
    return std::min(width / std::max(Dot(normal, mitre), simTerritoryQuadRender::SMALLEST_MITRE_COSINE),
                    simTerritoryQuadRender::MITRE_LIMIT * width);
}

} // namespace

simTerritoryQuadRender::simTerritoryQuadRender() = default;

simTerritoryQuadRender::~simTerritoryQuadRender()
{
    ReleaseQuads();
    ReleaseEffect();
}

bool simTerritoryQuadRender::InitQuads()
{
    ReleaseEffect();
    // Zero counts make the next upload create new buffers, since a list that is not empty never
    // fits a previous count of 0.
    m_FillVertexCount = m_FillIndexCount = m_BorderVertexCount = m_BorderIndexCount = 0;
    m_Declaration.Reset();
    // One pair of floats per vertex, which must stay in step with the P2f values that
    // UploadVertices copies in raw.
    m_Declaration.Add(s_DeclFloat2, s_UsagePosition);
    m_Effect = shdFXTerritoryQuad::Create();
    if (m_Effect == nullptr)
        return false;
    // After a failed load the effect object stays, and Draw relies on its GetEffect test to stay
    // idle.
    return m_Effect->LoadFile(cVirtualTable::PathOrName(shdFXTerritoryQuad::FILE).c_str());
}

void simTerritoryQuadRender::ReleaseEffect()
{
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
    m_Effect = nullptr;
}

void simTerritoryQuadRender::ReleaseQuads()
{
    // Vertex buffers come from the engine's controller and are handed back to it before the
    // references go. The index buffers are held by shared pointers alone and need no such step.
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        if (m_FillBuffer)
            engine->GetVBCtrl().Destroy(m_FillBuffer);
        if (m_BorderBuffer)
            engine->GetVBCtrl().Destroy(m_BorderBuffer);
    }
    m_FillBuffer.reset();
    m_BorderBuffer.reset();
    m_FillIndexBuffer.reset();
    m_BorderIndexBuffer.reset();
    m_FillVertexCount = m_FillIndexCount = m_BorderVertexCount = m_BorderIndexCount = 0;
}

// Moves points on the map's edge outwards so that the fills run past it. The comparison is exact,
// so only points precisely on 0 or the maximum move. With maxX 100, a point (0, 40) changes in x
// alone, while a corner such as (100, 0) moves on both axes.
void simTerritoryQuadRender::ExtendAtMapEdge(qkVector<P2f>& polygon, float maxX, float maxY)
{
    for (P2f& point : polygon)
    {
        if (point.x == 0.0f)
            point.x = -MAP_EDGE_EXTENSION;
        else if (point.x == maxX)
            point.x = maxX + MAP_EDGE_EXTENSION;
        if (point.y == 0.0f)
            point.y = -MAP_EDGE_EXTENSION;
        else if (point.y == maxY)
            point.y = maxY + MAP_EDGE_EXTENSION;
    }
}

void simTerritoryQuadRender::RebuildQuads(const simTerritoryModule& module)
{
    qkPROBASE_SCOPE("simTerritoryQuadRender::RebuildQuads");
    const qkVector<simTerritoryCell*>& cells = module.GetCells();
    m_Records.resize(cells.size());
    m_FillVertices.clear();
    m_FillIndices.clear();
    m_BorderVertices.clear();
    m_BorderIndices.clear();
    const float maxX = module.GetMapMaxX();
    const float maxY = module.GetMapMaxY();
    qkVector<P2f> polygon;
    qkVector<P2f> triangles;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        CellRecord& record = m_Records[i];
        record = CellRecord();
        record.m_Cell = cells[i];
        // A copy, because the closing point is removed and the edge points are moved below, and
        // the cell's own outline must keep its shape.
        polygon = cells[i]->m_Polygon;
        // The walk's polygon repeats its first point at its end; the clipper closes contours itself.
        if (polygon.size() > 1 && polygon.front().x == polygon.back().x && polygon.front().y == polygon.back().y)
            polygon.pop_back();
        ExtendAtMapEdge(polygon, maxX, maxY);
        triangles.clear();
        // Fewer than three points enclose no area; the cell then keeps an empty fill range, which
        // DrawPart skips.
        if (polygon.size() >= 3)
            qmPolygonFunc::Triangulate(triangles, polygon);
        // Each triangle corner gets a vertex of its own, so index and vertex positions are equal
        // and one range serves both. With 6 vertices already stored, a cell of two triangles adds
        // 6 to 11 and its range is 6 up to, but not including, 12.
        const uint32_t first = uint32_t(m_FillVertices.size());
        for (uint32_t k = 0; k < triangles.size(); ++k)
        {
            m_FillIndices.push_back(first + k);
            m_FillVertices.push_back(triangles[k]);
        }
        record.m_FillVertexBegin = record.m_FillIndexBegin = first;
        record.m_FillVertexEnd = record.m_FillIndexEnd = uint32_t(m_FillVertices.size());
        record.m_BorderVertexBegin = uint32_t(m_BorderVertices.size());
        record.m_BorderIndexBegin = uint32_t(m_BorderIndices.size());
        if (!cells[i]->m_Segments.empty())
            BuildQuadBorder(module, cells[i]);
        // The ends are read after BuildQuadBorder has appended its quads. Without segments nothing
        // is added and begin equals end.
        record.m_BorderVertexEnd = uint32_t(m_BorderVertices.size());
        record.m_BorderIndexEnd = uint32_t(m_BorderIndices.size());
    }
    // Vertices go up before their indices: the count returned here decides the index format, and a
    // count of 0 makes UploadIndices drop its buffer too.
    m_FillVertexCount = UploadVertices(m_FillVertices, m_FillBuffer, m_FillVertexCount);
    m_FillIndexCount = UploadIndices(m_FillIndices, m_FillVertexCount, m_FillIndexBuffer, m_FillIndexCount);
    m_BorderVertexCount = UploadVertices(m_BorderVertices, m_BorderBuffer, m_BorderVertexCount);
    m_BorderIndexCount = UploadIndices(m_BorderIndices, m_BorderVertexCount, m_BorderIndexBuffer, m_BorderIndexCount);
}

// Appends one four-cornered piece per boundary step, with its outer side on the segment and its
// inner side shifted into the cell.
void simTerritoryQuadRender::BuildQuadBorder(const simTerritoryModule& module, const simTerritoryCell* cell)
{
    qkVector<simTerritoryModule::BoundaryStep> steps;
    // A walk that does not close still draws the pieces it found.
    module.WalkBoundary(cell, steps);
    for (const simTerritoryModule::BoundaryStep& step : steps)
    {
        // The normals of the previous and next segments are needed because each end is cut along
        // the direction halfway between two neighbours. Adjoining pieces compute the same
        // direction and length for their common corner and so meet without a gap.
        const P2f np = simTerritoryModule::GetInwardNormal(step.m_Previous, cell);
        const P2f nc = simTerritoryModule::GetInwardNormal(step.m_Segment, cell);
        const P2f nn = simTerritoryModule::GetInwardNormal(step.m_Next, cell);
        const P2f p0(step.m_From->m_Position.x, step.m_From->m_Position.y);
        const P2f p1(step.m_To->m_Position.x, step.m_To->m_Position.y);
        const P2f m0 = Normalise(P2f(nc.x + np.x, nc.y + np.y));
        const P2f m1 = Normalise(P2f(nn.x + nc.x, nn.y + nc.y));
        const float d0 = MitreLength(nc, m0);
        const float d1 = MitreLength(nc, m1);
        // The indices count from the start of the shared list. With b = 8 the piece becomes the
        // triangles 8, 9, 10 and 8, 10, 11.
        const uint32_t b = uint32_t(m_BorderVertices.size());
        m_BorderVertices.push_back(p0);
        m_BorderVertices.push_back(P2f(p0.x + m0.x * d0, p0.y + m0.y * d0));
        m_BorderVertices.push_back(P2f(p1.x + m1.x * d1, p1.y + m1.y * d1));
        m_BorderVertices.push_back(p1);
        for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u})
            m_BorderIndices.push_back(b + offset);
    }
}

// Returns the number of vertices now in the buffer, or 0 when there is none. The caller stores it
// and passes it back as previous at the next upload.
uint32_t simTerritoryQuadRender::UploadVertices(const qkVector<P2f>& list, qgVBCtrl::Ref& buffer, uint32_t previous)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (list.empty() || engine == nullptr || !engine->IsStarted())
    {
        if (buffer && engine != nullptr)
            engine->GetVBCtrl().Destroy(buffer);
        buffer.reset();
        return 0;
    }
    const uint32_t count = uint32_t(list.size());
    void* bytes = nullptr;
    // The buffer is reused only for a list no longer than the last one. After 120 vertices, 90 are
    // written into the same buffer; 100 after that make a new one, because previous is then 90.
    if (buffer && count <= previous && count <= buffer->GetVertexCount())
        bytes = buffer->Lock(0, count, 0);
    else
    {
        if (buffer)
            engine->GetVBCtrl().Destroy(buffer);
        buffer = engine->GetVBCtrl().CreateVBFromDeclaration(count, s_WriteOnly, m_Declaration, s_TriangleList);
        // A new buffer is already locked, so its pointer is fetched rather than locked again. Both
        // branches end at the single Unlock below.
        bytes = buffer ? buffer->GetLockedPointer() : nullptr;
    }
    if (bytes == nullptr)
    {
        // A buffer that cannot be had is left null and its part is not drawn.
        if (buffer)
            engine->GetVBCtrl().Destroy(buffer);
        buffer.reset();
        return 0;
    }
    std::memcpy(bytes, list.data(), size_t(count) * sizeof(P2f));
    buffer->Unlock();
    return count;
}

uint32_t simTerritoryQuadRender::UploadIndices(const qkVector<uint32_t>& list, uint32_t vertices,
                                               boost::shared_ptr<qgIBDx>& buffer, uint32_t previous)
{
    // Indices without vertices could not be drawn, so a failed vertex upload removes this buffer
    // as well.
    if (list.empty() || vertices == 0)
    {
        buffer.reset();
        return 0;
    }
    const uint32_t count = uint32_t(list.size());
    // A list that names more vertices than 16 bits can takes 32-bit indices.
    const uint32_t format = GetIndexFormat(vertices);
    void* bytes = nullptr;
    // Besides the length, the format has to match: a change between 16 and 32 bits alters the size
    // of each entry.
    if (buffer && count <= previous && count <= buffer->GetCount() && buffer->GetFormat() == format)
        bytes = buffer->Lock();
    else
    {
        buffer = qkSHARED_NEW(7, qgIBDx);
        bytes = buffer->Create(count, s_WriteOnly, format) ? buffer->GetLockedPointer() : nullptr;
    }
    if (bytes == nullptr)
    {
        buffer.reset();
        return 0;
    }
    if (format == qgIBDx::FORMAT_INDEX32)
        std::memcpy(bytes, list.data(), size_t(count) * 4);
    else
    {
        auto* out = static_cast<uint16_t*>(bytes);
        // Narrowing loses nothing, because this format is chosen only when the vertex count fits
        // 16-bit indices and each index lies below that count.
        for (uint32_t i = 0; i < count; ++i)
            out[i] = uint16_t(list[i]);
    }
    buffer->Unlock();
    return count;
}

uint32_t simTerritoryQuadRender::GetIndexFormat(uint32_t vertices)
{
    // The number of vertices decides, not the number of indices: a long index list over few
    // vertices still fits in 16 bits.
    return vertices > MAX_16BIT_VERTICES ? qgIBDx::FORMAT_INDEX32 : qgIBDx::FORMAT_INDEX16;
}

// The first matching case wins, so the order is the rule: the player's own cell, a blocked cell,
// one out of reach by cost or level, one next to the player's territory, then the rest. Only a
// blocked cell's fill is hatched.
void simTerritoryQuadRender::GetCellColour(const simTerritoryModule& module, const simTerritoryCell* cell, Part part,
                                           uint32_t& colour, float& hatching)
{
    hatching = 0.0f;
    const bool fill = part == PART_FILL;
    const simTerritory* player = module.GetPlayerTerritory();
    if (cell == nullptr)
    {
        colour = 0;
        return;
    }
    if (player != nullptr && cell->m_Owner == player)
    {
        colour = fill ? 0x00000000u : 0x64FFFFFFu;
        return;
    }
    if (cell->m_Blocked != 0)
    {
        colour = fill ? 0x96000000u : 0x00000000u;
        hatching = fill ? 1.0f : 0.0f;
        return;
    }
    const simPlayerManager* players = simPlayerManager::Get();
    const bool ownsOne = player != nullptr && !player->m_Cells.empty();
    const bool affordable = players == nullptr || players->CanAfford(cell->m_Cost);
    const int32_t level = players != nullptr ? players->GetLevelValue() : -1;
    // The level matters only until the player owns a cell. A level value of 2 meets a required
    // level of 3 but not 4; without a player manager the value is -1, which meets only 0.
    const bool levelMet = ownsOne || uint32_t(level + 1) >= cell->m_RequiredLevel;
    // Cost counts only once a cell is owned. A player without cells is held back by the level
    // alone, and a player with cells by the cost alone.
    if ((!affordable && ownsOne) || !levelMet)
    {
        colour = 0x64FF0000u;
        return;
    }
    if (player != nullptr && player->IsAdjacentToCell(cell))
    {
        colour = fill ? 0x78464646u : 0x780F0F0Fu;
        return;
    }
    // A cell that could be paid for but does not adjoin the territory gets the same colour as one
    // out of reach.
    colour = 0x64FF0000u;
}

bool simTerritoryQuadRender::Draw(const simTerritoryModule& module, qgRenderContext* context)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_Effect == nullptr || m_Effect->GetEffect() == nullptr)
        return false;
    engine->SetWorldMatrix(qmMatrix(), true);
    if (!m_Effect->Begin(context))
        return false;
    m_Effect->SetParameters(context);
    engine->GetDevice().SetVertexDeclaration(m_Declaration.GetD3DDeclaration());
    // At least one pass runs even if the effect reports none.
    const uint32_t passes = std::max<uint32_t>(1, m_Effect->GetEffectPassCount());
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        m_Effect->BeginPass(pass);
        // Fills come first, so the borders are drawn over them.
        DrawPart(module, PART_FILL);
        DrawPart(module, PART_BORDER);
        m_Effect->EndPass();
    }
    m_Effect->End();
    return true;
}

// Expects to run inside an open pass with the declaration set, as Draw arranges; it uses the
// engine and the effect without checking them again.
void simTerritoryQuadRender::DrawPart(const simTerritoryModule& module, Part part)
{
    const bool fill = part == PART_FILL;
    const qgVBCtrl::Ref& vertices = fill ? m_FillBuffer : m_BorderBuffer;
    const boost::shared_ptr<qgIBDx>& indices = fill ? m_FillIndexBuffer : m_BorderIndexBuffer;
    if ((fill ? m_FillVertexCount : m_BorderVertexCount) == 0 || !vertices || !indices)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    // Stream and indices are bound once for all cells, which then differ only in colour and range.
    engine->GetDevice().SetStreamSource(0, vertices->GetDeviceBuffer(), 0, vertices->GetStride());
    indices->Activate();
    for (const CellRecord& record : m_Records)
    {
        const uint32_t vertexBegin = fill ? record.m_FillVertexBegin : record.m_BorderVertexBegin;
        const uint32_t vertexEnd = fill ? record.m_FillVertexEnd : record.m_BorderVertexEnd;
        const uint32_t indexBegin = fill ? record.m_FillIndexBegin : record.m_BorderIndexBegin;
        const uint32_t indexEnd = fill ? record.m_FillIndexEnd : record.m_BorderIndexEnd;
        if (vertexEnd <= vertexBegin)
            continue;
        uint32_t colour = 0;
        float hatching = 0.0f;
        GetCellColour(module, record.m_Cell, part, colour, hatching);
        m_Effect->SetColor(colour);
        m_Effect->SetHatchingFactor(hatching);
        // Values set while a pass is open reach the device only once they are committed. Without
        // this a cell could be drawn in the colour of the one before it.
        if (pfEffect* effect = m_Effect->GetEffect())
            effect->CommitChanges();
        // The base vertex is 0 because the stored indices already count from the start of the
        // buffer. Three indices make a triangle, so a border piece with 6 indices gives 2.
        engine->DrawIndexedPrimitive(0, vertexBegin, vertexEnd - vertexBegin, indexBegin, (indexEnd - indexBegin) / 3,
                                     s_TriangleList);
    }
}
