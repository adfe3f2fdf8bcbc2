// qgImageClass: an image loaded from a file through the image library, as rows of pixels and a palette.
#pragma once

#include "qkArray1.h"
#include "qmArray2.h"

#include <cstdint>

// An image in the render engine's pixel formats: the pixel array holds width x bytes-per-pixel bytes per
// row, the top row of the picture first, rows not padded; paletted images keep their colours (4 bytes each).
class qgImageClass
{
public:
    // The pixel formats an image can have after loading.
    enum PixelFormat : uint32_t
    {
        PixelFormat_None = 0,
        PixelFormat_8 = 1,         // 8 bits, no palette
        PixelFormat_16 = 4,        // 16 bits, 5-6-5
        PixelFormat_16Alpha = 5,   // 16 bits with transparency
        PixelFormat_15 = 6,        // 16 bits, 5-5-5
        PixelFormat_24 = 9,        // 24 bits
        PixelFormat_32Alpha = 10,  // 32 bits with transparency
        PixelFormat_32 = 11,       // 32 bits, opaque
        PixelFormat_8Palette = 13, // 8 bits with a palette
    };

    // The largest picture a file may hold: a side of 16384 pixels and 256 MiB of pixels. A file whose header
    // claims more is refused before anything is allocated for it.
    static constexpr uint32_t MaxSide = 16384;
    static constexpr uint64_t MaxBytes = uint64_t(256) * 1024 * 1024;

    qgImageClass();
    ~qgImageClass();
    qgImageClass(const qgImageClass&) = delete;
    qgImageClass& operator=(const qgImageClass&) = delete;

    // Loads the file (from the mounted archives or the disk); the type is found from the content. A file
    // that is missing, truncated, of an unknown type, too large or of an unsupported depth is reported and
    // leaves the image empty; so does any other failure.
    bool Load(const char* fileName);

    // Scales the picture to the size by taking for each new pixel the nearest pixel of the old picture, so that
    // every format (paletted ones included) keeps its pixel values; false, with the image unchanged, for an
    // empty image, a zero or too large size or a refused allocation.
    bool Resize(uint32_t width, uint32_t height);

    // Frees the pixels and the palette and leaves an empty image.
    void Clear();

    bool IsEmpty() const { return m_Pixels.GetData() == nullptr; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetFormat() const { return m_Format; }
    uint32_t GetBytesPerPixel() const { return m_BytesPerPixel; }
    // Row y of the picture, y = 0 at the top.
    const uint8_t* GetRow(uint32_t y) const { return m_Pixels.GetData() + size_t(y) * m_Pixels.GetWidth(); }
    const qmArray2<uint8_t>& GetPixels() const { return m_Pixels; }
    const qkArray1<uint32_t>& GetPalette() const { return m_Palette; }

private:
    qmArray2<uint8_t> m_Pixels;
    qkArray1<uint32_t> m_Palette;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Format = PixelFormat_None;
    uint32_t m_BytesPerPixel = 0;
};
