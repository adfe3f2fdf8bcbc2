// Tests of mktree: its pictures are the sample data's, byte for byte, and the composite and billboard pictures
// have the sizes the trees' textures read.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector, not an
// error, so callers check for emptiness or size before relying on the bytes.
std::vector<uint8_t> TreeFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins two bytes, low byte first: 0x00 then 0x04 gives 0 + (4 << 8) = 1024. There is no bounds
// check, so the caller must make sure that at + 1 lies inside the vector.
uint32_t TreeWord16(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

class MktreeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("MktreeTool"));
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    vhTempFolder m_Temp;
};

} // namespace

TEST_F(MktreeTool, MakesTheSampleTreePicturesByteForByte)
{
    const fs::path trees = fs::path(VH_DATA_DIR) / "Trees";
    const fs::path made = m_Temp.Path() / "made";
    const vhRunResult run = vhRunProgram({VH_MKTREE, trees.string(), made.string()}, m_Temp.Path(), m_Temp.Path());
    ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_NE(run.m_Output.find("mktree: 25 pictures written"), std::string::npos) << run.m_Output;
    // The list has to add up to the 25 reported above: one composite, then for each of four titles
    // two pictures and four billboards, 1 + 4 * 6.
    std::vector<std::string> names = {"Composite_city_tree.tga"};
    for (const char* title : {"oak", "pine", "Birch", "Mangrove"})
    {
        names.push_back(std::string(title) + "_bark.tga");
        names.push_back(std::string(title) + "_SelfMap.tga");
        for (const char* set : {"Dawn", "Day", "Twilight", "Night"})
            names.push_back(std::string(set) + "/" + set + "_" + title + ".dds");
    }
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> expected = TreeFileBytes(trees / name);
        // Without this, a picture absent from both folders would compare as two empty vectors and
        // pass.
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(TreeFileBytes(made / name) == expected);
    }
    const std::vector<uint8_t> composite = TreeFileBytes(made / "Composite_city_tree.tga");
    // A TGA header is 18 bytes: width at 12, height at 14, bits per pixel at 16.
    ASSERT_GE(composite.size(), 18u);
    EXPECT_EQ(TreeWord16(composite, 12), 1024u);
    EXPECT_EQ(TreeWord16(composite, 14), 256u);
    EXPECT_EQ(composite[16], 32u) << "the atlas keeps its alpha";
    const std::vector<uint8_t> billboard = TreeFileBytes(made / "Night" / "Night_oak.dds");
    // The DDS mark and header take 4 + 124 bytes; the four-character pixel format code starts at
    // 84.
    ASSERT_GE(billboard.size(), 128u);
    EXPECT_EQ(std::string(billboard.begin(), billboard.begin() + 4), "DDS ");
    EXPECT_EQ(std::string(billboard.begin() + 84, billboard.begin() + 88), "DXT5");
}

TEST_F(MktreeTool, AMissingDescriptionFails)
{
    // Nothing creates "none" in the temporary folder, so the input is what fails, while the output
    // folder exists.
    const vhRunResult run = vhRunProgram({VH_MKTREE, (m_Temp.Path() / "none").string(), m_Temp.Path().string()},
                                         m_Temp.Path(), m_Temp.Path());
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_NE(run.m_Errors.find("mktree: cannot read"), std::string::npos) << run.m_Errors;
}
