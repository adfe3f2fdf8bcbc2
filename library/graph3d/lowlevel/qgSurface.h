// qgSurface: one picture in a device colour format in system memory, the stage between an image and a texture.
#pragma once

#include "pfRenderTypes.h"
#include "qkBoost.h"

#include <cstdint>
#include <vector>

// A filter kernel entry: the offset of a pixel and its weight.
struct qgKernelEntry
{
    int32_t m_Dx = 0;
    int32_t m_Dy = 0;
    float m_Weight = 0.0f;
};

// Four float channels.
struct qgColorF
{
    float m_Red = 0.0f;
    float m_Green = 0.0f;
    float m_Blue = 0.0f;
    float m_Alpha = 0.0f;
};

// A picture of a size and a device colour format (the Direct3D 9 format numbers), held in the scratch pool
// as tightly packed rows; block-compressed formats hold their 4 x 4 blocks row of blocks by row of blocks.
// The texture utilities make new surfaces rather than change one, so a surface can be shared by reference.
class qgSurface
{
public:
    // The formats a surface holds.
    enum Format : uint32_t
    {
        Format_Unknown = 0,
        Format_R8G8B8 = 20,
        Format_A8R8G8B8 = 21, // bytes blue, green, red, alpha
        Format_X8R8G8B8 = 22, // bytes blue, green, red, unused
        Format_R5G6B5 = 23,
        Format_X1R5G5B5 = 24,
        Format_A1R5G5B5 = 25,
        Format_A4R4G4B4 = 26,
        Format_A8 = 28,
        Format_X4R4G4B4 = 30,
        Format_L8 = 50,
        Format_A8L8 = 51,
        Format_A4L4 = 52,
        Format_DXT1 = 0x31545844, // "DXT1": 8 bytes for each 4 x 4 block
        Format_DXT2 = 0x32545844,
        Format_DXT3 = 0x33545844, // 16 bytes for each block
        Format_DXT4 = 0x34545844,
        Format_DXT5 = 0x35545844,
    };
    // The pools of the device; surfaces of this class live in system memory whatever the pool says.
    enum Pool : uint32_t
    {
        Pool_Default = 0,
        Pool_Managed = 1,
        Pool_SystemMem = 2,
        Pool_Scratch = 3,
    };

    // The largest side and picture the engine takes (the image loader's own limits).
    static constexpr uint32_t MaxSide = 16384;
    static constexpr uint64_t MaxBytes = uint64_t(256) * 1024 * 1024;

    qgSurface() = default;
    qgSurface(const qgSurface&) = delete;
    qgSurface& operator=(const qgSurface&) = delete;

    // Makes the surface of that size and format, its bytes zero; false, leaving it empty, for an unknown
    // format, a zero side or a picture larger than the limits.
    bool Create(uint32_t width, uint32_t height, uint32_t format, uint32_t pool = Pool_Scratch);
    // A new scratch surface by shared reference; empty (reported) when it cannot be made.
    static boost::shared_ptr<qgSurface> CreateShared(uint32_t width, uint32_t height, uint32_t format);

    // The bytes one level of that size takes in the format (blocks of 4 x 4 for DXT, so a 1 x 1 level
    // still takes one block); 0 for an unknown format.
    static uint64_t GetLevelBytes(uint32_t format, uint32_t width, uint32_t height);
    // The bytes one row takes (one row of blocks for DXT).
    static uint64_t GetRowBytes(uint32_t format, uint32_t width);

    // The description: format, usage, width and height; and the pool it was made in.
    const pfD3DSURFACE_DESC& GetDesc() const { return m_Desc; }
    uint32_t GetPool() const { return m_Pool; }
    // Locks the whole surface: the pitch and the bits stay until Unlock. False for an empty surface.
    bool Lock();
    void Unlock() { m_Locked = false; }
    bool IsLocked() const { return m_Locked; }
    int32_t GetPitch() const { return int32_t(GetRowBytes(m_Desc.Format, m_Desc.Width)); }
    uint32_t GetPitchInPixels() const { return uint32_t(GetPitch() / 4); }
    uint32_t* GetBits() { return m_Locked ? reinterpret_cast<uint32_t*>(m_Bytes.data()) : nullptr; }
    // The weighted sum of the channels (value / 255) of the pixels at the kernel's offsets from (x, y),
    // coordinates wrapping around the edges. 32-bit formats only; the surface must be locked.
    qgColorF SampleKernel(int32_t x, int32_t y, const std::vector<qgKernelEntry>& kernel) const;

    bool IsEmpty() const { return m_Bytes.empty(); }
    uint32_t GetWidth() const { return m_Desc.Width; }
    uint32_t GetHeight() const { return m_Desc.Height; }
    uint32_t GetFormat() const { return m_Desc.Format; }
    uint8_t* GetData() { return m_Bytes.data(); }
    const uint8_t* GetData() const { return m_Bytes.data(); }
    size_t GetSize() const { return m_Bytes.size(); }
    uint32_t GetPixel(uint32_t x, uint32_t y) const;

private:
    std::vector<uint8_t> m_Bytes;
    pfD3DSURFACE_DESC m_Desc;
    uint32_t m_Pool = Pool_Scratch;
    bool m_Locked = false;
};

qkSHARED_DECLARE(qgSurface);
