// fntmake: renders the characters of an outline font into a bitmap font file (.fnt) that the engine's fonts read.
#include "qkProgramUsage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Rasterises characters with FreeType, packs them into one picture and writes metrics, codes,
// rectangles and pixels as a little-endian file. main parses the options, then makes one pass that
// gives each glyph a place and copies its coverage, and a second that paints the copies into the
// picture once its height is known. The file is assembled in memory and opened last, so an
// unreadable font or an empty result leaves an existing output file untouched.
const qkProgramUsage
    s_Usage("fntmake",
            "usage: fntmake [--size PIXELS] [--width PIXELS] [--range FIRST-LAST]... font.ttf out.fnt\n"
            "Renders each character of the ranges (codes 32-126 and 160-255 unless a --range is given, codes\n"
            "written in decimal or as 0x hexadecimal, at most 0xFFFF) at --size pixels (12) into one picture\n"
            "--width pixels wide (256): white ink whose 4-bit alpha is the coverage. Characters the font lacks\n"
            "are left out. Each glyph's rectangle is its advance wide and one line high; the cells are the\n"
            "widest glyph by the line height. The engine's debug font is remade from the Debian font with\n"
            "  fntmake /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf data/Fonte/debug.fnt\n");

// One glyph of the picture: its character code, its rectangle in the picture and its coverage (one byte a
// pixel, the rectangle's size).
struct Glyph
{
    uint16_t m_Code = 0;
    // Right and bottom are exclusive, so right minus left is the width. The fields are 16 bits
    // wide because the file stores them that way.
    uint16_t m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    std::vector<uint8_t> m_Coverage;
};

// A whole number in decimal or 0x hexadecimal that ends the text or stops at the given character.
bool ParseNumber(const char* text, unsigned long& out, const char*& end, char stop)
{
    // strtoul would also take leading spaces and a sign, turning "-5" into a huge value, so the
    // first character must be a digit.
    if (text[0] < '0' || text[0] > '9')
        return false;
    char* after = nullptr;
    out = std::strtoul(text, &after, 0);
    end = after;
    return after != text && (*after == 0 || *after == stop);
}

// A stop character of 0 means the number must fill the whole text, so "12px" fails. "out" may be
// overwritten even when the result is false.
bool ParseSize(const char* text, unsigned long& out, unsigned long low, unsigned long high)
{
    const char* end = nullptr;
    return ParseNumber(text, out, end, 0) && *end == 0 && out >= low && out <= high;
}

// "FIRST-LAST" with FIRST <= LAST <= 0xFFFF.
bool ParseRange(const char* text, uint32_t& first, uint32_t& last)
{
    unsigned long a = 0, b = 0;
    const char* end = nullptr;
    // For "32-126" the first parse stops at the dash and the second starts just after it. The
    // limits are checked on the unsigned long values, before they are narrowed.
    if (!ParseNumber(text, a, end, '-') || *end != '-' || !ParseNumber(end + 1, b, end, 0) || *end != 0 || a > b ||
        b > 0xFFFF)
        return false;
    first = uint32_t(a);
    last = uint32_t(b);
    return true;
}

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A pixel of the picture: bits 12-15 the alpha, the colour nibbles white where there is any ink.
uint16_t Pixel(uint8_t coverage)
{
    // Scales 0-255 to 0-15, rounding to the nearest step: 128 gives 2047 / 255 = 8, so the pixel
    // is 0x8FFF. Coverage of 8 or less gives 0 and leaves the pixel empty.
    const uint32_t alpha = (uint32_t(coverage) * 15 + 127) / 255;
    return alpha == 0 ? 0 : uint16_t(alpha << 12 | 0x0FFF);
}

} // namespace

int main(int argc, char** argv)
{
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    unsigned long size = 12, width = 256;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    const char* files[2] = {nullptr, nullptr};
    int fileCount = 0;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        uint32_t first = 0, last = 0;
        // An option with a missing or bad value matches no branch here; as it starts with '-', it
        // is not taken for a file name either and ends in the usage error.
        if (std::strcmp(argv[i], "--size") == 0 && hasValue && ParseSize(argv[i + 1], size, 4, 256))
            ++i;
        else if (std::strcmp(argv[i], "--width") == 0 && hasValue && ParseSize(argv[i + 1], width, 16, 4096))
            ++i;
        else if (std::strcmp(argv[i], "--range") == 0 && hasValue && ParseRange(argv[i + 1], first, last))
        {
            ranges.emplace_back(first, last);
            ++i;
        }
        else if (argv[i][0] != '-' && fileCount < 2)
            files[fileCount++] = argv[i];
        else
            return s_Usage.Wrong("unknown, incomplete or unreadable argument %s", argv[i]);
    }
    if (fileCount != 2)
        return s_Usage.Wrong();
    if (ranges.empty())
        ranges = {{32, 126}, {160, 255}};

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return s_Usage.Fail("FreeType cannot start");
    if (FT_New_Face(library, files[0], 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        return s_Usage.Fail("cannot read the font %s", files[0]);
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return s_Usage.Fail("the font %s has no size of %lu pixels", files[0], size);
    }
    // One line: from the ascender down to the descender, whole pixels.
    const int32_t ascender = int32_t((face->size->metrics.ascender + 63) >> 6);
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline. The
    // ascender is rounded up and the descender down so that no part of a line is lost: 713 and
    // -181 become 12 and -3, a line of 15 pixels.
    const int32_t descender = int32_t(face->size->metrics.descender >> 6);
    const uint32_t lineHeight = uint32_t(std::max(1, ascender - descender));

    // Each character's rectangle, placed left to right in rows of the picture's width.
    std::vector<Glyph> glyphs;
    uint32_t x = 0, y = 0, cellWidth = 0;
    for (const auto& [first, last] : ranges)
        for (uint32_t code = first; code <= last; ++code)
        {
            // Index 0 means that the font has no glyph for the code; such codes are skipped,
            // except 32.
            const FT_UInt index = FT_Get_Char_Index(face, code);
            if ((index == 0 && code != 32) || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            // Rounded to the nearest pixel, 460 / 64 giving 7, and at least 1 so that no rectangle
            // is empty.
            const uint32_t advance = uint32_t(std::max<FT_Pos>(1, (slot->advance.x + 32) >> 6));
            // A glyph wider than the picture fits in no row, and a code that occurs in overlapping
            // ranges is kept once.
            if (advance > width ||
                std::any_of(glyphs.begin(), glyphs.end(), [code](const Glyph& g) { return g.m_Code == code; }))
                continue;
            // At width 256 and advance 7, 36 glyphs fill 252 pixels and the 37th starts a new row.
            if (x + advance > width)
            {
                x = 0;
                y += lineHeight;
            }
            if (y + lineHeight > 0xFFFF)
                break;
            Glyph glyph;
            glyph.m_Code = uint16_t(code);
            glyph.m_Left = uint16_t(x);
            glyph.m_Top = uint16_t(y);
            glyph.m_Right = uint16_t(x + advance);
            glyph.m_Bottom = uint16_t(y + lineHeight);
            // Starts at zero, so pixels outside the rendered bitmap stay transparent. The glyph
            // needs its own copy because the next FT_Load_Glyph reuses the slot.
            glyph.m_Coverage.assign(size_t(advance) * lineHeight, 0);
            // The rendered bitmap sits on the baseline, cut to the rectangle.
            const FT_Bitmap& bitmap = slot->bitmap;
            for (uint32_t row = 0; row < bitmap.rows; ++row)
                for (uint32_t col = 0; col < bitmap.width; ++col)
                {
                    const int32_t gx = slot->bitmap_left + int32_t(col);
                    // bitmap_top counts upwards from the baseline while rows count downwards: with
                    // ascender 12 and bitmap_top 9, the first bitmap row lands on row 3. The
                    // values are signed so that overhang to the left or above shows as negative
                    // and is dropped.
                    const int32_t gy = ascender - slot->bitmap_top + int32_t(row);
                    if (gx < 0 || gy < 0 || gx >= int32_t(advance) || gy >= int32_t(lineHeight))
                        continue;
                    // Bitmap rows are spaced by the pitch, which can be larger than the width.
                    const uint8_t value = bitmap.buffer[size_t(row) * size_t(std::abs(bitmap.pitch)) + col];
                    glyph.m_Coverage[size_t(gy) * advance + size_t(gx)] = value;
                }
            cellWidth = std::max(cellWidth, advance);
            x += advance;
            glyphs.push_back(std::move(glyph));
        }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty())
        return s_Usage.Fail("the font %s has none of the characters asked for", files[0]);
    // y is the top of the last row, so one more line completes the picture.
    const uint32_t height = y + lineHeight;

    std::vector<uint16_t> picture(size_t(width) * height, 0);
    for (const Glyph& glyph : glyphs)
    {
        // The same value as the advance used when the coverage was filled, so it is the right row
        // stride for reading it back.
        const uint32_t w = uint32_t(glyph.m_Right - glyph.m_Left);
        for (uint32_t row = 0; row < lineHeight; ++row)
            for (uint32_t col = 0; col < w; ++col)
                picture[size_t(glyph.m_Top + row) * width + glyph.m_Left + col] =
                    Pixel(glyph.m_Coverage[size_t(row) * w + col]);
    }

    std::vector<uint8_t> out;
    Put32(out, 1);
    Put32(out, uint32_t(width));
    Put32(out, height);
    Put32(out, uint32_t(size));
    Put32(out, lineHeight);
    // The cell size is the widest advance by the line height, which is why lineHeight is written a
    // second time.
    Put32(out, cellWidth);
    Put32(out, lineHeight);
    Put32(out, uint32_t(glyphs.size()));
    for (const Glyph& glyph : glyphs)
        Put16(out, glyph.m_Code);
    // The count is repeated before the rectangles. Both lists follow the order of glyphs, so entry
    // i of each describes the same character.
    Put32(out, uint32_t(glyphs.size()));
    for (const Glyph& glyph : glyphs)
    {
        Put16(out, glyph.m_Left);
        Put16(out, glyph.m_Top);
        Put16(out, glyph.m_Right);
        Put16(out, glyph.m_Bottom);
    }
    for (const uint16_t pixel : picture)
        Put16(out, pixel);

    FILE* file = std::fopen(files[1], "wb");
    const bool written = file != nullptr && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closed even after a short write. The result matters too, as buffered data may fail to reach
    // the disk only at this point.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed)
        return s_Usage.Fail("cannot write %s", files[1]);
    std::printf("fntmake: %s: %zu characters of %u x %u pixels, a picture of %lu x %u\n", files[1], glyphs.size(),
                cellWidth, lineHeight, width, height);
    return 0;
}
