// qkCString: the library's C-string functions and the 16-bit formatter.
#include "qkCString.h"

#include "qkCLocale.h"
#include "qkMem.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Provides null-tolerant search, length and caseless comparison for 8-bit and 16-bit strings,
// plain copies, and printf-style formatting into both widths. The 16-bit formatter walks its
// format, parses each conversion, fetches the argument and sends the text to a sink that counts
// everything but stores only what fits. Numbers are formatted by the C library from a rebuilt
// narrow format and then widened, while texts and characters are padded here. Both formatters
// switch the calling thread to the "C" locale, so the decimal point does not depend on the process
// locale. The first invalid conversion ends the work with -1.
template <class C> inline C FoldLower(C c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<C>(c + ('a' - 'A')) : c;
}

// U is the unsigned form of the character, so the byte 0xE9 counts as 233 and sorts after the
// ASCII letters. Letters compare in lower case: "_" against "A" is 95 - 97 = -2. A null string
// equals an empty one.
template <class U, class C> int CompareNoCase(const C* a, const C* b)
{
    static const C s_Empty[1] = {0};
    if (a == nullptr)
        a = s_Empty;
    if (b == nullptr)
        b = s_Empty;
    for (;; ++a, ++b)
    {
        const int ca = static_cast<int>(FoldLower(static_cast<U>(*a)));
        const int cb = static_cast<int>(FoldLower(static_cast<U>(*b)));
        // If the characters are equal and one is 0, both strings end here; a shorter string has
        // already differed by its terminator.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

template <class C> size_t Length(const C* text)
{
    if (text == nullptr)
        return 0;
    const C* end = text;
    while (*end)
        ++end;
    return static_cast<size_t>(end - text);
}

template <class C> C* Find(const C* text, const C* search)
{
    if (text == nullptr || search == nullptr)
        return nullptr;
    // An empty search text matches at the start, even in an empty text.
    if (*search == 0)
        return const_cast<C*>(text);
    for (; *text; ++text)
    {
        const C* t = text;
        const C* s = search;
        // The end of the text also stops this loop, because its 0 differs from the nonzero *s. The
        // search in "aab" for "ab" fails at offset 0 and succeeds at offset 1.
        while (*s && *t == *s)
        {
            ++t;
            ++s;
        }
        if (*s == 0)
            return const_cast<C*>(text);
    }
    return nullptr;
}

// Collects the formatter's output: writes what fits into the caller's buffer and counts everything.
class WideSink
{
public:
    // A null buffer or a count of 0 is allowed; the sink then only measures.
    WideSink(char16_t* buffer, size_t count) : m_Buffer(buffer), m_Count(count) {}

    void Put(char16_t c)
    {
        // Leaves the last place for the terminator. With a count of 4, "Hello" stores "Hel" while
        // the total still reaches 5.
        if (m_Buffer != nullptr && m_Total + 1 < m_Count)
            m_Buffer[m_Total] = c;
        ++m_Total;
    }
    void PutRepeated(char16_t c, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Put(c);
    }
    void PutNarrow(const char* text, size_t n)
    {
        // Passing through unsigned char keeps 0xE9 as 0x00E9; a signed char would be extended to
        // 0xFFE9.
        for (size_t i = 0; i < n; ++i)
            Put(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
    }
    // Terminates the buffer even when the result is -1, so whatever was stored before an error is
    // a proper string. Otherwise returns the full length, which can exceed what was stored, as
    // with snprintf.
    int Finish(bool valid)
    {
        if (m_Buffer != nullptr && m_Count > 0)
            m_Buffer[m_Total < m_Count ? m_Total : m_Count - 1] = 0;
        if (!valid || m_Total > static_cast<size_t>(INT_MAX))
            return -1;
        return static_cast<int>(m_Total);
    }

private:
    char16_t* m_Buffer;
    size_t m_Count;
    size_t m_Total = 0;
};

// One conversion of a wide format, parsed.
struct Conversion
{
    // Seven flags and a terminator, since BuildSpec prints this as a string. Flags beyond the
    // seventh are dropped.
    char flags[8] = {};
    int flagCount = 0;
    // Repeats the '-' flag for texts and characters, which PutPadded aligns without looking at the
    // flags.
    bool leftAlign = false;
    int width = -1;
    // -1 means that none was given, which differs from 0: "%.0f" prints no decimals, while "%f"
    // prints six.
    int precision = -1;
    char length[3] = {}; // "", "hh", "h", "l", "ll", "j", "z", "t", "L"
    char16_t conversion = 0;

    // The narrow printf format of this conversion, with the star values already resolved.
    void BuildSpec(char* spec, size_t size) const
    {
        // Sixteen bytes hold the longest value, ".2147483647". The format u"%-*.2f" with the star
        // value 8 becomes "%-8.2f".
        char widthText[16] = "";
        char precisionText[16] = "";
        if (width >= 0)
            std::snprintf(widthText, sizeof(widthText), "%d", width);
        if (precision >= 0)
            std::snprintf(precisionText, sizeof(precisionText), ".%d", precision);
        std::snprintf(spec, size, "%%%s%s%s%s%c", flags, widthText, precisionText, length,
                      static_cast<char>(conversion));
    }
};

// Pads a text of n characters to the conversion's width.
template <class Writer> void PutPadded(WideSink& sink, const Conversion& conv, size_t n, Writer write)
{
    const size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
    // Comparing first avoids an unsigned wrap when the text is wider than the field. A width of 6
    // and 3 characters give 3 blanks; a longer text is never cut here.
    const size_t pad = width > n ? width - n : 0;
    if (!conv.leftAlign)
        sink.PutRepeated(u' ', pad);
    write();
    if (conv.leftAlign)
        sink.PutRepeated(u' ', pad);
}

// Formats one numeric conversion with the C library in the "C" locale and widens its text.
template <class T> bool PutNumber(WideSink& sink, const Conversion& conv, T value)
{
    char spec[64];
    conv.BuildSpec(spec, sizeof(spec));
    char local[128];
    const int n = std::snprintf(local, sizeof(local), spec, value);
    if (n < 0)
        return false;
    // The count n leaves out the terminator, so up to 127 characters fit into the local buffer.
    if (static_cast<size_t>(n) < sizeof(local))
    {
        sink.PutNarrow(local, static_cast<size_t>(n));
        return true;
    }
    // A wide field or a long fixed-point number: format again into a block of the right size.
    char* big = static_cast<char*>(qkMALLOC(qkMEM_CAT_UNISTRINGS, static_cast<uint32_t>(n) + 1));
    if (big == nullptr)
        return false;
    // The value is a parameter and not read from the argument list again, so formatting it twice
    // is harmless. For example, 1.0 with "%.200f" needs 202 characters and a block of 203 bytes.
    std::snprintf(big, static_cast<size_t>(n) + 1, spec, value);
    sink.PutNarrow(big, static_cast<size_t>(n));
    qkFREE(big);
    return true;
}

// Reads the flags, width, precision, length modifier and conversion letter of one conversion, after its '%',
// taking star values from the arguments. False when a number overflows or the format ends inside the conversion.
bool ParseSpec(const char16_t*& p, va_list& args, Conversion& conv, int& lengthCount)
{
    // Flags.
    for (;; ++p)
    {
        const char16_t c = *p;
        if (c != u'-' && c != u'+' && c != u' ' && c != u'#' && c != u'0')
            break;
        if (c == u'-')
            conv.leftAlign = true;
        if (conv.flagCount < static_cast<int>(sizeof(conv.flags)) - 1)
            conv.flags[conv.flagCount++] = static_cast<char>(c);
    }
    // Width.
    if (*p == u'*')
    {
        // Star values come before the converted value in the argument list, the width before the
        // precision, so this order of reading is fixed.
        int w = va_arg(args, int);
        if (w < 0)
        {
            // A negative star width means left alignment, as in printf.
            conv.leftAlign = true;
            if (conv.flagCount < static_cast<int>(sizeof(conv.flags)) - 1)
                conv.flags[conv.flagCount++] = '-';
            // INT_MIN has no positive counterpart in int, so negating it would overflow.
            w = (w == INT_MIN) ? INT_MAX : -w;
        }
        conv.width = w;
        ++p;
    }
    else
    {
        while (*p >= u'0' && *p <= u'9')
        {
            const int digit = *p++ - u'0';
            conv.width = (conv.width < 0 ? 0 : conv.width);
            // Tests before multiplying. After 214748364 the digit 7 is accepted and gives INT_MAX,
            // while 8 is refused. Leading zeros never get here, as the flag loop takes them.
            if (conv.width > (INT_MAX - digit) / 10)
                return false;
            conv.width = conv.width * 10 + digit;
        }
    }
    // Precision.
    if (*p == u'.')
    {
        ++p;
        // A dot without digits means precision 0, as in printf.
        conv.precision = 0;
        if (*p == u'*')
        {
            const int prec = va_arg(args, int);
            conv.precision = prec < 0 ? -1 : prec; // a negative star precision is taken as omitted
            ++p;
        }
        else
        {
            while (*p >= u'0' && *p <= u'9')
            {
                const int digit = *p++ - u'0';
                if (conv.precision > (INT_MAX - digit) / 10)
                    return false;
                conv.precision = conv.precision * 10 + digit;
            }
        }
    }
    // Length modifier.
    lengthCount = 0;
    // A second letter must repeat the first, which lets in "hh" and "ll" but not "hl". In "hld"
    // the 'l' is left as the conversion letter and PutConversion refuses it.
    while ((*p == u'h' || *p == u'l') && lengthCount < 2 && (lengthCount == 0 || *p == p[-1]))
        conv.length[lengthCount++] = static_cast<char>(*p++);
    if (lengthCount == 0 && (*p == u'j' || *p == u'z' || *p == u't' || *p == u'L'))
        conv.length[lengthCount++] = static_cast<char>(*p++);
    conv.conversion = *p;
    // Returns before stepping on, so the cursor never passes the terminator of the format.
    if (conv.conversion == 0)
        return false;
    ++p;
    return true;
}

// Puts a %s or %S argument, 8-bit or 16-bit, cut at the precision; a null text is put as "(null)".
void PutText(WideSink& sink, const Conversion& conv, bool narrow, va_list& args)
{
    const size_t limit = conv.precision >= 0 ? static_cast<size_t>(conv.precision) : SIZE_MAX;
    if (narrow)
    {
        const char* text = va_arg(args, const char*);
        if (text == nullptr)
            text = "(null)";
        size_t n = 0;
        // The limit is tested before the character is read, so with a precision the text needs no
        // terminator within that length. "abcdef" with precision 3 gives "abc".
        while (n < limit && text[n] != 0)
            ++n;
        PutPadded(sink, conv, n, [&] { sink.PutNarrow(text, n); });
        return;
    }
    const char16_t* text = va_arg(args, const char16_t*);
    if (text == nullptr)
        text = u"(null)";
    size_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    PutPadded(sink, conv, n, [&] {
        for (size_t i = 0; i < n; ++i)
            sink.Put(text[i]);
    });
}

// Puts one parsed conversion with its argument; false when the conversion or its length modifier is not
// allowed, or when it cannot be formatted.
bool PutConversion(WideSink& sink, Conversion& conv, int lengthCount, va_list& args)
{
    const char* len = conv.length;
    const bool isH = std::strcmp(len, "h") == 0;
    const bool isHH = std::strcmp(len, "hh") == 0;
    const bool isL = std::strcmp(len, "l") == 0;
    const bool isLL = std::strcmp(len, "ll") == 0;
    const bool isJ = std::strcmp(len, "j") == 0;
    const bool isZ = std::strcmp(len, "z") == 0;
    const bool isT = std::strcmp(len, "t") == 0;
    const bool isBigL = std::strcmp(len, "L") == 0;
    switch (conv.conversion)
    {
    case u'd':
    case u'i':
        if (isBigL)
            return false;
        // Each branch reads exactly the type the caller passed; a wrong type would also upset the
        // reading of all arguments after it.
        if (isLL)
            return PutNumber(sink, conv, va_arg(args, long long));
        else if (isL)
            return PutNumber(sink, conv, va_arg(args, long));
        else if (isJ)
            return PutNumber(sink, conv, va_arg(args, intmax_t));
        else if (isZ)
            return PutNumber(sink, conv, va_arg(args, ptrdiff_t)); // the signed type of size_t's width
        else if (isT)
            return PutNumber(sink, conv, va_arg(args, ptrdiff_t));
        else
            return PutNumber(sink, conv, va_arg(args, int)); // also hh and h: the conversion narrows the value
    case u'o':
    case u'u':
    case u'x':
    case u'X':
        if (isBigL)
            return false;
        if (isLL)
            return PutNumber(sink, conv, va_arg(args, unsigned long long));
        else if (isL)
            return PutNumber(sink, conv, va_arg(args, unsigned long));
        else if (isJ)
            return PutNumber(sink, conv, va_arg(args, uintmax_t));
        else if (isZ)
            return PutNumber(sink, conv, va_arg(args, size_t));
        else if (isT)
            return PutNumber(sink, conv, va_arg(args, size_t));
        else
            return PutNumber(sink, conv, va_arg(args, unsigned int));
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        // Only an empty modifier, "l" and "L" are left for floating conversions.
        if (isH || isHH || isLL || isJ || isZ || isT)
            return false;
        if (isBigL)
            return PutNumber(sink, conv, va_arg(args, long double));
        else
        {
            // "l" has no effect on floating conversions; drop it from the narrow format.
            conv.length[0] = 0;
            return PutNumber(sink, conv, va_arg(args, double));
        }
    case u'p':
        if (lengthCount != 0)
            return false;
        // The look of a pointer is left to the C library of the platform.
        return PutNumber(sink, conv, va_arg(args, void*));
    case u'c':
    case u'C': {
        // Two-letter modifiers and the ones listed are refused; "h" and "l" remain.
        if (lengthCount > 1 || isBigL || isJ || isZ || isT)
            return false;
        const int value = va_arg(args, int);
        // Without a modifier, 'c' takes a 16-bit character and 'C' an 8-bit one; "h" makes either
        // of them narrow. The same holds for 's' and 'S' below.
        const bool narrow = conv.conversion == u'C' || isH;
        const char16_t c =
            narrow ? static_cast<char16_t>(static_cast<unsigned char>(value)) : static_cast<char16_t>(value);
        PutPadded(sink, conv, 1, [&] { sink.Put(c); });
        return true;
    }
    case u's':
    case u'S':
        if (lengthCount > 1 || isBigL || isJ || isZ || isT)
            return false;
        PutText(sink, conv, conv.conversion == u'S' || isH, args);
        return true;
    default:
        // %n (it would write through an argument) and unknown conversions.
        return false;
    }
}

} // namespace

size_t qkStrLen(const char* text)
{
    return text != nullptr ? std::strlen(text) : 0;
}

size_t qkWcsLen(const char16_t* text)
{
    return Length(text);
}

// Neither pointer may be null, and the destination needs room for the source with its terminator.
// The same holds for qkWcsCpy.
char* qkStrCpy(char* destination, const char* source)
{
    return std::strcpy(destination, source);
}

char16_t* qkWcsCpy(char16_t* destination, const char16_t* source)
{
    char16_t* out = destination;
    while ((*out++ = *source++) != 0)
    {
    }
    return destination;
}

// Fills exactly count characters: "abc" with 5 is followed by two zeros, but with 3 there is no
// terminator. qkWcsNCpy behaves alike.
char* qkStrNCpy(char* destination, const char* source, size_t count)
{
    return std::strncpy(destination, source, count);
}

char16_t* qkWcsNCpy(char16_t* destination, const char16_t* source, size_t count)
{
    size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        destination[i] = source[i];
    for (; i < count; ++i)
        destination[i] = 0;
    return destination;
}

int qkStrICmp(const char* a, const char* b)
{
    return CompareNoCase<unsigned char>(a, b);
}

int qkWcsICmp(const char16_t* a, const char16_t* b)
{
    return CompareNoCase<char16_t>(a, b);
}

const char* qkStrChr(const char* text, int character)
{
    return text != nullptr ? std::strchr(text, character) : nullptr;
}

char* qkStrChr(char* text, int character)
{
    return text != nullptr ? std::strchr(text, character) : nullptr;
}

const char16_t* qkWcsChr(const char16_t* text, char16_t character)
{
    if (text == nullptr)
        return nullptr;
    for (;; ++text)
    {
        // Tested before the end of the text, so a search for 0 finds the terminator, as strchr
        // does.
        if (*text == character)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

char16_t* qkWcsChr(char16_t* text, char16_t character)
{
    return const_cast<char16_t*>(qkWcsChr(static_cast<const char16_t*>(text), character));
}

const char* qkStrStr(const char* text, const char* search)
{
    return Find(text, search);
}

char* qkStrStr(char* text, const char* search)
{
    return Find<char>(text, search);
}

const char16_t* qkWcsStr(const char16_t* text, const char16_t* search)
{
    return Find(text, search);
}

char16_t* qkWcsStr(char16_t* text, const char16_t* search)
{
    return Find<char16_t>(text, search);
}

int qkVSprintf(char* buffer, size_t count, const char* format, va_list args)
{
    if (format == nullptr)
    {
        // Leaves an empty string, so the buffer can be read even after the error.
        if (buffer != nullptr && count > 0)
            buffer[0] = 0;
        return -1;
    }
    qkCLocaleScope cLocale;
    return std::vsnprintf(buffer, count, format, args);
}

int qkVSwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args)
{
    WideSink sink(buffer, count);
    if (format == nullptr)
        return sink.Finish(false);
    qkCLocaleScope cLocale;
    // The steps take the arguments by reference; a va_list parameter is a pointer on some systems, so they
    // are given a copy of their own.
    va_list rest;
    // Working on a copy also leaves the caller's list where it was; the copy must be released by
    // va_end on every path, so the loop has no return.
    va_copy(rest, args);
    bool ok = true;
    const char16_t* p = format;
    while (*p && ok)
    {
        if (*p != u'%')
        {
            sink.Put(*p++);
            continue;
        }
        ++p;
        if (*p == u'%')
        {
            sink.Put(u'%');
            ++p;
            continue;
        }
        Conversion conv;
        int lengthCount = 0;
        // The format u"%5.1f|" with 2.5 puts "  2.5|" and returns 6. A lone '%' at the end fails
        // in ParseSpec: u"5%" leaves "5" in the buffer and returns -1.
        ok = ParseSpec(p, rest, conv, lengthCount) && PutConversion(sink, conv, lengthCount, rest);
    }
    va_end(rest);
    return sink.Finish(ok);
}
