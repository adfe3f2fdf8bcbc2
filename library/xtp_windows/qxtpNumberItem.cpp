// qxtpNumberItem: reading and showing the integer value.
#include "qxtpNumberItem.h"

#include <cerrno>
#include <cstdlib>

qxtpNumberItem::qxtpNumberItem(const qkString& caption, int64_t value) : qxtpPropertyGridItem(caption)
{
    SetFlags(FLAG_EDIT);
    SetNumber(value);
}

bool qxtpNumberItem::SetValue(const qkString& text)
{
    errno = 0;
    long long read = std::strtoll(text.c_str(), nullptr, 10);
    if (read > INT32_MAX)
        read = INT32_MAX;
    if (read < INT32_MIN)
        read = INT32_MIN;
    SetNumber(static_cast<int64_t>(read));
    return true;
}

void qxtpNumberItem::SetNumber(int64_t value)
{
    m_Number = value;
    qkString text;
    text.Sprintf("%d", static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
    ShowValue(text);
}
