// Tests of the compute functions: the population caps, the names whose runs change nothing, the history samples,
// the town hall's script and the bindings of the scheduler's names.
#include "simPassTestSupport.h"

#include "simComputeFunctions.h"
#include "simFunction.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

namespace {

using simComputeFunctionsTest = simPassTest;

// The cap follows the mean satisfaction of the culture's citizens. Below the catastrophe threshold
// it is a percentage of the culture's PopMax, between the two thresholds it is PopMax itself, and
// above both it is 100000. With these parameters a mean of 10 gives 50 % of 500 = 250, a mean of
// 30 gives 500 and a mean of 60 gives 100000.
TEST_F(simComputeFunctionsTest, NoSatisfactionCapsAPopulationBelowItsThresholds)
{
    Parameters().m_ThresholdCatastrophe = 20.0f;
    Parameters().m_ThresholdCatastropheWeak = 40.0f;
    Parameters().m_PopMaxPourcent = 50.0f;
    cSimParameters::PopMax(0) = 500;
    const struct
    {
        float m_Mean;
        uint32_t m_Cap;
    } cases[] = {{10.0f, 250}, {30.0f, 500}, {60.0f, 100000}};
    simFakeBuilding& house = m_Town.AddHouse(0);
    simCitoyen* a = Resident(0, &house);
    simCitoyen* b = Resident(0, &house);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Mean);
        // The two residents sit 5 below and 5 above the wanted mean, so a pass that read just one
        // of them would miss it: for 10 they hold 5 and 15.
        a->SetSatisfaction(c.m_Mean - 5.0f);
        b->SetSatisfaction(c.m_Mean + 5.0f);
        ComputeNoSatisfaction();
        EXPECT_FLOAT_EQ(m_City->m_CultureSatisfaction[0], c.m_Mean);
        EXPECT_EQ(m_City->m_CultureCap[0], c.m_Cap);
    }
    // With nobody to average, the mean is taken as 100 rather than 0, so an absent culture lands
    // above both thresholds and stays uncapped.
    EXPECT_FLOAT_EQ(m_City->m_CultureSatisfaction[1], 100.0f) << "a culture without citizens";
    EXPECT_EQ(m_City->m_CultureCap[1], 100000u);
}

TEST_F(simComputeFunctionsTest, TheNamesOfNoEffectCountTheirRunsAndChangeNothing)
{
    // The counts of unbound runs are static and outlive a test, so they are cleared before the
    // bindings are made and checked for zero at the end.
    simFunction::ClearUnboundRuns();
    simBindComputeFunctions();
    const char* const names[] = {"Compute_FindJobs", "Compute_Activities", "Compute_TurnSim", "Compute_ChangeCulture",
                                 "Compute_Demography"};
    std::string text;
    for (int32_t i = 0; i < 5; ++i)
        text += "[COMPUTE" + std::to_string(i) + "]\nfunc=" + names[i] + "\ntime=1\nstart=0\nopen=1\n";
    const std::string ini = (m_Temp.Path() / "SimFunctions.ini").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before InitFromFile opens the file.
    std::ofstream(ini) << text;
    simFunction* functions = m_City->GetFunctions();
    functions->InitFromFile(ini.c_str());
    ASSERT_EQ(functions->GetEntryCount(), 5u);
    simFakeBuilding& house = m_Town.AddHouse(3);
    simCitoyen* c = Resident(3, &house, 42.0f);
    for (uint32_t i = 0; i < 5; ++i)
    {
        functions->RunFunction(i);
        EXPECT_EQ(functions->GetEntry(i)->m_Count, 1) << names[i];
    }
    // A name that does nothing must still be bound: its run counts in the entry but not among the
    // unbound runs.
    for (int32_t i = 0; i < simFunction::FUNCTION_COUNT; ++i)
        EXPECT_EQ(simFunction::GetUnboundRuns(i), 0);
    EXPECT_FLOAT_EQ(c->GetSatisfaction(), 42.0f);
    EXPECT_EQ(c->GetHome(), house.Entity());
    EXPECT_TRUE(m_Town.m_Traces.empty());
    // Bindings are static like the counts, so they are removed here to keep them from reaching the
    // next test.
    simFunction::UnbindAll();
}

// Every name of the scheduler is bound: the compute functions bind all but the fires' propagation, which the fire
// module binds when it ignites; no run of any of them counts as the run of an unbound name.
TEST_F(simComputeFunctionsTest, EveryNameButTheFiresIsBoundAndNoneRunsUnbound)
{
    simFunction::ClearUnboundRuns();
    simBindComputeFunctions();
    std::string text;
    int32_t entries = 0;
    for (int32_t i = 0; i < simFunction::FUNCTION_COUNT; ++i)
    {
        const std::string name = simFunction::GetFunctionName(i);
        // The skipped name uses no section number because entries advances only when a section is
        // written; the COMPUTE sections therefore stay consecutive.
        if (name == "Compute_StartFirePropagation")
            continue;
        text += "[COMPUTE" + std::to_string(entries++) + "]\nfunc=" + name + "\ntime=1\nstart=0\nopen=1\n";
    }
    // This holds only if exactly one name was skipped, so it fails if the fire function's name
    // changes or disappears from the table.
    EXPECT_EQ(entries, simFunction::FUNCTION_COUNT - 1);
    const std::string ini = (m_Temp.Path() / "SimFunctions.ini").string();
    std::ofstream(ini) << text;
    simFunction* functions = m_City->GetFunctions();
    functions->InitFromFile(ini.c_str());
    ASSERT_EQ(functions->GetEntryCount(), uint32_t(entries));
    for (uint32_t i = 0; i < functions->GetEntryCount(); ++i)
        functions->RunFunction(i);
    for (int32_t i = 0; i < simFunction::FUNCTION_COUNT; ++i)
        EXPECT_EQ(simFunction::GetUnboundRuns(i), 0) << simFunction::GetFunctionName(i);
    simFunction::UnbindAll();
}

TEST_F(simComputeFunctionsTest, HistoricSamplesPlayerOneAndTheCulturesAndTheYearResetsPlayerOne)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    simPlayer* one = players.GetPlayer(1);
    ASSERT_NE(one, nullptr);
    one->SetMoney(1234.0f);
    // Amounts are placed straight into the pending part of two series, while AddIncome books 11
    // through the normal path; the sample must take in both.
    one->GetIncomeSeries(2).m_Pending = 7.0f;
    one->GetExpenseSeries(0).m_Pending = 3.0f;
    one->AddIncome(1, 11.0f);
    simFakeBuilding& house = m_Town.AddHouse(5);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 0, 0, 0, 2});
    // Only the first of the two residents takes a job, so the employed sample (1) can be told from
    // the citizens sample (2). The mean of 30 and 50 is 40.
    Resident(5, &house, 30.0f)->TakeJob(Offer(work, m_Town.Path({1})));
    Resident(5, &house, 50.0f);
    ComputeHistoric();
    EXPECT_EQ(one->GetMoneyHistory().GetValues()[0], 1234.0f);
    EXPECT_EQ(one->GetIncomeHistory(2).GetValues()[0], 7.0f);
    EXPECT_EQ(one->GetIncomeHistory(2).m_Pending, 0.0f);
    EXPECT_EQ(one->GetIncomeTotalHistory().GetValues()[0], 18.0f) << "7 and the 11 booked since";
    EXPECT_EQ(one->GetExpenseTotalHistory().GetValues()[0], 3.0f);
    EXPECT_EQ(m_City->GetCultureSeries(0, 5).GetValues()[0], 1.0f) << "employed";
    EXPECT_EQ(m_City->GetCultureSeries(1, 5).GetValues()[0], 0.0f) << "entertained";
    EXPECT_EQ(m_City->GetCultureSeries(2, 5).GetValues()[0], 2.0f) << "citizens";
    EXPECT_EQ(m_City->GetCultureSeries(3, 5).GetValues()[0], 40.0f) << "mean satisfaction";
    // The yearly pass runs after the monthly sample has been checked, since it clears the booked
    // income that the total of 18 was drawn from.
    ComputeHistoricYear();
    EXPECT_EQ(one->GetIncome(1), 0.0f);
    EXPECT_EQ(one->GetIncomeTotal(), 0.0f);
}

TEST_F(simComputeFunctionsTest, TheTownHallWithoutItsScriptDoesNothing)
{
    // Forgetting the script first makes the outcome independent of earlier tests. The pass then
    // runs twice, so both the first call and a repeated one are covered; the test passes by
    // returning from them.
    simForgetTownHallScript();
    ComputeTownHall();
    ComputeTownHall();
    SUCCEED();
}

} // namespace
