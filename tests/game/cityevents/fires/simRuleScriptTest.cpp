// Tests of the city rules' script functions called from a compiled script: the variation and watch setters, the
// calendar's SetMonthYear, and the script function that the watch runs by name when an upset ends.
#include "fwkTestSupport.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simCityVar.h"
#include "simRuleHooks.h"
#include "simSimulationController.h"
#include "simTimeModule.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture that compiles a small script and runs it against a city and a calendar of its own. The
// script is given neither of them, so both have to exist while it runs.
class simRuleScriptTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Runtime = &qscInit();
        // The functions are registered before any script is compiled, since the scripts in Run
        // call them by name.
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override
    {
        // The steps of SetUp are undone in reverse order, and m_Runtime must not be used after
        // this call.
        qscShutdown();
        fwkFolderTest::TearDown();
    }
    // Wraps the body in a function Rules, compiles the text, looks the function up by name and
    // runs it. The text always defines CityLevelReturnsToOK too; its factor of 7.0 is a mark that
    // tells whether it ran. A failed ASSERT here leaves only Run, and the test that called it goes
    // on.
    void Run(const std::string& body)
    {
        const std::string text = "void Rules()\n{\n" + body +
                                 "}\nvoid CityLevelReturnsToOK()\n{\n"
                                 "    SetCataGlobalFactor(7.0);\n}\n";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\rules.scp", text.c_str(), uint32_t(text.size())));
        const int32_t function = m_Runtime->m_Runner.FindFunctionByTypeNames("Rules", qkVString());
        ASSERT_GE(function, 0);
        m_Runtime->m_Runner.ExecFunction(function);
    }

    // The table is made first and the hooks kept next, so that what a test fills goes back when it ends.
    simRuleHooks& m_Rules = simGetRuleHooks();
    vhKeptHooks m_Kept;
    qscRuntime* m_Runtime = nullptr;
    simCity m_City;
    simTimeModule m_Calendar{nullptr};
};

TEST_F(simRuleScriptTest, TheSettersStoreTheirArgumentsAndRefuseLevelsOutsideTheirArrays)
{
    // Two of these calls are meant to be refused, level 10 and state 0, and each must leave one
    // report. The others each store a value that differs from the rest of their group, so swapped
    // arguments would show.
    Run("    SetVariationDate(100, 900);\n    SetVariationDifficulty(2);\n    SetVariationSecurity(1, 2);\n"
        "    SetVariationSerenity(3, 4);\n    SetVariationLeisure(5, 6);\n    SetVariationHealth(7, 8);\n"
        "    SetCityLevelPercentil(35);\n    SetUpsetMaxCityLevel(6);\n    SetUpsetWaitPeriodByLevel(12, 3);\n"
        "    SetUpsetWaitPeriodByLevel(12, 10);\n    SetUpsetDelayByLevel(4, 9);\n    SetUpsetTaxImpact(0.25, 2);\n"
        "    SetUpsetTaxImpact(0.25, 0);\n    SetCataGlobalFactor(1.5);\n    SetWaterSecurityFeelingLevel(4);\n"
        "    SetMonthYear(13, 2010);\n");
    const simCityVar& var = *m_City.GetCityVar();
    EXPECT_EQ(var.m_VariationStart, 100);
    EXPECT_EQ(var.m_VariationEnd, 900);
    EXPECT_EQ(var.m_VariationMode, 2);
    EXPECT_EQ(var.m_First[0], 1);
    EXPECT_EQ(var.m_Second[3], 8);
    EXPECT_EQ(var.m_LevelPercentile, 35);
    EXPECT_EQ(var.m_MaxWatchedLevel, 6);
    // Waits and delays pass from seconds to milliseconds: 12 becomes 12000 and 4 becomes 4000.
    EXPECT_EQ(var.m_WaitPeriod[3], 12000);
    EXPECT_EQ(var.m_Delay[9], 4000);
    EXPECT_FLOAT_EQ(var.m_TaxImpact[2], 0.25f);
    EXPECT_FLOAT_EQ(var.m_TaxImpact[0], 1.0f);
    EXPECT_FLOAT_EQ(var.m_CataGlobalFactor, 1.5f);
    EXPECT_EQ(var.m_SecurityFeelingLevel, 4);
    // Month 13 does not exist; the calendar stands at month 0 afterwards, and the year is the one
    // given, not the next.
    EXPECT_EQ(m_Calendar.GetMonth(), 0);
    EXPECT_EQ(m_Calendar.GetYear(), 2010);
    EXPECT_EQ(m_Reports.CountContaining("Level must be beetween 0 and 8"), 1u);
    EXPECT_EQ(m_Reports.CountContaining("_State must be beetween 1 and 4"), 1u);
}

TEST_F(simRuleScriptTest, TheEndOfAnUpsetRunsCityLevelReturnsToOK)
{
    // The body is empty, since this run is only there to compile the text and make
    // CityLevelReturnsToOK known to the runner.
    Run("");
    simSimulationController controller;
    // Ignite fills the hook that runs script functions, so it has to come before the upset ends.
    controller.Ignite("");
    simCityVar& var = *m_City.GetCityVar();
    var.UpdateCityLevel(3, false, 1000, 0);
    // The state is set to 2 by hand so that the call with 0 is a change, because it is the end of
    // an upset that runs the script function.
    var.m_UpsetState = 2;
    var.SetUpsetState(0);
    // The 7.0 has come the whole way: SetUpsetState calls the hook with the name, the runner finds
    // the compiled function, and that calls SetCataGlobalFactor on this city.
    EXPECT_FLOAT_EQ(var.m_CataGlobalFactor, 7.0f) << "the script function of that name ran";
    controller.Shutdown();
    // Shutdown takes the hook out again, so nothing can call into a controller that is gone.
    EXPECT_FALSE(simGetRuleHooks().m_RunScriptFunction.IsFilled());
}

} // namespace
