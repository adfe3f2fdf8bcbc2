// Tests of the city's update cycle and calendar: the date of an elapsed time, the steps taken from the play time,
// the monthly refresh, the removal of long-empty workplaces, the displayed population, the locked prototypes and
// the step-state entry across a save and a load.
#include "simCity.h"

#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "qscRuntime.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simElectricityManager.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"
#include "simPlayerManager.h"
#include "simSimulationController.h"
#include "simStepState.h"
#include "wdNetworkSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The hooks take plain functions, which carry no state of their own, so tallies live at namespace
// scope. They outlast a single test, which is why SetUp puts them back to zero and empties the
// lists.
int32_t s_Refreshes = 0;
void CountRefresh()
{
    ++s_Refreshes;
}

// The list that the city is given when it asks for its workplaces. A test fills it with the states
// it wants judged; the addresses the city decides to remove come back in s_Demolished.
qkVector<simWorkplaceState> s_Workplaces;
std::vector<void*> s_Demolished;
void ListWorkplaces(qkVector<simWorkplaceState>& out)
{
    out = s_Workplaces;
}
void Demolish(void* entity)
{
    s_Demolished.push_back(entity);
}

// A city with a year of 360 s (a day is one second), the map manager that lets steps run, and the hooks that
// count the monthly refreshes and the demolitions.
class simCalendarTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_City = new simCity();
        // Steps are given in milliseconds, so with this year Step(1000) moves the calendar by
        // exactly one day. The step sizes in the tests below rest on that.
        m_City->GetParameters()->m_TimeOnYear = 360.0f;
        s_Refreshes = 0;
        s_Workplaces.clear();
        s_Demolished.clear();
        simCityHooks& hooks = simGetCityHooks();
        // The hook table is shared by the whole process. The entries found here are kept in their
        // erased form and put back by TearDown under the same indexes, so a test may replace these
        // three hooks without restoring them itself. Other hooks have to be saved and restored by
        // the test that sets them.
        m_Saved[0] = hooks.m_UpdateConstructionAvailability.GetErased();
        m_Saved[1] = hooks.m_ListWorkplaces.GetErased();
        m_Saved[2] = hooks.m_DemolishWorkplace.GetErased();
        hooks.m_UpdateConstructionAvailability = CountRefresh;
        hooks.m_ListWorkplaces = ListWorkplaces;
        hooks.m_DemolishWorkplace = Demolish;
    }
    void TearDown() override
    {
        simCityHooks& hooks = simGetCityHooks();
        hooks.m_UpdateConstructionAvailability.SetErased(m_Saved[0]);
        hooks.m_ListWorkplaces.SetErased(m_Saved[1]);
        hooks.m_DemolishWorkplace.SetErased(m_Saved[2]);
        delete m_City;
        fwkFolderTest::TearDown();
    }
    void Date(int32_t& day, int32_t& month, int32_t& year) const { m_City->GetDate(day, month, year); }

    // Held as a member, so it exists before SetUp makes the city and still exists when TearDown
    // deletes it.
    simMapManagerModule m_Maps{nullptr};
    simCity* m_City = nullptr;
    qkHookEntry::Erased m_Saved[3] = {};
};

// A month has 30 days and a year 360. The elapsed time is rounded up to whole days: 0.001 s is
// already the second day, while 1.0 s is still the second and 1.001 s the third. 29.5 s rounds up
// to 30 days, which is the 1st of month 2. A negative time gives the first day.
TEST_F(simCalendarTest, TheDateOfAnElapsedTime)
{
    const struct
    {
        float m_Elapsed;
        int32_t m_Day, m_Month, m_Year;
    } cases[] = {
        {0.0f, 1, 1, 0},   {0.001f, 2, 1, 0}, {1.0f, 2, 1, 0},   {1.001f, 3, 1, 0},  {29.5f, 1, 2, 0},
        {359.5f, 1, 1, 1}, {360.0f, 1, 1, 1}, {719.9f, 1, 1, 2}, {794.0f, 15, 3, 2}, {-5.0f, 1, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Elapsed);
        // The time is written straight into the field, so no step runs and the conversion is
        // tested alone.
        m_City->m_ElapsedTime = c.m_Elapsed;
        int32_t day = 0, month = 0, year = 0;
        Date(day, month, year);
        EXPECT_EQ(day, c.m_Day);
        EXPECT_EQ(month, c.m_Month);
        EXPECT_EQ(year, c.m_Year);
    }
    // The way back from a date: 2 years of 360, 2 full months of 30 and 14 full days give 720 + 60
    // + 14 = 794. Days and months count from 1, years from 0.
    EXPECT_EQ(simCity::GetDayNumber(15, 3, 2), 794);
    EXPECT_EQ(simCity::GetDayNumber(1, 1, 0), 0);
    EXPECT_FLOAT_EQ(simCity::DaysToYears(180), 0.5f);
}

// The day number holds to the range of int32 for any date, the date of a day count of INT32_MAX included.
TEST(simCalendar, TheDayNumberOfAnyDateHoldsToTheRangeOfInt32)
{
    struct Case
    {
        int32_t m_Day, m_Month, m_Year;
        int32_t m_Number;
    };
    // Year 5965232 begins at day 2147483520. Adding 120 for four months and 7 for the 8th gives
    // exactly INT32_MAX, so the 9th is the first date that has to be held at the limit. Year
    // -5965233 would begin at -2147483880, below INT32_MIN, and is held there. The rows of extreme
    // values show that the intermediate products must not wrap either.
    const Case cases[] = {
        {30, 12, 5965231, 2147483519},
        {8, 5, 5965232, INT32_MAX},
        {9, 5, 5965232, INT32_MAX},
        {30, 12, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {1, 1, -5965233, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(simCity::GetDayNumber(c.m_Day, c.m_Month, c.m_Year), c.m_Number)
            << c.m_Day << "/" << c.m_Month << "/" << c.m_Year;
}

TEST_F(simCalendarTest, SettingTheDateIsNoChangeOfMonth)
{
    m_City->SetDate(15, 3, 2);
    EXPECT_NEAR(m_City->GetTime(), 794.0f, 0.001f);
    EXPECT_EQ(m_City->m_RememberedDay, 15);
    // A paused update takes no step, yet the day count already matches the date that was set.
    m_City->Update(200, 1.0f, true);
    EXPECT_EQ(m_City->GetDayCount(), 794);
    // Going from the 30th to the 1st looks just like the start of a month. SetDate therefore moves
    // the remembered day along with the date, and the step that follows compares the 1st with a
    // day of the same month.
    m_City->SetDate(30, 3, 2);
    m_City->SetDate(1, 5, 2);
    EXPECT_EQ(m_City->m_RememberedDay, 1);
    m_City->Update(1000, 1.0f);
    EXPECT_EQ(s_Refreshes, 0);
    // "Time Year" 2.5 with a year of 720 s: 1800 s, and the next step sees no new month.
    m_City->GetParameters()->m_TimeOnYear = 720.0f;
    // This puts the clock somewhere else first, so the 1800 s below can come only from
    // SetTimeYear.
    m_City->SetTimeSeconds(59.9f);
    m_City->SetTimeYear(2.5f);
    EXPECT_FLOAT_EQ(m_City->GetTime(), 1800.0f);
    m_City->Update(2000, 1.0f);
    EXPECT_EQ(s_Refreshes, 0);
}

// Both limits are strict: the remembered day must be above 15 and the new one below 15. From the
// 16th, 15 days lead to the 1st and count; from the 15th, 16 days lead to the same 1st and do not.
// From the 16th, 29 days lead to the 15th, which is not below the limit. A step that covers most
// of a month can therefore pass a month's start unnoticed.
TEST_F(simCalendarTest, AMonthBeginsWhenTheDayFallsFromAboveFifteenToBelow)
{
    const struct
    {
        const char* m_Name;
        int32_t m_FromDay;
        int64_t m_Step;
        int32_t m_Refreshes;
    } cases[] = {
        {"30 to 1", 30, 1000, 1},   {"16 to 1", 16, 15000, 1}, {"15 to 1", 15, 16000, 0},
        {"16 to 15", 16, 29000, 0}, {"20 to 25", 20, 5000, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Refreshes = 0;
        // Setting the date also sets the remembered day, so each row starts free of the row before
        // it.
        m_City->SetDate(c.m_FromDay, 1, 0);
        m_City->Step(c.m_Step);
        EXPECT_EQ(s_Refreshes, c.m_Refreshes);
        // The same day seen again begins nothing.
        m_City->Step(0);
        EXPECT_EQ(s_Refreshes, c.m_Refreshes);
    }
}

TEST_F(simCalendarTest, TheHistorySamplesOncePerMonthAndRollsOverAtTheMonthsStart)
{
    // The manager is a local of the test, and the city works on its players while it lives. It has
    // to be made before the first step that should book or sample anything.
    simPlayerManager players(nullptr);
    players.AddPlayer();
    players.AddPlayer();
    simPlayer& player = *players.GetPlayer(1);
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkHookEntry::Erased saved[] = {hooks.m_ComputeIncome.GetErased(), hooks.m_GetRoadUpkeep.GetErased(),
                                         hooks.m_RefreshConstructionPanel.GetErased()};
    // Income and road upkeep are held at zero so that the month's booking leaves the money alone.
    // Otherwise the sampled values would depend on more than the SetMoney calls.
    hooks.m_ComputeIncome = [](entBase*, float& total, float&, float&, float&) {
        total = 0.0f;
        return false;
    };
    hooks.m_GetRoadUpkeep = [] { return 0.0f; };
    hooks.m_RefreshConstructionPanel = [] {};
    // The fraction tells the two records apart: the series keeps 1234.75 as it is, while the money
    // at the month's start is kept as the whole number 1234.
    player.SetMoney(1234.75f);
    player.GetHistoric()->m_CounterB = 6;
    // Days 1 to 29 of the first month: no sample (a fresh history counts month 0 as sampled), no roll-over.
    m_City->SetDate(1, 1, 0);
    // 29 steps from the 1st end on the 30th, the last day before the month changes. The next step,
    // the first of the following loop, reaches the 1st of month 2.
    for (int32_t day = 1; day < 30; ++day)
        m_City->Step(1000);
    EXPECT_EQ(player.GetHistoric()->GetWritePosition(), 0u);
    EXPECT_EQ(player.GetHistoric()->GetMoneyAtMonthStart(), 0);
    // Into the second month: the roll-over at its first step, and the month's one sample.
    for (int32_t day = 0; day < 20; ++day)
        m_City->Step(1000);
    EXPECT_EQ(player.GetHistoric()->GetMoneyAtMonthStart(), 1234);
    EXPECT_EQ(player.GetHistoric()->m_CounterBLast, 6u);
    EXPECT_EQ(player.GetHistoric()->GetWritePosition(), 1u);
    // The history counts months from 0, so the calendar's month 2 is month 1 here.
    EXPECT_EQ(player.GetHistoric()->GetLastMonth(), 1);
    EXPECT_FLOAT_EQ(player.GetHistoric()->GetValue(simPlayerHistoric::SERIES_MONEY, 0), 1234.75f);
    // A year on: twelve samples more, and the money of the last roll-over.
    player.SetMoney(-10.5f);
    // The previous loop ended on the 20th of month 2. A full year of daily steps passes the other
    // ten months and then months 1 and 2 again, so 1 + 12 = 13 samples have been written.
    for (int32_t day = 0; day < 360; ++day)
        m_City->Step(1000);
    EXPECT_EQ(player.GetHistoric()->GetWritePosition(), 13u);
    EXPECT_EQ(player.GetHistoric()->GetMoneyAtMonthStart(), -10);
    hooks.m_ComputeIncome.SetErased(saved[0]);
    hooks.m_GetRoadUpkeep.SetErased(saved[1]);
    hooks.m_RefreshConstructionPanel.SetErased(saved[2]);
}

// A step is due once 200 ms have passed since the last step's time, and it adds 200 ms times the
// speed to the clock. In the first row 300 and 599 come too early, and the jump from 600 to 5000
// yields one step, so time missed is not caught up. At speed 30 three steps of 6000 ms make 18000.
TEST_F(simCalendarTest, AStepPerTwoHundredMillisecondsOfPlay)
{
    const struct
    {
        const char* m_Name;
        std::vector<int64_t> m_GameModeTimes;
        float m_Speed;
        bool m_Paused;
        uint32_t m_Steps;
        int64_t m_Clock;
    } cases[] = {
        {"every 200 ms", {200, 300, 400, 599, 600, 5000}, 1.0f, false, 4, 800},
        {"speed 30", {200, 400, 600}, 30.0f, false, 3, 18000},
        {"speed 0.25", {200, 400}, 0.25f, false, 2, 100},
        {"paused", {200, 400, 600}, 1.0f, true, 0, 0},
        // A clock that goes back waits until the last step's time is passed again.
        {"back", {1000, 500, 900, 1199, 1200}, 1.0f, false, 2, 400},
        {"one step per frame however long", {100000}, 1.0f, false, 1, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The reset must also forget the time of the last step. The first row ends at 5000, and
        // without that the second row's times from 200 on would count as a clock gone back and
        // give no steps.
        m_City->Reset();
        for (int64_t now : c.m_GameModeTimes)
            m_City->Update(now, c.m_Speed, c.m_Paused);
        EXPECT_EQ(m_City->m_FrameCounter, c.m_Steps);
        EXPECT_EQ(m_City->GetStepClock(), c.m_Clock);
        EXPECT_FLOAT_EQ(m_City->GetTime(), float(c.m_Clock) * 0.001f);
    }
    // With the switch "City Update" off nothing happens.
    m_City->Reset();
    // The switch belongs to the class and not to this city, so it has to be on again before any
    // other test updates a city.
    simSimulationController::SetCityUpdateOn(false);
    m_City->Update(1000, 1.0f);
    simSimulationController::SetCityUpdateOn(true);
    EXPECT_EQ(m_City->m_FrameCounter, 0u);
}

// At speed 1 this takes 10950 steps of a tenth of a day, at speed 30 only 365 steps of three days.
// Both end in the middle of month 1 of year 3. A three-day step still lands early in each new
// month, so no change of month is lost.
TEST_F(simCalendarTest, ThreeYearsAtEitherSpeedGiveThirtySixMonths)
{
    for (float speed : {1.0f, 30.0f})
    {
        SCOPED_TRACE(speed);
        m_City->Reset();
        m_City->GetParameters()->m_TimeOnYear = 720.0f;
        s_Refreshes = 0;
        // Three years and half a month of simulated time.
        const int64_t steps = int64_t((3.0 * 720.0 + 30.0) * 1000.0 / (200.0 * speed));
        for (int64_t i = 1; i <= steps; ++i)
            m_City->Update(i * 200, speed);
        int32_t day = 0, month = 0, year = 0;
        Date(day, month, year);
        EXPECT_EQ(year, 3);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(s_Refreshes, 36);
    }
}

TEST_F(simCalendarTest, AWorkplaceEmptyLongerThanTheDurationIsDemolished)
{
    // The integers serve as workplaces by address alone, which is enough to tell which one was
    // handed to the demolition hook.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // One year of 360 s: a workplace empty since 1 s goes after more than 360 whole seconds.
    s_Workplaces.push_back({&a, true, false, false, 1000});
    s_Workplaces.push_back({&b, true, true, false, 1000});   // the city hall stays
    s_Workplaces.push_back({&c, true, false, false, -1});    // it has workers
    s_Workplaces.push_back({&d, false, false, false, 1000}); // no job record
    s_Workplaces.push_back({&e, true, false, true, 1000});   // already being demolished
    const struct
    {
        int64_t m_Clock;
        size_t m_Demolished;
    } cases[] = {{361000, 0}, {361999, 0}, {362000, 1}};
    // Both times are cut to whole seconds before they are compared. At 361999 ms the place has
    // been empty for 361 - 1 = 360 s, which is not more than the year; at 362000 ms it is 361 s
    // and the place goes. The other four entries are old enough by then as well, or have no start
    // time, and must still stay.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Clock);
        s_Demolished.clear();
        // The clock is set directly, so the limit can be approached by a single millisecond
        // without steps that would run the rest of the simulation.
        m_City->m_StepClock = row.m_Clock;
        m_City->DemolishEmptyWorkplaces();
        // Stops the test on a wrong count, so that the element read below exists.
        ASSERT_EQ(s_Demolished.size(), row.m_Demolished);
        if (row.m_Demolished == 1)
        {
            EXPECT_EQ(s_Demolished[0], &a);
        }
    }
}

// The display runs in straight lines between the points of the file, starting from 0 and 0. 50
// citizens lie halfway to the first point and show 75. 550 lie halfway between 100 and 1000 and
// show 150 + 1050 / 2 = 675. Beyond the last point the display stays at 1200, even when the real
// number is higher.
TEST_F(simCalendarTest, TheDisplayedPopulationFollowsTheSteps)
{
    const struct
    {
        int32_t m_Citizens;
        int32_t m_Display;
    } cases[] = {{0, 0}, {50, 75}, {100, 150}, {550, 675}, {1000, 1200}, {2000, 1200}};
    EXPECT_EQ(m_City->ComputeDisplayPopulation(2000), 2000) << "no steps: the real number";
    Write("PopDisplaySteps.ini", "[POP0]\ncitizens=100\ndisplay=150\n[POP1]\ncitizens=1000\ndisplay=1200\n");
    m_City->GetParameters()->LoadDisplaySteps(PathOf("PopDisplaySteps.ini").c_str());
    for (const auto& c : cases)
        EXPECT_EQ(m_City->ComputeDisplayPopulation(c.m_Citizens), c.m_Display) << c.m_Citizens;
}

int32_t s_LevelCalls = 0;
// The result depends on the player, so the level the city keeps tells whose it is: 3 for player 0,
// 4 for player 1.
int32_t CityLevel(uint32_t player, float)
{
    ++s_LevelCalls;
    return int32_t(player) + 3;
}

// The level is computed for both players, but the city keeps 4, which is player 1's.
TEST_F(simCalendarTest, EveryFifthDayTheCityLevelOfEachPlayer)
{
    simPlayerManager players(nullptr);
    players.AddPlayer();
    players.AddPlayer();
    simCityHooks& hooks = simGetCityHooks();
    const qkHookEntry::Erased saved = hooks.m_ComputeCityLevel.GetErased();
    hooks.m_ComputeCityLevel = CityLevel;
    s_LevelCalls = 0;
    m_City->Reset();
    for (int32_t i = 0; i < 10; ++i)
        m_City->Step(1000);
    EXPECT_EQ(s_LevelCalls, 4) << "days 5 and 10, two players";
    EXPECT_EQ(m_City->m_CityLevel, 4);
    // A step over many days (the fastest speed) misses no fifth day; a date set is no day passed.
    m_City->Step(12000);
    EXPECT_EQ(s_LevelCalls, 8);
    // The jump to year 3 crosses many fifth days. Step(0) then shows that they are not made up
    // for, since the date was set and not played through.
    m_City->SetDate(1, 6, 3);
    m_City->Step(0);
    EXPECT_EQ(s_LevelCalls, 8);
    hooks.m_ComputeCityLevel.SetErased(saved);
}

TEST_F(simCalendarTest, TheCurrentPlayersMoney)
{
    simPlayerManager players(nullptr);
    players.AddPlayer();
    players.AddPlayer();
    players.SetCurrentPlayer(1);
    // Read before the changes, so the test does not depend on what money a new player is given.
    const float untouched = players.GetPlayer(0)->GetMoney();
    m_City->SetCurrentMoney(100.0f);
    m_City->AddCurrentMoney(-30.0f);
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetMoney(), 70.0f);
    EXPECT_FLOAT_EQ(players.GetPlayer(0)->GetMoney(), untouched);
    EXPECT_EQ(s_Refreshes, 2) << "each change refreshes the construction panel";
}

// The booking methods are called directly and not through a change of month, so one booking of
// each kind is certain. Every player has one building and the same start money, so the differences
// come only from the rules for the players.
TEST_F(simCalendarTest, AMonthBooksTheIncomeAndUpkeepOfEveryPlayerButPlayerZero)
{
    simPlayerManager players(nullptr);
    for (int32_t i = 0; i < 3; ++i)
        players.AddPlayer();
    // Only the addresses are used as buildings. The hooks set below ignore the entity they
    // receive, so nothing reads through these pointers.
    int32_t buildings[3] = {};
    for (uint32_t i = 0; i < 3; ++i)
    {
        players.GetPlayer(i)->SetMoney(1000.0f);
        players.GetPlayer(i)->AddBuilding(reinterpret_cast<entBase*>(&buildings[i]));
    }
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkHookEntry::Erased saved[] = {hooks.m_ComputeIncome.GetErased(), hooks.m_GetUpkeepCost.GetErased(),
                                         hooks.m_GetRoadUpkeep.GetErased(),
                                         hooks.m_RefreshConstructionPanel.GetErased()};
    hooks.m_ComputeIncome = [](entBase*, float& total, float& housing, float& job, float& activity) {
        housing = 50.0f;
        job = activity = 0.0f;
        total = 50.0f;
        return true;
    };
    hooks.m_GetUpkeepCost = [](entBase*) { return 20.0f; };
    // The fraction shows that roads are booked in whole units: 7.4 costs player 1 only 7. Player 2
    // pays nothing for roads, so player 1 ends at 1023 and player 2 at 1030.
    hooks.m_GetRoadUpkeep = [] { return 7.4f; };
    hooks.m_RefreshConstructionPanel = [] {};
    m_City->CollectPlayerIncome();
    m_City->PayPlayerUpkeep();
    EXPECT_FLOAT_EQ(players.GetPlayer(0)->GetMoney(), 1000.0f) << "player 0 neither earns nor pays";
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetMoney(), 1000.0f + 50.0f - 20.0f - 7.0f) << "and the roads";
    EXPECT_FLOAT_EQ(players.GetPlayer(2)->GetMoney(), 1000.0f + 50.0f - 20.0f);
    hooks.m_ComputeIncome.SetErased(saved[0]);
    hooks.m_GetUpkeepCost.SetErased(saved[1]);
    hooks.m_GetRoadUpkeep.SetErased(saved[2]);
    hooks.m_RefreshConstructionPanel.SetErased(saved[3]);
}

// The month's electricity and waste results are booked once, with the month's other money, before the
// construction panel's refresh sees it.
TEST_F(simCalendarTest, AMonthBooksTheElectricityOnceForTheScenariosPlayer)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    // The booking goes to the current player; players 0 and 2 must come out with equal money at
    // the end.
    players.SetCurrentPlayer(1);
    players.GetPlayer(1)->SetMoney(0.0f);
    simElectricityManager electricity(nullptr);
    electricity.m_WasteProduced = 100.0f;
    // Starts at a value that the booking cannot produce, so a hook that was never called is not
    // mistaken for one that saw the right money.
    float seen = 1.0f;
    // The lambda captures nothing, as a plain function is wanted, and reaches the local variable
    // through this static pointer. The pointer is cleared at the end because the variable does not
    // outlive the test.
    static float* s_Seen = nullptr;
    s_Seen = &seen;
    // Replaces the counting hook of the fixture, so it has to count the refreshes itself. TearDown
    // restores the entry that was there before SetUp.
    simGetCityHooks().m_UpdateConstructionAvailability = [] {
        ++s_Refreshes;
        *s_Seen = simPlayerManager::Get()->GetPlayer(1)->GetMoney();
    };
    // One day from the 30th leads into the next month, so the step below is the one that books.
    // The second step stays inside that month and must book nothing.
    m_City->SetDate(30, 1, 0);
    m_City->Step(1000);
    EXPECT_EQ(s_Refreshes, 1);
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetMoney(), -100.0f);
    EXPECT_FLOAT_EQ(seen, -100.0f) << "the panel refreshes after the booking";
    m_City->Step(1000);
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetMoney(), -100.0f) << "once a month";
    EXPECT_FLOAT_EQ(players.GetPlayer(2)->GetMoney(), players.GetPlayer(0)->GetMoney());
    s_Seen = nullptr;
}

// "Reset Sim Historic": the current player's series and the city's per-culture series fall to 0 with their
// coarser levels; another player's series and the money stay.
TEST_F(simCalendarTest, ResettingTheHistoryClearsTheCurrentPlayersAndTheCitysSeries)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    players.SetCurrentPlayer(2);
    // Both players get the same history. Player 1 is the control that the reset must leave alone.
    for (uint32_t p = 1; p <= 2; ++p)
    {
        simPlayer* player = players.GetPlayer(p);
        player->SetMoney(500.0f);
        for (uint32_t c = 0; c < simPlayer::CATEGORIES; ++c)
        {
            player->AddIncome(c, 10.0f);
            player->AddToBudget(c, 5.0f);
        }
        for (int32_t i = 0; i < 3; ++i)
            player->SampleHistory();
    }
    // Held as a reference, so the pushes and the later checks act on the city's own series. Three
    // values are enough to create and fill the next coarser level, which the test needs in order
    // to see that level cleared too.
    simService& culture = m_City->GetCultureSeries(2, 3);
    for (int32_t i = 0; i < 3; ++i)
        culture.Push(4.0f);
    ASSERT_NE(culture.GetLevel(), nullptr);
    // Without values above zero beforehand, the zeros after the reset would prove nothing.
    ASSERT_GT(culture.GetLevel()->Mean(), 0.0f);
    ASSERT_GT(players.GetPlayer(2)->GetIncomeTotalHistory().Mean(), 0.0f);
    const float otherBefore = players.GetPlayer(1)->GetIncomeTotalHistory().Mean();

    m_City->ResetHistory();
    const simPlayer* current = players.GetPlayer(2);
    for (uint32_t c = 0; c < simPlayer::CATEGORIES; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(current->GetIncomeHistory(c).Mean(), 0.0f);
        EXPECT_EQ(current->GetExpenseHistory(c).Mean(), 0.0f);
    }
    EXPECT_EQ(current->GetIncomeTotalHistory().Mean(), 0.0f);
    EXPECT_EQ(current->GetExpenseTotalHistory().Mean(), 0.0f);
    EXPECT_EQ(culture.Mean(), 0.0f);
    EXPECT_EQ(culture.GetLevel()->Mean(), 0.0f);
    EXPECT_FLOAT_EQ(current->GetMoney(), 500.0f);
    EXPECT_FLOAT_EQ(players.GetPlayer(1)->GetIncomeTotalHistory().Mean(), otherBefore);
}

// The city's reset: in a network game the local machine's player is the current one again; alone, the current
// player stays.
TEST_F(simCalendarTest, AResetInANetworkGameMakesTheLocalPlayerCurrent)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(8);
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkHookEntry::Erased saved = hooks.m_GetLocalNetworkPlayer.GetErased();
    // The network numbers its players from 0, while player 0 of the manager is not one of them.
    // Local player 3 is therefore player 4 here.
    hooks.m_GetLocalNetworkPlayer = [] { return 3; };
    players.SetCurrentPlayer(6);
    m_City->Reset();
    EXPECT_EQ(players.GetCurrentPlayer(), 6u);
    // The session flag is process-wide. It is switched off right after the reset and before the
    // checks, so it cannot leak into other tests.
    wdSetNetworkSession(true);
    m_City->Reset();
    wdSetNetworkSession(false);
    EXPECT_EQ(players.GetCurrentPlayer(), 4u);
    EXPECT_EQ(players.GetCurrentPlayerRecord(), players.GetPlayer(4));
    hooks.m_GetLocalNetworkPlayer.SetErased(saved);
}

// Relinking the citizens leaves the scripts without a current citizen.
TEST_F(simCalendarTest, RelinkingTheCitizensClearsTheScriptsCurrentCitizen)
{
    simCitoyenManager* citizens = m_City->GetCitizens();
    simCitoyen* citizen = citizens->CreateCitizen(1);
    citizens->AddCitizen(citizen);
    // A current citizen has to be set first, or the cleared state would be no different from the
    // initial one. Relinking drops only this link; the citizen itself stays in the manager.
    citizens->SetScriptCitizen(citizen, 0);
    m_City->RelinkCitizens();
    EXPECT_EQ(citizens->GetScriptCitizen(), nullptr);
    EXPECT_EQ(citizens->GetScriptCitizenIndex(), -1);
    EXPECT_TRUE(citizens->Contains(citizen));
}

TEST_F(simCalendarTest, LockedPrototypesIgnoreCase)
{
    m_City->LockPrototype(qkString("Town_Hall"), true);
    EXPECT_TRUE(m_City->IsPrototypeLocked(qkString("TOWN_HALL")));
    m_City->Reset();
    EXPECT_FALSE(m_City->IsPrototypeLocked(qkString("town_hall")));
}

// The city's step-state entry written and read back.
class simStepStateTest : public fwkFolderTest
{
protected:
    // The three entries differ in interval and start, so a load that mixed up their order would
    // show. In the schedule a start becomes a negative accumulator: start=1 begins at -1.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        Write("SimFunctions.ini", "[DEFAULT]\ntimeNextCultureActivity=3\n"
                                  "[COMPUTE0]\nfunc=Compute_Land\ntime=0.01\nstart=1\n"
                                  "[COMPUTE1]\nfunc=Compute_Health\ntime=0.02\nstart=0\n"
                                  "[COMPUTE2]\nfunc=Compute_Safety\ntime=0.01\nstart=2\n");
    }
    // Each city needs this before its state is written or read, so that both hold the same list of
    // schedule entries for the saved values to go to.
    void Start(simCity& city)
    {
        city.GetParameters()->m_TimeOnYear = 100.0f;
        city.GetFunctions()->InitFromFile(PathOf("SimFunctions.ini").c_str());
    }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The bytes are copied out, as the buffer goes with the stream.
    static std::vector<uint8_t> Saved(simCity& city)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(city.GetStepState().Write(city, stream));
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }
    simMapManagerModule m_Maps{nullptr};
};

TEST_F(simStepStateTest, ALoadGoesOnAsTheSavedGameWould)
{
    std::vector<uint8_t> bytes;
    int64_t clock = 0;
    uint32_t random = 0;
    std::vector<float> accumulators;
    std::vector<int32_t> counts;
    {
        // The saved city lives only in this block, so the two cities never exist at the same time
        // and just the bytes and the noted values pass to the second.
        simCity city;
        Start(city);
        city.SeedRandom(12345);
        for (int32_t i = 0; i < 37; ++i)
            city.Step(700);
        // One more draw moves the generator on from its seed even if no step has drawn a number,
        // so restoring the seed alone would not pass.
        city.GetRandom().Next();
        bytes = Saved(city);
        clock = city.GetStepClock();
        random = city.GetRandom().GetState();
        for (uint32_t i = 0; i < city.GetFunctions()->GetEntryCount(); ++i)
        {
            accumulators.push_back(city.GetFunctions()->GetEntry(i)->m_Accumulator);
            counts.push_back(city.GetFunctions()->GetEntry(i)->m_Count);
        }
    }
    simCity city;
    Start(city);
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(city.GetStepState().Read(city, stream));
    EXPECT_EQ(city.GetStepClock(), clock);
    EXPECT_EQ(city.GetRandom().GetState(), random);
    ASSERT_EQ(city.GetFunctions()->GetEntryCount(), accumulators.size());
    for (uint32_t i = 0; i < accumulators.size(); ++i)
    {
        // Compared exactly and not with a tolerance: an accumulator that came back slightly
        // different could make a function run a step earlier or later than in the saved game.
        EXPECT_EQ(city.GetFunctions()->GetEntry(i)->m_Accumulator, accumulators[i]);
        EXPECT_EQ(city.GetFunctions()->GetEntry(i)->m_Count, counts[i]);
    }
}

TEST_F(simStepStateTest, TheCitizensRoadCountdownCrossesASaveAndALoad)
{
    std::vector<uint8_t> bytes;
    {
        simCity city;
        Start(city);
        int32_t segment = 0;
        // Only the address is needed to report a changed segment. Processing it once takes the
        // countdown one below its full value, which is a state that a new city does not have.
        city.GetCitizens()->OnRoadSegmentChanged(reinterpret_cast<srdMeshSegment*>(&segment));
        city.GetCitizens()->ProcessChangedSegments();
        ASSERT_EQ(city.GetCitizens()->GetRoadCountdown(), simCitoyenManager::ROAD_COUNTDOWN - 1);
        bytes = Saved(city);
    }
    simCity city;
    Start(city);
    // Checked before the load, so the lower value afterwards must come from the stream.
    EXPECT_EQ(city.GetCitizens()->GetRoadCountdown(), simCitoyenManager::ROAD_COUNTDOWN);
    qkStreamBin stream;
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(city.GetStepState().Read(city, stream));
    EXPECT_EQ(city.GetCitizens()->GetRoadCountdown(), simCitoyenManager::ROAD_COUNTDOWN - 1);
}

TEST_F(simStepStateTest, WithoutTheEntryTheScheduleStartsFromTheFile)
{
    simCity city;
    Start(city);
    // Moves the schedule and the clock away from their starting values, so that the fallback has
    // something to put back.
    for (int32_t i = 0; i < 10; ++i)
        city.Step(700);
    city.SetLoadedBlockCrc(0xC0FFEEu);
    // The path for a save that has no step-state entry. The random generator is then seeded with
    // the checksum of the loaded block, so the same save gives the same sequence at each load.
    city.GetStepState().Absent(city);
    EXPECT_EQ(city.GetRandom().GetState(), 0xC0FFEEu);
    // The file is found through the virtual table, which this test has none of: the schedule is empty again.
    EXPECT_EQ(city.GetFunctions()->GetEntryCount(), 0u);
    city.GetFunctions()->InitFromFile(PathOf("SimFunctions.ini").c_str());
    EXPECT_FLOAT_EQ(city.GetFunctions()->GetEntry(0)->m_Accumulator, -1.0f);
    EXPECT_EQ(city.GetFunctions()->GetEntry(0)->m_Count, 0);
}

// A record of another module, added through the city's registry.
int32_t s_Extra = 0;
bool SaveExtra(simCity&, qkStreamIO& out)
{
    return out.Write(&s_Extra, 4, 1) == 1;
}
bool LoadExtra(simCity&, qkStreamIO& in)
{
    return in.Read(&s_Extra, 4, 1) == 1;
}
// Leaves -1, which is neither the saved 42 nor the 0 set before each row, so the three outcomes
// can be told apart.
void ExtraAbsent(simCity&)
{
    s_Extra = -1;
}

TEST_F(simStepStateTest, RecordsAreFoundByIdAndCheckedByLength)
{
    simCity city;
    Start(city);
    // The last function is optional, as the next call shows, but saving and loading are both
    // required: a null save function is refused.
    ASSERT_TRUE(city.RegisterStepRecord(77, SaveExtra, LoadExtra, ExtraAbsent));
    EXPECT_FALSE(city.RegisterStepRecord(77, SaveExtra, LoadExtra)) << "an id is registered once";
    EXPECT_FALSE(city.RegisterStepRecord(78, nullptr, LoadExtra));
    s_Extra = 42;
    const std::vector<uint8_t> bytes = Saved(city);
    // An unknown record in front is skipped.
    const uint8_t unknown[] = {9, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
    std::vector<uint8_t> withUnknown(bytes.begin(), bytes.begin() + 4);
    withUnknown.insert(withUnknown.end(), unknown, unknown + sizeof unknown);
    withUnknown.insert(withUnknown.end(), bytes.begin() + 4, bytes.end());
    // A version with no records is a valid entry, and the missing record gets its fallback. The
    // fallback also runs when the read fails, so the module is not left with its old value. The
    // last row claims 0x7FFFFFFF bytes with none following, which must be refused before anything
    // of that length is read.
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        bool m_Read;
        int32_t m_Extra;
    } cases[] = {
        {"as written", bytes, true, 42},
        {"unknown record", withUnknown, true, 42},
        {"version only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), true, -1},
        {"cut in a record", std::vector<uint8_t>(bytes.begin(), bytes.end() - 2), false, -1},
        {"newer version", {2, 0, 0, 0}, false, -1},
        {"empty", {}, false, -1},
        {"length past the end", {1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Extra = 0;
        qkStreamBin input;
        // For the empty row the stream is left without a buffer, and the read has to report
        // failure by itself.
        if (!c.m_Bytes.empty())
        {
            ASSERT_TRUE(input.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size())));
        }
        input.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(city.GetStepState().Read(city, input), c.m_Read);
        EXPECT_EQ(s_Extra, c.m_Extra);
    }
}

} // namespace

namespace {

// The date natives called from a script.
class simDateNativeTest : public simCalendarTest
{
protected:
    // The city must exist before the natives are used, so the base runs first. The natives are
    // registered before a test compiles its script, which calls them by name. TearDown goes the
    // other way and shuts the runtime down while the city is still there.
    void SetUp() override
    {
        simCalendarTest::SetUp();
        m_Runtime = &qscInit();
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override
    {
        qscShutdown();
        simCalendarTest::TearDown();
    }
    qscRuntime* m_Runtime = nullptr;
};

TEST_F(simDateNativeTest, SetDateInGameSetsTheDayNumber)
{
    const std::string text = "void SetIt()\n{\n    SetDateInGame(15, 3, 2);\n}\n";
    ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\date.scp", text.c_str(), uint32_t(text.size())));
    // The empty list of type names asks for the function without parameters. A negative index
    // means that it was not found, so the test stops before running it.
    const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames("SetIt", qkVString());
    ASSERT_GE(function, 0);
    m_Runtime->m_Runner.ExecFunction(function);
    int32_t day = 0, month = 0, year = 0;
    Date(day, month, year);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2);
    m_City->Update(200, 1.0f, true);
    EXPECT_EQ(m_City->GetDayCount(), 794);
    // The first update that really steps. It must not take the date set by the script for a new
    // month, just as with a date set from C++.
    m_City->Update(400, 1.0f);
    EXPECT_EQ(s_Refreshes, 0);
}

// "SetTutorialEnd" sets the process's tutorial flag; the city's reset clears it.
TEST_F(simDateNativeTest, SetTutorialEndSetsTheFlagUntilTheCitysReset)
{
    const std::string text = "void EndIt()\n{\n    SetTutorialEnd();\n}\n";
    ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\tuto.scp", text.c_str(), uint32_t(text.size())));
    // The flag belongs to the process and not to the city, so its state before the script runs has
    // to be checked for the later change to mean anything.
    EXPECT_FALSE(simCity::IsTutorialEnded());
    const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames("EndIt", qkVString());
    ASSERT_GE(function, 0);
    m_Runtime->m_Runner.ExecFunction(function);
    EXPECT_TRUE(simCity::IsTutorialEnded());
    m_City->Reset();
    EXPECT_FALSE(simCity::IsTutorialEnded());
}

TEST_F(simDateNativeTest, LockPrototypeDestructionFillsTheLockedSet)
{
    // The second argument locks with 1 and frees with 0. The two functions spell the name
    // differently, so freeing works only if the set ignores case, both when a name is added and
    // when it is removed.
    const std::string text = "void LockIt()\n{\n    LockPrototypeDestruction(\"Town_Hall\", 1);\n}\n"
                             "void FreeIt()\n{\n    LockPrototypeDestruction(\"TOWN_HALL\", 0);\n}\n";
    ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\lock.scp", text.c_str(), uint32_t(text.size())));
    m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames("LockIt", qkVString()));
    EXPECT_TRUE(m_City->IsPrototypeLocked(qkString("town_hall")));
    m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames("FreeIt", qkVString()));
    EXPECT_FALSE(m_City->IsPrototypeLocked(qkString("town_hall")));
}

} // namespace
