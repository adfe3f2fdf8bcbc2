// qxtpCheckBoxItem: the check box's text form and toggle.
#include "qxtpCheckBoxItem.h"

// Keeps the tick and the shown "0" or "1" in step by changing both in SetChecked. A mouse toggle
// does not set the tick itself but offers the opposite text to the value-changed hook.
qxtpCheckBoxItem::qxtpCheckBoxItem(const qkString& caption, bool value) : qxtpPropertyGridItem(caption)
{
    SetFlags(0);
    SetChecked(value);
}

bool qxtpCheckBoxItem::SetValue(const qkString& text)
{
    SetChecked(!(text.IsEmpty() || text == "0"));
    return true;
}

void qxtpCheckBoxItem::SetChecked(bool checked)
{
    m_Checked = checked;
    ShowValue(qkString(checked ? "1" : "0"));
}

void qxtpCheckBoxItem::Toggle()
{
    if (!IsReadOnly())
        OnValueChanged(qkString(m_Checked ? "0" : "1"));
}

qxtpRect qxtpCheckBoxItem::GetValueRect() const
{
    qxtpRect rect = GetCellRect();
    rect.m_Left += 17;
    return rect;
}

void qxtpCheckBoxItem::OnLButtonDown(int32_t x, int32_t y)
{
    qxtpPropertyGridItem::OnLButtonDown(x, y);
    const qxtpRect value = GetValueRect();
    // With the cell's left edge at 100 the value starts at 117, so x from 102 to 116 hits the box.
    if (x >= value.m_Left - 15 && x < value.m_Left && y >= value.m_Top && y < value.m_Bottom)
        Toggle();
}

void qxtpCheckBoxItem::OnLButtonDblClk()
{
    Toggle();
}
