// Tests of the event script: timer, date and day events made by the script functions and run by the city's
// steps, events made or cleared while the events run, the resolution of their functions and their block.
#include "simEventScript.h"

#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "qscRuntime.h"
#include "simCity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The script counts each function's runs in globals and keeps the arguments it was given.
const char* const s_Script =
    "s32 g_Ticks;\ns32 g_Dates;\ns32 g_Spawned;\nf32 g_Argument;\ns32 g_Random;\n"
    "f32 Tick()\n{\n    g_Ticks = g_Ticks + 1;\n    return 0.0;\n}\n"
    "f32 Once()\n{\n    g_Ticks = g_Ticks + 1;\n    return 1.0;\n}\n"
    "f32 OnDate()\n{\n    g_Dates = g_Dates + 1;\n    return 0.0;\n}\n"
    "f32 WithOne(f32 a)\n{\n    g_Argument = a;\n    g_Ticks = g_Ticks + 1;\n    return 0.0;\n}\n"
    "f32 Spawn()\n{\n    g_Spawned = g_Spawned + 1;\n    AddEvent0(\"Tick\", -1.0);\n"
    "    return 1.0;\n}\n"
    "f32 Clear()\n{\n    g_Ticks = g_Ticks + 1;\n    ClearEvents();\n    return 0.0;\n}\n"
    "f32 Draw()\n{\n    g_Random = Random(1000);\n    return 1.0;\n}\n"
    "void MakeTimer()\n{\n    AddEvent0(\"Tick\", -1.0);\n}\n"
    "void MakeFirstDay()\n{\n    AddEventByDate0(\"OnDate\", 1, 1, 0);\n}\n"
    "void MakeLateDate()\n{\n    AddEventByDate0(\"OnDate\", 30, 12, 1);\n}\n"
    "void MakeMonthly()\n{\n    AddEventByDay1(\"WithOne\", 30, 2.5);\n}\n"
    "void MakeFive()\n{\n    AddEvent5(\"Five\", 1.0, 1.0, 2.0, 3.0, 4.0, 5.0);\n}\n";

// The fixture owns the city, while the script runtime is shared state reached through qscInit.
// m_Events belongs to the city and m_Runtime to the runtime, so neither pointer may be used after
// TearDown.
class simEventScriptTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Runtime = &qscInit();
        // The script calls AddEvent0, ClearEvents, Random and others, so these names are
        // registered before the text is compiled.
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
        m_City = std::make_unique<simCity>();
        m_Events = m_City->GetEventScript();
        // The text comes from s_Script in memory and the length leaves out its closing zero. A
        // script that does not compile ends the set-up here, before a test can look for its
        // functions.
        ASSERT_TRUE(
            m_Runtime->m_Compiler.CompileText("c:\\scripts\\events.scp", s_Script, uint32_t(std::strlen(s_Script))));
    }
    void TearDown() override
    {
        // The city goes before the runtime it was built on. The reset is explicit because the
        // member itself would live on until the fixture is destroyed, after qscShutdown.
        m_City.reset();
        qscShutdown();
        fwkFolderTest::TearDown();
    }
    void Run(const char* name)
    {
        // The empty type list selects a function without parameters, so WithOne cannot be started
        // through this helper. A failed assertion leaves Run but not the test that called it.
        const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames(name, qkVString());
        ASSERT_GE(function, 0) << name;
        m_Runtime->m_Runner.ExecFunction(function);
    }
    int32_t Global(const char* name)
    {
        // A missing global gives -1, which differs from the 0 that the counters are expected to
        // hold before a run. The storage is read as an s32; g_Argument is an f32 and needs
        // GlobalF32.
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        return index >= 0 ? *static_cast<int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -1;
    }
    float GlobalF32(const char* name)
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        return index >= 0 ? *static_cast<float*>(m_Runtime->m_Globals.GetStorage(index)) : -1.0f;
    }
    // One simulation step of 200 ms.
    void Step(uint32_t count = 1)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_City->Step(200);
    }
    // The game year has 360 days, twelve months of 30, so a period in days becomes seconds by this
    // factor.
    float SecondsPerDay() const { return m_City->GetParameters()->GetSecondsPerYear() / 360.0f; }

    qscRuntime* m_Runtime = nullptr;
    std::unique_ptr<simCity> m_City;
    simEventScript* m_Events = nullptr;
};

TEST_F(simEventScriptTest, ATimerOfPeriodMinusOneRunsEveryStepUntilItReturnsAPositiveValue)
{
    Run("MakeTimer");
    ASSERT_EQ(m_Events->GetActiveCount(), 1u);
    Step(3);
    EXPECT_EQ(Global("g_Ticks"), 3);
    EXPECT_EQ(m_Events->GetActiveCount(), 1u);
    // Both events run in the next step, which takes the count from 3 to 5. Once returns 1.0 and is
    // removed, whereas Tick returns 0.0 and stays.
    m_Events->AddTimerEvent(qkString("Once"), -1.0f, {});
    Step();
    EXPECT_EQ(Global("g_Ticks"), 5);
    EXPECT_EQ(m_Events->GetActiveCount(), 1u) << "the event that returned 1 is finished";
}

TEST_F(simEventScriptTest, DateEventsRunOnceOnOrAfterTheirDay)
{
    // The day number counts from 0 with 30-day months: day 30 of month 12 in year 1 is 360 + 11 *
    // 30 + 29 = 719, and day 1 of month 1 in year 0 is 0.
    const struct
    {
        const char* m_Maker;
        int32_t m_DayNumber;
    } cases[] = {{"MakeFirstDay", 0}, {"MakeLateDate", 719}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Maker);
        m_Events->ClearEvents();
        m_City->SetTimeSeconds(0.0f);
        // g_Dates is not reset between the cases, so each one compares with the count it started
        // from.
        const int32_t before = Global("g_Dates");
        Run(c.m_Maker);
        ASSERT_EQ(m_Events->GetActiveCount(), 1u);
        EXPECT_EQ(m_Events->GetActive(0)->m_DayNumber, c.m_DayNumber);
        EXPECT_EQ(m_Events->GetActive(0)->m_Date, 1);
        if (c.m_DayNumber > 0)
        {
            // A step moves the date on by one day from its first instant.
            m_City->SetDate(28, 12, 1);
            // The date set is day 717 and the step brings it to 718, one short of 719. Starting
            // from the 29th, the same step reaches 719 and the event is due.
            Step();
            EXPECT_EQ(Global("g_Dates"), before) << "a day early";
            m_City->SetDate(29, 12, 1);
        }
        Step();
        EXPECT_EQ(Global("g_Dates"), before + 1);
        // OnDate returns 0.0, which would keep a timer event alive; a date event is removed after
        // its run whatever the result.
        EXPECT_EQ(m_Events->GetActiveCount(), 0u);
        Step();
        EXPECT_EQ(Global("g_Dates"), before + 1);
    }
}

TEST_F(simEventScriptTest, ADayEventRunsEveryThatManyGameDaysWithItsArgument)
{
    Run("MakeMonthly");
    ASSERT_EQ(m_Events->GetActiveCount(), 1u);
    EXPECT_FLOAT_EQ(m_Events->GetActive(0)->m_Period, 30.0f * SecondsPerDay());
    // A step is 0.2 s, and adding 0.5 before the cast rounds to the nearest step instead of
    // cutting off.
    const uint32_t steps = uint32_t(30.0f * SecondsPerDay() / 0.2f + 0.5f);
    // The steps' seconds add up in floats: the run falls within a step of the period.
    Step(steps - 2);
    EXPECT_EQ(Global("g_Ticks"), 0);
    Step(3);
    EXPECT_EQ(Global("g_Ticks"), 1);
    EXPECT_EQ(GlobalF32("g_Argument"), 2.5f);
    // The counts are chosen around each due time: the first run falls between steps - 2 and steps
    // + 1, and the second between 2 * steps - 2 and 2 * steps + 1.
    Step(steps - 3);
    EXPECT_EQ(Global("g_Ticks"), 1);
    Step(3);
    EXPECT_EQ(Global("g_Ticks"), 2);
}

TEST_F(simEventScriptTest, AnEventMadeByARunningEventWaitsForTheNextStep)
{
    m_Events->AddTimerEvent(qkString("Spawn"), -1.0f, {});
    Step();
    EXPECT_EQ(Global("g_Spawned"), 1);
    EXPECT_EQ(Global("g_Ticks"), 0) << "the new event does not run in the pass that made it";
    // Spawn returned 1.0 and is gone, so the one active event is the Tick it made, moved over from
    // the pending list at the end of the pass.
    EXPECT_EQ(m_Events->GetActiveCount(), 1u);
    EXPECT_EQ(m_Events->GetPendingCount(), 0u);
    Step();
    EXPECT_EQ(Global("g_Ticks"), 1);
}

TEST_F(simEventScriptTest, ClearingTheEventsWhileTheyRunFinishesThemAfterThePass)
{
    // The order matters: Clear must come first to show that the later two are skipped. It counts
    // itself in g_Ticks, so a Tick that still ran would make 2. It returns 0.0, so its own removal
    // comes from the clearing and not from its result.
    m_Events->AddTimerEvent(qkString("Clear"), -1.0f, {});
    m_Events->AddTimerEvent(qkString("Tick"), -1.0f, {});
    m_Events->AddTimerEvent(qkString("Spawn"), -1.0f, {});
    Step();
    EXPECT_EQ(Global("g_Ticks"), 1) << "the events after the clearing one do not run";
    EXPECT_EQ(Global("g_Spawned"), 0);
    EXPECT_EQ(m_Events->GetActiveCount(), 0u);
    EXPECT_FALSE(m_Events->IsProcessing());
}

TEST_F(simEventScriptTest, AMissingFunctionRunsNothingAndAPausedClockRunsNoEvent)
{
    // The script has no function named Five, yet the event is kept with its arguments and a
    // function id of -1.
    Run("MakeFive");
    // Day 0 is already due in the first step, so this event is used up although there is no
    // function to run.
    m_Events->AddDateEvent(qkString("NoSuchDate"), 1, 1, 0, {});
    ASSERT_EQ(m_Events->GetActiveCount(), 2u);
    EXPECT_EQ(m_Events->GetActive(0)->m_FunctionId, -1) << "no function takes five f32";
    EXPECT_EQ(m_Events->GetActive(0)->m_Arguments.size(), 5u);
    Step();
    EXPECT_EQ(m_Events->GetActiveCount(), 1u) << "the date event goes, the timer never finishes";
    // An event takes at most five arguments; a sixth makes the call return false.
    EXPECT_FALSE(m_Events->AddTimerEvent(qkString("Tick"), 1.0f, {1, 2, 3, 4, 5, 6}));
    Run("MakeTimer");
    m_City->Update(0, 1.0f);
    // A Tick of period -1 runs in whatever step comes next, so a count still at 0 shows that the
    // paused update ran no event.
    m_City->Update(1000, 1.0f, true);
    EXPECT_EQ(Global("g_Ticks"), 0);
}

TEST_F(simEventScriptTest, EventsDrawFromTheSimulationStream)
{
    m_City->SeedRandom(1234);
    m_Events->AddTimerEvent(qkString("Draw"), -1.0f, {});
    Step();
    const int32_t first = Global("g_Random");
    // Draw returns 1.0, so the first event is gone by now. With the same seed the second event
    // must draw the same number, provided Random takes it from the city's stream.
    m_City->SeedRandom(1234);
    m_Events->AddTimerEvent(qkString("Draw"), -1.0f, {});
    Step();
    EXPECT_EQ(Global("g_Random"), first);
}

TEST_F(simEventScriptTest, TheBlockKeepsTheEventsAndTheirElapsedTimesAndLooksTheirFunctionsUp)
{
    Run("MakeMonthly");
    Run("MakeLateDate");
    // Five steps of 0.2 s give the day event the elapsed second that is checked after the reading.
    Step(5);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Events->Serialize(out));
    const Bytes block(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The list is emptied so that what is found afterwards can only have come from the block.
    m_Events->ClearEvents();
    qkStreamBin in;
    in.CreateCopy(block.data(), uint32_t(block.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Events->Serialize(in));
    ASSERT_EQ(m_Events->GetActiveCount(), 2u);
    EXPECT_FLOAT_EQ(m_Events->GetActive(0)->m_Elapsed, 1.0f);
    EXPECT_GE(m_Events->GetActive(0)->m_FunctionId, 0);
    EXPECT_EQ(m_Events->GetActive(1)->m_DayNumber, 719);

    // A version-0 event is a timer event; more than five arguments, a cut block and a huge count are refused.
    Bytes old = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 'T', 'i', 'c', 'k', 0};
    const float values[3] = {0.5f, -1.0f, 0.0f};
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(values);
    old.insert(old.end(), raw, raw + sizeof values);
    Bytes six = old;
    // The last four bytes hold the number of arguments. The 0.0f written there has all bits zero
    // and so reads as none; setting the lowest byte makes it six.
    six[six.size() - 4] = 6;
    Bytes huge = block;
    // The number of events starts at byte 4. Setting its lowest and highest bytes claims far more
    // events than the block can hold.
    huge[4] = 0xFF;
    huge[7] = 0x7F;
    const struct
    {
        const char* m_What;
        Bytes m_Bytes;
        bool m_Read;
        uint32_t m_Count;
    } cases[] = {
        {"a version-0 event", old, true, 1},
        {"six arguments", six, false, 1},
        {"cut short", Bytes(block.begin(), block.end() - 2), false, 1},
        {"a count beyond the bytes", huge, false, 1},
        {"a newer block", Bytes{1, 0, 0, 0}, true, 1},
    };
    // The order of the cases matters: the first replaces the two events with a single Tick timer,
    // and the later ones must leave that Tick in place, whether the reading fails or, for the
    // newer block, succeeds without taking anything.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        qkStreamBin bytes;
        bytes.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        bytes.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(m_Events->Serialize(bytes), c.m_Read);
        ASSERT_EQ(m_Events->GetActiveCount(), c.m_Count);
        EXPECT_EQ(m_Events->GetActive(0)->m_Date, 0);
        EXPECT_STREQ(m_Events->GetActive(0)->m_FunctionName.c_str(), "Tick");
    }
}

} // namespace
