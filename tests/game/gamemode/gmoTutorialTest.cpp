// Tests of the tutorial screen over the widgets of its bundled definitions and the bundled tutorial films: opening
// shows topic 1 playing its three films, topics 1, 3, 4 and 10 play 3, 6, 4 and 0 films, hiding stops them all, and
// the return button goes back to each of its four callers.
#include "gmoTutorial.h"
#include "gmoGameState.h"
#include "gmoInterfacePanel.h"
#include "qgEngineDx.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the tutorial screen on real widgets and film files, with a null renderer and no window,
// while Quiet stands in as the default error handler and returns false for every error. SetUp
// builds a temporary working folder and a definition file before the screen ignites. Click then
// calls a button's callback directly, and the tests read the topic, button states, backgrounds and
// number of playing films from the screen. The game state is a global shared between tests, so
// TearDown puts it back to 4.
bool Quiet(const qkErrorInfo&)
{
    return false;
}

// The films where the definitions name them ("DATA/VIDEO/..." from the working folder), a video engine, and the
// screen's widgets under a root of the test.
class gmoTutorialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The environment selects the renderer and window, so both are set before the engine is
        // created.
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Temp.Make("gmoTutorial"));
        fs::create_directories(m_Temp.Path() / "DATA" / "VIDEO");
        for (const char* film : {"tutorial_a.bik", "tutorial_b.bik", "tutorial_c.bik"})
            fs::copy_file(fs::path(VH_DATA_DIR) / "video" / film, m_Temp.Path() / "DATA" / "VIDEO" / film);
        m_Previous = fs::current_path();
        // Relative film names resolve from here on in the temporary folder. VH_DATA_DIR is used
        // again below and must therefore be absolute.
        fs::current_path(m_Temp.Path());
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        // The creators must be known before the definition file asks for widgets by type.
        qoRegisterWidgetCreators();
        std::ifstream in(fs::path(VH_DATA_DIR) / "overlay" / "tutorialscreen.ini", std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Puts the root section ahead of the bundled text, hidden and disabled, so the screen
        // starts invisible. The stream is a temporary: it closes at the end of this statement,
        // before the file is loaded.
        std::ofstream(m_Temp.Path() / "tutorial.ini") << "[TUTORIALSCREEN]\nTYPE = WIDGET\nPARENT = ROOT\n"
                                                         "SIZE = 0 0 1024 768\nZPRIORITY = 0.8\nVISIBLE = 0\n"
                                                         "ENABLE = 0\n\n"
                                                      << text;
        ASSERT_TRUE(m_Widgets.LoadDefinitionFile(qkString((m_Temp.Path() / "tutorial.ini").string().c_str())));
        ASSERT_TRUE(m_Screen.Ignite(""));
    }
    void TearDown() override
    {
        g_GameState = 4;
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        // Films are closed while the engine still exists.
        m_Video.CloseAll();
        // Moves out of the temporary folder before its owner is destroyed, and keeps later tests
        // from inheriting it as working folder.
        fs::current_path(m_Previous);
        qgEngineDx::Destroy();
        unsetenv("VH_RENDER");
    }
    void Click(const char* name)
    {
        qoWidget* widget = m_Widgets.FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        // Skips mouse handling, so a button can be used even while the screen is hidden, as the
        // return test does. A failed ASSERT above leaves only this helper, not the calling test.
        widget->GetCallbackTable()->m_OnButtonUp(widget, 0, nullptr);
    }
    // The tests expect 2 for the chosen topic's button and 1 for the others.
    int32_t State(const char* name) { return gmoInterfacePanel::GetButtonState(m_Widgets.FindWidget(name)); }
    bool Shown(const char* name) { return m_Widgets.FindWidget(name)->IsVisible(); }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    fs::path m_Previous;
    qkErrorHandler m_PreviousDefault = nullptr;
    qvVideoEngine m_Video;
    qoWidgetManager m_Widgets;
    // Declared last, so it is destroyed before the widgets and the video engine it works with.
    gmoTutorial m_Screen{nullptr};
};

TEST_F(gmoTutorialTest, OpeningShowsTheFirstTopicPlayingItsFilmsInALoop)
{
    EXPECT_FALSE(m_Screen.IsVisible());
    EXPECT_EQ(m_Screen.CountPlayingFilms(), 0);
    m_Screen.Show();
    EXPECT_EQ(m_Screen.GetTopic(), 0);
    EXPECT_EQ(State("BUT_TUTORIALSCREEN_01"), 2);
    EXPECT_EQ(State("BUT_TUTORIALSCREEN_02"), 1);
    EXPECT_TRUE(Shown("WID_TUTORIALSCREEN_01_FOND"));
    EXPECT_FALSE(Shown("WID_TUTORIALSCREEN_02_FOND"));
    // Checked first, because the loop below would pass silently over an empty list.
    ASSERT_EQ(m_Screen.GetTopicFilms(0).size(), 3u);
    for (qoWidgetAnimation* film : m_Screen.GetTopicFilms(0))
    {
        ASSERT_NE(film->GetMovie(), nullptr) << film->GetName().c_str();
        EXPECT_EQ(film->GetMovie()->m_Open, 1) << film->GetName().c_str();
        EXPECT_EQ(film->GetMovie()->m_Loop, 1) << film->GetName().c_str();
    }
    EXPECT_EQ(m_Screen.CountPlayingFilms(), 3);
    m_Screen.Hide();
    EXPECT_EQ(m_Screen.CountPlayingFilms(), 0);
    EXPECT_FALSE(Shown("WID_TUTORIALSCREEN_01_FOND"));
}

TEST_F(gmoTutorialTest, EachTopicPlaysItsOwnFilms)
{
    struct Case
    {
        const char* m_Button;
        int32_t m_Topic;
        int32_t m_Films;
    };
    // Topics count from 0 while buttons count from 01. The screen is not hidden between clicks, so
    // each count also proves that the previous topic's films stopped: 6 playing must become 4,
    // then 0.
    const Case cases[] = {{"BUT_TUTORIALSCREEN_01", 0, 3},
                          {"BUT_TUTORIALSCREEN_03", 2, 6},
                          {"BUT_TUTORIALSCREEN_04", 3, 4},
                          {"BUT_TUTORIALSCREEN_10", 9, 0},
                          {"BUT_TUTORIALSCREEN_09", 8, 3}};
    m_Screen.Show();
    for (const Case& c : cases)
    {
        Click(c.m_Button);
        EXPECT_EQ(m_Screen.GetTopic(), c.m_Topic) << c.m_Button;
        EXPECT_EQ(m_Screen.CountPlayingFilms(), c.m_Films) << c.m_Button;
        EXPECT_EQ(State(c.m_Button), 2) << c.m_Button;
        for (const char* other : {"BUT_TUTORIALSCREEN_01", "BUT_TUTORIALSCREEN_05"})
        {
            // Compared as std::string, since == on two char pointers would compare addresses.
            // Button 05 is never clicked and stays at 1 throughout.
            EXPECT_EQ(State(other), std::string(other) == c.m_Button ? 2 : 1) << c.m_Button << " " << other;
        }
    }
    EXPECT_TRUE(Shown("WID_TUTORIALSCREEN_09_FOND"));
    EXPECT_FALSE(Shown("WID_TUTORIALSCREEN_10_FOND"));
}

TEST_F(gmoTutorialTest, ReturnGoesBackToItsCaller)
{
    struct Case
    {
        gmoTutorial::ReturnTarget m_Target;
        int32_t m_State;
    };
    const Case cases[] = {{gmoTutorial::RETURN_MAIN_SCREEN, 4},
                          {gmoTutorial::RETURN_REGION_SCREEN, 16},
                          {gmoTutorial::RETURN_SANDBOX_SCREEN, 23},
                          {gmoTutorial::RETURN_GAME, 13}};
    // 22 is none of the four states a return leads to, so any change shows. This first click comes
    // before a target is set and must leave it alone.
    g_GameState = 22;
    Click("BUT_TUTORIALSCREEN_RETURN");
    EXPECT_EQ(g_GameState, 22) << "no caller, no return";
    for (const Case& c : cases)
    {
        // Set back for each case, so a click that did nothing cannot pass on the previous result.
        g_GameState = 22;
        m_Screen.SetReturnTarget(c.m_Target);
        Click("BUT_TUTORIALSCREEN_RETURN");
        EXPECT_EQ(g_GameState, c.m_State);
    }
}

} // namespace
