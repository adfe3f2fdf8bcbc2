// texmakeMaterials: the sample standard materials: a colour, a diffuse map, opacity 1.0 and 0.5, the additive
// mode, a light map on channel 2, vertex colours, a reflection cube and a composite of four textures with alpha.
#include "texmakeMaterials.h"

#include "qgImageClass.h"
#include "qkStreamBin.h"
#include "shdComposite.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapCube.h"
#include "shdTexmapUtil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

const char* const s_Names[] = {"Colour",   "Diffuse",      "Opacity",    "Cutout",   "Additive",
                               "LightMap", "VertexColour", "Reflection", "Composite"};
const char* const s_Faces[6] = {"_rt", "_lf", "_bk", "_fr", "_up", "_dn"};

uint8_t Byte(float value)
{
    return uint8_t(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

// A picture of side x side whose pixel (x, y) the function gives as red, green, blue and alpha from 0 to 1;
// with alpha it is written with its alpha channel.
bool Picture(const std::string& path, uint32_t side, bool alpha,
             const std::function<void(uint32_t, uint32_t, float*)>& pixel)
{
    qgImageClass image;
    if (!image.SetSize(side, side, alpha ? qgImageClass::PixelFormat_32Alpha : qgImageClass::PixelFormat_24))
        return false;
    const uint32_t bytes = alpha ? 4 : 3;
    for (uint32_t y = 0; y < side; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (uint32_t x = 0; x < side; ++x)
        {
            float c[4] = {0, 0, 0, 1};
            pixel(x, y, c);
            row[x * bytes + 0] = Byte(c[2]);
            row[x * bytes + 1] = Byte(c[1]);
            row[x * bytes + 2] = Byte(c[0]);
            if (alpha)
                row[x * bytes + 3] = Byte(c[3]);
        }
    }
    return image.Save(path.c_str());
}

bool Pictures(const std::string& folder)
{
    // A checker of 8 cells a side in brick red and sand.
    auto checker = [](uint32_t x, uint32_t y, float* c) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        c[0] = dark ? 0.75f : 0.95f, c[1] = dark ? 0.25f : 0.85f, c[2] = dark ? 0.15f : 0.6f;
    };
    // The opacity: opaque on the left half, a quarter on the right (read from its green channel).
    auto opacity = [](uint32_t x, uint32_t, float* c) { c[0] = c[1] = c[2] = x < 32 ? 1.0f : 0.25f; };
    // A warm spot fading to black at its rim.
    auto glow = [](uint32_t x, uint32_t y, float* c) {
        const float dx = (float(x) - 31.5f) / 32.0f, dy = (float(y) - 31.5f) / 32.0f;
        const float v = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        c[0] = v, c[1] = 0.8f * v, c[2] = 0.3f * v;
    };
    // Light from dim at the top to bright at the bottom.
    auto light = [](uint32_t, uint32_t y, float* c) { c[0] = c[1] = c[2] = 0.25f + 0.75f * float(y) / 63.0f; };
    const struct
    {
        const char* name;
        bool alpha;
        std::function<void(uint32_t, uint32_t, float*)> pixel;
    } pictures[] = {
        {"checker.tga", false, checker},
        {"opacity.tga", false, opacity},
        {"glow.tga", false, glow},
        {"lightmap.tga", false, light},
    };
    for (const auto& p : pictures)
        if (!Picture(folder + "/" + p.name, 64, p.alpha, p.pixel))
            return false;
    // The environment: each face its own colour, brighter towards its middle.
    const float faces[6][3] = {{0.9f, 0.3f, 0.3f}, {0.3f, 0.9f, 0.3f}, {0.3f, 0.3f, 0.9f},
                               {0.9f, 0.9f, 0.3f}, {0.3f, 0.9f, 0.9f}, {0.9f, 0.3f, 0.9f}};
    for (uint32_t f = 0; f < 6; ++f)
        if (!Picture(folder + "/env" + s_Faces[f] + ".png", 32, false, [&](uint32_t x, uint32_t y, float* c) {
                const float dx = (float(x) - 15.5f) / 16.0f, dy = (float(y) - 15.5f) / 16.0f;
                const float v = 1.0f - 0.4f * (dx * dx + dy * dy);
                c[0] = faces[f][0] * v, c[1] = faces[f][1] * v, c[2] = faces[f][2] * v;
            }))
            return false;
    // The composite's four layers, each a colour with an alpha band of its own (a quarter of the height).
    const float layers[4][3] = {{0.6f, 0.6f, 0.6f}, {0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.3f, 0.9f}};
    for (uint32_t l = 0; l < 4; ++l)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/layer%u.tga", l);
        if (!Picture(folder + name, 64, true, [&](uint32_t, uint32_t y, float* c) {
                c[0] = layers[l][0], c[1] = layers[l][1], c[2] = layers[l][2];
                c[3] = l == 0 || y / 16 == l ? 1.0f : 0.0f;
            }))
            return false;
    }
    return true;
}

// A bitmap map of a file in the texture folder, as the exporter names it (a path of its own machine).
std::unique_ptr<shdTexmap> Bitmap(const char* file, const char* name, int32_t channel = 1)
{
    auto map = std::make_unique<shdTexmapBitmap>();
    map->m_Path = (std::string("C:\\Exports\\Textures\\") + file).c_str();
    map->SetName(name);
    map->m_TexCoords.m_MapChannel = channel;
    return map;
}

// Material i of the samples.
void Describe(shdStdmat& material, uint32_t i)
{
    material.m_Name = s_Names[i];
    material.m_Gloss = 0.2f;
    material.m_Value5 = 0.5f;
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    std::copy(grey, grey + 4, material.m_ColorC);
    switch (i)
    {
    case 0: // a colour
    {
        const float orange[4] = {0.9f, 0.5f, 0.1f, 1.0f};
        std::copy(orange, orange + 4, material.m_ColorB);
        break;
    }
    case 1: // a diffuse map
        material.m_Slots[0].m_Map = Bitmap("checker.tga", "checker");
        break;
    case 2: // opacity 1.0: blended
    case 3: // opacity 0.5: cut out
        material.m_Slots[0].m_Map = Bitmap("checker.tga", "checker");
        material.m_Slots[1].m_Map = Bitmap("opacity.tga", "opacity");
        material.m_Slots[1].m_Amount = i == 2 ? 1.0f : 0.5f;
        break;
    case 4: // mode 1: additive
        material.m_Value10 = 1;
        material.m_Slots[0].m_Map = Bitmap("glow.tga", "glow");
        break;
    case 5: // a light map on map channel 2
        material.m_Slots[0].m_Map = Bitmap("checker.tga", "checker");
        material.m_Slots[4].m_Map = Bitmap("lightmap.tga", "lightmap", 2);
        break;
    case 6: // vertex colours
        material.m_Slots[0].m_Map = shdTexmapUtil::Create(shdTexmap::Kind_Plain);
        material.m_Slots[0].m_Map->SetName("vertex colours");
        break;
    case 7: // a reflection cube
    {
        material.m_Slots[0].m_Map = Bitmap("checker.tga", "checker");
        auto cube = std::make_unique<shdTexmapCube>();
        cube->m_Path = "C:\\Exports\\Textures\\env.png";
        cube->SetName("environment");
        for (const char* face : s_Faces)
            cube->m_FaceSuffixes.push_back(qkString(face));
        material.m_Slots[3].m_Map = std::move(cube);
        break;
    }
    default: // a composite of four textures with alpha
    {
        auto composite = std::make_unique<shdComposite>();
        composite->SetName("layers");
        for (uint32_t l = 0; l < 4; ++l)
        {
            char file[32], name[32];
            std::snprintf(file, sizeof(file), "layer%u.tga", l);
            std::snprintf(name, sizeof(name), "layer %u", l);
            composite->m_SubMaps.push_back(Bitmap(file, name));
        }
        material.m_Slots[0].m_Map = std::move(composite);
        break;
    }
    }
}

bool WriteMaterial(const std::string& path, uint32_t i)
{
    shdStdmat material;
    Describe(material, i);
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

const char* texmakeMaterialName(unsigned index)
{
    return index < texmakeMaterialCount() ? s_Names[index] : nullptr;
}

unsigned texmakeMaterialCount()
{
    return unsigned(sizeof(s_Names) / sizeof(s_Names[0]));
}

bool texmakeMaterials(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/Shaders", error);
    std::filesystem::create_directories(folder + "/Textures", error);
    if (!Pictures(folder + "/Textures"))
    {
        std::fprintf(stderr, "texmake: cannot write the pictures under %s/Textures\n", folder.c_str());
        return false;
    }
    for (uint32_t i = 0; i < texmakeMaterialCount(); ++i)
    {
        const std::string path = folder + "/Shaders/" + s_Names[i] + ".stdmat";
        if (!WriteMaterial(path, i))
        {
            std::fprintf(stderr, "texmake: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
