// tcTerrainTerritoryDraw: the entries of a patch's territory cells, the alphas of its samples and their draw.
#include "tcTerrainTerritoryDraw.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qmPolygon.h"
#include "tcTerrainController.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderModule.h"
#include "tcTerritoryMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These are Direct3D 9 values. A discarding lock returns memory with undefined content, so Upload
// writes every vertex again instead of changing a few.
constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleStrip = 5;

// Closed comparisons: rectangles that only share an edge count as overlapping.
bool Overlaps(const qmRect2f& a, const qmRect2f& b)
{
    return a.xmin <= b.xmax && a.xmax >= b.xmin && a.ymin <= b.ymax && a.ymax >= b.ymin;
}

bool Contains(const qmRect2f& r, const P2f& p)
{
    return p.x >= r.xmin && p.x <= r.xmax && p.y >= r.ymin && p.y <= r.ymax;
}

// Program-wide scratch outlines, kept with their capacity between rebuilds.
qmPolygon& Scratch(int i)
{
    // Rebuild uses all three slots at once, as input, output and work space of the clipping. Every
    // instance shares them, so two rebuilds must not run at the same time.
    static qmPolygon s_Scratch[3];
    return s_Scratch[i];
}

} // namespace

tcTerrainTerritoryDraw::~tcTerrainTerritoryDraw()
{
    ReleaseBuffer();
}

// Projects p on the line through a and b and clamps the foot to the segment. With a (0,0), b (2,0)
// and p (3,4), t is 6/4, clamped to 1, so the distance is taken to b: 1 + 16 = 17.
float tcTerrainTerritoryDraw::SqDistPointSegment2D(const P2f& p, const P2f& a, const P2f& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    // A segment of zero length would divide by zero; t = 0 measures to its single point instead.
    float t = length > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Only the combined index is checked, so the column must be below the patch width. Before the
// first rebuild every sample reads as 255.
uint8_t tcTerrainTerritoryDraw::AlphaAt(uint32_t column, uint32_t patchRow) const
{
    const size_t i = size_t(patchRow) * m_Patch->GetWidth() + column;
    return i < m_Alphas.size() ? m_Alphas[i] : 255;
}

// Works in three steps: clip the cells near the patch into entries, give each sample its alpha
// from the entry that holds it, then upload. The entries keep indices into this map, not pointers.
void tcTerrainTerritoryDraw::Rebuild(const tcTerritoryMap& map)
{
    const tcTerrainShaderModule* module = m_Patch->GetModule();
    const float c = module->GetTerrain()->GetDimensions().m_CellSize;
    const int32_t H = int32_t(module->GetCellsY());
    const int32_t ox = int32_t(m_Patch->GetOriginColumn()), oy = int32_t(m_Patch->GetOriginRow());
    const int32_t sx = int32_t(m_Patch->GetWidth()), sy = int32_t(m_Patch->GetHeight());
    m_Entries.clear();
    qmRect2f rect;
    rect.xmin = float(ox) * c;
    rect.xmax = float(ox + sx) * c;
    // Rows count down from the top while y grows upwards, so row r of the patch lies at (H - oy -
    // r - 1) * c. The min keeps the edge from going below 0: with H = 129, oy = 96 and sy = 33 it
    // uses 128 and gives 0.
    rect.ymin = float(H - std::min(oy + sy, H - 1) - 1) * c;
    rect.ymax = float(H - oy - 1) * c;
    // The top row of samples lies on the rectangle's edge, where the even-odd test counts a point outside, and
    // the left column on its left edge: every patch would show a shaded line along them. The outlines are
    // clipped to the rectangle grown by half a cell, which takes in no other sample.
    rect.xmin -= 0.5f * c;
    rect.ymin -= 0.5f * c;
    rect.xmax += 0.5f * c;
    rect.ymax += 0.5f * c;
    qmPolygon& outline = Scratch(0);
    qmPolygon& clipped = Scratch(1);
    for (uint32_t index = 0; index < map.m_Cells.size(); ++index)
    {
        const tcTerritoryCellView& cell = map.m_Cells[index];
        // A closed triangle takes four points, the last repeating the first; anything shorter has
        // no area.
        if (cell.m_Outline.size() < 4 || !Overlaps(cell.m_Bounds, rect))
            continue;
        outline.clear();
        for (size_t i = 0; i + 1 < cell.m_Outline.size(); ++i)
            outline.push_back(cell.m_Outline[i]);
        // The inside on the right of the edges.
        qmMakePolygonClockwise(outline.data(), int32_t(outline.size()), false);
        qmClipPolygonToRect(outline, clipped, Scratch(2), rect);
        if (clipped.empty())
            continue;
        Entry entry;
        entry.m_Cell = index;
        // The points are copied because the scratch outline is overwritten by the next cell.
        entry.m_Outline.assign(clipped.begin(), clipped.end());
        GetPointListBounds(clipped, entry.m_Bounds, 0.0f);
        m_Entries.push_back(std::move(entry));
    }
    // A map with a single cell is left unshaded inside that cell, whoever owns it.
    const bool singleCell = map.m_Cells.size() == 1;
    m_AllClear = true;
    // Samples start fully shaded, so the branches below that skip a sample only have to clear
    // m_AllClear.
    m_Alphas.assign(size_t(sx) * size_t(sy), 255);
    for (int32_t r = 0; r < sy; ++r)
        for (int32_t q = 0; q < sx; ++q)
        {
            const P2f p(float(ox + q) * c, float(H - oy - r - 1) * c);
            const Entry* found = nullptr;
            // The entries keep the map's order, so stopping at the first hit makes the earlier
            // cell win where outlines overlap. The bounds test spares most of the costlier outline
            // tests.
            for (const Entry& entry : m_Entries)
                if (Contains(entry.m_Bounds, p) &&
                    IsPointInPointList(entry.m_Outline.data(), int32_t(entry.m_Outline.size()), p, false))
                {
                    found = &entry;
                    break;
                }
            uint8_t& alpha = m_Alphas[size_t(r) * size_t(sx) + size_t(q)];
            if (found == nullptr)
            {
                m_AllClear = false;
                continue;
            }
            const tcTerritoryCellView& cell = map.m_Cells[found->m_Cell];
            if (cell.m_Player || singleCell)
            {
                alpha = 0;
                continue;
            }
            if (cell.m_PlayerBorders.empty())
            {
                m_AllClear = false;
                continue;
            }
            // Squared distances are enough to find the nearest border, so the root is taken once,
            // after the loop.
            float best = 3.4028235e38f;
            for (const tcTerritoryCellView::Border& border : cell.m_PlayerBorders)
                best = std::min(best, SqDistPointSegment2D(p, border.m_A, border.m_B));
            // The result is truncated: 1000 units give 0.25 * 255 = 63.75, stored as 63. Distances
            // below about 15.7 units become 0 and count as clear.
            alpha = uint8_t(std::min(std::sqrt(best), FADE) / FADE * 255.0f);
            if (alpha != 0)
                m_AllClear = false;
        }
    Upload();
}

void tcTerrainTerritoryDraw::Upload()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Without a buffer Draw returns at once, which is how a clear patch costs nothing to draw.
    if (m_AllClear)
    {
        ReleaseBuffer();
        return;
    }
    if (engine == nullptr || !engine->IsStarted())
        return;
    const uint32_t count = uint32_t(m_Alphas.size());
    uint8_t* bytes = nullptr;
    if (m_AlphaBuffer)
        bytes = static_cast<uint8_t*>(m_AlphaBuffer->Lock(0, count, s_LockDiscard));
    else
    {
        // A new buffer is taken as already locked, so both branches meet at the same Unlock below.
        m_AlphaBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(
            count, s_WriteOnly, m_Patch->GetModule()->GetColourDeclaration(), s_TriangleStrip);
        bytes = m_AlphaBuffer ? static_cast<uint8_t*>(m_AlphaBuffer->GetLockedPointer()) : nullptr;
    }
    if (bytes == nullptr)
    {
        m_AlphaBuffer.reset();
        return;
    }
    // D3DCOLOR in memory: blue, green, red, alpha.
    for (uint32_t i = 0; i < count; ++i, bytes += 4)
    {
        bytes[0] = bytes[1] = bytes[2] = 0;
        bytes[3] = m_Alphas[i];
    }
    m_AlphaBuffer->Unlock();
}

// Binds only stream 1 and the indices; the caller must have set the patch's vertices and the
// render states. A strip of n indices holds n - 2 triangles, hence the minimum of three.
void tcTerrainTerritoryDraw::Draw(qgIBDx* indices, uint32_t count) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_AlphaBuffer || indices == nullptr || count < 3 || engine == nullptr || !engine->IsStarted())
        return;
    pfRenderDevice& device = engine->GetDevice();
    device.SetStreamSource(1, m_AlphaBuffer->GetDeviceBuffer(), 0, m_AlphaBuffer->GetStride());
    indices->Activate();
    engine->DrawIndexedPrimitive(0, 0, m_Patch->GetWidth() * m_Patch->GetHeight(), 0, count - 2, s_TriangleStrip);
}

// Also runs from the destructor, possibly after the engine is gone; then only the reference is
// dropped.
void tcTerrainTerritoryDraw::ReleaseBuffer()
{
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && m_AlphaBuffer)
        engine->GetVBCtrl().Destroy(m_AlphaBuffer);
    m_AlphaBuffer.reset();
}
