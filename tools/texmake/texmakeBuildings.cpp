// texmakeBuildings: the sample building's materials: a wall with dirt on map channel 2, glass with an opacity
// map, a wall faded to opacity 0.5, lit windows with specular, specular metal alone and a roof reflecting a cube.
#include "texmakeBuildings.h"

#include "qgImageClass.h"
#include "qkStreamBin.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapCube.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

const char* const s_BuildingNames[] = {"BuildingWall",    "BuildingGlass", "BuildingFaded",
                                       "BuildingWindows", "BuildingMetal", "BuildingRoof"};
const char* const s_CubeFaces[6] = {"_rt", "_lf", "_bk", "_fr", "_up", "_dn"};

uint8_t Channel(float value)
{
    return uint8_t(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

// A picture of side x side whose pixel (x, y) the function gives as red, green and blue from 0 to 1.
bool Image(const std::string& path, uint32_t side, const std::function<void(uint32_t, uint32_t, float*)>& pixel)
{
    qgImageClass image;
    if (!image.SetSize(side, side, qgImageClass::PixelFormat_24))
        return false;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            float c[3] = {0, 0, 0};
            pixel(x, y, c);
            row[x * 3 + 0] = Channel(c[2]);
            row[x * 3 + 1] = Channel(c[1]);
            row[x * 3 + 2] = Channel(c[0]);
        }
    }
    return image.Save(path.c_str());
}

bool BuildingPictures(const std::string& folder)
{
    // Plaster with rows of darker stone every 16 texels.
    auto plaster = [](uint32_t, uint32_t y, float* c) {
        const float v = y % 16 < 2 ? 0.7f : 0.9f;
        c[0] = 0.85f * v, c[1] = 0.8f * v, c[2] = 0.7f * v;
    };
    // Soot, darker towards the bottom of the picture.
    auto dirt = [](uint32_t x, uint32_t y, float* c) {
        const float v = 0.45f + 0.5f * float(y) / 63.0f + 0.05f * float((x * 7 + y * 3) % 5) / 4.0f;
        c[0] = c[1] = c[2] = v;
    };
    // Panes: mostly clear (a quarter opaque), the frames opaque.
    auto panes = [](uint32_t x, uint32_t y, float* c) { c[0] = c[1] = c[2] = x % 32 < 4 || y % 32 < 4 ? 1.0f : 0.25f; };
    // Lit windows: warm squares on black.
    auto windows = [](uint32_t x, uint32_t y, float* c) {
        const bool lit = x % 16 >= 4 && x % 16 < 12 && y % 16 >= 4 && y % 16 < 12;
        c[0] = lit ? 1.0f : 0.0f, c[1] = lit ? 0.8f : 0.0f, c[2] = lit ? 0.4f : 0.0f;
    };
    // The specular share: the window panes shine, the wall between does not.
    auto shine = [](uint32_t x, uint32_t y, float* c) {
        c[0] = c[1] = c[2] = x % 16 >= 3 && x % 16 < 13 && y % 16 >= 3 && y % 16 < 13 ? 1.0f : 0.1f;
    };
    const struct
    {
        const char* name;
        std::function<void(uint32_t, uint32_t, float*)> pixel;
    } pictures[] = {{"plaster.tga", plaster},
                    {"dirt.tga", dirt},
                    {"panes.tga", panes},
                    {"windows.tga", windows},
                    {"shine.tga", shine}};
    for (const auto& p : pictures)
        if (!Image(folder + "/" + p.name, 64, p.pixel))
            return false;
    // The sky the roof reflects: blue above, grey at the horizon, each face its own shade.
    for (uint32_t f = 0; f < 6; ++f)
        if (!Image(folder + "/sky" + s_CubeFaces[f] + ".png", 16, [&](uint32_t, uint32_t y, float* c) {
                const float up = f == 4 ? 1.0f : f == 5 ? 0.0f : 1.0f - float(y) / 15.0f;
                c[0] = 0.6f - 0.3f * up + 0.02f * float(f), c[1] = 0.65f - 0.15f * up, c[2] = 0.7f + 0.25f * up;
            }))
            return false;
    return true;
}

std::unique_ptr<shdTexmapBitmap> Map(const char* file, const char* name, int32_t channel = 1)
{
    auto map = std::make_unique<shdTexmapBitmap>();
    map->m_Path = (std::string("C:\\Exports\\Textures\\") + file).c_str();
    map->SetName(name);
    map->m_TexCoords.m_MapChannel = channel;
    return map;
}

void DescribeBuilding(shdStdmat& material, uint32_t i)
{
    material.m_Name = s_BuildingNames[i];
    material.m_Gloss = 0.3f;
    material.m_Value5 = 0.4f;
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    std::copy(grey, grey + 4, material.m_ColorC);
    switch (i)
    {
    case 0: // plaster with soot on map channel 2
    {
        auto blend = std::make_unique<shdTexmapBlend>();
        blend->SetName("plaster and dirt");
        blend->m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        blend->m_Slots[1].m_Map = Map("dirt.tga", "dirt", 2);
        material.m_Slots[0].m_Map = std::move(blend);
        break;
    }
    case 1: // glass through an opacity map
        material.m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        material.m_Slots[1].m_Map = Map("panes.tga", "panes");
        break;
    case 2: // a wall at half opacity
        material.m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        material.m_Value11 = 0.5f;
        break;
    case 3: // lit windows whose panes shine
        material.m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        material.m_Slots[4].m_Map = Map("windows.tga", "windows");
        material.m_Slots[5].m_Map = Map("shine.tga", "shine");
        break;
    case 4: // shining metal without self-illumination
        material.m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        material.m_Slots[5].m_Map = Map("shine.tga", "shine");
        material.m_Value5 = 1.0f;
        break;
    default: // a roof reflecting the sky
    {
        material.m_Slots[0].m_Map = Map("plaster.tga", "plaster");
        auto cube = std::make_unique<shdTexmapCube>();
        cube->m_Path = "C:\\Exports\\Textures\\sky.png";
        cube->SetName("sky");
        for (const char* face : s_CubeFaces)
            cube->m_FaceSuffixes.push_back(qkString(face));
        material.m_Slots[3].m_Map = std::move(cube);
        break;
    }
    }
}

bool WriteBuilding(const std::string& path, uint32_t i)
{
    shdStdmat material;
    DescribeBuilding(material, i);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (!material.Serialize(stream))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(stream.GetBuffer(), 1, stream.GetLength(), file) == stream.GetLength();
    return std::fclose(file) == 0 && written;
}

} // namespace

const char* texmakeBuildingName(unsigned index)
{
    return index < texmakeBuildingCount() ? s_BuildingNames[index] : nullptr;
}

unsigned texmakeBuildingCount()
{
    return unsigned(sizeof(s_BuildingNames) / sizeof(s_BuildingNames[0]));
}

bool texmakeBuildings(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/Shaders", error);
    std::filesystem::create_directories(folder + "/Textures", error);
    if (!BuildingPictures(folder + "/Textures"))
    {
        std::fprintf(stderr, "texmake: cannot write the pictures under %s/Textures\n", folder.c_str());
        return false;
    }
    for (uint32_t i = 0; i < texmakeBuildingCount(); ++i)
    {
        const std::string path = folder + "/Shaders/" + s_BuildingNames[i] + ".stdmat";
        if (!WriteBuilding(path, i))
        {
            std::fprintf(stderr, "texmake: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
