// Tests that the scripts of the data folder and of the test fixtures compile to the same bytes as the stored
// compiled files: the compiler may grow faster, never different.
#include "fwkTestSupport.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscProjectFiles.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Quiet(const char*, int32_t, const char*) {}

class simScriptBytesTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Runtime = &qscInit();
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
        DeclareWidgetFunctions();
        DeclareScenarioFunctions();
        m_Runtime->m_Compiler.SetWarningHandler(Quiet);
    }
    // The one widget function the standard scripts call (the console's lines), declared as the overlay declares
    // it; the compile needs its declaration only.
    void DeclareWidgetFunctions()
    {
        ASSERT_GE(m_Runtime->m_Functions.DeclareFunction("PrintConsole", "s32", qkVString{"qkString"}, 0, -1), 0);
    }
    void DeclareScenarioFunctions()
    {
        // The game functions the sample scenario calls beyond the city's, declared as the game declares them.
        const struct
        {
            const char* m_Name;
            qkVString m_Arguments;
        } game[] = {{"SetKeyTitle", {"qkString"}},
                    {"MessageUserPause", {"qkString"}},
                    {"LightMessage", {"qkString", "qkString", "s32", "s32"}},
                    {"SetObjective", {"s32", "qkString"}},
                    {"ExecEverySec", {"qkString", "s32"}},
                    {"SetObjectiveSucceed", {"s32"}},
                    {"StopFunction", {"qkString"}},
                    {"ShowStartGame", {"qkString"}},
                    {"ShowWidget", {"qkString"}},
                    {"HideWidget", {"qkString"}},
                    {"AddForbiddenProto", {"qkString"}},
                    {"SetTreasure", {"s32"}},
                    {"SetMissionID", {"s32", "s32"}},
                    {"ForceCityHallConstruction", {"s32"}},
                    {"ExecInFewSec", {"qkString", "s32"}},
                    {"SetCutsceneMode", {"s32"}},
                    {"SetCutsceneBlackBorders", {"s32"}},
                    {"SetCutsceneBlackFade", {"s32"}},
                    {"SetCutsceneScreenText", {"qkString", "f32"}},
                    {"SetPosWidgetTarget", {"qkString", "qkString", "s32"}},
                    {"BlocAllInterfaceExceptWidget", {"qkString"}},
                    {"StopBlocAllInterface", {}},
                    {"GetPopulation", {}},
                    {"PlayerVictory", {"qkString", "s32"}}};
        for (const auto& function : game)
            ASSERT_GE(m_Runtime->m_Functions.DeclareFunction(function.m_Name, "s32", function.m_Arguments, 0, -1), 0);
        ASSERT_GE(
            m_Runtime->m_Functions.DeclareFunction("GetPropertyPlayerF32", "f32", qkVString{"qkString", "s32"}, 0, -1),
            0);
    }
    void TearDown() override
    {
        qscShutdown();
        fwkFolderTest::TearDown();
    }

    // Compiles the files as one project, each under a name of its own folder rather than of this machine's
    // disk, so that the debug block's file names are the same wherever the test runs.
    // A file compiled apart from its project may name what another file declares: only the project's compile
    // must be clean, but either gives the same bytes every time.
    void CompileProject(const std::vector<fs::path>& files, bool clean)
    {
        qscCompilator& compiler = m_Runtime->m_Compiler;
        compiler.BeginProject();
        for (const fs::path& file : files)
        {
            const Bytes text = ReadBytes(file);
            const std::string name = "c:\\scripts\\" + file.filename().string();
            const bool compiled = compiler.CompileText(name.c_str(), reinterpret_cast<const char*>(text.data()),
                                                       static_cast<uint32_t>(text.size()));
            EXPECT_TRUE(compiled || !clean) << name;
        }
        compiler.EndProject();
    }

    // The compiled file, with its debug block, against the stored one; a differing file is kept in the
    // temporary folder and named in the failure, so that the two can be compared.
    void ExpectStoredBytes(const std::string& stored)
    {
        const fs::path written = m_Folder / (stored + ".scb");
        ASSERT_TRUE(m_Runtime->m_Compiler.WriteCompiled(written.string().c_str(), true));
        const Bytes actual = ReadBytes(written);
        const fs::path expectedPath =
            fs::path(VH_SOURCE_DIR) / "tests" / "fixtures" / "script" / "compiled" / (stored + ".scb");
        const Bytes expected = ReadBytes(expectedPath);
        if (!expected.empty() && actual == expected)
            return;
        const fs::path kept = fs::temp_directory_path() / ("simScriptBytesTest_" + stored + ".scb");
        fs::copy_file(written, kept, fs::copy_options::overwrite_existing);
        const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
        ADD_FAILURE() << stored << ": " << actual.size() << " bytes against " << expected.size()
                      << ", first difference at byte " << (differ.first - actual.begin()) << "; the new file is "
                      << kept;
    }

    qscRuntime* m_Runtime = nullptr;
};

// The base scripts and the sample scenario compile as the game compiles them: the base scripts in their order, then
// the scenario project's files.
TEST_F(simScriptBytesTest, TheBaseScriptsAndTheSampleProjectCompileToTheStoredBytes)
{
    const fs::path data = VH_DATA_DIR;
    std::vector<fs::path> files;
    for (const char* base :
         {"General/Script/Standard/StandardBase.scp", "General/Script/Standard/Standard.scp",
          "General/CodePure/cultures.cpp", "General/CodePure/simfunctions.cpp", "interface/OverlayEditor.scp"})
        files.push_back(data / base);
    qkVString listed;
    qkString error;
    ASSERT_TRUE(qscProjectFiles::Read((data / "General" / "Script" / "Sample.spj").string().c_str(), listed, error))
        << error.c_str();
    ASSERT_FALSE(listed.empty());
    for (const qkString& file : listed)
        files.emplace_back(file.c_str());
    CompileProject(files, true);
    EXPECT_FALSE(m_Runtime->m_Compiler.HasErrors());
    ExpectStoredBytes("project");
}

// Every script of the data folder, the project's and any other, each compiled alone.
TEST_F(simScriptBytesTest, EveryScriptOfTheDataAndFixturesCompilesToTheStoredBytes)
{
    std::vector<fs::path> files;
    // The formula scripts of the code-pure folder end in ".cpp", the others in ".scp".
    for (const fs::path& folder : {fs::path(VH_DATA_DIR) / "General", fs::path(VH_DATA_DIR) / "interface",
                                   fs::path(VH_SOURCE_DIR) / "tests" / "fixtures"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".scp" ||
                 (entry.path().extension() == ".cpp" && entry.path().parent_path().filename() == "CodePure")))
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 6u);
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        qscShutdown();
        m_Runtime = &qscInit();
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
        // The fixtures compile on the city's functions alone, the data's scripts as the game declares them.
        if (file.string().rfind(VH_DATA_DIR, 0) == 0)
            DeclareWidgetFunctions();
        if (file.stem() == "Sample")
            DeclareScenarioFunctions();
        m_Runtime->m_Compiler.SetWarningHandler(Quiet);
        m_Runtime->m_Compiler.SetErrorHandler(Quiet);
        CompileProject({file}, false);
        ExpectStoredBytes(file.stem().string());
    }
}

} // namespace
