// qgImageClass: a picture in main memory in one of the engine's colour types, with its palette.
#pragma once

#include "qkArray1.h"
#include "qmArray2.h"

#include <cstdint>

class qkStreamIO;

// An image in the engine's colour types (0 A8 to 13 P8): the pixel array holds width x bits / 8 bytes per
// row, the top row of the picture first, rows not padded; paletted images keep their colours (packed
// 0xAARRGGBB words, of which blue, green and red are read). Images convert between the colour types,
// resize, and load and save image files.
class qgImageClass
{
public:
    // The colour types a loaded image has.
    enum PixelFormat : uint32_t
    {
        PixelFormat_None = 0,
        PixelFormat_A8 = 0,
        PixelFormat_8 = 1, // L8: 8 bits, grey
        PixelFormat_A8L8 = 2,
        PixelFormat_A4L4 = 3,
        PixelFormat_16 = 4,      // R5G6B5
        PixelFormat_16Alpha = 5, // A1R5G5B5
        PixelFormat_15 = 6,      // X1R5G5B5
        PixelFormat_A4R4G4B4 = 7,
        PixelFormat_X4R4G4B4 = 8,
        PixelFormat_24 = 9,        // R8G8B8
        PixelFormat_32Alpha = 10,  // A8R8G8B8
        PixelFormat_32 = 11,       // X8R8G8B8
        PixelFormat_A8P8 = 12,     // 8 bits of palette index and 8 of alpha
        PixelFormat_8Palette = 13, // P8: 8 bits of palette index
    };

    // The largest picture a file may hold: a side of 16384 pixels and 256 MiB of pixels. A file whose header
    // claims more is refused before anything is allocated for it.
    static constexpr uint32_t MaxSide = 16384;
    static constexpr uint64_t MaxBytes = uint64_t(256) * 1024 * 1024;
    // The most pixels a file may give: those of the largest texture a device takes, 4096 x 4096. A small
    // compressed file (a run-length targa) may claim a picture of hundreds of millions of pixels, which the
    // decoder then spends seconds filling; such a file is refused from its header like one of too many bytes.
    static constexpr uint64_t MaxFilePixels = uint64_t(4096) * 4096;

    qgImageClass();
    ~qgImageClass();
    qgImageClass(const qgImageClass&) = delete;
    qgImageClass& operator=(const qgImageClass&) = delete;

    // Frees the owned palette and pixels and leaves an empty image (colour type 0).
    void Clear();
    // Gives the image the colour type and width x height pixels (their bytes undefined); false, with the
    // image empty, for a type without bits, a zero or too large size or a refused allocation.
    bool SetSize(uint32_t width, uint32_t height, uint32_t colourType);
    // Uses the caller's pixels (width x bits / 8 bytes per row, height rows); with owns, the image frees
    // them (they come from the core memory manager, raw kind) when it is cleared.
    bool Attach(uint8_t* data, uint32_t width, uint32_t height, uint32_t colourType, bool owns);
    // Colour type, palette and pixels of the other image; false when the memory is refused.
    bool Copy(const qgImageClass& other);
    // The palette's colours (packed words).
    bool SetPalette(const uint32_t* colours, uint32_t count);

    // This image becomes the source in 32-bit ARGB (type 10); on itself the pixels are converted in place.
    // False, reported, for A8P8 and the types without a conversion.
    bool ConvertToARGB(const qgImageClass& source);
    // This image becomes the source in the colour type: directly from 32-bit ARGB, otherwise through it.
    // False, reported, where a type cannot be converted (the indexed types cannot be made from ARGB).
    bool Convert(const qgImageClass& source, uint32_t colourType);
    // This image becomes the source at the size: halved by pair averaging where a side is exactly twice the
    // new one, else resampled bilinearly in 16.16 fixed point; the colour type stays. False for an empty
    // source, a zero or too large size, or a type that cannot pass through 32-bit ARGB.
    bool Resize(const qgImageClass& source, uint32_t width, uint32_t height);
    bool Resize(uint32_t width, uint32_t height) { return Resize(*this, width, height); }

    // Loads the file (from the mounted archives or the disk) through the image library; the file's type
    // comes from its extension. A file that is missing, of an unknown type, truncated, too large or of an
    // unsupported depth is reported and leaves the image empty.
    bool Load(const char* fileName);
    // The same from a stream holding the file's bytes from its start; the name's extension gives the type,
    // else (no name, or an extension of no image type) the content does.
    bool LoadFromStream(qkStreamIO& stream, const char* fileName);
    // The picture's size from the file's header alone (its type as LoadFromStream finds it); false, silently,
    // when the header cannot be read.
    static bool ReadSize(qkStreamIO& stream, const char* fileName, uint32_t& width, uint32_t& height);
    // Writes the image to the disk in the type of the file's extension; false, reported, when that type
    // cannot hold the image's depth or the file was not written.
    bool Save(const char* fileName) const;

    bool IsEmpty() const { return m_Pixels.GetData() == nullptr; }
    uint32_t GetColorType() const { return m_ColorType; }
    uint32_t GetFormat() const { return m_ColorType; }
    uint32_t GetBitsPerPixel() const;
    uint32_t GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }
    // Width = bytes per row x 8 / bits per pixel.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const { return m_Pixels.GetHeight(); }
    uint32_t GetPitch() const { return m_Pixels.GetWidth(); }
    // Row y of the picture, y = 0 at the top.
    const uint8_t* GetRow(uint32_t y) const { return m_Pixels.GetData() + size_t(y) * m_Pixels.GetWidth(); }
    uint8_t* GetRow(uint32_t y) { return m_Pixels.GetData() + size_t(y) * m_Pixels.GetWidth(); }
    const qmArray2<uint8_t>& GetPixels() const { return m_Pixels; }
    const qkArray1<uint32_t>& GetPalette() const { return m_Palette; }

private:
    void FreePixels();
    bool LoadStream(qkStreamIO& stream, const char* fileName, bool byContent);
    bool FromARGB(const qgImageClass& argb, uint32_t colourType);
    static bool ResizeARGB(const qgImageClass& argb, uint32_t width, uint32_t height, qgImageClass& out);

    qmArray2<uint8_t> m_Pixels;
    qkArray1<uint32_t> m_Palette;
    uint32_t m_ColorType = 0;
    bool m_OwnsAttached = false;
};
