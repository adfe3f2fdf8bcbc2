// pfDesktopListView: a list of rows in columns (report view) with one selected row, and what a person does to it.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The list holds its columns (name and width in pixels), its rows (one text per column) and the selected row
// (-1 for none; at most one). A person's clicks, double clicks, the return key and a column dragged wider reach
// the notification handler; the mouse handler sees a button first and may keep it from the list (the row is
// then not selected).
class pfDesktopListView final : public pfDesktopWindow
{
public:
    enum class Notify
    {
        Click,
        DoubleClick,
        RightClick,
        Return,
        ColumnResized,
        SelectionChanged,
    };
    // row and column: where the click was (-1 outside the rows), the row selected for Return, the column
    // resized for ColumnResized.
    using NotifyHandler = std::function<void(pfDesktopListView& list, Notify what, int32_t row, int32_t column)>;
    // A mouse button going down over a row (or -1): true keeps it from the list.
    using MouseHandler = std::function<bool(pfDesktopListView& list, pfDesktopButton button, bool doubleClick,
                                            int32_t row, int32_t column)>;

    // The pixel sizes the headless form lays rows out with (the view's own metrics stand in the wx form).
    enum : int32_t
    {
        HeaderHeight = 20,
        RowHeight = 17,
    };

    pfDesktopListView(pfDesktopWindow* parent, int32_t id, bool gridLines = true);

    void SetNotifyHandler(NotifyHandler handler) { m_NotifyHandler = std::move(handler); }
    void SetMouseHandler(MouseHandler handler) { m_MouseHandler = std::move(handler); }

    // Columns: inserted at index (at the end when beyond it); the index, -1 when refused.
    int32_t InsertColumn(int32_t index, const std::string& name, int32_t width);
    size_t GetColumnCount() const { return m_Columns.size(); }
    bool SetColumnWidth(size_t column, int32_t width);
    int32_t GetColumnWidth(size_t column) const;
    bool SetColumnName(size_t column, const std::string& name);
    std::string GetColumnName(size_t column) const;

    // Rows: inserted at index (at the end when beyond it or negative) with the first column's text; the index.
    int32_t InsertRow(int32_t index, const std::string& text);
    int32_t AddRow(const std::string& text) { return InsertRow(-1, text); }
    size_t GetRowCount() const { return m_Rows.size(); }
    bool SetItemText(size_t row, size_t column, const std::string& text);
    // The text of a cell ("" outside the list).
    std::string GetItemText(size_t row, size_t column) const;
    bool DeleteRow(size_t row);
    void DeleteAllRows();
    // A value the owner keeps with a row.
    bool SetRowData(size_t row, intptr_t data);
    intptr_t GetRowData(size_t row) const;

    int32_t GetSelection() const { return m_Selection; }
    // Selects a row (-1 for none); false for a row outside the list.
    bool Select(int32_t row);

    bool HasGridLines() const { return m_GridLines; }
    // The rows that fit in the list's height below its header.
    int32_t GetCountPerPage() const;
    // The rectangle of a row's cell in the list (column -1 for the whole row).
    pfDesktopRect GetCellRect(size_t row, int32_t column) const;

    // What a person does (the view, or a test headless).
    // A button over a cell: true when the mouse handler kept it.
    bool Click(int32_t row, int32_t column, pfDesktopButton button = pfDesktopButton::Left, bool doubleClick = false);
    void ResizeColumnByUser(size_t column, int32_t width);

    // Layer use: the view's selection and column changes, which it already shows.
    void ViewSelected(int32_t row);
    void ViewColumnWidth(size_t column, int32_t width);

    enum : uint32_t
    {
        ChangeColumns = 100,
        ChangeColumnWidth,
        ChangeRowInserted,
        ChangeRowDeleted,
        ChangeAllRows,
        ChangeCell,
        ChangeSelection,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
    bool OnKey(const pfDesktopKey& key) override;

private:
    struct Column
    {
        std::string m_Name;
        int32_t m_Width = 0;
    };
    struct Row
    {
        std::vector<std::string> m_Texts;
        intptr_t m_Data = 0;
    };

    void Notified(Notify what, int32_t row, int32_t column);

    std::vector<Column> m_Columns;
    std::vector<Row> m_Rows;
    int32_t m_Selection = -1;
    bool m_GridLines = true;
    NotifyHandler m_NotifyHandler;
    MouseHandler m_MouseHandler;
};
