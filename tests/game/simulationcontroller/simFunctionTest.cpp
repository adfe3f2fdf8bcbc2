// Tests of the sim-function scheduler: SimFunctions.ini read into entries, the one-per-step rule with its 1.3
// exception, the rotation, suspended entries, pending layers, the culture-activity refresh, the settings written
// back and the desynchronisation check's bytes.
#include "simFunction.h"

#include "cSimParameters.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simCityHooks.h"
#include "simTransmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bound functions are plain functions without access to the fixture, so they report through
// this shared list. SetUp empties it, because it outlives each test.
std::vector<std::string>& RunLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

void RunSafety()
{
    RunLog().push_back("Safety");
}
void RunHealth()
{
    RunLog().push_back("Health");
}
void RunLand()
{
    RunLog().push_back("Land");
}

std::vector<std::pair<int32_t, int32_t>>& Refreshes()
{
    static std::vector<std::pair<int32_t, int32_t>> s_Refreshes;
    return s_Refreshes;
}

// Stands in for the city's refresh hook and keeps the arguments in the order activity, then
// culture.
void RecordRefresh(int32_t activity, int32_t culture)
{
    Refreshes().push_back({activity, culture});
}

// A section of SimFunctions.ini.
struct Section
{
    // A null pointer leaves the key out of the section altogether, which is not the same as
    // writing an empty value.
    const char* m_Func;
    const char* m_Time;
    const char* m_Start;
    const char* m_Open;
};

// A scheduler over a file written in the test's folder; a year of 100 s, so that a period of 0.01 years is 1 s.
class simFunctionTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Parameters.m_TimeOnYear = 100.0f;
        // Bindings and the counts of unbound runs belong to the class and not to a scheduler, so
        // whatever an earlier test left is dropped before the three functions are bound.
        simFunction::UnbindAll();
        simFunction::ClearUnboundRuns();
        simFunction::Bind("Compute_Safety", RunSafety);
        // The lower-case spelling is deliberate: names are matched without regard to case, both
        // here and in the file.
        simFunction::Bind("compute_health", RunHealth);
        simFunction::Bind("Compute_Land", RunLand);
        RunLog().clear();
        Refreshes().clear();
        // The hooks are shared by the whole program. The old one is kept in erased form and put
        // back in TearDown, so that later tests do not call RecordRefresh.
        m_Saved = simGetCityHooks().m_RefreshCultureActivity.GetErased();
        simGetCityHooks().m_RefreshCultureActivity = RecordRefresh;
    }
    void TearDown() override
    {
        simGetCityHooks().m_RefreshCultureActivity.SetErased(m_Saved);
        simFunction::UnbindAll();
        fwkFolderTest::TearDown();
    }
    std::string WriteFile(const std::vector<Section>& sections, const std::string& head = "")
    {
        std::ostringstream text;
        text << head;
        // Sections are numbered by their position, so this helper cannot leave a gap in the
        // numbers; the test of a gap writes its file by hand. Each call replaces the previous
        // SimFunctions.ini.
        for (size_t i = 0; i < sections.size(); ++i)
        {
            text << "[COMPUTE" << i << "]\n";
            if (sections[i].m_Func != nullptr)
                text << "func=" << sections[i].m_Func << "\n";
            if (sections[i].m_Time != nullptr)
                text << "time=" << sections[i].m_Time << "\n";
            if (sections[i].m_Start != nullptr)
                text << "start=" << sections[i].m_Start << "\n";
            if (sections[i].m_Open != nullptr)
                text << "open=" << sections[i].m_Open << "\n";
        }
        Write("SimFunctions.ini", text.str());
        return PathOf("SimFunctions.ini");
    }
    // The names run by each of that many steps of the elapsed milliseconds, one string per step.
    std::vector<std::string> Steps(simFunction& functions, int32_t count, float elapsed)
    {
        std::vector<std::string> steps;
        for (int32_t i = 0; i < count; ++i)
        {
            // The log is emptied before each step, so a string holds the names of that step alone,
            // even when two schedulers are run in turn. Names of one step are joined by "+" and an
            // idle step becomes "-".
            RunLog().clear();
            functions.Process(elapsed);
            std::string step;
            for (const std::string& name : RunLog())
                step += (step.empty() ? "" : "+") + name;
            steps.push_back(step.empty() ? "-" : step);
        }
        return steps;
    }

    cSimParameters m_Parameters;
    qkHookEntry::Erased m_Saved = nullptr;
};

// Five sections give two entries: section 1 has an unknown name and is skipped, and section 3 has
// no time and stops the reading, so the valid section 4 is not reached.
TEST_F(simFunctionTest, TheFileBecomesEntriesInSectionOrder)
{
    simFunction functions;
    functions.InitFromFile(WriteFile({{"compute_SAFETY", "0.5", "3", "1"},
                                      {"NoSuchFunction", "1", "0", "1"},
                                      {"Compute_FindJobs", "0.25", nullptr, "0"},
                                      {"Compute_Health", nullptr, "0", "1"},
                                      {"Compute_Land", "1", "0", "1"}},
                                     "[DEFAULT]\ntimeNextCultureActivity=4\n")
                               .c_str());
    // The unknown name keeps its number; the section without "time" ends the list.
    ASSERT_EQ(functions.GetEntryCount(), 2u);
    const simFunctionRef* safety = functions.GetEntry(0);
    // The name is kept in capitals, however the file spells it.
    EXPECT_STREQ(safety->m_Name.c_str(), "COMPUTE_SAFETY");
    EXPECT_EQ(safety->m_Index, 0);
    EXPECT_FLOAT_EQ(safety->m_PeriodYears, 0.5f);
    // Half a year of 100 s is 50 s.
    EXPECT_FLOAT_EQ(safety->m_PeriodSeconds, 50.0f);
    EXPECT_FLOAT_EQ(safety->m_StartOffset, 3.0f);
    // The accumulator starts at minus the offset and has to climb through zero before the period
    // begins to count.
    EXPECT_FLOAT_EQ(safety->m_Accumulator, -3.0f);
    EXPECT_TRUE(safety->m_Open);
    const simFunctionRef* jobs = functions.GetEntry(1);
    // m_Index is the number of the section in the file, not the place in the list: the second
    // entry comes from COMPUTE2.
    EXPECT_EQ(jobs->m_Index, 2);
    EXPECT_FALSE(jobs->m_Open);
    EXPECT_FLOAT_EQ(functions.GetCultureActivityPeriod(), 4.0f);
    // The name is empty until a function has run.
    EXPECT_TRUE(functions.GetCurrentFunctionName().IsEmpty());
}

// A bad time still gives an entry, with a finite period. A section without "func" is passed over
// and the reading goes on, unlike one without "time", which ends the list.
TEST_F(simFunctionTest, DamagedFilesGiveFewerEntriesAndNeverFail)
{
    const struct
    {
        const char* m_Name;
        std::vector<Section> m_Sections;
        uint32_t m_Entries;
    } cases[] = {
        {"time 0", {{"Compute_Safety", "0", "0", "1"}}, 1},
        {"time -1", {{"Compute_Safety", "-1", "0", "1"}}, 1},
        {"time NaN", {{"Compute_Safety", "nan", "nan", "1"}}, 1},
        {"no func", {{nullptr, "1", "0", "1"}, {"Compute_Land", "1", "0", "1"}}, 1},
        {"empty file", {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simFunction functions;
        functions.InitFromFile(WriteFile(c.m_Sections).c_str());
        ASSERT_EQ(functions.GetEntryCount(), c.m_Entries);
        for (uint32_t i = 0; i < c.m_Entries; ++i)
        {
            // A NaN or an infinity would survive every later addition to the accumulator and upset
            // the comparison with the period, so both values must be finite from the start.
            EXPECT_TRUE(std::isfinite(functions.GetEntry(i)->m_PeriodSeconds));
            EXPECT_TRUE(std::isfinite(functions.GetEntry(i)->m_Accumulator));
        }
        // Two steps make sure that the entries built from bad values can also be run.
        functions.Process(200.0f);
        functions.Process(200.0f);
    }
    // A gap ends the list: COMPUTE1 is missing, so COMPUTE2 is never read.
    Write("SimFunctions.ini", "[COMPUTE0]\nfunc=Compute_Land\ntime=1\n[COMPUTE2]\nfunc=Compute_Safety\ntime=1\n");
    simFunction gap;
    gap.InitFromFile(PathOf("SimFunctions.ini").c_str());
    EXPECT_EQ(gap.GetEntryCount(), 1u);
    // No file: no entries, and the steps still run.
    simFunction none;
    none.InitFromFile(PathOf("missing.ini").c_str());
    EXPECT_EQ(none.GetEntryCount(), 0u);
    none.Process(200.0f);
}

TEST_F(simFunctionTest, AHundredThousandSectionsStopAtTheLimit)
{
    std::ostringstream text;
    for (int32_t i = 0; i < 100000; ++i)
        text << "[COMPUTE" << i << "]\nfunc=Compute_Land\ntime=1\n";
    Write("SimFunctions.ini", text.str());
    simFunction functions;
    functions.InitFromFile(PathOf("SimFunctions.ini").c_str());
    // The reading stops at MAX_ENTRIES although all the sections are valid, so the size of the
    // file does not set the size of the list.
    EXPECT_EQ(functions.GetEntryCount(), uint32_t(simFunction::MAX_ENTRIES));
}

// The search for a due function starts behind the one that ran last. The first due entry found
// runs; another runs in the same step only from 1.3 times its period.
TEST_F(simFunctionTest, OneFunctionPerStepUnlessThirtyPercentOverdue)
{
    const struct
    {
        const char* m_Name;
        std::vector<Section> m_Sections;
        // Milliseconds per step. In the alternation case two steps of 500 make the period of 1 s:
        // both entries are due at step 2 and Safety runs. At step 3 the search starts at Health,
        // which runs.
        float m_Elapsed;
        // In the overdue case the offset of -0.5 starts Health at 0.5 s. The first step brings it
        // to 1.5 s, past 1.3, and the run takes off one period, so the next step finds it at 1.5 s
        // again.
        std::vector<std::string> m_Steps;
    } cases[] = {
        // A period of 0 runs on the first step and on every step after.
        {"period 0", {{"Compute_Land", "0", "0", "1"}}, 200.0f, {"Land", "Land", "Land"}},
        // Two equal periods alternate which one runs, the other waits merely due.
        {"alternation",
         {{"Compute_Safety", "0.01", "0", "1"}, {"Compute_Health", "0.01", "0", "1"}},
         500.0f,
         {"-", "Safety", "Health", "Safety", "Health"}},
        // Behind a function that ran, one merely due waits for the next step...
        {"due",
         {{"Compute_Safety", "0.01", "0", "1"}, {"Compute_Land", "1", "0", "1"}, {"Compute_Health", "0.01", "0", "1"}},
         1000.0f,
         {"Safety", "Health"}},
        // ... and one 30 % overdue runs in the same step (its half second of arrears stays).
        {"overdue",
         {{"Compute_Safety", "0.01", "0", "1"},
          {"Compute_Land", "1", "0", "1"},
          {"Compute_Health", "0.01", "-0.5", "1"}},
         1000.0f,
         {"Safety+Health", "Safety+Health"}},
        // A start offset of 3 s delays the first run until 3 s plus the period have passed.
        {"start offset", {{"Compute_Land", "0.01", "3", "1"}}, 1000.0f, {"-", "-", "-", "Land", "Land"}},
        // A closed entry never runs.
        {"closed", {{"Compute_Land", "0", "0", "0"}}, 200.0f, {"-", "-"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simFunction functions;
        functions.InitFromFile(WriteFile(c.m_Sections).c_str());
        // The number of expected strings sets the number of steps. In the start offset case the
        // accumulator goes -2, -1, 0, 1 and reaches the period of 1 s at the fourth step.
        EXPECT_EQ(Steps(functions, int32_t(c.m_Steps.size()), c.m_Elapsed), c.m_Steps);
    }
}

TEST_F(simFunctionTest, AClosedEntryKeepsItsAccumulatorAndCount)
{
    simFunction functions;
    functions.InitFromFile(WriteFile({{"Compute_Land", "0", "2", "0"}, {"Compute_Safety", "0", "0", "1"}}).c_str());
    Steps(functions, 5, 1000.0f);
    // Five seconds have passed, but a closed entry does not gather time: it still stands at minus
    // its offset. If it were opened now, it would wait the full offset first.
    EXPECT_FLOAT_EQ(functions.GetEntry(0)->m_Accumulator, -2.0f);
    EXPECT_EQ(functions.GetEntry(0)->m_Count, 0);
    EXPECT_EQ(functions.GetEntry(1)->m_Count, 5);
    // The name is that of the last function run, and the closed entry did not change it.
    EXPECT_STREQ(functions.GetCurrentFunctionName().c_str(), "COMPUTE_SAFETY");
}

TEST_F(simFunctionTest, UnboundNamesCountTheirRuns)
{
    simFunction functions;
    functions.InitFromFile(WriteFile({{"Compute_TurnSim", "0", "0", "1"}}).c_str());
    Steps(functions, 3, 200.0f);
    // The number is looked up in the class's own table of names. It is a function number and has
    // nothing to do with the entry's m_Index, which is 0 here.
    int32_t index = -1;
    for (int32_t i = 0; i < simFunction::FUNCTION_COUNT; ++i)
        if (std::strcmp(simFunction::GetFunctionName(i), "Compute_TurnSim") == 0)
            index = i;
    ASSERT_EQ(index, 15);
    // A known name without a bound function is still scheduled: its run goes to the shared counter
    // and the entry's own count rises as usual.
    EXPECT_EQ(simFunction::GetUnboundRuns(index), 3);
    EXPECT_EQ(functions.GetEntry(0)->m_Count, 3);
}

TEST_F(simFunctionTest, PendingLayersRunOnePerStepSafetyBeforeHealth)
{
    simFunction functions;
    // Without a file there are no entries, so whatever runs in this test comes from the pending
    // layers.
    functions.InitFromFile(PathOf("missing.ini").c_str());
    simTransmitter emitter;
    // Layer 5 is set before layer 1, yet Safety runs first, so the order of running does not
    // follow the order of setting.
    emitter.SetValue(simTransmitter::GroupImpact, 5, 1.0f);
    emitter.SetValue(simTransmitter::GroupImpact, 1, 1.0f);
    functions.RequestLayersOf(&emitter);
    // A null transmitter asks for nothing and leaves the layers already pending as they are.
    functions.RequestLayersOf(nullptr);
    EXPECT_TRUE(functions.IsLayerPending(1));
    EXPECT_TRUE(functions.IsLayerPending(5));
    EXPECT_FALSE(functions.IsLayerPending(0));
    // The idle third step shows that a layer is no longer pending once it has run.
    EXPECT_EQ(Steps(functions, 3, 200.0f), (std::vector<std::string>{"Safety", "Health", "-"}));
}

TEST_F(simFunctionTest, TheCultureActivityRefreshWalksTheCulturesAndWaitsBehindAFunction)
{
    simFunction functions;
    functions.InitFromFile(WriteFile({}, "[DEFAULT]\ntimeNextCultureActivity=1\n").c_str());
    // The refresh period is given in seconds, so each step of 1000 ms brings exactly one refresh.
    for (int32_t i = 0; i < 7; ++i)
        functions.Process(1000.0f);
    // Each pair is activity, then culture. The culture moves on by one at each refresh and wraps
    // from 5 to 0, while the activity goes from 0 to 3 and is still 3 after the wrap.
    const std::vector<std::pair<int32_t, int32_t>> walked = {{0, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 0}};
    EXPECT_EQ(Refreshes(), walked);

    // A function that ran in the step postpones a refresh that is merely due.
    Refreshes().clear();
    simFunction busy;
    busy.InitFromFile(WriteFile({{"Compute_Land", "0", "0", "1"}}, "[DEFAULT]\ntimeNextCultureActivity=1\n").c_str());
    busy.Process(1000.0f);
    EXPECT_TRUE(Refreshes().empty());
    // The postponed refresh keeps its second. The next step makes it 2 s, beyond 1.3 times the
    // period, so it then runs although Land has run in that step too.
    EXPECT_FLOAT_EQ(busy.GetCultureActivityAccumulator(), 1.0f);
    busy.Process(1000.0f);
    ASSERT_EQ(Refreshes().size(), 1u) << "2 s is past 1.3 periods";
}

TEST_F(simFunctionTest, TheSettingsGoBackIntoTheirOwnSections)
{
    // The middle section has an unknown name and gives no entry, so the place in the list and the
    // section number differ: entry 1 belongs to COMPUTE2.
    const std::string path = WriteFile(
        {{"Compute_Land", "0.5", "1", "1"}, {"OldFunction", "2", "7", "1"}, {"Compute_Safety", "0.25", "0", "1"}});
    simFunction functions;
    functions.InitFromFile(path.c_str());
    ASSERT_EQ(functions.GetEntryCount(), 2u);
    // 50 s in a year of 100 s must be written back as 0.5 years in place of 0.25.
    functions.GetEntry(1)->SetPeriodSeconds(50.0f);
    functions.GetEntry(1)->m_Open = false;
    ASSERT_TRUE(functions.SaveSettingsTo(path.c_str()));
    simFunction again;
    again.InitFromFile(path.c_str());
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Writing by place in the list would put Safety's settings over COMPUTE1. The old name must
    // still be there, and Safety must come back from section 2.
    EXPECT_NE(text.find("OldFunction"), std::string::npos) << text;
    ASSERT_EQ(again.GetEntryCount(), 2u) << text;
    EXPECT_EQ(again.GetEntry(1)->m_Index, 2);
    EXPECT_FALSE(again.GetEntry(1)->m_Open);
    EXPECT_FLOAT_EQ(again.GetEntry(1)->m_PeriodYears, 0.5f);
    EXPECT_FLOAT_EQ(again.GetEntry(0)->m_PeriodYears, 0.5f);
    // Saving leaves a backup beside the file, under the same name with .bak added.
    std::ifstream backup(path + ".bak");
    EXPECT_TRUE(backup.good());
    // A file that cannot be written is reported and left alone.
    EXPECT_FALSE(functions.SaveSettingsTo(PathOf("none/SimFunctions.ini").c_str()));
}

TEST_F(simFunctionTest, TheCheckStateIsCountAndOpenPerEntry)
{
    simFunction functions;
    functions.InitFromFile(WriteFile({{"Compute_Land", "0", "0", "1"}, {"Compute_Safety", "0", "0", "0"}}).c_str());
    functions.Process(200.0f);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    functions.WriteCheckState(stream);
    // Each entry writes five bytes, its count in four with the lowest first and its open flag in
    // one, so two entries make ten.
    ASSERT_EQ(stream.GetLength(), 10u);
    // Land ran once and is open, which gives 1, 0, 0, 0 and 1. Safety is closed and did not run,
    // which gives five zeros.
    const uint8_t expected[10] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(stream.GetBuffer()[i], expected[i]) << i;
}

TEST_F(simFunctionTest, TheStepStateCarriesTheScheduleAcrossAReload)
{
    const std::string path = WriteFile({{"Compute_Safety", "0.01", "0", "1"},
                                        {"Compute_Health", "0.01", "0.5", "1"},
                                        {"Compute_Land", "0.03", "2", "1"}},
                                       "[DEFAULT]\ntimeNextCultureActivity=1.5\n");
    simFunction first;
    first.InitFromFile(path.c_str());
    first.RequestLayer(16);
    // Seven steps of 0.7 s leave the accumulators at uneven values and the rotation on its way, so
    // a part missing from the record would show up in the comparison.
    Steps(first, 7, 700.0f);
    qkStreamBin saved;
    saved.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(first.SaveState(saved));
    // The stream is still at the end of what was written and must go back to its start before it
    // can be read.
    saved.Seek(0, qkSEEK_SET);
    saved.SetMode(qkSTREAM_MODE_READ);
    simFunction second;
    // The second scheduler reads the same file first; the record is then loaded over the entries
    // built from it.
    second.InitFromFile(path.c_str());
    ASSERT_TRUE(second.LoadState(saved));
    EXPECT_EQ(second.GetRotation(), first.GetRotation());
    EXPECT_EQ(second.GetCultureCursor(), first.GetCultureCursor());
    EXPECT_EQ(second.GetActivityCursor(), first.GetActivityCursor());
    // The times are compared exactly and not within a tolerance: the smallest difference could
    // move a run to another step later on.
    EXPECT_EQ(second.GetCultureActivityAccumulator(), first.GetCultureActivityAccumulator());
    EXPECT_EQ(second.IsLayerPending(16), first.IsLayerPending(16));
    for (uint32_t i = 0; i < first.GetEntryCount(); ++i)
    {
        EXPECT_EQ(second.GetEntry(i)->m_Accumulator, first.GetEntry(i)->m_Accumulator);
        EXPECT_EQ(second.GetEntry(i)->m_Count, first.GetEntry(i)->m_Count);
    }
    // From here both run the same steps.
    EXPECT_EQ(Steps(second, 20, 700.0f), Steps(first, 20, 700.0f));
    // A short record changes nothing.
    qkStreamBin cut;
    ASSERT_TRUE(cut.CreateCopy(saved.GetBuffer(), 10));
    cut.SetMode(qkSTREAM_MODE_READ);
    simFunction third;
    third.InitFromFile(path.c_str());
    EXPECT_FALSE(third.LoadState(cut));
    // The offset of 0.5 s from the file still stands as -0.5, so the failed reading did not change
    // this entry.
    EXPECT_FLOAT_EQ(third.GetEntry(1)->m_Accumulator, -0.5f);
}

} // namespace
