// simRawSimulationMap: one simulation map (a layer): a grid of signed 16-bit cells over the terrain.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// A 2-D map of cells from -16383 to 16383, row by row, standing linearly for the value range [min, max]
// ([-1, 1] at construction): a cell c means min + (c + 16383) x (max - min) / 32766. It keeps its cell size, its
// positive and negative colours, its layer identifier, the flags of its display and a computation counter.
class simRawSimulationMap
{
public:
    static constexpr int32_t CELL_MAX = 16383;
    // The largest side of a map, in cells.
    static constexpr uint32_t MAX_SIDE = 4096;

    simRawSimulationMap();

    // Stores the cell size and the colours and sizes the map to the extent (world units) divided by the cell
    // size, every cell 0, marked changed. A cell size below 1 or not a number is refused (false, unchanged).
    bool Size(float cellSize, uint32_t positive, uint32_t negative, float extentX, float extentY);
    // The same with the stored cell size (a situation being read).
    void ResizeAndClear(float extentX, float extentY);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    float GetCellSize() const { return m_CellSizeX; }
    void SetRange(float min, float max);
    float GetMin() const { return m_Min; }
    float GetMax() const { return m_Max; }

    // Every cell becomes the integer part of v x 16383.
    void Clear(float value);
    // The value at a world position; 0 outside the map (negative positions included).
    float GetValue(float x, float y) const;
    float CellToValue(int32_t cell) const;
    int16_t GetCell(uint32_t column, uint32_t row) const;
    // The value clamped to the range and stored as a cell; nothing outside the map.
    void SetCell(uint32_t column, uint32_t row, float value);
    void SetCellAt(float x, float y, float value);
    // The cell delta of a value is added to every cell, each kept within +-16383.
    void AddToAll(float value);
    // Every inner cell becomes (4 x itself + 3 x each edge neighbour + 2 x each diagonal one) / 24 of the
    // unsmoothed cells; the outermost rows and columns become 0.
    void Smooth();
    // Every cell whose centre lies within r1 (world units) of the disc's centre cell gains v x 16383, a cell
    // between r1 and r2 that amount scaled by 1 - (d - r1) / (r2 - r1); cells stay within +-16383.
    void AddFlatDisc(float x, float y, float value, float r1, float r2);
    // Makes the coverage mask (at the map's size) when there is none and clears it within the radius.
    void ClearCoverage(float x, float y, float radius);
    // Within the disc each cell gains only what brings its coverage up to t x 16383 (t above 1 counts as 1):
    // min(amount, t - mask), and the mask rises by as much; v above 0 only.
    void AddCoverage(float x, float y, float target, float value, float r1, float r2);
    void DropCoverage() { m_Coverage.clear(); }
    // One pixel (A8R8G8B8) per cell into a buffer of width x height; false for an identifier that draws nothing.
    bool Draw(qkVector<uint32_t>& pixels) const;

    void SetModified();
    bool IsModified() const { return m_Changed; }
    void ClearModified() { m_Changed = false; }
    bool HasLandTextureMark() const { return m_LandTextureMark; }
    void ClearLandTextureMark() { m_LandTextureMark = false; }
    const qkVector<int16_t>& GetCells() const { return m_Cells; }
    qkVector<int16_t>& GetCells() { return m_Cells; }

    qkString m_Name;
    int32_t m_Id;
    uint32_t m_PositiveColor = 0;
    uint32_t m_NegativeColor = 0;
    bool m_RenderByMap = true;
    bool m_RenderByCarpet = true;
    bool m_RenderTrafic = false;
    uint32_t m_ComputeCount = 0;

private:
    int16_t ValueToCell(float value) const;

    // Visits each cell of the disc of radius r2 (world units) around the centre cell, clipped to the map, with
    // its squared distance from the centre in cells.
    template <class Visit> void ForDisc(float x, float y, float r2, Visit&& visit) const;

    qkVector<int16_t> m_Cells;
    qkVector<int16_t> m_Coverage;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_Min = -1.0f;
    float m_Max = 1.0f;
    float m_CellSizeX = 1.0f;
    float m_CellSizeY = 1.0f;
    bool m_Changed = false;
    bool m_LandTextureMark = false;
};
