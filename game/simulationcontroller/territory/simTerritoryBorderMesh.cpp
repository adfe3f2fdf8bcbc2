// simTerritoryBorderMesh: the ribbon's settings, pieces, strip, buffer, drawing and the puzzle's debug overlay.
#include "simTerritoryBorderMesh.h"

#include "cVirtualTable.h"
#include "genModuleChrono.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qgVBDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "shdFXTerritoryBorder.h"
#include "simMapManagerModule.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritoryNode.h"
#include "simTerritorySegment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns district boundaries into a textured ribbon on their inner side, draws it, and draws the
// puzzle's debug overlay. IgniteBorder comes first, with the settings and the effect; then
// ResetBorder empties the strip, BuildBorderRibbon appends one district at a time, Upload copies
// the vertices to the buffer and RenderBorder draws them. All ribbons share one triangle strip.
// The draw count comes from m_Vertices and not from the buffer, so Upload has to follow every
// rebuild before the next RenderBorder.
constexpr uint32_t s_DynamicWriteOnly = 0x208;
constexpr uint32_t s_BorderTriangleStrip = 5;
constexpr uint32_t s_LockDiscard = 0x2000;

// A zero vector comes back unchanged, which avoids a division by zero. The mitre in AddPiece meets
// this case when two normals are opposite, such as (1, 0) and (-1, 0).
P2f NormaliseBorder(const P2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? P2f(v.x / length, v.y / length) : v;
}

// On entry value holds the default, and it is overwritten only by an accepted number. A 0 passes
// for BorderWidth but not for TesselationStep or TextureRatio, which AddPiece divides by.
bool ReadPositive(qkINI* ini, const char* key, float& value, bool allowZero)
{
    const float read = ini->GetFloat("TERRITORY", key, value);
    if (!std::isfinite(read) || read < 0.0f || (!allowZero && read == 0.0f))
    {
        qkREPORT(qkERR_WARNING, "TERRITORY: %s %g would divide by zero or run away; the default %g holds", key,
                 double(read), double(value));
        return false;
    }
    value = read;
    return true;
}

} // namespace

simTerritoryBorderMesh::simTerritoryBorderMesh()
{
    // These elements must match the layout of Vertex, since Upload copies the vertices byte by
    // byte and RenderBorder uses sizeof(Vertex) as the stride.
    m_Declaration.Add(2, 0);
    m_Declaration.Add(1, 5);
    m_Declaration.Add(4, 10);
}

simTerritoryBorderMesh::~simTerritoryBorderMesh()
{
    ReleaseBorder();
}

bool simTerritoryBorderMesh::ReadSettings(qkINI* ini, Settings& out)
{
    // Starting from the defaults keeps a second read from inheriting values of the first.
    out = Settings();
    if (ini == nullptr)
        return true;
    if (ini->GetValue("TERRITORY", "Texture", "territory_border.tga"))
        out.m_Texture = ini->GetCurrentValue();
    // The &= below does not short-circuit, so each key is still read and reported after an earlier
    // one was rejected. DeltaZ may be negative, and a non-finite one is dropped without affecting
    // the result.
    bool sound = ReadPositive(ini, "BorderWidth", out.m_BorderWidth, true);
    sound &= ReadPositive(ini, "TesselationStep", out.m_TesselationStep, false);
    const float deltaZ = ini->GetFloat("TERRITORY", "DeltaZ", out.m_DeltaZ);
    if (std::isfinite(deltaZ))
        out.m_DeltaZ = deltaZ;
    sound &= ReadPositive(ini, "TextureRatio", out.m_TextureRatio, false);
    return sound;
}

bool simTerritoryBorderMesh::IgniteBorder(qkINI* ini)
{
    const bool sound = ReadSettings(ini, m_Settings);
    if (m_Effect == nullptr)
        m_Effect = shdFXTerritoryBorder::Create();
    if (m_Effect != nullptr)
        m_Effect->LoadFile(cVirtualTable::PathOrName(shdFXTerritoryBorder::FILE).c_str(), m_Settings.m_Texture.c_str());
    return sound;
}

// The capacity and the buffer are kept, so a rebuild of similar size needs no new buffer.
void simTerritoryBorderMesh::ResetBorder()
{
    m_Vertices.clear();
    m_RunningU = 0.0f;
}

void simTerritoryBorderMesh::ReleaseBorder()
{
    if (m_Effect != nullptr)
        qkDELETE(m_Effect);
    m_Effect = nullptr;
    m_Settings.m_Texture = "";
    // The buffer is handed to the engine for destruction before the reference goes; without an
    // engine only the reference is dropped. The capacity of 0 makes AppendPair start again from
    // FIRST_CAPACITY.
    if (m_Buffer)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_Buffer);
    m_Buffer.reset();
    m_Capacity = 0;
    m_Vertices.clear();
}

void simTerritoryBorderMesh::AppendPair(const Vertex& first, const Vertex& second, bool newPiece)
{
    if (m_Capacity == 0)
        m_Capacity = FIRST_CAPACITY;
    // After a, b the next ribbon c, d is stored as a, b, b, c, c, d, and each triangle across the
    // gap repeats a vertex and has no area. Two extra vertices also keep the count even, so the
    // winding of the next ribbon does not flip.
    if (newPiece && !m_Vertices.empty())
    {
        // Two degenerate joins: no visible triangle links the pieces.
        m_Vertices.push_back(m_Last);
        m_Vertices.push_back(first);
    }
    m_Vertices.push_back(first);
    m_Vertices.push_back(second);
    // The 4 spare places hold one more joined pair. At a capacity of 64, 60 vertices still fit,
    // while 62 double it to 128.
    while (m_Vertices.size() + 4 > m_Capacity)
        m_Capacity *= 2;
    m_Last = second;
}

// The higher of terrain and water counts, so the ribbon crosses a lake on its surface and not on
// its bed.
float simTerritoryBorderMesh::GroundHeight(float x, float y) const
{
    float height = simGetTerritoryHooks().m_GetTerrainHeight(x, y);
    if (const simMapManagerModule* maps = simMapManagerModule::Get())
        height = std::max(height, maps->GetWaterLevel());
    return height + m_Settings.m_DeltaZ;
}

// Appends the ribbon along one segment from p0 to p1. np, nc and nn are the inward normals of the
// previous, this and the next segment and must have unit length, as the offsets and the mitre
// scale them by the width. Only the opening segment of a ribbon writes a start pair; a later one
// continues from the last pair of the segment before it, so the segments must come in boundary
// order.
void simTerritoryBorderMesh::AddPiece(const P2f& np, const P2f& nc, const P2f& nn, const P3f& p0, const P3f& p1,
                                      bool first, uint32_t colour, float vOuter, float vInner)
{
    const float width = m_Settings.m_BorderWidth;
    const float uPerUnit = 1.0f / m_Settings.m_TextureRatio;
    // The offset runs along the bisector of both normals, lengthened so that the ribbon keeps its
    // width around the corner. For width 10 and normals (1, 0) and (0, 1) the cosine is 0.707,
    // along is 14.14 and the offset is (10, 10).
    auto mitre = [width](const P2f& a, const P2f& b, float& along) {
        const P2f m = NormaliseBorder(P2f(a.x + b.x, a.y + b.y));
        const float cosine = a.x * m.x + a.y * m.y;
        // A join that folds back (a cosine of 0 or less) takes the cap of three widths.
        along = cosine > 0.0f ? std::min(width / cosine, 3.0f * width) : 3.0f * width;
        return P2f(m.x * along, m.y * along);
    };
    // How far the mitre reaches along the segment: 10 in the example above. The max with 0 absorbs
    // rounding on a straight join, where along equals the width.
    auto extent = [width](float along) { return std::sqrt(std::max(0.0f, along * along - width * width)); };
    P2f m0(0.0f, 0.0f);
    float e0 = 0.0f;
    if (first)
    {
        m_RunningU = 0.0f;
        float s0 = 0.0f;
        m0 = mitre(nc, np, s0);
        e0 = extent(s0);
    }
    float s1 = 0.0f;
    const P2f m1 = mitre(nc, nn, s1);
    const float e1 = extent(s1);
    const float d = first ? std::max(e0, e1) : e1;
    const P2f offset(nc.x * width, nc.y * width);
    // A step is at least as long as the mitre's reach; otherwise the inner corner point could fall
    // behind the inner point before it and fold the strip.
    const float step = std::max(d, m_Settings.m_TesselationStep);
    const float dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated test also catches NaN, and leaving here keeps the divisions by length valid.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    // The count is rounded down, so pieces get longer than the step: length 250 with step 100
    // gives 2 pieces of 125. The cap comes before the cast because a float beyond the range of
    // uint32_t has no defined conversion.
    const uint32_t pieces = std::max<uint32_t>(1, uint32_t(std::min(length / step, 1.0e6f)));
    const float piece = length / float(pieces);
    const P3f dir(dx / length, dy / length, dz / length);
    auto make = [colour](float x, float y, float z, float u, float v) {
        Vertex vertex;
        vertex.m_X = x;
        vertex.m_Y = y;
        vertex.m_Z = z;
        vertex.m_U = u;
        vertex.m_V = v;
        vertex.m_Colour = colour;
        return vertex;
    };
    P3f q(p0.x, p0.y, GroundHeight(p0.x, p0.y));
    for (uint32_t i = 0; i < pieces; ++i)
    {
        // The last piece ends on p1 itself, so that summed rounding errors open no gap to the next
        // segment.
        P3f r = i + 1 < pieces ? P3f(q.x + dir.x * piece, q.y + dir.y * piece, q.z + dir.z * piece) : p1;
        // The z just worked out is always replaced, so the ribbon follows the ground between the
        // nodes.
        r.z = GroundHeight(r.x, r.y);
        // Advanced before the pair is written, since that pair lies at the far end. A piece of 125
        // with a TextureRatio of 200 adds 0.625.
        m_RunningU += piece * uPerUnit;
        if (i == 0 && first)
        {
            const float ix = q.x + m0.x, iy = q.y + m0.y;
            AppendPair(make(q.x, q.y, q.z, 0.0f, vOuter), make(ix, iy, GroundHeight(ix, iy), 0.0f, vInner), true);
        }
        // Points within the segment use the plain offset; the last takes the mitre, which the next
        // segment shares as its start.
        const P2f inner = i + 1 < pieces ? offset : m1;
        const float ix = r.x + inner.x, iy = r.y + inner.y;
        AppendPair(make(r.x, r.y, r.z, m_RunningU, vOuter), make(ix, iy, GroundHeight(ix, iy), m_RunningU, vInner),
                   false);
        q = r;
    }
}

// Appends to the strip without clearing it, so several districts can be built in a row. An empty
// walk adds nothing.
void simTerritoryBorderMesh::BuildBorderRibbon(const simTerritoryModule& module, const simTerritoryCell* cell,
                                               uint32_t colour)
{
    qkVector<simTerritoryModule::BoundaryStep> steps;
    module.WalkBoundary(cell, steps);
    bool first = true;
    for (const simTerritoryModule::BoundaryStep& step : steps)
    {
        AddPiece(simTerritoryModule::GetInwardNormal(step.m_Previous, cell),
                 simTerritoryModule::GetInwardNormal(step.m_Segment, cell),
                 simTerritoryModule::GetInwardNormal(step.m_Next, cell), step.m_From->m_Position, step.m_To->m_Position,
                 first, colour, V_OUTER, V_INNER);
        first = false;
    }
}

void simTerritoryBorderMesh::Upload()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Vertices.empty() || engine == nullptr || !engine->IsStarted())
        return;
    const uint32_t count = uint32_t(m_Vertices.size());
    // AppendPair keeps the vertex count below m_Capacity, so a buffer of at least that size always
    // holds the strip.
    if (m_Buffer && m_Buffer->GetVertexCount() < m_Capacity)
    {
        engine->GetVBCtrl().Destroy(m_Buffer);
        m_Buffer.reset();
    }
    void* bytes = nullptr;
    if (!m_Buffer)
    {
        m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(m_Capacity, s_DynamicWriteOnly, m_Declaration,
                                                               s_BorderTriangleStrip);
        // A new buffer hands out its pointer without a Lock call; both branches end in the same
        // Unlock. Discarding the old contents is fine because the whole strip is written again.
        bytes = m_Buffer ? m_Buffer->GetLockedPointer() : nullptr;
    }
    else
        bytes = m_Buffer->Lock(0, count, s_LockDiscard);
    if (bytes == nullptr)
        return;
    std::memcpy(bytes, m_Vertices.data(), size_t(count) * sizeof(Vertex));
    m_Buffer->Unlock();
}

bool simTerritoryBorderMesh::RenderBorder()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Vertices.size() < 3 || !m_Buffer || engine == nullptr || !engine->IsStarted() || m_Effect == nullptr)
        return false;
    // The vertices already hold world positions, so no transform of an earlier draw may remain.
    engine->SetWorldMatrix(qmMatrix(), true);
    const genModuleChrono* chrono = genModuleChrono::Get();
    // The frame time is divided by 1000 to get seconds; without a chrono the 0 leaves the
    // scrolling where it is.
    m_Effect->SetParameters(chrono != nullptr ? float(chrono->GetRealFrameTime()) / 1000.0f : 0.0f);
    if (!m_Effect->Begin(nullptr))
        return false;
    m_Effect->BeginPass(0);
    pfRenderDevice& device = engine->GetDevice();
    device.SetStreamSource(0, m_Buffer->GetDeviceBuffer(), 0, sizeof(Vertex));
    device.SetVertexDeclaration(m_Declaration.GetD3DDeclaration());
    // A strip of n vertices makes n - 2 triangles, the flat joins included: 10 vertices give 8.
    engine->DrawPrimitive(s_BorderTriangleStrip, 0, uint32_t(m_Vertices.size()) - 2);
    m_Effect->EndPass();
    m_Effect->End();
    return true;
}

void simTerritoryBorderMesh::DrawDebug(const simTerritoryModule& module, bool cellInfo,
                                       const simTerritoryCell* selected) const
{
    simTerritoryHooks& hooks = simGetTerritoryHooks();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    qgShape3D& shapes = engine->GetShape3D();
    auto line = [&shapes](const P3f& a, const P3f& b, uint32_t colour) { shapes.DrawLine(a, b, colour, colour); };
    auto raised = [](const P3f& point, float by) { return P3f(point.x, point.y, point.z + by); };
    for (const simTerritorySegment* segment : module.GetSegments())
        line(raised(segment->m_NodeA->m_Position, 50.0f), raised(segment->m_NodeB->m_Position, 50.0f), 0xB4C8C8C8u);
    if (cellInfo)
        for (const simTerritorySegment* segment : module.GetSegments())
        {
            const float mx = 0.5f * (segment->m_NodeA->m_Position.x + segment->m_NodeB->m_Position.x);
            const float my = 0.5f * (segment->m_NodeA->m_Position.y + segment->m_NodeB->m_Position.y);
            const P3f middle(mx, my, hooks.m_GetTerrainHeight(mx, my) + 10.0f);
            // The side must pass this test before GetCentre is called on it. The heights of 10 and
            // 20 keep the lines to both sides apart.
            if (simTerritorySegment::IsValidSide(segment->m_Side[0]))
                line(middle, raised(segment->m_Side[0]->GetCentre(), 10.0f), 0x3200FF00u);
            if (simTerritorySegment::IsValidSide(segment->m_Side[1]))
                line(middle, raised(segment->m_Side[1]->GetCentre(), 20.0f), 0x320000FFu);
        }
    // Indexed by the number of segments at a node: black for none, red for one (a loose end), blue
    // for two and white for three or more.
    static const uint32_t s_NodeColours[4] = {0xFF000000u, 0xFFFF0000u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (const simTerritoryNode* node : module.GetNodes())
    {
        const uint32_t colour = s_NodeColours[std::min<size_t>(node->m_Segments.size(), 3)];
        shapes.DrawWireCube(node->m_Position, 400.0f, colour, (colour & 0x00FFFFFFu) | 0x64000000u);
    }
    for (const simTerritoryCell* cell : module.GetCells())
    {
        const P3f centre = raised(cell->GetCentre(), 40.0f);
        // The order sets the priority: a selected district is blue even when owned, and an owned
        // one is white even when blocked.
        uint32_t colour = 0xFFFFFF00u;
        if (cell == selected)
            colour = 0xFF0000FFu;
        else if (cell->m_Owner != nullptr)
            colour = 0xFFFFFFFFu;
        else if (cell->m_Blocked != 0)
            colour = 0xFFFF0000u;
        // Drawn at depth 0.01 where the centre projects inside the view.
        qmDrawTextAtWorldPoint(centre, P2f(0.0f, 0.0f), cell->m_Identifier.c_str(), colour);
        // A name pushes the cost one row down: the cost is drawn at 20 without a name and at 40
        // with one.
        float below = 0.0f;
        if (cell->m_Name.GetLength() > 0)
        {
            below += 20.0f;
            qmDrawTextAtWorldPoint(centre, P2f(0.0f, below), cell->m_Name.c_str(), colour);
        }
        char cost[32];
        std::snprintf(cost, sizeof(cost), "$ %d", int32_t(cell->m_Cost));
        qmDrawTextAtWorldPoint(centre, P2f(0.0f, below + 20.0f), cost, colour);
    }
}
