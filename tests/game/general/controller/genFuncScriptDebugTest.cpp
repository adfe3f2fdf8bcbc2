// Tests of the scripts' debug output: the trace formatter, the trace lines on screen, the text buffer and its
// log files (only a bare name, only on request), and the sound functions on a started sound engine.
#include "genFuncScriptDebug.h"
#include "fwkGlobalSettings.h"
#include "genFunctionsScript.h"
#include "genModuleScript.h"
#include "genSoundTestWorld.h"
#include "genTraceFormat.h"
#include "qgScreenMessages.h"
#include "qkINI.h"
#include "qsSoundDatabase.h"
#include "qsSoundWave.h"
#include "qscRuntime.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// A clock the test moves.
class TestClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_Now; }
    static inline uint64_t s_Now = 0;
};

class genFuncScriptDebugTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        ASSERT_TRUE(m_Temp.Make("scriptdebug"));
        genSetScriptLogFolder((m_Temp.Path() / "logs").string().c_str());
        m_Settings.Parse(qkString("[DEBUG_GLOBAL]\nScriptLogs=1\n"), false);
        m_KeptSettings = fwkGetGlobalSettings();
        fwkSetGlobalSettings(&m_Settings);
    }
    void TearDown() override
    {
        fwkSetGlobalSettings(m_KeptSettings);
        genSetScriptLogFolder(nullptr);
        qscShutdown();
    }
    void Run(const std::string& body, const std::string& globals = "")
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    int32_t Global(const char* name) const
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -1;
    }
    std::string Read(const char* name) const
    {
        std::ifstream file(m_Temp.Path() / "logs" / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    size_t LogCount() const
    {
        std::error_code error;
        size_t count = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(m_Temp.Path(), error);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            count += it->is_regular_file() ? 1 : 0;
        return count;
    }

    vhTempFolder m_Temp;
    qkINI m_Settings;
    qkINI* m_KeptSettings = nullptr;
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
    genModuleScript m_Script{nullptr};
};

} // namespace

// Only %f, %e and %g with flags, width and precision, and %%, one conversion per number; anything else is shown
// as written.
TEST(genTraceFormat, OnlyFloatingConversionsOnePerNumberAreFormatted)
{
    const float numbers[5] = {12.345f, 7.0f, -1.5f, 1e30f, 0.25f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* m_Format;
        int32_t m_Count;
        bool m_Formatted;
        const char* m_Out;
    } rows[] = {
        {"Population %.2f", 1, true, "Population 12.35"},
        {"%f %e", 2, true, "12.345000 7.000000e+00"},
        {"%+08.2f|%-6.1g|%g", 3, true, "+0012.35|7     |-1.5"},
        {"100%% of %g", 1, true, "100% of 12.345"},
        {"no numbers", 0, true, "no numbers"},
        {"50%%", 0, true, "50%"},
        {"%d", 1, false, "%d"},
        {"%s", 1, false, "%s"},
        {"%f and %f", 1, false, "%f and %f"},
        {"%f", 2, false, "%f"},
        {"%*f", 1, false, "%*f"},
        {"%100f", 1, false, "%100f"},
        {"%.100f", 1, false, "%.100f"},
        {"%n", 1, false, "%n"},
        {"ends in %", 0, false, "ends in %"},
        {"%lf", 1, false, "%lf"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Format);
        std::string out;
        EXPECT_EQ(genFormatTrace(row.m_Format, numbers, row.m_Count, out), row.m_Formatted);
        EXPECT_EQ(out, row.m_Out);
    }
    std::string out;
    EXPECT_TRUE(genFormatTrace("%f", &nan, 1, out));
    EXPECT_EQ(out, "nan");
    // Five of the widest numbers and a long text stay within 1024 characters.
    const float wide[5] = {3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f, 3.4e38f};
    const std::string longFormat = std::string(600, 'x') + "%99.99f%99.99f%99.99f%99.99f%99.99f";
    EXPECT_TRUE(genFormatTrace(longFormat.c_str(), wide, 5, out));
    EXPECT_EQ(out.size(), genTRACE_MAX_LENGTH);
}

// A trace line shows for its seconds; of twenty-one lines in a row the screen keeps the last twenty.
TEST_F(genFuncScriptDebugTest, TraceLinesShowForTheirSecondsAndTheScreenKeepsTwenty)
{
    TestClock::s_Now = 0;
    qgScreenMessages messages(std::make_unique<TestClock>());
    Run("TracePrint1(\"value %.1f\", 3, 2.25);");
    EXPECT_EQ(messages.GetLine(0), qkString("value 2.2"));
    EXPECT_EQ(messages.GetExpiry(0) - messages.Now(), 3000);
    Run("TracePrint2(\"%d\", 1, 1.0, 2.0);");
    EXPECT_EQ(messages.GetLine(1), qkString("%d"));
    for (int i = 0; i < 21; ++i)
        Run("TracePrint0(\"line " + std::to_string(i) + "\", 5);");
    // The ring's twenty lines are lines 1 to 20; line 0 was the oldest and gave its place.
    for (uint32_t slot = 0; slot < qgScreenMessages::s_LineCount; ++slot)
        EXPECT_NE(messages.GetLine(slot), qkString("line 0")) << slot;
}

// The buffer holds each text and a line feed; the log is written only for a bare name and only on request.
TEST_F(genFuncScriptDebugTest, TheTextBufferIsWrittenOnlyToABareNameOfTheLogFolder)
{
    Run("TxtClearToFile(); TxtAddToFile(\"first\"); TxtAddToFile(\"second\"); TxtPrintFile(\"run_1\");");
    EXPECT_EQ(Read("run_1.txt"), "first\nsecond\n");
    EXPECT_EQ(m_Script.GetTextBuffer(), qkString("first\nsecond\n"));

    const char* const refused[] = {"../x",
                                   "/var/abs",
                                   "",
                                   "a.txt",
                                   "..",
                                   "a\\\\b",
                                   "name with space",
                                   "0123456789012345678901234567890123456789012345678901234567890123456789"};
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        Run(std::string("TxtPrintFile(\"") + name + "\");");
        EXPECT_FALSE(genIsScriptLogName(name));
    }
    EXPECT_EQ(LogCount(), 1u);
    EXPECT_TRUE(genIsScriptLogName(std::string(64, 'a').c_str()));
    EXPECT_FALSE(genIsScriptLogName(std::string(65, 'a').c_str()));

    // Without the debug setting nothing is written.
    m_Settings.Parse(qkString("[DEBUG_GLOBAL]\nScriptLogs=0\n"), false);
    Run("TxtPrintFile(\"off\");");
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "logs" / "off.txt"));
    // A buffer above 1 MiB is not written.
    m_Settings.Parse(qkString("[DEBUG_GLOBAL]\nScriptLogs=1\n"), false);
    m_Script.GetTextBuffer() = qkString(std::string(genSCRIPT_LOG_MAX_BYTES + 1, 'x').c_str());
    Run("TxtPrintFile(\"big\");");
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "logs" / "big.txt"));
    Run("TxtClearToFile();");
    EXPECT_TRUE(m_Script.GetTextBuffer().IsEmpty());
}

// The sound functions on a started engine: the music switch, a missing stream title, fades of any handle.
TEST_F(genFuncScriptDebugTest, TheSoundFunctionsPlayOnTheEngine)
{
    genSoundTestWorld world;
    genModuleSound& sound = world.Module();
    const std::string globals = "s32 g_Handle;\ns32 g_Missing;\n";
    Run("ActivateMusic(0); SelectMusicTitle(\"menu_a\");", globals);
    EXPECT_EQ(sound.GetCurrentTitle(), qkString("MENU_A"));
    EXPECT_FALSE(sound.IsSoundPlaying(sound.GetCurrentMusic()));
    Run("ActivateMusic(1);");
    EXPECT_TRUE(sound.IsSoundPlaying(sound.GetCurrentMusic()));

    Run("g_Handle = SND_StreamPlay(\"MENU_B\"); g_Missing = SND_StreamPlay(\"NOT_THERE\");");
    EXPECT_TRUE(sound.IsSoundValid(Global("g_Handle")));
    EXPECT_EQ(Global("g_Missing"), -1);
    Run("g_Missing = SND_StreamPlay(\"\");");
    EXPECT_EQ(Global("g_Missing"), -1);
    Run("SND_StreamStart();");
    // Handles outside the 200 slots, and fades of any time, do nothing harmful.
    Run("SND_StreamFade(199, 0, 50, 1.5); SND_StreamFade(200, 0, 50, 1.5); SND_StreamFade(65535, 0, 50, 1.0);"
        "SND_StreamFadeAndStop(-1, 0, 0, 1000000000.0); SND_StreamFadeAll(0, 40, 0.5);"
        "SND_StreamFadeAllAndStop(0, 0, -3.0);");
    Run("SetVolumeRatioMusic(50);");
    EXPECT_EQ(sound.GetMasterVolume(), 50);
    Run("ActivateMusic(0); PlaySound(\"AMB_SHORT\");");
    EXPECT_FALSE(sound.IsSoundOn());
}

// The fade times: whole seconds in milliseconds, NaN and short or negative times 0, long ones held in 32 bits.
TEST(genModuleSoundFade, TheFadeTimeIsWholeSecondsInMilliseconds)
{
    const struct
    {
        float m_Seconds;
        int32_t m_Ms;
    } rows[] = {{0.5f, 0},
                {1.5f, 1000},
                {2.0f, 2000},
                {-3.0f, 0},
                {std::numeric_limits<float>::quiet_NaN(), 0},
                {3.0e9f, 2147483000},
                {std::numeric_limits<float>::infinity(), 2147483000}};
    for (const auto& row : rows)
        EXPECT_EQ(genModuleSound::FadeMilliseconds(row.m_Seconds), row.m_Ms) << row.m_Seconds;
}
