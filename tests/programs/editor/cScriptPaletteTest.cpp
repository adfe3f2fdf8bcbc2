// Tests of the script palette: its lists filled from the script module, the run-at-load and compiled-list
// buttons, a project selected twice, scripts added and removed with the file dialog answered, and the
// simulation's debugging buttons.
#include "cScriptPalette.h"
#include "genModuleScript.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfFile.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkVector.h"
#include "simEventScript.h"
#include "simObjectifManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A program folder beside a data folder whose script folder holds the projects Harbour (two scripts) and Town
// (one), on the headless desktop, with the script module listing them.
class cScriptPaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("scriptpalette"));
        m_Scripts = m_Folder.Path() / "DATA" / "General" / "Script";
        std::filesystem::create_directories(m_Scripts / "Harbour");
        std::filesystem::create_directories(m_Folder.Path() / "program");
        Write(m_Scripts / "Harbour.spj", "Harbour\\Harbour.scp\nHarbour\\Docks.scp\n");
        Write(m_Scripts / "Harbour" / "Harbour.scp", "void InitGame() {}\n");
        Write(m_Scripts / "Harbour" / "Docks.scp", "s32 g_Docks;\n");
        Write(m_Scripts / "Town.spj", "Town.scp\n");
        m_Previous = pfGetCurrentFolder();
        ASSERT_TRUE(pfSetCurrentFolder((m_Folder.Path() / "program").c_str()));
        m_PreviousWarning = qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", Told});
        s_Told = 0;
        m_Script.Reset();
        pfDesktopFileDialog::ClearAnswers();
    }
    void TearDown() override
    {
        pfDesktopFileDialog::ClearAnswers();
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", m_PreviousWarning});
        pfSetCurrentFolder(m_Previous.c_str());
        m_Folder.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    static void Write(const std::filesystem::path& path, const char* text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> Lines(const pfDesktopListBox& list)
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < list.GetCount(); ++i)
            lines.push_back(list.GetString(i));
        return lines;
    }
    static bool Told(const qkErrorInfo&)
    {
        ++s_Told;
        return false;
    }

    static inline int s_Told = 0;
    vhTempFolder m_Folder;
    std::filesystem::path m_Scripts;
    std::string m_Previous;
    qkErrorHandler m_PreviousWarning = nullptr;
    genModuleScript m_Script{nullptr};
};

using Strings = std::vector<std::string>;

TEST_F(cScriptPaletteTest, ShownItListsTheModulesProjectsScriptsAndCompiledProjectsWithNothingSelected)
{
    cScriptPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), 170u);
    EXPECT_EQ(palette.GetCaption(), "Script Palette");
    palette.OnActivate();
    EXPECT_EQ(Lines(palette.GetProjects()), (Strings{"Harbour", "Town"}));
    EXPECT_TRUE(Lines(palette.GetScripts()).empty());
    EXPECT_TRUE(Lines(palette.GetCompiled()).empty());
    palette.GetProjects().Choose({0});
    EXPECT_EQ(m_Script.GetCurrentProject(), 0);
    EXPECT_EQ(Lines(palette.GetScripts()), (Strings{"Harbour", "Docks"}));
    palette.GetScripts().Choose({1});
    EXPECT_EQ(m_Script.GetCurrentFile(), 1);
    palette.OnActivate();
    EXPECT_EQ(palette.GetProjects().GetSelection(), -1);
    EXPECT_EQ(palette.GetScripts().GetSelection(), -1);
    EXPECT_EQ(palette.GetScripts().GetCount(), 2u);
}

// "Run project at load" makes the compiled list the current project alone; without a project it only empties
// the list. "Remove" takes out the selected compiled entry itself, whatever the projects list shows at its index.
TEST_F(cScriptPaletteTest, RunAtLoadAndTheCompiledListsRemove)
{
    cScriptPalette palette(nullptr);
    qkVString list;
    list.emplace_back("Town.spj");
    list.emplace_back("Harbour.spj");
    m_Script.SetCompileList(list);
    palette.OnActivate();
    EXPECT_EQ(Lines(palette.GetCompiled()), (Strings{"Town.spj", "Harbour.spj"}));

    // Entry 1 is Harbour.spj, while the projects list has Town at index 1.
    palette.GetCompiled().Choose({1});
    palette.GetButton(cScriptPalette::ID_REMOVE_COMPILED).Click();
    EXPECT_EQ(Lines(palette.GetCompiled()), (Strings{"Town.spj"}));
    ASSERT_EQ(m_Script.GetCompileList().size(), 1u);
    EXPECT_STREQ(m_Script.GetCompileList()[0].c_str(), "Town.spj");
    // Without a selection nothing goes.
    palette.GetButton(cScriptPalette::ID_REMOVE_COMPILED).Click();
    EXPECT_EQ(m_Script.GetCompileList().size(), 1u);

    // No project selected: the list is emptied and nothing else set.
    m_Script.SetRunInitScripts(false);
    palette.GetButton(cScriptPalette::ID_RUN_AT_LOAD).Click();
    EXPECT_TRUE(m_Script.GetCompileList().empty());
    EXPECT_FALSE(m_Script.IsRunInitScripts());
    // The compiled list shows it the next time the palette is shown.
    EXPECT_EQ(palette.GetCompiled().GetCount(), 1u);
    palette.OnActivate();
    EXPECT_EQ(palette.GetCompiled().GetCount(), 0u);

    palette.GetProjects().Choose({0});
    palette.GetButton(cScriptPalette::ID_RUN_AT_LOAD).Click();
    palette.OnActivate();
    EXPECT_EQ(Lines(palette.GetCompiled()), (Strings{"Harbour.spj"}));
    EXPECT_TRUE(m_Script.IsRunInitScripts());
}

TEST_F(cScriptPaletteTest, SelectingTheSameProjectTwiceDoesNotReloadIt)
{
    cScriptPalette palette(nullptr);
    palette.OnActivate();
    palette.GetProjects().Choose({0});
    ASSERT_EQ(palette.GetScripts().GetCount(), 2u);
    Write(m_Scripts / "Harbour.spj", "Harbour\\Harbour.scp\n");
    palette.GetProjects().Choose({0});
    EXPECT_EQ(m_Script.GetProjectFilePaths().size(), 2u);
    EXPECT_EQ(palette.GetScripts().GetCount(), 2u);
    // Another project and back: read again.
    palette.GetProjects().Choose({1});
    EXPECT_EQ(Lines(palette.GetScripts()), (Strings{"Town"}));
    palette.GetProjects().Choose({0});
    EXPECT_EQ(Lines(palette.GetScripts()), (Strings{"Harbour"}));
}

// "Add" with the dialog answered: a script already in the project (in other letter case) adds nothing, makes no
// file and leaves the project file as it was; a new one is made empty and written into the project; "Remove"
// takes the chosen script out again. A new project outside the script folder is refused.
TEST_F(cScriptPaletteTest, AddAndRemoveScriptsAndNewProjects)
{
    cScriptPalette palette(nullptr);
    palette.OnActivate();
    palette.GetProjects().Choose({0});
    const std::string before = Read(m_Scripts / "Harbour.spj");

    pfDesktopFileDialog::PushAnswer((m_Scripts / "HARBOUR" / "DOCKS.SCP").string());
    palette.GetButton(cScriptPalette::ID_ADD).Click();
    EXPECT_EQ(palette.GetScripts().GetCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(m_Scripts / "HARBOUR"));
    EXPECT_EQ(Read(m_Scripts / "Harbour.spj"), before);

    // A cancelled dialog changes nothing.
    pfDesktopFileDialog::PushAnswer("");
    palette.GetButton(cScriptPalette::ID_ADD).Click();
    EXPECT_EQ(palette.GetScripts().GetCount(), 2u);

    pfDesktopFileDialog::PushAnswer((m_Scripts / "Harbour" / "Ships").string());
    palette.GetButton(cScriptPalette::ID_ADD).Click();
    EXPECT_EQ(Lines(palette.GetScripts()), (Strings{"Harbour", "Docks", "Ships"}));
    EXPECT_TRUE(std::filesystem::exists(m_Scripts / "Harbour" / "Ships.scp"));
    EXPECT_EQ(Read(m_Scripts / "Harbour.spj"), "Harbour\\Harbour.scp\nHarbour\\Docks.scp\nHarbour\\Ships.scp\n");

    palette.GetScripts().Choose({1});
    palette.GetButton(cScriptPalette::ID_REMOVE_SCRIPT).Click();
    EXPECT_EQ(Lines(palette.GetScripts()), (Strings{"Harbour", "Ships"}));
    EXPECT_EQ(Read(m_Scripts / "Harbour.spj"), "Harbour\\Harbour.scp\nHarbour\\Ships.scp\n");
    // The script itself stays on the disk.
    EXPECT_TRUE(std::filesystem::exists(m_Scripts / "Harbour" / "Docks.scp"));

    pfDesktopFileDialog::PushAnswer((m_Folder.Path() / "DATA" / "Elsewhere").string());
    palette.GetButton(cScriptPalette::ID_NEW).Click();
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "DATA" / "Elsewhere.spj"));
    EXPECT_EQ(s_Told, 1);
    pfDesktopFileDialog::PushAnswer((m_Scripts / "Fort").string());
    palette.GetButton(cScriptPalette::ID_NEW).Click();
    EXPECT_EQ(Read(m_Scripts / "Fort.spj"), "");
    palette.OnActivate();
    EXPECT_EQ(Lines(palette.GetProjects()), (Strings{"Fort", "Harbour", "Town"}));
}

// The editor buttons without a script editor change nothing; the debugging buttons reach the simulation's
// objectives and events, and do nothing without them.
TEST_F(cScriptPaletteTest, TheEditorAndDebuggingButtons)
{
    cScriptPalette palette(nullptr);
    palette.OnActivate();
    palette.GetProjects().Choose({0});
    palette.GetEditor().Click();
    palette.GetButton(cScriptPalette::ID_COMPILE_AND_EDIT).Click();
    palette.GetButton(cScriptPalette::ID_EDIT_SCRIPT).Click();
    EXPECT_FALSE(m_Script.IsScriptEditorOpen());
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "program" / "users.ini"));

    palette.GetButton(cScriptPalette::ID_CLEAR_OBJECTIFS).Click();
    palette.GetButton(cScriptPalette::ID_CLEAR_EVENTS).Click();
    palette.GetButton(cScriptPalette::ID_CHECK_FUNCTIONS).Click();
    palette.GetButton(cScriptPalette::ID_RESET_HISTORY).Click();
    {
        simObjectifManager objectives;
        simEventScript events;
        const uint32_t resets = objectives.GetResetCount();
        ASSERT_TRUE(events.AddTimerEvent(qkString("Tick"), 1.0f, qkVector<float>()));
        ASSERT_EQ(events.GetActiveCount(), 1u);
        palette.GetButton(cScriptPalette::ID_CLEAR_OBJECTIFS).Click();
        EXPECT_EQ(objectives.GetResetCount(), resets + 1);
        palette.GetButton(cScriptPalette::ID_CLEAR_EVENTS).Click();
        EXPECT_EQ(events.GetActiveCount(), 0u);
        EXPECT_EQ(events.GetPendingCount(), 0u);
    }
}

} // namespace
