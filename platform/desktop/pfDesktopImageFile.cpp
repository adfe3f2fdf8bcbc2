// pfDesktopImageFile: reading an image file through FreeImage (kept apart from wx, whose headers clash with it).
#include "pfDesktopImageFile.h"

#include "pfDiskPath.h"

#include <FreeImage.h>

#include <string>

// Turns a named image file into packed pixels: the format is detected, the bitmap loaded, brought
// to 32 bits and copied row by row. The outputs are first written after the last failing return,
// so a failure leaves the caller's values as they were.
bool pfDesktopReadImageFile(const char* name, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels)
{
    if (name == nullptr || *name == 0)
        return false;
    const std::string path = pfDiskPath(name);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return false;
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (loaded == nullptr)
        return false;
    FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(loaded);
    // The conversion returned a separate bitmap, so the loaded one is freed even when the
    // conversion failed.
    FreeImage_Unload(loaded);
    if (bitmap == nullptr)
        return false;
    width = static_cast<int32_t>(FreeImage_GetWidth(bitmap));
    height = static_cast<int32_t>(FreeImage_GetHeight(bitmap));
    pixels.assign(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y)
    {
        // FreeImage keeps the rows from the bottom.
        const BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int32_t x = 0; x < width; ++x)
        {
            const BYTE* p = row + 4 * x;
            // Red goes lowest and alpha is dropped: red 0x12, green 0x34, blue 0x56 give
            // 0x00563412.
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                uint32_t(p[FI_RGBA_RED]) | uint32_t(p[FI_RGBA_GREEN]) << 8 | uint32_t(p[FI_RGBA_BLUE]) << 16;
        }
    }
    FreeImage_Unload(bitmap);
    return true;
}
