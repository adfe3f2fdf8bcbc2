// Tests of the development tools on a fresh copy of the sample data folder: scriptrun runs the sample script
// project's InitGame and its processes, scriptc compiles the project, protolist lists the sample design set.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ToolsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("ToolsTest"));
        m_Root = m_Temp.Path();
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    void TearDown() override { m_Temp.Remove(); }

    vhRunResult Run(const char* program, std::vector<std::string> args, const fs::path& work)
    {
        args.insert(args.begin(), program);
        return vhRunProgram(args, work, m_Root);
    }

    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    vhTempFolder m_Temp;
    fs::path m_Root;
};

using ScriptrunTool = ToolsTest;
using ScriptcTool = ToolsTest;
using ProtolistTool = ToolsTest;

} // namespace

TEST_F(ScriptrunTool, RunsTheBaseScriptsAndTheSampleProjectsInitGameAndItsProcessToTheLastYear)
{
    const vhRunResult run = Run(VH_SCRIPTRUN, {"General/Script/Sample.spj"}, m_Root / "DATA");
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "cultures: 6\n")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "objectifs: population 20, argent 3000\n")) << run.m_Output;
    // The latent process takes one frame wait per year and ends after the fifth.
    EXPECT_TRUE(Has(run.m_Output, "annee 1: population 43\n")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "annee 5: population 55\n")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output, "annee 6")) << run.m_Output;
}

TEST_F(ScriptrunTool, FailuresAreReportedWithTheirExitCodes)
{
    struct Case
    {
        std::vector<std::string> m_Args;
        int m_Exit;
        const char* m_Error;
    };
    {
        std::ofstream(m_Root / "DATA" / "broken.scp") << "void f( { }\n";
        std::ofstream(m_Root / "DATA" / "broken.spj") << "broken.scp\r\n";
        // Runs that end on a fault of the interpreter: in the function run, and in a process it starts.
        std::ofstream(m_Root / "DATA" / "fault.scp")
            << "void Deep() { Deep(); }\nvoid Index() { s32 t[2]; s32 i = 2; t[i] = 1; }\n"
               "void Later() { WaitTrame(); Deep(); }\nvoid Starts() { AddLatent(\"Later\"); }\n";
        std::ofstream(m_Root / "DATA" / "fault.spj") << "fault.scp\r\n";
    }
    const Case cases[] = {
        {{}, 2, "usage: scriptrun project.spj"},
        {{"missing.spj"}, 1, "scriptrun: cannot read missing.spj"},
        {{"General/Script/Sample.spj", "NoSuchFunction"}, 1, "scriptrun: no script function NoSuchFunction"},
        {{"broken.spj"}, 1, "did not compile"},
        {{"fault.spj", "Index"},
         1,
         "scriptrun: 1 script run ended on an error; the last: Index: Script : indice de tableau hors limites (2, 0)"},
        {{"fault.spj", "Deep"}, 1, "scriptrun: 1 script run ended on an error; the last: Deep: Script : pile pleine"},
        {{"fault.spj", "Starts"},
         1,
         "scriptrun: 1 script run ended on an error; the last: Later: Script : pile pleine"},
    };
    for (const Case& c : cases)
    {
        const vhRunResult run = Run(VH_SCRIPTRUN, c.m_Args, m_Root / "DATA");
        EXPECT_EQ(run.m_Exit, c.m_Exit) << c.m_Error;
        EXPECT_TRUE(Has(run.m_Errors, c.m_Error)) << run.m_Errors;
    }
}

// The base scripts and the sample scenario call the runtime's built-ins (AddLatent, GetAppliTime) and the game's
// functions: scriptc declares them as the game and scriptrun do, so that they compile, given as a project or as
// their files in order.
TEST_F(ScriptcTool, CompilesTheBaseScriptsAndTheSampleScenarioWithTheRuntimesBuiltins)
{
    std::ofstream(m_Root / "DATA" / "all.spj")
        << "General\\Script\\Standard\\StandardBase.scp\r\nGeneral\\Script\\Standard\\Standard.scp\r\n"
           "General\\CodePure\\cultures.cpp\r\nGeneral\\CodePure\\simfunctions.cpp\r\n"
           "interface\\OverlayEditor.scp\r\nGeneral\\Script\\Sample\\Sample.scp\r\n";
    const std::vector<std::vector<std::string>> forms = {
        {"all.spj"},
        {"General/Script/Standard/StandardBase.scp", "General/Script/Standard/Standard.scp",
         "General/CodePure/cultures.cpp", "General/CodePure/simfunctions.cpp", "interface/OverlayEditor.scp",
         "General/Script/Sample/Sample.scp"},
    };
    for (const std::vector<std::string>& args : forms)
    {
        SCOPED_TRACE(args[0]);
        const vhRunResult run = Run(VH_SCRIPTC, args, m_Root / "DATA");
        EXPECT_EQ(run.m_Exit, 0) << run.m_Errors << run.m_Output;
        EXPECT_TRUE(Has(run.m_Output, "OP_NAME InitGame_R_void\n")) << run.m_Output;
        EXPECT_TRUE(Has(run.m_Output, "OP_CALL_NATIVE AddLatent")) << run.m_Output;
        EXPECT_FALSE(Has(run.m_Output, "inconnue")) << run.m_Output;
        EXPECT_FALSE(Has(run.m_Output, "never defined")) << run.m_Output;
    }
    const vhRunResult missing = Run(VH_SCRIPTC, {"missing.spj"}, m_Root / "DATA");
    EXPECT_EQ(missing.m_Exit, 1);
    EXPECT_TRUE(Has(missing.m_Errors, "scriptc: cannot read missing.spj")) << missing.m_Errors;
}

TEST_F(ProtolistTool, ListsTheTableFromTheDesignFolderAndTheIniPrototypesBesideIt)
{
    const vhRunResult run = Run(VH_PROTOLIST, {"DATA"}, m_Root);
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "86 prototypes in the table, from the design folder DESIGN:\n")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "    3 tree     birch ")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "   85 building villa ")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "Loaded from the INI design folders, outside the table:\n")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "   - building house_small_b ")) << run.m_Output;
    // The tool writes nothing: no cache appears in the data folder.
    EXPECT_FALSE(fs::exists(m_Root / "DATA" / "Prototype.dat"));
}

// A data folder without a cache has no table to list from it: the tool says so and fails.
TEST_F(ProtolistTool, AStartFromAMissingCacheListsNoTableAndFails)
{
    const vhRunResult run = Run(VH_PROTOLIST, {"DATA", "--cache"}, m_Root);
    EXPECT_EQ(run.m_Exit, 1);
    EXPECT_TRUE(Has(run.m_Output, "0 prototypes in the table, from the cache Prototype.dat:\n")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Errors, "protolist: no prototype in the table")) << run.m_Errors;
}

TEST_F(ProtolistTool, AFolderThatCannotBeEnteredOrAnUnknownOptionFails)
{
    const vhRunResult missing = Run(VH_PROTOLIST, {"NoSuchFolder"}, m_Root);
    EXPECT_EQ(missing.m_Exit, 1);
    EXPECT_TRUE(Has(missing.m_Errors, "protolist: cannot enter the data folder NoSuchFolder")) << missing.m_Errors;
    EXPECT_EQ(Run(VH_PROTOLIST, {"--no-such-option"}, m_Root).m_Exit, 2);
}
