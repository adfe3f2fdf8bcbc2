// qoWidgetListBox: the list box control, rows of cells filled line by line or from a text.
#pragma once

#include "qkVector.h"
#include "qoWidget.h"

#include <cstdint>
#include <memory>

class qoWidgetListBoxLine;

// A list box (TYPE 7): its lines in display order, each with one cell per column.
class qoWidgetListBox : public qoWidget
{
public:
    qoWidgetListBox();
    ~qoWidgetListBox() override;

    // Every line goes; no line is selected.
    void Reset();
    // Appends an empty line and returns it.
    qoWidgetListBoxLine* AddLine();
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
    qkVector<std::unique_ptr<qoWidgetListBoxLine>> m_Lines;
    qkVector<float> m_ColumnWidths;
    int32_t m_ColumnCount = 1;
    float m_LineHeight = 16.0f;
    int32_t m_SelectedLine = -1;
};
