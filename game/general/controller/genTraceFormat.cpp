// genTraceFormat: a checked formatter of the trace functions: each conversion is checked, then formatted alone.
#include "genTraceFormat.h"

#include "qkReportError.h"

#include <cstdio>
#include <cstring>

namespace {

// One conversion at text (just after its '%'): its spec copied into spec, its length returned; 0 when refused.
size_t ParseConversion(const char* text, char* spec, size_t specSize)
{
    size_t at = 0;
    while (text[at] != '\0' && std::strchr("-+ #0", text[at]) != nullptr && at < 8)
        ++at;
    for (int digits = 0; text[at] >= '0' && text[at] <= '9'; ++digits, ++at)
        if (digits == 2)
            return 0;
    if (text[at] == '.')
    {
        ++at;
        for (int digits = 0; text[at] >= '0' && text[at] <= '9'; ++digits, ++at)
            if (digits == 2)
                return 0;
    }
    if (text[at] != 'f' && text[at] != 'e' && text[at] != 'g')
        return 0;
    ++at;
    if (at + 2 > specSize)
        return 0;
    spec[0] = '%';
    std::memcpy(spec + 1, text, at);
    spec[at + 1] = '\0';
    return at;
}

void Cut(std::string& out)
{
    if (out.size() <= genTRACE_MAX_LENGTH)
        return;
    out.resize(genTRACE_MAX_LENGTH);
    qkREPORT(qkERR_WARNING, "Sprintf overflow");
}

} // namespace

bool genFormatTrace(const char* format, const float* numbers, int32_t count, std::string& out)
{
    out.clear();
    if (format == nullptr)
        return false;
    std::string result;
    int32_t used = 0;
    bool refused = false;
    for (const char* at = format; *at != '\0' && !refused; ++at)
    {
        if (*at != '%')
        {
            result.push_back(*at);
            continue;
        }
        if (at[1] == '%')
        {
            result.push_back('%');
            ++at;
            continue;
        }
        char spec[24];
        const size_t length = ParseConversion(at + 1, spec, sizeof spec);
        if (length == 0 || used >= count || numbers == nullptr)
        {
            refused = true;
            break;
        }
        // Widths and precisions of two digits keep one number within 140 characters.
        char piece[160];
        std::snprintf(piece, sizeof piece, spec, double(numbers[used++]));
        result += piece;
        at += length;
        if (result.size() > 2 * genTRACE_MAX_LENGTH)
            break;
    }
    if (refused || used != count)
    {
        out = format;
        Cut(out);
        return false;
    }
    out = result;
    Cut(out);
    return true;
}
