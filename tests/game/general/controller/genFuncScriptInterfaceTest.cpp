// Tests of the scripts' interface functions on the game's overlay: the script widget list, showing and hiding,
// placing beside a target, the tutorial blinking on the real time, the interface lock in the frame's clicks, and
// the cut-scene functions; the bundled list against the bundled overlay.
#include "fvEditorFrameWnd.h"
#include "genFunctionsScript.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qscRuntime.h"
#include "secCutsceneFX.h"
#include "vhFontFile.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdGameModeHooks.h"
#include "wdSimulationHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The button handlers are lambdas without captures, so they log into this file-wide list. It
// outlives a test, hence the clearing in SetUp.
std::vector<std::string> s_Clicks;
// Stands in for the game's state through the two hooks set in SetUp. In these tests 13 is the
// state in which the interface lock works and to which a cut-scene returns; 10 is the state during
// a cut-scene.
int s_GameState = 13;

// Time stands still until a test writes m_Now, so the blink intervals can be checked to the
// millisecond.
class StepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// Builds an overlay from two small files and adds named widgets by hand, then runs script text
// against it. Effects are read back from the widgets, the controller's lists, the script module's
// blink target and the click log. The clock and the game state are replaced, so a test decides
// both.
class genFuncScriptInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("genFuncScriptInterface"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[BOX_PAUSE]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 900 700 10 10\n";
        // The empty widget5 ends the list, so widget6 is there to show that nothing after it is
        // read. Both files must be written before Ignite.
        std::ofstream(m_Folder.Path() / "scriptwidgets.ini")
            << "[SCRIPT_WIDGETS]\nwidget0 = Box_A\nwidget1 = TARGET\nwidget2 = BUTTON_B\nwidget3 = FINGER_TUTO_1\n"
               "widget4 = BOXTUTORIAL_RETURN\nwidget5 =\nwidget6 = NOT_READ\n";
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        s_Clicks.clear();
        s_GameState = 13;
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        wdGetGameModeHooks().m_SetGameState = [](int state) { s_GameState = state; };
        qoWidgetManager& widgets = *m_Controller->GetManager();
        widgets.SetButtonMapping(1, 2);
        widgets.SetButtonMapping(2, 1);
        // The visible widgets do not overlap, so a click at one point can reach one of them at
        // most. UNLISTED is missing from the script list on purpose.
        m_Box = Add(qkNEW(0, qoWidget), "BOX_A", 10, 10, 40, 20);
        m_Target = Add(qkNEW(0, qoWidget), "TARGET", 200, 300, 100, 50);
        m_Button = static_cast<qoWidgetButton*>(Add(qkNEW(0, qoWidgetButton), "BUTTON_B", 500, 100, 50, 50));
        m_Back = Add(qkNEW(0, qoWidget), "BOXTUTORIAL_RETURN", 600, 100, 50, 50);
        m_Finger = Add(qkNEW(0, qoWidget), "FINGER_TUTO_1", 0, 600, 10, 10);
        m_Unlisted = Add(qkNEW(0, qoWidget), "UNLISTED", 700, 100, 50, 50);
        m_Blink = Add(qkNEW(0, qoWidget), "TUTORIAL_BLINK", 0, 0, 1, 1);
        m_Blink->SetVisible(false);
        // The chrono owns the clock; m_Clock is a plain pointer kept to move the time and is valid
        // as long as the chrono holds that clock.
        m_Chrono.SetClock(std::unique_ptr<qkClock>(m_Clock = new StepClock));
        m_Script.PostIgnite();
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
    }
    void TearDown() override
    {
        qscShutdown();
        // Stopping the blink puts a button back up and so touches the widget; it has to come
        // before the controller takes the widgets down.
        m_Script.StopTutorialBlink();
        // One test shuts the controller down itself and leaves the pointer empty.
        if (m_Controller != nullptr)
            m_Controller->Shutdown();
        m_Controller.reset();
        // The overlay folder is static and would otherwise still name this test's temporary folder
        // in the next one.
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
    }
    qoWidget* Add(qoWidget* widget, const char* name, float x, float y, float w, float h)
    {
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(w, h);
        m_Controller->GetManager()->AddWidget(widget);
        qoWidgetCallbacks* table = widget->CreateCallbackTable();
        // The handler logs the name of the widget that received the press, which is how Click
        // learns who got it.
        table->m_OnButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
            s_Clicks.push_back(std::string(w->GetName().c_str()));
            return true;
        };
        return widget;
    }
    // Each body becomes a function of its own, and g_Odd is declared with the first. A failed
    // compile ends this method but not the calling test.
    void Run(const std::string& body)
    {
        const std::string name = "Case" + std::to_string(++m_Cases);
        const std::string globals = m_Cases == 1 ? "f32 g_Odd;\n" : "";
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    // The widget manager gets a pass between the move and the press, with the cursor already at
    // its new place. Swapping the log out empties it, so the result holds the presses of this
    // click alone.
    std::vector<std::string> Click(int x, int y)
    {
        m_Frame.OnMouseMove(x, y);
        m_Controller->GetManager()->Process();
        m_Frame.OnMouseButton(0, true);
        m_Frame.OnMouseButton(0, false);
        std::vector<std::string> taken;
        taken.swap(s_Clicks);
        return taken;
    }
    // Counts entries instead of testing for presence, because the list may hold the same widget
    // more than once.
    size_t Shown(const qoWidget* widget) const
    {
        const auto& list = m_Controller->GetHideOnLoadWidgets();
        return size_t(std::count(list.begin(), list.end(), widget));
    }

    // The first member is constructed first and destroyed last, so it outlives the controller, the
    // chrono and the script module.
    vhKeptHooks m_Hooks;
    vhTempFolder m_Folder;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    fvEditorFrameWnd m_Frame;
    genModuleChrono m_Chrono{nullptr};
    StepClock* m_Clock = nullptr;
    genModuleScript m_Script{nullptr};
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
    qoWidget* m_Box = nullptr;
    qoWidget* m_Target = nullptr;
    qoWidgetButton* m_Button = nullptr;
    qoWidget* m_Back = nullptr;
    qoWidget* m_Finger = nullptr;
    qoWidget* m_Unlisted = nullptr;
    qoWidget* m_Blink = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(genFuncScriptInterfaceTest, TheScriptWidgetListIsReadUpToItsFirstEmptyEntryAndComparedInAnyCase)
{
    const ovwOverlayWidgetManager* manager = m_Controller->GetManager();
    // Five names, widget0 to widget4; a count of six or seven would mean that the empty entry did
    // not stop the reading.
    EXPECT_EQ(manager->GetScriptWidgets().size(), 5u);
    EXPECT_TRUE(manager->IsScriptWidget("box_a"));
    EXPECT_TRUE(manager->IsScriptWidget("BOX_A"));
    EXPECT_FALSE(manager->IsScriptWidget("NOT_READ"));
    EXPECT_FALSE(manager->IsScriptWidget(""));
    EXPECT_FALSE(manager->IsScriptWidget(nullptr));
}

TEST_F(genFuncScriptInterfaceTest, AWidgetShownTwiceIsListedTwiceAndOneHideTakesBothEntries)
{
    // Starts hidden and disabled, so that the two flags checked below must come from ShowWidget.
    m_Box->SetVisibleAndEnable(false);
    Run("ShowWidget(\"box_a\"); ShowWidget(\"Box_A\");");
    EXPECT_TRUE(m_Box->IsVisible());
    EXPECT_TRUE(m_Box->IsEnabled());
    EXPECT_EQ(Shown(m_Box), 2u);
    Run("HideWidget(\"BOX_A\");");
    EXPECT_FALSE(m_Box->IsVisible());
    EXPECT_FALSE(m_Box->IsEnabled());
    EXPECT_EQ(Shown(m_Box), 0u);
    // A widget the list does not name, and a listed name without a widget, are left alone.
    Run("HideWidget(\"UNLISTED\"); ShowWidget(\"NOT_READ\");");
    // The widget exists and could be hidden; it stays visible because the script list does not
    // name it.
    EXPECT_TRUE(m_Unlisted->IsVisible());
    EXPECT_TRUE(m_Controller->GetHideOnLoadWidgets().empty());
}

TEST_F(genFuncScriptInterfaceTest, AWidgetIsPlacedBesideItsTargetByMode)
{
    // The target at (200, 300), 100 x 50; the widget 40 x 20.
    const struct
    {
        int32_t m_Mode;
        float m_X, m_Y;
    } rows[] = {{0, 160, 280}, {1, 300, 280}, {2, 300, 350}, {3, 160, 350},
                {4, 250, 325}, {5, 250, 325}, {-1, 250, 325}};
    for (const auto& row : rows)
    {
        Run("SetPosWidgetTarget(\"BOX_A\", \"target\", " + std::to_string(row.m_Mode) + ");");
        EXPECT_FLOAT_EQ(m_Box->GetX(), row.m_X) << row.m_Mode;
        EXPECT_FLOAT_EQ(m_Box->GetY(), row.m_Y) << row.m_Mode;
    }
    // An unlisted target moves nothing.
    Run("SetPosWidgetTarget(\"BOX_A\", \"UNLISTED\", 2);");
    // The loop ended at x = 250, while mode 2 beside UNLISTED would have given 750.
    EXPECT_FLOAT_EQ(m_Box->GetX(), 250.0f);
}

TEST_F(genFuncScriptInterfaceTest, ANormalisedPlaceIsAShareOfTheScreenAndNaNIsRefused)
{
    const float width = m_Controller->GetManager()->GetScreenWidth();
    const float height = m_Controller->GetManager()->GetScreenHeight();
    Run("SetPosWidgetNorm(\"BOX_A\", 0.5, 0.25);");
    EXPECT_FLOAT_EQ(m_Box->GetX(), 0.5f * width);
    EXPECT_FLOAT_EQ(m_Box->GetY(), 0.25f * height);
    Run("g_Odd = 0.0;");
    const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Odd");
    ASSERT_GE(index, 0);
    // Each call has one odd coordinate and one valid 0.1. Either one refuses the whole move: had
    // the valid half been applied, x or y would now be a tenth of the screen.
    for (const float odd : {std::nanf(""), INFINITY})
    {
        *static_cast<float*>(m_Runtime->m_Globals.GetStorage(index)) = odd;
        Run("SetPosWidgetNorm(\"BOX_A\", g_Odd, 0.1); SetPosWidgetNorm(\"BOX_A\", 0.1, g_Odd);");
        EXPECT_FLOAT_EQ(m_Box->GetX(), 0.5f * width);
        EXPECT_FLOAT_EQ(m_Box->GetY(), 0.25f * height);
    }
}

TEST_F(genFuncScriptInterfaceTest, AButtonBlinksEvery300MillisecondsOfRealTimeAlsoPausedUntilAMarkerIsHidden)
{
    // Placing a tutorial marker beside a target is what starts the blinking; the mode plays no
    // part in this test.
    Run("SetPosWidgetTarget(\"FINGER_TUTO_1\", \"BUTTON_B\", 0);");
    ASSERT_EQ(m_Script.GetTutorialBlinkTarget(), m_Button);
    // The blink reads the real time, so it has to go on while the chrono is paused.
    m_Chrono.SetPaused(true);
    // The state flips when more than 300 ms have passed since the last flip: 1300 is exactly 300
    // after the start and changes nothing, 1301 does. Counting restarts at the flip, so the next
    // ones come at 1602 and 1903, each 301 later.
    const struct
    {
        uint64_t m_Now;
        int32_t m_State;
    } frames[] = {{1000, E_QO_BUTTON_STATE_UNCHECKED}, {1300, E_QO_BUTTON_STATE_UNCHECKED},
                  {1301, E_QO_BUTTON_STATE_CHECKED},   {1500, E_QO_BUTTON_STATE_CHECKED},
                  {1602, E_QO_BUTTON_STATE_UNCHECKED}, {1903, E_QO_BUTTON_STATE_CHECKED}};
    for (const auto& frame : frames)
    {
        m_Clock->m_Now = frame.m_Now;
        m_Script.UpdateTutorialBlink();
        EXPECT_EQ(m_Button->GetButtonState(), frame.m_State) << frame.m_Now;
    }
    // Any of the four markers stops it, the button back up.
    Run("HideWidget(\"finger_tuto_3\");");
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr);
    EXPECT_EQ(m_Button->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
    // More than 300 ms after the last flip at 1903, so a blink still running would press the
    // button again.
    m_Clock->m_Now = 3000;
    m_Script.UpdateTutorialBlink();
    EXPECT_EQ(m_Button->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
}

// The game's end takes the overlay's widgets down before the script module: its shutdown forgets a blinking
// target without touching it (a freed widget), and nothing blinks afterwards.
TEST_F(genFuncScriptInterfaceTest, TheModulesShutdownForgetsABlinkingTargetWhoseWidgetIsGone)
{
    Run("SetPosWidgetTarget(\"FINGER_TUTO_1\", \"BUTTON_B\", 0);");
    ASSERT_EQ(m_Script.GetTutorialBlinkTarget(), m_Button);
    // The widgets go first, so from here on the script module's target points to a widget that is
    // gone. Shutdown must drop it without putting the button back up.
    m_Controller->Shutdown();
    m_Controller.reset();
    m_Button = nullptr;
    m_Script.Shutdown();
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr);
    // Far beyond the interval: an update that still had a target would act on it now.
    m_Clock->m_Now = 5000;
    m_Script.UpdateTutorialBlink();
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr);
}

TEST_F(genFuncScriptInterfaceTest, AnotherWidgetBlinksUnderTheBlinkFrameAndShowingAMarkerRestartsTheClock)
{
    Run("ShowWidget(\"FINGER_TUTO_1\");");
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr) << "nothing blinks before a target";
    Run("SetPosWidgetTarget(\"FINGER_TUTO_1\", \"TARGET\", 0);");
    // A target that is no button is not changed itself. The TUTORIAL_BLINK widget is laid over it
    // with the same place and size and is shown and hidden instead.
    m_Script.UpdateTutorialBlink();
    EXPECT_TRUE(m_Blink->IsVisible());
    EXPECT_FLOAT_EQ(m_Blink->GetX(), 200.0f);
    EXPECT_FLOAT_EQ(m_Blink->GetY(), 300.0f);
    EXPECT_FLOAT_EQ(m_Blink->GetWidth(), 100.0f);
    EXPECT_FLOAT_EQ(m_Blink->GetHeight(), 50.0f);
    // Shown again at 1250: the phase off from then, the next flip more than 300 ms later.
    m_Clock->m_Now = 1250;
    Run("ShowWidget(\"FINGER_TUTO_1\");");
    m_Clock->m_Now = 1400;
    m_Script.UpdateTutorialBlink();
    EXPECT_FALSE(m_Blink->IsVisible());
    // 301 ms after the marker was shown at 1250, but 151 ms after the update at 1400. The frame's
    // return shows that the interval counts from the showing and not from that update.
    m_Clock->m_Now = 1551;
    m_Script.UpdateTutorialBlink();
    EXPECT_TRUE(m_Blink->IsVisible());
    Run("HideWidget(\"FINGER_TUTO_0\");");
    EXPECT_FALSE(m_Blink->IsVisible());
}

TEST_F(genFuncScriptInterfaceTest, TheLockPassesOnlyItsWidgetsAndTheTutorialBoxsReturn)
{
    EXPECT_EQ(Click(20, 15), (Lines{"BOX_A"}));
    // The second call names a widget outside the script list, so it adds no exception and the list
    // keeps one entry.
    Run("BlocAllInterfaceExceptWidget(\"button_b\"); BlocAllInterfaceExceptWidget(\"UNLISTED\");");
    EXPECT_EQ(m_Controller->GetModalWidgets().size(), 1u);
    EXPECT_TRUE(Click(20, 15).empty());
    EXPECT_TRUE(Click(710, 110).empty());
    EXPECT_EQ(Click(510, 110), (Lines{"BUTTON_B"}));
    // No call named this widget; the tutorial box's return passes the lock by itself, so the
    // player can still get back.
    EXPECT_EQ(Click(610, 110), (Lines{"BOXTUTORIAL_RETURN"}));
    // Outside the game the lock holds nothing back.
    s_GameState = 4;
    EXPECT_EQ(Click(20, 15), (Lines{"BOX_A"}));
    s_GameState = 13;
    Run("StopBlocAllInterface();");
    EXPECT_EQ(Click(20, 15), (Lines{"BOX_A"}));
    EXPECT_EQ(Click(710, 110), (Lines{"UNLISTED"}));
}

TEST_F(genFuncScriptInterfaceTest, TheCutsceneFunctionsSwitchTheStateAndShowAKeyWithoutText)
{
    qgEngineDx* engine = qgEngineDx::Create();
    engine->SetSize(400, 300);
    const std::string path = (m_Folder.Path() / "two.fnt").string();
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
    qgFontDx* font = qgFontDx::Create(path.c_str(), 32, 0, 3);
    ASSERT_NE(font, nullptr);
    int32_t ends = 0;
    // The hook's lambda captures nothing, so it reaches the local counter through this static
    // pointer, which is set anew on each run.
    static int32_t* s_Ends = nullptr;
    s_Ends = &ends;
    wdGetSimulationHooks().m_OnCutsceneEnd = [] { ++*s_Ends; };
    {
        secCutsceneFX fx;
        fx.SetFont(font);
        // The functions find the overlay object without being given it, so they work while fx
        // exists. Mode 1 sets state 10, and mode 0 returns to 13 and calls the end hook once.
        Run("SetCutsceneMode(1);");
        EXPECT_EQ(s_GameState, 10);
        Run("SetCutsceneBlackBorders(1); SetCutsceneBlackFade(1);");
        EXPECT_TRUE(fx.AreBordersActive());
        EXPECT_TRUE(fx.IsFadeActive());
        Run("SetCutsceneScreenText(\"AB BA\", 2.5);");
        // The key has no text of its own, so the key itself is shown as the line.
        ASSERT_EQ(fx.GetLines().size(), 1u);
        EXPECT_TRUE(fx.GetLines()[0] == qkToWideString(qkString("AB BA")));
        EXPECT_FLOAT_EQ(fx.GetSubtitleTimer(), 2.5f);
        Run("g_Odd = 0.0;");
        const int32_t index = m_Runtime->m_Globals.FindGlobal("g_Odd");
        *static_cast<float*>(m_Runtime->m_Globals.GetStorage(index)) = std::nanf("");
        // A duration that is NaN or negative is refused, and the running timer keeps its 2.5.
        Run("SetCutsceneScreenText(\"BA\", g_Odd); SetCutsceneScreenText(\"BA\", -1.0);");
        EXPECT_FLOAT_EQ(fx.GetSubtitleTimer(), 2.5f);
        Run("SetCutsceneMode(0);");
        EXPECT_EQ(s_GameState, 13);
        EXPECT_EQ(ends, 1);
        // The overlay lets go of the font first; the font is deleted after the block, when fx no
        // longer exists.
        fx.SetFont(nullptr);
    }
    qkDELETE(font);
    // Without the cut-scene overlay nothing happens.
    Run("SetCutsceneMode(1); SetCutsceneScreenText(\"AB\", 1.0);");
    // Mode 1 would have set 10. With fx destroyed the state stays as it was.
    EXPECT_EQ(s_GameState, 13);
}

TEST(genFuncScriptInterfaceData, EveryScriptWidgetOfTheBundledListIsASectionOfTheOverlay)
{
    // The list read as the manager reads it; the sections looked for in the overlay's widget files as text, so
    // that no overlay is loaded (its load registers handlers of its own).
    ovwOverlayWidgetManager manager;
    const std::filesystem::path folder = std::filesystem::path(VH_DATA_DIR) / "overlay";
    ASSERT_TRUE(manager.LoadScriptWidgets(qkString((folder / "scriptwidgets.ini").string().c_str())));
    // Without a lower bound an empty list would pass the loop below, having nothing to look for.
    EXPECT_GE(manager.GetScriptWidgets().size(), 20u);
    std::string sections;
    // Looks at the folder itself and not at its subfolders. The list file is left out, as its own
    // header is no widget.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ini" && entry.path().filename() != "scriptwidgets.ini")
        {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);)
                if (!line.empty() && line[0] == '[')
                    sections += line.substr(0, line.find(']') + 1) + "\n";
        }
    // The brackets and the line break make the whole name match, so a name that is just the
    // beginning of a longer one is not enough. This search minds the case, unlike IsScriptWidget,
    // so the list must spell a name as the overlay does.
    for (const qkString& name : manager.GetScriptWidgets())
        EXPECT_NE(sections.find("[" + std::string(name.c_str()) + "]\n"), std::string::npos) << name.c_str();
    // Shows that the search can fail, so the matches above mean something.
    EXPECT_EQ(sections.find("[NO_SUCH_SCRIPT_WIDGET]"), std::string::npos);
    for (const char* marker : {"FINGER_TUTO_0", "FINGER_TUTO_1", "FINGER_TUTO_2", "FINGER_TUTO_3"})
        EXPECT_TRUE(manager.IsScriptWidget(marker)) << marker;
}
