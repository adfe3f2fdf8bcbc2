// qxtpComboItem: the drop-down list's opening, choice and closing.
#include "qxtpComboItem.h"

#include <algorithm>

// Keeps the drop-down as plain state: a snapshot of the choices, a rectangle, a selection and the
// made and shown flags. OpenList fills the snapshot only while no list is made, so choices changed
// later appear once DestroyList has run and the list is opened again. ChooseEntry hides the list
// but leaves it made, then hands the text to OnValueChanged.
qxtpComboItem::qxtpComboItem(const qkString& caption) : qxtpPropertyGridItem(caption)
{
    SetFlags(FLAG_EDIT | FLAG_COMBO_BUTTON);
}

void qxtpComboItem::OnDeselect()
{
    DestroyList();
    qxtpPropertyGridItem::OnDeselect();
}

void qxtpComboItem::OnLButtonDblClk()
{
    DestroyList();
    qxtpPropertyGridItem::OnLButtonDblClk();
}

void qxtpComboItem::OnLButtonDown(int32_t x, int32_t y)
{
    if (GetValueRect().Contains(x, y))
        OpenList();
    else
        DestroyList();
    qxtpPropertyGridItem::OnLButtonDown(x, y);
}

void qxtpComboItem::OnInplaceButtonDown()
{
    OpenList();
}

void qxtpComboItem::OpenList()
{
    if (IsReadOnly())
        return;
    qxtpRect rect = GetValueRect();
    // With left 100, right 200 and a widest choice of 150, the right edge becomes max(202, 250) =
    // 250.
    rect.m_Right = std::max(rect.m_Right + 2, rect.m_Left + m_WidestChoice);
    rect.m_Bottom += 550;
    if (!m_ListMade)
    {
        if (GetValueRect().IsEmpty())
            return;
        m_ListEntries = m_Choices;
        m_ListMade = true;
    }
    m_ListSelection = -1;
    for (size_t index = 0; index < m_ListEntries.size(); ++index)
        if (m_ListEntries[index] == GetValue()) // without regard to case
        {
            m_ListSelection = static_cast<int32_t>(index);
            break;
        }
    m_ListRect = rect;
    m_ListShown = true;
}

void qxtpComboItem::ChooseEntry(size_t index)
{
    if (!m_ListShown || index >= m_ListEntries.size())
        return;
    // A copy, so the text survives if the hook below leads to DestroyList, which clears
    // m_ListEntries.
    const qkString chosen = m_ListEntries[index];
    m_ListSelection = static_cast<int32_t>(index);
    m_ListShown = false;
    OnValueChanged(chosen);
}

void qxtpComboItem::DestroyList()
{
    m_ListMade = false;
    m_ListShown = false;
    m_ListEntries.clear();
    m_ListSelection = -1;
}
