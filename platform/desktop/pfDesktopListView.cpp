// pfDesktopListView: the list's model of columns, rows and selection, and its wx list control.
#include "pfDesktopListView.h"

#include "pfDesktopWxView.h"

#include <wx/listctrl.h>

#include <algorithm>

namespace {

// Keeps columns, rows and one selected row in a model and mirrors them in a wx report list. A
// program's change is stored first and then sent through Changed, and ShowOwnChange reads the new
// state back from the model. What a person does comes the other way: the view's bindings call
// Click, ResizeColumnByUser or ViewSelected, which store it and tell the notification handler.
// Program calls such as Select and SetColumnWidth do not reach that handler.
class pfDesktopListViewView final : public pfDesktopWxView
{
public:
    pfDesktopListViewView(pfDesktopListView* model, wxListCtrl* list) : pfDesktopWxView(model, list), m_List(list)
    {
        BindInput(list);
        list->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { Mouse(event, pfDesktopButton::Left, false); });
        list->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { Mouse(event, pfDesktopButton::Left, true); });
        list->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { Mouse(event, pfDesktopButton::Right, false); });
        // Catches selections made without the mouse, such as with the arrow keys. After a press
        // that Click has handled, the event names the row already in m_Selection and ViewSelected
        // ignores it.
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
            event.Skip();
            if (m_Model != nullptr && !m_Applying)
                Model()->ViewSelected(static_cast<int32_t>(event.GetIndex()));
        });
        list->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
            event.Skip();
            const int column = event.GetColumn();
            if (m_Model != nullptr && column >= 0)
                CallAfterDrag(column);
        });
        ShowAll();
        ApplyCommon();
    }

    // Runs after the model has changed. Single rows and cells are patched, while a column added or
    // renamed rebuilds the whole control.
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        const pfDesktopListView* model = Model();
        switch (what)
        {
        case pfDesktopListView::ChangeColumns:
        case pfDesktopListView::ChangeAllRows:
            ShowAll();
            break;
        case pfDesktopListView::ChangeColumnWidth:
            m_List->SetColumnWidth(first, model->GetColumnWidth(static_cast<size_t>(first)));
            break;
        case pfDesktopListView::ChangeRowInserted:
            m_List->InsertItem(first, pfDesktopToWx(model->GetItemText(static_cast<size_t>(first), 0)));
            ShowRow(first);
            break;
        case pfDesktopListView::ChangeRowDeleted:
            m_List->DeleteItem(first);
            break;
        case pfDesktopListView::ChangeCell:
            // SetItemText accepts column 0 even when the list has no columns yet, so the control
            // may have no such cell to write.
            if (first < m_List->GetItemCount() && second < m_List->GetColumnCount())
                m_List->SetItem(
                    first, second,
                    pfDesktopToWx(model->GetItemText(static_cast<size_t>(first), static_cast<size_t>(second))));
            break;
        case pfDesktopListView::ChangeSelection:
            ShowSelection();
            break;
        default:
            return false;
        }
        return true;
    }

private:
    pfDesktopListView* Model() const { return static_cast<pfDesktopListView*>(m_Model); }

    void CallAfterDrag(int column)
    {
        // The header's width is final only once the drag's own handling is over.
        m_List->CallAfter([this, column]() {
            // This runs later from the event loop, when the model may be gone or the column
            // removed, so both are checked again.
            if (m_Model != nullptr && column < m_List->GetColumnCount())
                Model()->ResizeColumnByUser(static_cast<size_t>(column), m_List->GetColumnWidth(column));
        });
    }

    // Turns a press into a row and a column and offers it to Click. A true answer leaves the event
    // unskipped, so the native control does not handle the press or select the row.
    void Mouse(wxMouseEvent& event, pfDesktopButton button, bool doubleClick)
    {
        if (m_Model == nullptr)
        {
            event.Skip();
            return;
        }
        int flags = 0;
        const long row = m_List->HitTest(event.GetPosition(), flags);
        int32_t column = -1;
        int x = event.GetPosition().x + m_List->GetScrollPos(wxHORIZONTAL);
        // Takes each width off x from the left. With widths 100 and 50, x = 120 fails 120 < 100,
        // becomes 20, and 20 < 50 gives column 1. Past the last column the result stays -1.
        for (int c = 0; c < m_List->GetColumnCount(); ++c)
        {
            const int width = m_List->GetColumnWidth(c);
            if (x < width)
            {
                column = c;
                break;
            }
            x -= width;
        }
        if (Model()->Click(static_cast<int32_t>(row), column, button, doubleClick))
            return;
        event.Skip();
    }

    // Columns go in before rows because ShowRow writes into columns that must already exist. The
    // selection comes last because ClearAll has removed the items that carried it.
    void ShowAll()
    {
        const pfDesktopListView* model = Model();
        m_List->ClearAll();
        for (size_t c = 0; c < model->GetColumnCount(); ++c)
            m_List->InsertColumn(static_cast<long>(c), pfDesktopToWx(model->GetColumnName(c)), wxLIST_FORMAT_LEFT,
                                 model->GetColumnWidth(c));
        for (size_t r = 0; r < model->GetRowCount(); ++r)
        {
            m_List->InsertItem(static_cast<long>(r), pfDesktopToWx(model->GetItemText(r, 0)));
            ShowRow(static_cast<int32_t>(r));
        }
        ShowSelection();
    }

    void ShowRow(int32_t row)
    {
        const pfDesktopListView* model = Model();
        for (size_t c = 1; c < model->GetColumnCount(); ++c)
            m_List->SetItem(row, static_cast<int>(c), pfDesktopToWx(model->GetItemText(static_cast<size_t>(row), c)));
    }

    void ShowSelection()
    {
        const int32_t selection = Model()->GetSelection();
        for (long r = 0; r < m_List->GetItemCount(); ++r)
            m_List->SetItemState(r, r == selection ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        if (selection >= 0)
            m_List->EnsureVisible(selection);
    }

    wxListCtrl* m_List;
};

} // namespace

pfDesktopListView::pfDesktopListView(pfDesktopWindow* parent, int32_t id, bool gridLines)
    : pfDesktopWindow(parent, id), m_GridLines(gridLines)
{
    // Belongs here and not in the base constructor, where a virtual call would not yet reach this
    // class's MakeView, which reads m_GridLines.
    Realise();
}

pfDesktopView* pfDesktopListView::MakeView(pfDesktopView* parentView)
{
    long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN;
    if (m_GridLines)
        style |= wxLC_HRULES | wxLC_VRULES;
    auto* list =
        new wxListCtrl(parentView->GetWxWindow(), pfDesktopWxId(GetId()), wxDefaultPosition, wxDefaultSize, style);
    return new pfDesktopListViewView(this, list);
}

// A negative index is refused. Width is floored at 0, since wx takes -1 as a request for automatic
// sizing.
int32_t pfDesktopListView::InsertColumn(int32_t index, const std::string& name, int32_t width)
{
    if (index < 0)
        return -1;
    const size_t at = std::min(static_cast<size_t>(index), m_Columns.size());
    m_Columns.insert(m_Columns.begin() + static_cast<ptrdiff_t>(at), Column{name, std::max(width, 0)});
    // Keeps texts under their own columns: a column inserted at 1 turns {a, b} into {a, empty, b}.
    // A row holding only {a} stays short, because GetItemText reads missing cells as empty.
    for (Row& row : m_Rows)
        if (row.m_Texts.size() > at)
            row.m_Texts.insert(row.m_Texts.begin() + static_cast<ptrdiff_t>(at), std::string());
    Changed(ChangeColumns);
    return static_cast<int32_t>(at);
}

bool pfDesktopListView::SetColumnWidth(size_t column, int32_t width)
{
    if (column >= m_Columns.size())
        return false;
    m_Columns[column].m_Width = std::max(width, 0);
    Changed(ChangeColumnWidth, static_cast<int32_t>(column));
    return true;
}

int32_t pfDesktopListView::GetColumnWidth(size_t column) const
{
    return column < m_Columns.size() ? m_Columns[column].m_Width : 0;
}

bool pfDesktopListView::SetColumnName(size_t column, const std::string& name)
{
    if (column >= m_Columns.size())
        return false;
    m_Columns[column].m_Name = name;
    Changed(ChangeColumns);
    return true;
}

std::string pfDesktopListView::GetColumnName(size_t column) const
{
    return column < m_Columns.size() ? m_Columns[column].m_Name : std::string();
}

int32_t pfDesktopListView::InsertRow(int32_t index, const std::string& text)
{
    const size_t at = index < 0 ? m_Rows.size() : std::min(static_cast<size_t>(index), m_Rows.size());
    Row row;
    row.m_Texts.push_back(text);
    m_Rows.insert(m_Rows.begin() + static_cast<ptrdiff_t>(at), std::move(row));
    // The selection follows its row: inserting at 1 with row 2 selected makes it 3, while
    // inserting at 3 leaves it at 2.
    if (m_Selection >= static_cast<int32_t>(at))
        ++m_Selection;
    Changed(ChangeRowInserted, static_cast<int32_t>(at));
    return static_cast<int32_t>(at);
}

// A row stores only the texts set so far, so writing column 3 of a row with one text grows it to
// four, the gap filled with empty strings.
bool pfDesktopListView::SetItemText(size_t row, size_t column, const std::string& text)
{
    if (row >= m_Rows.size() || column >= std::max<size_t>(m_Columns.size(), 1))
        return false;
    std::vector<std::string>& texts = m_Rows[row].m_Texts;
    if (texts.size() <= column)
        texts.resize(column + 1);
    texts[column] = text;
    Changed(ChangeCell, static_cast<int32_t>(row), static_cast<int32_t>(column));
    return true;
}

std::string pfDesktopListView::GetItemText(size_t row, size_t column) const
{
    if (row >= m_Rows.size() || column >= m_Rows[row].m_Texts.size())
        return std::string();
    return m_Rows[row].m_Texts[column];
}

bool pfDesktopListView::DeleteRow(size_t row)
{
    if (row >= m_Rows.size())
        return false;
    m_Rows.erase(m_Rows.begin() + static_cast<ptrdiff_t>(row));
    const int32_t index = static_cast<int32_t>(row);
    // Deleting the selected row leaves none selected, and the notification handler is not told.
    // Deleting a row above it shifts the number: 4 becomes 3 when row 1 goes.
    if (m_Selection == index)
        m_Selection = -1;
    else if (m_Selection > index)
        --m_Selection;
    Changed(ChangeRowDeleted, index);
    return true;
}

void pfDesktopListView::DeleteAllRows()
{
    m_Rows.clear();
    m_Selection = -1;
    Changed(ChangeAllRows);
}

bool pfDesktopListView::SetRowData(size_t row, intptr_t data)
{
    if (row >= m_Rows.size())
        return false;
    m_Rows[row].m_Data = data;
    return true;
}

intptr_t pfDesktopListView::GetRowData(size_t row) const
{
    return row < m_Rows.size() ? m_Rows[row].m_Data : 0;
}

bool pfDesktopListView::Select(int32_t row)
{
    if (row < -1 || row >= static_cast<int32_t>(m_Rows.size()))
        return false;
    if (row == m_Selection)
        return true;
    m_Selection = row;
    Changed(ChangeSelection);
    return true;
}

// Counts whole rows only: height 199 gives (199 - 20) / 17 = 10. A height below the header's can
// make the quotient negative, which is raised to 0.
int32_t pfDesktopListView::GetCountPerPage() const
{
    return std::max<int32_t>((GetRect().m_Height - HeaderHeight) / RowHeight, 0);
}

// With widths 100 and 50, row 2 and column 1 give x 100, y 20 + 2 * 17 = 54 and width 50. A column
// past the last gives the full row, as -1 does: x 0, width 150. Scrolling is not taken into
// account.
pfDesktopRect pfDesktopListView::GetCellRect(size_t row, int32_t column) const
{
    pfDesktopRect rect;
    rect.m_Y = HeaderHeight + static_cast<int32_t>(row) * RowHeight;
    rect.m_Height = RowHeight;
    int32_t x = 0;
    for (size_t c = 0; c < m_Columns.size(); ++c)
    {
        if (column >= 0 && static_cast<int32_t>(c) == column)
        {
            rect.m_X = x;
            rect.m_Width = m_Columns[c].m_Width;
            return rect;
        }
        x += m_Columns[c].m_Width;
    }
    rect.m_X = 0;
    rect.m_Width = x;
    return rect;
}

// The mouse handler is asked before anything is stored, so its true leaves selection and
// notifications untouched. Otherwise SelectionChanged goes out before Click, DoubleClick or
// RightClick, whose handler can then already find the new row selected. A middle button selects
// nothing and notifies nobody, and a press off the rows keeps the old selection.
bool pfDesktopListView::Click(int32_t row, int32_t column, pfDesktopButton button, bool doubleClick)
{
    if (row >= static_cast<int32_t>(m_Rows.size()))
        row = -1;
    if (m_MouseHandler && m_MouseHandler(*this, button, doubleClick, row, column))
        return true;
    if (row >= 0 && button != pfDesktopButton::Middle && row != m_Selection)
    {
        m_Selection = row;
        Changed(ChangeSelection);
        Notified(Notify::SelectionChanged, row, column);
    }
    if (button == pfDesktopButton::Right)
        Notified(Notify::RightClick, row, column);
    else if (button == pfDesktopButton::Left)
        Notified(doubleClick ? Notify::DoubleClick : Notify::Click, row, column);
    return false;
}

void pfDesktopListView::ResizeColumnByUser(size_t column, int32_t width)
{
    if (column >= m_Columns.size())
        return;
    m_Columns[column].m_Width = std::max(width, 0);
    Changed(ChangeColumnWidth, static_cast<int32_t>(column));
    Notified(Notify::ColumnResized, -1, static_cast<int32_t>(column));
}

// Stores without Changed, since the control already shows the row. The test against m_Selection
// stops a second SelectionChanged after Click has reported the same row. The column is -1 because
// a selection made this way has no cell.
void pfDesktopListView::ViewSelected(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(m_Rows.size()) || row == m_Selection)
        return;
    m_Selection = row;
    Notified(Notify::SelectionChanged, row, -1);
}

void pfDesktopListView::ViewColumnWidth(size_t column, int32_t width)
{
    if (column < m_Columns.size())
        m_Columns[column].m_Width = std::max(width, 0);
}

// Return is reported even when nothing is selected, with row -1. Key releases and other keys give
// false.
bool pfDesktopListView::OnKey(const pfDesktopKey& key)
{
    if (key.m_Kind == pfDesktopKeyKind::Down && key.m_Code == pfDK_RETURN)
    {
        Notified(Notify::Return, m_Selection, -1);
        return true;
    }
    return false;
}

void pfDesktopListView::Notified(Notify what, int32_t row, int32_t column)
{
    if (m_NotifyHandler)
        m_NotifyHandler(*this, what, row, column);
}
