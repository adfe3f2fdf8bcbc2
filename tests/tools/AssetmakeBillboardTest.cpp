// Tests of assetmake's billboard subcommand: the sample billboard files and their pictures are what the
// descriptions beside the tool make, each reads back with its version's fields, and a wrong description is
// refused with its line.
#include "qgBillboardSettings.h"
#include "qkString.h"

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

// Checks the billboard tool from both ends: the first case remakes the shipped samples, the second
// reads them with the engine's own reader, and the third feeds the tool bad descriptions. The
// cases share no results, so they may run in any order. The fixture adds only its name to the
// base, which supplies the temporary folder and the tool runs.
class AssetmakeBillboards : public vhAssetmakeTest
{
protected:
    AssetmakeBillboards() : vhAssetmakeTest("AssetmakeBillboards") {}
};

TEST_F(AssetmakeBillboards, TheSampleBillboardFilesAreWhatTheDescriptionsMake)
{
    uint32_t made = 0;
    RemakeSamples(vhAssetmakeSources("billboards"), fs::path(VH_DATA_DIR) / "Billboard", made);
    // The exact count keeps an empty or shortened description folder from passing with nothing
    // compared. The next case's table names three billboards and three distinct pictures, six
    // files together.
    EXPECT_EQ(made, 6u);
}

TEST_F(AssetmakeBillboards, EachSampleReadsBackWithItsVersionsFields)
{
    struct Case
    {
        const char* file;
        int32_t blend;
        float size, offset, fadeStart, fadeEnd, spin;
        const char* texture;
        const char* alpha;
    };
    // The version 100 lamp leaves the last four as the record had them (offset cleared to 0).
    const Case cases[] = {
        {"Glow.bb", 2, 400.0f, 40.0f, 1500.0f, 8000.0f, 0.0f, "GlowColor.bmp", "GlowAlpha.bmp"},
        {"Beacon.bb", 1, 250.0f, 60.0f, 2000.0f, 12000.0f, 1.0f, "LampColor.bmp", ""},
        {"Lamp.bb", 2, 200.0f, 0.0f, 2000.0f, 10000.0f, 0.0f, "LampColor.bmp", "GlowAlpha.bmp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        qgBillboardSettings settings;
        // Clearing comes before reading because a version 100 file leaves some fields untouched:
        // the Lamp row's 0, 2000, 10000 and 0 are the cleared values, not file contents.
        settings.Clear();
        const fs::path path = fs::path(VH_DATA_DIR) / "Billboard" / c.file;
        ASSERT_TRUE(settings.Read(qkString(path.string().c_str())));
        EXPECT_EQ(settings.m_BlendKind, c.blend);
        EXPECT_EQ(settings.m_Size, c.size);
        EXPECT_EQ(settings.m_CameraOffset, c.offset);
        EXPECT_EQ(settings.m_FadeStart, c.fadeStart);
        EXPECT_EQ(settings.m_FadeEnd, c.fadeEnd);
        EXPECT_EQ(settings.m_SpinFactor, c.spin);
        EXPECT_STREQ(settings.m_TextureName.c_str(), c.texture);
        EXPECT_STREQ(settings.m_AlphaTextureName.c_str(), c.alpha);
    }
    // The version 100 file stops after its names: 4 + 2 + 4 + 4 + (4 + 14) + (4 + 14) + 2 bytes.
    EXPECT_EQ(vhFileBytes(fs::path(VH_DATA_DIR) / "Billboard" / "Lamp.bb").size(), 52u);
}

TEST_F(AssetmakeBillboards, AWrongDescriptionIsRefusedWithItsLine)
{
    const struct
    {
        const char* text;
        // A part of the expected error text; ":2:" means the second line of the description is
        // blamed. A missing texture belongs to no line, so that row has no number.
        const char* message;
    } cases[] = {
        {"texture a.bmp\nversion 102\n", ":2: version 100 or 101"},
        {"texture a.bmp\nblend 3\n", ":2: blend kind 0, 1 or 2"},
        {"texture ../a.bmp\n", ":1: a file name inside"},
        {"texture a.bmp\nfade 9000 100\n", ":2: the fade starts before it ends"},
        {"texture a.bmp\nsize big\n", ":2: \"big\""},
        {"texture a.bmp\ncolour red\n", ":2: unknown keyword \"colour\""},
        {"size 3\n", "a billboard needs its \"texture\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const fs::path description = m_Temp.Path() / "wrong.txt";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the tool starts; opening it also truncates the previous row's text.
        std::ofstream(description) << c.text;
        const vhRunResult run = Run({"billboard", description.string(), (m_Temp.Path() / "out.bb").string()});
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find(c.message), std::string::npos) << run.m_Errors;
        // A refused description must leave no output behind. The rows share this path, so a file
        // left by one would fail the later rows too.
        EXPECT_FALSE(fs::exists(m_Temp.Path() / "out.bb"));
    }
    EXPECT_EQ(Run({"billboard", "--help"}).m_Exit, 0);
}

} // namespace
