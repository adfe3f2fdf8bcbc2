// Tests of the formula scripts' counts of citizens: by the player owning their home, by culture, with and without a
// job or a leisure place, and the unemployment shares.
#include "entBase.h"
#include "genFunctionsScript.h"
#include "qkMem.h"
#include "qscRuntime.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// Checks the citizen counts that scripts can ask for against a hand-made population of five.
// Citizen adds one person to the manager, and Result compiles a single call into a function that
// stores its value in a script global, then reads that global back. The homes and the workplace
// are members of the fixture because citizens are given pointers to them, and so they outlive the
// manager local to the test.
class genFuncScriptCensusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        m_Homes[0].SetPlayerID(0);
        m_Homes[1].SetPlayerID(1);
    }
    void TearDown() override { qscShutdown(); }
    // T is int32_t for counts and float for shares; it picks both the global assigned to and the
    // type it is read back as.
    template <typename T> T Result(const std::string& call)
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        // Both globals are declared with the first call, whichever type it has, since later calls
        // in the same runtime may use either.
        const std::string globals = m_Cases == 1 ? "s32 g_Value;\nf32 g_Float;\n" : "";
        const bool integer = std::is_same_v<T, int32_t>;
        const std::string text =
            globals + "void " + name + "() { " + (integer ? "g_Value" : "g_Float") + " = " + call + "; }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        EXPECT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
        const int32_t index = m_Runtime->m_Globals.FindGlobal(integer ? "g_Value" : "g_Float");
        // -12345 matches no expected value, so a missing global cannot pass as a result.
        return index >= 0 ? *static_cast<const T*>(m_Runtime->m_Globals.GetStorage(index)) : T(-12345);
    }
    // A citizen of the culture at the player's home (-1: none), with a job and a leisure place or not.
    void Citizen(simCitoyenManager& manager, int32_t culture, int32_t home, bool job, bool leisure)
    {
        simCitoyen* citizen = manager.CreateCitizen(culture);
        if (home >= 0)
            citizen->SetHome(&m_Homes[home]);
        if (job)
            citizen->SetPlace(simSLOT_JOB, &m_Work, 50.0f);
        if (leisure)
            citizen->SetPlace(simSLOT_ENTERTAINMENT, &m_Work, 20.0f);
        manager.AddCitizen(citizen);
    }

    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
    // The index is also the owning player's number, set in SetUp.
    entBase m_Homes[2];
    entBase m_Work;
};

} // namespace

TEST_F(genFuncScriptCensusTest, TheCitizensAreCountedByPlayerCultureAndEmployment)
{
    // Asked before the manager below is constructed: the counts must then give 0 instead of
    // failing.
    EXPECT_EQ(Result<int32_t>("ComputeTotalUnworkersGlobal()"), 0) << "no citizen manager";
    EXPECT_EQ(Result<float>("ComputeTotalUnWorkersPercent()"), 0.0f);
    simCitoyenManager manager;
    // Culture, home's player, job, leisure.
    Citizen(manager, 0, 0, true, true);
    Citizen(manager, 0, 0, false, false);
    Citizen(manager, 2, 0, true, false);
    Citizen(manager, 2, 1, false, false);
    // With no home this citizen belongs to no player, but still counts by culture and in the
    // overall shares.
    Citizen(manager, 5, -1, true, false);
    // Player 0 owns the homes of the first three citizens and player 1 that of the fourth. The
    // jobless are the second and the fourth, which gives 2 in all and 1 in culture 2.
    const struct
    {
        const char* m_Call;
        int32_t m_Value;
    } integers[] = {
        {"ComputeCitoyensCountByPlayer(0)", 3},
        {"ComputeCitoyensCountByPlayer(1)", 1},
        {"ComputeCitoyensCountByPlayer(2)", 0},
        {"ComputeCitoyensCountByPlayerCulture(0, 2)", 1},
        {"ComputeCitoyensCountByPlayerCulture(0, 0)", 2},
        {"ComputeCitoyensCountByPlayerCulture(0, 7)", 0},
        {"ComputeTotalCitoyensByCulture(2)", 2},
        {"ComputeTotalWorkersByCulture(0)", 1},
        {"ComputeTotalHobbiesByCulture(0)", 1},
        {"ComputeTotalUnworkersByCulture(2)", 1},
        {"ComputeTotalUnworkersByCulture(5)", 0},
        {"ComputeTotalUnworkersGlobal()", 2},
        // The first player's three citizens less the two without a job.
        {"ComputeTotalWorkersGlobal()", 1},
    };
    for (const auto& row : integers)
        EXPECT_EQ(Result<int32_t>(row.m_Call), row.m_Value) << row.m_Call;
    // Two jobless of five citizens make 40 percent, and the workers' share is the rest, 60. The
    // shares by culture are compared with the manager's own figure, so script and manager have to
    // agree.
    const struct
    {
        const char* m_Call;
        float m_Value;
    } reals[] = {{"ComputeTotalUnWorkersPercent()", 40.0f},
                 {"ComputeTotalWorkersPercent()", 60.0f},
                 {"ComputeTotalUnWorkersPercentByCulture(2)", manager.GetJoblessPercentOfCulture(2)},
                 {"ComputeTotalWorkersPercentByCulture(2)", 100.0f - manager.GetJoblessPercentOfCulture(2)}};
    for (const auto& row : reals)
        EXPECT_FLOAT_EQ(Result<float>(row.m_Call), row.m_Value) << row.m_Call;
    // Here the expected count comes from the C++ function, so the script's answer is held to the
    // same rule for who is employed.
    EXPECT_EQ(Result<int32_t>("ComputeTotalWorkersByCulture(2)"), simCountEmployedOfCulture(2));
}
