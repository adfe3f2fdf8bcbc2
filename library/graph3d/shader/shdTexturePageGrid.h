// shdTexturePageGrid: the coarse cell grid on which texture pages place their rectangles.
#pragma once

#include "qkVector.h"

#include <cstdint>

struct qgRect;

// The page cut into square cells, each holding the free width and height from it to the page's right and
// bottom edges (0 once covered). The free sizes of cells left of or above a placed rectangle are not
// updated: they only filter the scan, Occupy decides.
class shdTexturePageGrid
{
public:
    struct Cell
    {
        uint32_t m_FreeWidth = 0;
        uint32_t m_FreeHeight = 0;
    };

    // A page of width x height texels in cells of the given side (a side of 0 makes an empty grid).
    void Reset(uint32_t width, uint32_t height, uint32_t cell);
    // The first cell, row by row from the top and left to right, with room for the rectangle where Occupy
    // succeeds; its origin goes into the rectangle. False when none.
    bool FindPlace(qgRect& rect);
    // Covers the cells under the rectangle; false, with nothing changed, when one of them is covered already
    // or the rectangle leaves the page.
    bool Occupy(const qgRect& rect);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetCellSize() const { return m_Cell; }

private:
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Cell = 0;
    uint32_t m_Columns = 0;
    uint32_t m_Rows = 0;
    qkVector<Cell> m_Cells;
};
