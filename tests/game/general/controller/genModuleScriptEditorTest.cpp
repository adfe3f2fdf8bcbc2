// Tests of the script module's showing and hiding of the script editor's window: its place kept in users.ini
// [SCRIPT_EDITOR], written new or edited in place, and read back at the next showing; a script file opened by
// its name.
#include "genModuleScript.h"
#include "pfFile.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"
#include "qseMain.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class genModuleScriptEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("genModuleScriptEditorTest"));
        m_Previous = pfGetCurrentFolder();
        ASSERT_TRUE(pfSetCurrentFolder(m_Folder.Path().c_str()));
    }
    void TearDown() override
    {
        qseMain::Destroy();
        qseMain::ClearHooks();
        pfSetCurrentFolder(m_Previous.c_str());
    }
    void MakeEditor() { ASSERT_TRUE(qseMain::Create(m_Runtime, &m_Host)); }
    void Write(const std::string& text) const
    {
        std::ofstream(m_Folder.Path() / "users.ini", std::ios::binary) << text;
    }
    std::string Read() const
    {
        std::ifstream file(m_Folder.Path() / "users.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void ExpectPlace(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        const qseRect place = qseMain::GetWindowPlace();
        EXPECT_EQ(place.m_X, x);
        EXPECT_EQ(place.m_Y, y);
        EXPECT_EQ(place.m_Width, width);
        EXPECT_EQ(place.m_Height, height);
    }

    vhTempFolder m_Folder;
    std::string m_Previous;
    qscRuntime m_Runtime;
    qseEditorHost m_Host;
    genModuleScript m_Module{nullptr};
};

TEST_F(genModuleScriptEditorTest, EditScriptFileOpensTheFileByItsRelativeNameInAnyCase)
{
    genModuleScript::EditScriptFile("Scripts\\Intro.scp");
    EXPECT_EQ(qseMain::Get(), nullptr) << "without an editor nothing is made";
    std::filesystem::create_directories(m_Folder.Path() / "Scripts");
    std::filesystem::create_directories(m_Folder.Path() / "bin");
    std::ofstream(m_Folder.Path() / "Scripts" / "Intro.scp", std::ios::binary) << "function Intro()\n";
    MakeEditor();
    ASSERT_TRUE(pfSetCurrentFolder((m_Folder.Path() / "bin").c_str()));
    const struct
    {
        const char* m_Name;
        bool m_Opened;
    } cases[] = {
        {"..\\Scripts\\Intro.scp", true},
        {"../scripts/INTRO.SCP", true},
        {"..\\Scripts\\Missing.scp", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qseMain::Get()->LoadFile((m_Folder.Path() / "users.ini").string().c_str());
        const std::string before = qseMain::Get()->GetCurrentFile().c_str();
        genModuleScript::EditScriptFile(c.m_Name);
        std::string opened = qseMain::Get()->GetCurrentFile().c_str();
        if (!c.m_Opened)
        {
            EXPECT_EQ(opened, before) << "the text and file stay";
            continue;
        }
        // The full lower-case path with backslashes.
        std::string expected = (m_Folder.Path() / "scripts" / "intro.scp").string();
        for (char& ch : expected)
            ch = ch == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(opened, expected);
    }
}

TEST_F(genModuleScriptEditorTest, WithoutAScriptEditorNothingHappensAndNoFileIsWritten)
{
    EXPECT_FALSE(m_Module.IsScriptEditorOpen());
    m_Module.ShowEditor(true);
    m_Module.ShowEditor(false);
    EXPECT_FALSE(m_Module.IsScriptEditorOpen());
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "users.ini"));
}

// Without users.ini the window opens where it is; hiding writes the file new, and the next showing puts the
// window back there after it was moved.
TEST_F(genModuleScriptEditorTest, WithoutUsersIniHidingWritesItNewAndShowingReadsItBack)
{
    MakeEditor();
    qseMain::PlaceWindow({30, 40, 800, 640});
    m_Module.ShowEditor(true);
    EXPECT_TRUE(m_Module.IsScriptEditorOpen());
    ExpectPlace(30, 40, 800, 640);
    m_Module.ShowEditor(false);
    EXPECT_FALSE(m_Module.IsScriptEditorOpen());
    EXPECT_EQ(Read(), "[SCRIPT_EDITOR]\nLeft = 30 \nTop = 40 \nRight = 830 \nBottom = 680\n");

    qseMain::PlaceWindow({200, 100, 640, 480});
    m_Module.ShowEditor(true);
    EXPECT_TRUE(m_Module.IsScriptEditorOpen());
    ExpectPlace(30, 40, 800, 640);
}

// An existing users.ini keeps its other lines: the four keys are edited where they are (an edited key's name
// written as the INI files write keys, in capitals), and no backup is left.
TEST_F(genModuleScriptEditorTest, AnExistingUsersIniIsEditedInPlaceWithoutABackupLeft)
{
    Write("; the user's places\n[OTHER]\nName = kept\n[SCRIPT_EDITOR]\nLeft = 1\nTop = 2\nRight = 3\nBottom = 4\n");
    MakeEditor();
    qseMain::Show(true);
    qseMain::PlaceWindow({64, 32, 704, 576});
    m_Module.ShowEditor(false);
    EXPECT_FALSE(m_Module.IsScriptEditorOpen());
    EXPECT_EQ(Read(), "; the user's places\n[OTHER]\nName = kept\n[SCRIPT_EDITOR]\nLEFT = 64\nTOP = 32\nRIGHT = "
                      "768\nBOTTOM = 608\n");
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "users.ini.bak"));
}

// The place read at a showing: the keys that are there, 0 for those missing; a size under the window's limits
// is corrected as a person's resize is.
TEST_F(genModuleScriptEditorTest, ShowingPlacesTheWindowAtTheKeptRectangle)
{
    struct Case
    {
        const char* m_Ini;
        qseRect m_Expected;
    };
    const Case cases[] = {
        {"[SCRIPT_EDITOR]\nLeft = 10\nTop = 20\nRight = 810\nBottom = 660\n", {10, 20, 800, 640}},
        {"[script_editor]\nleft = -50\ntop = 0\nright = 750\nbottom = 480\n", {-50, 0, 800, 480}},
        {"[SCRIPT_EDITOR]\nLeft = 100\nTop = 100\nRight = 200\nBottom = 200\n", {100, 100, 400, 400}},
        {"[SCRIPT_EDITOR]\nRight = 640\n", {0, 0, 640, 400}},
        {"[OTHER]\nLeft = 10\n", {0, 0, 400, 400}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Ini);
        Write(c.m_Ini);
        MakeEditor();
        m_Module.ShowEditor(true);
        EXPECT_TRUE(m_Module.IsScriptEditorOpen());
        ExpectPlace(c.m_Expected.m_X, c.m_Expected.m_Y, c.m_Expected.m_Width, c.m_Expected.m_Height);
        qseMain::Destroy();
    }
}

} // namespace
