// qgSurface: the sizes of the surface formats, the creation, lock and kernel sampling of a surface.
#include "qgSurface.h"

#include "qkMem.h"
#include "qkReportError.h"

// Computes how many bytes each format needs and keeps one picture in a packed byte vector. Create
// sizes everything through GetLevelBytes, and CreateShared wraps Create for shared owners.
// SampleKernel works only between Lock and Unlock and reads through GetPixel, which needs no lock
// itself. The 4-byte test used by both is GetRowBytes for a width of 1.
uint64_t qgSurface::GetRowBytes(uint32_t format, uint32_t width)
{
    switch (format)
    {
    case Format_A8R8G8B8:
    case Format_X8R8G8B8:
        return uint64_t(width) * 4;
    case Format_R8G8B8:
        return uint64_t(width) * 3;
    case Format_R5G6B5:
    case Format_X1R5G5B5:
    case Format_A1R5G5B5:
    case Format_A4R4G4B4:
    case Format_X4R4G4B4:
    case Format_A8L8:
        return uint64_t(width) * 2;
    case Format_A8:
    case Format_L8:
    case Format_A4L4:
        return width;
    case Format_DXT1:
        return (uint64_t(width) + 3) / 4 * 8;
    case Format_DXT2:
    case Format_DXT3:
    case Format_DXT4:
    case Format_DXT5:
        return (uint64_t(width) + 3) / 4 * 16;
    default:
        return 0;
    }
}

uint64_t qgSurface::GetLevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    // DXT rows are rows of blocks, so the height is rounded up to blocks as the width is: a 5 x 5
    // DXT1 level has 2 blocks of 8 bytes in each of 2 block rows, 32 bytes.
    const bool blocks = format == Format_DXT1 || format == Format_DXT2 || format == Format_DXT3 ||
                        format == Format_DXT4 || format == Format_DXT5;
    const uint64_t rows = blocks ? (uint64_t(height) + 3) / 4 : height;
    return GetRowBytes(format, width) * rows;
}

bool qgSurface::Create(uint32_t width, uint32_t height, uint32_t format, uint32_t pool)
{
    // The old picture goes before the checks, so a failed call leaves no bytes and a zero
    // description.
    m_Bytes.clear();
    m_Desc = pfD3DSURFACE_DESC();
    m_Locked = false;
    const uint64_t bytes = GetLevelBytes(format, width, height);
    // The limits are inclusive: 8192 x 8192 at 4 bytes is exactly 256 MiB and passes. For huge
    // sides the 64-bit product could wrap, but the side tests refuse those anyway.
    if (bytes == 0 || width > MaxSide || height > MaxSide || bytes > MaxBytes)
        return false;
    m_Bytes.assign(size_t(bytes), 0);
    m_Desc.Width = width;
    m_Desc.Height = height;
    m_Desc.Format = format;
    m_Pool = pool;
    return true;
}

boost::shared_ptr<qgSurface> qgSurface::CreateShared(uint32_t width, uint32_t height, uint32_t format)
{
    boost::shared_ptr<qgSurface> surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    if (surface && !surface->Create(width, height, format, Pool_Scratch))
    {
        qkREPORT(qkERR_FAILED, "qgSurface: cannot make a surface of %u x %u in format %u", width, height, format);
        surface.reset();
    }
    return surface;
}

bool qgSurface::Lock()
{
    if (m_Bytes.empty())
        return false;
    m_Locked = true;
    return true;
}

uint32_t qgSurface::GetPixel(uint32_t x, uint32_t y) const
{
    // The 0 returned here looks the same as a pixel whose four bytes are zero.
    if (GetRowBytes(m_Desc.Format, 1) != 4 || x >= m_Desc.Width || y >= m_Desc.Height)
        return 0;
    const uint8_t* p = m_Bytes.data() + (size_t(y) * m_Desc.Width + x) * 4;
    // Blue is the lowest byte: bytes 10 20 30 FF (hex) give 0xFF302010.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

qgColorF qgSurface::SampleKernel(int32_t x, int32_t y, const std::vector<qgKernelEntry>& kernel) const
{
    qgColorF sum;
    // Signed sides keep the remainder below signed; mixed with unsigned, a negative offset would
    // turn into a huge number.
    const int32_t width = int32_t(m_Desc.Width);
    const int32_t height = int32_t(m_Desc.Height);
    if (!m_Locked || width == 0 || height == 0 || GetRowBytes(m_Desc.Format, 1) != 4)
        return sum;
    for (const qgKernelEntry& entry : kernel)
    {
        // C++ remainders keep the sign, hence the added width: x 0 with offset -1 and width 4
        // gives -1, then 3.
        const int32_t sx = ((x + entry.m_Dx) % width + width) % width;
        const int32_t sy = ((y + entry.m_Dy) % height + height) % height;
        const uint32_t pixel = GetPixel(uint32_t(sx), uint32_t(sy));
        // The weights are not normalised here, so the result stays within 0 to 1 only if the
        // kernel's weights allow it.
        sum.m_Red += entry.m_Weight * float((pixel >> 16) & 0xFF) / 255.0f;
        sum.m_Green += entry.m_Weight * float((pixel >> 8) & 0xFF) / 255.0f;
        sum.m_Blue += entry.m_Weight * float(pixel & 0xFF) / 255.0f;
        sum.m_Alpha += entry.m_Weight * float(pixel >> 24) / 255.0f;
    }
    return sum;
}
