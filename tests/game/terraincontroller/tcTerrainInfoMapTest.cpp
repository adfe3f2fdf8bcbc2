// Tests of the terrain info map: reset, the group test, saved versions and refused blocks.
#include "tcTerrainInfoMap.h"
#include "qkINI.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace {

// Builds saved blocks by hand, feeds them to tcTerrainInfoMap::Serialize through a memory stream
// and checks the grids that come out. InfoBlock makes the input, Read loads it and can report the
// bytes left over, and Saved turns a map back into bytes so that two states can be compared whole.
// A block is three little-endian 32-bit values (version, width, height), then the group, soil and
// splatting grids at one byte per cell.
std::vector<uint8_t> InfoBlock(uint32_t version, int32_t width, int32_t height, uint8_t group, uint8_t soil,
                               uint8_t splatting)
{
    std::vector<uint8_t> bytes;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    put(version);
    put(uint32_t(width));
    put(uint32_t(height));
    // A size that is not positive gives no cells, so a negative width yields just the 12-byte
    // header and is never cast to a huge count.
    const size_t cells = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    bytes.insert(bytes.end(), cells, group);
    bytes.insert(bytes.end(), cells, soil);
    bytes.insert(bytes.end(), cells, splatting);
    // These versions carry a fourth grid: a 2 by 2 block takes 12 + 4 * 4 = 28 bytes here, but 24
    // in version 5. No test expects 0xAB, so reading this grid as another one would show.
    if (version >= 2 && version <= 4)
        bytes.insert(bytes.end(), cells, 0xAB);
    return bytes;
}

bool Read(tcTerrainInfoMap& map, const std::vector<uint8_t>& bytes, uint32_t* left = nullptr)
{
    qkStreamBin in;
    if (!bytes.empty())
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    const bool ok = map.Serialize(in);
    if (left != nullptr)
        *left = in.GetRemaining();
    return ok;
}

std::vector<uint8_t> Saved(tcTerrainInfoMap& map)
{
    // Serialize both reads and writes, by the mode of the stream, which is why the map cannot be
    // const.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(map.Serialize(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

} // namespace

TEST(tcTerrainInfoMapTest, ResetKeepsTheSoilAndReadsTheColours)
{
    qkINI settings;
    settings.Parse(qkString("[SOIL_MAPINFO_DRY]\nColor=1 2 3 4\n[SOIL_MAPINFO_RICH]\nColor=9 8 7\n"), false);
    tcTerrainInfoMap map;
    map.Init(4, 3, &settings);
    ASSERT_EQ(map.GetSoilColours().size(), 3u);
    EXPECT_NE(map.GetSoilColours()[0], map.GetSoilColours()[2]);
    EXPECT_EQ(map.GetGroupMap().GetWidth(), 4u);
    map.GetSoilMap().At(1, 1) = 3;
    map.GetGroupMap().At(1, 1) = 1;
    map.GetSplattingMap().At(1, 1) = 5;
    // Clears the flag first, so that the one seen below can only come from Reset.
    map.ClearChanged();
    map.Reset(4, 3);
    EXPECT_TRUE(map.IsChanged());
    EXPECT_EQ(map.GetSoilMap().At(1, 1), 3);
    EXPECT_EQ(map.GetGroupMap().At(1, 1), 0);
    EXPECT_EQ(map.GetSplattingMap().At(1, 1), 0);
}

// A reset to another size leaves no byte that no one wrote: the saved map is the same in every build.
TEST(tcTerrainInfoMapTest, AResetToAnotherSizeStartsTheSoilAtZero)
{
    tcTerrainInfoMap map;
    map.Reset(4, 4);
    // Marks all 4 * 4 cells, so that any old byte surviving the change of size fails the loop
    // below.
    std::memset(map.GetSoilMap().GetData(), 0xBE, 16);
    map.Reset(12, 9);
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 12; ++x)
            ASSERT_EQ(map.GetSoilMap().At(x, y), 0) << x << ", " << y;
}

TEST(tcTerrainInfoMapTest, GroupTest)
{
    tcTerrainInfoMap map;
    map.Reset(3, 3);
    map.GetGroupMap().At(2, 2) = 1;
    qkVector<uint8_t> none, rock{1}, both{0, 1};
    EXPECT_TRUE(map.IsGroupNotIn(2, 2, none));
    EXPECT_FALSE(map.IsGroupNotIn(2, 2, rock));
    EXPECT_TRUE(map.IsGroupNotIn(0, 0, rock));
    EXPECT_FALSE(map.IsGroupNotIn(0, 0, both));
    // Positions outside the grid are clamped to its edge.
    EXPECT_FALSE(map.IsGroupNotIn(99, 50, rock));
    // Clamps to (0, 0), whose group is 0 after the reset. The position (99, 50) above lands on (2,
    // 2), which holds group 1.
    EXPECT_TRUE(map.IsGroupNotIn(-4, -4, rock));
}

TEST(tcTerrainInfoMapTest, VersionsRead)
{
    struct Case
    {
        uint32_t m_Version;
        uint8_t m_Soil;
        uint8_t m_Splatting;
        // Every block stores group 1, but versions 1 to 3 must give 0.
        uint8_t m_ExpectedGroup;
        // One place counts 2 in the stored value: soil 2 gives 4 + 3 * 2 = 10 and soil 3 gives 4 +
        // 6 * 2 = 16. Version 1 starts from 0 and gets 6.
        uint8_t m_ExpectedSplatting;
    } cases[] = {
        {1, 2, 4, 0, 6},  // no splatting yet: zero, then the old soil's layer
        {2, 1, 4, 0, 0},  // the splatting is dropped, and so is the fourth grid
        {3, 2, 4, 0, 10}, // soil 2 moves the layer three places
        {3, 3, 4, 0, 16}, // soil 3 six places
        {3, 1, 4, 0, 4},  {4, 2, 4, 1, 4}, {5, 2, 4, 1, 4},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Version);
        tcTerrainInfoMap map;
        map.Reset(2, 2);
        map.SetExpectedSize(2, 2);
        uint32_t left = 99;
        ASSERT_TRUE(Read(map, InfoBlock(k.m_Version, 2, 2, 1, k.m_Soil, k.m_Splatting), &left));
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(map.GetGroupMap().At(1, 0), k.m_ExpectedGroup);
        EXPECT_EQ(map.GetSoilMap().At(1, 0), k.m_Soil);
        EXPECT_EQ(map.GetSplattingMap().At(1, 0), k.m_ExpectedSplatting);
    }
}

TEST(tcTerrainInfoMapTest, SavedMapReadsBackAndSavesTheSameBytes)
{
    tcTerrainInfoMap map;
    map.Reset(5, 4);
    map.GetGroupMap().At(4, 3) = 1;
    map.GetSoilMap().At(0, 3) = 6;
    map.GetSplattingMap().At(2, 2) = 13;
    const std::vector<uint8_t> first = Saved(map);
    tcTerrainInfoMap loaded;
    // This map is never reset: the expected size is enough for it to take a 5 by 4 block.
    loaded.SetExpectedSize(5, 4);
    ASSERT_TRUE(Read(loaded, first));
    EXPECT_EQ(loaded.GetSplattingMap().At(2, 2), 13);
    EXPECT_EQ(Saved(loaded), first);
}

TEST(tcTerrainInfoMapTest, ABadBlockIsRefusedAndChangesNothing)
{
    std::vector<uint8_t> cut = InfoBlock(4, 3, 3, 0, 0, 0);
    // Version 4 at 3 by 3 takes 12 + 4 * 9 = 48 bytes. With 47 the first three grids are still
    // complete, so the refusal has to come from the fourth.
    cut.resize(cut.size() - 1);
    struct Case
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {
        {"empty", {}},
        {"version 0", InfoBlock(0, 3, 3, 0, 0, 0)},
        {"version 6", InfoBlock(6, 3, 3, 0, 0, 0)},
        {"unlike the map", InfoBlock(5, 3, 4, 0, 0, 0)},
        {"negative size", InfoBlock(5, -3, 3, 0, 0, 0)},
        {"its fourth grid cut short", cut},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        tcTerrainInfoMap map;
        map.Reset(3, 3);
        // The bad blocks hold only zeros in their first three grids, so without this mark a partly
        // loaded block could look like an untouched map.
        map.GetSoilMap().At(1, 2) = 5;
        map.SetExpectedSize(3, 3);
        const std::vector<uint8_t> before = Saved(map);
        EXPECT_FALSE(Read(map, k.m_Bytes));
        EXPECT_EQ(Saved(map), before);
    }
}
