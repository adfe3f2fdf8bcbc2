// srdRoadGrid: the conversions between ground positions and the cells of the road grid.
#pragma once

#include "P2f.h"

#include <cstdint>

// A cell of the road grid.
struct srdRoadCell
{
    int32_t x = 0;
    int32_t y = 0;
};

// The road manager's grid: an origin, a 2 × 2 axis matrix (identity unless the grid is turned) and the cell
// size (the road scale). The cell-centre offset c is the caller's. Quotients beyond the range of a cell index
// are held at the range's ends.
class srdRoadGrid
{
public:
    srdRoadGrid() = default;
    srdRoadGrid(const P2f& origin, float m11, float m12, float m21, float m22, float scale)
        : m_Origin(origin), m_M11(m11), m_M12(m12), m_M21(m21), m_M22(m22), m_Scale(scale)
    {
    }

    // The cell that holds the position: the quotients truncated towards zero.
    srdRoadCell CellOf(const P2f& position, float centreOffset) const;
    // The same quotients rounded to the nearest integer, halves away from zero.
    srdRoadCell NearestCell(const P2f& position, float centreOffset) const;
    // The position of a cell's corner (or, with the offset, its centre).
    P2f CellPosition(const srdRoadCell& cell, float centreOffset) const;

    P2f m_Origin;
    float m_M11 = 1.0f;
    float m_M12 = 0.0f;
    float m_M21 = 0.0f;
    float m_M22 = 1.0f;
    float m_Scale = 2000.0f;

private:
    void Quotients(const P2f& position, float centreOffset, float& qx, float& qy) const;
};
