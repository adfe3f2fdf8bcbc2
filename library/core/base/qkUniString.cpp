// qkUniString: the 16-bit string's byte order, formatting and word scanner, and the 8/16-bit conversions.
#include "qkUniString.h"

#include "qkCString.h"
#include "qkFormatString.h"

#include <cstdarg>

// Swaps, formats and scans 16-bit text in place, and converts between it and 8-bit text. Both
// conversions reserve one character more than the length, write through the raw buffer, add the
// terminator and then call UpdateLength, because raw writes leave the stored length alone.
// qkToWideString only wraps qkToWide, and both equality operators go through IsEqual.
void qkUniString::MakeIntelByteOrder()
{
    for (uint32_t i = 0; i < m_Length; ++i)
        m_Data[i] = static_cast<char16_t>(((m_Data[i] & 0xFFu) << 8) | (m_Data[i] >> 8));
}

uint32_t qkUniString::Sprintf(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // A va_list that has been walked cannot be walked again, so the second one is copied before
    // the first is used.
    va_copy(again, args);
    const uint32_t result = qkFormatString(*this, __FILE__, __LINE__, format, args, again);
    va_end(again);
    va_end(args);
    return result;
}

bool qkUniString::SkipWord(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return false;
    for (;; ++position)
    {
        const char16_t c = m_Data[position];
        // The position stays on the separator, so a second call from there returns true without
        // moving.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            return true;
        if (c == 0)
            return false;
    }
}

bool operator==(const qkUniString& a, const qkUniString& b)
{
    return a.IsEqual(b.c_str());
}

bool operator==(const qkUniString& a, const char16_t* text)
{
    return a.IsEqual(text);
}

qkString qkToNarrow(const qkUniString& s)
{
    qkString result;
    const uint32_t length = s.GetLength();
    if (s.GetBuffer() == nullptr || !result.Reserve(length + 1))
        return result;
    char* out = result.GetBuffer();
    for (uint32_t i = 0; i < length; ++i)
        out[i] = static_cast<char>(s[i] & 0xFFu);
    out[length] = 0;
    result.UpdateLength();
    return result;
}

qkUniString qkToWideString(const qkString& s)
{
    qkUniString result;
    qkToWide(s, result);
    return result;
}

void qkToWide(const qkString& s, qkUniString& out)
{
    const uint32_t length = s.GetLength();
    if (s.GetBuffer() == nullptr)
    {
        out.Assign(nullptr);
        return;
    }
    if (!out.Reserve(length + 1))
        return;
    char16_t* buffer = out.GetBuffer();
    // Without the unsigned step, byte 0xE9 would become 0xFFE9 where char is signed, instead of
    // 0x00E9.
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
    buffer[length] = 0;
    out.UpdateLength();
}
