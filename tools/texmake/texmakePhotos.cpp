// texmakePhotos: draws the two sample snapshots of a bookmarked citizen in the snapshots' own size and names.
#include "texmakePhotos.h"

#include "qgImageClass.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

constexpr uint32_t s_PhotoSide = 256;

struct Rgb
{
    uint8_t r, g, b;
};

bool SavePhoto(const std::string& path, const std::function<Rgb(int32_t x, int32_t y)>& pixel)
{
    qgImageClass image;
    if (!image.SetSize(s_PhotoSide, s_PhotoSide, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < s_PhotoSide; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < s_PhotoSide; ++x)
        {
            const Rgb c = pixel(int32_t(x), int32_t(y));
            row[x * 3 + 0] = c.b;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.r;
        }
    }
    if (!image.Save(path.c_str()))
    {
        std::fprintf(stderr, "texmake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Sky above the horizon (row 150), grass below; each picture's building stands on the horizon.
Rgb Landscape(int32_t y)
{
    if (y < 150)
        return {uint8_t(110 + y / 3), uint8_t(160 + y / 4), 230};
    return {70, 150, 60};
}

// A house: cream walls with a door and a window under a red roof.
Rgb HomePixel(int32_t x, int32_t y)
{
    const int32_t roofHalf = (y - 50) * 80 / 40;
    if (y >= 50 && y < 90 && x >= 128 - roofHalf && x < 128 + roofHalf)
        return {190, 50, 40};
    if (y >= 90 && y < 170 && x >= 58 && x < 198)
    {
        if (x >= 110 && x < 140 && y >= 125)
            return {100, 60, 30};
        if (x >= 150 && x < 180 && y >= 105 && y < 135)
            return {120, 170, 220};
        return {235, 220, 180};
    }
    return Landscape(y);
}

// A workshop: a grey hall with a row of windows and a brick chimney.
Rgb WorkPixel(int32_t x, int32_t y)
{
    if (x >= 180 && x < 200 && y >= 40 && y < 100)
        return {150, 70, 50};
    if (y >= 100 && y < 175 && x >= 40 && x < 216)
    {
        if (y >= 115 && y < 140 && (x - 50) % 36 < 22 && x >= 50 && x < 206)
            return {240, 210, 90};
        return {140, 140, 150};
    }
    return Landscape(y);
}

} // namespace

bool texmakePhotos(const std::string& folder)
{
    const std::filesystem::path root(folder);
    std::error_code error;
    std::filesystem::create_directories(root, error);
    return SavePhoto((root / "5-h-20090601.jpg").string(), HomePixel) &&
           SavePhoto((root / "5-w-20090601.jpg").string(), WorkPixel);
}
