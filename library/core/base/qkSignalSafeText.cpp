// qkSignalSafeText: heap-free appending of texts and integers to a fixed buffer.
#include "qkSignalSafeText.h"

qkSignalSafeText::qkSignalSafeText(char* buffer, size_t capacity) : m_Buffer(buffer), m_Capacity(capacity)
{
    Clear();
}

void qkSignalSafeText::Clear()
{
    m_Length = 0;
    m_Overflow = false;
    if (m_Capacity > 0)
        m_Buffer[0] = '\0';
}

void qkSignalSafeText::AppendChar(char c)
{
    if (m_Capacity == 0 || m_Length + 1 >= m_Capacity)
    {
        m_Overflow = true;
        return;
    }
    m_Buffer[m_Length++] = c;
    m_Buffer[m_Length] = '\0';
}

void qkSignalSafeText::Append(const char* text)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        AppendChar(*text);
}

void qkSignalSafeText::AppendHex(uint64_t value, uint32_t digits)
{
    static const char s_Digits[] = "0123456789ABCDEF";
    char reversed[16];
    uint32_t count = 0;
    do
    {
        reversed[count++] = s_Digits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    if (digits > 16)
        digits = 16;
    for (uint32_t i = count; i < digits; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(reversed[--count]);
}

void qkSignalSafeText::AppendHexLowerPadded(uint64_t value, uint32_t width)
{
    static const char s_Digits[] = "0123456789abcdef";
    char reversed[16];
    uint32_t count = 0;
    do
    {
        reversed[count++] = s_Digits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    for (uint32_t i = count; i < width; ++i)
        AppendChar(' ');
    while (count > 0)
        AppendChar(reversed[--count]);
}

void qkSignalSafeText::AppendDecimal(int64_t value, uint32_t digits)
{
    // Work on the magnitude as unsigned, so that the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char reversed[20];
    uint32_t count = 0;
    do
    {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        AppendChar('-');
    // As printf's zero padding: the sign counts towards the width.
    const uint32_t used = count + (value < 0 ? 1 : 0);
    if (digits > 20)
        digits = 20;
    for (uint32_t i = used; i < digits; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(reversed[--count]);
}
