// qoWidgetListBox: the list box control, rows of cells filled line by line or from a text.
#pragma once

#include "qkVector.h"
#include "qoWidget.h"

#include <cstdint>
#include <memory>

class qgColor;
class qoWidgetListBoxLine;

// A list box (TYPE 7): its lines in display order, each with one cell per column.
class qoWidgetListBox : public qoWidget
{
public:
    qoWidgetListBox();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetListBox>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    // The list's flag word: bit 0 line highlight, bit 1 cell highlight, bit 2 a separator under the first line
    // only, bit 3 a separator under every line.
    uint32_t GetListFlags() const { return m_ListFlags; }
    bool GetFirstLineSeparator() const { return (m_ListFlags & 4u) != 0; }
    bool GetLineSeparator() const { return (m_ListFlags & 8u) != 0; }
    // Each sets its bit and the other separator bit to the opposite.
    void SetFirstLineSeparator(bool on);
    void SetLineSeparator(bool on);
    int32_t GetScrollBarWidth() const { return m_ScrollBarWidth; }
    // The colours (0xAARRGGBB): separator, selected line, line highlight, cell highlight.
    uint32_t GetListColor(int32_t which) const { return which >= 0 && which < 4 ? m_Colors[which] : 0; }
    ~qoWidgetListBox() override;

    // Every line goes (the widgets of registered lines at the manager's next Process); no line is selected.
    void Reset();
    // Appends a line of cells of the type (plain widgets by default) and returns it: under the list's container
    // when it has one, else with cells of its own.
    qoWidgetListBoxLine* AddLine(int32_t cellType = Type_Widget);
    // The list's parts: the hidden container "LbCtnr" of the line widgets and the vertical scroll bar "LbVs"
    // (made only where a widget manager runs); a list with a text key then shows its localised text.
    void CreateParts() override;
    // Made by code, the list's scroll bar is 100 wide (a definition gives LB_VSCROLL_WIDTH).
    void SetCodeDefaults() override { m_ScrollBarWidth = 100; }
    qoWidget* GetContainer() const;
    qoWidget* GetScrollBar() const;
    // A list-cell section: lines appended up to the line, the cell's type made the given one; the line's
    // container, or null for a cell at or past the column count or a list without its container.
    qoWidget* PrepareCell(int32_t line, int32_t cell, int32_t type) override;
    // The line at the index, or null.
    qoWidgetListBoxLine* GetLine(int32_t index) const;
    int32_t GetNbLines() const { return static_cast<int32_t>(m_Lines.size()); }
    // One line per line of the text (split at line feeds), the text in column 0.
    void InsertText(const qkUniString& text);
    // Places every line under the one before it, each line height high, and its cells side by side.
    void LayoutLines();
    // The list's own text: Reset, then the text inserted.
    void SetText(const qkUniString& text) override;

    int32_t GetColumnCount() const { return m_ColumnCount; }
    void SetColumnCount(int32_t columns);
    void SetColumnWidth(int32_t column, float width);
    float GetLineHeight() const { return m_LineHeight; }
    void SetLineHeight(float height) { m_LineHeight = height; }
    int32_t GetSelectedLine() const { return m_SelectedLine; }
    void SetSelectedLine(int32_t line) { m_SelectedLine = line; }

private:
    static void DeclareProperties(qpPropertySet<qoWidgetListBox>& set);
    static qoClassPropertySet<qoWidgetListBox>& ClassSet();
    int32_t GetLineHeightProperty() const { return static_cast<int32_t>(m_LineHeight); }
    void SetLineHeightProperty(int32_t height) { m_LineHeight = static_cast<float>(height); }
    qkVector<int32_t> GetColumnWidthsProperty() const;
    void SetColumnWidthsProperty(const qkVector<int32_t>& widths);
    // The property's colour is written alone: no highlight or separator flag changes with it.
    qgColor GetSeparatorColorProperty() const;
    void SetSeparatorColorProperty(qgColor color);
    qgColor GetSelectedLineColorProperty() const;
    void SetSelectedLineColorProperty(qgColor color);
    qgColor GetLineHighlightColorProperty() const;
    void SetLineHighlightColorProperty(qgColor color);
    qgColor GetCellHighlightColorProperty() const;
    void SetCellHighlightColorProperty(qgColor color);

    int32_t m_ScrollBarWidth = 0;
    int32_t m_ContainerId = -1;
    int32_t m_ScrollBarId = -1;
    uint32_t m_ListFlags = 0;
    uint32_t m_Colors[4] = {0, 0, 0, 0};
    qkVector<std::unique_ptr<qoWidgetListBoxLine>> m_Lines;
    qkVector<float> m_ColumnWidths;
    int32_t m_ColumnCount = 1;
    float m_LineHeight = 16.0f;
    int32_t m_SelectedLine = -1;
};
