// qxtpCheckBoxList: the pop-up check list's place, clicks and the bits they toggle.
#include "qxtpCheckBoxList.h"

#include <algorithm>
#include <cstdlib>

// Holds a number as bits and lets a pop-up switch them pair by pair. OpenPopup fixes the pop-up's
// rectangle and row height, and OnPopupClick divides by that same height to find the row. A click
// sends the new number through the value-changed hook and leaves the pop-up open for more.
qxtpCheckBoxList::qxtpCheckBoxList(const qkString& caption) : qxtpPropertyGridItem(caption)
{
    SetFlags(FLAG_EDIT | FLAG_COMBO_BUTTON);
}

bool qxtpCheckBoxList::SetValue(const qkString& text)
{
    // The wide parse takes negative text as well: "-1" gives all 32 bits. Text without a leading
    // number gives 0, unless a name matches below.
    uint32_t bits = static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
    for (const Pair& pair : m_Pairs)
        if (pair.second == text)
        {
            bits = pair.first;
            break;
        }
    m_Bits = bits;
    return qxtpPropertyGridItem::SetValue(text);
}

void qxtpCheckBoxList::OnDeselect()
{
    m_PopupOpen = false;
    qxtpPropertyGridItem::OnDeselect();
}

void qxtpCheckBoxList::OnLButtonDblClk()
{
    m_PopupOpen = false;
    qxtpPropertyGridItem::OnLButtonDblClk();
}

void qxtpCheckBoxList::OnLButtonDown(int32_t x, int32_t y)
{
    if (GetValueRect().Contains(x, y))
        OpenPopup();
    else
        m_PopupOpen = false;
    qxtpPropertyGridItem::OnLButtonDown(x, y);
}

void qxtpCheckBoxList::OnInplaceButtonDown()
{
    OpenPopup();
}

void qxtpCheckBoxList::SetTextMetrics(int32_t widest, int32_t tallest)
{
    m_Widest = widest;
    m_Tallest = tallest;
}

void qxtpCheckBoxList::OpenPopup()
{
    if (IsReadOnly() || m_PopupOpen)
        return;
    const qxtpRect value = GetValueRect();
    m_RowHeight = std::max(value.Height(), m_Tallest);
    // At least 1, so the pop-up keeps some width before the names are measured. A widest name of
    // 80 gives rows 120 wide.
    const int32_t widest = std::max(m_Widest, 1);
    const int32_t rowWidth = widest + widest / 2;
    m_PopupRect.m_Left = value.m_Left + 2;
    m_PopupRect.m_Top = value.m_Bottom + 1;
    m_PopupRect.m_Right = m_PopupRect.m_Left + rowWidth;
    // Three pairs with rows of 16 give (3 + 1) * 16 + 2 = 66 pixels, the extra row being "Close".
    m_PopupRect.m_Bottom = m_PopupRect.m_Top + (static_cast<int32_t>(m_Pairs.size()) + 1) * m_RowHeight + 2;
    m_PopupOpen = true;
}

void qxtpCheckBoxList::OnPopupClick(int32_t y)
{
    if (!m_PopupOpen)
        return;
    const int32_t row = m_RowHeight > 0 ? y / m_RowHeight : 0;
    if (row < 0 || static_cast<size_t>(row) >= m_Pairs.size())
    {
        m_PopupOpen = false;
        return;
    }
    const uint32_t bits = m_Pairs[static_cast<size_t>(row)].first;
    uint32_t value = m_Bits;
    // One shared bit is enough to clear the whole pair: value 6 with pair 3 becomes 4, and a
    // second click makes it 7.
    if ((value & bits) != 0)
        value &= ~bits;
    else
        value |= bits;
    qkString text;
    text.Sprintf("%d", static_cast<int32_t>(value));
    OnValueChanged(text);
    // Set after the hook, so the ticks follow the click whatever the hook did with the text.
    m_Bits = value;
}
