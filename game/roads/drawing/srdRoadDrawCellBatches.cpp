// srdRoadDrawCell: the cell's sweeps, its batches of the three road layers, their drawing, the visibility
// spread and the overlay.
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadDrawBatch.h"
#include "srdRoadDrawCell.h"
#include "srdRoadDynDraw.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDx.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>

namespace {

constexpr uint32_t s_TriangleList = 4;

// Segments without a traffic record are skipped, so callers can pass every primary segment.
void SetTrafficVisible(srdMeshSegment* segment, uint8_t visible)
{
    if (segment->m_pTraffic != nullptr)
        segment->m_pTraffic->SetInVisibleCell(visible);
}

} // namespace

// The cell owns its batches alone; the segments and points in its lists are left as they are.
srdRoadDrawCell::~srdRoadDrawCell()
{
    ReleaseBatches();
}

void srdRoadDrawCell::ReleaseBatches()
{
    // The lists are emptied after the deletes, so a second call finds nothing to free and
    // BuildBatches can start again from an empty list.
    for (qkVector<srdRoadDrawBatch*>& list : m_Batches)
    {
        for (srdRoadDrawBatch* batch : list)
            delete batch;
        list.clear();
    }
}

// The sweeps depend on their order: corners first, then layer 0 of the segments, then kerbs and
// terrain, and the batches last. The caller finishes one kind over all cells before it starts the
// next, so that work on one cell can rely on the earlier kind being done in its neighbours.
void srdRoadDrawCell::Update(int32_t kind, srdRoadDrawScratch& scratch, const qgVBDeclaration& declaration)
{
    if (m_bDirty == CLEAN)
        return;
    switch (kind)
    {
    case 0:
        // The rebuild flag is only read here. Sweep 2 tests it again and clears it, so clearing it
        // now would leave the point without new kerbs and terrain.
        for (srdRoadMeshPoint* point : m_Points)
            if (point->NeedsRebuild())
                point->GetCrossroads().ComputeCorners();
        break;
    case 1:
        for (srdMeshSegment* segment : m_PrimarySegments)
            segment->UpdateMesh(0);
        break;
    case 2:
        for (srdRoadMeshPoint* point : m_Points)
            if (point->NeedsRebuild())
            {
                point->GetCrossroads().ComputeKerbs();
                point->GetCrossroads().LowerTerrain();
                point->ClearRebuild();
            }
        // The geometry is ready but the batches are still old. This value is what UpdateBatches
        // looks for before it calls kind 3.
        m_bDirty = SWEPT;
        break;
    default:
        BuildBatches(scratch, declaration);
        break;
    }
}

// Called with an index at most one past the end, so a single push_back is enough to make
// list[index] valid. Existing batches are reused by later rebuilds.
srdRoadDrawBatch& srdRoadDrawCell::NextBatch(int32_t layer, size_t index)
{
    qkVector<srdRoadDrawBatch*>& list = m_Batches[layer];
    if (index >= list.size())
        list.push_back(new srdRoadDrawBatch);
    return *list[index];
}

// Packs the segments and then the points of each layer into as few batches as their order allows.
// Every item is counted first; a batch is filled and uploaded once its item range is closed.
// Segments and points share one numbering: with 3 segments and 2 points, items 0 to 2 are the
// segments and items 3 and 4 are points 0 and 1.
void srdRoadDrawCell::BuildBatches(srdRoadDrawScratch& scratch, const qgVBDeclaration& declaration)
{
    m_bDirty = CLEAN;
    const int32_t n = static_cast<int32_t>(m_PrimarySegments.size());
    const int32_t m = static_cast<int32_t>(m_Points.size());
    for (int32_t layer = 0; layer < LAYERS; ++layer)
    {
        for (srdRoadDrawBatch* batch : m_Batches[layer])
            batch->ResetCounts();
        // Layer 0 was already updated by sweep 1. The other layers are brought up to date here,
        // before their vertices are counted, because the counts size the buffers that BuildMesh
        // writes into.
        if (layer != 0)
            for (srdMeshSegment* segment : m_PrimarySegments)
                segment->UpdateMesh(layer);
        size_t current = 0;
        srdRoadDrawBatch* batch = &NextBatch(layer, current);
        // Adds the item's indices and vertices to the running totals of the batch; nothing is
        // written to a buffer yet.
        auto count = [&](int32_t item, srdRoadDrawBatch& into) {
            if (item < n)
                m_PrimarySegments[static_cast<size_t>(item)]->CountLayer(layer, into.m_nIndexCount,
                                                                         into.m_nVertexCount);
            else
                m_Points[static_cast<size_t>(item - n)]->GetCrossroads().CountVertices(layer, into.m_nIndexCount,
                                                                                       into.m_nVertexCount);
        };
        // Moves on to the next batch and records its first item. The batch pointer changes here,
        // so code after a call works on the new batch.
        auto advance = [&](int32_t first) {
            batch = &NextBatch(layer, ++current);
            batch->m_nFirstItem = first;
        };
        for (int32_t item = 0; item < n + m; ++item)
        {
            // The totals before this item are kept, so that the item can be taken out again if it
            // overflows the batch.
            const int32_t indices = batch->m_nIndexCount;
            const int32_t vertices = batch->m_nVertexCount;
            count(item, *batch);
            // The second condition demands at least one earlier item in the batch. Without it an
            // oversized first item would close an empty batch. Example: a batch at 60000 vertices
            // meets an item of 9000; the total of 69000 is too high, so the batch closes at 60000
            // and the item opens the next one with 9000.
            if (batch->m_nVertexCount > srdRoadDrawBatch::MAX_VERTICES && batch->m_nFirstItem < item)
            {
                // The item does not fit: the batch ends before it, and it starts the next one.
                batch->m_nIndexCount = indices;
                batch->m_nVertexCount = vertices;
                batch->m_nEndItem = item;
                FillBatch(layer, *batch, scratch, declaration);
                advance(item);
                count(item, *batch);
            }
            if (batch->m_nVertexCount > srdRoadDrawBatch::MAX_VERTICES)
            {
                // One item alone above the 16-bit range gets a batch of its own with 32-bit indices, never split.
                batch->m_nEndItem = item + 1;
                FillBatch(layer, *batch, scratch, declaration);
                advance(item + 1);
            }
        }
        // The last batch stays open until the loop ends. It is empty when the cell has no geometry
        // in this layer or when the last item took a wide batch of its own, and then nothing is
        // uploaded.
        if (batch->m_nVertexCount > 0)
        {
            batch->m_nEndItem = n + m;
            FillBatch(layer, *batch, scratch, declaration);
        }
    }
}

// Needs the final counts and the item range [m_nFirstItem, m_nEndItem) from BuildBatches. One
// cursor runs through all items, which must therefore write no more than they were counted for.
void srdRoadDrawCell::FillBatch(int32_t layer, srdRoadDrawBatch& batch, srdRoadDrawScratch& scratch,
                                const qgVBDeclaration& declaration)
{
    // A batch above the 16-bit range (one item alone) takes 32-bit indices.
    const bool wide = batch.m_nVertexCount > srdRoadDrawBatch::MAX_VERTICES;
    scratch.m_Vertices.resize(static_cast<size_t>(batch.m_nVertexCount));
    srdRoadMeshCursor cursor;
    cursor.vertices = scratch.m_Vertices.data();
    if (wide)
    {
        scratch.m_WideIndices.resize(static_cast<size_t>(batch.m_nIndexCount));
        // The scratch array still holds indices of earlier batches. Zeros make any slot that the
        // items leave unwritten part of a triangle with three equal corners, which draws nothing.
        std::fill(scratch.m_WideIndices.begin(), scratch.m_WideIndices.end(), 0u);
        cursor.wideIndices = scratch.m_WideIndices.data();
    }
    else
    {
        scratch.m_Indices.resize(static_cast<size_t>(batch.m_nIndexCount));
        std::fill(scratch.m_Indices.begin(), scratch.m_Indices.end(), uint16_t(0));
        cursor.indices = scratch.m_Indices.data();
    }
    cursor.base = batch.m_nBaseVertex;
    const int32_t n = static_cast<int32_t>(m_PrimarySegments.size());
    const int32_t m = static_cast<int32_t>(m_Points.size());
    for (int32_t item = batch.m_nFirstItem; item < batch.m_nEndItem && item < n; ++item)
        m_PrimarySegments[static_cast<size_t>(item)]->BuildMesh(layer, cursor);
    // Starts at the first point even when the batch began among the segments. With 3 segments and
    // a batch of items 2 to 4, the loop above builds segment 2 and this one builds points 0 and 1.
    for (int32_t item = std::max(batch.m_nFirstItem, n); item < batch.m_nEndItem && item < n + m; ++item)
        m_Points[static_cast<size_t>(item - n)]->BuildVertices(layer, cursor);
    if (wide)
        batch.UploadWide(scratch.m_Vertices.data(), scratch.m_WideIndices.data(), declaration);
    else
        batch.Upload(scratch.m_Vertices.data(), scratch.m_Indices.data(), declaration);
}

// A layer outside 0 to 2 is ignored, as is a cell that is neither visible nor needed.
void srdRoadDrawCell::DrawLayer(int32_t layer) const
{
    if ((m_bVisible == 0 && m_bNeeded == 0) || layer < 0 || layer >= LAYERS)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    for (const srdRoadDrawBatch* batch : m_Batches[layer])
    {
        if (!batch->IsDrawn())
            continue;
        batch->m_VertexBuffer->Activate(0);
        batch->m_IndexBuffer->Activate();
        // Three indices make one triangle, so 300 indices are drawn as 100 primitives.
        engine->DrawIndexedPrimitive(0, 0, uint32_t(batch->m_nVertexCount), 0, uint32_t(batch->m_nIndexCount / 3),
                                     s_TriangleList);
    }
}

// Clears the needed byte as well, so it has to run on all cells before SpreadVisibility marks any
// of them.
void srdRoadDrawCell::SetVisible(bool visible)
{
    m_bVisible = visible ? 1 : 0;
    for (srdMeshSegment* segment : m_PrimarySegments)
        SetTrafficVisible(segment, m_bVisible);
    m_bNeeded = 0;
}

// The visible byte stays 0. A needed cell is drawn, but it does not spread visibility any further.
void srdRoadDrawCell::MarkNeeded()
{
    m_bNeeded = 1;
    for (srdMeshSegment* segment : m_PrimarySegments)
        SetTrafficVisible(segment, 1);
}

// Reaches one step only, since cells that are merely needed return at once. This keeps the result
// independent of the order in which the cells are visited.
void srdRoadDrawCell::SpreadVisibility(const qkVector<srdRoadDrawCell*>& cells) const
{
    if (m_bVisible == 0)
        return;
    for (const srdMeshSegment* segment : m_OverlapSegments)
        for (int32_t index : segment->m_DrawCells)
        {
            // The sign is tested before the cast, which would turn a negative index into a huge
            // one.
            if (index < 0 || static_cast<size_t>(index) >= cells.size())
                continue;
            srdRoadDrawCell* cell = cells[static_cast<size_t>(index)];
            if (cell->m_bVisible == 0)
                cell->MarkNeeded();
        }
}

void srdRoadDrawCell::AddOverlay(srdRoadDynDraw& overlay, const srdCrossroadsOverlayView& view,
                                 qkVector<srdRoadOverlayVertex>& workList) const
{
    if (m_bVisible == 0 && m_bNeeded == 0)
        return;
    const srdRoadManager* roads = srdRoadManager::Get();
    // The triangles are taken from the road manager straight after the segment reports that it has
    // some.
    for (const srdMeshSegment* segment : m_PrimarySegments)
        if (roads != nullptr && segment->AddOverlay())
            overlay.AddTriangles(roads->GetOverlayVertices());
    // One work list serves all points. AddTriangles copies its vertices before the next point uses
    // it.
    for (const srdRoadMeshPoint* point : m_Points)
        if (point->AddOverlay(view, workList))
            overlay.AddTriangles(workList);
}
