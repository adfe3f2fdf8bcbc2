// qgTextureDx: creation of the texture's levels, empty or from a surface.
#include "qgTextureDx.h"

#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qkFile.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstring>

uint32_t qgTextureDx::GetFullMipCount(uint32_t width, uint32_t height)
{
    uint32_t count = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++count;
    return count;
}

uint32_t qgTextureDx::GetLevelWidth(uint32_t level) const
{
    return level < 32 ? std::max(1u, m_Width >> level) : 1u;
}

uint32_t qgTextureDx::GetLevelHeight(uint32_t level) const
{
    return level < 32 ? std::max(1u, m_Height >> level) : 1u;
}

const uint8_t* qgTextureDx::GetLevelData(uint32_t level) const
{
    return level < m_Levels.size() ? m_Levels[level].data() : nullptr;
}

uint8_t* qgTextureDx::GetLevelData(uint32_t level)
{
    return level < m_Levels.size() ? m_Levels[level].data() : nullptr;
}

void qgTextureDx::Release()
{
    m_Levels.clear();
    m_Width = m_Height = m_Format = 0;
}

bool qgTextureDx::Create(uint32_t width, uint32_t height, uint32_t format, uint32_t mipCount, const void* initialData)
{
    Release();
    const uint64_t levelBytes = qgSurface::GetLevelBytes(format, width, height);
    if (levelBytes == 0 || width > qgSurface::MaxSide || height > qgSurface::MaxSide ||
        levelBytes > qgSurface::MaxBytes)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::Create: %s: no texture of %u x %u in format %u", GetName().c_str(), width,
                 height, format);
        return false;
    }
    const uint32_t fullCount = GetFullMipCount(width, height);
    const uint32_t count = mipCount == 0 ? fullCount : std::min(mipCount, fullCount);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Levels.resize(count);
    for (uint32_t level = 0; level < count; ++level)
        m_Levels[level].assign(size_t(qgSurface::GetLevelBytes(format, GetLevelWidth(level), GetLevelHeight(level))),
                               0);
    if (initialData != nullptr)
        std::memcpy(m_Levels[0].data(), initialData, m_Levels[0].size());
    return true;
}

bool qgTextureDx::CreateFromSurface(const qgSurface& surface, uint32_t mipCount)
{
    qkPROBASE_SCOPE("qgTextureDx::CreateFromSurface");
    if (surface.IsEmpty() || !Create(surface.GetWidth(), surface.GetHeight(), surface.GetFormat(), mipCount, nullptr))
        return false;
    std::memcpy(m_Levels[0].data(), surface.GetData(), m_Levels[0].size());
    if (m_Levels.size() == 1)
        return true;

    // The further levels are halved from an uncompressed picture, so that a compressed texture's small levels
    // are not made of the errors of the large ones.
    const bool compressed = m_Format == qgSurface::Format_DXT1;
    qgTextureUtils::Surface picture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    if (!picture || !picture->Create(surface.GetWidth(), surface.GetHeight(), surface.GetFormat()))
    {
        Release();
        return false;
    }
    std::memcpy(picture->GetData(), surface.GetData(), surface.GetSize());
    if (compressed)
        picture = qgTextureUtils::ConvertSurface(picture, qgSurface::Format_A8R8G8B8);
    for (uint32_t level = 1; level < m_Levels.size(); ++level)
    {
        picture = qgTextureUtils::HalveSurface(picture);
        qgTextureUtils::Surface stored = compressed ? qgTextureUtils::ConvertSurface(picture, m_Format) : picture;
        if (!stored || stored->GetSize() != m_Levels[level].size())
        {
            qkREPORT(qkERR_FAILED, "qgTextureDx::CreateFromSurface: %s: level %u of format %u cannot be made",
                     GetName().c_str(), level, m_Format);
            Release();
            return false;
        }
        std::memcpy(m_Levels[level].data(), stored->GetData(), stored->GetSize());
    }
    return true;
}

namespace {

constexpr uint32_t DDS_HEADER_BYTES = 124;
constexpr uint32_t DDS_PIXEL_FORMAT_BYTES = 32;
constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t Get32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

} // namespace

bool qgTextureDx::SaveDDS(const char* path) const
{
    if (path == nullptr || !IsCreated() || m_Format != qgSurface::Format_DXT1)
        return false;
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    Put32(out, DDS_HEADER_BYTES);
    Put32(out, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT | DDSD_LINEARSIZE);
    Put32(out, m_Height);
    Put32(out, m_Width);
    Put32(out, uint32_t(m_Levels[0].size()));
    Put32(out, 0); // depth
    Put32(out, GetMipCount());
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, DDS_PIXEL_FORMAT_BYTES);
    Put32(out, DDPF_FOURCC);
    Put32(out, qgSurface::Format_DXT1);
    for (int i = 0; i < 5; ++i)
        Put32(out, 0); // bit count and masks
    Put32(out, DDSCAPS_TEXTURE | (GetMipCount() > 1 ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0); // caps 2 to 4 and the reserved word
    for (const std::vector<uint8_t>& level : m_Levels)
        out.insert(out.end(), level.begin(), level.end());

    qkFile file;
    if (!file.Open(path, "wb"))
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::SaveDDS: cannot write %s", path);
        return false;
    }
    const bool whole = file.Write(out.data(), 1, uint32_t(out.size())) == out.size();
    file.Close();
    if (!whole)
        qkREPORT(qkERR_FAILED, "qgTextureDx::SaveDDS: %s was not written whole", path);
    return whole;
}

bool qgTextureDx::LoadDDS(const char* path)
{
    Release();
    qkFile file;
    if (path == nullptr || !file.Open(path, "rb"))
        return false;
    const uint32_t length = file.GetLength();
    // The largest texture and its chain stay within a third more than the largest level.
    if (length > qgSurface::MaxBytes / 2 * 3 + 4 + DDS_HEADER_BYTES)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::LoadDDS: %s is too large for a texture", path);
        return false;
    }
    std::vector<uint8_t> bytes(length);
    if (length > 0 && file.Read(bytes.data(), 1, length) != length)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::LoadDDS: %s cannot be read", path);
        return false;
    }
    return ReadDDS(bytes.data(), bytes.size(), path);
}

bool qgTextureDx::ReadDDS(const uint8_t* bytes, size_t size, const char* source)
{
    Release();
    const char* name = source != nullptr ? source : "";
    if (bytes == nullptr || size < 4 + DDS_HEADER_BYTES || std::memcmp(bytes, "DDS ", 4) != 0 ||
        Get32(bytes + 4) != DDS_HEADER_BYTES)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::ReadDDS: %s is not a DDS file", name);
        return false;
    }
    const uint8_t* header = bytes + 4;
    const uint32_t flags = Get32(header + 4);
    const uint32_t height = Get32(header + 8);
    const uint32_t width = Get32(header + 12);
    const uint32_t mipCount = (flags & DDSD_MIPMAPCOUNT) != 0 ? std::max(1u, Get32(header + 24)) : 1u;
    const uint8_t* pixelFormat = header + 72;
    if (Get32(pixelFormat) != DDS_PIXEL_FORMAT_BYTES || (Get32(pixelFormat + 4) & DDPF_FOURCC) == 0 ||
        Get32(pixelFormat + 8) != qgSurface::Format_DXT1)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::ReadDDS: %s does not hold DXT1 blocks", name);
        return false;
    }
    if (width == 0 || height == 0 || width > qgSurface::MaxSide || height > qgSurface::MaxSide ||
        mipCount > GetFullMipCount(width, height))
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::ReadDDS: %s claims a texture of %u x %u with %u levels", name, width,
                 height, mipCount);
        return false;
    }
    // The sizes are known before anything is allocated: the file must hold every level whole.
    uint64_t needed = 0;
    for (uint32_t level = 0; level < mipCount; ++level)
        needed += qgSurface::GetLevelBytes(qgSurface::Format_DXT1, std::max(1u, width >> level),
                                           std::max(1u, height >> level));
    if (size - 4 - DDS_HEADER_BYTES < needed)
    {
        qkREPORT(qkERR_FAILED, "qgTextureDx::ReadDDS: %s is truncated", name);
        return false;
    }
    if (!Create(width, height, qgSurface::Format_DXT1, mipCount, nullptr))
        return false;
    const uint8_t* data = bytes + 4 + DDS_HEADER_BYTES;
    for (std::vector<uint8_t>& level : m_Levels)
    {
        std::memcpy(level.data(), data, level.size());
        data += level.size();
    }
    return true;
}
