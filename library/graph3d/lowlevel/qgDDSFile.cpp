// qgDDSFile: DDS headers checked on reading and written in the standard form.
#include "qgDDSFile.h"

#include "qgSurface.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstring>

namespace {

// Parses and builds DDS files in memory, with no file access of its own. ReadInfo and ReadCubeInfo
// share Read, which checks the header field by field and fills Info only at the end; Write and
// WriteCube share WriteHeader and then append the level bytes. Both directions use the same mask
// table, four-character codes and LevelBytes, so sizes and offsets agree between them. The class
// keeps no state; callers find the pixels through Info's data offset and step through the levels
// themselves.
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200, DDSCAPS2_VOLUME = 0x200000, DDSCAPS2_ALLFACES = 0xFC00;

// The pixel formats without four-character codes: flags, bits and the red, green, blue and alpha masks.
struct MaskFormat
{
    uint32_t m_Format;
    uint32_t m_Flags;
    uint32_t m_Bits;
    uint32_t m_Masks[4];
};

const MaskFormat s_MaskFormats[] = {
    {qgSurface::Format_A8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {qgSurface::Format_X8R8G8B8, DDPF_RGB, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
    {qgSurface::Format_R8G8B8, DDPF_RGB, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
    {qgSurface::Format_R5G6B5, DDPF_RGB, 16, {0xF800, 0x7E0, 0x1F, 0}},
    {qgSurface::Format_X1R5G5B5, DDPF_RGB, 16, {0x7C00, 0x3E0, 0x1F, 0}},
    {qgSurface::Format_A1R5G5B5, DDPF_RGB | DDPF_ALPHAPIXELS, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}},
    {qgSurface::Format_A4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 16, {0xF00, 0xF0, 0xF, 0xF000}},
    {qgSurface::Format_X4R4G4B4, DDPF_RGB, 16, {0xF00, 0xF0, 0xF, 0}},
    {qgSurface::Format_A8, DDPF_ALPHA, 8, {0, 0, 0, 0xFF}},
    {qgSurface::Format_L8, DDPF_LUMINANCE, 8, {0xFF, 0, 0, 0}},
    {qgSurface::Format_A8L8, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 16, {0xFF, 0, 0, 0xFF00}},
    {qgSurface::Format_A4L4, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 8, {0xF, 0, 0, 0xF0}},
};

// For these formats the engine's format value is the four-character code itself, so the same
// number is compared on reading and stored on writing.
bool IsFourCC(uint32_t format)
{
    return format == qgSurface::Format_DXT1 || format == qgSurface::Format_DXT2 || format == qgSurface::Format_DXT3 ||
           format == qgSurface::Format_DXT4 || format == qgSurface::Format_DXT5;
}

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 7C 00 00
// 00 gives 124. The caller must know that four bytes are there.
uint32_t Get32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t FullChain(uint32_t width, uint32_t height)
{
    // Counts halvings of the longer side down to 1: 8 x 2 gives 8, 4, 2, 1, so 4 levels.
    uint32_t count = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

} // namespace

bool qgDDSFile::HasMark(const uint8_t* bytes, size_t size)
{
    return bytes != nullptr && size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0;
}

size_t qgDDSFile::LevelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test. A side stops at 1
    // while the other still shrinks: 8 x 2 at level 2 is 2 x 1.
    const uint32_t w = level < 32 ? std::max(1u, width >> level) : 1u;
    const uint32_t h = level < 32 ? std::max(1u, height >> level) : 1u;
    return size_t(qgSurface::GetLevelBytes(format, w, h));
}

bool qgDDSFile::IsCube(const uint8_t* bytes, size_t size)
{
    // The capability word sits 108 bytes into the header, which follows the 4-byte mark. The size
    // test must come first, as it guards that read. A true result does not promise that all six
    // faces are present; ReadCubeInfo checks that.
    return HasMark(bytes, size) && size >= 4 + HeaderBytes && (Get32(bytes + 4 + 108) & DDSCAPS2_CUBEMAP) != 0;
}

bool qgDDSFile::ReadInfo(const uint8_t* bytes, size_t size, const char* source, Info& info)
{
    return Read(bytes, size, source, info, false);
}

bool qgDDSFile::ReadCubeInfo(const uint8_t* bytes, size_t size, const char* source, Info& info)
{
    return Read(bytes, size, source, info, true);
}

bool qgDDSFile::Read(const uint8_t* bytes, size_t size, const char* source, Info& info, bool cube)
{
    // Cleared first, so a refused file leaves default values rather than those of an earlier one.
    info = Info();
    const char* name = source != nullptr ? source : "";
    // Every fixed header offset read below relies on this length check.
    if (!HasMark(bytes, size) || size < 4 + HeaderBytes || Get32(bytes + 4) != HeaderBytes)
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s is not a DDS file", name);
        return false;
    }
    const uint8_t* header = bytes + 4;
    const uint32_t flags = Get32(header + 4);
    const uint32_t height = Get32(header + 8);
    const uint32_t width = Get32(header + 12);
    // The count field is believed only when its flag is set, and a flagged 0 is taken as 1.
    const uint32_t levels = (flags & DDSD_MIPMAPCOUNT) != 0 ? std::max(1u, Get32(header + 24)) : 1u;
    const uint8_t* pixelFormat = header + 72;
    const uint32_t pfFlags = Get32(pixelFormat + 4);
    const uint32_t caps2 = Get32(header + 108);
    if (!cube && ((flags & DDSD_DEPTH) != 0 || (caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) != 0))
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s is no 2-D texture", name);
        return false;
    }
    // All six face bits are demanded because the size check and the callers' walk assume six equal
    // chains one after another.
    if (cube && ((flags & DDSD_DEPTH) != 0 || (caps2 & DDSCAPS2_VOLUME) != 0 || (caps2 & DDSCAPS2_CUBEMAP) == 0 ||
                 (caps2 & DDSCAPS2_ALLFACES) != DDSCAPS2_ALLFACES || width != height))
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s is no cube of six square faces", name);
        return false;
    }
    uint32_t format = 0;
    if ((pfFlags & DDPF_FOURCC) != 0)
    {
        // An unknown code leaves format at 0, which is refused below with the mask formats that
        // matched no row.
        if (IsFourCC(Get32(pixelFormat + 8)))
            format = Get32(pixelFormat + 8);
    }
    else
    {
        const uint32_t bits = Get32(pixelFormat + 12);
        const uint32_t masks[4] = {Get32(pixelFormat + 16), Get32(pixelFormat + 20), Get32(pixelFormat + 24),
                                   Get32(pixelFormat + 28)};
        for (const MaskFormat& entry : s_MaskFormats)
        {
            const uint32_t kinds = DDPF_RGB | DDPF_ALPHA | DDPF_LUMINANCE;
            const bool alpha = (entry.m_Flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) != 0;
            if ((pfFlags & kinds) == (entry.m_Flags & kinds) && bits == entry.m_Bits && masks[0] == entry.m_Masks[0] &&
                masks[1] == entry.m_Masks[1] && masks[2] == entry.m_Masks[2] &&
                (alpha ? masks[3] == entry.m_Masks[3] : true))
            {
                format = entry.m_Format;
                break;
            }
        }
    }
    if (Get32(pixelFormat) != 32 || format == 0)
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s holds a pixel format the engine does not know", name);
        return false;
    }
    // Done before the sizes are added up: it holds the loop below to 15 passes at most, the full
    // chain of side 16384.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide || levels > FullChain(width, height))
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s claims a texture of %u x %u with %u levels", name, width, height, levels);
        return false;
    }
    uint64_t needed = 0;
    for (uint32_t level = 0; level < levels; ++level)
        needed += LevelBytes(format, width, height, level);
    const uint32_t faces = cube ? 6u : 1u;
    // For a cube of edge 4 in A8R8G8B8 with 3 levels, one chain is 84 bytes and the six need 504.
    // The sum is 64-bit, so a 32-bit size_t does not limit it.
    needed *= faces;
    // The subtraction cannot wrap, since size was found to be at least 4 + HeaderBytes above.
    // Bytes beyond the needed ones are accepted.
    if (size - 4 - HeaderBytes < needed)
    {
        qkREPORT(qkERR_FAILED, "qgDDSFile: %s is truncated", name);
        return false;
    }
    info.m_Width = width;
    info.m_Height = height;
    info.m_Format = format;
    info.m_Levels = levels;
    info.m_DataOffset = 4 + HeaderBytes;
    info.m_Faces = faces;
    return true;
}

void qgDDSFile::Write(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t format,
                      const std::vector<const uint8_t*>& levels)
{
    WriteHeader(out, width, height, format, uint32_t(levels.size()), false);
    // Each pointer must have LevelBytes of its level behind it; the sizes come from the format and
    // sides alone.
    for (uint32_t level = 0; level < levels.size(); ++level)
        out.insert(out.end(), levels[level], levels[level] + LevelBytes(format, width, height, level));
}

void qgDDSFile::WriteCube(std::vector<uint8_t>& out, uint32_t edge, uint32_t format,
                          const std::vector<const uint8_t*>& faces)
{
    const uint32_t count = uint32_t(faces.size() / 6);
    WriteHeader(out, edge, edge, format, count, true);
    // The remainder is the level within the face: with 3 levels, entry 7 is face 2, level 1. An
    // empty list gives count 0 and the loop never divides by it.
    for (uint32_t i = 0; i < count * 6; ++i)
        out.insert(out.end(), faces[i], faces[i] + LevelBytes(format, edge, edge, i % count));
}

// Appends the mark and exactly 124 bytes, in field order: 28 bytes up to the level count, 44
// reserved, 32 of pixel format and 20 of capabilities. Read finds its fields by these positions,
// so adding or dropping one Put32 shifts all that follow.
void qgDDSFile::WriteHeader(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t format, uint32_t count,
                            bool cube)
{
    const bool compressed = IsFourCC(format);
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    Put32(out, HeaderBytes);
    Put32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (count > 1 ? DDSD_MIPMAPCOUNT : 0) |
                   (compressed ? DDSD_LINEARSIZE : DDSD_PITCH));
    Put32(out, height);
    Put32(out, width);
    // The meaning follows the flag written above: the whole top level's size for DXT formats, the
    // bytes of one row for the others. Read does not use this value.
    Put32(out, compressed ? uint32_t(LevelBytes(format, width, height, 0))
                          : uint32_t(qgSurface::GetRowBytes(format, width)));
    Put32(out, 0); // depth
    // A single level is stored as 0 with its flag unset, which Read turns back into 1.
    Put32(out, count > 1 ? count : 0);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    if (compressed)
    {
        Put32(out, DDPF_FOURCC);
        Put32(out, format);
        // Zeros in place of the bit count and four masks, keeping the pixel format at its stated
        // 32 bytes.
        for (int i = 0; i < 5; ++i)
            Put32(out, 0);
    }
    else
    {
        // The search starts from the first row, so entry is never null.
        const MaskFormat* entry = s_MaskFormats;
        for (const MaskFormat& e : s_MaskFormats)
            if (e.m_Format == format)
                entry = &e;
        Put32(out, entry->m_Flags);
        Put32(out, 0);
        Put32(out, entry->m_Bits);
        for (uint32_t mask : entry->m_Masks)
            Put32(out, mask);
    }
    // A cube is marked complex even with one level, because it holds several surfaces; the mipmap
    // bit still depends on the count.
    Put32(out, DDSCAPS_TEXTURE | (count > 1 ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0) | (cube ? DDSCAPS_COMPLEX : 0));
    Put32(out, cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_ALLFACES : 0);
    for (int i = 0; i < 3; ++i)
        Put32(out, 0);
}
