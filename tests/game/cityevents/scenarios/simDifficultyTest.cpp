// Tests of the difficulty: the sample Difficulty.ini gives every factor at three levels, the current level travels
// in the difficulty record (a level outside 0 to 2 keeps 1), and what ends a record early; town settings reread.
#include "simDifficulty.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simRuleHooks.h"
#include "simTownSettings.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class simDifficultyTest : public fwkFolderTest
{
protected:
    std::string Block(simDifficulty& difficulty)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(difficulty.Serialize(out));
        return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    }
    // Writes the bytes as a player file of its own (files of one name, size and second may be served from the
    // file cache) and loads the sample Difficulty.ini with it.
    void LoadWith(simDifficulty& difficulty, const std::string& bytes)
    {
        const std::string name = "player" + std::to_string(++m_Files) + ".ini";
        Write(name, bytes);
        difficulty.Load((std::string(VH_DATA_DIR) + "/system/Difficulty.ini").c_str(), PathOf(name).c_str());
    }
    int32_t m_Files = 0;
    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
};

TEST_F(simDifficultyTest, TheSampleFileGivesEveryFactorAtThreeDifferentLevels)
{
    simDifficulty difficulty;
    m_Reports.Clear();
    ASSERT_TRUE(difficulty.Load((std::string(VH_DATA_DIR) + "/system/Difficulty.ini").c_str(), nullptr));
    EXPECT_EQ(m_Reports.CountContaining("Not found dans Difficulty.ini"), 0u);
    uint32_t differing = 0;
    for (uint32_t i = 0; i < difficulty.GetSettingCount(); ++i)
    {
        const simDifficulty::Setting& s = *difficulty.GetSetting(i);
        if (!s.m_IsFlag)
            differing += s.m_Numbers[0] != s.m_Numbers[2] ? 1 : 0;
    }
    EXPECT_GE(differing, 20u) << "the numbers differ between easy and hard";
    EXPECT_EQ(difficulty.GetLevel(), 1);
    EXPECT_FLOAT_EQ(difficulty.GetCurrentNumber("FactorOnGoldAtStartGame", 0.0f),
                    difficulty.GetNumber("FactorOnGoldAtStartGame", 1, 0.0f));
}

TEST_F(simDifficultyTest, TheLevelTravelsInTheRecordAndAnUnknownLevelKeepsMedium)
{
    simDifficulty written;
    written.Load(nullptr, nullptr);
    const struct
    {
        int32_t m_Level;
        int32_t m_Read;
    } cases[] = {{0, 0}, {2, 2}, {1, 1}, {3, 1}, {-1, 1}, {INT32_MAX, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Level);
        std::string bytes = Block(written);
        std::memcpy(&bytes[5], &c.m_Level, 4);
        simDifficulty read;
        LoadWith(read, bytes);
        EXPECT_EQ(read.GetLevel(), c.m_Read);
    }
    written.SetLevel(2);
    simDifficulty hard;
    LoadWith(hard, Block(written));
    EXPECT_EQ(hard.GetLevel(), 2);
    EXPECT_FLOAT_EQ(hard.GetCurrentNumber("TaxeFactor", 0.0f), hard.GetNumber("TaxeFactor", 2, 0.0f));
    // The game mode's suspend flag is written as the byte after the version word; such a record is not read back.
    simGetRuleHooks().m_GetSuspendFlag = [] { return true; };
    const std::string suspended = Block(written);
    EXPECT_EQ(suspended[4], 1);
    simDifficulty kept;
    LoadWith(kept, suspended);
    EXPECT_EQ(kept.GetLevel(), 1);
}

TEST_F(simDifficultyTest, AVersionOrTagOutsideTheRecordEndsItAndKeepsTheValues)
{
    simDifficulty written;
    written.Load(nullptr, nullptr);
    written.SetLevel(0);
    const std::string block = Block(written);
    const auto Read = [](simDifficulty& into, const std::string& bytes) {
        into.Load(nullptr, nullptr);
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return into.Serialize(in);
    };
    // A version word of 1 reads nothing more.
    simDifficulty one;
    EXPECT_TRUE(Read(one, std::string("\x01\x00\x00\x00", 4) + block.substr(4)));
    EXPECT_EQ(one.GetLevel(), 1);
    // A tag of 2 at the third setting ends the record there; a tag of 0 gives the chosen level alone.
    std::string tagged = block;
    const size_t settings = 4 + 1 + 4;
    const uint32_t two = 2;
    std::memcpy(&tagged[settings + 2 * 9], &two, 4);
    simDifficulty cut;
    EXPECT_TRUE(Read(cut, tagged));
    EXPECT_EQ(cut.GetLevel(), 0);
    std::string zero = block.substr(0, settings) + std::string("\0\0\0\0\x07\0\0\0", 8);
    simDifficulty chosen;
    EXPECT_FALSE(Read(chosen, zero)) << "the record ends inside the second setting";
    EXPECT_EQ(chosen.GetSetting(0)->m_BlockWord, 7u);
    EXPECT_EQ(chosen.GetSetting(0)->m_BlockByte, 1u);
}

TEST_F(simDifficultyTest, TownSettingsKeepWhatTheyReadWhenTheFileGoes)
{
    Write("town.ini", "[TOWN]\nSuits=40\nfringe_timer_limit_toleave=0.5\n");
    simTownSettings town;
    ASSERT_TRUE(town.Load(PathOf("town.ini").c_str(), 720.0f));
    EXPECT_EQ(town.GetStayThreshold(0), 40.0f);
    EXPECT_EQ(town.GetLeaveDelay(4), int64_t(0.5 * 720.0 * 1000.0));
    EXPECT_EQ(town.GetLeaveDelay(5), int64_t(double(0.3f) * 720.0 * 1000.0)) << "a missing key is 0.3 years";
    EXPECT_FALSE(town.Load(PathOf("none.ini").c_str(), 720.0f));
    EXPECT_EQ(town.GetStayThreshold(0), 40.0f) << "a file that cannot be read keeps the values";
}

} // namespace
