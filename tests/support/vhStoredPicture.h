// vhStoredPicture: compares a part of a screen shot with a committed picture of its 8 x 8 block means.
#pragma once

#include "vhTgaFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The rounded means of the 8 x 8 blocks of the rectangle (x, y, w, h) of a shot `width` pixels wide, 0xRRGGBB
// words, w / 8 a row; w and h are multiples of 8.
inline std::vector<uint32_t> vhBlockMeans(const std::vector<uint32_t>& shot, uint32_t width, uint32_t x, uint32_t y,
                                          uint32_t w, uint32_t h)
{
    std::vector<uint32_t> means;
    means.reserve(size_t(w / 8) * (h / 8));
    for (uint32_t by = 0; by < h / 8; ++by)
        for (uint32_t bx = 0; bx < w / 8; ++bx)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t py = y + by * 8; py < y + by * 8 + 8; ++py)
                for (uint32_t px = x + bx * 8; px < x + bx * 8 + 8; ++px)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (shot[size_t(py) * width + px] >> (16 - 8 * c)) & 0xFF;
            means.push_back(((sum[0] + 32) / 64) << 16 | ((sum[1] + 32) / 64) << 8 | ((sum[2] + 32) / 64));
        }
    return means;
}

// Empty when every block mean of the rectangle is within `tolerance` a channel of the committed picture at
// `path` (w / 8 by h / 8 pixels), else what differs first and how many blocks do. With `record` the means are
// written as the committed picture instead.
inline std::string vhCompareWithStoredPicture(const std::vector<uint32_t>& shot, uint32_t width, uint32_t x, uint32_t y,
                                              uint32_t w, uint32_t h, const std::string& path, int tolerance,
                                              bool record)
{
    if (w % 8 != 0 || h % 8 != 0 || x + w > width || shot.size() < size_t(y + h) * width)
        return "the rectangle is not inside the shot";
    const std::vector<uint32_t> means = vhBlockMeans(shot, width, x, y, w, h);
    if (record)
        return vhWriteTga24(path, w / 8, h / 8, means) ? "" : "cannot write " + path;
    uint32_t storedWidth = 0, storedHeight = 0;
    const std::vector<uint32_t> stored = vhReadTga24(path, storedWidth, storedHeight);
    if (storedWidth != w / 8 || storedHeight != h / 8)
        return path + " is not a picture of " + std::to_string(w / 8) + " x " + std::to_string(h / 8);
    uint32_t differing = 0;
    std::string first;
    for (size_t i = 0; i < means.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = int((means[i] >> shift) & 0xFF) - int((stored[i] >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance)
            {
                if (differing++ == 0)
                    first = "block at " + std::to_string(x + 8 * (i % (w / 8))) + "," +
                            std::to_string(y + 8 * (i / (w / 8))) + ": " + std::to_string(means[i]) + " for " +
                            std::to_string(stored[i]);
                break;
            }
        }
    return differing == 0 ? "" : std::to_string(differing) + " blocks differ, the first " + first;
}

// Whether this run records the committed pictures again (VH_RECORD_UI_SHOTS set).
inline bool vhRecordingStoredPictures()
{
    return std::getenv("VH_RECORD_UI_SHOTS") != nullptr;
}
