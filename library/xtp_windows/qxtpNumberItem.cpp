// qxtpNumberItem: reading and showing the integer value.
#include "qxtpNumberItem.h"

#include <cstdlib>

qxtpNumberItem::qxtpNumberItem(const qkString& caption, int64_t value) : qxtpPropertyGridItem(caption)
{
    SetFlags(FLAG_EDIT);
    SetNumber(value);
}

bool qxtpNumberItem::SetValue(const qkString& text)
{
    // The leading number, taken modulo 2^32 and sign-extended: an unsigned value's text with bit 31 set reads
    // as the negative number it shows as.
    const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
    SetNumber(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(read))));
    return true;
}

void qxtpNumberItem::SetNumber(int64_t value)
{
    m_Number = value;
    qkString text;
    text.Sprintf("%d", static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
    ShowValue(text);
}
