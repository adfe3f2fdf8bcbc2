// vhBmpFile: writes and reads small 24-bit BMP pictures for the tests that need a real picture on the disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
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

// The pixels of a 24-bit bottom-up BMP file as rows top first of 0xRRGGBB, with its size; empty (sizes 0) when the
// file cannot be read or is not an uncompressed 24-bit BMP whose pixels all lie in it.
inline std::vector<uint32_t> vhReadBmp24(const std::string& path, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto at16 = [&bytes](size_t o) { return uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8; };
    auto at32 = [&at16](size_t o) { return at16(o) | at16(o + 2) << 16; };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || at16(28) != 24 || at32(30) != 0)
        return {};
    const uint32_t w = at32(18), h = at32(22), offset = at32(10);
    const uint64_t stride = ((uint64_t(w) * 24 + 31) / 32) * 4;
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || uint64_t(offset) + stride * h > bytes.size())
        return {};
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const size_t o = size_t(offset + uint64_t(h - 1 - y) * stride + uint64_t(x) * 3);
            pixels[size_t(y) * w + x] = uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8 | uint32_t(bytes[o + 2]) << 16;
        }
    width = w;
    height = h;
    return pixels;
}
