// simRawSimulationMap: one simulation map (a layer): a grid of signed 16-bit cells over the terrain.
#pragma once

#include "qkSharedRef.h"
#include "qkString.h"
#include "qkVector.h"

#include <algorithm>
#include <cstdint>

class entBase;
class qgTextureDx;

// A 2-D map of cells from -16383 to 16383, row by row, standing linearly for the value range [min, max]
// ([-1, 1] at construction): a value v is stored as floor((v - min) / (max - min) x 32766) - 16383 and a cell c
// reads back as min + (c + 16383) x (max - min) / 32766. Painting works on fractions (1.0 is the raw 16383).
// It keeps its cell size, its positive and negative colours, its layer identifier, the flags of its display, a
// mark grid (made on first use) that caps overlapping raises, and the entities that show it.
class simRawSimulationMap
{
public:
    static constexpr int32_t CELL_MAX = 16383;
    // The largest side of a map, in cells.
    static constexpr uint32_t MAX_SIDE = 4096;

    simRawSimulationMap();
    ~simRawSimulationMap();

    // A count of the changes to any map's values, made, resized, ranged, written or freed, so that what was
    // read of the maps is known to hold while it stays the same.
    static uint64_t GetWriteCount() { return s_Writes; }

    // Stores the colours and the cell size (both axes), sizes the map to the terrain and clears it, marked
    // modified. A cell size below 1 or not a number is refused (false, the map unchanged).
    bool Init(float cellSize, uint32_t positive, uint32_t negative);
    // Sizes the map to the terrain again with its cell size and clears it, marked modified.
    void Resize();
    // The terrain's size in cells and its cell size (256 cells of 100 while there is no terrain).
    static void GetTerrainGrid(uint32_t& cellsX, uint32_t& cellsY, float& cellSize);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    float GetCellSize() const { return m_CellSizeX; }
    float GetCellSizeY() const { return m_CellSizeY; }
    // The value range; a range whose maximum is not above its minimum (or not a number) is refused with a
    // report and the map keeps -1 to 1, so that no conversion divides by zero.
    bool SetRange(float min, float max);
    float GetMin() const { return m_Min; }
    float GetMax() const { return m_Max; }

    // The cell nearest a world point: (int)(x / cell size + 0.5) on each axis.
    void WorldToCell(float x, float y, int32_t& column, int32_t& row) const;
    // A change of real value in raw units: value x 32766 / (max - min), truncated (saturating at the 64-bit
    // limits; 0 for not a number).
    int64_t ScaleDelta(float value) const;
    // The value at a world position (the cell of the truncated quotients); 0 outside the grid.
    float GetValueAt(float x, float y) const;
    // Stores a value in raw form at a world position or a cell; nothing outside the grid.
    void SetValueAt(float x, float y, float value);
    void SetValueAtCell(uint32_t column, uint32_t row, float value);
    float CellToValue(int32_t cell) const;
    int16_t ValueToCell(float value) const;
    int16_t GetCell(uint32_t column, uint32_t row) const;

    // Every cell becomes (int)(fraction x 16383), within +-16383.
    void Fill(float fraction);
    // Adds the fraction within the inner radius and a linear fall-off to the outer radius (world units) over
    // the disc of the outer radius around the centre cell; cells stay within +-16383.
    void AddDisc(float x, float y, float fraction, float innerRadius, float outerRadius);
    // Makes the mark grid when missing and clears its cells within the disc.
    void ClearMarks(float x, float y, float radius);
    // Raises the disc by the fraction (with the fall-off) but never a cell beyond the cap as its mark records
    // it, so that overlapping sources of one kind do not add up; a cap of 0 or less clears the disc.
    void RaiseDisc(float x, float y, float fraction, float cap, float innerRadius, float outerRadius);
    // Visits the cells of the disc of integer radius (cells) around a cell, each once, clipped to the grid, as
    // vertical spans of the midpoint circle; the visitor takes the cell's index and its column and row offsets.
    template <class Visit> void ForDisc(int32_t centreX, int32_t centreY, int32_t radius, Visit&& visit) const;
    // The number of cells such a disc visits (clipped).
    uint32_t CountDiscCells(int32_t centreX, int32_t centreY, int32_t radius) const;

    // One pixel (A8R8G8B8) per cell into a buffer of width x height; false for an identifier that draws nothing.
    bool Draw(qkVector<uint32_t>& pixels) const;
    // Writes the pixels of Draw into a texture of the map's size through its lock, row by row; an identifier
    // that draws nothing leaves the texture unlocked and unwritten. False when nothing was written.
    bool RenderToTexture(qgTextureDx& texture) const;
    // The alpha texture: black texels whose alpha grows with the negative cells, scaled by the display
    // intensity (0 to 1); the holder's texture is made (one level, dynamic, the map's size) when it is missing
    // or of another size.
    bool BuildAlphaTexture(boost::shared_ptr<qgTextureDx>& holder, float intensity) const;

    void SetModified();
    bool IsModified() const { return m_Changed; }
    void ClearModified() { m_Changed = false; }
    bool IsAlphaTextureOutdated() const { return m_AlphaOutdated; }
    void ClearAlphaTextureOutdated() { m_AlphaOutdated = false; }
    const qkVector<int16_t>& GetCells() const { return m_Cells; }
    qkVector<int16_t>& GetCells()
    {
        ++s_Writes;
        return m_Cells;
    }
    const qkVector<int16_t>& GetMarks() const { return m_Marks; }

    // The entities that name the map in their prototype; each at most once.
    void AddEntity(entBase* entity);
    void RemoveEntity(entBase* entity);
    const qkVector<entBase*>& GetEntities() const { return m_Entities; }

    qkString m_Name;
    int32_t m_Id = -1;
    uint32_t m_PositiveColor = 0;
    uint32_t m_NegativeColor = 0;
    bool m_RenderByMap = true;
    bool m_RenderByCarpet = false;
    bool m_RenderTrafic = false;
    uint32_t m_ComputeCount = 0;

private:
    // The disc radius in cells of a world radius: (int)(radius / cell size x), -1 for a negative or not-a-number
    // one.
    int32_t RadiusInCells(float radius) const;
    void EnsureMarks();

    inline static uint64_t s_Writes = 0;
    qkVector<int16_t> m_Cells;
    qkVector<int16_t> m_Marks;
    qkVector<entBase*> m_Entities;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_Min = -1.0f;
    float m_Max = 1.0f;
    float m_CellSizeX = 1.0f;
    float m_CellSizeY = 1.0f;
    bool m_Changed = true;
    bool m_AlphaOutdated = false;
};

template <class Visit>
void simRawSimulationMap::ForDisc(int32_t centreX, int32_t centreY, int32_t radius, Visit&& visit) const
{
    if (radius < 0 || m_Width == 0 || m_Height == 0)
        return;
    const int64_t w = m_Width;
    const int64_t h = m_Height;
    auto span = [&](int64_t dx, int64_t half) {
        const int64_t column = int64_t(centreX) + dx;
        if (column < 0 || column >= w)
            return;
        const int64_t top = std::max<int64_t>(0, int64_t(centreY) - half);
        const int64_t bottom = std::min<int64_t>(h - 1, int64_t(centreY) + half);
        for (int64_t row = top; row <= bottom; ++row)
            visit(size_t(row * w + column), int32_t(dx), int32_t(row - centreY));
    };
    // The midpoint circle, column pairs by column pairs; the middle column is visited once.
    auto columns = [&](int64_t dx, int64_t half) {
        span(dx, half);
        if (dx != 0)
            span(-dx, half);
    };
    int64_t n = radius;
    int64_t e = 3 - 2 * int64_t(radius);
    for (int64_t i = 0; i <= n; ++i)
    {
        columns(i, n);
        if (e < 0)
            e += 4 * i + 6;
        else if (i != n)
        {
            columns(n, i);
            e += 4 * (i - n) + 10;
            --n;
        }
    }
}
