// qxtpFilterBar: the pattern box, the "Show only matching" check box and the flag filters' button of a grid.
#include "qxtpFilterBar.h"

#include "qxtpPropertyGrid.h"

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
    m_Checked = m_Grid.GetNameFilter().IsEnabled();
    Resize(rect.Width(), rect.m_Bottom - rect.m_Top);
    return true;
}

void qxtpFilterBar::Resize(int32_t width, int32_t height)
{
    m_ComboRect = {s_CheckMark + 2, 0, width - s_CheckMark, height + s_DropDepth};
    const int32_t top = (height - s_CheckMark) / 2;
    m_CheckRect = {0, top, s_CheckMark, top + s_CheckMark};
    m_ButtonRect = {width - s_CheckMark, 0, width, height};
}

qkString qxtpFilterBar::TakePattern()
{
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
        m_Grid.GetPreDefinedFilters() = m_Combo.GetEntries();
    }
    else if (command == 10)
    {
        TakePattern();
        qxtpPropertyGridItem* selected = m_Grid.GetSelected();
        if (selected == nullptr || !m_Grid.GetNameFilter().Match(selected->GetCaption().c_str()))
            m_Grid.OnFindNext();
    }
}

void qxtpFilterBar::OnCheckBoxClicked(bool ticked)
{
    m_Checked = ticked;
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
