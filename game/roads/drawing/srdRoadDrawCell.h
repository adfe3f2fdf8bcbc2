// srdRoadDrawCell: one square cell of the road renderer's grid, the roads filed in it and their batches.
#pragma once

#include "qkVector.h"
#include "srdRoadOverlayVertex.h"
#include "srdRoadVertex.h"

#include <cstdint>

class qgVBDeclaration;
class qkStreamIO;
class srdMeshSegment;
class srdRoadDrawBatch;
class srdRoadDynDraw;
class srdRoadMeshPoint;
struct srdCrossroadsOverlayView;

// The storage every batch is assembled in before its upload: 32-byte road vertices and 16-bit indices,
// resized for each batch and reused, so that a rebuild allocates only when it needs more than before.
struct srdRoadDrawScratch
{
    qkVector<srdRoadVertex> m_Vertices;
    qkVector<uint16_t> m_Indices;
    // The indices of a batch above the 16-bit range.
    qkVector<uint32_t> m_WideIndices;
};

// The segments whose chord midpoint lies in the cell (built into it), the road points in it (their crossroads
// built into it), and the segments of other cells whose footprint reaches it (for visibility only). Each list
// holds an object at most once; the cell owns none of them. A cell is dirty while its geometry waits to be
// rebuilt: 1 when its roads changed, 2 once the sweeps that change the ground and the shapes ran and only its
// batches wait. Each of the three layers keeps a list of batches.
class srdRoadDrawCell
{
public:
    static constexpr uint32_t VERSION = 2;
    static constexpr int32_t LAYERS = 3;
    enum : uint8_t
    {
        CLEAN = 0,
        DIRTY = 1,
        SWEPT = 2,
    };

    srdRoadDrawCell() = default;
    ~srdRoadDrawCell();
    srdRoadDrawCell(const srdRoadDrawCell&) = delete;
    srdRoadDrawCell& operator=(const srdRoadDrawCell&) = delete;

    // Appends unless present; dirty in both cases.
    void AddPrimarySegment(srdMeshSegment* segment);
    // Appends unless present; dirty is not touched.
    void AddOverlapSegment(srdMeshSegment* segment);
    // Appends unless present; dirty.
    void AddPoint(srdRoadMeshPoint* point);
    // Removes from the primary list (order kept), dirty; false when the segment was not there.
    bool RemovePrimarySegment(const srdMeshSegment* segment);
    bool RemoveOverlapSegment(const srdMeshSegment* segment);
    bool RemovePoint(const srdRoadMeshPoint* point);

    // The saved lists as identifiers (cLinkTable); reading leaves the identifiers in the lists until Link.
    // The point list of a situation of data version 30 or below is dropped. False for a cut or damaged block.
    bool Serialize(qkStreamIO& stream, uint32_t dataVersion);
    // Replaces each saved identifier by its live object; identifiers that find none are dropped.
    void Link();

    // One sweep of the frame's update; nothing on a clean cell. Kind 0: the corners of the points waiting for
    // a rebuild; 1: layer 0 of every primary segment; 2: the kerbs and the ground cut of those points, whose
    // flag is then cleared (the cell is then SWEPT); 3: BuildBatches.
    void Update(int32_t kind, srdRoadDrawScratch& scratch, const qgVBDeclaration& declaration);
    // Rebuilds the batches of the three layers and clears the dirty byte.
    void BuildBatches(srdRoadDrawScratch& scratch, const qgVBDeclaration& declaration);
    // Writes and uploads one batch of a layer.
    void FillBatch(int32_t layer, srdRoadDrawBatch& batch, srdRoadDrawScratch& scratch,
                   const qgVBDeclaration& declaration);
    // Draws the layer's batches when the cell is visible or needed.
    void DrawLayer(int32_t layer) const;
    // When the cell is visible, every cell that an overlapping segment reaches becomes needed (with the traffic
    // of its primary segments marked visible).
    void SpreadVisibility(const qkVector<srdRoadDrawCell*>& cells) const;
    // Hands the coloured roads of a visible or needed cell to the overlay renderer.
    void AddOverlay(srdRoadDynDraw& overlay, const srdCrossroadsOverlayView& view,
                    qkVector<srdRoadOverlayVertex>& workList) const;
    // The visible byte of the cell and of its primary segments' traffic records; the needed byte is cleared.
    void SetVisible(bool visible);
    void MarkNeeded();

    const qkVector<srdRoadDrawBatch*>& GetBatches(int32_t layer) const { return m_Batches[layer]; }
    // Releases every batch's buffers and deletes the batches.
    void ReleaseBatches();

    uint8_t m_bDirty = 1;
    uint8_t m_bVisible = 1;
    uint8_t m_bNeeded = 0;
    qkVector<srdMeshSegment*> m_PrimarySegments;
    qkVector<srdRoadMeshPoint*> m_Points;
    qkVector<srdMeshSegment*> m_OverlapSegments;

private:
    // The batch after the given index of the layer, appended zero-filled when there is none.
    srdRoadDrawBatch& NextBatch(int32_t layer, size_t index);

    qkVector<srdRoadDrawBatch*> m_Batches[LAYERS];
};
