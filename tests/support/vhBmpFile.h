// vhBmpFile: writes small 24-bit BMP pictures for the tests that need a real picture on the disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// The bytes of a bottom-up 24-bit BMP of the size whose pixel (x, y), y = 0 at the top, has the colour that
// colourOf gives for it as 0xRRGGBB (the file keeps blue, green, red).
template <class ColourOf> std::vector<uint8_t> vhMakeBmp24(uint32_t width, uint32_t height, ColourOf colourOf)
{
    const uint32_t stride = ((width * 24 + 31) / 32) * 4;
    const uint32_t headerBytes = 14 + 40;
    std::vector<uint8_t> out;
    auto put16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(headerBytes + stride * height);
    put32(0);
    put32(headerBytes);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    put32(0);
    put32(stride * height);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (uint32_t row = height; row-- > 0;)
    {
        const size_t start = out.size();
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t rgb = colourOf(x, row);
            out.push_back(uint8_t(rgb));
            out.push_back(uint8_t(rgb >> 8));
            out.push_back(uint8_t(rgb >> 16));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

// Writes the bytes to the file; true when all were written.
inline bool vhWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}
