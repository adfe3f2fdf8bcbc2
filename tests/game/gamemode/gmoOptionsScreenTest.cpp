// Tests of the options screen over the widgets of its bundled definitions and options of the test's own: water off
// saves at once, texture low asks to quit (and the box saves and quits through the frame's quit message), the back
// button puts the music back, the default settings, a resolution chosen and chosen back, the machine's limits, and
// the volume bars left alone outside the screen's state; the video screen's action.
#include "gmoOptionsScreen.h"
#include "fwkFrameWnd.h"
#include "genModuleEvent.h"
#include "gmoGameState.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoInterfacePanel.h"
#include "gmoSoundOptionsHooks.h"
#include "gmoVideoScreen.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The options and volumes the hooks answer with.
struct FakeOptions
{
    // Indexed by option number: the tests find LOD at 0 and geometry at 1. Values run from 0 for
    // high to 2 for low.
    int32_t m_Levels[5] = {0, 0, 0, 0, 0};
    std::vector<std::pair<uint32_t, uint32_t>> m_Resolutions{{800, 600}, {1024, 768}, {1280, 1024}};
    std::pair<uint32_t, uint32_t> m_Resolution{1024, 768};
    bool m_MemoryShort = false;
    bool m_Water = true;
    bool m_Shadow = true;
    // Three different values, so that a volume read from or written to the wrong slot shows. Slot
    // 1 is the music.
    int32_t m_Volumes[3] = {70, 60, 50};
    int32_t m_GraphicsSaves = 0;
    int32_t m_SoundSaves = 0;
    int32_t m_RatedRestores = 0;
};
// The hooks capture nothing and reach the running test's options through this pointer, so it has
// to be set for as long as they are installed.
FakeOptions* s_Options = nullptr;

// Installs the fake answers in the two global hook tables. The setters write straight into
// FakeOptions, so a test can read there what the screen applied, and the counters tell how often
// it saved or restored.
void FillHooks()
{
    gmoGraphicsOptionsHooks& graphics = gmoGetGraphicsOptionsHooks();
    graphics.m_GetLevel = [](int32_t option) { return s_Options->m_Levels[option]; };
    graphics.m_SetLevel = [](int32_t option, int32_t level) { s_Options->m_Levels[option] = level; };
    graphics.m_IsMemoryShort = [] { return s_Options->m_MemoryShort; };
    graphics.m_IsWaterSupported = [] { return s_Options->m_Water; };
    graphics.m_IsShadowSupported = [] { return s_Options->m_Shadow; };
    graphics.m_GetResolution = [](uint32_t& width, uint32_t& height) {
        width = s_Options->m_Resolution.first;
        height = s_Options->m_Resolution.second;
        return true;
    };
    graphics.m_GetResolutionCount = [] { return uint32_t(s_Options->m_Resolutions.size()); };
    graphics.m_GetResolutionAt = [](uint32_t index, uint32_t& width, uint32_t& height) {
        // An index past the end gives false and leaves width and height untouched.
        if (index >= s_Options->m_Resolutions.size())
            return false;
        width = s_Options->m_Resolutions[index].first;
        height = s_Options->m_Resolutions[index].second;
        return true;
    };
    graphics.m_SetResolution = [](uint32_t width, uint32_t height) { s_Options->m_Resolution = {width, height}; };
    // Sets every level to 1, which differs from the starting 0, so a restore can be told from no
    // change.
    graphics.m_RestoreRatedLevels = [] {
        ++s_Options->m_RatedRestores;
        for (int32_t& level : s_Options->m_Levels)
            level = 1;
    };
    // Counts the save and reports success in one expression: the incremented count is above 0.
    graphics.m_SaveSettings = [] { return ++s_Options->m_GraphicsSaves > 0; };
    gmoSoundOptionsHooks& sound = gmoGetSoundOptionsHooks();
    sound.m_HasEngine = [] { return true; };
    sound.m_GetVolume = [](int32_t volume) { return s_Options->m_Volumes[volume]; };
    sound.m_SetVolume = [](int32_t volume, int32_t percent) { s_Options->m_Volumes[volume] = percent; };
    sound.m_SaveConfig = [] { return ++s_Options->m_SoundSaves > 0; };
}

// Assigning fresh tables drops every hook, including one that a test replaced itself, so none is
// left to follow s_Options once it is null.
void EmptyHooks()
{
    gmoGetGraphicsOptionsHooks() = gmoGraphicsOptionsHooks();
    gmoGetSoundOptionsHooks() = gmoSoundOptionsHooks();
}

// Stands in as the default error handler during a test; SetUp keeps the previous handler and
// TearDown puts it back.
bool Quiet(const qkErrorInfo&)
{
    return false;
}

class gmoOptionsScreenTest : public testing::Test
{
protected:
    // The order counts: the hooks are filled and the widgets loaded before InitScreen, and
    // entering state 9 then shows the screen with the values the hooks give.
    void SetUp() override
    {
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        s_Options = &m_Options;
        FillHooks();
        qoRegisterWidgetCreators();
        ASSERT_TRUE(m_Folder.Make("gmoOptionsScreen"));
        std::ifstream in(std::filesystem::path(VH_DATA_DIR) / "overlay" / "optionsscreen.ini", std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::filesystem::path file = m_Folder.Path() / "options.ini";
        // Puts a hidden, disabled parent widget in front of the bundled definitions. The stream is
        // a temporary, so it is flushed and closed at the end of this statement, before the file
        // is loaded.
        std::ofstream(file) << "[OPTIONSSCREEN_DETAIL]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 1024 768\n"
                               "ZPRIORITY = 0.8\nVISIBLE = 0\nENABLE = 0\n\n"
                            << text;
        ASSERT_TRUE(m_Widgets.LoadDefinitionFile(qkString(file.string().c_str())));
        // The message queue is shared by the whole process; messages left in it would upset the
        // counts of 0 and 1 expected by the quit test.
        while (fwkFrameWnd::GetFrameMessageCount() != 0)
            Pop();
        m_Screen.InitScreen();
        SetGameState(9);
        ASSERT_TRUE(m_Screen.IsVisible());
    }
    void TearDown() override
    {
        // The game state is global and outlives the fixture. It is left at 4, the state that the
        // back and validation buttons also lead to.
        g_GameState = 4;
        while (fwkFrameWnd::GetFrameMessageCount() != 0)
            Pop();
        // Before s_Options is cleared, since a hook called after that would dereference null.
        EmptyHooks();
        s_Options = nullptr;
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
    }
    // Ignores whether there was a message, so callers look at the count first.
    static fwkFrameMessage Pop()
    {
        fwkFrameMessage message;
        fwkFrameWnd::PopFrameMessage(message);
        return message;
    }
    qoWidget* Find(const char* name) { return m_Widgets.FindWidget(name); }
    // Calls the widget's button-up callback directly. It neither checks that the widget is enabled
    // nor changes its pressed state beforehand, so a test that depends on that state sets it
    // itself. A failed ASSERT leaves just this helper, not the calling test.
    void Click(const char* name)
    {
        qoWidget* widget = Find(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->GetCallbackTable(), nullptr) << name;
        widget->GetCallbackTable()->m_OnButtonUp(widget, 0, nullptr);
    }
    bool Shown(const char* name) { return Find(name) != nullptr && Find(name)->IsVisible(); }
    // The tests see 2 on a chosen button and 1 on a disabled one.
    int32_t State(const char* name) { return gmoInterfacePanel::GetButtonState(Find(name)); }
    // Builds the full name, so "MUSIC" finds OPTIONSSCREEN_DETAIL_VOLUME_MUSIC_HSCROLL. The result
    // is null when the widget is not a horizontal scroll bar, and the callers do not test for it.
    qoWidgetHScrollBar* Bar(const char* name)
    {
        return dynamic_cast<qoWidgetHScrollBar*>(
            Find((std::string("OPTIONSSCREEN_DETAIL_VOLUME_") + name + "_HSCROLL").c_str()));
    }

    qkErrorHandler m_PreviousDefault = nullptr;
    FakeOptions m_Options;
    vhTempFolder m_Folder;
    // Declared before m_Screen and therefore destroyed after it, so the widgets outlive the screen
    // that uses them.
    qoWidgetManager m_Widgets;
    gmoOptionsScreen m_Screen{nullptr};
};

TEST_F(gmoOptionsScreenTest, WaterOffSavesAtOnceAndTextureLowAsksToQuit)
{
    struct Case
    {
        const char* m_Button;
        // True when validation has to open the quit box instead of saving and leaving.
        bool m_Asks;
    };
    const Case cases[] = {{"BUT_OPTIONSSCREEN_DETAIL_WATER_OFF", false},
                          {"BUT_OPTIONSSCREEN_DETAIL_SHDW_OFF", false},
                          {"BUT_OPTIONSSCREEN_DETAIL_TXTUR_LOW", true},
                          {"BUT_OPTIONSSCREEN_DETAIL_LOD_MEDIUM", true}};
    for (const Case& c : cases)
    {
        // Clears the levels and the save counters left by the previous case; the screen is then
        // put in state 9 for the new one.
        m_Options = FakeOptions();
        SetGameState(9);
        Click(c.m_Button);
        EXPECT_EQ(State(c.m_Button), 2) << c.m_Button;
        EXPECT_TRUE(m_Screen.IsChanged()) << c.m_Button;
        Click("OPTIONSSCREEN_DETAIL_VALID");
        EXPECT_EQ(Shown("BOX_ATTENTION_QUITGAME_FOR_OPTIONS"), c.m_Asks) << c.m_Button;
        // While the box waits for an answer nothing has been saved; without a box both saves have
        // happened exactly once.
        EXPECT_EQ(m_Options.m_GraphicsSaves, c.m_Asks ? 0 : 1) << c.m_Button;
        EXPECT_EQ(m_Options.m_SoundSaves, c.m_Asks ? 0 : 1) << c.m_Button;
        EXPECT_EQ(g_GameState, c.m_Asks ? 9 : 4) << c.m_Button;
        // The box hides the validation button. Leaving for state 4 does not clear the button's own
        // visible flag, hence true for the cases that do not ask.
        EXPECT_EQ(Shown("OPTIONSSCREEN_DETAIL_VALID"), !c.m_Asks) << c.m_Button;
    }
    // The box's cancel keeps the new value applied, unsaved; its validation saves both, then the quit message.
    Click("SAUVEGARDE_ATTENTION_QUITGAME_FOR_OPTIONS_EXIT");
    EXPECT_FALSE(Shown("BOX_ATTENTION_QUITGAME_FOR_OPTIONS"));
    EXPECT_TRUE(Shown("OPTIONSSCREEN_DETAIL_BACK"));
    // The last case moved LOD from 0 to 1, and cancelling the box has not undone it.
    EXPECT_EQ(m_Options.m_Levels[0], 1);
    EXPECT_EQ(fwkFrameWnd::GetFrameMessageCount(), 0u);
    Click("OPTIONSSCREEN_DETAIL_VALID");
    Click("SAUVEGARDE_ATTENTION_QUITGAME_FOR_OPTIONS_VALID");
    EXPECT_EQ(m_Options.m_GraphicsSaves, 1);
    EXPECT_EQ(m_Options.m_SoundSaves, 1);
    ASSERT_EQ(fwkFrameWnd::GetFrameMessageCount(), 1u);
    EXPECT_EQ(Pop().m_Id, 2);
}

TEST_F(gmoOptionsScreenTest, BackPutsTheMusicAndTheLevelsBack)
{
    EXPECT_EQ(Bar("MUSIC")->GetScrollPosition(), 60);
    EXPECT_EQ(Bar("MUSIC")->GetRange(), 100);
    Bar("MUSIC")->SetPosition(20, 100);
    // Moving the bar does not touch the volume by itself; Process carries the position over to the
    // hook, here 60 to 20.
    m_Screen.Process();
    EXPECT_EQ(m_Options.m_Volumes[1], 20);
    EXPECT_TRUE(m_Screen.IsChanged());
    Click("BUT_OPTIONSSCREEN_DETAIL_GEOM_LOW");
    EXPECT_EQ(m_Options.m_Levels[1], 2);
    Click("OPTIONSSCREEN_DETAIL_BACK");
    EXPECT_EQ(m_Options.m_Volumes[1], 60);
    // Geometry went from 0 to 2 with the click and is 0 again, so one press of back undoes both
    // the sound and the graphics.
    EXPECT_EQ(m_Options.m_Levels[1], 0);
    EXPECT_EQ(g_GameState, 4);
    EXPECT_EQ(m_Options.m_GraphicsSaves, 0);
}

TEST_F(gmoOptionsScreenTest, DefaultsSetTheVolumesAndRatedLevelsAndStayAfterBack)
{
    qoWidget* defaults = Find("BUT_OPTIONSSCREEN_DETAIL_DEFAULTSETTINGS_CUSTOM");
    EXPECT_TRUE(defaults->IsEnabled());
    // Released, the button does nothing.
    Click("BUT_OPTIONSSCREEN_DETAIL_DEFAULTSETTINGS_CUSTOM");
    EXPECT_EQ(m_Options.m_RatedRestores, 0);
    // The handler acts on a pressed button only, and Click does not press it, so the state is set
    // by hand.
    gmoInterfacePanel::SetButtonState(defaults, 2);
    Click("BUT_OPTIONSSCREEN_DETAIL_DEFAULTSETTINGS_CUSTOM");
    EXPECT_EQ(m_Options.m_Volumes[0], 100);
    EXPECT_EQ(m_Options.m_Volumes[1], 90);
    EXPECT_EQ(m_Options.m_Volumes[2], 100);
    EXPECT_EQ(m_Options.m_RatedRestores, 1);
    // Disabled once used, as the defaults are now in place.
    EXPECT_FALSE(defaults->IsEnabled());
    // The fake restore set every level to 1, which is the MEDIUM button, so the buttons were
    // refreshed after it.
    EXPECT_EQ(State("BUT_OPTIONSSCREEN_DETAIL_TXTUR_MEDIUM"), 2);
    EXPECT_EQ(Bar("MUSIC")->GetScrollPosition(), 90);
    // What the screen opened with stays recorded; nothing else changed, so back leaves the defaults.
    EXPECT_EQ(m_Screen.GetRecordedVolume(1), 60);
    EXPECT_EQ(m_Screen.GetGraphics().GetRecorded(gmoOptionsGraphics::OPTION_TEXTURE), 0);
    // Not a plain comparison with the recorded values: the music was recorded at 60 and stands at
    // 90, yet this is false.
    EXPECT_FALSE(m_Screen.IsChanged());
    Click("OPTIONSSCREEN_DETAIL_BACK");
    EXPECT_EQ(m_Options.m_Volumes[1], 90);
    EXPECT_EQ(m_Options.m_Levels[2], 1);
}

TEST_F(gmoOptionsScreenTest, AResolutionChosenAndChosenBackNeedsNoRestart)
{
    auto* list = dynamic_cast<qoWidgetListBox*>(Find("OPTIONSSCREEN_DETAIL_RESOLUTION_LIST"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNbLines(), 3);
    EXPECT_EQ(qkToNarrow(Find("OPTIONSSCREEN_DETAIL_RESOLUTION_TEXT")->GetText()), qkString(" 1024 x 768 "));
    EXPECT_FALSE(list->IsVisible());
    // The list starts closed; a click on the current resolution's text opens it, and a click on
    // the list applies the selected line and closes it.
    Click("OPTIONSSCREEN_DETAIL_RESOLUTION_TEXT");
    EXPECT_TRUE(list->IsVisible());
    list->SetSelectedLine(2);
    Click("OPTIONSSCREEN_DETAIL_RESOLUTION_LIST");
    EXPECT_EQ(m_Options.m_Resolution, std::make_pair(1280u, 1024u));
    EXPECT_EQ(qkToNarrow(Find("OPTIONSSCREEN_DETAIL_RESOLUTION_TEXT")->GetText()), qkString(" 1280 x 1024 "));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_TRUE(m_Screen.NeedsRestart());
    // A line outside the list is ignored.
    list->SetSelectedLine(7);
    Click("OPTIONSSCREEN_DETAIL_RESOLUTION_LIST");
    EXPECT_EQ(m_Options.m_Resolution, std::make_pair(1280u, 1024u));
    list->SetSelectedLine(1);
    Click("OPTIONSSCREEN_DETAIL_RESOLUTION_LIST");
    EXPECT_FALSE(m_Screen.NeedsRestart());
    Click("OPTIONSSCREEN_DETAIL_VALID");
    EXPECT_EQ(m_Options.m_GraphicsSaves, 1);
}

TEST_F(gmoOptionsScreenTest, TheMachinesLimitsDisableTheirButtonsAndGreyTheTitles)
{
    m_Options.m_MemoryShort = true;
    m_Options.m_Water = false;
    // SetUp has already shown the screen with nothing limited, so the changed answers count from
    // the Show that follows.
    gmoGetSoundOptionsHooks().m_HasEngine = [] { return false; };
    m_Screen.Show();
    EXPECT_TRUE(Find("BUT_OPTIONSSCREEN_DETAIL_GEOM_LOW")->IsEnabled());
    EXPECT_FALSE(Find("BUT_OPTIONSSCREEN_DETAIL_GEOM_HIGH")->IsEnabled());
    // The level in force is still 0, HIGH, but its button shows the disabled state rather than the
    // chosen one.
    EXPECT_EQ(State("BUT_OPTIONSSCREEN_DETAIL_GEOM_HIGH"), 1);
    EXPECT_FALSE(Find("BUT_OPTIONSSCREEN_DETAIL_TXTUR_MEDIUM")->IsEnabled());
    EXPECT_TRUE(Find("BUT_OPTIONSSCREEN_DETAIL_LOD_HIGH")->IsEnabled());
    EXPECT_FALSE(Find("BUT_OPTIONSSCREEN_DETAIL_WATER_ON")->IsEnabled());
    EXPECT_TRUE(Find("BUT_OPTIONSSCREEN_DETAIL_SHDW_ON")->IsEnabled());
    const auto text = [this](const char* name) { return Find(name)->GetTextureState(0)->GetTextColor(); };
    // A title turns grey when the device lacks the feature, water here; the shadows are still
    // supported and their title stays white.
    EXPECT_EQ(text("WID_OPTIONSSCREEN_DETAIL_WATER_REFLECT_TITLE"), qoGraphicObject::MakeColor(128, 128, 128, 255));
    EXPECT_EQ(text("WID_OPTIONSSCREEN_DETAIL_SHDW_TITLE"), qoGraphicObject::MakeColor(255, 255, 255, 255));
    // Without a sound engine the bars are disabled, and so are the arrow buttons beside them.
    EXPECT_FALSE(Bar("GAME")->IsEnabled());
    EXPECT_FALSE(Find("OPTIONSSCREEN_DETAIL_VOLUME_MUSIC_BTN_LEFT")->IsEnabled());
}

TEST_F(gmoOptionsScreenTest, TheVideoStateFreezesTheScreenAndItsAction)
{
    // Moves the bar to 10 without calling Process, so the volume is still 70 when the state
    // changes.
    Bar("GAME")->SetPosition(10, 100);
    SetGameState(2);
    EXPECT_FALSE(m_Screen.IsVisible());
    // In state 2 the screen is hidden and Process must not pass the pending 10 on to the hook.
    m_Screen.Process();
    EXPECT_EQ(m_Options.m_Volumes[0], 70);
    // Created before the video screen, whose Ignite registers the StopVideo action that is looked
    // up here, and destroyed after it.
    genModuleEvent events(nullptr);
    gmoVideoScreen video(nullptr);
    ASSERT_TRUE(video.Ignite(""));
    EXPECT_GE(events.FindAction("StopVideo"), 0);
    EXPECT_FALSE(video.IsVisible());
    SetGameState(9);
    // Entering state 9 has reloaded the bar from the volume, 10 back to 70. Had it kept 10, this
    // call would write that value.
    m_Screen.Process();
    // Shown again, the bars show the volumes afresh: nothing was moved.
    EXPECT_EQ(m_Options.m_Volumes[0], 70);
}

} // namespace
