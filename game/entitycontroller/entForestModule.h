// entForestModule: the grid of forest cells, its save block, and the tree queries of placement and brushes.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class entForest;
struct entForestSelection;
struct TreeRemovalEntry;

// The forest cells' bounding cells of a point set: columns and rows, both inclusive.
struct entForestCellRange
{
    int32_t m_MinColumn = 0;
    int32_t m_MinRow = 0;
    int32_t m_MaxColumn = -1;
    int32_t m_MaxRow = -1;
};

// The map is cut into square forest cells (8 terrain cells a side by default); each cell that holds trees is
// one forest entity. The module owns the grid, creates a cell's forest when a tree is planted there, saves
// and relinks the grid, and answers the spatial questions about trees: along a road band, under a footprint,
// in a circle or a polygon, with their removal costs. Queries never create forests, so that every machine of a
// network game gives its forests the same identifiers; only planting does. One instance, published while it
// lives.
class entForestModule : public wdModuleBase
{
public:
    static constexpr uint32_t VERSION = 0;

    explicit entForestModule(wdControllerBase* controller);
    ~entForestModule() override;

    static entForestModule* Get();

    // Registers the module and the debug command "Destroy" of "Speedtree Objects".
    bool Ignite(const char* name) override;
    // The grid sized from the terrain (its columns and rows over the cell size in cells), every cell empty.
    void Reset() override;
    // The block (a tagged section of version 0): cell size in cells, cell world size, columns, rows, then
    // one word per cell (the forest's reference, 0 for none). A block whose grid is not the terrain's, or
    // whose cells the bytes left cannot hold, fails and leaves the grid empty.
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    // Every saved cell becomes its live forest; a reference to anything but a forest of the entity manager
    // leaves the cell empty.
    bool m_bLinkSituation() override;
    const char* GetName() override { return "entForestModule"; }

    // The forest of the cell under the point (clamped to the grid), created when the cell has none.
    entForest* GetForestAt(const P2f& point);
    entForest* CreateForest(int32_t column, int32_t row);
    // The existing forests of the cells that the rectangle (x0, y0, x1, y1) covers.
    void CollectForests(float x0, float y0, float x1, float y1, qkVector<entForest*>& out) const;
    // The bounding forest cells of the points, found at terrain-cell resolution (one more on the max side).
    entForestCellRange GetCellRange(const P2f* points, uint32_t count) const;
    // The forests of the sample rectangle (terrain sample indices, both corners inclusive) follow the ground.
    void SnapTreesInRect(int32_t minColumn, int32_t minRow, int32_t maxColumn, int32_t maxRow);

    // The queries: each existing forest of the shape's cells marks its trees (entForest's mark queries).
    void FindTreesAlongSegment(const P3f& p0, const P3f& p1, float halfWidth, qkVector<entForestSelection*>& forests,
                               qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void FindTreesInFootprint(const entBase& entity, qkVector<entForestSelection*>& forests,
                              qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void FindTreesInCircle(const P2f& centre, float radius, qkVector<entForestSelection*>& forests,
                           qkVector<TreeRemovalEntry>& entries);
    void FindTreesInPolygon(const qkVector<P2f>& polygon, qkVector<entForestSelection*>& forests,
                            qkVector<TreeRemovalEntry>& entries, bool skipUnderwater);
    void RemoveMarkedTrees(entForestSelection& selection);
    // The edit that lays a road or a bridge: the trees of the band are found afresh (whatever a preview
    // marked is dropped first) and removed, the same on every machine; the number of trees removed.
    uint32_t ClearTreesAlongSegment(const P3f& p0, const P3f& p1, float halfWidth);
    // The edit that lays a carpet or a field: the same for the trees inside the polygon.
    uint32_t ClearTreesInPolygon(const qkVector<P2f>& polygon);
    // The destruction cost of the trees that ClearTreesInPolygon would clear; no tree stays marked.
    float PriceTreesInPolygon(const qkVector<P2f>& polygon);
    // The forest leaves every cell that holds it and the entity manager.
    void RemoveForest(entForest* forest);
    void RemoveAllForests();
    void DestroyCollidingTrees();
    // A forest being deleted leaves every cell that still names it.
    void ForgetForest(const entForest* forest);

    int32_t GetCellSizeInCells() const { return m_CellSizeInCells; }
    float GetCellWorldSize() const { return m_CellWorldSize; }
    int32_t GetColumns() const { return m_Columns; }
    int32_t GetRows() const { return m_Rows; }
    entForest* GetCell(int32_t column, int32_t row) const
    {
        return m_Grid[static_cast<size_t>(column + row * m_Columns)];
    }

private:
    // The terrain's grid: columns, rows and the cell size of the terrain.
    void GetTerrainGrid(int32_t& columns, int32_t& rows, float& cellSize) const;
    // The existing forests of the range, in cell order, into the module's scratch list.
    const qkVector<entForest*>& ForestsIn(const entForestCellRange& range);
    void ClearGrid();

    int32_t m_CellSizeInCells = 8;
    float m_CellWorldSize = 6400.0f;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    qkVector<entForest*> m_Grid;
    // Between reading a block and its link pass: the saved reference of every cell.
    qkVector<void*> m_Saved;
    qkVector<entForest*> m_Scratch;
};
