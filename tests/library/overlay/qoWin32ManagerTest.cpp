// Tests of the Win32 manager: the main window, its procedures, the control procedure and the message loop.
#include "qoWin32Manager.h"
#include "pfDesktopApp.h"
#include "pfDesktopFrame.h"
#include "pfHeadless.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "qkMem.h"
#include "qoOverlayTestSupport.h"
#include "qoWin32.h"
#include "qoWin32Callbacks.h"
#include "qoWin32Window.h"
#include "vhKeptSetting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A manager whose idle step closes the main window once, and which counts its calls.
class TestManager : public qoWin32Manager
{
public:
    // Runs when the loop has no message to handle. The count goes up first, so the step and the
    // close below see the number of the current pass.
    void Idle() override
    {
        ++m_Idles;
        if (m_IdleStep)
            m_IdleStep();
        // Posted and not sent, so the close comes through the loop like any other message.
        // Checking for the first pass keeps it to one close.
        if (m_Idles == 1 && m_CloseOnIdle)
            pfPostMessage(GetMainWindow(), pfWM_CLOSE, 0, 0);
        // A loop that never ends fails the test instead of hanging it.
        if (m_Idles > 1000)
            pfPostQuitMessage(99);
    }
    // Counted, because closing the main window must report the quit exactly once.
    void OnQuit() override { ++m_Quits; }
    // Keeps the order of the calls, so tests can compare whole sequences of gained and lost
    // activation.
    void OnActivate(bool active, int32_t) override { m_Activations.push_back(active); }

    // Tests that end the loop with a quit message of their own turn this off, or the close would
    // end it first.
    bool m_CloseOnIdle = true;
    // Extra work for each idle pass, such as moving a test's clock; empty by default.
    std::function<void()> m_IdleStep;
    int m_Idles = 0;
    int m_Quits = 0;
    std::vector<bool> m_Activations;
};

// Parameters that create a window without an error box: a narrow title, no menu and stock icons
// and cursor. Tests change single fields to bring about one failure or variant at a time.
qoWin32ManagerParams MainParams()
{
    qoWin32ManagerParams params;
    params.m_Instance = pfGetModuleInstance();
    params.m_ShowCommand = pfSW_SHOW;
    params.m_Title = "Varnholm";
    // The double-click test relies on this style, since a window class without it gets no
    // double-click messages.
    params.m_ClassStyle = pfCS_DBLCLKS;
    params.m_Style = pfWS_OVERLAPPEDWINDOW;
    params.m_IconResource = pfIDI_APPLICATION;
    params.m_SmallIconResource = pfIDI_APPLICATION;
    params.m_CursorResource = pfIDC_ARROW;
    params.m_Width = 640;
    params.m_Height = 480;
    return params;
}

// The answer 3 is a marker as well: the tab test expects it in the event, and the test of a window
// without an object expects it not to come through.
intptr_t ControlClassProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // A tab control that has its fourth tab selected.
    if (message == pfTCM_GETCURSEL)
        return 3;
    return pfDefWindowProc(window, message, wparam, lparam);
}

// Make builds the created manager that most tests start from, MakeControl adds a control to its
// main window, and Pump empties the message queue without running the manager's loop or its idle
// step. The manager is destroyed before the base step shuts the window layer down.
class qoWin32ManagerTest : public qoOverlayTest
{
protected:
    void TearDown() override
    {
        m_Manager.reset();
        qoOverlayTest::TearDown();
    }

    TestManager& Make(const qoWin32ManagerParams& params = MainParams())
    {
        // The new manager is built before the assignment destroys an old one, so a test that needs
        // two in turn resets the first itself.
        m_Manager = std::make_unique<TestManager>();
        // This has to be EXPECT: ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(m_Manager->Create(params));
        return *m_Manager;
    }

    // A control of the main window, held by the manager and subclassed with the control procedure.
    qoWin32* MakeControl()
    {
        // The class is registered once, and further controls in the same test reuse it.
        if (!pfIsClassRegistered("TestControl", nullptr))
        {
            pfWindowClass windowClass;
            windowClass.m_Proc = ControlClassProc;
            windowClass.m_ClassName = "TestControl";
            pfRegisterClass(windowClass);
        }
        qoWin32* control = qkNEW(30, qoWin32);
        EXPECT_TRUE(control->Create(pfGetModuleInstance(), m_Manager->GetMainWindow(), nullptr, "", 0, 0, 10, 10, true,
                                    "TestControl", pfWS_CHILD, 0, pfSW_SHOW));
        // ControlProc finds a window's object through the manager and answers zero if there is
        // none. The control is therefore added before it is subclassed.
        control->SetId(m_Manager->AddNode(nullptr, control, 0));
        control->Subclass(qoWin32Manager::ControlProc);
        return control;
    }

    void Pump()
    {
        pfMsg msg;
        // Peeking does not wait, so this ends as soon as the queue is empty. A quit message also
        // ends it, and is taken out of the queue.
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
        {
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }

    std::unique_ptr<TestManager> m_Manager;
};

TEST_F(qoWin32ManagerTest, CreateMakesThePublishedMainWindowSubclassedWithTheControlProcedure)
{
    TestManager& manager = Make();
    EXPECT_EQ(qoWin32Manager::Get(), &manager);
    EXPECT_TRUE(manager.IsCreated());
    pfWnd main = manager.GetMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(pfGetMainWindow(), main);
    // Starts with the opposite of the expected value, so the call must have written it.
    bool wide = true;
    EXPECT_TRUE(pfIsClassRegistered("qoWin32Manager_MainClassName", &wide));
    EXPECT_FALSE(wide);
    qoWin32Window* object = manager.GetMainObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), 18);
    EXPECT_EQ(object->GetStateValue(), -1);
    EXPECT_EQ(manager.GetObject(manager.GetMainWindowId()), object);
    EXPECT_EQ(manager.FindObject(main), object);
    // Two procedures are stacked: messages reach ControlProc first, and the class's own
    // MainWindowProcA is kept in the object as the previous one.
    EXPECT_EQ(pfGetWindowProc(main), &qoWin32Manager::ControlProc);
    EXPECT_EQ(object->GetPreviousProc(), &qoWin32Manager::MainWindowProcA);
    EXPECT_TRUE(pfIsWindowVisible(main));
    // Icons, cursor and class were all found, so no error was shown.
    EXPECT_EQ(BoxesShown(), 0u);
}

TEST_F(qoWin32ManagerTest, AWideTitleMakesTheWideClassAndWindow)
{
    qoWin32ManagerParams params = MainParams();
    // A wide title that is not empty selects the wide class, window and procedure, although the
    // narrow title is still set.
    params.m_WideTitle.Assign(u"Varnholm \u00e9");
    TestManager& manager = Make(params);
    bool wide = false;
    EXPECT_TRUE(pfIsClassRegistered("qoWin32Manager_MainClassName", &wide));
    EXPECT_TRUE(wide);
    EXPECT_TRUE(pfIsWindowUnicode(manager.GetMainWindow()));
    EXPECT_EQ(manager.GetMainObject()->GetPreviousProc(), &qoWin32Manager::MainWindowProcW);
    char title[32];
    pfGetWindowText(manager.GetMainWindow(), title, sizeof(title));
    // The title is read back as UTF-8, in which the accented letter takes the two bytes C3 A9.
    EXPECT_STREQ(title, "Varnholm \xC3\xA9");
}

TEST_F(qoWin32ManagerTest, APostedCloseEndsTheLoopThroughQuitAndDestroy)
{
    TestManager& manager = Make();
    pfWnd main = manager.GetMainWindow();
    // The first idle pass posts the close; handling it calls OnQuit, destroys the window and ends
    // the loop with 0.
    EXPECT_EQ(manager.Run(), 0);
    EXPECT_EQ(manager.m_Quits, 1);
    EXPECT_TRUE(manager.IsQuit());
    EXPECT_FALSE(pfIsWindow(main));
}

TEST_F(qoWin32ManagerTest, TheLoopEndsWithTheQuitCode)
{
    TestManager& manager = Make();
    manager.m_CloseOnIdle = false;
    // Posted before the loop starts, so Run finds the quit waiting and returns its code.
    pfPostQuitMessage(7);
    EXPECT_EQ(manager.Run(), 7);
    // OnQuit belongs to closing the main window; a bare quit message does not call it.
    EXPECT_EQ(manager.m_Quits, 0);
}

// A global, because the tick source is a plain function that carries no data. It is separate from
// s_Now, so the desktop's time can move while the window layer's stands still.
uint32_t g_DesktopNow = 0;
uint32_t DesktopTicks()
{
    return g_DesktopNow;
}

// The manager's loop with the desktop layer beside it, in the desktop's headless form on a clock of the test's.
class qoWin32ManagerDesktopTest : public qoWin32ManagerTest
{
protected:
    void SetUp() override
    {
        qoWin32ManagerTest::SetUp();
        // The headless form has to be set before a test starts the desktop. Starting is left to
        // the tests, since one of them checks the loop without it.
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Shutdown();
        g_DesktopNow = 1000;
        m_OldTicks = pfDesktopApp::SetTickSource(DesktopTicks);
    }
    void TearDown() override
    {
        // The desktop is stopped while the test's clock is still in place, and the former clock
        // comes back afterwards. The window part goes last.
        pfDesktopApp::Shutdown();
        pfDesktopApp::SetTickSource(m_OldTicks);
        qoWin32ManagerTest::TearDown();
    }

    vhKeptSetting m_KeptForm{"VH_DESKTOP"};
    pfDesktopApp::TickSource m_OldTicks = nullptr;
};

TEST_F(qoWin32ManagerDesktopTest, TheLoopRunsTheDesktopsTimersAndPostedCallsOnEveryPass)
{
    ASSERT_TRUE(pfDesktopApp::Start());
    TestManager& manager = Make();
    manager.m_CloseOnIdle = false;
    // Drops whatever creating the window reported, so that only the posted message counts.
    manager.m_Activations.clear();
    // Every idle pass moves the desktop's clock on by 50 ms; the editor's frame ticks every 100 ms, and its
    // third tick ends the loop with the number of ticks.
    manager.m_IdleStep = [] { g_DesktopNow += 50; };
    pfDesktopFrame frame;
    int ticks = 0;
    frame.SetTimerHandler([&](pfDesktopWindow&, uint32_t) {
        if (++ticks == 3)
            pfPostQuitMessage(30 + ticks);
    });
    // With 50 ms per pass, a tick of 100 ms falls due on every second pass. Three ticks take at
    // least six idle passes, and the third posts 30 + 3, so Run returns 33.
    frame.SetTimer(1, 100);
    std::vector<std::string> calls;
    pfDesktopApp::Post([&] {
        calls.push_back("posted");
        // A call that a desktop event makes into the program's own windows is served by the same loop.
        pfPostMessage(manager.GetMainWindow(), pfWM_SIZE, pfSIZE_MINIMIZED, 0);
    });
    EXPECT_EQ(manager.Run(), 33);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(calls, std::vector<std::string>{"posted"});
    // The single entry is the minimising that the desktop's call posted, which shows that the
    // window messages were served after the call ran.
    EXPECT_EQ(manager.m_Activations, std::vector<bool>{false});
    EXPECT_GE(manager.m_Idles, 6);
}

TEST_F(qoWin32ManagerDesktopTest, OnePassDispatchesTheWindowMessagesThenTheDesktopAndReportsTheQuit)
{
    ASSERT_TRUE(pfDesktopApp::Start());
    TestManager& manager = Make();
    std::vector<std::string> order;
    // Posted before the window messages, yet it runs in the same pass after them.
    pfDesktopApp::Post([&] { order.push_back("desktop"); });
    manager.m_Activations.clear();
    pfPostMessage(manager.GetMainWindow(), pfWM_SETFOCUS, 0, 0);
    pfPostMessage(manager.GetMainWindow(), pfWM_KILLFOCUS, 0, 0);
    // A pass without a quit leaves the exit code alone, so -1 must still be there afterwards.
    int32_t exitCode = -1;
    uint32_t handled = 0;
    EXPECT_FALSE(qoWin32Manager::DispatchMessages(exitCode, &handled));
    EXPECT_GE(handled, 2u);
    // Gaining the focus reports true and losing it false, in the order the messages were posted.
    EXPECT_EQ(manager.m_Activations, (std::vector<bool>{true, false}));
    EXPECT_EQ(order, std::vector<std::string>{"desktop"});
    EXPECT_EQ(exitCode, -1);
    // A quit ends the pass with its code before the desktop's events: they wait for the program's next loop.
    pfDesktopApp::Post([&] { order.push_back("after quit"); });
    pfPostQuitMessage(5);
    EXPECT_TRUE(qoWin32Manager::DispatchMessages(exitCode, &handled));
    EXPECT_EQ(exitCode, 5);
    // The quit is not counted as a handled message.
    EXPECT_EQ(handled, 0u);
    EXPECT_EQ(order, std::vector<std::string>{"desktop"});
    // The next pass finds no quit and runs the call that was held back. The count is optional and
    // left out here.
    EXPECT_FALSE(qoWin32Manager::DispatchMessages(exitCode));
    EXPECT_EQ(order, (std::vector<std::string>{"desktop", "after quit"}));
}

// The loop must not start the desktop by itself. The posted call never runs, and Run ends through
// the close of the first idle pass.
TEST_F(qoWin32ManagerDesktopTest, WithTheDesktopNotStartedTheLoopLeavesItStopped)
{
    TestManager& manager = Make();
    bool ran = false;
    pfDesktopApp::Post([&] { ran = true; });
    EXPECT_EQ(manager.Run(), 0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(pfDesktopApp::IsStarted());
}

TEST_F(qoWin32ManagerTest, AFailedRegistrationShowsTheErrorAndMakesNoWindow)
{
    // Taking the class name beforehand makes the manager's own registration fail.
    pfWindowClass taken;
    taken.m_Proc = ControlClassProc;
    taken.m_ClassName = "qoWin32Manager_MainClassName";
    ASSERT_NE(pfRegisterClass(taken), 0u);
    m_Manager = std::make_unique<TestManager>();
    EXPECT_FALSE(m_Manager->Create(MainParams()));
    EXPECT_FALSE(m_Manager->IsCreated());
    EXPECT_EQ(m_Manager->GetMainWindow(), nullptr);
    // Creation stops at the class, so not even a hidden window is left behind.
    EXPECT_EQ(pfGetWindowCount(), 0u);
    std::string caption;
    // BoxesShown counts from the start of the test, so this is the one box of the failed
    // registration.
    EXPECT_EQ(BoxesShown(&caption), 1u);
    EXPECT_EQ(caption, "FormatErrorMessage");
}

TEST_F(qoWin32ManagerTest, AMissingMenuShowsTheErrorAndCreatesTheWindowWithoutOneAndAGivenOneIsSet)
{
    qoWin32ManagerParams params = MainParams();
    // No menu is registered under 102 yet. The error is shown once, and Create still succeeds with
    // a visible window.
    params.m_MenuResource = 102;
    m_Manager = std::make_unique<TestManager>();
    EXPECT_TRUE(m_Manager->Create(params));
    EXPECT_EQ(BoxesShown(), 1u);
    ASSERT_NE(m_Manager->GetMainWindow(), nullptr);
    EXPECT_TRUE(pfIsWindowVisible(m_Manager->GetMainWindow()));
    EXPECT_EQ(pfGetMenu(m_Manager->GetMainWindow()), nullptr);
    EXPECT_EQ(m_Manager->GetMainObject()->GetMenu(), nullptr);
    // The first manager goes before the window layer it was made on is shut down; the second
    // Create then starts on a fresh layer.
    m_Manager.reset();
    pfWindowShutdown();
    // One popup with a single entry below it, whose command 40006 is looked up in the finished
    // menu.
    const pfMenuTemplateItem items[] = {{0, pfMF_POPUP, 0, "&File"}, {1, 0, 40006, "E&xit\tAlt+F4"}};
    pfRegisterMenuResource(102, items, 2);
    TestManager& manager = Make(params);
    pfMenu menu = pfGetMenu(manager.GetMainWindow());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(manager.GetMainObject()->GetMenu(), menu);
    EXPECT_EQ(pfGetMenuState(menu, 40006, pfMF_BYCOMMAND), 0u);
}

TEST_F(qoWin32ManagerTest, AMissingIconShowsTheErrorAndCarriesOn)
{
    qoWin32ManagerParams params = MainParams();
    // No icon is registered under this number. Make itself checks that creation succeeds all the
    // same.
    params.m_IconResource = 10103;
    Make(params);
    EXPECT_EQ(BoxesShown(), 1u);
    EXPECT_EQ(pfGetClassIcon(m_Manager->GetMainWindow()), nullptr);
}

TEST_F(qoWin32ManagerTest, ADoubleClickArrivesAsAButtonDown)
{
    TestManager& manager = Make();
    RecordAll(*manager.GetMainObject());
    pfWnd main = manager.GetMainWindow();
    // The buttons are reported at the last mouse position, so the move comes first and gives 30,
    // 40 for all five.
    pfHeadlessMouseMove(main, 30, 40);
    pfHeadlessMouseButton(main, 0, true);
    pfHeadlessMouseButton(main, 0, false);
    // The second press of button 0 in quick succession is the double click; it must show up as an
    // ordinary "down".
    pfHeadlessMouseButton(main, 0, true);
    pfHeadlessMouseButton(main, 2, true);
    pfHeadlessMouseButton(main, 1, false);
    // The mouse input is still queued at this point, so clearing removes only what was recorded
    // earlier.
    s_Seen.clear();
    Pump();
    std::vector<qoSeenEvent> buttons;
    // The move and other events are recorded too and would upset the positions compared below.
    for (const qoSeenEvent& seen : s_Seen)
        if (seen.m_Name == "down" || seen.m_Name == "up")
            buttons.push_back(seen);
    ASSERT_EQ(buttons.size(), 5u);
    const char* names[] = {"down", "up", "down", "down", "up"};
    const intptr_t numbers[] = {0, 0, 0, 2, 1};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(buttons[i].m_Name, names[i]) << i;
        EXPECT_EQ(buttons[i].m_Values[0], numbers[i]) << i;
        EXPECT_EQ(buttons[i].m_Values[1], 30) << i;
        EXPECT_EQ(buttons[i].m_Values[2], 40) << i;
    }
}

TEST_F(qoWin32ManagerTest, KeyMessagesBecomeEventsZeroToSix)
{
    TestManager& manager = Make();
    RecordAll(*manager.GetMainObject());
    pfWnd main = manager.GetMainWindow();
    // The order of this table is the order of the event codes: the message at index i must arrive
    // as event i.
    const uint32_t messages[] = {pfWM_KEYDOWN, pfWM_KEYUP,   pfWM_SYSKEYDOWN, pfWM_SYSKEYUP,
                                 pfWM_CHAR,    pfWM_SYSCHAR, pfWM_SYSDEADCHAR};
    for (uint32_t message : messages)
        pfSendMessage(main, message, 'Q', 0x100001);
    ASSERT_EQ(s_Seen.size(), 7u);
    for (intptr_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(s_Seen[i].m_Name, "event");
        EXPECT_EQ(s_Seen[i].m_Values[0], i);
        EXPECT_EQ(s_Seen[i].m_Values[1], 'Q');
        EXPECT_EQ(s_Seen[i].m_Values[2], 0x100001);
        // The recorder passes on all five values, so this -1 was sent with the event and is not
        // Record's default.
        EXPECT_EQ(s_Seen[i].m_Values[3], -1);
    }
}

TEST_F(qoWin32ManagerTest, ACheckBoxMessageWithTheStateHeldSendsNoEvent)
{
    Make();
    qoWin32* box = MakeControl();
    RecordAll(*box);
    struct Step
    {
        uintptr_t m_State;
        intptr_t m_Expected; // -2: no event
    };
    // The event carries the control's own state numbers: checked is 2, unchecked 1, indeterminate
    // 0 and an unknown value such as 9 is -1. Repeating a state sends nothing, and that holds for
    // -1 too.
    const Step steps[] = {
        {pfBST_CHECKED, 2}, {pfBST_CHECKED, -2}, {pfBST_UNCHECKED, 1}, {pfBST_INDETERMINATE, 0}, {9, -1}, {9, -2}};
    for (const Step& step : steps)
    {
        s_Seen.clear();
        pfSendMessage(box->GetWindow(), pfBM_SETCHECK, step.m_State, 0);
        if (step.m_Expected == -2)
            EXPECT_TRUE(s_Seen.empty()) << step.m_State;
        else
        {
            ASSERT_EQ(s_Seen.size(), 1u);
            EXPECT_EQ(s_Seen[0].m_Values[0], qoEVENT_CHECK_CHANGED);
            EXPECT_EQ(s_Seen[0].m_Values[1], step.m_Expected);
            // The object keeps the state that was reported, and the next message is compared with
            // it.
            EXPECT_EQ(box->GetCheckState(), step.m_Expected);
        }
    }
}

TEST_F(qoWin32ManagerTest, NotificationsGoToTheObjectOfTheSendingControl)
{
    TestManager& manager = Make();
    qoWin32* control = MakeControl();
    RecordAll(*control);
    // The message goes to the main window, and the handle in the header says which control's
    // object gets the event. The selected tab is then asked from the control, whose class answers
    // 3.
    pfNotifyHeader tab{control->GetWindow(), 0, pfTCN_SELCHANGE};
    pfSendMessage(manager.GetMainWindow(), pfWM_NOTIFY, 0, reinterpret_cast<intptr_t>(&tab));
    pfTreeNotify byMouse{{control->GetWindow(), 0, pfTVN_SELCHANGED}, pfTVC_BYMOUSE, 100, 200};
    pfSendMessage(manager.GetMainWindow(), pfWM_NOTIFY, 0, reinterpret_cast<intptr_t>(&byMouse));
    // The same change made by the program sends no event, so two events remain from three
    // messages.
    pfTreeNotify byProgram{{control->GetWindow(), 0, pfTVN_SELCHANGED}, pfTVC_UNKNOWN, 100, 200};
    pfSendMessage(manager.GetMainWindow(), pfWM_NOTIFY, 0, reinterpret_cast<intptr_t>(&byProgram));
    ASSERT_EQ(s_Seen.size(), 2u);
    EXPECT_EQ(s_Seen[0].m_Values[0], qoEVENT_TAB_SELECTION);
    EXPECT_EQ(s_Seen[0].m_Values[1], 3);
    EXPECT_EQ(s_Seen[1].m_Values[0], qoEVENT_TREE_SELECTION);
    // The event carries the last field of the notification first: 200, then 100.
    EXPECT_EQ(s_Seen[1].m_Values[1], 200);
    EXPECT_EQ(s_Seen[1].m_Values[2], 100);
}

TEST_F(qoWin32ManagerTest, CommandsGoToTheControlCommandOrToTheSendingControl)
{
    TestManager& manager = Make();
    RecordAll(*manager.GetMainObject());
    qoWin32* control = MakeControl();
    pfWnd main = manager.GetMainWindow();
    // Without a control handle, as from a menu, the main object gets the general command first and
    // then the control command with the identifier.
    pfSendMessage(main, pfWM_COMMAND, pfMakeWParam(40006, 0), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"command", "control"}));
    EXPECT_EQ(s_Seen[1].m_Values[0], 40006);
    s_Seen.clear();
    // Recording for the control starts only now, so the first half shows the main object's calls
    // alone.
    RecordAll(*control);
    // With a handle the main object still gets the command, but the second call goes to the
    // control's object. The notification code 1 becomes a changed selection there.
    pfSendMessage(main, pfWM_COMMAND, pfMakeWParam(7, 1), reinterpret_cast<intptr_t>(control->GetWindow()));
    ASSERT_EQ(Names(), (std::vector<std::string>{"command", "event"}));
    EXPECT_EQ(s_Seen[0].m_Values[1], 1);
    EXPECT_EQ(s_Seen[1].m_Values[0], qoEVENT_SELECTION_CHANGED);
}

TEST_F(qoWin32ManagerTest, FocusAndMinimisingReachOnActivate)
{
    TestManager& manager = Make();
    pfWnd main = manager.GetMainWindow();
    pfHeadlessFocus(main, true);
    pfHeadlessFocus(main, false);
    pfShowWindow(main, pfSW_MINIMIZE);
    // Minimising reports false a second time, although the focus was already lost. Creating the
    // window reports nothing.
    EXPECT_EQ(manager.m_Activations, (std::vector<bool>{true, false, false}));
}

TEST_F(qoWin32ManagerTest, TheScreenSaverIsSwallowedAndOtherSystemCommandsAreNot)
{
    TestManager& manager = Make();
    pfWnd main = manager.GetMainWindow();
    RecordAll(*manager.GetMainObject());
    EXPECT_EQ(pfSendMessage(main, pfWM_SYSCOMMAND, pfSC_SCREENSAVE, 0), 0);
    EXPECT_EQ(pfSendMessage(main, pfWM_SYSCOMMAND, pfSC_MONITORPOWER, 0), 0);
    EXPECT_TRUE(s_Seen.empty());
    pfSendMessage(main, pfWM_SYSCOMMAND, pfSC_MINIMIZE, 0);
    // Minimising still reaches the default handling, which changes the window and so produces the
    // size event.
    ASSERT_EQ(Names(), (std::vector<std::string>{"size"}));
    EXPECT_EQ(s_Seen[0].m_Values[0], pfSIZE_MINIMIZED);
}

TEST_F(qoWin32ManagerTest, AWindowWithoutAnObjectIsAnsweredZero)
{
    Make();
    pfWindowClass windowClass;
    windowClass.m_Proc = ControlClassProc;
    windowClass.m_ClassName = "Loose";
    pfRegisterClass(windowClass);
    pfWnd loose = pfCreateWindow(0, "Loose", "", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // The class's own procedure would answer 3 to this message. Zero shows that ControlProc does
    // not pass it on when the manager has no object for the window.
    pfSetWindowProc(loose, qoWin32Manager::ControlProc);
    EXPECT_EQ(pfSendMessage(loose, pfTCM_GETCURSEL, 0, 0), 0);
}

TEST_F(qoWin32ManagerTest, DestroyingTheManagerUnpublishesItAndRestoresTheProcedures)
{
    TestManager& manager = Make();
    // Kept aside, because the window is still examined after the manager is gone.
    pfWnd main = manager.GetMainWindow();
    manager.Clear();
    EXPECT_FALSE(manager.IsCreated());
    // Clear ends the created state but keeps the main object; only destroying the manager removes
    // it.
    EXPECT_NE(manager.GetMainObject(), nullptr);
    m_Manager.reset();
    EXPECT_EQ(qoWin32Manager::Get(), nullptr);
    EXPECT_EQ(pfGetMainWindow(), nullptr);
    // The window outlives its manager and is back on its class's procedure, so no message can
    // reach ControlProc without a manager behind it.
    EXPECT_EQ(pfGetWindowProc(main), &qoWin32Manager::MainWindowProcA);
}

} // namespace
