// qkUniString: the 16-bit string's byte order, formatting and word scanner, and the 8/16-bit conversions.
#include "qkUniString.h"

#include "qkCString.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cstdarg>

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
    va_copy(again, args);

    // Formatted apart from the string's own buffer: the arguments may point into it.
    char16_t work[1024 + 1];
    const int count = qkVSwprintf(work, sizeof(work) / sizeof(work[0]), format, args);
    uint32_t result = 0;
    if (count < 0)
        qkREPORT(qkERR_STRING_FORMAT, "Sprintf overflow");
    else
    {
        result = static_cast<uint32_t>(count);
        bool assigned = false;
        if (result < sizeof(work) / sizeof(work[0]))
            assigned = Assign(work);
        else if (result < 0x7FFFFFFFu)
        {
            const uint32_t bytes = (result + 1) * static_cast<uint32_t>(sizeof(char16_t));
            char16_t* whole = static_cast<char16_t*>(qkMALLOC(qkMEM_CAT_UNISTRINGS, bytes));
            if (whole != nullptr)
            {
                qkVSwprintf(whole, static_cast<size_t>(result) + 1, format, again);
                assigned = Assign(whole);
                qkFREE(whole);
            }
        }
        if (!assigned)
            qkREPORT(qkERR_STRING_FORMAT, "can't create string on sprintf");
    }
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
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
    buffer[length] = 0;
    out.UpdateLength();
}
