// Tests of the city's files: the difficulty settings and their block, the town settings and the scenario, from
// the data folder and from files written by the tests.
#include "simDifficulty.h"

#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simScenarioE3.h"
#include "simTownSettings.h"

#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the readers of the city's settings against two sources: the sample data folder, whose
// exact values are pinned here, and small files written by the tests for missing, cut and
// early-ended input. Besides the values read, the difficulty tests count the messages gathered in
// m_Reports, since a gap or a cut block is reported there while the settings keep their defaults.
// The difficulty block goes through a full circle: Serialize writes it to a memory stream, and its
// bytes are fed back to Load as a player file.
const std::string s_Data = VH_DATA_DIR;

class simCityDataTest : public fwkFolderTest
{
};

TEST_F(simCityDataTest, TheSampleDifficultyFileHoldsEverySettingForEachDifficulty)
{
    simDifficulty difficulty;
    ASSERT_TRUE(difficulty.Load((s_Data + "/system/Difficulty.ini").c_str(), (s_Data + "/system/player.ini").c_str()));
    EXPECT_EQ(m_Reports.CountContaining("Not found dans Difficulty.ini"), 0u);
    ASSERT_EQ(difficulty.GetSettingCount(), 47u);
    uint32_t numbers = 0;
    for (uint32_t i = 0; i < difficulty.GetSettingCount(); ++i)
    {
        const simDifficulty::Setting* setting = difficulty.GetSetting(i);
        SCOPED_TRACE(setting->m_Key.c_str());
        EXPECT_EQ(setting->m_Key, simDifficulty::SettingKey(i));
        if (!setting->m_IsFlag)
        {
            ++numbers;
            // MISSING_NUMBER marks a level whose key was not found, so a single one here means a
            // gap in the sample file.
            for (float value : setting->m_Numbers)
                EXPECT_NE(value, simDifficulty::MISSING_NUMBER);
        }
    }
    EXPECT_EQ(numbers, simDifficulty::NUMBER_COUNT);
    // In this and the two flag checks the last argument differs from the expected result, so a
    // lookup that merely handed it back would fail.
    EXPECT_EQ(difficulty.GetNumber("TaxeFactor", 0, 0.0f), 1.25f);
    EXPECT_FALSE(difficulty.GetFlag("CataPossibleNoSecurity", 0, true));
    EXPECT_TRUE(difficulty.GetFlag("CataPossibleNoSecurity", 2, false));
    EXPECT_EQ(simDifficulty::SettingKey(46), qkString("UpsetTaxeImpactFactor"));
    // The player file is a text file: its first word is not 0 and ends the block at once.
    EXPECT_EQ(difficulty.GetLoaderWord(), 1u);
}

TEST_F(simCityDataTest, MissingValuesTakeTheirDefaultsWithAReportPerDifficulty)
{
    // MEDIUM is set to 0 because a flag defaults to true: only a false value shows that the line
    // was really read.
    Write("Difficulty.ini", "[TaxeFactor]\nEASY=2\n[FatherHelpPossible]\nMEDIUM=0\n");
    simDifficulty difficulty;
    // Load answers true although nearly every key is absent, because gaps are reported and filled,
    // not treated as a failure.
    EXPECT_TRUE(difficulty.Load(PathOf("Difficulty.ini").c_str(), nullptr));
    const struct
    {
        const char* m_Key;
        int32_t m_Difficulty;
        float m_Number;
        bool m_Flag;
    } cases[] = {{"TaxeFactor", 0, 2.0f, false},
                 {"TaxeFactor", 1, simDifficulty::MISSING_NUMBER, false},
                 {"UpsetDelayFactor", 2, simDifficulty::MISSING_NUMBER, false},
                 {"FatherHelpPossible", 0, 0.0f, true},
                 {"FatherHelpPossible", 1, 0.0f, false},
                 {"CataPossibleWheat", 2, 0.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Key) + " " + std::to_string(c.m_Difficulty));
        const simDifficulty::Setting* setting = difficulty.FindSetting(c.m_Key);
        ASSERT_NE(setting, nullptr);
        if (setting->m_IsFlag)
            EXPECT_EQ(setting->m_Flags[c.m_Difficulty], c.m_Flag);
        else
            EXPECT_EQ(setting->m_Numbers[c.m_Difficulty], c.m_Number);
    }
    // 27 numbers of 3 difficulties, one of them found.
    EXPECT_EQ(m_Reports.CountContaining("TaxeFactor Not found dans Difficulty.ini"), 2u);
    // That makes 80 reports. The 20 flags add none, although 59 of their 60 levels are missing
    // too.
    EXPECT_EQ(m_Reports.CountContaining("Not found dans Difficulty.ini"), 27u * 3u - 1u);
}

TEST_F(simCityDataTest, TheDifficultyBlockReadsBackAndRefusesWhatEndsIt)
{
    simDifficulty written;
    written.Load(nullptr, nullptr);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(written.Serialize(stream));
    // word, byte, loader word, then 27 numbers and 20 flags of version 1 (version, byte, word).
    ASSERT_EQ(stream.GetLength(), 4u + 1u + 4u + 47u * 9u);
    // The length is passed explicitly because the block holds zero bytes, which would end a plain
    // C string.
    const std::string block(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
    // The cut at 40 falls inside the fourth setting: 9 bytes of head and three settings of 9 end
    // at 36, which leaves 4 bytes of the next one.
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Read;
    } cases[] = {{"whole", block, true},
                 {"cut in a setting", block.substr(0, 40), false},
                 {"a non-zero word ends it", std::string("\x01\x00\x00\x00", 4), true},
                 {"a non-zero byte ends it", std::string("\x00\x00\x00\x00\x01", 5), true},
                 {"empty", std::string(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The cases share one file name but differ in length (432, 40, 4, 5 and 0 bytes), so a
        // file cache that goes by name, size and second cannot mix them up.
        Write("player.ini", c.m_Bytes);
        m_Reports.Clear();
        simDifficulty read;
        read.Load(nullptr, PathOf("player.ini").c_str());
        // Only a block that starts and then breaks off is reported; an empty file is unreadable as
        // well but stays silent.
        EXPECT_EQ(m_Reports.CountContaining("cut short"), c.m_Read ? 0u : (c.m_Bytes.empty() ? 0u : 1u));
        for (uint32_t i = 0; i < read.GetSettingCount(); ++i)
            EXPECT_EQ(read.GetSetting(i)->m_BlockWord, 1u);
    }
}

TEST_F(simCityDataTest, TheTownAndScenarioFilesOfTheDataFolderRead)
{
    simTownSettings town;
    ASSERT_TRUE(town.Load((s_Data + "/system/town.ini").c_str(), 720.0f));
    EXPECT_EQ(town.GetStayThreshold(simCULTURE_PREPPY), 45.0f);
    // The delay is the file's fraction of a year times the second argument of Load times 1000,
    // here about 432000. The expected value repeats the float product so that both sides round
    // alike.
    EXPECT_EQ(town.GetLeaveDelay(simCULTURE_LOWLIFE), int64_t(0.6f * 720.0f * 1000.0f));
    EXPECT_EQ(town.GetStayThreshold(6), 0.0f);
    simTownSettings missing;
    EXPECT_FALSE(missing.Load(PathOf("none.ini").c_str(), 720.0f));
    // A failed Load still leaves usable delays: the default of 0.3 is combined with the 720 passed
    // in, giving about 216000.
    EXPECT_EQ(missing.GetLeaveDelay(simCULTURE_SUITS), int64_t(0.3f * 720.0f * 1000.0f));

    simScenarioE3 scenario;
    ASSERT_TRUE(scenario.Load((s_Data + "/system/scenario.ini").c_str()));
    EXPECT_EQ(scenario.GetSectionCount(), 6u);
    EXPECT_EQ(scenario.m_Objectives.size(), 3u);
    EXPECT_EQ(scenario.m_Events.size(), 1u);
    EXPECT_FALSE(scenario.Load(PathOf("none.ini").c_str()));
}

} // namespace
