// qgTextureDx: an engine texture on the device: its size, colour format and every mip level's bytes.
#pragma once

#include "qgTexture.h"
#include "qkBoost.h"

#include <cstdint>
#include <vector>

class qgSurface;

// A managed texture of the device. The null device keeps each level's bytes in memory, so that what a
// texture was made from can be read back; the OpenGL device uploads the same levels.
class qgTextureDx : public qgTexture
{
public:
    explicit qgTextureDx(const char* name) : qgTexture(name) {}
    qgTextureDx(const qgTextureDx&) = delete;
    qgTextureDx& operator=(const qgTextureDx&) = delete;

    // The number of levels of a full chain for that size, down to 1 x 1.
    static uint32_t GetFullMipCount(uint32_t width, uint32_t height);

    // An empty texture of the size, format and level count (0: the full chain; more than the full chain is
    // cut to it). The initial data, when given, fills level 0 (its level's bytes in the format); the other
    // levels start zero. False, with the texture left empty, for an unknown format, a zero side or a size
    // beyond the surface limits.
    bool Create(uint32_t width, uint32_t height, uint32_t format, uint32_t mipCount, const void* initialData);
    // A texture of the surface's size and format whose level 0 is the surface and whose further levels are
    // halved from it (a DXT1 surface is decoded, halved and encoded again for each level). Level counts as
    // for Create.
    bool CreateFromSurface(const qgSurface& surface, uint32_t mipCount);
    // Frees the levels.
    void Release();

    // The DDS form of a DXT1 texture: the "DDS " mark, the 124-byte header (size, format "DXT1", level
    // count) and every level's blocks. Only DXT1 textures are written; false when the file cannot be written
    // whole.
    bool SaveDDS(const char* path) const;
    // Reads a DDS file of DXT1 blocks (from the mounted archives or the disk); a missing file gives false
    // quietly, a damaged or unsupported one is reported. Either way the texture is left empty on failure.
    bool LoadDDS(const char* path);
    // The same from the file's bytes; the source names the file in the report.
    bool ReadDDS(const uint8_t* bytes, size_t size, const char* source);

    bool IsCreated() const { return !m_Levels.empty(); }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetFormat() const { return m_Format; }
    uint32_t GetMipCount() const { return uint32_t(m_Levels.size()); }
    // The side of a level (level 0 the full size, each next one halved, at least 1).
    uint32_t GetLevelWidth(uint32_t level) const;
    uint32_t GetLevelHeight(uint32_t level) const;
    // A level's bytes, or null past the last level.
    const uint8_t* GetLevelData(uint32_t level) const;
    uint8_t* GetLevelData(uint32_t level);
    size_t GetLevelSize(uint32_t level) const { return level < m_Levels.size() ? m_Levels[level].size() : 0; }

private:
    std::vector<std::vector<uint8_t>> m_Levels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Format = 0;
};

qkSHARED_DECLARE(qgTextureDx);
