// qxtpFloatItem: reading and showing the real value.
#include "qxtpFloatItem.h"

#include "qpValueText.h"

#include <cstdint>

// Sends each new number through SetReal, which keeps m_Real and its text in step; 0.1234567 shows
// as 0.123457 while m_Real keeps the unrounded value.
qxtpFloatItem::qxtpFloatItem(const qkString& caption, double value) : qxtpPropertyGridItem(caption)
{
    SetReal(value);
}

bool qxtpFloatItem::SetValue(const qkString& text)
{
    uint32_t position = 0;
    double read = 0.0;
    if (!qpReadDouble(text, position, read))
    {
        SetReal(m_Real);
        return false;
    }
    SetReal(read);
    return true;
}

void qxtpFloatItem::SetReal(double value)
{
    m_Real = value;
    qkString text;
    text.Sprintf("%g", value);
    ShowValue(text);
}
