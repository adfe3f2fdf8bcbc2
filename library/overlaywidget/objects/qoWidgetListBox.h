// qoWidgetListBox: the list box control, rows of cells filled line by line or from a word-wrapped text.
#pragma once

#include "qkVector.h"
#include "qoWidget.h"
#include "qoWidgetVScrollBar.h"

#include <cstdint>
#include <memory>

class qgColor;
class qgFontDx;
class qoWidgetListBoxLine;

// A list box (TYPE 7): its lines in display order, each with one cell per column, inside the hidden container
// "LbCtnr" and scrolled by the vertical scroll bar "LbVs". The list lays out, updates and draws the cells of the
// lines it shows itself; it highlights the line or cell under the mouse, keeps a selected line and cell and draws
// separators.
class qoWidgetListBox : public qoWidget
{
public:
    // Bits of the list's flag word.
    enum ListFlag : uint32_t
    {
        List_HighlightLine = 1u << 0,
        List_HighlightCell = 1u << 1,
        List_FirstLineSeparator = 1u << 2,
        List_LineSeparator = 1u << 3,
        List_Text = 1u << 5,
    };
    // The colours' slots.
    enum ListColor : int32_t
    {
        Color_Separator = 0,
        Color_SelectedLine = 1,
        Color_LineHighlight = 2,
        Color_CellHighlight = 3,
    };
    // The most columns a definition may give.
    static constexpr int32_t s_MaxColumns = 64;

    qoWidgetListBox();
    ~qoWidgetListBox() override;

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetListBox>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    uint32_t GetListFlags() const { return m_ListFlags; }
    bool GetFirstLineSeparator() const { return (m_ListFlags & List_FirstLineSeparator) != 0; }
    bool GetLineSeparator() const { return (m_ListFlags & List_LineSeparator) != 0; }
    bool IsTextList() const { return (m_ListFlags & List_Text) != 0; }
    // Each sets its bit and the other separator bit to the opposite.
    void SetFirstLineSeparator(bool on);
    void SetLineSeparator(bool on);
    int32_t GetScrollBarWidth() const { return m_ScrollBarWidth; }
    void SetScrollBarWidth(int32_t width) { m_ScrollBarWidth = width; }
    // The colours (0xAARRGGBB) by slot; the setters of the separator and highlight colours set their bits.
    uint32_t GetListColor(int32_t which) const { return which >= 0 && which < 4 ? m_Colors[which] : 0; }
    void SetSeparatorColor(uint32_t color);
    void SetSelectedLineColor(uint32_t color) { m_Colors[Color_SelectedLine] = color; }
    void SetLineHighlightColor(uint32_t color);
    void SetCellHighlightColor(uint32_t color);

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
    qoWidgetVScrollBar* GetScrollBar() const;
    // The scroll bar.
    qoWidget* GetLinkedWidget() const;
    // A list-cell section: lines appended up to the line, the cell's type made the given one; the line's
    // container, or null for a cell at or past the column count or a list without its container.
    qoWidget* PrepareCell(int32_t line, int32_t cell, int32_t type) override;
    // The line at the index, or null.
    qoWidgetListBoxLine* GetLine(int32_t index) const;
    int32_t GetNbLines() const { return static_cast<int32_t>(m_Lines.size()); }
    // The text word-wrapped into column 0 with the list's own font, text height and colour.
    void InsertText(const qkUniString& text);
    // The text word-wrapped into lines of the column (a text list from then on): words are measured with the font
    // of the font bank's index (none: every word 0 wide), which every new cell gets with the height and colour.
    void InsertTextEx(const qkUniString& text, int32_t column, int32_t font, uint32_t textHeight, uint32_t color);
    // Places the lines from the first visible one down (those above at negative offsets), each a line high.
    void ScrollLayout();
    // The list's own text: Reset, then the text inserted.
    void SetText(const qkUniString& text) override;
    // The lines a window of the list's height holds, and how many of them are drawn from the first visible one.
    int32_t GetVisibleLineCount() const;
    int32_t GetDrawnLineCount() const;

    int32_t GetColumnCount() const { return m_ColumnCount; }
    // The count (at least 1) and as many zero widths.
    void SetColumnCount(int32_t columns);
    void SetColumnWidth(int32_t column, float width);
    float GetColumnWidth(int32_t column) const;
    float GetLineHeight() const { return m_LineHeight; }
    void SetLineHeight(float height) { m_LineHeight = height; }
    int32_t GetSelectedLine() const { return m_SelectedLine; }
    void SetSelectedLine(int32_t line) { m_SelectedLine = line; }
    int32_t GetSelectedCell() const { return m_SelectedCell; }
    void SetSelectedCell(int32_t cell) { m_SelectedCell = cell; }
    int32_t GetFirstVisibleLine() const { return m_FirstVisible; }
    // The column whose span holds the x offset from the list's left edge (the last one beyond them; -1 left of
    // the list).
    int32_t ColumnAt(float offset) const;

    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // Nothing for a list not saved or for the combo box's own list "CbLb".
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    void CopyFromTemplate(const qoWidget& source) override;
    void SetSize(float width, float height) override;
    // Lays the scroll bar and the container out.
    void Changed() override;
    // The first visible line from the scroll bar, its range from the lines, the layout and the shown cells'
    // update, then the base.
    void UpdateHighlightAndFocus(bool highlight, bool focus) override;
    // The highlights, the selection, the separators and the shown cells after the base drawing.
    void Draw() override;
    void DrawOverOwnContents() override;
    // The wheel scrolls the list anywhere over it.
    void OnMouseMove(const qoMouseState& state) override;
    bool OnMouseButtonDown(int32_t button, const qoMouseState& state) override;
    bool OnMouseButtonUp(int32_t button, const qoMouseState& state) override;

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
    // A line for InsertTextEx: its cell of the column takes the font, height and colour.
    qoWidget* AddTextLine(int32_t column, int32_t font, uint32_t textHeight, uint32_t color);
    float ScrollBarPixels() const;

    int32_t m_ScrollBarWidth = 0;
    int32_t m_ContainerId = -1;
    int32_t m_ScrollBarId = -1;
    uint32_t m_ListFlags = 0;
    uint32_t m_Colors[4] = {0, 0, 0, 0};
    qkVector<std::unique_ptr<qoWidgetListBoxLine>> m_Lines;
    qkVector<float> m_ColumnWidths;
    int32_t m_ColumnCount = 1;
    float m_LineHeight = -1.0f;
    int32_t m_FirstVisible = 0;
    int32_t m_LaidOutFirst = -1;
    int32_t m_SelectedLine = -1;
    int32_t m_SelectedCell = -1;
};
