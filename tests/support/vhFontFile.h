// vhFontFile: writes small bitmap font files (.fnt) for the tests that need a real font on the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A font file's fields as the file lays them out: the header, the characters with their rectangles (left,
// top, right, bottom) and the picture of 16-bit pixels, pictureWidth a row.
struct vhFontFile
{
    struct Glyph
    {
        uint16_t m_Code;
        uint16_t m_Left, m_Top, m_Right, m_Bottom;
    };

    uint32_t m_Version = 1;
    uint32_t m_PictureWidth = 16;
    uint32_t m_PictureHeight = 8;
    uint32_t m_NominalSize = 8;
    uint32_t m_CharHeight = 8;
    uint32_t m_CellWidth = 8;
    uint32_t m_CellHeight = 8;
    std::vector<Glyph> m_Glyphs;
    std::vector<uint16_t> m_Pixels;

    // "A" in the left 8 x 8 square of the picture (pixel (x, y) = 0xF000 | x << 4 | y, ink everywhere), "B" in
    // the right one, 6 pixels wide and 7 high (pixel 0xF00F).
    static vhFontFile TwoLetters()
    {
        vhFontFile font;
        font.m_Glyphs = {{'A', 0, 0, 8, 8}, {'B', 8, 0, 14, 7}};
        font.m_Pixels.assign(size_t(font.m_PictureWidth) * font.m_PictureHeight, 0);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                font.m_Pixels[y * 16 + x] = x < 8 ? uint16_t(0xF000 | x << 4 | y) : uint16_t(0xF00F);
        return font;
    }

    std::string Bytes() const
    {
        std::string out;
        auto put16 = [&out](uint32_t v) {
            out.push_back(char(v & 0xFF));
            out.push_back(char((v >> 8) & 0xFF));
        };
        auto put32 = [&put16](uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        for (uint32_t v : {m_Version, m_PictureWidth, m_PictureHeight, m_NominalSize, m_CharHeight, m_CellWidth,
                           m_CellHeight, uint32_t(m_Glyphs.size())})
            put32(v);
        for (const Glyph& g : m_Glyphs)
            put16(g.m_Code);
        put32(uint32_t(m_Glyphs.size()));
        for (const Glyph& g : m_Glyphs)
            for (uint32_t v : {g.m_Left, g.m_Top, g.m_Right, g.m_Bottom})
                put16(v);
        for (uint16_t p : m_Pixels)
            put16(p);
        return out;
    }

    // Writes the file, making its folders; false when it cannot be written.
    bool Write(const std::filesystem::path& path) const
    {
        std::error_code ignored;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = Bytes();
        file.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(file);
    }
};
