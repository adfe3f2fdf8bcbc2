// Tests of the input bindings' input: keys held and repeated, buttons gated in a game, drags with their press
// position, the wheel, the screen borders, the view's highlight, Reset, and the default bindings' file.
#include "genModuleEvent.h"
#include "pfFile.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// What the actions received: "event x,y" for positions, "event x,y>x,y" for drags, "event n" for the wheel.
std::vector<std::string> s_Fired;
// The answer of the over-view test that the fixture installs: true for a cursor over the view,
// false for one over a panel.
bool s_OverView = true;

// One row of the table below. The constructor binds it and hands its address to Fire, so the rows
// must outlive the module's use of them.
struct Named
{
    const char* m_Action;
    int32_t m_Event;
    uint8_t m_Key;
    // Tells Fire which type the event's data has. A wrong kind would make Fire read the data as
    // another type.
    int32_t m_Kind; // 0 plain, 1 position, 2 drag, 3 wheel count
};

// Every event that the tests fire, each bound under no modifier to an action of its own.
const Named kActions[] = {
    {"KeyDownA", genModuleEvent::EVENT_KEYDOWN, 'A', 0},
    {"KeyUpA", genModuleEvent::EVENT_KEYUP, 'A', 0},
    {"KeyRepeatA", genModuleEvent::EVENT_KEYREPEAT, 'A', 0},
    {"KeyRepeatB", genModuleEvent::EVENT_KEYREPEAT, 'B', 0},
    {"DownLeft", genModuleEvent::EVENT_CLICDOWNLEFT, 0, 1},
    {"UpLeft", genModuleEvent::EVENT_CLICUPLEFT, 0, 1},
    {"DownRight", genModuleEvent::EVENT_CLICDOWNRIGHT, 0, 1},
    {"UpRight", genModuleEvent::EVENT_CLICUPRIGHT, 0, 1},
    {"DownMiddle", genModuleEvent::EVENT_CLICDOWNMIDDLE, 0, 1},
    {"DoubleLeft", genModuleEvent::EVENT_DOUBLECLICLEFT, 0, 1},
    {"DoubleRight", genModuleEvent::EVENT_DOUBLECLICRIGHT, 0, 1},
    {"Move", genModuleEvent::EVENT_MOVE, 0, 1},
    {"DragLeft", genModuleEvent::EVENT_DRAGLEFT, 0, 2},
    {"DragRight", genModuleEvent::EVENT_DRAGRIGHT, 0, 2},
    {"DragMiddle", genModuleEvent::EVENT_DRAGMIDDLE, 0, 2},
    {"DragMiddleLeft", genModuleEvent::EVENT_DRAGMIDDLETOLEFT, 0, 2},
    {"DragMiddleRight", genModuleEvent::EVENT_DRAGMIDDLETORIGHT, 0, 2},
    {"RepeatLeft", genModuleEvent::EVENT_CLICREPEATLEFT, 0, 1},
    {"RepeatRight", genModuleEvent::EVENT_CLICREPEATRIGHT, 0, 1},
    {"Wheel", genModuleEvent::EVENT_WHEEL, 0, 3},
    {"WheelForward", genModuleEvent::EVENT_WHEELFORWARD, 0, 0},
    {"WheelBackward", genModuleEvent::EVENT_WHEELBACKWARD, 0, 0},
    {"BorderLeft", genModuleEvent::EVENT_ONBORDERLEFT, 0, 0},
    {"BorderRight", genModuleEvent::EVENT_ONBORDERRIGHT, 0, 0},
    {"BorderTop", genModuleEvent::EVENT_ONBORDERTOP, 0, 0},
    {"BorderBottom", genModuleEvent::EVENT_ONBORDERBOTTOM, 0, 0},
};

// Turns one fired event into text, such as "Move 200,300", "DragLeft 200,300>210,320" or "Wheel
// -240". The row behind user decides the cast; kind 0 leaves data unread, so it may be null there.
bool Fire(const void* data, void* user)
{
    const Named& named = *static_cast<const Named*>(user);
    std::string text = named.m_Action;
    if (named.m_Kind == 1)
    {
        const auto* at = static_cast<const genEventPosition*>(data);
        text += " " + std::to_string(at->m_X) + "," + std::to_string(at->m_Y);
    }
    else if (named.m_Kind == 2)
    {
        const auto* drag = static_cast<const genEventDrag*>(data);
        text += " " + std::to_string(drag->m_From.m_X) + "," + std::to_string(drag->m_From.m_Y) + ">" +
                std::to_string(drag->m_To.m_X) + "," + std::to_string(drag->m_To.m_Y);
    }
    else if (named.m_Kind == 3)
        text += " " + std::to_string(*static_cast<const int32_t*>(data));
    s_Fired.push_back(text);
    return true;
}

class genModuleEventInputTest : public testing::Test
{
protected:
    // Resets the shared statics, then brings the module to a known state. The modifier is set to
    // none because the table's bindings lie under it, and the 1024 by 768 screen fixes the border
    // limits tested below.
    genModuleEventInputTest()
    {
        s_Fired.clear();
        s_OverView = true;
        // The test is set on the class, not on one module, so it would outlast this fixture if the
        // destructor did not remove it.
        genModuleEvent::SetOverViewTest([] { return s_OverView; });
        m_Events.Ignite("");
        m_Events.SetInputModifier(genModuleEvent::MODIFIER_NONE);
        m_Events.SetScreen(1024, 768);
        for (const Named& named : kActions)
        {
            // The cast only satisfies the void* parameter; Fire turns the pointer back to const
            // and never writes to the row.
            m_Events.SetActionEventCallback(named.m_Action, Fire, const_cast<Named*>(&named));
            m_Events.BindKey(named.m_Action, named.m_Key, named.m_Event, genModuleEvent::MODIFIER_NONE);
        }
        // Without the highlight, Process would fire neither borders nor click repeats.
        m_Events.OnHighlight(true);
    }
    ~genModuleEventInputTest() override
    {
        m_Events.Shutdown();
        genModuleEvent::SetOverViewTest(nullptr);
    }
    // Hands over what was fired since the last call and leaves the list empty. Called on its own,
    // it drops the events of a test's preparation.
    std::vector<std::string> Take()
    {
        std::vector<std::string> fired;
        fired.swap(s_Fired);
        return fired;
    }

    // Declared before m_Events, so it is destroyed after the module.
    vhKeptHooks m_Hooks;
    genModuleEvent m_Events{nullptr};
};

using Fired = std::vector<std::string>;

TEST_F(genModuleEventInputTest, KeysAreHeldRepeatedOncePerFrameAndReleasedOnce)
{
    // A second down of a held key fires KEYDOWN again but is held once, hence two KeyDownA and a
    // count of 2 with B. B has only a repeat binding, so its press leaves no text.
    m_Events.OnKey('A', true);
    m_Events.OnKey('A', true);
    m_Events.OnKey('B', true);
    EXPECT_EQ(m_Events.GetHeldKeyCount(), 2u);
    EXPECT_EQ(Take(), (Fired{"KeyDownA", "KeyDownA"}));
    m_Events.Process();
    EXPECT_EQ(Take(), (Fired{"KeyRepeatA", "KeyRepeatB"}));
    // Off the view the borders and click repeats stop, the keys still repeat.
    m_Events.OnHighlight(false);
    m_Events.Process();
    EXPECT_EQ(Take(), (Fired{"KeyRepeatA", "KeyRepeatB"}));
    // ReleaseKey fires KEYUP only for a key that is still held, so the second call does nothing.
    m_Events.ReleaseKey('A');
    m_Events.ReleaseKey('A');
    EXPECT_EQ(Take(), (Fired{"KeyUpA"}));
    EXPECT_EQ(m_Events.GetHeldKeyCount(), 1u);
    // A key the view never saw pressed: the focused widget's release still dispatches, the count stays.
    m_Events.OnKey('A', false);
    EXPECT_EQ(Take(), (Fired{"KeyUpA"}));
    EXPECT_EQ(m_Events.GetHeldKeyCount(), 1u);
    // Leaving the main window forgets the held keys without KEYUP.
    m_Events.ClearHeldKeys();
    m_Events.Process();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_Events.GetHeldKeyCount(), 0u);
}

TEST_F(genModuleEventInputTest, ADragReportsThePressPositionAndEndsWhereTheDragStarted)
{
    // A move with no button held sets the position that clicks report. Moves during a drag leave
    // it alone, so the release reports 200,300 although the cursor is at 230,340.
    m_Events.OnMouseMove(200, 300);
    m_Events.OnMouseButton(0, true);
    m_Events.OnMouseMove(210, 320);
    m_Events.OnMouseMove(230, 340);
    m_Events.OnMouseButton(0, false);
    EXPECT_EQ(Take(), (Fired{"Move 200,300", "DownLeft 200,300", "Move 210,320", "DragLeft 200,300>210,320",
                             "Move 230,340", "DragLeft 200,300>230,340", "UpLeft 200,300"}));
    // The middle button's drags follow the horizontal direction.
    m_Events.OnMouseButton(1, true);
    // Direction is measured from the previous cursor position, not from the press: 230 to 220 is
    // left, 220 to 240 is right, and 240 to 240 is the plain middle drag. Measured from the press
    // at 200, the first step would have been to the right.
    m_Events.OnMouseMove(220, 340);
    m_Events.OnMouseMove(240, 350);
    m_Events.OnMouseMove(240, 360);
    // The press takes the last position seen with no button held, where the left drag started.
    EXPECT_EQ(Take(), (Fired{"DownMiddle 200,300", "Move 220,340", "DragMiddleLeft 200,300>220,340", "Move 240,350",
                             "DragMiddleRight 200,300>240,350", "Move 240,360", "DragMiddle 200,300>240,360"}));
}

TEST_F(genModuleEventInputTest, InAGameOverAPanelAPressIsIgnoredAndAReleaseOnlyLetsTheButtonGo)
{
    m_Events.OnMouseMove(50, 50);
    Take();
    s_OverView = false;
    // The ignored press must not mark the left button as held either; otherwise the Process call
    // below would add a RepeatLeft.
    m_Events.OnMouseButton(0, true);
    EXPECT_TRUE(Take().empty());
    s_OverView = true;
    // Pressed over the view and released over a panel: the release fires no action but still
    // clears the held state.
    m_Events.OnMouseButton(2, true);
    s_OverView = false;
    m_Events.OnMouseButton(2, false);
    m_Events.Process();
    // The right button was let go over the panel: no CLICUPRIGHT, and no more repeats.
    EXPECT_EQ(Take(), (Fired{"DownRight 50,50"}));
}

TEST_F(genModuleEventInputTest, APressOrReleaseOverTheViewClosesThePopUpPanelsFirstAndNothingElseDoes)
{
    // Writes into the same list as the actions, so the expected texts also show that the panels
    // close before the action runs.
    wdGetGameModeHooks().m_ClosePopupPanels = [] { s_Fired.push_back("ClosePopups"); };
    const struct
    {
        const char* m_Name;
        bool m_OverView;
        void (*m_Run)(genModuleEvent&);
        Fired m_Expected;
    } cases[] = {
        {"left press and release",
         true,
         [](genModuleEvent& e) {
             e.OnMouseButton(0, true);
             e.OnMouseButton(0, false);
         },
         {"ClosePopups", "DownLeft 100,100", "ClosePopups", "UpLeft 100,100"}},
        {"right press",
         true,
         [](genModuleEvent& e) { e.OnMouseButton(2, true); },
         {"ClosePopups", "DownRight 100,100"}},
        // A bound action or not, the panels close before the position goes out.
        {"middle release, unbound", true, [](genModuleEvent& e) { e.OnMouseButton(1, false); }, {"ClosePopups"}},
        {"a press over a panel", false, [](genModuleEvent& e) { e.OnMouseButton(0, true); }, {}},
        {"a release over a panel", false, [](genModuleEvent& e) { e.OnMouseButton(2, false); }, {}},
        {"an unknown button", true, [](genModuleEvent& e) { e.OnMouseButton(3, true); }, {}},
        {"a move, a key, the wheel",
         true,
         [](genModuleEvent& e) {
             e.OnMouseMove(100, 100);
             e.OnKey('A', true);
             e.OnMouseWheel(120);
         },
         {"Move 100,100", "KeyDownA", "Wheel 120", "WheelForward"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Drops leftovers, so a failing case does not spoil the comparison of the next one.
        Take();
        s_OverView = c.m_OverView;
        c.m_Run(m_Events);
        EXPECT_EQ(Take(), c.m_Expected);
    }
}

TEST_F(genModuleEventInputTest, ClicksDoubleClicksWheelAndRepeats)
{
    const struct
    {
        const char* m_Name;
        void (*m_Run)(genModuleEvent&);
        Fired m_Expected;
    } cases[] = {
        {"left double click", [](genModuleEvent& e) { e.OnMouseDoubleClick(0); }, {"DoubleLeft 100,100"}},
        {"right double click", [](genModuleEvent& e) { e.OnMouseDoubleClick(2); }, {"DoubleRight 100,100"}},
        {"middle double click", [](genModuleEvent& e) { e.OnMouseDoubleClick(1); }, {}},
        {"wheel forward", [](genModuleEvent& e) { e.OnMouseWheel(120); }, {"Wheel 120", "WheelForward"}},
        {"wheel backward", [](genModuleEvent& e) { e.OnMouseWheel(-240); }, {"Wheel -240", "WheelBackward"}},
        {"held buttons repeat",
         [](genModuleEvent& e) {
             e.OnMouseButton(0, true);
             e.OnMouseButton(2, true);
             // One frame with both buttons down gives one repeat for each, left before right.
             e.Process();
             e.OnMouseButton(0, false);
             e.OnMouseButton(2, false);
         },
         {"DownLeft 100,100", "DownRight 100,100", "RepeatLeft 0,0", "RepeatRight 0,0", "UpLeft 100,100",
          "UpRight 100,100"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Take();
        c.m_Run(m_Events);
        EXPECT_EQ(Take(), c.m_Expected);
    }
}

TEST_F(genModuleEventInputTest, TheBordersFireFromTheLastFreePositionWithAHalfWideBottomBorder)
{
    const struct
    {
        int32_t m_X, m_Y;
        Fired m_Expected;
    } cases[] = {
        {500, 400, {}},
        {9, 400, {"BorderLeft"}},
        {10, 400, {}},
        {500, 9, {"BorderTop"}},
        {1015, 400, {"BorderRight"}},
        {1014, 400, {}},
        {500, 764, {"BorderBottom"}},
        {500, 763, {}},
        {0, 0, {"BorderLeft", "BorderTop"}},
        {1020, 767, {"BorderRight", "BorderBottom"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_X) + "," + std::to_string(c.m_Y));
        // No button may be held here, since a move during a drag would not change the position the
        // borders use.
        m_Events.OnMouseMove(c.m_X, c.m_Y);
        Take();
        m_Events.Process();
        EXPECT_EQ(Take(), c.m_Expected);
    }
    // Off the view nothing fires from the borders.
    m_Events.OnHighlight(false);
    // At 0,0 with the highlight this would fire BorderLeft and BorderTop.
    m_Events.OnMouseMove(0, 0);
    Take();
    m_Events.Process();
    EXPECT_TRUE(Take().empty());
}

TEST_F(genModuleEventInputTest, LosingTheHighlightReleasesTheButtonsAndParksThePressPositions)
{
    m_Events.OnMouseMove(300, 200);
    m_Events.OnMouseButton(0, true);
    m_Events.OnHighlight(false);
    // Drops the first move and the press, which are not under test.
    Take();
    m_Events.OnMouseMove(310, 210);
    // No drag: the button was released; the cursor moved with no button held.
    EXPECT_EQ(Take(), (Fired{"Move 310,210"}));
    // The move above was free and set the click position to 310,210. Losing the highlight again
    // parks it at 100,100, which is what the release reports. That release still fires although
    // the button was already let go.
    m_Events.OnHighlight(false);
    m_Events.OnMouseButton(0, false);
    EXPECT_EQ(Take(), (Fired{"UpLeft 100,100"}));
}

TEST_F(genModuleEventInputTest, ResetEmptiesEveryBindingAndTheResetActionRestoresTheDefaultCopy)
{
    // The copy has to be taken before the bindings are changed, because it is what the reset
    // action brings back.
    m_Events.TakeDefaultCopy();
    // Takes over the slot of DownRight, so a return of "DownRight" below proves the restore.
    m_Events.BindAction("DownLeft", genModuleEvent::EVENT_CLICDOWNRIGHT, genModuleEvent::MODIFIER_NONE);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNRIGHT, 0, 3), "DownLeft");
    // "ResetEventDefault", declared at Ignite, puts the default copy back.
    m_Events.BindAction("ResetEventDefault", genModuleEvent::EVENT_CLICUPMIDDLE, genModuleEvent::MODIFIER_NONE);
    // The middle release has no row in kActions, so its slot was free for the reset action. That
    // action replaces the whole table while it is being dispatched from it.
    m_Events.OnMouseButton(1, false);
    EXPECT_STREQ(m_Events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNRIGHT, 0, 3), "DownRight");
    m_Events.Reset();
    EXPECT_EQ(m_Events.GetBindingCount(), 0u);
    for (const Named& named : kActions)
        EXPECT_EQ(m_Events.GetBoundAction(named.m_Event, named.m_Key, 3), nullptr) << named.m_Action;
}

TEST_F(genModuleEventInputTest, TheDefaultBindingsComeFromEventDefaultIniAndAWindowAddsNoBorderBindings)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("genModuleEventDefault"));
    {
        std::ofstream file(temp.Path() / "EventDefault.ini", std::ios::binary);
        file << "CameraZoomIn WHEELFORWARD\nKeyDownA KEYDOWN B\n";
    }
    // The current folder belongs to the whole process. It is put back right after the read, before
    // a check can fail.
    const std::string kept = pfGetCurrentFolder();
    genModuleEvent events(nullptr);
    // CameraZoomIn is left undeclared on purpose of the count below: a binding counts even while
    // its action is unknown. The null callback is fine because nothing is dispatched.
    events.SetActionCallback("KeyDownA", nullptr, nullptr);
    ASSERT_TRUE(pfSetCurrentFolder(temp.Path().string().c_str()));
    events.LoadDefaultBindings();
    pfSetCurrentFolder(kept.c_str());
    EXPECT_EQ(events.GetBindingCount(), 2u);
    EXPECT_STREQ(events.GetBoundAction(genModuleEvent::EVENT_KEYDOWN, 'B', 3), "KeyDownA");
    EXPECT_EQ(events.GetBoundAction(genModuleEvent::EVENT_ONBORDERTOP, 0, 3), nullptr);
    // The copy was taken after the read: a tool's binding goes when the default comes back.
    events.BindAction("KeyDownA", genModuleEvent::EVENT_CLICDOWNLEFT, 3);
    events.RestoreDefaultBindings();
    EXPECT_EQ(events.GetBoundAction(genModuleEvent::EVENT_CLICDOWNLEFT, 0, 3), nullptr);
    EXPECT_EQ(events.GetBindingCount(), 2u);
}

// Restoring the default bindings ends the tools' own modes, and with them their cursors: the overlay shows the
// normal cursor, image 0, again.
TEST_F(genModuleEventInputTest, RestoringTheDefaultBindingsSelectsTheNormalCursor)
{
    vhKeptHooks kept;
    // Static, so the lambda can reach it without a capture. It keeps its content between runs of
    // the test in one process, hence the clear.
    static std::vector<int> s_Cursors;
    s_Cursors.clear();
    wdGetOverlayHooks().m_SelectCursor = [](int image) { s_Cursors.push_back(image); };
    m_Events.RestoreDefaultBindings();
    // Comparing the whole list also checks that the cursor is selected exactly once.
    EXPECT_EQ(s_Cursors, std::vector<int>{0});
}

} // namespace
