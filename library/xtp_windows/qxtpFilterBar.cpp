// qxtpFilterBar: the pattern box, the "Show only matching" check box and the flag filters' button of a grid.
#include "qxtpFilterBar.h"

#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTreeGrid.h"
#include "qxtpPropertyGrid.h"

// Links three controls to the grid's name filter and flag filters. Window events are first passed
// to the history combo model or to the bar's own methods; the model reports back through
// OnComboCommand, which takes the pattern and makes the grid search. The window's list is only a
// picture of the model's entries, redrawn by ShowEntries. The model part also runs without
// windows, so the window code checks for null pointers first.
qxtpFilterBar::qxtpFilterBar(qxtpPropertyGrid& grid)
    : m_Grid(grid), m_Combo([this](uint32_t command) { OnComboCommand(command); })
{
}

bool qxtpFilterBar::Create(const qxtpRect& rect, uint32_t id)
{
    if (rect.IsEmpty())
        return false;
    m_Id = id;
    m_Created = true;
    // The tick starts from the grid's present filter state, so a new bar agrees with a filter that
    // is already on.
    m_Checked = m_Grid.GetNameFilter().IsEnabled();
    Resize(rect.Width(), rect.m_Bottom - rect.m_Top);
    return true;
}

qxtpFilterBar::~qxtpFilterBar()
{
    // The bar's window goes with the bar; its handler then forgets it.
    delete m_Window;
}

bool qxtpFilterBar::Create(pfDesktopWindow* parent, const qxtpRect& rect, uint32_t id)
{
    if (parent == nullptr || rect.IsEmpty())
        return false;
    // A repeated call reuses the existing window and controls, and only moves them and reads the
    // filter state again.
    if (m_Window == nullptr)
    {
        m_Window = new pfDesktopPanel(parent, static_cast<int32_t>(id));
        m_Window->SetActiveBorderBackground(true);
        // The parent that goes first takes the bar's windows with it.
        m_Window->SetDestroyHandler([this] {
            // Once these are null, PlaceWindows and ShowEntries do nothing, and a later Create can
            // build the window afresh.
            m_Window = nullptr;
            m_ComboWindow = nullptr;
            m_CheckWindow = nullptr;
            m_ButtonWindow = nullptr;
        });
        m_ComboWindow = new pfDesktopComboBox(m_Window, ID_COMBO, true);
        m_ComboWindow->SetToolTip(GetToolTip(ID_COMBO));
        m_ComboWindow->SetEditHandler(
            [this](pfDesktopComboBox& box) { m_Combo.OnEditChange(qkString(box.GetText().c_str())); });
        m_ComboWindow->SetEnterHandler([this](pfDesktopComboBox& box) {
            // The visible text goes into the model before OnEnter, so Enter acts on what the box
            // shows. The list is redrawn afterwards because Enter may have changed the entries.
            m_Combo.OnEditChange(qkString(box.GetText().c_str()));
            m_Combo.OnEnter();
            ShowEntries();
            m_ComboWindow->SetFocus();
        });
        m_ComboWindow->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
            m_Combo.OnSelectEndOk(static_cast<size_t>(selection));
            m_ComboWindow->SetFocus();
        });
        m_ComboWindow->SetDropDownHandler([this](pfDesktopComboBox&) {
            OnDropDown();
            ShowEntries();
        });
        m_CheckWindow = new pfDesktopCheckBox(m_Window, ID_CHECK);
        m_CheckWindow->SetToolTip(GetToolTip(ID_CHECK));
        m_CheckWindow->SetClickHandler([this](pfDesktopCheckBox&, bool ticked) { OnCheckBoxClicked(ticked); });
        m_ButtonWindow = new pfDesktopPushButton(m_Window, ID_BUTTON);
        m_ButtonWindow->SetText(">");
        m_ButtonWindow->SetToolTip(GetToolTip(ID_BUTTON));
        // The flag filters drop below the button, in the grid's own place when the bar stands above it.
        m_ButtonWindow->SetClickHandler([this](pfDesktopPushButton& button) {
            // Button coordinates are relative to the bar, so the bar's origin is added. A bar at
            // (10, 20) with a button at (185, 0) and 21 high gives the point (195, 41), before the
            // grid's own origin is taken off.
            const pfDesktopRect& bar = m_Window->GetRect();
            int32_t x = bar.m_X + button.GetRect().m_X;
            int32_t y = bar.m_Y + button.GetRect().m_Y + button.GetRect().m_Height;
            // The grid's pop-up takes a point of the grid's window, a sibling of the bar.
            if (const pfDesktopTreeGrid* grid = m_Grid.GetWindow())
                x -= grid->GetRect().m_X, y -= grid->GetRect().m_Y;
            OnButton(x, y);
        });
    }
    // The panel is moved first because PlaceWindows keeps the panel's current position and
    // corrects only its size.
    m_Window->Move(rect.m_Left, rect.m_Top, rect.Width(), rect.Height());
    if (!Create(rect, id))
        return false;
    // Must follow the inner Create, which reads m_Checked from the grid.
    m_CheckWindow->SetChecked(m_Checked);
    m_Window->Show(true);
    return true;
}

void qxtpFilterBar::Resize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    // For width 200 and height 21 the combo spans 17 to 185 and reaches down to 521, the check box
    // is {0, 3, 15, 18} and the button {185, 0, 200, 21}.
    m_ComboRect = {s_CheckMark + 2, 0, width - s_CheckMark, height + s_DropDepth};
    const int32_t top = (height - s_CheckMark) / 2;
    m_CheckRect = {0, top, s_CheckMark, top + s_CheckMark};
    m_ButtonRect = {width - s_CheckMark, 0, width, height};
    PlaceWindows();
}

void qxtpFilterBar::PlaceWindows()
{
    if (m_Window == nullptr)
        return;
    const pfDesktopRect& bar = m_Window->GetRect();
    if (bar.m_Width != m_Width || bar.m_Height != m_Height)
        m_Window->Move(bar.m_X, bar.m_Y, m_Width, m_Height);
    // The combo box is as high as the bar; its list drops below it.
    m_ComboWindow->Move(m_ComboRect.m_Left, 0, m_ComboRect.Width(), m_Height);
    m_CheckWindow->Move(m_CheckRect.m_Left, m_CheckRect.m_Top, m_CheckRect.Width(), m_CheckRect.Height());
    m_ButtonWindow->Move(m_ButtonRect.m_Left, m_ButtonRect.m_Top, m_ButtonRect.Width(), m_ButtonRect.Height());
}

void qxtpFilterBar::ShowEntries()
{
    if (m_ComboWindow == nullptr)
        return;
    // The typed text is saved and put back around the refill, so rebuilding the list cannot lose
    // it.
    const std::string text = m_ComboWindow->GetText();
    m_ComboWindow->Clear();
    for (const qkString& entry : m_Combo.GetEntries())
        m_ComboWindow->AddItem(entry.c_str());
    m_ComboWindow->SetText(text);
}

qkString qxtpFilterBar::TakePattern()
{
    // The selection is tested for -1 before the cast to size_t, and an index past the end of a
    // shortened list falls back to the edit text.
    const int32_t selection = m_Combo.GetSelection();
    const qkVString& entries = m_Combo.GetEntries();
    qkString pattern =
        selection >= 0 && static_cast<size_t>(selection) < entries.size() ? entries[selection] : m_Combo.GetText();
    m_Grid.GetNameFilter().SetName(pattern);
    return pattern;
}

void qxtpFilterBar::OnDropDown()
{
    qkVString& entries = m_Combo.GetEntries();
    entries.clear();
    const qkVString& filters = m_Grid.GetPreDefinedFilters();
    // The limit counts positions, not kept entries: with a limit of 3, the filters "a", "", "b",
    // "c" give "a" and "b".
    for (size_t index = 0; index < filters.size() && index < m_Grid.GetMaxPreDefinedFilters(); ++index)
        if (!filters[index].IsEmpty())
            entries.push_back(filters[index]);
}

void qxtpFilterBar::OnComboCommand(uint32_t command)
{
    if (command == 9)
    {
        TakePattern();
        m_Grid.OnFindNext();
        // The combo's entries replace the grid's whole predefined list, so an entry deleted in the
        // combo does not return at the next drop-down.
        m_Grid.GetPreDefinedFilters() = m_Combo.GetEntries();
        ShowEntries();
    }
    else if (command == 10)
    {
        TakePattern();
        // While typing, the search moves on only if the selected row no longer matches, so the
        // selection does not jump with each letter.
        qxtpPropertyGridItem* selected = m_Grid.GetSelected();
        if (selected == nullptr || !m_Grid.GetNameFilter().Match(selected->GetCaption().c_str()))
            m_Grid.OnFindNext();
    }
}

void qxtpFilterBar::OnCheckBoxClicked(bool ticked)
{
    m_Checked = ticked;
    // The pattern is stored before the filter is switched and the rows refilled, so the refill
    // uses the current text.
    TakePattern();
    m_Grid.GetNameFilter().SetEnabled(ticked);
    m_Grid.RefillFiltered();
}

void qxtpFilterBar::OnButton(int32_t x, int32_t y)
{
    m_Grid.PopupFilterMenu(x, y);
}

const char* qxtpFilterBar::GetToolTip(uint32_t id)
{
    switch (id)
    {
    case ID_COMBO:
        return "Text to search";
    case ID_CHECK:
        return "Show only matching";
    case ID_BUTTON:
        return "Apply filters";
    default:
        return "";
    }
}
