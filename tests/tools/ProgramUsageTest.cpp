// Tests of every program's command line as a newcomer meets it: help on request, usage and exit code 2 on a
// wrong line, and a script project run from any folder.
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

class ProgramUsageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("ProgramUsageTest"));
        m_Root = m_Temp.Path();
        setenv("VH_MESSAGEBOX", "headless", 1);
        setenv("VH_WINDOW", "headless", 1);
    }
    void TearDown() override { m_Temp.Remove(); }

    vhRunResult Run(const char* program, std::vector<std::string> args, const fs::path& work)
    {
        args.insert(args.begin(), program);
        return vhRunProgram(args, work, m_Root);
    }

    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    static std::string LastLine(const std::string& text)
    {
        std::string trimmed = text;
        while (!trimmed.empty() && trimmed.back() == '\n')
            trimmed.pop_back();
        const size_t cut = trimmed.find_last_of('\n');
        return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
    }

    vhTempFolder m_Temp;
    fs::path m_Root;
};

struct Program
{
    const char* m_Name;
    const char* m_Path;
};

const Program kPrograms[] = {
    {"worlddemo", VH_WORLDDEMO}, {"Crateforge", VH_CRATEFORGE}, {"scriptc", VH_SCRIPTC},
    {"scriptrun", VH_SCRIPTRUN}, {"protolist", VH_PROTOLIST},   {"coredemo", VH_COREDEMO},
    {"mapmake", VH_MAPMAKE},     {"fntmake", VH_FNTMAKE},       {"texmake", VH_TEXMAKE},
    {"flockmake", VH_FLOCKMAKE}, {"assetmake", VH_ASSETMAKE},   {"mktree", VH_MKTREE},
};

} // namespace

TEST_F(ProgramUsageTest, EveryProgramAnswersARequestForHelpAndRefusesAnUnknownOption)
{
    for (const Program& program : kPrograms)
    {
        SCOPED_TRACE(program.m_Name);
        for (const char* help : {"--help", "-h"})
        {
            const vhRunResult run = Run(program.m_Path, {help}, m_Root);
            EXPECT_EQ(run.m_Exit, 0) << help << "\n" << run.m_Errors;
            EXPECT_TRUE(Has(run.m_Output, "usage:")) << help << "\n" << run.m_Output;
        }
        const vhRunResult wrong = Run(program.m_Path, {"--no-such-option"}, m_Root);
        EXPECT_EQ(wrong.m_Exit, 2) << wrong.m_Output << wrong.m_Errors;
        EXPECT_TRUE(Has(wrong.m_Errors, "usage:")) << wrong.m_Errors;
        EXPECT_FALSE(Has(wrong.m_Output, "usage:")) << wrong.m_Output;
    }
}

// The sample scenario's names are relative to its project's folder and the base scripts are found in the data
// folder above it: run from the repository's root, from the data folder or from the root of the disk, the
// project gives the same run.
TEST_F(ProgramUsageTest, TheSampleProjectRunsFromAnyFolder)
{
    fs::copy(VH_DATA_DIR, m_Root / "data", fs::copy_options::recursive);
    const fs::path project = m_Root / "data" / "General" / "Script" / "Sample.spj";
    struct Case
    {
        const char* m_From;
        fs::path m_Work;
        std::string m_Project;
    };
    const Case cases[] = {
        {"the repository root", m_Root, "data/General/Script/Sample.spj"},
        {"the data folder", m_Root / "data", "General/Script/Sample.spj"},
        {"the data folder, with backslashes", m_Root / "data", "General\\Script\\Sample.spj"},
        {"the root of the disk", "/", project.string()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_From);
        const vhRunResult run = Run(VH_SCRIPTRUN, {c.m_Project}, c.m_Work);
        EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
        EXPECT_EQ(LastLine(run.m_Output), "annee 5: population 55") << run.m_Output;
        // scriptc finds the same scenario file (whether it compiles without the base scripts is its own test).
        const vhRunResult compiled = Run(VH_SCRIPTC, {c.m_Project}, c.m_Work);
        EXPECT_FALSE(Has(compiled.m_Errors, "cannot")) << compiled.m_Errors;
        EXPECT_TRUE(Has(compiled.m_Output, "Sample.scp\n")) << compiled.m_Output;
    }
}

TEST_F(ProgramUsageTest, AProjectNamingAMissingFileFailsWithThatNameBeforeRunningAnything)
{
    fs::create_directories(m_Root / "data" / "scripts");
    std::ofstream(m_Root / "data" / "scripts" / "hello.scp") << "void InitGame() { }\n";
    std::ofstream(m_Root / "data" / "scripts" / "broken.spj") << "scripts\\hello.scp\r\nscripts\\nowhere.scp\r\n";
    for (const char* tool : {VH_SCRIPTRUN, VH_SCRIPTC})
    {
        SCOPED_TRACE(tool);
        const vhRunResult run = Run(tool, {"data/scripts/broken.spj"}, m_Root);
        EXPECT_EQ(run.m_Exit, 1);
        EXPECT_TRUE(Has(run.m_Errors, "scripts\\nowhere.scp")) << run.m_Errors;
        EXPECT_TRUE(Has(run.m_Errors, "No such file or directory")) << run.m_Errors;
        EXPECT_TRUE(run.m_Output.empty()) << run.m_Output;
    }
}
