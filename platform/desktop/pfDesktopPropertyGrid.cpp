// pfDesktopPropertyGrid: the name and value grid's model and its view on wx's property grid.
#include "pfDesktopPropertyGrid.h"

#include "pfDesktopWxView.h"

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <algorithm>

namespace {

// A file row: its button asks the owner for the edit (the owner shows the file dialog), and the value is the
// text the owner sets.
class pfDesktopFileProperty final : public wxEditorDialogProperty
{
public:
    // The row index is fixed here. It stays right because ShowRows builds new properties whenever
    // the rows change.
    pfDesktopFileProperty(const wxString& label, pfDesktopPropertyGrid* grid, size_t row)
        : wxEditorDialogProperty(label, wxPG_LABEL), m_Grid(grid), m_Row(row)
    {
        // Starts as an empty text; ShowValue puts the row's text in once the property is in the
        // grid.
        SetValue(wxString());
    }
    wxString ValueToString(wxVariant& value, int) const override { return value.GetString(); }
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        variant = text;
        return true;
    }
    // Cuts the link to the model, so that a button press which still arrives does nothing. The
    // view calls it before the properties go.
    void Forget() { m_Grid = nullptr; }

protected:
    // wx's dialog properties have no editor class of their own (only their derived classes name one): without
    // this the row would show a bare text field, and no button to choose a file with.
    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }
    bool DisplayEditorDialog(wxPropertyGrid*, wxVariant&) override
    {
        if (m_Grid != nullptr)
            m_Grid->PressButton(m_Row);
        // False tells wx that the dialog changed nothing. A new text comes back only through the
        // owner, by SetRowValue and the ChangeRowValue update.
        return false;
    }

private:
    pfDesktopPropertyGrid* m_Grid;
    size_t m_Row;
};

// Turns wx's grid events into the model's Click, typing and choice calls, and the model's changes
// into wx properties. Property i in m_Properties shows model row i, and both directions rely on
// that match. m_Applying marks changes the view makes itself, which must not come back as a
// person's actions.
class pfDesktopPropertyGridView final : public pfDesktopWxView
{
public:
    pfDesktopPropertyGridView(pfDesktopPropertyGrid* model, wxPropertyGrid* grid)
        : pfDesktopWxView(model, grid), m_Grid(grid)
    {
        BindInput(grid);
        grid->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) {
            event.Skip();
            const int32_t row = RowOf(event.GetProperty());
            if (m_Model == nullptr || m_Applying || row < 0)
                return;
            // Another row chosen while one is edited ends that edit as a focus loss would.
            if (Model()->GetEditor() != pfDesktopPropertyGrid::Editor::None && Model()->GetEditorRow() != row)
                Model()->EditorLosesFocus();
            // wx's grid opens a row's editor as soon as the row is chosen, which is the click in its value; a
            // file row's value is its button, so choosing that row only selects it.
            const pfDesktopPropertyGrid::Row* data = Model()->GetRow(static_cast<size_t>(row));
            const bool file = data != nullptr && data->m_Kind == pfDesktopPropertyGrid::Kind::File;
            // The column tells the owner what was meant: 0 for the name, 1 for the value.
            Model()->Click(row, file ? 0 : 1);
        });
        // A right click on no known property gives row -1, which the model still reports.
        grid->Bind(wxEVT_PG_RIGHT_CLICK, [this](wxPropertyGridEvent& event) {
            if (m_Model != nullptr)
                Model()->Click(RowOf(event.GetProperty()), 0, pfDesktopButton::Right);
        });
        // wx has already accepted the new value here. It is replayed on the model as a person's
        // edit, so the owner gets the same events as from the model's own editor calls.
        grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
            const int32_t row = RowOf(event.GetProperty());
            if (m_Model == nullptr || m_Applying || row < 0)
                return;
            // With no model editor on this row, a click in the value gives the owner the chance to
            // open one. The kind of editor is therefore read again below, after the handler has
            // run; if none was opened, the edit is dropped and the old value is shown again.
            if (Model()->GetEditor() == pfDesktopPropertyGrid::Editor::None || Model()->GetEditorRow() != row)
                Model()->Click(row, 1);
            if (Model()->GetEditor() == pfDesktopPropertyGrid::Editor::Choice)
                Model()->ChooseInEditor(static_cast<int32_t>(event.GetProperty()->GetChoiceSelection()));
            else if (Model()->GetEditor() == pfDesktopPropertyGrid::Editor::Text)
            {
                // The whole text goes in before the return key, because the owner reads
                // GetEditorText when EditorReturn reaches it.
                Model()->TypeInEditor(pfDesktopFromWx(event.GetProperty()->GetValueAsString()));
                Model()->PressEditorKey(pfDK_RETURN);
            }
            // The owner may have changed the value it was given (a number kept within its bounds).
            ShowValueLater(row);
        });
        grid->Bind(wxEVT_PG_COL_DRAGGING, [this](wxPropertyGridEvent& event) {
            event.Skip();
            if (m_Model != nullptr)
                Model()->ResizeNameColumn(m_Grid->GetSplitterPosition());
        });
        ShowRows();
        ApplyCommon();
    }

    void Detach() override
    {
        // The grid deletes its properties before its client object (this view) goes: forget them now.
        for (wxPGProperty* property : m_Properties)
            if (auto* file = dynamic_cast<pfDesktopFileProperty*>(property))
                file->Forget();
        m_Properties.clear();
        pfDesktopWxView::Detach();
    }

    // For ChangeRowValue and ChangeSelection, first is the row. False means the change is not one
    // of the grid's own.
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t) override
    {
        switch (what)
        {
        case pfDesktopPropertyGrid::ChangeRows:
            ShowRows();
            break;
        case pfDesktopPropertyGrid::ChangeRowValue:
            ShowValue(first);
            break;
        case pfDesktopPropertyGrid::ChangeColumns:
            // Width 0 means that no width was set, and leaves wx's splitter where it is.
            if (Model()->GetNameWidth() > 0)
                m_Grid->SetSplitterPosition(Model()->GetNameWidth());
            break;
        case pfDesktopPropertyGrid::ChangeSelection:
            if (first >= 0 && static_cast<size_t>(first) < m_Properties.size())
                m_Grid->SelectProperty(m_Properties[static_cast<size_t>(first)], false);
            break;
        // Nothing to show: wx's grid opens and closes its own editor as rows are chosen.
        case pfDesktopPropertyGrid::ChangeEditor:
            break;
        default:
            return false;
        }
        return true;
    }

private:
    pfDesktopPropertyGrid* Model() const { return static_cast<pfDesktopPropertyGrid*>(m_Model); }

    // Finds the row by the property's address, and gives -1 for null or for a property that is not
    // in the list.
    int32_t RowOf(wxPGProperty* property) const
    {
        const auto found = std::find(m_Properties.begin(), m_Properties.end(), property);
        return found == m_Properties.end() ? -1 : static_cast<int32_t>(found - m_Properties.begin());
    }

    void ShowValueLater(int32_t row)
    {
        // Waits until wx has finished the change event, since setting the value inside it would
        // interfere with the edit being completed. The model may be detached by the time this
        // runs, hence the check for null.
        m_Grid->CallAfter([this, row]() {
            if (m_Model == nullptr)
                return;
            m_Applying = true;
            ShowValue(row);
            m_Applying = false;
        });
    }

    void ShowValue(int32_t row)
    {
        // A negative row becomes a huge size_t in the cast, so GetRow answers null for it as it
        // does for a row past the end.
        const pfDesktopPropertyGrid::Row* data = Model()->GetRow(static_cast<size_t>(row));
        if (data == nullptr || static_cast<size_t>(row) >= m_Properties.size())
            return;
        wxPGProperty* property = m_Properties[static_cast<size_t>(row)];
        if (data->m_Kind == pfDesktopPropertyGrid::Kind::Choice)
        {
            // An enum property holds the index of its choice, not the text: with the choices "Low"
            // and "High", the value "High" sets 1. A value that is not among the choices leaves
            // the property as it was.
            const auto found = std::find(data->m_Choices.begin(), data->m_Choices.end(), data->m_Value);
            if (found != data->m_Choices.end())
                property->SetValue(static_cast<long>(found - data->m_Choices.begin()));
        }
        else
            property->SetValue(pfDesktopToWx(data->m_Value));
        m_Grid->RefreshProperty(property);
    }

    // Rebuilds the whole grid from the model, so no wxPGProperty pointer may be kept across a
    // ChangeRows update.
    void ShowRows()
    {
        for (wxPGProperty* property : m_Properties)
            if (auto* file = dynamic_cast<pfDesktopFileProperty*>(property))
                file->Forget();
        // Clear deletes the properties, so the pointers in m_Properties are dead from here until
        // the list is emptied.
        m_Grid->Clear();
        m_Properties.clear();
        for (size_t r = 0; r < Model()->GetRowCount(); ++r)
        {
            const pfDesktopPropertyGrid::Row& row = *Model()->GetRow(r);
            // Names may repeat; each property gets a name of its own.
            const wxString label = pfDesktopToWx(row.m_Name);
            // wx looks properties up by name and needs the names distinct; the label alone would
            // not do.
            const wxString name = wxString::Format("row%zu", r);
            wxPGProperty* property = nullptr;
            if (row.m_Kind == pfDesktopPropertyGrid::Kind::Choice)
            {
                wxArrayString choices;
                for (const std::string& choice : row.m_Choices)
                    choices.Add(pfDesktopToWx(choice));
                // Without a list of values of its own, the enum property numbers its choices from
                // 0 in this order, which ShowValue and the change event depend on.
                property = new wxEnumProperty(label, name, choices);
            }
            else if (row.m_Kind == pfDesktopPropertyGrid::Kind::File)
                property = new pfDesktopFileProperty(label, Model(), r);
            else
                property = new wxStringProperty(label, name);
            // The grid owns the property from here on.
            m_Grid->Append(property);
            // Must come before ShowValue, which finds the property by its row in this list.
            m_Properties.push_back(property);
            ShowValue(static_cast<int32_t>(r));
            if (!row.m_Hint.empty())
                property->SetHelpString(pfDesktopToWx(row.m_Hint));
            if (row.m_ReadOnly)
            {
                property->ChangeFlag(wxPG_PROP_READONLY, true);
                // Cell 1 is the value's. The grey is set before the row's own colours, so those
                // win when the row has them.
                property->GetOrCreateCell(1).SetFgCol(wxColour(0x40, 0x40, 0x40));
                property->GetOrCreateCell(1).SetBgCol(wxColour(0xDC, 0xDC, 0xDC));
            }
            for (unsigned column = 0; column < 2; ++column)
            {
                if (row.m_OwnTextColours)
                    property->GetOrCreateCell(column).SetFgCol(PF_DESKTOP_WX_COLOUR(row.m_TextColours[column]));
                if (row.m_OwnBackColours)
                    property->GetOrCreateCell(column).SetBgCol(PF_DESKTOP_WX_COLOUR(row.m_BackColours[column]));
            }
        }
        if (Model()->GetNameWidth() > 0)
            m_Grid->SetSplitterPosition(Model()->GetNameWidth());
    }

    wxPropertyGrid* m_Grid;
    // Not owned: the grid deletes them. The index is the model's row.
    std::vector<wxPGProperty*> m_Properties;
};

} // namespace

pfDesktopPropertyGrid::pfDesktopPropertyGrid(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    // Called here and not left to the base constructor, during which virtual calls would not reach
    // this class's overrides.
    Realise();
}

pfDesktopView* pfDesktopPropertyGrid::MakeView(pfDesktopView* parentView)
{
    auto* grid = new wxPropertyGrid(parentView->GetWxWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxPG_DEFAULT_STYLE | wxPG_TOOLTIPS);
    return new pfDesktopPropertyGridView(this, grid);
}

// Keeps a copy of the row and returns its index. The row is stored before the change is announced,
// so the view finds it.
int32_t pfDesktopPropertyGrid::AddRow(const Row& row)
{
    m_Rows.push_back(row);
    Changed(ChangeRows);
    return static_cast<int32_t>(m_Rows.size()) - 1;
}

void pfDesktopPropertyGrid::DeleteAllRows()
{
    // First, while the rows still exist, so that m_EditorRow never names a deleted row.
    CloseEditor();
    m_Rows.clear();
    m_Selection = -1;
    Changed(ChangeRows);
}

// Sets only the row's value: the text of an open editor stays as it is, and no event is raised.
bool pfDesktopPropertyGrid::SetRowValue(size_t row, const std::string& value)
{
    if (row >= m_Rows.size())
        return false;
    m_Rows[row].m_Value = value;
    Changed(ChangeRowValue, static_cast<int32_t>(row));
    return true;
}

// The program's own selection: it updates the view without raising Click. With three rows, -1 to 2
// are accepted, and -1 means no selection.
bool pfDesktopPropertyGrid::Select(int32_t row)
{
    if (row < -1 || row >= static_cast<int32_t>(m_Rows.size()))
        return false;
    m_Selection = row;
    Changed(ChangeSelection, row);
    return true;
}

// Negative widths become 0. The view applies only the name's width; the value's is just kept for
// GetValueWidth.
void pfDesktopPropertyGrid::SetColumnWidths(int32_t name, int32_t value)
{
    m_NameWidth = std::max(name, 0);
    m_ValueWidth = std::max(value, 0);
    Changed(ChangeColumns);
}

int32_t pfDesktopPropertyGrid::GetCountPerPage() const
{
    // Only whole rows count: a height of 200 gives (200 - 20) / 17 = 10. A grid lower than its
    // header would come out negative, and gives 0.
    return std::max<int32_t>((GetRect().m_Height - HeaderHeight) / RowHeight, 0);
}

// Replaces the state of any editor already open, without an event to the owner. An invalid row
// leaves that editor untouched.
bool pfDesktopPropertyGrid::OpenTextEditor(size_t row, const std::string& text, const std::string& minLabel,
                                           const std::string& maxLabel)
{
    if (row >= m_Rows.size())
        return false;
    m_Editor = Editor::Text;
    m_EditorRow = static_cast<int32_t>(row);
    m_EditorText = text;
    m_MinLabel = minLabel;
    m_MaxLabel = maxLabel;
    m_EditorChoices.clear();
    m_EditorChoice = -1;
    Changed(ChangeEditor);
    return true;
}

bool pfDesktopPropertyGrid::OpenChoiceEditor(size_t row, const std::vector<std::string>& choices, int32_t selected)
{
    if (row >= m_Rows.size())
        return false;
    m_Editor = Editor::Choice;
    m_EditorRow = static_cast<int32_t>(row);
    m_EditorChoices = choices;
    // An index outside the choices means none chosen: with three choices, 5 becomes -1 and the
    // editor's text is empty.
    m_EditorChoice = selected >= 0 && selected < static_cast<int32_t>(choices.size()) ? selected : -1;
    m_EditorText = m_EditorChoice >= 0 ? choices[static_cast<size_t>(m_EditorChoice)] : std::string();
    m_MinLabel.clear();
    m_MaxLabel.clear();
    Changed(ChangeEditor);
    return true;
}

// The last text and choice stay readable after closing. Closing twice announces only one change.
void pfDesktopPropertyGrid::CloseEditor()
{
    if (m_Editor == Editor::None)
        return;
    m_Editor = Editor::None;
    m_EditorRow = -1;
    m_EditorChoices.clear();
    m_MinLabel.clear();
    m_MaxLabel.clear();
    Changed(ChangeEditor);
}

// A row past the end counts as no row: a right click reports it as -1, a left click is ignored. A
// right click leaves the selection alone.
void pfDesktopPropertyGrid::Click(int32_t row, int32_t column, pfDesktopButton button)
{
    if (row >= static_cast<int32_t>(m_Rows.size()))
        row = -1;
    if (button == pfDesktopButton::Right)
    {
        Raise(Event::RightClick, row, column);
        return;
    }
    if (button != pfDesktopButton::Left || row < 0)
        return;
    // Set before the event, so that the handler already sees the new selection.
    m_Selection = row;
    Raise(Event::Click, row, column);
}

void pfDesktopPropertyGrid::PressButton(size_t row)
{
    if (row >= m_Rows.size())
        return;
    m_Selection = static_cast<int32_t>(row);
    Raise(Event::FileButton, static_cast<int32_t>(row), 0);
}

// Raises no event; the owner reads the text when a key or a focus loss is reported.
void pfDesktopPropertyGrid::TypeInEditor(const std::string& text)
{
    if (m_Editor == Editor::Text)
        m_EditorText = text;
}

// Only return and escape are reported. The editor stays open until the owner closes it.
void pfDesktopPropertyGrid::PressEditorKey(uint32_t key)
{
    if (m_Editor == Editor::None)
        return;
    if (key == pfDK_RETURN)
        Raise(Event::EditorReturn, m_EditorRow, 0);
    else if (key == pfDK_ESCAPE)
        Raise(Event::EditorEscape, m_EditorRow, 0);
}

void pfDesktopPropertyGrid::ChooseInEditor(int32_t index)
{
    if (m_Editor != Editor::Choice || index < 0 || index >= static_cast<int32_t>(m_EditorChoices.size()))
        return;
    // The index and its text are stored first, so the handler can read either.
    m_EditorChoice = index;
    m_EditorText = m_EditorChoices[static_cast<size_t>(index)];
    Raise(Event::EditorChoice, m_EditorRow, index);
}

// Reports only; whether the edit is kept and the editor closed is up to the handler.
void pfDesktopPropertyGrid::EditorLosesFocus()
{
    if (m_Editor != Editor::None)
        Raise(Event::EditorFocusLost, m_EditorRow, 0);
}

// Does not announce ChangeColumns: the width came from the view, and sending it back would move
// the splitter during the drag.
void pfDesktopPropertyGrid::ResizeNameColumn(int32_t width)
{
    m_NameWidth = std::max(width, 0);
    Raise(Event::NameResized, -1, m_NameWidth);
}

bool pfDesktopPropertyGrid::OnKey(const pfDesktopKey& key)
{
    // With an editor open, the return key belongs to the edit and is not taken here. The row
    // reported is -1 when nothing is selected.
    if (key.m_Kind == pfDesktopKeyKind::Down && key.m_Code == pfDK_RETURN && m_Editor == Editor::None)
    {
        Raise(Event::Return, m_Selection, 0);
        return true;
    }
    return false;
}

void pfDesktopPropertyGrid::Raise(Event what, int32_t row, int32_t value)
{
    // Calling an empty std::function would throw. The handler may open or close editors and change
    // rows, so callers finish their own state changes before raising.
    if (m_EventHandler)
        m_EventHandler(*this, what, row, value);
}
