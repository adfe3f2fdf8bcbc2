// qpValueText: locale-free number text, UTF-8 wide text and quoted text of the value forms.
#include "qpValueText.h"

#include "pfWideName.h"
#include "qkCLocale.h"
#include "qkString.h"
#include "qkUniString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A fixed set, independent of the locale; form feed and vertical tab do not count.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only the text is folded to lower case, so the word must be given in lower case. A text that ends
// inside the word does not match.
bool MatchNoCase(const char* text, uint32_t length, uint32_t position, const char* word)
{
    for (uint32_t i = 0; word[i] != 0; ++i)
    {
        if (position + i >= length)
            return false;
        char c = text[position + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// Skips the blanks; false at or past the end.
bool SkipBlanks(const qkString& text, uint32_t& position)
{
    const char* data = text.c_str();
    const uint32_t length = text.GetLength();
    // The caller's position itself moves, so a reader that fails later still leaves it behind the
    // blanks.
    while (position < length && IsBlank(data[position]))
        ++position;
    return position < length;
}

// The float token's end from start: the core's SkipNumber form.
uint32_t FloatTokenEnd(const char* data, uint32_t length, uint32_t start)
{
    uint32_t p = start;
    if (p < length && data[p] == '-')
        ++p;
    while (p < length && IsDigit(data[p]))
        ++p;
    if (p < length && data[p] == '.')
    {
        ++p;
        while (p < length && IsDigit(data[p]))
            ++p;
    }
    // An 'e' belongs to the number only when a sign or digit follows: "2e5" is one token, while
    // "2em" ends after the "2".
    if (p + 1 < length && data[p] == 'e' && (data[p + 1] == '-' || data[p + 1] == '+' || IsDigit(data[p + 1])))
    {
        p += 2;
        while (p < length && IsDigit(data[p]))
            ++p;
    }
    return p;
}

// Reads a float token into a double or a float, converting the decimal text straight into the target type
// so that the shortest text of a float reads back to that very float.
template <class F> bool ReadFloating(const qkString& text, uint32_t& position, F& value)
{
    if (!SkipBlanks(text, position))
        return false;
    const char* data = text.c_str();
    const uint32_t length = text.GetLength();
    uint32_t p = position;
    const bool negative = data[p] == '-';
    if (negative)
        ++p;
    if (MatchNoCase(data, length, p, "inf") || MatchNoCase(data, length, p, "nan"))
    {
        const bool infinite = MatchNoCase(data, length, p, "inf");
        F result = infinite ? std::numeric_limits<F>::infinity() : std::numeric_limits<F>::quiet_NaN();
        value = negative ? -result : result;
        position = p + 3;
        return true;
    }
    // Scanned from position and not from p, so that the token keeps its '-'.
    const uint32_t end = FloatTokenEnd(data, length, position);
    if (end == position)
        return false;
    // The copy ends the text at the token. On the full text strtof_l would follow its own, wider
    // grammar: "0x10" would read as 16, where the token is just "0".
    const std::string token(data + position, end - position);
    if constexpr (sizeof(F) == sizeof(float))
        value = strtof_l(token.c_str(), nullptr, qkCLocale());
    else
        value = strtod_l(token.c_str(), nullptr, qkCLocale());
    position = end;
    return true;
}

// Writes what ReadFloating accepts: to_chars ignores the locale and gives the shortest exact form,
// such as "0.1" or "1e+20".
template <class F> void AppendFloating(qkString& out, F value)
{
    char buffer[64];
    // The byte held back is for the zero, which to_chars does not write. The shortest form of a
    // double takes at most 24 characters, so the conversion cannot run out of room.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    out.Append(buffer);
}

} // namespace

void qpAppendSigned(qkString& out, int64_t value)
{
    char buffer[32];
    // The longest 64-bit numbers, signed or unsigned, have 20 characters, so the result needs no
    // error check.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    out.Append(buffer);
}

void qpAppendUnsigned(qkString& out, uint64_t value)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    out.Append(buffer);
}

void qpAppendFloat(qkString& out, float value)
{
    AppendFloating(out, value);
}

void qpAppendDouble(qkString& out, double value)
{
    AppendFloating(out, value);
}

// Returns raw 64 bits for signed and unsigned callers alike; the caller's cast gives them their
// sign.
bool qpReadInteger64(const qkString& text, uint32_t& position, uint64_t& value)
{
    if (!SkipBlanks(text, position))
        return false;
    const char* data = text.c_str();
    const uint32_t length = text.GetLength();
    uint32_t p = position;
    const bool negative = data[p] == '-';
    if (negative)
        ++p;
    const uint32_t digits = p;
    uint64_t result = 0;
    // Overflow wraps without an error: 18446744073709551616 reads as 0.
    while (p < length && IsDigit(data[p]))
        result = result * 10u + static_cast<uint64_t>(data[p++] - '0');
    if (!negative && p == digits)
        return false;
    // Unsigned negation is defined for every value: "-1" gives 2^64 - 1, which becomes -1 again
    // when cast to int64_t, and the smallest int64_t survives too.
    value = negative ? 0u - result : result;
    position = p;
    return true;
}

bool qpReadFloat(const qkString& text, uint32_t& position, float& value)
{
    return ReadFloating(text, position, value);
}

bool qpReadDouble(const qkString& text, uint32_t& position, double& value)
{
    return ReadFloating(text, position, value);
}

void qpAppendWide(qkString& out, const qkUniString& value)
{
    out.Append(pfWideToUtf8(value.c_str()).c_str());
}

// Replaces the old content, unlike qpAppendWide; a null text is converted as an empty one.
void qpWideFromText(const char* text, qkUniString& out)
{
    out.Assign(pfUtf8ToWide(text != nullptr ? text : "").c_str());
}

// There is no escape character, so a quote inside a string ends it early. From position 0, the
// text "ab"; with its quotes gives first 1, end 3 and position 4, at the ';' that the vector
// reader then steps over.
bool qpReadQuoted(const qkString& text, uint32_t& position, qkString& out)
{
    const char* data = text.c_str();
    const uint32_t length = text.GetLength();
    // Keeps the unsigned length - position below from wrapping round.
    if (position >= length)
        return false;
    const char* open = static_cast<const char*>(std::memchr(data + position, '"', length - position));
    if (open == nullptr)
        return false;
    const uint32_t first = static_cast<uint32_t>(open - data) + 1;
    // When the opening quote is the last character, first equals length; the search then covers no
    // bytes and finds nothing.
    const char* close = static_cast<const char*>(std::memchr(data + first, '"', length - first));
    if (close == nullptr)
        return false;
    const uint32_t end = static_cast<uint32_t>(close - data);
    out.AssignRange(text, first, end);
    // Moved only after both quotes are found, so a failed read can be tried again from the same
    // place.
    position = end + 1;
    return true;
}
