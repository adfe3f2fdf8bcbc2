// qseListModel: rows and columns of one list of the script editor.
#include "qseListModel.h"

// Keeps a list's columns, rows and selection, and raises m_Revision when they change, so a view
// can compare numbers to know when to rebuild. A row holds only the cells set so far, so writing
// pads it and reading checks its length.
void qseListModel::AddColumn(const char* name)
{
    m_Columns.push_back({qkString(name), 64});
    ++m_Revision;
}

void qseListModel::SetColumnWidth(uint32_t column, int32_t width)
{
    if (column < m_Columns.size() && m_Columns[column].m_Width != width)
    {
        m_Columns[column].m_Width = width;
        ++m_Revision;
    }
}

uint32_t qseListModel::AddRow(const char* text)
{
    qkVString row;
    row.emplace_back(text);
    m_Rows.push_back(row);
    ++m_Revision;
    return GetRowCount() - 1;
}

void qseListModel::SetItemText(uint32_t row, uint32_t column, const char* text)
{
    if (row >= m_Rows.size() || column >= 16)
        return;
    qkVString& items = m_Rows[row];
    // A new row has one cell, so setting column 3 appends three empty ones first. The limit of 16
    // columns bounds this growth.
    while (items.size() <= column)
        items.emplace_back("");
    items[column] = text;
    ++m_Revision;
}

const qkString& qseListModel::GetItemText(uint32_t row, uint32_t column) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const qkString s_Empty;
    if (row >= m_Rows.size() || column >= m_Rows[row].size())
        return s_Empty;
    return m_Rows[row][column];
}

void qseListModel::DeleteRow(uint32_t row)
{
    if (row >= m_Rows.size())
        return;
    m_Rows.erase(m_Rows.begin() + row);
    // The selection stays on the same row: with row 5 selected, deleting row 2 makes it 4, and
    // deleting row 5 leaves none.
    if (m_Selection == static_cast<int32_t>(row))
        m_Selection = -1;
    else if (m_Selection > static_cast<int32_t>(row))
        --m_Selection;
    ++m_Revision;
}

void qseListModel::Clear()
{
    m_Rows.clear();
    m_Selection = -1;
    ++m_Revision;
}

void qseListModel::Select(int32_t row)
{
    m_Selection = row >= 0 && row < static_cast<int32_t>(GetRowCount()) ? row : -1;
    ++m_Revision;
}

void qseListModel::SetVisible(bool visible)
{
    if (m_Visible != visible)
    {
        m_Visible = visible;
        ++m_Revision;
    }
}

void qseListModel::SetRect(const qseRect& rect)
{
    m_Rect = rect;
    ++m_Revision;
}
