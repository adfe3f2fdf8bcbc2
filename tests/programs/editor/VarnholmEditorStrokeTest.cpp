// Tests of the built editor on the sample map, headless: the hill brush chosen in the terrain palette and a
// press held over the 3-D view through the mouse test setting raise the heights of the map that Save Map
// writes, near one place; the pointer's moves alone change no height; a texture brush's press paints the saved
// layers.
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "tcHeightField.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class VarnholmEditorStroke : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorStrokeTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL",
                                 "VH_EDITOR_MOUSE", "VH_EDITOR_FRAME_MS", "VH_EDITOR_COMMAND", "VH_FILEDIALOG",
                                 "VH_SCREENSHOT", "DISPLAY", "WAYLAND_DISPLAY"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VH_SCREENSHOT");
    }
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }
    // The editor on the sample map at 100 ms a world frame, a brush chosen in the terrain palette (the first
    // hill unless told), the mouse setting given, the map saved after frame 30 as the file.
    void Edit(const std::string& mouse, const fs::path& saved,
              const char* brush = "10,132,1022;11,132,1032;12,132,1050") const
    {
        setenv("VH_QUIT_AFTER", "36", 1);
        setenv("VH_EDITOR_FRAME_MS", "100", 1);
        setenv("VH_EDITOR_CONTROL", brush, 1);
        setenv("VH_EDITOR_MOUSE", mouse.c_str(), 1);
        setenv("VH_EDITOR_COMMAND", "30,32791", 1);
        setenv("VH_FILEDIALOG", saved.string().c_str(), 1);
        const vhRunResult run = vhRunProgram(
            {(m_Root / "bin" / "VarnholmEditor").string(), "-situation", "../DATA/maps/sample.vhs", "-ingame"}, m_Root,
            m_Root);
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        ASSERT_TRUE(fs::exists(saved)) << run.m_Output << run.m_Errors;
    }
    // The bytes of a situation's block.
    static std::vector<uint8_t> Block(const fs::path& situation, const char* name)
    {
        qkFileZipDir archive;
        qkStreamBin stream;
        if (!archive.OpenZip(situation.string().c_str(), "rb") || !archive.OpenEntry(name, stream))
            return {};
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        std::vector<uint8_t> bytes(stream.GetLength());
        if (!bytes.empty())
            stream.Read(bytes.data(), 1, uint32_t(bytes.size()));
        return bytes;
    }
    // The raw heights of a situation's terrain block.
    static std::vector<uint16_t> Heights(const fs::path& situation, uint32_t& width)
    {
        qkFileZipDir archive;
        qkStreamBin stream;
        width = 0;
        if (!archive.OpenZip(situation.string().c_str(), "rb") ||
            !archive.OpenEntry("tcTerrainModule.situation.auto", stream))
            return {};
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        uint32_t version = 0;
        stream.Read(&version, 4, 1);
        tcHeightField field;
        if (!field.Serialize(stream))
            return {};
        const qmArray2<uint16_t>& heights = field.GetHeights();
        width = heights.GetWidth();
        return std::vector<uint16_t>(heights.GetData(), heights.GetData() + heights.GetWidth() * heights.GetHeight());
    }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

TEST_F(VarnholmEditorStroke, AHillStrokeOverTheViewRaisesTheSavedHeightsNearOnePlace)
{
    uint32_t width = 0;
    const std::vector<uint16_t> sample = Heights(m_Root / "DATA" / "maps" / "sample.vhs", width);
    ASSERT_FALSE(sample.empty());
    ASSERT_GT(width, 0u);

    const fs::path moved = m_Root / "bin" / "SAVE" / "moved.vhs";
    Edit("20,move,500,380;24,move,512,384;28,move,520,390", moved);
    uint32_t movedWidth = 0;
    EXPECT_EQ(Heights(moved, movedWidth), sample);

    // Pressed after frame 22 and let go after frame 24: two painting frames.
    const fs::path stroked = m_Root / "bin" / "SAVE" / "stroked.vhs";
    Edit("22,down,512,384;24,up,512,384", stroked);
    uint32_t strokedWidth = 0;
    const std::vector<uint16_t> after = Heights(stroked, strokedWidth);
    ASSERT_EQ(after.size(), sample.size());
    uint32_t raised = 0;
    int64_t minColumn = width, maxColumn = -1, minRow = width, maxRow = -1;
    size_t highest = 0;
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_GE(after[i], sample[i]) << "sample " << i;
        if (after[i] == sample[i])
            continue;
        ++raised;
        const int64_t column = int64_t(i % width), row = int64_t(i / width);
        minColumn = std::min(minColumn, column);
        maxColumn = std::max(maxColumn, column);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
        if (after[i] - sample[i] > after[highest] - sample[highest])
            highest = i;
    }
    ASSERT_GT(raised, 4u);
    // One dome: the map's edges keep their heights, and the greatest rise is at the middle of what rose.
    EXPECT_GT(minColumn, 0);
    EXPECT_GT(minRow, 0);
    EXPECT_LT(maxColumn, int64_t(width) - 1);
    EXPECT_LT(maxRow, int64_t(width) - 1);
    EXPECT_NEAR(double(highest % width), double(minColumn + maxColumn) / 2.0, 2.0);
    EXPECT_NEAR(double(highest / width), double(minRow + maxRow) / 2.0, 2.0);
}

// The texture brush of the first ground family's second texture: a press held over the view changes the saved
// layer weights and no height.
TEST_F(VarnholmEditorStroke, ATextureStrokeOverTheViewPaintsTheSavedLayersAndKeepsTheHeights)
{
    const char* texture = "10,132,1025;11,132,1032;12,132,1053";
    const fs::path moved = m_Root / "bin" / "SAVE" / "moved.vhs";
    Edit("20,move,500,380;24,move,512,384", moved, texture);
    const fs::path stroked = m_Root / "bin" / "SAVE" / "stroked.vhs";
    Edit("22,down,512,384;24,up,512,384", stroked, texture);
    const std::vector<uint8_t> before = Block(moved, "tcTerrainShaderModule.situation.auto");
    const std::vector<uint8_t> after = Block(stroked, "tcTerrainShaderModule.situation.auto");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(after, before);
    uint32_t width = 0;
    EXPECT_EQ(Heights(stroked, width), Heights(moved, width));
}

} // namespace
