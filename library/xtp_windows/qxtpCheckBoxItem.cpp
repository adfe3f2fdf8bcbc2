// qxtpCheckBoxItem: the check box's text form and toggle.
#include "qxtpCheckBoxItem.h"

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
