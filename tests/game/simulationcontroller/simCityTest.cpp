// Tests of the city model: a new city's defaults and owned objects, the series and their means, the console
// cheats, the debug hints and the social-peace penalties.
#include "simCity.h"

#include "cSimParameters.h"
#include "fwkConsoleText.h"
#include "fwkTestSupport.h"
#include "qkInstruction.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "qscRuntime.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simDemography.h"
#include "simDifficulty.h"
#include "simEventScript.h"
#include "simEventTable.h"
#include "simMapManagerModule.h"
#include "simScenarioE3.h"
#include "simSimulationController.h"
#include "simTownSettings.h"

#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class simCityTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        simSimulationController::ClearFreeTechnology();
    }
};

TEST_F(simCityTest, ANewCityHasItsDefaults)
{
    simCity city;
    EXPECT_EQ(simCity::Get(), &city);
    EXPECT_EQ(city.TaxeChoice, 2u);
    EXPECT_EQ(city.MisionID, -1);
    EXPECT_EQ(city.SubMisionID, -1);
    EXPECT_EQ(city.GoldAtBegin, 0u);
    EXPECT_EQ(city.m_MapScreenIndex, 22u);
    EXPECT_STREQ(city.m_ScenarioName.c_str(), "NONE");
    EXPECT_FLOAT_EQ(city.tourismMapAttraction, 1.0f);
    EXPECT_TRUE(city.cityNameEditable);
    EXPECT_FALSE(city.IsDebugHintOn());
    EXPECT_FALSE(city.IsTopStanding());
    float tenth = 0.0f;
    std::memcpy(&tenth, &city.m_ReservedWord, 4);
    EXPECT_EQ(tenth, 0.1f);
    for (uint32_t layer = 0; layer < simCity::LAYER_COUNT; ++layer)
    {
        EXPECT_EQ(city.m_AllTownFactors[layer], 1.0f);
        EXPECT_EQ(city.m_AllTownTotals[layer], 0.0f);
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        EXPECT_EQ(city.m_CultureSatisfaction[c], 100.0f);
        EXPECT_EQ(city.m_CultureCap[c], 100000u);
        EXPECT_EQ(city.m_SocialPeaceMalus[c], 0.0f);
    }
    EXPECT_EQ(city.GetCitySeries().GetSize(), 60u);
    EXPECT_EQ(city.GetCitySeries().GetLevel(), nullptr);
    EXPECT_EQ(city.GetCityIntSeries().GetSize(), 60u);
    // Every culture series has two coarser levels of 60 entries.
    for (uint32_t array = 0; array < simCity::CULTURE_SERIES_ARRAYS; ++array)
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        {
            simService& series = city.GetCultureSeries(array, c);
            ASSERT_NE(series.GetLevel(), nullptr);
            ASSERT_NE(series.GetLevel()->GetLevel(), nullptr);
            EXPECT_EQ(series.GetLevel()->GetSize(), 60u);
            EXPECT_EQ(series.GetLevel()->GetLevel()->GetSize(), 60u);
            EXPECT_EQ(series.GetLevel()->GetLevel()->GetLevel(), nullptr);
        }
    // The owned objects exist and are published while the city lives.
    EXPECT_EQ(simDemography::Get(), city.GetDemography());
    EXPECT_EQ(simEventTable::Get(), city.GetEvents());
    EXPECT_EQ(cSimParameters::Get(), city.GetParameters());
    EXPECT_EQ(simDifficulty::Get(), city.GetDifficulty());
    EXPECT_EQ(simCitoyenManager::Get(), city.GetCitizens());
    EXPECT_EQ(simEventScript::Get(), city.GetEventScript());
    EXPECT_EQ(simScenarioE3::Get(), city.GetScenario());
    EXPECT_EQ(simTownSettings::Get(), city.GetTownSettings());
    EXPECT_EQ(city.GetDifficulty()->GetSettingCount(), simDifficulty::SETTING_COUNT);
}

TEST_F(simCityTest, TheCityIsWithdrawnWithItsObjects)
{
    {
        simCity city;
    }
    EXPECT_EQ(simCity::Get(), nullptr);
    EXPECT_EQ(simDemography::Get(), nullptr);
    EXPECT_EQ(cSimParameters::Get(), nullptr);
    EXPECT_EQ(simDifficulty::Get(), nullptr);
    EXPECT_EQ(simCitoyenManager::Get(), nullptr);
    EXPECT_EQ(simScenarioE3::Get(), nullptr);
}

TEST(simServiceTest, ACoarserLevelReceivesAMeanOncePerCycle)
{
    simService series;
    series.SetSize(60);
    series.AddLevel();
    std::vector<int> passed;
    for (int push = 1; push <= 130; ++push)
    {
        const uint32_t before = series.GetLevel()->GetPosition();
        series.Push(float(push));
        if (series.GetLevel()->GetPosition() != before)
            passed.push_back(push);
        EXPECT_GE(series.GetPosition(), 1u);
        EXPECT_LE(series.GetPosition(), 60u);
    }
    EXPECT_EQ(passed, std::vector<int>({2, 62, 122}));
    // At the 62nd push the mean covers the 60 values, the one just written included: 61 stands in slot 0 and
    // 62 in slot 1, the others 3 to 60.
    const float expected = (61.0f + 62.0f + (3.0f + 60.0f) * 58.0f / 2.0f) / 60.0f;
    EXPECT_FLOAT_EQ(series.GetLevel()->GetValues()[1], expected);
}

TEST(simServiceTest, IntegerSeriesAndAnEmptySeries)
{
    simServiceInt series;
    series.Push(5);
    EXPECT_EQ(series.GetPosition(), 0u);
    EXPECT_EQ(series.Mean(), 0.0f);
    series.SetSize(2);
    series.AddLevel();
    series.Push(3);
    series.Push(4);
    EXPECT_EQ(series.GetLevel()->GetValues()[0], 3);
    series.ClearLevels();
    EXPECT_EQ(series.GetLevel(), nullptr);
}

TEST_F(simCityTest, Falzot3TwiceLogsOnce)
{
    simCity city;
    ASSERT_NE(qkInstruction::Get(), nullptr);
    for (int use = 0; use < 2; ++use)
        EXPECT_TRUE(qkInstruction::Get()->ExecuteLine(qkString("falzot3")));
    EXPECT_TRUE(simSimulationController::IsFreeTechnologyOn());
    EXPECT_EQ(m_Reports.CountContaining("CheatFreeTechno : 1"), 1u);
}

TEST_F(simCityTest, TheConsoleCheatsActForTheGivenPlayer)
{
    simCity city;
    qkInstruction* console = qkInstruction::Get();
    ASSERT_NE(console, nullptr);
    // Typed in any case: the registry keeps the names lowered.
    EXPECT_TRUE(console->ExecuteLine(qkString("HEMBRASTU")));
    EXPECT_TRUE(city.IsTopStanding());
    EXPECT_TRUE(console->ExecuteLine(qkString("hembrastu")));
    EXPECT_FALSE(city.IsTopStanding());
    EXPECT_NE(console->Find("tovaleng"), nullptr);
    EXPECT_NE(console->Find("pobek"), nullptr);
}

TEST_F(simCityTest, ThePenaltiesAreClearedWhenNoHouseTakesThem)
{
    simCity city;
    city.AddSocialPeaceMalus(simCULTURE_FRINGE, 0.25f);
    city.AddSocialPeaceMalus(simCULTURE_FRINGE, 0.5f);
    city.AddSocialPeaceMalus(7, 1.0f);
    EXPECT_FLOAT_EQ(city.m_SocialPeaceMalus[simCULTURE_FRINGE], 0.75f);
    city.DispatchSocialPeaceMalus();
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        EXPECT_EQ(city.m_SocialPeaceMalus[c], 0.0f);
}

TEST_F(simCityTest, ThePropertyTablePublishesTheCity)
{
    ASSERT_NE(qpPropertyManager::Start(false), nullptr);
    simCity city;
    city.TaxeChoice = 1;
    qpVariable* taxe = city.FindVariable("TaxeChoice");
    ASSERT_NE(taxe, nullptr);
    EXPECT_EQ(city.FindVariable("Percent_Unworker_Fringe") != nullptr, true);
    EXPECT_EQ(city.FindVariable("Total_Citoyens") != nullptr, true);
    EXPECT_EQ(city.FindVariable("NoSuchProperty"), nullptr);
    EXPECT_EQ(city.FindVariable("Time Year") != nullptr, true);
    qpPropertyManager::Stop();
}

// The debug hints run the script function of the data folder's hints script through the script runner.
class simDebugHintTest : public simCityTest
{
protected:
    void SetUp() override
    {
        simCityTest::SetUp();
        m_Runtime = &qscInit();
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override
    {
        qscShutdown();
        simCityTest::TearDown();
    }
    bool Compile(const std::string& text)
    {
        return m_Runtime->m_Compiler.CompileText("c:\\scripts\\hints.scp", text.c_str(), uint32_t(text.size()));
    }
    qscRuntime* m_Runtime = nullptr;
};

TEST_F(simDebugHintTest, TheHintsScriptOfTheSimulationFunctionsGivesTwoHints)
{
    std::ifstream file(std::string(VH_DATA_DIR) + "/General/CodePure/simfunctions.cpp", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(Compile(text));
    simCity city;
    city.UpdateDebugSimHints();
    EXPECT_TRUE(city.GetDebugHintNames().empty()) << "nothing runs while the flag is off";
    city.EnableDebugHints();
    city.UpdateDebugSimHints();
    ASSERT_EQ(city.GetDebugHintNames().size(), 2u);
    EXPECT_EQ(qkToNarrow(city.GetDebugHintText()), qkString("Population 40.00\nMoney 1250.50"));
    // A second update starts from empty lists.
    city.UpdateDebugSimHints();
    EXPECT_EQ(city.GetDebugHintNames().size(), 2u);
}

TEST_F(simDebugHintTest, NoHintOrNoFunctionGivesAnEmptyText)
{
    const struct
    {
        const char* m_Name;
        const char* m_Script;
    } cases[] = {{"no hint", "void UpdateDebugSimHints()\n{\n}\n"}, {"no function", "void Other()\n{\n}\n"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Runtime->m_Runner.Reset();
        ASSERT_TRUE(Compile(c.m_Script));
        simCity city;
        city.EnableDebugHints();
        city.AddDebugSimHint(qkString("stale"), 1.0f);
        city.UpdateDebugSimHints();
        EXPECT_TRUE(city.GetDebugHintNames().empty());
        EXPECT_TRUE(city.GetDebugHintText().IsEmpty());
    }
}

TEST_F(simCityTest, StepsDrawFromTheCityStreamAndLeaveTheOtherAlone)
{
    simMapManagerModule maps(nullptr);
    simCity city;
    city.SeedRandom(7);
    qkRandom expected(7);
    EXPECT_EQ(&qkGetCurrentRandom(), &qkGetRandom());
    // Steps every 200 ms of play time (the first at once: no step was taken yet), with the speed factor applied to
    // the simulated time.
    city.Update(1000, 2.0f);
    city.Update(1199, 2.0f);
    EXPECT_EQ(city.m_FrameCounter, 1u);
    city.Update(1400, 2.0f);
    EXPECT_EQ(city.m_FrameCounter, 2u);
    EXPECT_EQ(city.m_StepClock, 800);
    EXPECT_EQ(&qkGetCurrentRandom(), &qkGetRandom());
    EXPECT_EQ(city.GetRandom().GetState(), expected.GetState()) << "a step that draws nothing leaves the stream";
}

// The network's answer for the next tick: the steps wait while it says no, and what they waited is banked.
bool s_MayStep = true;
uint32_t s_AskedTick = 0;
bool MayStepForTest(uint32_t tick)
{
    s_AskedTick = tick;
    return s_MayStep;
}

TEST_F(simCityTest, AStepHeldByTheNetworkWaitsThenBanksUpToTwoStepsOfItsWait)
{
    simMapManagerModule maps(nullptr);
    simCity city;
    simCityHooks& hooks = simGetCityHooks();
    hooks.m_MayStep = MayStepForTest;
    s_MayStep = true;
    city.Update(200, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 1u);
    // Due at 400, held until 1300: no step, whatever the clock says, and the tick asked is the next one.
    s_MayStep = false;
    for (int64_t t : {400, 600, 1000, 1300})
        city.Update(t, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 1u);
    EXPECT_EQ(s_AskedTick, 2u);
    // Released at 1300: 900 ms late, of which two steps (400 ms) are banked: the frames at 1310 and 1320 step
    // again at once, each moving the last step's time on by one period, then the pace is one step in 200 ms.
    s_MayStep = true;
    city.Update(1300, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 2u);
    EXPECT_EQ(city.m_LastStepTime, 900u);
    city.Update(1310, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 3u);
    EXPECT_EQ(city.m_LastStepTime, 1100u);
    city.Update(1320, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 4u);
    city.Update(1330, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 4u);
    // Nothing is owed any more: a step follows its frame, the next is due 200 ms after it.
    city.Update(1500, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 5u);
    city.Update(1690, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 5u);
    city.Update(1700, 1.0f);
    EXPECT_EQ(city.m_FrameCounter, 6u);
    EXPECT_EQ(city.m_StepClock, 1200);
    hooks.m_MayStep = nullptr;
}

} // namespace
