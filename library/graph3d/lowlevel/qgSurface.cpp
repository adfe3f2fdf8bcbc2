// qgSurface: the sizes of the surface formats and the creation of a surface.
#include "qgSurface.h"

uint64_t qgSurface::GetRowBytes(uint32_t format, uint32_t width)
{
    switch (format)
    {
    case Format_A8R8G8B8:
    case Format_X8R8G8B8:
        return uint64_t(width) * 4;
    case Format_R5G6B5:
        return uint64_t(width) * 2;
    case Format_A8:
    case Format_L8:
        return width;
    case Format_DXT1:
        return (uint64_t(width) + 3) / 4 * 8;
    default:
        return 0;
    }
}

uint64_t qgSurface::GetLevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    const uint64_t rows = format == Format_DXT1 ? (uint64_t(height) + 3) / 4 : height;
    return GetRowBytes(format, width) * rows;
}

bool qgSurface::Create(uint32_t width, uint32_t height, uint32_t format)
{
    m_Bytes.clear();
    m_Width = m_Height = 0;
    m_Format = Format_Unknown;
    const uint64_t bytes = GetLevelBytes(format, width, height);
    if (bytes == 0 || width > MaxSide || height > MaxSide || bytes > MaxBytes)
        return false;
    m_Bytes.assign(size_t(bytes), 0);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    return true;
}
