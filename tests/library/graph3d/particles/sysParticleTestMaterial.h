// sysParticleTestMaterial: particle materials, pictures and file dates written for the particle tests.
#pragma once

#include "qkFile.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapNamed.h"
#include "vhBmpFile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

// What a slot of a particle material names: a bitmap (with frames) and the picture its gradient comes from.
struct sysTestSlot
{
    std::string m_Bitmap;
    uint32_t m_Frames = 0;
    std::string m_Source;
};

inline std::unique_ptr<shdTexmap> sysTestMap(const sysTestSlot& slot)
{
    std::unique_ptr<shdTexmapBitmap> bitmap;
    std::unique_ptr<shdTexmapNamed> named;
    if (!slot.m_Bitmap.empty())
    {
        bitmap = std::make_unique<shdTexmapBitmap>();
        bitmap->m_Path = slot.m_Bitmap.c_str();
        bitmap->m_FrameCount = slot.m_Frames;
    }
    if (!slot.m_Source.empty())
    {
        named = std::make_unique<shdTexmapNamed>();
        named->m_FileName = slot.m_Source.c_str();
    }
    if (bitmap && named)
    {
        auto blend = std::make_unique<shdTexmapBlend>();
        blend->m_Slots[0].m_Map = std::move(bitmap);
        blend->m_Slots[1].m_Map = std::move(named);
        return blend;
    }
    if (bitmap)
        return bitmap;
    return named;
}

// "<folder>/Shaders/<name>.stdmat" of the two slots and the mode word.
inline bool sysWriteTestMaterial(const std::filesystem::path& folder, const char* name, const sysTestSlot& colour,
                                 const sysTestSlot& opacity, uint32_t mode)
{
    std::filesystem::create_directories(folder / "Shaders");
    shdStdmat material;
    material.m_Slots[0].m_Map = sysTestMap(colour);
    material.m_Slots[1].m_Map = sysTestMap(opacity);
    material.m_Value10 = mode;
    qkFile file;
    if (!file.Open((folder / "Shaders" / (std::string(name) + ".stdmat")).string().c_str(), "wb"))
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    return material.Serialize(file);
}

// A picture of one colour in "<folder>/Textures".
inline bool sysWriteTestPicture(const std::filesystem::path& folder, const char* name, uint32_t colour,
                                uint32_t side = 16)
{
    std::filesystem::create_directories(folder / "Textures");
    return vhWriteBytes((folder / "Textures" / name).string(),
                        vhMakeBmp24(side, side, [colour](uint32_t, uint32_t) { return colour; }));
}

// Sets a file's last write a number of seconds from now (dates resolve to the second).
inline void sysSetFileAge(const std::filesystem::path& path, int seconds)
{
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
}
