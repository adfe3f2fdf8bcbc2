// Tests of the sample data folder: the start-up files read with the library's own readers.
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkInstruction.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The fixtures folder is tests/fixtures of the source tree, which need not exist; data/ is beside tests/.
std::string DataFolder()
{
    const std::filesystem::path fixtures(VH_FIXTURES_DIR);
    return (fixtures.parent_path().parent_path() / "data").string();
}
const std::string s_DataFolder = DataFolder();

// The framework's resolver finds included files by name in the data folder.
void ResolveInData(const qkString& includeName, qkString& outPath)
{
    outPath = (s_DataFolder + "/" + includeName.c_str()).c_str();
}

void ExpectGlobalSettings(qkINI& ini)
{
    EXPECT_FALSE(ini.GetBool("DEBUG_GLOBAL", "ShowLoadingTime", true));
    EXPECT_EQ(ini.GetInt("Overlay", "PageTextureWidth", 0), 2048);
    EXPECT_EQ(ini.GetInt("overlay", "PageTextureHeight", 0), 1024);
    EXPECT_EQ(ini.GetInt("Overlay", "MaxTexture", 0), 200);
    EXPECT_EQ(ini.GetInt("SCREENSHOT_HIGHRES", "Scale", 0), 6);
    ASSERT_TRUE(ini.GetValue("DISPLAY_PARAM", "LANGUAGE", "none"));
    EXPECT_STREQ(ini.GetCurrentValue().c_str(), "uk");
    EXPECT_FALSE(ini.GetBool("PROTOTYPE_DAT", "Use", true));
    // The included file answers for its sections, and [#DEFAULT] for the speeds no section gives.
    EXPECT_TRUE(ini.GetBool("PUPPET_VISU", "ShadowOn", false));
    EXPECT_FLOAT_EQ(ini.GetFloat("PUPPET_VISU", "SpeedAlarm_1", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("PUPPET_VISU", "SpeedGoIn_1", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("PUPPET_VISU", "SpeedWander_2", 0.0f), 0.5f);
    EXPECT_EQ(ini.GetInt("PUPPET_alarm", "AlarmTimeLength", 0), 5000);
    EXPECT_EQ(ini.GetInt("PUPPET_BEHAVIOR", "DelayToExit", 0), 10000);
    EXPECT_EQ(ini.GetIncludeCount(), 1u);
}

} // namespace

TEST(qkSampleData, TheGlobalSettingsLoadWithTheirIncludedFile)
{
    qkMemReportCatcher catcher({qkERR_FAILED, qkERR_TRACE, qkERR_WARNING});
    qkINI plain;
    ASSERT_TRUE(plain.Load(qkString((s_DataFolder + "/DefaultGlobal.INI").c_str()), /*keepOrder=*/true,
                           /*buildInheritance=*/true));
    ExpectGlobalSettings(plain);

    qkINI resolved;
    ASSERT_TRUE(
        resolved.LoadWithResolver(qkString((s_DataFolder + "/DefaultGlobal.INI").c_str()), ResolveInData, true));
    ExpectGlobalSettings(resolved);
    EXPECT_EQ(catcher.Count(), 0u);
}

TEST(qkSampleData, TheStartUpInstructionsRunWithoutError)
{
    if (qkInstruction::Get() == nullptr)
        InitDecodeInstruction();
    qkMemReportCatcher catcher({qkERR_FAILED, qkERR_TRACE, qkERR_WARNING});
    const size_t folders = qkGetSearchFolders().size();
    EXPECT_TRUE(qkInstruction::Get()->ExecuteFile(qkString((s_DataFolder + "/start.ini").c_str())));
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Code, qkERR_TRACE);
    EXPECT_EQ(catcher.Last().m_Message, "Varnholm: running the start-up instructions ");
    ASSERT_EQ(qkGetSearchFolders().size(), folders + 1);
    EXPECT_STREQ(qkGetSearchFolders().back().c_str(), "../Data");
    qkGetSearchFolders().pop_back();
}
