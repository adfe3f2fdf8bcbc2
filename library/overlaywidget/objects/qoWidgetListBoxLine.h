// qoWidgetListBoxLine: one line of a list box, a row of cell widgets, one per column.
#pragma once

#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>
#include <memory>

class qoWidget;

// The cells of one line, owned by the line and made when the line is built.
class qoWidgetListBoxLine
{
public:
    qoWidgetListBoxLine(uint32_t columns, int32_t line);
    ~qoWidgetListBoxLine();
    qoWidgetListBoxLine(const qoWidgetListBoxLine&) = delete;
    qoWidgetListBoxLine& operator=(const qoWidgetListBoxLine&) = delete;

    uint32_t GetCellCount() const { return static_cast<uint32_t>(m_Cells.size()); }
    // The cell widget of the column, or null outside the line.
    qoWidget* GetCell(int32_t column) const;
    // Nothing for a column outside the line.
    void SetCellText(int32_t column, const qkUniString& text);
    // The normal colour of every cell (0xAARRGGBB from the four channels).
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // The text style value of every cell whose value differs.
    void SetTextStyle(uint32_t style);

private:
    qkVector<std::unique_ptr<qoWidget>> m_Cells;
};
