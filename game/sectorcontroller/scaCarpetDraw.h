// scaCarpetDraw: the carpet drawer's cells over the map and the registration of carpets in them.
#pragma once

#include "qkVector.h"
#include "scaCarpetDrawCell.h"

#include <cstdint>
#include <unordered_set>

class qgRenderContext;
class qkStreamIO;
class scaCarpet;
class shdFXCarpet;

// Divides the map into cells of 64 x 64 terrain cells, row by row (index = row x cellsX + column), and files
// every carpet in the cell of its reference point (its home, where its geometry is built) and in every other
// cell its bounds overlap. A carpet keeps the list of its cells, home first. Each cell holds the geometry of
// its home carpets tile by tile; a frame draws the cells whose terrain patch is visible, and those whose
// carpets show in a visible neighbour, with the carpet effect.
class scaCarpetDraw
{
public:
    // Terrain cells per drawer cell side.
    static constexpr int32_t CELL_SPAN = 64;
    // The version of the drawer block this code writes.
    static constexpr uint32_t VERSION = 1;

    scaCarpetDraw() = default;
    ~scaCarpetDraw();
    // The cells for the terrain, then the carpet effect of "Carpet_2.fx" as the virtual file table names it
    // (no path without it: the effect then fails to load, reported). False when the effect did not load.
    bool Init();
    scaCarpetDraw(const scaCarpetDraw&) = delete;
    scaCarpetDraw& operator=(const scaCarpetDraw&) = delete;

    // Empty cells for the terrain's current size (none without a terrain).
    void BuildCells();
    void ClearCells();

    // Registers the carpet in its cells (taking it out of its old ones first); the home cell becomes dirty.
    void AddCarpet(scaCarpet& carpet);
    // Takes the carpet out of every cell of its list; the home cell becomes dirty.
    void RemoveCarpet(scaCarpet& carpet);
    // Replaces the saved identifiers of every cell by the live carpets of the link table; an identifier that
    // names no carpet of the set is dropped.
    void LinkCells(const std::unordered_set<const scaCarpet*>& carpets);
    // The link step after a situation was read: the cells are linked, and when they do not fit the terrain or
    // disagree with the carpets' own lists, every carpet is registered afresh. The carpets in the manager's
    // order (entity carpets, then surface carpets).
    void LinkSituation(const qkVector<scaCarpet*>& carpets);
    // Each cell's visible flag from the terrain patch it covers; a hidden cell that holds a carpet seen in a
    // visible cell is forced, so that the carpet is drawn by its home cell.
    void MarkVisibleCells();
    // Draws every visible or forced cell tile by tile with the effect (nothing without one).
    void Render(qgRenderContext* context);
    // Rebuilds the geometry of every dirty cell; refills the value stream of every cell.
    void RebuildDirty();
    void RefreshValues();

    // The drawer block: version, the cells, then the terrain's and the drawer's sizes. Reading clears the
    // cells first; a newer version is skipped after its version word. False on a short read or a bad cell.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetCellCount() const { return uint32_t(m_Cells.size()); }
    scaCarpetDrawCell* GetCell(uint32_t index) const { return index < m_Cells.size() ? m_Cells[index] : nullptr; }
    int32_t GetCellsX() const { return m_CellsX; }
    int32_t GetCellsY() const { return m_CellsY; }
    int32_t GetTerrainCellsX() const { return m_TerrainCellsX; }
    int32_t GetTerrainCellsY() const { return m_TerrainCellsY; }
    shdFXCarpet* GetEffect() const { return m_Effect; }
    // The storage the rebuilds share (the carpet manager's; the drawer's own until one is given).
    void SetScratch(scaCarpetDrawScratch* scratch) { m_Scratch = scratch != nullptr ? scratch : &m_OwnScratch; }

private:
    // Whether every carpet's list and every cell's lists agree, with the cells fitting the drawer's size.
    bool IsConsistent(const qkVector<scaCarpet*>& carpets) const;

    qkVector<scaCarpetDrawCell*> m_Cells;
    int32_t m_TerrainCellsX = 0;
    int32_t m_TerrainCellsY = 0;
    int32_t m_CellsX = 0;
    int32_t m_CellsY = 0;
    // The terrain's cell size when the cells were built.
    float m_CellSize = 0.0f;
    shdFXCarpet* m_Effect = nullptr;
    scaCarpetDrawScratch m_OwnScratch;
    scaCarpetDrawScratch* m_Scratch = &m_OwnScratch;
};
