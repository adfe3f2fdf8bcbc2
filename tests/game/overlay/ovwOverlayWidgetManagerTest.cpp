// Tests of the game's widget manager on a copy of the sample overlay and on small overlays of its own: the
// load and its progress, the languages, the refusals, the definition index and its cache, the button rule and
// the debug commands.
#include "ovwOverlayWidgetManager.h"

#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "lcDataHandlerL.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<int> s_Progress;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ovwOverlayWidgetManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Progress.clear();
        // The program's registration of the widget classes, which the widget files need.
        qoRegisterWidgetCreators();
        fwkFrameWnd::SetLoadingListener([](int percent) { s_Progress.push_back(percent); });
        ASSERT_TRUE(m_Temp.Make("ovwManager"));
    }
    void TearDown() override
    {
        m_Manager.reset();
        fwkSetGlobalSettings(nullptr);
        fwkFrameWnd::SetLoadingListener(nullptr);
    }
    // A copy of the sample overlay folder; its path with a separator at the end.
    std::string CopySample()
    {
        std::filesystem::copy(std::filesystem::path(VH_DATA_DIR) / "overlay", m_Temp.Path() / "overlay",
                              std::filesystem::copy_options::recursive);
        return (m_Temp.Path() / "overlay").string() + "/";
    }
    // A small overlay of the given files; its folder.
    std::string Write(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::filesystem::create_directories(m_Temp.Path() / "small");
        for (const auto& [name, text] : files)
            std::ofstream(m_Temp.Path() / "small" / name, std::ios::binary) << text;
        return (m_Temp.Path() / "small").string() + "/";
    }
    void Language(const char* code)
    {
        std::ofstream(m_Temp.Path() / "global.ini") << "[DISPLAY_PARAM]\nLANGUAGE = " << code << "\n";
        ASSERT_TRUE(m_Settings.Load((m_Temp.Path() / "global.ini").string().c_str(), true, false));
        fwkSetGlobalSettings(&m_Settings);
    }
    ovwOverlayWidgetManager& Start(const std::string& folder, bool expected = true)
    {
        m_Manager = std::make_unique<ovwOverlayWidgetManager>();
        EXPECT_EQ(m_Manager->Init(folder.c_str()), expected);
        return *m_Manager;
    }

    vhTempFolder m_Temp;
    qkINI m_Settings;
    std::unique_ptr<ovwOverlayWidgetManager> m_Manager;
};

TEST_F(ovwOverlayWidgetManagerTest, LoadsTheSampleOverlayWithItsProgressOnce)
{
    ovwOverlayWidgetManager& manager = Start(CopySample());
    EXPECT_EQ(ovwOverlayWidgetManager::Get(), &manager);
    EXPECT_EQ(s_Progress, (std::vector<int>{35, 40, 50, 55}));
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_STREQ(manager.GetLanguage().c_str(), "uk");
    EXPECT_NE(manager.FindWidget("VIEWPORT"), nullptr);
    EXPECT_NE(manager.FindWidget("BOX_PAUSE"), nullptr);
    EXPECT_TRUE(manager.IsWidgetDefined("viewport"));
    EXPECT_TRUE(manager.IsWidgetDefined("BOX_PAUSE"));
    EXPECT_FALSE(manager.IsWidgetDefined("#DEFAULT"));
    EXPECT_FALSE(manager.IsWidgetDefined(""));
    EXPECT_TRUE(manager.IsGraphicDefined("hint_texture_0"));
    EXPECT_FALSE(manager.IsGraphicDefined("VIEWPORT"));
    // The files: the includes first, the definition file last, each with its own sections.
    ASSERT_EQ(manager.GetFiles().size(), manager.GetSectionsPerFile().size());
    ASSERT_GE(manager.GetFiles().size(), 3u);
    EXPECT_NE(std::string(manager.GetFiles().back().c_str()).find("overlay.ini"), std::string::npos);
    EXPECT_FALSE(manager.GetSectionsPerFile().back().empty());
    // The game's hint colours.
    EXPECT_EQ(*manager.GetHintFillColor(), 0xFFF1EDD5u);
    EXPECT_EQ(*manager.GetHintBorderColor(), 0xFF665D6Fu);
    EXPECT_EQ(*manager.GetHintTextColor(), 0xFFFFFFFFu);

    // A second Init while it runs is refused; a reset makes it idle, once.
    EXPECT_FALSE(manager.Init(qkString((m_Temp.Path() / "overlay/").string().c_str())));
    EXPECT_TRUE(manager.m_bGlobalReset());
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_FALSE(manager.m_bGlobalReset());
}

TEST_F(ovwOverlayWidgetManagerTest, LoadsTheTextsOfTheLanguage)
{
    const std::string folder = CopySample();
    const struct
    {
        const char* m_Setting;
        const char* m_Language;
        int32_t m_Files;
    } cases[] = {
        // The editor's texts, the main file, the overlay's and the prototype names.
        {"uk", "uk", 4},
        {"FR", "fr", 4},
        // No file of that language: no text, and the overlay still loads.
        {"de", "de", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Setting);
        Language(c.m_Setting);
        ovwOverlayWidgetManager& manager = Start(folder);
        EXPECT_STREQ(manager.GetLanguage().c_str(), c.m_Language);
        EXPECT_EQ(manager.GetTextTable().GetFileCount(), c.m_Files);
        EXPECT_NE(manager.FindWidget("VIEWPORT"), nullptr);
    }
}

TEST_F(ovwOverlayWidgetManagerTest, AFolderWithoutTheWidgetFileIsRefused)
{
    const std::string folder = Write({{"overlay_graphics.ini", "[PIC]\nFILENAME = pic.tga\nSIZE = 0 0 8 8\n"}});
    ovwOverlayWidgetManager& manager = Start(folder, false);
    EXPECT_FALSE(manager.IsRunning());
    // Nothing of the graphics file was loaded, and no progress was shown.
    EXPECT_EQ(manager.GetGraphicCtrl().GetGraphicCount(), 0u);
    EXPECT_TRUE(s_Progress.empty());
    EXPECT_FALSE(manager.m_bGlobalReset());
}

TEST_F(ovwOverlayWidgetManagerTest, TheIndexNamesEverySectionAndItsCacheIsRebuiltTheSame)
{
    const std::string folder = Write({
        {"overlay_graphics.ini", "[#INCLUDE]\n[[FRAMED]]\nFILENAME = pic.tga\n[PLAIN]\nFILENAME = pic.tga\n"},
        {"overlay.ini", "[#INCLUDE]\nFILE0 = panels.ini\n[#DEFAULT]\nVISIBLE = 0\n"
                        "[MAIN]\nTYPE = WIDGET\nPARENT = ROOT\n"},
        {"panels.ini", "[[PANEL]]\nTYPE = WIDGET\nPARENT = ROOT\n[Small]\nTYPE = WIDGET\nPARENT = MAIN\n"},
    });
    ovwOverlayWidgetManager& manager = Start(folder);
    // A section "[[FRAMED]]" is named "[FRAMED" (the name ends at the first closing bracket): a graphics
    // section keeps its bracket, a widget section loses it.
    EXPECT_TRUE(manager.IsGraphicDefined("[FRAMED"));
    EXPECT_FALSE(manager.IsGraphicDefined("FRAMED"));
    EXPECT_TRUE(manager.IsGraphicDefined("plain"));
    EXPECT_FALSE(manager.IsGraphicDefined("#INCLUDE"));
    EXPECT_TRUE(manager.IsWidgetDefined("PANEL"));
    EXPECT_TRUE(manager.IsWidgetDefined("small"));
    EXPECT_TRUE(manager.IsWidgetDefined("MAIN"));
    ASSERT_EQ(manager.GetSectionsPerFile().size(), 2u);
    EXPECT_EQ(manager.GetSectionsPerFile()[0].size(), 2u);
    EXPECT_EQ(manager.GetSectionsPerFile()[1].size(), 1u);
    const std::filesystem::path cache = m_Temp.Path() / "small" / "FileUpdate.dat";
    const std::string written = ReadAll(cache);
    ASSERT_FALSE(written.empty());

    // Deleted, the cache comes back byte-identical; present, it is read instead of the INI files.
    std::filesystem::remove(cache);
    Start(folder);
    EXPECT_EQ(ReadAll(cache), written);
    std::ofstream(m_Temp.Path() / "small" / "panels.ini", std::ios::app); // opened, not changed
    Start(folder);
    EXPECT_TRUE(m_Manager->IsWidgetDefined("PANEL"));

    // A changed widget file makes the index again.
    std::ofstream(m_Temp.Path() / "small" / "panels.ini", std::ios::app) << "[LATER]\nTYPE = WIDGET\nPARENT = ROOT\n";
    Start(folder);
    EXPECT_TRUE(m_Manager->IsWidgetDefined("LATER"));
    const std::string changed = ReadAll(cache);
    EXPECT_NE(changed, written);

    // A cache that cannot be trusted is made again, the same as a sound one.
    const struct
    {
        const char* m_Trace;
        std::string m_Bytes;
    } bad[] = {
        {"empty", ""},
        {"cut short", changed.substr(0, changed.size() / 2)},
        {"a byte too many", changed + "x"},
        {"another magic", "XXXX" + changed.substr(4)},
        {"another hash", changed.substr(0, 8) + "12345678" + changed.substr(16)},
        {"a list count beyond the file", changed.substr(0, 16) + "\xFF\xFF\xFF\x0F" + changed.substr(20)},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.m_Trace);
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << c.m_Bytes;
        Start(folder);
        EXPECT_TRUE(m_Manager->IsWidgetDefined("LATER"));
        EXPECT_EQ(ReadAll(cache), changed);
    }
}

TEST_F(ovwOverlayWidgetManagerTest, ButtonsThatAnswerOnlyTheReleaseTakeThePress)
{
    ovwOverlayWidgetManager& manager = Start(Write({{"overlay.ini", "; empty\n"}}));
    auto up = [](qoWidget*, int32_t, const qoMouseState*) { return false; };
    auto down = [](qoWidget*, int32_t, const qoMouseState*) { return false; };
    const struct
    {
        const char* m_Trace;
        bool m_Button;
        bool m_Up;
        bool m_Down;
        bool m_Swallows;
    } cases[] = {
        {"a button with a release only", true, true, false, true},
        {"a button with both", true, true, true, false},
        {"a button with neither", true, false, false, false},
        {"a plain widget with a release", false, true, false, false},
    };
    std::vector<qoWidget*> widgets;
    qoWidget* parent = nullptr;
    for (const auto& c : cases)
    {
        qoWidget* widget = c.m_Button ? qkNEW(0, qoWidgetButton) : qkNEW(0, qoWidget);
        // Each one under the one before, so that the walk goes down the whole chain.
        manager.AddWidget(widget, parent);
        parent = widget;
        qoWidgetCallbacks* table = widget->CreateCallbackTable();
        if (c.m_Up)
            table->m_OnButtonUp = up;
        if (c.m_Down)
            table->m_OnButtonDown = down;
        widgets.push_back(widget);
    }
    manager.SwallowButtonDowns(nullptr);
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        SCOPED_TRACE(cases[i].m_Trace);
        const qoWidgetCallbacks* table = widgets[i]->GetCallbackTable();
        if (cases[i].m_Swallows)
        {
            ASSERT_NE(table->m_OnButtonDown, nullptr);
            EXPECT_TRUE(table->m_OnButtonDown(widgets[i], 0, nullptr));
        }
        else if (cases[i].m_Down)
            EXPECT_FALSE(table->m_OnButtonDown(widgets[i], 0, nullptr));
        else
            EXPECT_EQ(table->m_OnButtonDown, nullptr);
    }
}

TEST_F(ovwOverlayWidgetManagerTest, TheDebugCommandsMarkEveryIndexedWidget)
{
    ovwOverlayWidgetManager& manager =
        Start(Write({{"overlay.ini", "[MAIN]\nTYPE = WIDGET\nPARENT = ROOT\nZPRIORITY = 0.5\nVISIBLE = 1\n"}}));
    qoWidget* main = manager.FindWidget("MAIN");
    ASSERT_NE(main, nullptr);
    manager.CreateAllHints();
    EXPECT_STREQ(qkToNarrow(main->GetHint()).c_str(), "#MAIN - 0.500000 1 0");
    manager.CreateBorders();
    EXPECT_EQ(main->GetTextureState(0)->GetBorderColor(), 0xFFFFFFFFu);
}

} // namespace
