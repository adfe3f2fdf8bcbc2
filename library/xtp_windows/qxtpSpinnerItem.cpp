// qxtpSpinnerItem: the up-down button's clicks and drags.
#include "qxtpSpinnerItem.h"

// Turns arrow clicks and vertical drags into new values of the row. Both paths need the button
// shown, add to GetNumber() and end in Send, which hands the text to OnValueChanged. m_DragOrigin
// holds the last mouse height, or -1 without a drag, and clicks are ignored until it is -1 again.
qxtpSpinnerItem::qxtpSpinnerItem(const qkString& caption, int64_t value) : qxtpNumberItem(caption, value) {}

void qxtpSpinnerItem::OnSelect()
{
    qxtpNumberItem::OnSelect();
    m_SpinShown = !IsReadOnly();
}

void qxtpSpinnerItem::OnDeselect()
{
    m_SpinShown = false;
    m_DragOrigin = -1;
    qxtpNumberItem::OnDeselect();
}

void qxtpSpinnerItem::OnSpinClick(int32_t delta)
{
    if (!m_SpinShown || IsDragging())
        return;
    // What the person typed counts before the step is added.
    ValidateEdit();
    Send(GetNumber() + delta);
}

void qxtpSpinnerItem::OnSpinMouseMove(int32_t screenY, bool leftOnly)
{
    if (!leftOnly)
    {
        m_DragOrigin = -1;
        return;
    }
    if (!m_SpinShown)
        return;
    if (m_DragOrigin == -1)
    {
        m_DragOrigin = screenY;
        return;
    }
    // Moving up increases the value.
    const int32_t moved = m_DragOrigin - screenY;
    // The origin follows the mouse, so heights 200, 195, 192 add 5 and then 3, not 5 and then 8.
    m_DragOrigin = screenY;
    if (moved != 0)
        Send(GetNumber() + moved);
}

void qxtpSpinnerItem::Send(int64_t value)
{
    qkString text;
    // Only the low 32 bits are sent: 4294967301 goes out as "5".
    text.Sprintf("%d", static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
    OnValueChanged(text);
}

qxtpRect qxtpSpinnerItem::GetValueRect() const
{
    qxtpRect rect = GetCellRect();
    rect.m_Right -= 17;
    return rect;
}
