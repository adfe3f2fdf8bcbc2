// qxtpPropertyGridView: the rows' look for the tree grid window, and a person's acts on it for the grid.
#include "qxtpPropertyGridView.h"

#include "qxtpSpinnerItem.h"

#include "qxtpCheckBoxItem.h"
#include "qxtpCheckBoxList.h"
#include "qxtpColorItem.h"
#include "qxtpComboItem.h"
#include "qxtpPropertyGrid.h"

#include <algorithm>

size_t qxtpPropertyGridView::GetListSize()
{
    return m_Grid.GetList().size();
}

uint32_t qxtpPropertyGridView::GetScroll()
{
    return m_Grid.GetViewScroll();
}

void qxtpPropertyGridView::GetRow(size_t index, pfDesktopTreeGridRow& row)
{
    const std::vector<qxtpPropertyGridItem*>& list = m_Grid.GetList();
    // An index past the end leaves the row as the caller passed it.
    if (index >= list.size())
        return;
    qxtpPropertyGridItem* item = list[index];
    int32_t depth = 0;
    // Counts the rows above this one, without the hidden root: a son of the root has depth 0, its
    // own son depth 1.
    for (qxtpPropertyGridItem* up = item->GetParent(); up != nullptr && up != &m_Grid.GetRoot(); up = up->GetParent())
        ++depth;
    row.m_Depth = depth;
    row.m_Caption = item->GetCaption().c_str();
    row.m_Value = item->GetValue().c_str();
    // Keeps the low 24 bits and drops the top byte: the default 0xFF000000 becomes 0.
    row.m_ValueColour = item->GetValueColor().m_Value & 0xFFFFFFu;
    row.m_Bold = item->IsBold();
    row.m_Italic = item->IsItalic();
    row.m_Category = item->IsCategory();
    row.m_HasSons = item->HasSons();
    row.m_HasChildren = item->GetChildCount() > 0;
    row.m_Expanded = item->IsExpanded();
    row.m_ReadOnly = item->IsReadOnly();
    row.m_Selected = item == m_Grid.GetSelected();
    // The three casts below are separate tests, not a chain: each fills in its own fields, and a
    // row of another kind keeps what the caller had in them.
    if (auto* colour = dynamic_cast<qxtpColorItem*>(item))
    {
        row.m_Swatch = true;
        row.m_SwatchColour = qxtpPropertyGrid::ToViewColor(colour->GetColor()) & 0xFFFFFFu;
    }
    if (auto* box = dynamic_cast<qxtpCheckBoxItem*>(item))
    {
        row.m_CheckBox = true;
        row.m_Checked = box->IsChecked();
    }
    if (auto* spinner = dynamic_cast<qxtpSpinnerItem*>(item))
        row.m_SpinButton = spinner->IsSpinShown();
}

int32_t qxtpPropertyGridView::GetRowHeight()
{
    return m_Grid.GetRowHeight();
}

double qxtpPropertyGridView::GetDivider()
{
    return m_Grid.GetDividerPos();
}

bool qxtpPropertyGridView::IsHelpShown()
{
    return m_Grid.IsHelpShown();
}

int32_t qxtpPropertyGridView::GetHelpHeight()
{
    return m_Grid.GetHelpHeight();
}

std::string qxtpPropertyGridView::GetHelpCaption()
{
    return m_Grid.GetHelpCaption().c_str();
}

std::string qxtpPropertyGridView::GetHelpText()
{
    return m_Grid.GetHelpText().c_str();
}

void qxtpPropertyGridView::GetLook(pfDesktopTreeGridLook& look)
{
    look.m_ViewBack = m_Grid.GetKitViewBack().m_Value & 0xFFFFFFu;
    look.m_Selection = m_Grid.GetKitSelection().m_Value & 0xFFFFFFu;
    look.m_CategoryText = m_Grid.GetKitCategoryText().m_Value & 0xFFFFFFu;
    look.m_HelpText = m_Grid.GetKitHelpText().m_Value & 0xFFFFFFu;
    look.m_HelpBack = m_Grid.GetKitHelpBack().m_Value & 0xFFFFFFu;
    std::copy(std::begin(m_FontWeights), std::end(m_FontWeights), std::begin(look.m_FontWeights));
}

void qxtpPropertyGridView::SetNormalWeight(uint32_t weight)
{
    m_NormalWeight = weight;
    RebuildFonts();
}

void qxtpPropertyGridView::SetBoldWeight(uint32_t weight)
{
    m_BoldWeight = weight;
    RebuildFonts();
}

void qxtpPropertyGridView::RebuildFonts()
{
    // A weight loaded from a file may lie outside what a font can have; the stored value stays as written.
    const int32_t normal = static_cast<int32_t>(std::clamp<uint32_t>(m_NormalWeight, 100u, 900u));
    // Stored weights of 50 and 1000 give fonts of 100 and 900, while the getters still return 50
    // and 1000.
    const int32_t bold = static_cast<int32_t>(std::clamp<uint32_t>(m_BoldWeight, 100u, 900u));
    // The order is normal, bold, normal italic, bold italic; an italic font has the weight of its
    // upright one.
    m_FontWeights[0] = normal;
    m_FontWeights[1] = bold;
    m_FontWeights[2] = normal;
    m_FontWeights[3] = bold;
    // The view's constructor comes through here too, so the grid's Redraw is called while the view
    // is still being built.
    m_Grid.Redraw();
}

bool qxtpPropertyGridView::GetEdit(size_t& index, std::string& text)
{
    qxtpPropertyGridItem* selected = m_Grid.GetSelected();
    // The row must also be in the shown list: outside it the list index is -1, which the cast
    // below would turn into a huge number.
    if (selected == nullptr || selected->GetEdit() == nullptr || !m_Grid.IsInList(selected))
        return false;
    index = static_cast<size_t>(selected->GetListIndex());
    text = selected->GetEdit()->m_Text.c_str();
    return true;
}

bool qxtpPropertyGridView::GetPopup(pfDesktopTreeGridPopup& popup)
{
    // May be null; both casts then give null and the method returns false, with only the row
    // height filled in.
    qxtpPropertyGridItem* selected = m_Grid.GetSelected();
    popup.m_RowHeight = m_Grid.GetRowHeight();
    if (auto* combo = dynamic_cast<qxtpComboItem*>(selected); combo != nullptr && combo->IsListShown())
    {
        // The drop-down hangs below the value, as deep as its entries and at most 550 pixels.
        const qxtpRect& rect = combo->GetListRect();
        const int32_t rows = static_cast<int32_t>(combo->GetListEntries().size());
        // The list rectangle's bottom counts the full 550 pixels, so taking them off gives the top
        // of the drop-down. With rows of 17 pixels, 10 entries give a height of 172, and 40
        // entries would need 682 and get 550.
        popup.m_Rect = {rect.m_Left, rect.m_Bottom - 550, rect.Width(), std::min(rows * popup.m_RowHeight + 2, 550)};
        // Entries are appended, so the caller has to pass an empty popup.
        for (const qkString& entry : combo->GetListEntries())
            popup.m_Entries.push_back(entry.c_str());
        popup.m_Selected = combo->GetListSelection();
        return true;
    }
    if (auto* list = dynamic_cast<qxtpCheckBoxList*>(selected); list != nullptr && list->IsPopupOpen())
    {
        const qxtpRect& rect = list->GetPopupRect();
        popup.m_Rect = {rect.m_Left, rect.m_Top, rect.Width(), rect.Height()};
        // Replaces the grid's row height set above, as this popup has its own.
        popup.m_RowHeight = list->GetRowHeight();
        for (size_t pair = 0; pair < list->GetPairs().size(); ++pair)
        {
            popup.m_Entries.push_back(list->GetPairs()[pair].second.c_str());
            popup.m_Ticks.push_back(list->IsTicked(pair) ? 1 : 0);
        }
        // One more row after the pairs. Its tick of -1 is neither on nor off, and keeps the ticks
        // as many as the entries.
        popup.m_Entries.push_back("Close");
        popup.m_Ticks.push_back(-1);
        return true;
    }
    return false;
}

void qxtpPropertyGridView::PopupClick(int32_t x, int32_t y)
{
    // Asks for the popup afresh, so the click is measured against the rectangle and row height of
    // the present state; with no popup open the click is dropped.
    pfDesktopTreeGridPopup popup;
    if (!GetPopup(popup))
        return;
    qxtpPropertyGridItem* selected = m_Grid.GetSelected();
    if (auto* combo = dynamic_cast<qxtpComboItem*>(selected))
    {
        // The 1 is the pixel above the first entry. With the top at 150 and rows of 17, a click at
        // 190 gives 39 / 17 = 2, the third entry. The check list below is given the offset in
        // pixels instead of an entry number.
        const int32_t entry = (y - popup.m_Rect.m_Y - 1) / popup.m_RowHeight;
        if (entry >= 0)
            combo->ChooseEntry(static_cast<size_t>(entry));
    }
    else if (auto* list = dynamic_cast<qxtpCheckBoxList*>(selected))
        list->OnPopupClick(y - popup.m_Rect.m_Y - 1);
    (void)x;
    m_Grid.Redraw();
}

void qxtpPropertyGridView::Resized(int32_t width, int32_t height)
{
    m_Grid.Resize(width, height);
}

void qxtpPropertyGridView::LeftDown(int32_t x, int32_t y)
{
    // A click on the selected number row's up-down button: its upper half adds one, its lower half takes one.
    if (auto* spinner = dynamic_cast<qxtpSpinnerItem*>(m_Grid.GetSelected());
        spinner != nullptr && spinner->IsSpinShown())
    {
        const qxtpRect cell = m_Grid.GetRowRect(spinner);
        // The button is a strip of s_SpinWidth pixels at the right edge of the client area, as
        // high as the row; the row's bottom pixel line is outside it.
        if (x >= m_Grid.GetClientRect().m_Right - pfDesktopTreeGrid::s_SpinWidth && y >= cell.m_Top &&
            y < cell.m_Bottom)
        {
            // For a row from 100 to 117 the middle is 108: a click at 107 adds one, a click at 108
            // takes one.
            spinner->OnSpinClick(y < (cell.m_Top + cell.m_Bottom) / 2 ? 1 : -1);
            m_Grid.Redraw();
            // The click is used up here; going on to ClickAt would also treat it as a click on the
            // row.
            return;
        }
    }
    m_Grid.ClickAt(x, y, false);
}

void qxtpPropertyGridView::LeftDoubleClick(int32_t x, int32_t y)
{
    m_Grid.ClickAt(x, y, true);
}

void qxtpPropertyGridView::LeftUp(int32_t, int32_t, int32_t screenX, int32_t screenY)
{
    // Forwards every release, with or without a drag, and passes the screen position, as a drag
    // may end outside this window.
    m_Grid.OnDragRelease(screenX, screenY);
}

void qxtpPropertyGridView::MouseMove(int32_t x, int32_t y, bool leftDown)
{
    // While the grid has the capture a move belongs to the drag; otherwise it is an ordinary move,
    // and the button's state goes with it.
    if (m_Grid.HasCapture())
        m_Grid.OnDragMove(x, y);
    else
        m_Grid.OnMouseMove(x, y, leftDown);
}

void qxtpPropertyGridView::RightDown(int32_t x, int32_t y)
{
    m_Grid.OnContextMenu(x, y);
}

void qxtpPropertyGridView::Scrolled(uint32_t position)
{
    m_Grid.SetViewScroll(position);
}

void qxtpPropertyGridView::EditChanged(const std::string& text, uint32_t selStart, uint32_t selEnd)
{
    // Typing changes only the edit. The text reaches the value when Enter brings EditCommitted, or
    // when the row is deselected.
    if (qxtpPropertyGridItem* selected = m_Grid.GetSelected())
        selected->TypeInEdit(qkString(text.c_str()), selStart, selEnd);
}

void qxtpPropertyGridView::EditCommitted()
{
    if (qxtpPropertyGridItem* selected = m_Grid.GetSelected())
        selected->ValidateEdit();
    // Redraws after the commit, so that the row shows the value in the item's own form.
    m_Grid.Redraw();
}
