// shdTexturePageGrid: placing rectangles on the cells of a page.
#include "shdTexturePageGrid.h"

#include "qgTextureUtils.h"

namespace {

// Rounds up, so a width of 10 on cells of 4 takes 3 cells. The sum is made in 64 bits so that it
// cannot wrap; the divisor must not be 0, which Occupy checks first.
uint32_t CeilDiv(uint32_t value, uint32_t by)
{
    return uint32_t((uint64_t(value) + by - 1) / by);
}

} // namespace

void shdTexturePageGrid::Reset(uint32_t width, uint32_t height, uint32_t cell)
{
    m_Width = width;
    m_Height = height;
    m_Cell = cell;
    // Texels beyond the last whole cell belong to no cell: a width of 64 in cells of 3 gives 21
    // columns.
    m_Columns = cell ? width / cell : 0;
    m_Rows = cell ? height / cell : 0;
    m_Cells.assign(size_t(m_Columns) * m_Rows, Cell{});
    for (uint32_t r = 0; r < m_Rows; ++r)
        for (uint32_t k = 0; k < m_Columns; ++k)
            m_Cells[size_t(r) * m_Columns + k] = Cell{width - k * cell, height - r * cell};
}

bool shdTexturePageGrid::FindPlace(qgRect& rect)
{
    for (uint32_t r = 0; r < m_Rows; ++r)
    {
        for (uint32_t k = 0; k < m_Columns; ++k)
        {
            const Cell& cell = m_Cells[size_t(r) * m_Columns + k];
            if (cell.m_FreeWidth < rect.m_Width || cell.m_FreeHeight < rect.m_Height)
                continue;
            // A copy is tried, so the caller's rectangle keeps its origin when no cell takes it.
            qgRect tried = rect;
            tried.m_X = k * m_Cell;
            tried.m_Y = r * m_Cell;
            if (Occupy(tried))
            {
                rect = tried;
                return true;
            }
        }
    }
    return false;
}

bool shdTexturePageGrid::Occupy(const qgRect& rect)
{
    if (m_Cell == 0)
        return false;
    const uint32_t column = CeilDiv(rect.m_X, m_Cell), row = CeilDiv(rect.m_Y, m_Cell);
    const uint32_t columns = CeilDiv(rect.m_Width, m_Cell), rows = CeilDiv(rect.m_Height, m_Cell);
    if (uint64_t(column) + columns > m_Columns || uint64_t(row) + rows > m_Rows)
        return false;
    // All cells are checked before the first is covered; a single pass doing both would leave a
    // refused rectangle half marked.
    for (uint32_t r = row; r < row + rows; ++r)
        for (uint32_t k = column; k < column + columns; ++k)
        {
            // An uncovered cell has at least its own side free each way, so 0 can only mean
            // covered.
            const Cell& cell = m_Cells[size_t(r) * m_Columns + k];
            if (cell.m_FreeWidth == 0 || cell.m_FreeHeight == 0)
                return false;
        }
    for (uint32_t r = row; r < row + rows; ++r)
        for (uint32_t k = column; k < column + columns; ++k)
            m_Cells[size_t(r) * m_Columns + k] = Cell{};
    return true;
}
