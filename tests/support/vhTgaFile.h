// vhTgaFile: writes and reads run-length 24-bit TGA pictures, the committed form of the tests' screen pictures.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A screen of flat panels and texts is mostly runs of one colour: run-length TGA keeps it a few kilobytes where a
// BMP of 1024 x 768 takes 2.3 MB. Pixels are 0xRRGGBB words, top row first; rows are written top first.
inline bool vhWriteTga24(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels)
{
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF || pixels.size() != size_t(width) * height)
        return false;
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 10;
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    const auto put = [&bytes](uint32_t c) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
        bytes.push_back(uint8_t(c >> 16));
    };
    // Packets never cross a row, as readers expect.
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t* row = pixels.data() + size_t(y) * width;
        uint32_t x = 0;
        while (x < width)
        {
            uint32_t run = 1;
            while (x + run < width && run < 128 && row[x + run] == row[x])
                ++run;
            if (run > 1)
            {
                bytes.push_back(uint8_t(0x80 | (run - 1)));
                put(row[x]);
                x += run;
                continue;
            }
            uint32_t raw = 1;
            while (x + raw < width && raw < 128 && (x + raw + 1 >= width || row[x + raw] != row[x + raw + 1]))
                ++raw;
            bytes.push_back(uint8_t(raw - 1));
            for (uint32_t i = 0; i < raw; ++i)
                put(row[x + i]);
            x += raw;
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

// The picture of an uncompressed or run-length 24-bit TGA; empty (width and height 0) when it is no such file.
inline std::vector<uint32_t> vhReadTga24(const std::string& path, uint32_t& width, uint32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    width = height = 0;
    if (bytes.size() < 18)
        return {};
    const uint8_t type = uint8_t(bytes[2]);
    const uint32_t w = uint8_t(bytes[12]) | uint32_t(uint8_t(bytes[13])) << 8;
    const uint32_t h = uint8_t(bytes[14]) | uint32_t(uint8_t(bytes[15])) << 8;
    const bool topFirst = (uint8_t(bytes[17]) & 0x20) != 0;
    if ((type != 2 && type != 10) || uint8_t(bytes[16]) != 24 || w == 0 || h == 0)
        return {};
    const auto pixel = [&bytes](size_t i) {
        return uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i]);
    };
    std::vector<uint32_t> read;
    read.reserve(size_t(w) * h);
    size_t at = 18 + uint8_t(bytes[0]);
    while (read.size() < size_t(w) * h && at < bytes.size())
    {
        if (type == 2)
        {
            if (at + 3 > bytes.size())
                return {};
            read.push_back(pixel(at));
            at += 3;
            continue;
        }
        const uint8_t head = uint8_t(bytes[at++]);
        const uint32_t count = (head & 0x7F) + 1u;
        const size_t needed = head & 0x80 ? 3 : 3 * size_t(count);
        if (at + needed > bytes.size())
            return {};
        for (uint32_t i = 0; i < count; ++i)
            read.push_back(pixel(head & 0x80 ? at : at + 3 * size_t(i)));
        at += needed;
    }
    if (read.size() != size_t(w) * h)
        return {};
    std::vector<uint32_t> pixels(read.size());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = read[size_t(topFirst ? y : h - 1 - y) * w + x];
    width = w;
    height = h;
    return pixels;
}
