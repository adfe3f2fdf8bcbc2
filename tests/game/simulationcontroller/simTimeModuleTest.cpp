// Tests of the game calendar and the title brief: days of TimeMonth / 30 s, 30-day months and 12-month years, the
// daily city work, their records written to files and read back, and a test city running a game year.
#include "simTimeModule.h"
#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCityVar.h"
#include "simDifficulty.h"
#include "simMapManagerModule.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simScenarioE3.h"
#include "simTitleBriefModule.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Counts the calls of the city-level hook. SetUp sets it back to 0 and fills the hook, which
// answers level 2 for any player.
int32_t s_Levels = 0;

class simTimeModuleTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        s_Levels = 0;
        simGetCityHooks().m_ComputeCityLevel = [](uint32_t, float) {
            ++s_Levels;
            return 2;
        };
    }
    // Days of 1000 ms and months of 30 s: TimeMonth 30.
    void Advance(int64_t elapsed) { m_Calendar.Advance(elapsed, 0, 30.0f * 1000.0f * 0.033333335f, 30.0f); }

    std::string Bytes(qkStreamBin& out)
    {
        // The record holds zero bytes, so the string is built with its length and not up to the
        // first zero.
        return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    }

    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
    simTimeModule m_Calendar{nullptr};
};

TEST_F(simTimeModuleTest, TimeMonthThirtyGivesSecondDaysAndAMonthAfterThirty)
{
    EXPECT_EQ(m_Calendar.GetYear(), 2005);
    EXPECT_EQ(m_Calendar.GetMonth(), 6);
    EXPECT_EQ(m_Calendar.GetDay(), 0);
    Advance(999);
    EXPECT_EQ(m_Calendar.GetDay(), 0);
    Advance(1);
    EXPECT_EQ(m_Calendar.GetDay(), 1) << "one day lasts 1000 ms";
    // The loop adds 28 days to the one already counted, which gives 29. The next day would be
    // number 30, and it becomes day 0 of the following month instead.
    for (int32_t i = 1; i < 29; ++i)
        Advance(1000);
    EXPECT_EQ(m_Calendar.GetDay(), 29);
    EXPECT_EQ(m_Calendar.GetMonth(), 6);
    Advance(1000);
    EXPECT_EQ(m_Calendar.GetDay(), 0) << "the month ends on the 30th counted day";
    EXPECT_EQ(m_Calendar.GetMonth(), 7);
}

TEST_F(simTimeModuleTest, AStepOfThreeAndAHalfDaysAdvancesOneDayAndKeepsHalfADay)
{
    // However many days a step covers, the day goes up by one. The clock keeps 3500 - 3 * 1000 =
    // 500 ms, while the seconds into the year count the whole step.
    Advance(3500);
    EXPECT_EQ(m_Calendar.GetDay(), 1);
    EXPECT_EQ(m_Calendar.GetDayClock(), 500);
    EXPECT_FLOAT_EQ(m_Calendar.GetSecondsIntoYear(), 3.5f);
    // A day below one millisecond advances no day; the clock still runs.
    m_Calendar.Advance(5000, 0, 0.5f, 30.0f);
    EXPECT_EQ(m_Calendar.GetDay(), 1);
    // With a day length of zero there is nothing to divide by, and the call must return without
    // moving the day.
    m_Calendar.Advance(5000, 0, 0.0f, 0.0f);
    EXPECT_EQ(m_Calendar.GetDay(), 1);
}

TEST_F(simTimeModuleTest, TheLastMonthOfAYearRollsIntoTheNextYear)
{
    // SetMonthYear takes months from 1 to 12 and GetMonth counts from 0, so 12 is stored as 11.
    // Thirty days later the month is 0, the year is one higher and the seconds into the year start
    // again.
    m_Calendar.SetMonthYear(12, 2007);
    EXPECT_EQ(m_Calendar.GetMonth(), 11);
    for (int32_t i = 0; i < 30; ++i)
        Advance(1000);
    EXPECT_EQ(m_Calendar.GetMonth(), 0);
    EXPECT_EQ(m_Calendar.GetYear(), 2008);
    EXPECT_FLOAT_EQ(m_Calendar.GetSecondsIntoYear(), 0.0f);
    // Months outside 1 to 12 fall back to the first month, stored as 0, and the year is taken in
    // any case.
    const struct
    {
        int32_t m_Month;
        int32_t m_Stored;
    } cases[] = {{13, 0}, {1, 0}, {0, 0}, {-4, 0}, {7, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Month);
        m_Calendar.SetMonthYear(c.m_Month, 2010);
        EXPECT_EQ(m_Calendar.GetMonth(), c.m_Stored);
        EXPECT_EQ(m_Calendar.GetYear(), 2010);
    }
}

TEST_F(simTimeModuleTest, EveryFifthDayTheLevelOfEachPlayerAndTheVariationDaily)
{
    simCity city;
    simPlayerManager players(nullptr);
    players.CreatePlayers(2);
    simCityVar* var = city.GetCityVar();
    var->SetVariationDifficulty(1);
    var->SetVariation(0, 0, 100);
    // Ten steps of one day each. The level is asked for on days 5 and 10 for two players, which
    // makes 4 calls, while the variation is brought up to date daily and ends at 50, half of the
    // 100 set above.
    for (int32_t i = 0; i < 10; ++i)
        m_Calendar.Advance(1000, 3750000, 1000.0f, 30.0f);
    EXPECT_EQ(s_Levels, 4) << "days 5 and 10, two players";
    EXPECT_EQ(var->m_CityLevel, 2) << "the level reaches the variation's watch";
    EXPECT_FLOAT_EQ(var->m_Results[0], 50.0f) << "the variation follows each day";
}

TEST_F(simTimeModuleTest, TheCalendarRecordReadsBackFromAFile)
{
    m_Calendar.SetMonthYear(3, 2011);
    // Two full days and a rest pass in one step, so the record holds day 1 and a day clock of 500,
    // values a fresh calendar does not have.
    Advance(2500);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Calendar.SerializeRecord(out));
    // The record is 32 bytes long. A new field changes this sum as well as the offsets used
    // further down for the damaged copies.
    ASSERT_EQ(out.GetLength(), 6u + 8u + 4u * 4u + 2u);
    Write("calendar.bin", Bytes(out));
    std::ifstream file(PathOf("calendar.bin"), std::ios::binary);
    // The empty braces are the end iterator, so the file is read to its last byte, zero bytes
    // included.
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    simTimeModule other(nullptr);
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(other.SerializeRecord(in));
    EXPECT_EQ(other.GetYear(), 2011);
    EXPECT_EQ(other.GetMonth(), 2);
    EXPECT_EQ(other.GetDay(), 1);
    EXPECT_EQ(other.GetDayClock(), 500);
    // A record cut short says so; a month out of range comes back to the first.
    qkStreamBin cut;
    // Twelve bytes end inside the 8-byte field that follows the first 6. Either a false result or
    // a data error on the stream is accepted; success without an error is not.
    ASSERT_TRUE(cut.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), 12));
    cut.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(other.SerializeRecord(cut) && !cut.HasDataError());
    std::string bad = bytes;
    // The month is the third of the four 4-byte fields, at offset 22. Its lowest byte becomes 40,
    // the read still succeeds, and the month falls back to 0.
    bad[6 + 8 + 4 + 4] = 40;
    qkStreamBin wrong;
    ASSERT_TRUE(wrong.CreateCopy(reinterpret_cast<const uint8_t*>(bad.data()), uint32_t(bad.size())));
    wrong.SetMode(qkSTREAM_MODE_READ);
    EXPECT_TRUE(other.SerializeRecord(wrong));
    EXPECT_EQ(other.GetMonth(), 0);
}

// The situation-name hook reads this at each call, so the test switches from an unknown to a known
// map without filling the hook again.
bool s_KnownSituation = false;

TEST_F(simTimeModuleTest, TheTitleBriefBlockReadsBackAndAKnownMapReplacesItsKeys)
{
    simTitleBriefModule titles(nullptr);
    titles.SetTitleKey(qkString("TITLE_A"));
    titles.SetBriefKey(qkString("BRIEF_A"));
    titles.SetTitleKey(qkString(""));
    EXPECT_STREQ(titles.GetTitleKey().c_str(), "TITLE_A") << "an empty key keeps the previous one";
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(titles.Serialize(out));
    Write("simTitleBriefModule.situation.auto", Bytes(out));
    std::ifstream file(PathOf("simTitleBriefModule.situation.auto"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};

    simTitleBriefModule read(nullptr);
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(in));
    // Reading a block sets the mark and the next link clears it, as the check after the first link
    // shows.
    EXPECT_TRUE(read.WasRead());
    EXPECT_STREQ(read.GetBriefKey().c_str(), "BRIEF_A");

    simRuleHooks& hooks = simGetRuleHooks();
    hooks.m_GetSituationName = [](qkString& out) {
        out.Assign(s_KnownSituation ? "Harbour" : "MyTown");
        return true;
    };
    hooks.m_FindKnownMap = [](const qkString& name, qkString& map) {
        // Only "Harbour" is known, and it gives the map name "HARBOUR", from which the link builds
        // both keys by putting fixed text before and after it.
        if (!(name == qkString("Harbour")))
            return false;
        map.Assign("HARBOUR");
        return true;
    };
    s_KnownSituation = false;
    EXPECT_TRUE(read.m_bLinkSituation());
    EXPECT_STREQ(read.GetTitleKey().c_str(), "TITLE_A") << "a map not among the known ones keeps its keys";
    EXPECT_FALSE(read.WasRead());
    s_KnownSituation = true;
    // This second link comes with the read mark already cleared; the keys are replaced all the
    // same because the map is known.
    EXPECT_TRUE(read.m_bLinkSituation());
    EXPECT_STREQ(read.GetTitleKey().c_str(), "WID_HARBOUR_TITLE");
    EXPECT_STREQ(read.GetBriefKey().c_str(), "WID_BRIEF_HARBOUR_TEXT");
    // A block cut inside a key keeps the keys there were.
    qkStreamBin cut;
    ASSERT_TRUE(cut.CreateCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size() - 4)));
    cut.SetMode(qkSTREAM_MODE_READ);
    // The cut block holds the beginning of BRIEF_A. The key set by the link must survive, so a key
    // is stored only after it was read in full.
    EXPECT_FALSE(read.Serialize(cut));
    EXPECT_STREQ(read.GetBriefKey().c_str(), "WID_BRIEF_HARBOUR_TEXT");
}

// A city of the sample data runs a game year with its scenario, difficulty, calendar and variation.
TEST_F(simTimeModuleTest, ATestCityRunsAGameYearOnTheSampleScenarioAndDifficulty)
{
    // The modules are made without a controller and are not passed to the city; city.Step reaches
    // the calendar on its own, as the year at the end shows.
    simMapManagerModule maps(nullptr);
    simCity city;
    simPlayerManager players(nullptr);
    players.CreatePlayers(2);
    players.SetCurrentPlayer(1);
    const std::string data = VH_DATA_DIR;
    ASSERT_TRUE(city.GetScenario()->Load((data + "/system/scenario.ini").c_str()));
    city.SetScenarioFlag(true);
    // Drops earlier reports, so the count after the load speaks for Difficulty.ini alone.
    m_Reports.Clear();
    city.GetDifficulty()->Load((data + "/system/Difficulty.ini").c_str(), nullptr);
    EXPECT_EQ(m_Reports.CountContaining("Not found dans Difficulty.ini"), 0u);
    const float month = city.GetParameters()->GetMonthSeconds();
    ASSERT_GT(month, 0.0f);
    simTimeModule calendar(nullptr);
    calendar.SetMonthYear(1, 2005);
    // The watch starts from the step clock's present value, before the first step runs.
    city.GetCityVar()->StartWatch(city.GetStepClock());
    const int64_t year = int64_t(month * 12.0f * 1000.0f);
    // Runs one step beyond the year, which covers the fraction lost when the year is cut to whole
    // milliseconds. With a month of 30 s the year is 360000 ms and the loop makes 1801 steps of
    // 200 ms.
    for (int64_t t = 0; t < year + 200; t += 200)
        city.Step(200);
    // The calendar began in the first month of 2005, so a full year brings it back to month 0 of
    // 2006.
    EXPECT_EQ(calendar.GetYear(), 2006);
    EXPECT_EQ(calendar.GetMonth(), 0);
    EXPECT_GT(s_Levels, 0);
    EXPECT_GE(city.GetScenario()->m_CurrentObjective, 0);
}

} // namespace
