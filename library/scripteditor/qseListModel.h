// qseListModel: the state of one list of the script editor: columns, rows, selection and place.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

// A rectangle of the editor window, in pixels.
struct qseRect
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// A report-mode list with single selection, as the editor's views and output list are. Tests read it; a
// view shows it, rebuilding its rows when the revision changes.
class qseListModel
{
public:
    struct Column
    {
        qkString m_Name;
        int32_t m_Width = 64;
    };

    void AddColumn(const char* name);
    void SetColumnWidth(uint32_t column, int32_t width);
    const qkVector<Column>& GetColumns() const { return m_Columns; }

    // Appends a row with column 0 set; its index.
    uint32_t AddRow(const char* text);
    void SetItemText(uint32_t row, uint32_t column, const char* text);
    // Empty for a row or column that does not exist.
    const qkString& GetItemText(uint32_t row, uint32_t column) const;
    void DeleteRow(uint32_t row);
    void Clear();
    uint32_t GetRowCount() const { return static_cast<uint32_t>(m_Rows.size()); }

    // The selected row, -1 for none.
    void Select(int32_t row);
    int32_t GetSelection() const { return m_Selection; }

    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    void SetRect(const qseRect& rect);
    const qseRect& GetRect() const { return m_Rect; }
    void SetGridLines(bool on) { m_GridLines = on; }
    bool HasGridLines() const { return m_GridLines; }

    // Set by a click on a row (the editor handles it at its next timer tick).
    bool m_Clicked = false;

    uint64_t GetRevision() const { return m_Revision; }

private:
    qkVector<Column> m_Columns;
    qkVector<qkVString> m_Rows;
    int32_t m_Selection = -1;
    bool m_Visible = true;
    bool m_GridLines = false;
    qseRect m_Rect;
    uint64_t m_Revision = 0;
};
