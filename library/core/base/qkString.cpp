// qkString: the 8-bit string's editing, formatting and scanning operations and the 8-bit free functions.
#include "qkString.h"

#include "qkCLocale.h"
#include "qkCString.h"
#include "qkFormatString.h"
#include "qkReportError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The terminating zero is not a blank, so a loop that passes over blanks stops at the end of the
// text without testing the length.
inline bool IsBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

inline bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The token's integer: digits accumulated modulo 2^32, negated after a leading '-'.
int32_t TokenToInt(const char* token, uint32_t length)
{
    // For "-12" the digits give 12 and the result is 0 - 12 modulo 2^32, which is -12. The
    // arithmetic is unsigned because signed overflow would be undefined: "4294967297" simply wraps
    // to 1. A lone "-" gives 0. The caller must pass only an optional '-' and digits, since
    // nothing is checked here.
    uint32_t i = 0;
    const bool negative = length > 0 && token[0] == '-';
    if (negative)
        i = 1;
    uint32_t value = 0;
    for (; i < length; ++i)
        value = value * 10u + static_cast<uint32_t>(token[i] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// The token's float, read as a double in the "C" locale and stored as a float. Only the token is read, so
// text behind it (an upper-case exponent, a hexadecimal part) cannot change the value.
float TokenToFloat(const char* token, uint32_t length)
{
    // Tokens of up to 63 characters fit here with their terminator and need no heap; longer ones
    // go through a temporary string, and give 0 when that cannot be reserved.
    char local[64];
    if (length < sizeof(local))
    {
        std::memcpy(local, token, length);
        local[length] = 0;
        return static_cast<float>(strtod_l(local, nullptr, qkCLocale()));
    }
    qkString copy;
    if (!copy.Reserve(length + 1))
        return 0.0f;
    std::memcpy(copy.GetBuffer(), token, length);
    copy.GetBuffer()[length] = 0;
    return static_cast<float>(strtod_l(copy.GetBuffer(), nullptr, qkCLocale()));
}

// The words from start on, each passed over by skip (with or without the quote rule).
uint32_t CountWordsWith(const qkString& s, uint32_t start, bool (qkString::*skip)(uint32_t&) const)
{
    // In "a b" the first skip stops on the blank and returns true, and the second reaches the
    // terminator and returns false, which ends the count at 2. The word is counted before it is
    // skipped, so a last word, or one whose quote is never closed, still counts once.
    const char* data = s.GetBuffer();
    uint32_t count = 0;
    uint32_t position = start;
    while (data != nullptr && position < s.GetLength())
    {
        while (IsBlank(data[position]))
            ++position;
        if (data[position] == 0)
            break;
        ++count;
        if (!(s.*skip)(position))
            break;
    }
    return count;
}

// Whether every character is a digit or a sign, or with point also a decimal point.
bool IsDigitsAndSigns(const qkString& s, bool point)
{
    // Only the characters are tested, not their order, so "1-2" passes as well.
    for (uint32_t i = 0; i < s.GetLength(); ++i)
    {
        const char c = s[i];
        if (!IsDigit(c) && c != '+' && c != '-' && (!point || c != '.'))
            return false;
    }
    return true;
}

} // namespace

void qkString::AppendChar(char c)
{
    // The 2 stands for the new character and the terminator. The sum is made in 64 bits so that it
    // cannot wrap for a very long string; when the reservation fails the text stays as it was.
    if (c == 0 || !ReserveWide(static_cast<uint64_t>(m_Length) + 2))
        return;
    m_Data[m_Length++] = c;
    m_Data[m_Length] = 0;
}

void qkString::AssignRange(const qkString& source, uint32_t first, uint32_t end)
{
    // With a source of length 5, the range [3, 9) is cut to [3, 5) and copies two characters. An
    // empty or reversed range empties this string, and the test keeps end - first from wrapping
    // below zero.
    if (end > source.m_Length)
        end = source.m_Length;
    if (source.m_Data == nullptr || first >= end)
    {
        AssignChars(nullptr, 0);
        return;
    }
    AssignChars(source.m_Data + first, end - first);
}

bool qkString::ParseToken(const qkString& text, uint32_t& position)
{
    if (!text.SkipSpaces(position))
    {
        AssignChars(nullptr, 0);
        return false;
    }
    // For "  ab cd" from position 0 the token starts at 2 and ends at 4. The position is left on
    // the blank behind it, which the next call skips.
    const uint32_t first = position;
    while (position < text.m_Length && !IsBlank(text.m_Data[position]) && text.m_Data[position] != 0)
        ++position;
    AssignRange(text, first, position);
    return true;
}

void qkString::ExtractUntil(const qkString& text, uint32_t& position, char separator)
{
    // Splitting "a,,b" at ',' gives "a", an empty text and "b", with the position at 2, 3 and 4.
    // An empty result is therefore a valid field, and a caller finds the end by comparing the
    // position with the length.
    uint32_t end = position;
    while (end < text.m_Length && text.m_Data[end] != separator)
        ++end;
    AssignRange(text, position, end);
    position = end < text.m_Length ? end + 1 : end;
}

void qkString::Insert(const qkString& s, uint32_t position)
{
    if (s.m_Data == nullptr || s.m_Length == 0)
        return;
    // Inserting a string into itself needs a copy, because the reservation may move the buffer and
    // the shift below would change the source while it is still to be read.
    if (&s == this)
    {
        const qkString copy(s);
        Insert(copy, position);
        return;
    }
    if (!ReserveWide(static_cast<uint64_t>(m_Length) + s.m_Length + 1))
        return;
    if (position > m_Length)
        position = m_Length;
    // The tail moves together with its terminator, hence the + 1, and it must move before the gap
    // is filled. Inserting "XY" at 1 in "abc" moves "bc" to index 3 and gives "aXYbc".
    std::memmove(m_Data + position + s.m_Length, m_Data + position, m_Length - position + 1);
    std::memcpy(m_Data + position, s.m_Data, s.m_Length);
    m_Length += s.m_Length;
}

void qkString::Remove(uint32_t position, uint32_t count)
{
    if (m_Data == nullptr || position >= m_Length)
        return;
    // The 64-bit sum lets a caller pass a huge count such as 0xFFFFFFFF to mean "to the end"
    // without the addition wrapping to a small number.
    if (static_cast<uint64_t>(position) + count >= m_Length)
    {
        m_Data[position] = 0;
        m_Length = position;
        return;
    }
    // The + 1 takes the terminator along: removing 2 characters at 1 from "abcdef" moves four
    // bytes, "def" and the zero, and leaves "adef".
    std::memmove(m_Data + position, m_Data + position + count, m_Length - position - count + 1);
    m_Length -= count;
}

uint32_t qkString::Find(const qkString& s) const
{
    if (m_Data == nullptr)
        return 0xFFFFFFFFu;
    const char* hit = std::strstr(m_Data, s.c_str());
    return hit != nullptr ? static_cast<uint32_t>(hit - m_Data) : 0xFFFFFFFFu;
}

void qkString::MakeLower()
{
    // Only ASCII letters change, whatever the locale; the bytes of other characters stay as they
    // are.
    for (uint32_t i = 0; i < m_Length; ++i)
        if (m_Data[i] >= 'A' && m_Data[i] <= 'Z')
            m_Data[i] = static_cast<char>(m_Data[i] + ('a' - 'A'));
}

void qkString::MakeIntelByteOrder()
{
    qkREPORT(qkERR_FAILED, "MakeIntelByteOrder not defined");
}

uint32_t qkString::Sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A va_list can be walked only once, so the formatter gets a second one for another pass over
    // the same arguments. The copy must be made before args is used, and both lists must be ended.
    va_list again;
    va_copy(again, args);
    const uint32_t result = qkFormatString(*this, __FILE__, __LINE__, format, args, again);
    va_end(again);
    va_end(args);
    return result;
}

void qkString::TrimLeft()
{
    if (m_Data == nullptr)
        return;
    uint32_t skip = 0;
    while (skip < m_Length && IsSpaceOrTab(m_Data[skip]))
        ++skip;
    if (skip == 0)
        return;
    // Source and target overlap, so this must be memmove; the + 1 brings the terminator along.
    std::memmove(m_Data, m_Data + skip, m_Length - skip + 1);
    m_Length -= skip;
}

void qkString::TrimRight()
{
    if (m_Data == nullptr)
        return;
    while (m_Length > 0 && IsSpaceOrTab(m_Data[m_Length - 1]))
        --m_Length;
    m_Data[m_Length] = 0;
}

void qkString::TrimRightWhitespace()
{
    if (m_Data == nullptr)
        return;
    // Unlike TrimRight this also takes line ends: "ab \r\n" becomes "ab", while TrimRight would
    // stop at once at the line feed.
    while (m_Length > 0 && IsBlank(m_Data[m_Length - 1]))
        --m_Length;
    m_Data[m_Length] = 0;
}

void qkString::Unquote()
{
    if (m_Data == nullptr || m_Length == 0 || m_Data[0] != '"')
        return;
    // A single quote character is handled apart, because m_Length - 2 would wrap below zero in the
    // other branch.
    if (m_Length == 1)
        m_Length = 0;
    else
    {
        std::memmove(m_Data, m_Data + 1, m_Length - 2);
        m_Length -= 2;
    }
    m_Data[m_Length] = 0;
}

void qkString::EnsureTrailingSlash()
{
    if (IsEmpty())
    {
        // An empty path means the current directory; a bare "/" would turn a name appended to it
        // into a path from the root.
        Assign("./");
        return;
    }
    const char last = m_Data[m_Length - 1];
    if (last != '/' && last != '\\')
        AppendChar('/');
}

void qkString::RemoveEmptyLines()
{
    if (m_Data == nullptr)
        return;
    // The kept lines are packed towards the front of the same buffer. write never passes read, so
    // no unread text is overwritten. In "a\n \nb" the first line stays in place, the second is
    // dropped and "b" moves from 4 to 2, giving "a\nb".
    uint32_t read = 0;
    uint32_t write = 0;
    while (read < m_Length)
    {
        uint32_t end = read;
        bool blank = true;
        while (end < m_Length && m_Data[end] != '\n')
        {
            // A carriage return counts as text here, so a line holding only "\r" before its line
            // feed is kept.
            if (!IsSpaceOrTab(m_Data[end]))
                blank = false;
            ++end;
        }
        const uint32_t next = end < m_Length ? end + 1 : end; // behind the line feed
        if (!blank)
        {
            std::memmove(m_Data + write, m_Data + read, next - read);
            write += next - read;
        }
        read = next;
    }
    m_Length = write;
    m_Data[m_Length] = 0;
}

uint32_t qkString::RemoveComments(const char* marker)
{
    if (m_Data == nullptr)
        return m_Length;
    if (marker == nullptr)
        marker = ";";
    const size_t markerLength = std::strlen(marker);
    if (markerLength == 0)
        return m_Length;

    // This marker is treated apart from the others: it works on the whole text, and the characters
    // that stay are copied down over the removed ones.
    if (std::strcmp(marker, "//") == 0)
    {
        uint32_t read = 0;
        uint32_t write = 0;
        while (read < m_Length)
        {
            // Looking one character ahead is within the buffer even at the last character, where
            // it reads the terminator.
            if (m_Data[read] == '/' && m_Data[read + 1] == '/')
            {
                // The loop stops on the line feed without passing it, so the next round copies it
                // and the lines stay separate: "a//b\nc" becomes "a\nc".
                while (read < m_Length && m_Data[read] != '\n')
                    ++read;
                continue;
            }
            m_Data[write++] = m_Data[read++];
        }
        m_Length = write;
        m_Data[m_Length] = 0;
        return m_Length;
    }

    // The loop condition ends the search at the first line end, so later lines are never examined.
    // Each double quote toggles the state, and a marker inside quotes is passed over: in
    // "x=\";\";c" only the last ";c" goes.
    bool quoted = false;
    for (uint32_t i = 0; i < m_Length && m_Data[i] != '\r' && m_Data[i] != '\n'; ++i)
    {
        if (m_Data[i] == '"')
        {
            quoted = !quoted;
            continue;
        }
        if (quoted || std::strncmp(m_Data + i, marker, markerLength) != 0)
            continue;
        uint32_t end = i;
        while (end < m_Length && m_Data[end] != '\r' && m_Data[end] != '\n')
            ++end;
        // Everything from the line end on, terminator included, moves down over the comment.
        std::memmove(m_Data + i, m_Data + end, m_Length - end + 1);
        m_Length -= end - i;
        break;
    }
    return m_Length;
}

uint32_t qkString::CountWords(uint32_t start) const
{
    return CountWordsWith(*this, start, &qkString::SkipWord);
}

uint32_t qkString::CountPlainWords(uint32_t start) const
{
    return CountWordsWith(*this, start, &qkString::SkipPlainWord);
}

bool qkString::SkipToQuote(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return false;
    // The loop needs no length test, since the terminator ends it. A quoted part cannot run over a
    // line end.
    for (;; ++position)
    {
        const char c = m_Data[position];
        if (c == '"')
            return true;
        if (c == '\n' || c == '\r' || c == 0)
            return false;
    }
}

bool qkString::SkipWord(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return false;
    // After the closing quote the word goes on to the next blank, so "\"a b\"c d" has the words
    // "\"a b\"c" and "d". When the quote is not closed, the position stays at the line end or
    // terminator that stopped the search.
    if (m_Data[position] == '"')
    {
        ++position;
        if (!SkipToQuote(position))
            return false;
        ++position; // behind the closing quote
    }
    return SkipPlainWord(position);
}

bool qkString::SkipPlainWord(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return false;
    for (;; ++position)
    {
        const char c = m_Data[position];
        if (IsBlank(c))
            return true;
        if (c == 0)
            return false;
    }
}

void qkString::SkipInt(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return;
    // The sign is passed over even when no digit follows, so a lone '-' moves the position and
    // counts as a token for the readers below.
    if (m_Data[position] == '-')
        ++position;
    while (IsDigit(m_Data[position]))
        ++position;
}

void qkString::SkipFloat(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return;
    // SkipInt may move nothing, so ".5" is accepted too. It may also end at the length, where the
    // next test reads the terminator.
    SkipInt(position);
    if (m_Data[position] == '.')
    {
        ++position;
        while (IsDigit(m_Data[position]))
            ++position;
    }
}

void qkString::SkipNumber(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return;
    SkipFloat(position);
    if (m_Data[position] != 'e')
        return;
    // The exponent is taken only after this look ahead, so in "2em" the position stays on the 'e'
    // and a unit behind a number is not swallowed. In "1.5e-3" the step of 2 passes "e-" and the
    // loop takes the 3.
    const char next = m_Data[position + 1];
    if (next == '-' || next == '+' || IsDigit(next))
    {
        position += 2;
        while (IsDigit(m_Data[position]))
            ++position;
    }
}

bool qkString::ReadS8(int8_t& value, uint32_t& position) const
{
    int32_t wide = 0;
    if (!qkParseNextInt(wide, position))
        return false;
    // The conversion goes through unsigned types to keep just the low byte: 200 is stored as -56.
    value = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(wide) & 0xFFu));
    return true;
}

bool qkString::qkParseNextInt(int32_t& value, uint32_t& position) const
{
    SkipSpaces(position);
    // The start is taken after the blanks, so an unmoved position means that no token was found.
    // The blanks stay skipped even on failure; only the value is left untouched.
    const uint32_t start = position;
    SkipInt(position);
    if (position == start)
        return false;
    value = TokenToInt(m_Data + start, position - start);
    return true;
}

bool qkString::ReadF32(float& value, uint32_t& position) const
{
    SkipSpaces(position);
    const uint32_t start = position;
    SkipNumber(position);
    if (position == start)
        return false;
    value = TokenToFloat(m_Data + start, position - start);
    return true;
}

void qkString::Unscramble(bool force)
{
    if (m_Data == nullptr || m_Length == 0)
        return;
    // Plain ASCII text has no high bit in its first byte, so calling this on unscrambled ASCII
    // text leaves it alone unless forced.
    if (!force && (static_cast<uint8_t>(m_Data[0]) & 0x80u) == 0)
        return;
    for (uint32_t i = 0; i < m_Length; ++i)
        m_Data[i] = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(m_Data[i]) - qkSTRING_SCRAMBLE_SHIFT));
    // A byte equal to the shift has become zero, so the length must be measured again to agree
    // with the terminator.
    m_Length = TextLength(m_Data);
}

bool qkString::Scramble()
{
    if (m_Data == nullptr)
        return true;
    // The whole text is tested before any byte changes, so a refusal leaves it intact. 0x7F + 0x81
    // is 0x100, which is zero in a byte, whereas 'A' (0x41) becomes 0xC2 and comes back when the
    // shift is subtracted.
    if (std::memchr(m_Data, 0x7F, m_Length) != nullptr)
        return false;
    for (uint32_t i = 0; i < m_Length; ++i)
        m_Data[i] = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(m_Data[i]) + qkSTRING_SCRAMBLE_SHIFT));
    return true;
}

bool operator==(const qkString& a, const qkString& b)
{
    return a.IsEqual(b.c_str());
}

bool operator==(const qkString& a, const char* text)
{
    return a.IsEqual(text);
}

bool operator<(const qkString& a, const qkString& b)
{
    // Two empty strings give false in both directions, so a container treats them as one key.
    if (a.IsEmpty())
        return !b.IsEmpty();
    if (b.IsEmpty())
        return false;
    return qkStrICmp(a.c_str(), b.c_str()) < 0;
}

qkString operator+(const qkString& a, const qkString& b)
{
    qkString result(a);
    result.Append(b);
    return result;
}

qkString operator+(const qkString& a, const char* text)
{
    qkString result(a);
    result.Append(text);
    return result;
}

qkString qkAppendUInt(const qkString& s, uint32_t number)
{
    // The largest 32-bit number has ten digits, so it fits with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%u", number);
    qkString result(s);
    result.Append(digits);
    return result;
}

void qkToUpperCopy(const char* text, char* buffer)
{
    if (buffer == nullptr)
        return;
    if (text == nullptr)
    {
        buffer[0] = 0;
        return;
    }
    // The zero is written before the loop is left, so the buffer must hold the text's length plus
    // one. Each character is read before its place is written, so text and buffer may be the same.
    for (;; ++text, ++buffer)
    {
        const char c = *text;
        *buffer = (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
        if (c == 0)
            return;
    }
}

bool qkStrEqual(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool qkIsFileNameChar(uint32_t code)
{
    if (code < 32)
        return false;
    switch (code)
    {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return false;
    default:
        return true;
    }
}

bool qkIsHexNumber(const qkString& s)
{
    const char* text = s.c_str();
    if (s.GetLength() <= 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    for (uint32_t i = 2; i < s.GetLength(); ++i)
    {
        const char c = text[i];
        if (!IsDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F'))
            return false;
    }
    return true;
}

bool qkIsInteger(const qkString& s)
{
    return IsDigitsAndSigns(s, false);
}

bool qkIsNumber(const qkString& s)
{
    return IsDigitsAndSigns(s, true);
}

void qkReplaceAll(qkString& s, const qkString& search, const qkString& replacement)
{
    const uint32_t searchLength = search.GetLength();
    // Without an occurrence s is left untouched and nothing is built. An empty search must be
    // turned away here, as strstr would find it at every position and the loop would never
    // advance.
    if (s.GetBuffer() == nullptr || searchLength == 0 || std::strstr(s.GetBuffer(), search.c_str()) == nullptr)
        return;
    // The result is built apart from s, so that search or replacement may be s itself; the working copy is
    // cut at each occurrence to append the text before it.
    qkString source(s);
    qkString result;
    char* text = source.GetBuffer();
    // Replacing "X" by "--" in "aXbXc" appends "a--", then "b--", and the rest "c" after the loop.
    // The search runs over the working copy and never over the result, so a replacement that
    // contains the search text cannot make it loop.
    for (char* hit = std::strstr(text, search.c_str()); hit != nullptr; hit = std::strstr(text, search.c_str()))
    {
        *hit = 0;
        result.Append(text);
        result.Append(replacement);
        text = hit + searchLength;
    }
    result.Append(text);
    s.Assign(result.c_str());
}
