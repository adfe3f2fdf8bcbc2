// qoWidgetListBoxLine: one line of a list box, a row of cell widgets, one per column.
#pragma once

#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>
#include <memory>

class qoWidget;
class qoWidgetListBox;

// The cells of one line. Under a list box that has its container, the line is a hidden widget "Cntr%d" of the
// container and each cell a registered widget "L%di%d" below it (the manager's registry owns them; the line
// holds their ids). Without a container (no widget manager, or before the list made its parts) the line owns
// plain cell widgets of its own.
class qoWidgetListBoxLine
{
public:
    // Cells of its own.
    qoWidgetListBoxLine(uint32_t columns, int32_t line);
    // Cells of the type (a plain widget for a type without a class) under a new line container of the list's
    // container.
    qoWidgetListBoxLine(uint32_t columns, int32_t line, qoWidget* container, int32_t cellType);
    ~qoWidgetListBoxLine();
    qoWidgetListBoxLine(const qoWidgetListBoxLine&) = delete;
    qoWidgetListBoxLine& operator=(const qoWidgetListBoxLine&) = delete;

    uint32_t GetCellCount() const;
    // The cell widget of the column, or null outside the line.
    qoWidget* GetCell(int32_t column) const;
    // The line's container widget ("Cntr%d"), null for a line with cells of its own.
    qoWidget* GetContainer() const;
    // Nothing for a column outside the line.
    void SetCellText(int32_t column, const qkUniString& text);
    // The normal colour of every cell (0xAARRGGBB from the four channels).
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // The text style value of every cell whose value differs.
    void SetTextStyle(uint32_t style);
    // The cell of the column becomes a new widget of the type in the same place, with the same name and id;
    // the old one is destroyed at the manager's next Process. False outside the line or for a line with cells
    // of its own.
    bool ReplaceCellType(int32_t column, int32_t type);
    // Queues the line's container, with its cells, for deletion at the manager's next Process.
    void DeleteWidgets();
    // The line's rectangle at the offset below the list's top, a line high and as wide as the list's container;
    // each cell side by side by the column widths (moved only when its place lies in the line and differs),
    // resized when its size differs. Cells of its own are placed the same way from the list's corner.
    void SetPosition(const qoWidgetListBox& list, float offset, float lineHeight);
    // The first count cells get the update without highlight or focus.
    void UpdateCells(int32_t count);
    // The visible ones of the first count cells are drawn.
    void DrawCells(int32_t count);

    // A cell widget of the type under the parent, named "L%di%d", visible, enabled and not saved, just in front
    // of the parent; a button starts up with its flags cleared, any type without a class gives a plain widget.
    static qoWidget* CreateCell(qoWidget* parent, int32_t type, int32_t line, int32_t column);

private:
    qkVector<std::unique_ptr<qoWidget>> m_Cells;
    qkVector<int32_t> m_CellIds;
    int32_t m_ContainerId = -1;
};
