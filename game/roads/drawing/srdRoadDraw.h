// srdRoadDraw: the road renderer: its grid of draw cells, the filing of roads in them and the road frame.
#pragma once

#include "qkVector.h"
#include "srdRoadDrawCell.h"

#include <cstdint>

class qkStreamIO;
class shdFXRoad;
class srdMeshSegment;
class srdRoadDynDraw;
class srdRoadMeshPoint;

// Keeps the road network in a coarse grid of square cells of 64 × 64 terrain cells, so that geometry is
// rebuilt only where the network changed. A segment is primary in the cell of its chord midpoint and overlaps
// every other cell its footprint (the chord widened by the outer half width) reaches; a point lies in the
// cell of its position. Every frame the dirty cells are rebuilt in four sweeps, the visible cells (and those whose
// segments reach into a visible one) are drawn in three layers with the road effect, and the overlay renderer
// gets the coloured roads of the information views.
class srdRoadDraw
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr int32_t TERRAIN_CELLS_PER_DRAW_CELL = 64;

    srdRoadDraw();
    ~srdRoadDraw();
    srdRoadDraw(const srdRoadDraw&) = delete;
    srdRoadDraw& operator=(const srdRoadDraw&) = delete;

    // The road manager's late start: a new grid, the road effect, the overlay renderer and the debug command
    // "_Road reload shader".
    void Init();
    // ClearCells, then a grid for the terrain's size (192 × 192 cells of 800 units without a terrain).
    void ResetGrid();
    void ClearCells();
    void Shutdown();

    void UpdateSegment(srdMeshSegment* segment);
    void RemoveSegment(srdMeshSegment* segment);
    void UpdatePoint(srdRoadMeshPoint* point);
    void RemovePoint(srdRoadMeshPoint* point);

    // After a situation was read: the cells' saved identifiers become the live objects. Then every point and
    // segment whose saved cell index lies outside the grid, or that no cell holds as its own, is filed again.
    void Link(const qkVector<srdRoadMeshPoint*>& points, const qkVector<srdMeshSegment*>& segments);
    // The grid's block. Reading, a block whose cell count is not columns × rows, or whose counts exceed the
    // bytes left, is refused: the grid is then built afresh and false returned.
    bool Serialize(qkStreamIO& stream, uint32_t dataVersion);

    // The debug command: the road renderer of the road manager makes its road effect again.
    static void ReloadShader();
    // A new road effect of "Road_2.fx" (as the virtual file table names it) in place of the old; false when it
    // did not load.
    bool LoadEffect();

    // The frame's rebuild: the four sweeps over every cell, each sweep over all cells before the next.
    void Update();
    // The sweeps that change the ground and the shapes of the roads (0 to 2), run once per simulation step when
    // a city steps; the cells they swept wait for UpdateBatches.
    void UpdateState();
    // The last sweep: the batches of the cells whose state sweeps ran.
    void UpdateBatches();
    // Visibility, then the three layers (without decals in the Mappy camera), then the overlay.
    void Render();
    void UpdateVisibility();
    bool ShouldDrawOverlay() const;

    shdFXRoad* GetEffect() const { return m_pEffect; }
    srdRoadDynDraw* GetOverlay() const { return m_pOverlay; }
    srdRoadDrawScratch& GetScratch() { return m_Scratch; }

    // The cell index of a ground position, clamped into the grid.
    int32_t CellIndexAt(float x, float y) const;
    float GetCellSize() const;
    int32_t GetColumns() const { return m_nColumns; }
    int32_t GetRows() const { return m_nRows; }
    int32_t GetCellCount() const { return static_cast<int32_t>(m_Cells.size()); }
    srdRoadDrawCell* GetCell(int32_t index) const;
    uint32_t GetTerrainCellsX() const { return m_nTerrainCellsX; }
    uint32_t GetTerrainCellsY() const { return m_nTerrainCellsY; }

private:
    qkVector<srdRoadDrawCell*> m_Cells;
    uint32_t m_nTerrainCellsX = 0;
    uint32_t m_nTerrainCellsY = 0;
    int32_t m_nColumns = 0;
    int32_t m_nRows = 0;
    float m_fTerrainCellSize = 800.0f;
    shdFXRoad* m_pEffect = nullptr;
    srdRoadDynDraw* m_pOverlay = nullptr;
    srdRoadDrawScratch m_Scratch;
    qkVector<srdRoadOverlayVertex> m_OverlayWork;
};
