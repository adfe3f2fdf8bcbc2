// pfVideoCopy: the last decoded picture copied into a locked surface in one of the four pixel layouts.
#include "pfVideo.h"

#include "pfVideoFilm.h"

#include <algorithm>
#include <cstring>

namespace {

// Places the film's held picture on a caller's surface at a signed position, clipped to both
// rectangles. pfVideoCopyToBuffer checks the request, takes 0xAARRGGBB pixels from the film,
// intersects picture and surface, then writes row by row. The 32-bit layout is a plain copy; the
// 16-bit ones go through PackRow with one of the packers, which keep the top bits of each channel
// without rounding.
uint16_t To4444(uint32_t p)
{
    return uint16_t(((p >> 28) << 12) | (((p >> 20) & 0xF) << 8) | (((p >> 12) & 0xF) << 4) | ((p >> 4) & 0xF));
}

uint16_t To565(uint32_t p)
{
    // Red and blue keep five bits, green six, and alpha is lost: 0xFFFF8040 becomes 0xFC08.
    return uint16_t((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
}

uint16_t To1555(uint32_t p)
{
    // Alpha shrinks to its top bit, so 0x7F becomes 0 and 0x80 becomes 1.
    return uint16_t(((p >> 31) << 15) | (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F));
}

template <uint16_t (*Pack)(uint32_t)> void PackRow(const uint32_t* from, uint8_t* to, int32_t count)
{
    auto* out = reinterpret_cast<uint16_t*>(to);
    for (int32_t i = 0; i < count; ++i)
        out[i] = Pack(from[i]);
}

} // namespace

bool pfVideoCopyToBuffer(pfVideo* video, void* bits, int32_t pitch, uint32_t width, uint32_t height, int32_t x,
                         int32_t y, uint32_t flags)
{
    if (video == nullptr || video->Film == nullptr || bits == nullptr)
        return false;
    // What is left must equal one layout exactly; any other bit set ends in the default case and
    // fails.
    const uint32_t mode = flags & ~pfVIDEO_COPY_ALL;
    int32_t bytes = 0;
    switch (mode)
    {
    case pfVIDEO_COPY_32:
        bytes = 4;
        break;
    case pfVIDEO_COPY_4444:
    case pfVIDEO_COPY_565:
    case pfVIDEO_COPY_1555:
        bytes = 2;
        break;
    default:
        return false;
    }
    // Comparing in 64 bits also refuses a negative pitch, as width times bytes is positive here.
    if (width == 0 || height == 0 || width > pfVIDEO_MAX_SIDE * 4 || height > pfVIDEO_MAX_SIDE * 4 ||
        int64_t(pitch) < int64_t(width) * bytes)
        return false;
    const uint32_t* pixels = video->Film->GetPixels(video->HasAlpha);
    if (pixels == nullptr)
        return false;
    // The picture's part that lies on the surface: a film larger than the surface sits at a negative corner.
    const int64_t left = std::max<int64_t>(0, -int64_t(x));
    // Bounds are in picture coordinates. A picture 100 rows high at y = -30 on a surface 50 high
    // gives top 30 and bottom 80, so rows 30 to 79 land on surface rows 0 to 49.
    const int64_t top = std::max<int64_t>(0, -int64_t(y));
    const int64_t right = std::min<int64_t>(video->Width, int64_t(width) - x);
    const int64_t bottom = std::min<int64_t>(video->Height, int64_t(height) - y);
    // A picture wholly off the surface counts as success, with nothing written.
    if (left >= right || top >= bottom)
        return true;
    const int32_t count = int32_t(right - left);
    for (int64_t row = top; row < bottom; ++row)
    {
        const uint32_t* from = pixels + size_t(row) * video->Width + size_t(left);
        // The clipping makes row + y and left + x non-negative, so the casts to size_t keep their
        // values.
        uint8_t* to = static_cast<uint8_t*>(bits) + size_t(row + y) * size_t(pitch) + size_t(left + x) * size_t(bytes);
        switch (mode)
        {
        case pfVIDEO_COPY_32:
            std::memcpy(to, from, size_t(count) * 4);
            break;
        case pfVIDEO_COPY_4444:
            PackRow<To4444>(from, to, count);
            break;
        case pfVIDEO_COPY_565:
            PackRow<To565>(from, to, count);
            break;
        default:
            PackRow<To1555>(from, to, count);
            break;
        }
    }
    return true;
}
