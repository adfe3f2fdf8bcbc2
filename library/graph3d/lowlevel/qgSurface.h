// qgSurface: one picture in a device colour format, the stage between an image file and a texture.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <vector>

// A picture of a size and a device colour format (the Direct3D 9 format numbers), held as tightly packed
// rows; block-compressed formats hold their 4 x 4 blocks row of blocks by row of blocks. The texture
// utilities make new surfaces rather than change one, so a surface can be shared by reference.
class qgSurface
{
public:
    // The formats the engine makes surfaces and textures of.
    enum Format : uint32_t
    {
        Format_Unknown = 0,
        Format_A8R8G8B8 = 21, // bytes blue, green, red, alpha
        Format_X8R8G8B8 = 22, // bytes blue, green, red, unused
        Format_R5G6B5 = 23,
        Format_A8 = 28,
        Format_L8 = 50,
        Format_DXT1 = 0x31545844, // "DXT1": 8 bytes for each 4 x 4 block
    };

    // The largest side and picture the engine takes (the image loader's own limits).
    static constexpr uint32_t MaxSide = 16384;
    static constexpr uint64_t MaxBytes = uint64_t(256) * 1024 * 1024;

    qgSurface() = default;
    qgSurface(const qgSurface&) = delete;
    qgSurface& operator=(const qgSurface&) = delete;

    // Makes the surface of that size and format, its bytes zero; false, leaving it empty, for an unknown
    // format, a zero side or a picture larger than the limits.
    bool Create(uint32_t width, uint32_t height, uint32_t format);

    // The bytes one level of that size takes in the format (blocks of 4 x 4 for DXT1, so a 1 x 1 level
    // still takes one block); 0 for an unknown format.
    static uint64_t GetLevelBytes(uint32_t format, uint32_t width, uint32_t height);
    // The bytes one row takes (one row of blocks for DXT1).
    static uint64_t GetRowBytes(uint32_t format, uint32_t width);

    bool IsEmpty() const { return m_Bytes.empty(); }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetFormat() const { return m_Format; }
    uint8_t* GetData() { return m_Bytes.data(); }
    const uint8_t* GetData() const { return m_Bytes.data(); }
    size_t GetSize() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Format = Format_Unknown;
};

qkSHARED_DECLARE(qgSurface);
