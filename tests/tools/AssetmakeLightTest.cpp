// Tests of assetmake's light subcommand: the sample light files are what the descriptions beside the tool make,
// they load as the lights they describe, and a wrong description is refused.
#include "lgtLight.h"

#include "vhAssetmakeSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the light tool by remaking the shipped samples, loading them through the engine's light
// class and giving the tool descriptions it must refuse. The loading case only reads the data
// folder, so it is a plain test without this fixture, while the other two need the base's
// temporary folder or helpers.
class AssetmakeLights : public vhAssetmakeTest
{
protected:
    AssetmakeLights() : vhAssetmakeTest("AssetmakeLights") {}
};

} // namespace

TEST_F(AssetmakeLights, TheSampleLightFilesAreWhatTheDescriptionsMake)
{
    uint32_t made = 0;
    RemakeSamples(vhAssetmakeSources("lights"), fs::path(VH_DATA_DIR) / "Light", made);
    // One file for each row of the loading table below; a description added or removed must change
    // this number, and a folder found empty cannot pass.
    EXPECT_EQ(made, 3u);
}

// Each sample light loads in its own version's layout as the light its description gives.
TEST(AssetmakeLightData, TheSampleLightsLoad)
{
    const struct
    {
        const char* file;
        uint32_t version;
        int32_t type;
        uint32_t diffuse;
        float range, multiplier;
        bool castShadow, attenuated;
        int32_t mapSize;
    } rows[] = {
        {"Sun.lgt", 109, lgtLightMdl::Directional, 0xFFFFF2D9u, 20000.0f, 1.0f, true, false, 1024},
        {"Spot.lgt", 105, lgtLightMdl::Spot, 0xFFFFCC80u, 10.0f, 1.5f, false, true, 512},
        {"Point.lgt", 100, lgtLightMdl::Point, 0xFFFFE699u, 6.0f, 1.0f, false, true, 512},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        const fs::path path = fs::path(VH_DATA_DIR) / "Light" / row.file;
        const std::vector<uint8_t> bytes = vhFileBytes(path);
        // The size is asserted first, since the next line indexes the bytes directly.
        ASSERT_GE(bytes.size(), 4u);
        // The version is the file's first two bytes, low byte first: 109 is stored as 0x6D 0x00,
        // and 0x6D | 0 << 8 gives 109 again. This proves that each sample keeps its own layout,
        // which the loaded light alone would not show.
        EXPECT_EQ(uint32_t(bytes[0] | bytes[1] << 8), row.version);
        lgtLight light;
        ASSERT_TRUE(light.Load(qkString(path.string().c_str())));
        EXPECT_EQ(light.GetType(), row.type);
        EXPECT_EQ(light.GetDiffuse(), row.diffuse);
        EXPECT_FLOAT_EQ(light.GetRange(), row.range);
        // For the version 100 point light the 1.0 cannot come from its description, as the tool
        // refuses "multiplier" at that version; it is what the light holds when the file says
        // nothing.
        EXPECT_FLOAT_EQ(light.GetMultiplier(), row.multiplier);
        EXPECT_EQ(light.IsCastingShadow(), row.castShadow);
        EXPECT_EQ(light.IsUsingAttenuation(), row.attenuated);
        EXPECT_EQ(light.GetShadowMapSize(), row.mapSize);
        // Expected of every row, including the point light, whose version is too old for the
        // "emit" keyword.
        EXPECT_TRUE(light.IsEmitting());
    }
}

TEST_F(AssetmakeLights, WrongDescriptionsAreRefused)
{
    const struct
    {
        const char* text;
        // Versions 99 and 110 sit just outside the accepted 100 to 109. Keywords are judged
        // against the version already read, so a "version" line after "range" is refused even
        // though 105 itself is valid.
        const char* error;
    } rows[] = {
        {"version 100\nmultiplier 2\n", "\"multiplier\" needs a later version"},
        {"version 104\nemit 1\n", "\"emit\" needs a later version"},
        {"version 99\n", "the version is 100 to 109"},
        {"version 110\n", "the version is 100 to 109"},
        {"type sun\n", "the type is"},
        {"version 101\ntype shaderspot\n", "cannot hold a shader spot"},
        {"range 5\nversion 105\n", "the version comes first"},
        {"colour 1 1 1 1\n", "unknown keyword \"colour\""},
        {"texture ../x.tga\n", "inside the Textures folder"},
        {"emit 2\n", "0 or 1 is expected"},
        {"diffuse 1 1 1\n", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const fs::path description = m_Temp.Path() / "light.txt";
        // The temporary stream is flushed and closed here, before the tool opens the file.
        std::ofstream(description) << row.text;
        const fs::path output = m_Temp.Path() / "light.lgt";
        const vhRunResult run = Run({"light", description.string(), output.string()});
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find(row.error), std::string::npos) << run.m_Errors;
        // The output path is the same for all rows, so this also relies on no earlier row having
        // written it.
        EXPECT_FALSE(fs::exists(output));
    }
}
