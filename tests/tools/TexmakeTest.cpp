// Tests of texmake: the sample textures and material it makes are the sample data's, read back by the image
// loader and the material record; a second run of its loader is served from the cache folder's Cache.pak.
#include "qgImageClass.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapCube.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const s_Faces[6] = {"sky_rt.png", "sky_lf.png", "sky_bk.png", "sky_fr.png", "sky_up.png", "sky_dn.png"};

std::vector<uint8_t> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of a picture file as the image loader gives them, empty when it cannot be read.
std::vector<uint8_t> Pixels(const fs::path& path, uint32_t& type)
{
    qgImageClass image;
    if (!image.Load(path.string().c_str()))
        return {};
    type = image.GetColorType();
    const uint8_t* first = image.GetRow(0);
    return std::vector<uint8_t>(first, first + size_t(image.GetPitch()) * image.GetHeight());
}

class TexmakeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("TexmakeTool"));
        m_Root = m_Temp.Path();
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    vhRunResult Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), VH_TEXMAKE);
        return vhRunProgram(args, m_Root, m_Root);
    }
    vhTempFolder m_Temp;
    fs::path m_Root;
};

} // namespace

// The sample data's textures and material are what the tool makes.
TEST_F(TexmakeTool, MakesTheSampleTexturesAndMaterial)
{
    fs::create_directories(m_Root / "made");
    const vhRunResult run = Run({"samples", "made"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Textures";

    uint32_t type = 0;
    const std::vector<uint8_t> rock = Pixels(m_Root / "made" / "rock.tga", type);
    ASSERT_EQ(rock.size(), 128u * 128u * 4u);
    EXPECT_EQ(type, uint32_t(qgImageClass::PixelFormat_32Alpha));
    // The alpha picture has transparent holes, opaque rock and a fading rim between them.
    uint32_t clear = 0, opaque = 0, between = 0;
    for (size_t i = 3; i < rock.size(); i += 4)
        (rock[i] == 0 ? clear : rock[i] == 255 ? opaque : between) += 1;
    EXPECT_GT(clear, 128u * 128u / 20);
    EXPECT_GT(opaque, 128u * 128u / 2);
    EXPECT_GT(between, 0u);
    uint32_t dataType = 0;
    EXPECT_EQ(Pixels(data / "rock.tga", dataType), rock);

    for (const char* face : s_Faces)
    {
        SCOPED_TRACE(face);
        uint32_t faceType = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "made" / face, faceType);
        EXPECT_EQ(made.size(), 64u * 64u * 3u);
        EXPECT_EQ(Pixels(data / face, sampleType), made);
    }

    EXPECT_EQ(Bytes(m_Root / "made" / "rock.stdmat"), Bytes(data / "rock.stdmat"));
    qkStreamBin stream;
    ASSERT_TRUE(stream.Open((m_Root / "made" / "rock.stdmat").string().c_str()));
    stream.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    ASSERT_TRUE(material.Serialize(stream));
    EXPECT_EQ(std::string(material.m_Name.c_str()), "rock");
    auto* bitmap = static_cast<shdTexmapBitmap*>(material.GetBitmapMap(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(std::string(bitmap->m_Path.c_str()), "Textures\\rock.tga");
    auto* cube = static_cast<shdTexmapCube*>(material.GetCubeMap(5));
    ASSERT_NE(cube, nullptr);
    qkVString faces;
    cube->BuildFaceNames(faces, cube->m_Path);
    ASSERT_EQ(faces.size(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(std::string(faces[i].c_str()), std::string("Textures\\") + s_Faces[i]);
}

// The sample data's 23 carpet tiles are what the tool makes: opaque grounds, borders that fade towards the
// ground (their top row opaque, their bottom row not), and every tile named by the carpet parameters.
TEST_F(TexmakeTool, MakesTheSampleCarpetTiles)
{
    fs::create_directories(m_Root / "tiles");
    const vhRunResult run = Run({"carpets", "tiles"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Textures" / "Carpets";
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString((fs::path(VH_DATA_DIR) / "CarpetParameters.ini").string().c_str()), false, false));
    for (uint32_t i = 0; i < 23; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "carpet_%02u.png", i);
        SCOPED_TRACE(name);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "tiles" / name, type);
        EXPECT_EQ(Pixels(data / name, sampleType), made);
        EXPECT_EQ(sampleType, type);
        // An opaque tile is kept without its alpha: three bytes a pixel; a border keeps four.
        const bool border = i >= 18 && i < 22;
        ASSERT_EQ(made.size(), 64u * 64u * (border ? 4u : 3u));
        if (border)
        {
            EXPECT_EQ(made[3], 255u);
            EXPECT_LT(made[made.size() - 1], 255u);
        }
        char key[16];
        std::snprintf(key, sizeof(key), "Texture%u", i);
        qkString value;
        EXPECT_TRUE(ini.GetValueIn("CARPETTEXTURES", key, value));
        EXPECT_EQ(std::string(value.c_str()), std::string(name));
    }
}

// The placement preview's two textures of the sample data are what the tool makes.
TEST_F(TexmakeTool, MakesThePlacementTextures)
{
    fs::create_directories(m_Root / "posing");
    const vhRunResult run = Run({"posing", "posing"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Textures";
    uint32_t type = 0, sampleType = 0;
    const std::vector<uint8_t> water = Pixels(m_Root / "posing" / "Water_grayscale.tga", type);
    ASSERT_EQ(water.size(), 128u * 128u * 3u);
    EXPECT_EQ(Pixels(data / "Water_grayscale.tga", sampleType), water);
    EXPECT_EQ(sampleType, type);
    // Grey: the three channels alike.
    for (size_t i = 0; i < water.size(); i += 3)
        ASSERT_TRUE(water[i] == water[i + 1] && water[i] == water[i + 2]) << i;

    const std::vector<uint8_t> influence = Pixels(m_Root / "posing" / "road_influence.tga", type);
    ASSERT_EQ(influence.size(), 64u * 64u * 4u);
    EXPECT_EQ(Pixels(data / "road_influence.tga", sampleType), influence);
    EXPECT_EQ(type, uint32_t(qgImageClass::PixelFormat_32Alpha));
    // Opaque in the middle of a row, nearly clear at its ends, the same on every row.
    EXPECT_GE(influence[31 * 4 + 3], 254u);
    EXPECT_LE(influence[0 * 4 + 3], 8u);
    EXPECT_LE(influence[63 * 4 + 3], 8u);
    EXPECT_EQ(influence[20 * 64 * 4 + 31 * 4 + 3], influence[31 * 4 + 3]);
}

// The street lights' spot: white, opaque at the centre, clear at the corners and at the edge of its circle; the
// sample data's file is the tool's.
TEST_F(TexmakeTool, LightsWritesTheStreetLightSpot)
{
    fs::create_directories(m_Root / "lights");
    const vhRunResult run = Run({"lights", "lights"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    uint32_t type = 0, sampleType = 0;
    const std::vector<uint8_t> spot = Pixels(m_Root / "lights" / "RoadLight.tga", type);
    ASSERT_EQ(spot.size(), 64u * 64u * 4u);
    EXPECT_EQ(type, uint32_t(qgImageClass::PixelFormat_32Alpha));
    EXPECT_EQ(Pixels(fs::path(VH_DATA_DIR) / "Textures" / "RoadLight.tga", sampleType), spot);
    EXPECT_GE(spot[(32 * 64 + 32) * 4 + 3], 250u);
    EXPECT_EQ(spot[3], 0u);
    EXPECT_LT(spot[(32 * 64 + 0) * 4 + 3], 16u); // the middle of an edge: the faint rim
    EXPECT_EQ(spot[(32 * 64 + 32) * 4 + 0], 255u);
}

// The lens flare's glow and rings: the glow opaque at the centre and clear at the edge, each ring clear at the
// centre and at the corners and brightest on its radius; the sample data's files are the tool's.
TEST_F(TexmakeTool, FlareWritesTheSunGlowAndTheTwoRings)
{
    fs::create_directories(m_Root / "flare");
    const vhRunResult run = Run({"flare", "flare"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    struct Case
    {
        const char* m_Name;
        uint32_t m_BrightestAt; // the column of the middle row's right half where the alpha is highest
    } const cases[] = {{"SunGlow.tga", 64}, {"FlareRing1.tga", 64 + 48}, {"FlareRing2.tga", 64 + 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> picture = Pixels(m_Root / "flare" / c.m_Name, type);
        ASSERT_EQ(picture.size(), 128u * 128u * 4u);
        EXPECT_EQ(type, uint32_t(qgImageClass::PixelFormat_32Alpha));
        EXPECT_EQ(Pixels(fs::path(VH_DATA_DIR) / "Textures" / "LensFlare" / c.m_Name, sampleType), picture);
        EXPECT_EQ(picture[3], 0u) << "the corner is clear";
        // The right half of the middle row (the rings are symmetric).
        uint32_t brightest = 64;
        for (uint32_t x = 64; x < 128; ++x)
            if (picture[(64 * 128 + x) * 4 + 3] > picture[(64 * 128 + brightest) * 4 + 3])
                brightest = x;
        EXPECT_NEAR(double(brightest), double(c.m_BrightestAt), 1.0);
        EXPECT_GT(picture[(64 * 128 + brightest) * 4 + 3], 100u);
    }
}

// The water's three textures of the sample data are what the tool makes: the wave normals as a DDS file of
// unit normals pointing up, the foam's colour and its grey strength.
TEST_F(TexmakeTool, MakesTheWaterTextures)
{
    fs::create_directories(m_Root / "water");
    const vhRunResult run = Run({"water", "water"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Textures";
    const std::vector<uint8_t> waves = Bytes(m_Root / "water" / "wavesbump.dds");
    EXPECT_EQ(Bytes(data / "wavesbump.dds"), waves);
    // The mark, the header and one level of 128 x 128 four-byte texels.
    ASSERT_EQ(waves.size(), 4u + 124u + 128u * 128u * 4u);
    EXPECT_EQ(std::string(waves.begin(), waves.begin() + 4), "DDS ");
    const std::vector<uint8_t> normals(waves.begin() + 128, waves.end());
    bool tilted = false;
    for (size_t i = 0; i < normals.size(); i += 4)
    {
        // Blue, green, red: z, y and x around 128, z above the half.
        const float z = float(normals[i]) / 127.5f - 1.0f, y = float(normals[i + 1]) / 127.5f - 1.0f,
                    x = float(normals[i + 2]) / 127.5f - 1.0f;
        ASSERT_GT(z, 0.3f) << i;
        ASSERT_NEAR(x * x + y * y + z * z, 1.0f, 0.05f) << i;
        tilted = tilted || std::abs(x) > 0.1f || std::abs(y) > 0.1f;
    }
    EXPECT_TRUE(tilted) << "waves, not a flat plane";

    uint32_t type = 0, sampleType = 0;
    for (const char* name : {"Foam.tga", "FoamAlpha.tga"})
    {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> made = Pixels(m_Root / "water" / name, type);
        ASSERT_EQ(made.size(), 128u * 128u * 3u);
        EXPECT_EQ(Pixels(data / name, sampleType), made);
        EXPECT_EQ(sampleType, type);
        uint8_t low = 255, high = 0;
        for (uint8_t byte : made)
        {
            low = std::min(low, byte);
            high = std::max(high, byte);
        }
        EXPECT_GT(high - low, 60) << "streaks, not one grey";
    }
}

// The first run converts the sample material's two textures into the cache folder; a second process is served
// from its Cache.pak and leaves it as it was.
TEST_F(TexmakeTool, ASecondProcessIsServedFromTheCache)
{
    fs::create_directories(m_Root / "data");
    fs::copy(fs::path(VH_DATA_DIR) / "Textures", m_Root / "data" / "Textures");
    fs::create_directories(m_Root / "cache");
    const vhRunResult first = Run({"load", "--cache", "cache", "data", "Textures/rock.stdmat"});
    ASSERT_EQ(first.m_Exit, 0) << first.m_Errors;
    EXPECT_NE(first.m_Output.find("Textures\\rock.tga: 128 x 128, 8 levels, converted"), std::string::npos)
        << first.m_Output;
    EXPECT_NE(first.m_Output.find("Textures\\sky (cube): 64 x 64, 7 levels, converted"), std::string::npos)
        << first.m_Output;
    const std::vector<uint8_t> archive = Bytes(m_Root / "cache" / "Cache.pak");
    ASSERT_FALSE(archive.empty());

    const vhRunResult second = Run({"load", "--cache", "cache", "data", "Textures/rock.stdmat"});
    ASSERT_EQ(second.m_Exit, 0) << second.m_Errors;
    EXPECT_NE(second.m_Output.find("Textures\\rock.tga: 128 x 128, 8 levels, served"), std::string::npos)
        << second.m_Output;
    EXPECT_NE(second.m_Output.find("Textures\\sky (cube): 64 x 64, 7 levels, served"), std::string::npos)
        << second.m_Output;
    EXPECT_EQ(Bytes(m_Root / "cache" / "Cache.pak"), archive);

    // Without a cache folder every run converts, and nothing is written.
    const vhRunResult plain = Run({"load", "data", "Textures/rock.stdmat"});
    ASSERT_EQ(plain.m_Exit, 0) << plain.m_Errors;
    EXPECT_EQ(plain.m_Output.find("served"), std::string::npos) << plain.m_Output;
}

TEST_F(TexmakeTool, RefusesAMissingOrForeignMaterial)
{
    const vhRunResult missing = Run({"load", ".", "none.stdmat"});
    EXPECT_EQ(missing.m_Exit, 1);
    EXPECT_NE(missing.m_Errors.find("texmake: cannot read ./none.stdmat"), std::string::npos) << missing.m_Errors;
    std::ofstream(m_Root / "foreign.stdmat") << "not a material";
    const vhRunResult foreign = Run({"load", ".", "foreign.stdmat"});
    EXPECT_EQ(foreign.m_Exit, 1);
    EXPECT_NE(foreign.m_Errors.find("is no material file"), std::string::npos) << foreign.m_Errors;
    EXPECT_EQ(Run({"samples"}).m_Exit, 2);
}

// The sample materials are what the tool makes, byte for byte, and each holds the maps of its kind.
TEST_F(TexmakeTool, MakesTheSampleMaterialsOfEachKind)
{
    const vhRunResult run = Run({"materials", "made"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Mesh" / "Materials";
    struct Case
    {
        const char* name;
        int32_t kinds[5]; // the map kinds of slots 0, 1, 3 and 4 (-1 empty), the mode
    };
    const Case cases[] = {
        {"Colour", {-1, -1, -1, -1, 0}},      {"Diffuse", {0, -1, -1, -1, 0}},   {"Opacity", {0, 0, -1, -1, 0}},
        {"Cutout", {0, 0, -1, -1, 0}},        {"Additive", {0, -1, -1, -1, 1}},  {"LightMap", {0, -1, -1, 0, 0}},
        {"VertexColour", {2, -1, -1, -1, 0}}, {"Reflection", {0, -1, 4, -1, 0}}, {"Composite", {5, -1, -1, -1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".stdmat";
        EXPECT_EQ(Bytes(m_Root / "made" / "Shaders" / file), Bytes(data / "Shaders" / file));
        qkStreamBin stream;
        ASSERT_TRUE(stream.Open((m_Root / "made" / "Shaders" / file).string().c_str()));
        stream.SetMode(qkSTREAM_MODE_READ);
        shdStdmat material;
        ASSERT_TRUE(material.Serialize(stream));
        const uint32_t slots[4] = {0, 1, 3, 4};
        for (uint32_t i = 0; i < 4; ++i)
        {
            const shdStdmatSlot& slot = material.m_Slots[slots[i]];
            EXPECT_EQ(slot.m_Map ? int32_t(slot.m_Map->GetKind()) : -1, c.kinds[i]) << "slot " << slots[i];
        }
        EXPECT_EQ(int32_t(material.m_Value10), c.kinds[4]);
    }
    for (const char* picture : {"checker.tga", "opacity.tga", "glow.tga", "lightmap.tga", "env_rt.png", "env_dn.png",
                                "layer0.tga", "layer3.tga"})
    {
        SCOPED_TRACE(picture);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "made" / "Textures" / picture, type);
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(Pixels(data / "Textures" / picture, sampleType), made);
    }
}

// The sample building's materials are what the tool makes, byte for byte, with the maps the building shader
// takes: a blend with dirt on channel 2, an opacity map, opacity 0.5, self-illumination with specular, specular
// alone and a cube.
TEST_F(TexmakeTool, MakesTheSampleBuildingsMaterials)
{
    const vhRunResult run = Run({"buildings", "made"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path data = fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
    struct Case
    {
        const char* name;
        int32_t kinds[4]; // the map kinds of slots 0, 1, 3 and 5 (-1 empty)
        float opacity;
    };
    const Case cases[] = {
        {"BuildingWall", {1, -1, -1, -1}, 1.0f},  {"BuildingGlass", {0, 0, -1, -1}, 1.0f},
        {"BuildingFaded", {0, -1, -1, -1}, 0.5f}, {"BuildingWindows", {0, -1, -1, 0}, 1.0f},
        {"BuildingMetal", {0, -1, -1, 0}, 1.0f},  {"BuildingRoof", {0, -1, 4, -1}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".stdmat";
        EXPECT_EQ(Bytes(m_Root / "made" / "Shaders" / file), Bytes(data / "Shaders" / file));
        qkStreamBin stream;
        ASSERT_TRUE(stream.Open((m_Root / "made" / "Shaders" / file).string().c_str()));
        stream.SetMode(qkSTREAM_MODE_READ);
        shdStdmat material;
        ASSERT_TRUE(material.Serialize(stream));
        const uint32_t slots[4] = {0, 1, 3, 5};
        for (uint32_t i = 0; i < 4; ++i)
        {
            const shdStdmatSlot& slot = material.m_Slots[slots[i]];
            EXPECT_EQ(slot.m_Map ? int32_t(slot.m_Map->GetKind()) : -1, c.kinds[i]) << "slot " << slots[i];
        }
        EXPECT_FLOAT_EQ(material.m_Value11, c.opacity);
    }
    for (const char* picture : {"plaster.tga", "dirt.tga", "panes.tga", "windows.tga", "shine.tga", "sky_rt.png"})
    {
        SCOPED_TRACE(picture);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "made" / "Textures" / picture, type);
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(Pixels(data / "Textures" / picture, sampleType), made);
    }
}

// The overlay's graphics file and its pictures are the sample data's; the bookmarks' name tag is clear at its
// corners, rimmed between the portrait's square and the name, and half transparent inside.
TEST_F(TexmakeTool, OverlayWritesTheSampleGraphicsAndTheNameTag)
{
    const vhRunResult run = Run({"overlay", "overlay"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    const fs::path sample = fs::path(VH_DATA_DIR) / "overlay";
    EXPECT_EQ(Bytes(m_Root / "overlay" / "overlay_graphics.ini"), Bytes(sample / "overlay_graphics.ini"));
    for (const char* name : {"hint.tga", "buttons.tga", "panel.tga", "scroll.tga", "curseur01.tga",
                             "TEMP_BOOKM_LIST_NAME_REGISTER.PNG", "construction.tga", "panels.tga", "scoring.tga"})
    {
        SCOPED_TRACE(name);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "overlay" / "graphics" / name, type);
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(Pixels(sample / "graphics" / name, sampleType), made);
    }
    // The end screen's medals lie in the interface's picture folder beside the overlay's.
    for (const char* name : {"DEBRIEF_MEDAL-CUIVRE.PNG", "DEBRIEF_MEDAL-SILVER.PNG", "DEBRIEF_MEDAL-GOLD.PNG"})
    {
        SCOPED_TRACE(name);
        uint32_t type = 0, sampleType = 0;
        const std::vector<uint8_t> made = Pixels(m_Root / "interface" / "overlay_graph" / "debrief" / name, type);
        ASSERT_EQ(made.size(), 64u * 64u * 4u);
        EXPECT_EQ(Pixels(fs::path(VH_DATA_DIR) / "interface" / "overlay_graph" / "debrief" / name, sampleType), made);
    }
    uint32_t type = 0;
    const std::vector<uint8_t> tag =
        Pixels(m_Root / "overlay" / "graphics" / "TEMP_BOOKM_LIST_NAME_REGISTER.PNG", type);
    ASSERT_EQ(tag.size(), 96u * 24u * 4u);
    const auto alpha = [&tag](uint32_t x, uint32_t y) { return tag[(y * 96 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(95, 23), 0u);
    EXPECT_EQ(alpha(24, 12), 255u);
    EXPECT_EQ(alpha(12, 12), 160u);
    EXPECT_EQ(alpha(60, 12), 210u);
}

// Every button draws its text over one frame of the button strip: inside its one-pixel rim each of the eight
// frames is one plain colour, so no mark shows through a button's text, and the eight frames still differ.
TEST_F(TexmakeTool, OverlayButtonFramesArePlainInsideTheirRim)
{
    const vhRunResult run = Run({"overlay", "overlay"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    qgImageClass strip;
    ASSERT_TRUE(strip.Load((m_Root / "overlay" / "graphics" / "buttons.tga").string().c_str()));
    ASSERT_EQ(strip.GetWidth(), 8u * 48u);
    ASSERT_EQ(strip.GetHeight(), 20u);
    auto texel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = strip.GetRow(y) + size_t(x) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    for (uint32_t frame = 0; frame < 8; ++frame)
    {
        SCOPED_TRACE(frame);
        const uint32_t inside = texel(frame * 48 + 1, 1);
        uint32_t marked = 0;
        for (uint32_t y = 1; y < 19; ++y)
            for (uint32_t x = 1; x < 47; ++x)
                marked += texel(frame * 48 + x, y) != inside ? 1u : 0u;
        EXPECT_EQ(marked, 0u);
        frames.emplace_back(inside, texel(frame * 48, 0));
    }
    for (uint32_t a = 0; a < 8; ++a)
        for (uint32_t b = a + 1; b < 8; ++b)
            EXPECT_NE(frames[a], frames[b]) << "frames " << a << " and " << b;
}

// The sample snapshots of a bookmarked citizen: two 256 x 256 pictures in the snapshots' names, sky above the
// horizon and grass below, the same files as the test fixtures'.
TEST_F(TexmakeTool, PhotosWritesTheTwoSampleSnapshots)
{
    const vhRunResult run = Run({"photos", "photos"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    for (const char* name : {"5-h-20090601.jpg", "5-w-20090601.jpg"})
    {
        SCOPED_TRACE(name);
        qgImageClass image;
        ASSERT_TRUE(image.Load((m_Root / "photos" / name).string().c_str()));
        ASSERT_EQ(image.GetWidth(), 256u);
        ASSERT_EQ(image.GetHeight(), 256u);
        ASSERT_EQ(image.GetColorType(), uint32_t(qgImageClass::PixelFormat_24));
        const uint8_t* sky = image.GetRow(10) + 10 * 3;
        EXPECT_GT(sky[0], 200u); // blue
        EXPECT_LT(sky[2], 160u); // red
        const uint8_t* grass = image.GetRow(240) + 10 * 3;
        EXPECT_GT(grass[1], 120u); // green
        EXPECT_LT(grass[0], 100u);
        std::ifstream made(m_Root / "photos" / name, std::ios::binary);
        std::ifstream kept(fs::path(VH_FIXTURES_DIR) / "bookmark" / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}),
                  std::string(std::istreambuf_iterator<char>(kept), {}));
    }
}
