// gmoMapTableTest: the campaign's map table and LvlDifficult.ini, the unlock rule by the profile's medal, the
// briefing's RETURN targets, the campaign progression in proc.sec and a sandbox file's title-brief block.
#include "fwkTestSupport.h"
#include "gmoCampaignProgress.h"
#include "gmoChoiceRegionModule.h"
#include "gmoIntroBriefScreen.h"
#include "gmoSandboxModule.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "simPlayerManager.h"
#include "simProfileMedal.h"
#include "simTitleBriefModule.h"
#include "vhTestPath.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Map = gmoIntroBriefScreen;

// A map's files and text keys are formed around its identifier, and the lookups go the other way,
// from a file name to the index. Index 7 is the odd one: its readable part is in capitals, while
// its hex part decodes to "TEM_Rock_Lake".
TEST(gmoMapTable, LevelFilesKeysAndLookupsFollowTheIdentifiers)
{
    qkString name;
    ASSERT_TRUE(Map::GetLevelFileName(0, name));
    EXPECT_STREQ(name.c_str(),
                 "_MOU_High_Plateau_004D004F0055005F0048006900670068005F0050006C00610074006500610075.vhs");
    ASSERT_TRUE(Map::GetLevelFileName(7, name));
    const std::string rock = name.c_str();
    EXPECT_EQ(rock.rfind("_TEM_ROCK_LAKE_", 0), 0u);
    // The last 4 characters, ".vhs", are cut off before decoding, since the decoder is given the
    // name without its extension.
    EXPECT_EQ(qkToNarrow(qkDecodeSaveFileName(qkString(rock.substr(0, rock.size() - 4).c_str()))),
              qkString("TEM_Rock_Lake"))
        << "index 7 encodes a name of its own";
    EXPECT_STREQ(Map::GetIdentifier(7), "TEM_ROCK_LAKE");
    qkString key;
    ASSERT_TRUE(Map::GetTitleKey(7, key));
    EXPECT_STREQ(key.c_str(), "WID_TEM_ROCK_LAKE_TITLE");
    ASSERT_TRUE(Map::GetBriefKey(7, key));
    EXPECT_STREQ(key.c_str(), "WID_BRIEF_TEM_ROCK_LAKE_TEXT");
    ASSERT_TRUE(Map::GetScoringPath(7, key));
    EXPECT_STREQ(key.c_str(), "../Data/Levels/TEM_ROCK_LAKE.xml");
    ASSERT_TRUE(Map::GetLevelPath(6, key));
    EXPECT_EQ(std::string(key.c_str()).rfind("..//DATA//LEVELS//_TEM_Estuary_", 0), 0u);

    // Each map is found again from its own file name. The folder in front plays no part: one
    // lookup gets a backslash path as narrow text, the other a forward-slash path as wide text.
    for (uint32_t i = 0; i < Map::MAP_COUNT; ++i)
    {
        ASSERT_TRUE(Map::GetLevelFileName(i, name));
        EXPECT_EQ(Map::FindMapByFileName(qkString((std::string("..\\sandbox\\") + name.c_str()).c_str())), i);
        EXPECT_EQ(Map::FindMapByPath(qkToWideString(qkString((std::string("../x/") + name.c_str()).c_str()))), i);
    }
    EXPECT_EQ(Map::FindMapByFileName(qkString("..\\sandbox\\_TEM_Rock_Lake_Home_0048006F006D0065.vhs")), Map::NO_MAP)
        << "a copy under another name is no campaign map";
    // Index 22 is one past the last map. The string still holds the last map's name from the loop
    // above, so finding it empty proves that a refused index clears it.
    EXPECT_FALSE(Map::GetLevelFileName(22, name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(Map::GetTitleKey(22, key));
    EXPECT_STREQ(Map::GetIdentifier(22), "");
}

TEST(gmoMapTable, ReturnLeadsToTheMapsRegionForEveryIndex)
{
    // The loop runs one step past the last map to take in the refused index, which gives -1.
    for (uint32_t i = 0; i <= Map::MAP_COUNT; ++i)
    {
        // The states do not rise with the index: maps 4 to 8 return to 19, maps 9 to 13 to 18, so
        // the target cannot be worked out from the order of the regions.
        const int32_t expected = i <= 3 ? 17 : i <= 8 ? 19 : i <= 13 ? 18 : i <= 17 ? 21 : i <= 21 ? 20 : -1;
        EXPECT_EQ(Map::GetReturnState(i), expected) << "map " << i;
    }
}

class gmoMapTableFileTest : public fwkFolderTest
{
protected:
    // The map table is static and these tests load odd and missing files into it; the sample table
    // is loaded again for whatever test comes next.
    void TearDown() override
    {
        Map::LoadMapTableFrom(qkString((std::string(VH_DATA_DIR) + "/Levels/LvlDifficult.ini").c_str()));
        fwkFolderTest::TearDown();
    }
};

TEST_F(gmoMapTableFileTest, TheSampleFileGivesRockLakeItsRatingsAndDifficultiesClamp)
{
    ASSERT_TRUE(Map::LoadMapTableFrom(qkString((std::string(VH_DATA_DIR) + "/Levels/LvlDifficult.ini").c_str())));
    const gmoMapRating rock = Map::GetRating(7);
    EXPECT_EQ(rock.m_Life, 2);
    EXPECT_EQ(rock.m_Tourism, 1);
    EXPECT_EQ(rock.m_Road, 3);
    EXPECT_EQ(rock.m_Zoning, 2);
    EXPECT_EQ(Map::GetMapDifficulty(7), 0);
    EXPECT_EQ(Map::GetMapDifficulty(6), 1);
    EXPECT_EQ(Map::GetRegionDifficulty(Map::REGION_TEMPERATE), 0);
    EXPECT_EQ(Map::GetRegionDifficulty(Map::REGION_TROPICAL), 3);

    // Values on both sides of the range 0 to 3: difficulty 7 becomes 3, -2 becomes 0 and the
    // region's 12 becomes 3. LIFE is a rating, not a difficulty, and stays 9.
    Write("odd.ini", "[TEM_SWAMP]\nDIFFICULTY = 7\nLIFE = 9\n[TEM_ESTUARY]\nDIFFICULTY = -2\n"
                     "[REGION_CANYON]\nDIFFICULTY = 12\n");
    ASSERT_TRUE(Map::LoadMapTableFrom(qkString(PathOf("odd.ini").c_str())));
    EXPECT_EQ(Map::GetMapDifficulty(8), 3) << "above 3 is gold";
    EXPECT_EQ(Map::GetMapDifficulty(6), 0) << "below 0 is open";
    EXPECT_EQ(Map::GetRegionDifficulty(Map::REGION_CANYON), 3);
    EXPECT_EQ(Map::GetRating(8).m_Life, 9) << "a rating is kept as read; the briefing shows no widget for it";
    // Loading replaces the table instead of adding to it: Rock Lake had life 2 from the sample
    // file and is absent from this one.
    EXPECT_EQ(Map::GetRating(7).m_Life, 0) << "a map without a section has every value 0";

    // A failed load also clears the table: map 8 had difficulty 3 a moment ago.
    EXPECT_FALSE(Map::LoadMapTableFrom(qkString(PathOf("missing.ini").c_str())));
    EXPECT_EQ(Map::GetMapDifficulty(8), 0) << "without the file every value is 0";
}

class gmoUnlockTest : public fwkFolderTest
{
protected:
    // The unlock functions take no player argument, yet they follow the medal set on this manager,
    // so one must exist while they are called.
    simPlayerManager m_Players{nullptr};
};

TEST_F(gmoUnlockTest, TheBestMedalOpensTheDifficultiesUpToItsOwnPlusOne)
{
    // From no medal, -1, to the best, 2. With -1 the level is 0 and only difficulty 0 is open;
    // with 2 the level is 3 and all four are.
    for (int32_t medal = -1; medal <= 2; ++medal)
    {
        m_Players.GetProfileMedal().SetBestMedal(medal);
        EXPECT_EQ(gmoGetUnlockLevel(), medal + 1);
        for (int32_t difficulty = 0; difficulty <= 3; ++difficulty)
            EXPECT_EQ(gmoIsUnlocked(difficulty), difficulty <= medal + 1)
                << "best medal " << medal << ", difficulty " << difficulty;
    }
}

class gmoCampaignProgressTest : public fwkFolderTest
{
protected:
    // Four entries with the mission numbers 1 to 4. The sub-mission is left at its default, which
    // the queries below address as 0.
    std::vector<gmoCampaignProgress::ListEntry> List() const
    {
        std::vector<gmoCampaignProgress::ListEntry> list(4);
        const int32_t ids[4] = {1, 2, 3, 4};
        for (size_t i = 0; i < 4; ++i)
            list[i].m_MissionId = ids[i];
        return list;
    }
    // Reads the file from disk and not from the object, so the tests see what was really saved. A
    // missing file gives an empty vector.
    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream file(PathOf("proc.sec"), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(gmoCampaignProgressTest, TheFirstFileOpensMissionsOneToThreeAndMarksTheFirst)
{
    gmoCampaignProgress progress;
    progress.Init(List());
    const std::vector<uint8_t> bytes = FileBytes();
    // The file is a word of 4 bytes, a count of 4 bytes and then entries of a fixed size.
    ASSERT_EQ(bytes.size(), 8u + 4u * gmoCampaignProgress::ENTRY_BYTES);
    EXPECT_EQ(bytes[0], 1u) << "the word starts at 1";
    EXPECT_EQ(bytes[4], 4u) << "the count";
    for (int32_t id = 1; id <= 4; ++id)
    {
        EXPECT_EQ(progress.IsUnlocked(id, 0), id < 4) << id;
        EXPECT_EQ(progress.IsMarked(id, 0), id == 1) << id;
        // Available means unlocked and not yet marked: mission 1 is marked, mission 4 is locked,
        // so 2 and 3 remain.
        EXPECT_EQ(progress.IsAvailable(id, 0), id == 2 || id == 3) << id;
    }
    EXPECT_FALSE(progress.IsUnlocked(1, 1)) << "no such sub-mission";

    // A later start reads the file back unchanged, whatever its list says.
    gmoCampaignProgress later;
    // The list given to Init counts only when there is no file; an empty one here shows that the
    // entries come from disk.
    later.Init({});
    EXPECT_EQ(later.Write(), bytes);

    later.UnlockAll();
    for (int32_t id = 1; id <= 4; ++id)
    {
        EXPECT_TRUE(later.IsUnlocked(id, 0));
        // Unlocking everything leaves the marks alone, so mission 1 is still the only marked one.
        EXPECT_EQ(later.IsMarked(id, 0), id == 1);
    }
    gmoCampaignProgress read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.Write(), later.Write()) << "UnlockAll saves";
}

TEST_F(gmoCampaignProgressTest, ADamagedFileLeavesTheEntriesAsTheyWere)
{
    gmoCampaignProgress progress;
    progress.Init(List());
    const std::vector<uint8_t> good = progress.Write();
    struct Case
    {
        const char* m_What;
        std::vector<uint8_t> m_Bytes;
    };
    // The count still says four while the last entry lacks 3 bytes.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    // The count bytes 1, 1, 0, 0 are little-endian for 257. All the bytes for 257 entries follow,
    // so only the limit can refuse this file.
    std::vector<uint8_t> many = {1, 0, 0, 0, 1, 1, 0, 0};
    many.resize(8 + 257 * gmoCampaignProgress::ENTRY_BYTES, 0);
    // The count is the greatest a 32-bit word holds. Multiplied by the size of an entry it no
    // longer fits in 32 bits, so the check against the bytes present must not be fooled by a
    // wrapped product.
    const std::vector<uint8_t> huge = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0};
    const Case cases[] = {{"empty", {}},
                          {"the word only", {1, 0, 0, 0}},
                          {"an entry cut short", cut},
                          {"257 entries", many},
                          {"a count above the bytes", huge}};
    for (const Case& c : cases)
    {
        Write("proc.sec", std::string(c.m_Bytes.begin(), c.m_Bytes.end()));
        gmoCampaignProgress again;
        // A damaged file is not taken for a missing one: Init does not fall back on the list and
        // the new object stays empty. The object filled before, given the same bytes, keeps what
        // it had.
        again.Init(List());
        EXPECT_TRUE(again.GetEntries().empty()) << c.m_What << ": nothing taken from the file";
        EXPECT_FALSE(progress.Read(c.m_Bytes.data(), c.m_Bytes.size())) << c.m_What;
        EXPECT_EQ(progress.Write(), good) << c.m_What;
    }
    // 256 entries are taken.
    std::vector<uint8_t> full = {7, 0, 0, 0, 0, 1, 0, 0};
    // The count bytes 0, 1, 0, 0 are 256, the greatest count that is accepted. The first word, 7,
    // is kept as read.
    full.resize(8 + 256 * gmoCampaignProgress::ENTRY_BYTES, 1);
    ASSERT_TRUE(progress.Read(full.data(), full.size()));
    EXPECT_EQ(progress.GetEntries().size(), 256u);
    EXPECT_EQ(progress.GetWord(), 7u);
}

// A situation file of one title-brief block, as the title-brief module writes it behind its version word.
void WriteTitleBriefFile(const std::string& path, uint32_t version, const char* title, const char* brief)
{
    simTitleBriefModule module(nullptr);
    module.SetTitleKey(qkString(title));
    module.SetBriefKey(qkString(brief));
    qkStreamBin block;
    block.SetMode(qkSTREAM_MODE_WRITE);
    // The version goes in front of the module's data as 4 bytes, because the reader takes it from
    // there before the keys.
    block.Write(&version, 4, 1);
    ASSERT_TRUE(module.Serialize(block));
    // Writing leaves the position at the end of the block; it goes back to the start so that the
    // archive reads the block from its first byte.
    block.Seek(0, qkSEEK_SET);
    block.SetMode(qkSTREAM_MODE_READ);
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip(path.c_str(), "wb"));
    ASSERT_TRUE(archive.AddFile("simTitleBriefModule.situation.auto", block, block.GetLength(), false));
    archive.Close();
}

TEST_F(gmoCampaignProgressTest, ATitleBriefBlockIsReadIntoItsOwnRecord)
{
    WriteTitleBriefFile(PathOf("free.vhs"), 12, "MY_TITLE", "MY_BRIEF");
    // A second module with a key of its own stands for the running game, to show that reading a
    // file for the list does not write into it.
    simTitleBriefModule live(nullptr);
    live.SetTitleKey(qkString("LIVE_TITLE"));
    const uint32_t version = wdGetLoadedVersion();
    gmoSandboxModule::TitleBrief keys;
    ASSERT_TRUE(gmoSandboxModule::ReadTitleBrief(qkString(PathOf("free.vhs").c_str()), keys));
    EXPECT_STREQ(keys.m_Title.c_str(), "MY_TITLE");
    EXPECT_STREQ(keys.m_Brief.c_str(), "MY_BRIEF");
    EXPECT_EQ(keys.m_Version, 12u);
    EXPECT_EQ(wdGetLoadedVersion(), version) << "browsing leaves the loaded version";
    EXPECT_STREQ(live.GetTitleKey().c_str(), "LIVE_TITLE") << "and the module's keys";

    // The record still holds the keys of the file read before; a failed read must clear them, so
    // that no other file's title is shown.
    Write("plain.vhs", "not an archive");
    EXPECT_FALSE(gmoSandboxModule::ReadTitleBrief(qkString(PathOf("plain.vhs").c_str()), keys));
    EXPECT_TRUE(keys.m_Title.IsEmpty());
    EXPECT_FALSE(gmoSandboxModule::ReadTitleBrief(qkString(PathOf("none.vhs").c_str()), keys));
}

} // namespace
