// pfWideName: UTF-16 to UTF-8 and back, with undecodable bytes carried through as escape characters.
#include "pfWideName.h"

#include <cstdint>

namespace {

// Writes one code as one to four bytes. Surrogate values are not refused: a lone 0xD800 becomes ED
// A0 80. The caller keeps the code at or below 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        // The lead byte carries the top bits and each later byte six more: 0xE9 gives C3 A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string pfWideToUtf8(const char16_t* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (size_t i = 0; text[i] != 0; ++i)
    {
        const uint32_t c = text[i];
        if (c >= 0xDC80 && c <= 0xDCFF)
        {
            // An escaped byte of a disk name goes back as that byte.
            out += static_cast<char>(c - 0xDC00);
        }
        else if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            // Ten bits come from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // Looking one unit ahead stays inside the text, since the closing zero fails the range
            // test.
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        }
        else
        {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string pfUtf8ToWide(const char* text)
{
    std::u16string out;
    if (text == nullptr)
        return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        const unsigned char lead = *p;
        // Stays -1 for a byte that cannot start a character, which makes valid false below.
        int extra = -1;
        uint32_t code = 0;
        uint32_t minimum = 0;
        if (lead < 0x80)
        {
            extra = 0;
            code = lead;
        }
        else if (lead >= 0xC2 && lead <= 0xDF)
        {
            // C0 and C1 are left out of this range because they could only start overlong forms of
            // codes below 0x80.
            extra = 1;
            code = lead & 0x1F;
            minimum = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            extra = 2;
            code = lead & 0x0F;
            minimum = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            extra = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k)
        {
            // The closing zero is no continuation byte either, so a character cut off at the end
            // stops here and nothing past the text is read.
            if ((p[k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[k] & 0x3Fu);
        }
        // Overlong forms, values beyond Unicode and escaped bytes written as characters are not taken as
        // characters, so that the conversion back gives the same bytes.
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xDC80 && code <= 0xDCFF)))
            valid = false;
        if (!valid)
        {
            // Only the lead byte is consumed; the bytes after it are tried again on their own. The
            // overlong E0 80 AF thus becomes DCE0, DC80, DCAF.
            out += static_cast<char16_t>(0xDC00 + lead);
            ++p;
            continue;
        }
        if (code >= 0x10000)
        {
            // The reverse of the pair above: 0x1F600 leaves 0xF600, which splits into 0x3D and
            // 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(code);
        }
        p += extra + 1;
    }
    return out;
}
