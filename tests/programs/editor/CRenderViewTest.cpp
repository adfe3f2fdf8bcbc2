// Tests of the render view: its three input routes, the world frame behind the render window, and its resize.
#include "CRenderView.h"
#include "CMainFrame.h"
#include "CVarnholmEditorApp.h"
#include "fvEditorFrameWnd.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "pfDesktopHeadless.h"
#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWindow.h"
#include "qgEngineDx.h"
#include "vhFontFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a message by hand, so that a test can pass it straight to PreTranslateMessage without
// going through the message queue.
pfMsg Message(pfWnd window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
{
    pfMsg msg;
    msg.m_Window = window;
    msg.m_Message = message;
    msg.m_WParam = wparam;
    msg.m_LParam = lparam;
    return msg;
}

// Packs a position as mouse messages carry it, x in the low 16 bits and y in the high 16. The
// casts to uint16_t keep a negative x from spilling into y: Point(10, -3) gives 0xFFFD000A, and
// the receiver has to sign-extend each half to get -3 back.
intptr_t Point(int32_t x, int32_t y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

// Test palettes standing in for the two special editors and the impostor palette.
struct Takers
{
    bool m_CustomizeActive = false;
    bool m_CarpetVisible = false;
    bool m_ImpostorVisible = false;
    CRenderView::CarpetInput m_Carpet;
    float m_Cursor[2] = {0, 0};
    uint8_t m_Click = 0;
    std::vector<std::string> m_Calls;

    // The routes capture this object and point into it, so it must stay in place for as long as
    // the view routes input. The flags are read at the time of each message, which lets a test
    // switch a palette on between two messages.
    void Fill(CRenderView& view)
    {
        CRenderView::Routes& r = view.GetRoutes();
        r.m_CustomizeActive = [this] { return m_CustomizeActive; };
        r.m_CustomizeMouseMove = [this](int32_t x, int32_t y, int32_t px, int32_t py) {
            m_Calls.push_back("customize move " + Text(x, y, px, py));
        };
        r.m_CustomizeWheel = [this](int32_t d, int32_t x, int32_t y) {
            m_Calls.push_back("customize wheel " + std::to_string(d) + " " + std::to_string(x) + "," +
                              std::to_string(y));
        };
        r.m_CarpetVisible = [this] { return m_CarpetVisible; };
        // The button and arrow states are not calls: the view writes them straight into this
        // structure, and the tests read them there.
        r.m_CarpetInput = &m_Carpet;
        r.m_CarpetLeftClick = [this] { m_Calls.push_back("carpet left"); };
        r.m_CarpetRightClick = [this] { m_Calls.push_back("carpet right"); };
        r.m_CarpetMouseMove = [this](int32_t x, int32_t y, int32_t px, int32_t py) {
            m_Calls.push_back("carpet move " + Text(x, y, px, py));
        };
        // The position is dropped here, so only the wheel's distance is recorded for the carpet
        // editor.
        r.m_CarpetWheel = [this](int32_t d, int32_t, int32_t) {
            m_Calls.push_back("carpet wheel " + std::to_string(d));
        };
        r.m_ImpostorVisible = [this] { return m_ImpostorVisible; };
        r.m_ImpostorCursor = m_Cursor;
        r.m_ImpostorClick = &m_Click;
    }
    // Puts the new position first and the previous one after it, as in "12,4 from 10,-3".
    static std::string Text(int32_t x, int32_t y, int32_t px, int32_t py)
    {
        return std::to_string(x) + "," + std::to_string(y) + " from " + std::to_string(px) + "," + std::to_string(py);
    }
};

// A world frame that records the input the framework gives it.
class RecordingWorld : public fvEditorFrameWnd
{
public:
    // The overrides record and do not call the base class, so no input has an effect beyond its
    // line in m_Events.
    void OnMouseMove(int x, int y) override
    {
        m_Events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    // A plus sign marks a key going down and a minus sign a key going up, so "key 65+" is a press
    // of 65.
    void OnKey(int code, bool down) override { m_Events.push_back("key " + std::to_string(code) + (down ? "+" : "-")); }
    void OnMouseButton(int button, bool down) override
    {
        m_Events.push_back("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    // Left out of the record, so that the expected lists hold only what a test sent.
    void OnMouseEnter() override {}
    void OnCommand(int command, bool accelerator) override
    {
        m_Events.push_back("command " + std::to_string(command) + (accelerator ? " accelerator" : ""));
    }
    std::vector<std::string> m_Events;
};

// The static start-up headless on the null device, its main window as the render window.
class CRenderViewTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // Both variables and the requested mode must be set before StaticIgnite, which creates the
        // window and the device.
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_RENDER", "null", 1);
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(m_Folder / "Data" / "Fonte" / "debug.fnt"));
        fwkFrameWnd::SetRequestedMode(800, 600, 32, false);
        ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
        m_View.Attach(fwkFrameWnd::GetMainWindow());
        // The window's user data is the link from the render window to the world frame; through it
        // the input arrives at m_World.
        pfSetWindowUserData(m_View.GetWindow(), reinterpret_cast<intptr_t>(&m_World));
        m_Takers.Fill(m_View);
    }
    void TearDown() override
    {
        // The link is cut before the shutdown, so that no message sent while the window goes down
        // reaches the recorder.
        pfSetWindowUserData(m_View.GetWindow(), 0);
        fwkFrameWnd::StaticShutdown();
        pfMsg stale;
        // Empties the queue, so that messages left over from this window do not turn up in the
        // next test. The loop ends only because each peek also removes its message.
        while (pfPeekMessage(stale, true))
        {
        }
        fwkFrameWnd::ShutdownModule();
        fwkFolderTest::TearDown();
    }
    // Demands that the view takes the message. A message it should leave to the window has to be
    // passed to PreTranslateMessage directly, as the tests do with pfWM_PAINT.
    void Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        EXPECT_TRUE(m_View.PreTranslateMessage(Message(m_View.GetWindow(), message, wparam, lparam)));
    }

    RecordingWorld m_World;
    CRenderView m_View;
    Takers m_Takers;
};

TEST_F(CRenderViewTest, TheCustomizationEditorTakesMovesAndWheelAndNothingReachesTheWorld)
{
    // Both editors are on, which shows that the customization editor goes first: no carpet call
    // and no carpet flag may appear.
    m_Takers.m_CustomizeActive = true;
    m_Takers.m_CarpetVisible = true;
    // The first move reports -1,-1 as the previous position, the value before any move has been
    // seen.
    Send(pfWM_MOUSEMOVE, 0, Point(10, -3));
    Send(pfWM_MOUSEMOVE, 0, Point(12, 4));
    // The wheel distance travels in the high 16 bits: -120 becomes 0xFF88 and the parameter
    // 0xFF880000, which the view must read back as a signed number.
    Send(pfWM_MOUSEWHEEL, uintptr_t(uint16_t(-120)) << 16, Point(5, 6));
    // The key and the button are taken as well, yet passed to nobody: Send requires that they are
    // consumed, and neither list shows them.
    Send(pfWM_KEYDOWN, 65);
    Send(pfWM_LBUTTONDOWN);
    EXPECT_EQ(m_Takers.m_Calls,
              (std::vector<std::string>{"customize move 10,-3 from -1,-1", "customize move 12,4 from 10,-3",
                                        "customize wheel -120 5,6"}));
    EXPECT_TRUE(m_World.m_Events.empty());
    EXPECT_EQ(m_Takers.m_Carpet.m_Left, 0);
}

TEST_F(CRenderViewTest, TheCarpetEditorKeepsItsFlagsWhileTheKeyIsHeld)
{
    m_Takers.m_CarpetVisible = true;
    Send(pfWM_KEYDOWN, pfVK_LEFT);
    // A second key-down without a key-up is what a held key sends when it repeats; the flag must
    // stay 1 and neither toggle nor count.
    Send(pfWM_KEYDOWN, pfVK_LEFT);
    EXPECT_EQ(m_Takers.m_Carpet.m_ArrowLeft, 1);
    // Another key and its character must not clear the arrow's flag; only the arrow's own key-up
    // does.
    Send(pfWM_KEYDOWN, 65);
    Send(pfWM_CHAR, 'a');
    EXPECT_EQ(m_Takers.m_Carpet.m_ArrowLeft, 1);
    Send(pfWM_KEYUP, pfVK_LEFT);
    EXPECT_EQ(m_Takers.m_Carpet.m_ArrowLeft, 0);
    Send(pfWM_LBUTTONDOWN);
    EXPECT_EQ(m_Takers.m_Carpet.m_Left, 1);
    Send(pfWM_RBUTTONDOWN);
    Send(pfWM_MBUTTONDOWN);
    // Releasing the right button clears its flag alone and leaves the middle one set. The middle
    // button has a flag but no click call.
    Send(pfWM_RBUTTONUP);
    EXPECT_EQ(m_Takers.m_Carpet.m_Right, 0);
    EXPECT_EQ(m_Takers.m_Carpet.m_Middle, 1);
    Send(pfWM_MOUSEMOVE, 0, Point(3, 4));
    // The double click is consumed but adds no second "carpet left" to the calls.
    Send(pfWM_LBUTTONDBLCLK);
    EXPECT_EQ(m_Takers.m_Calls,
              (std::vector<std::string>{"carpet left", "carpet right", "carpet move 3,4 from -1,-1"}));
    EXPECT_TRUE(m_World.m_Events.empty());
}

TEST_F(CRenderViewTest, TheWorldGetsTheInputAndTheImpostorPaletteFollowsTheMouse)
{
    Send(pfWM_KEYDOWN, 65);
    m_Takers.m_ImpostorVisible = true;
    // The impostor palette only follows along: the cursor and the click are stored for it, and the
    // world still gets the same move and button.
    Send(pfWM_MOUSEMOVE, 0, Point(30, 40));
    Send(pfWM_LBUTTONDOWN);
    EXPECT_FLOAT_EQ(m_Takers.m_Cursor[0], 30.0f);
    EXPECT_FLOAT_EQ(m_Takers.m_Cursor[1], 40.0f);
    EXPECT_EQ(m_Takers.m_Click, 1);
    // The view remembers the position on this route too, not only when it hands it to one of the
    // editors.
    EXPECT_EQ(m_View.GetPreviousX(), 30);
    EXPECT_EQ(m_World.m_Events, (std::vector<std::string>{"key 65+", "move 30,40", "button 0 down"}));
    EXPECT_TRUE(m_Takers.m_Calls.empty());
    // Other messages are the window's own.
    EXPECT_FALSE(m_View.PreTranslateMessage(Message(m_View.GetWindow(), pfWM_PAINT)));
}

// The main frame's forwarding: the render window's input reaches the world frame; another window's does not.
TEST_F(CRenderViewTest, TheMainFrameForwardsTheRenderWindowsInputToTheWorld)
{
    pfDesktopApp::Shutdown();
    setenv("VH_DESKTOP", "headless", 1);
    ASSERT_TRUE(pfDesktopApp::Start());
    {
        // The inner block destroys the frame before the desktop is shut down.
        CMainFrame frame;
        ASSERT_EQ(frame.OnCreate(PathOf("none.ini").c_str()), 0);
        EXPECT_TRUE(frame.PreTranslateMessage(Message(m_View.GetWindow(), pfWM_KEYDOWN, 66)));
        // A message for no window is consumed as well but not forwarded, so 67 must be absent from
        // the world's events.
        EXPECT_TRUE(frame.PreTranslateMessage(Message(nullptr, pfWM_KEYDOWN, 67)));
        EXPECT_FALSE(frame.PreTranslateMessage(Message(m_View.GetWindow(), pfWM_PAINT)));
    }
    pfDesktopApp::Shutdown();
    EXPECT_EQ(m_World.m_Events, (std::vector<std::string>{"key 66+"}));
}

// A debug-menu command chosen in the main frame reaches the world frame as a command of the render window;
// other identifiers outside the debug range do not.
TEST_F(CRenderViewTest, DebugCommandsReachTheWorldFrame)
{
    pfDesktopApp::Shutdown();
    setenv("VH_DESKTOP", "headless", 1);
    ASSERT_TRUE(pfDesktopApp::Start());
    {
        CVarnholmEditorApp app;
        // The test keeps ownership of this view: it detaches it from the application and then
        // deletes it itself.
        auto* view = new CRenderView();
        view->Attach(m_View.GetWindow());
        app.AttachWorld(view, &m_World);
        CMainFrame frame;
        ASSERT_EQ(frame.OnCreate(PathOf("none.ini").c_str()), 0);
        // Each accepted identifier is tried with a refused neighbour, 6400 with 6399 and 16400
        // with 16401, so a limit that is off by one at either place shows.
        frame.GetWindow()->Command(6400);
        frame.GetWindow()->Command(16400);
        frame.GetWindow()->Command(16401);
        frame.GetWindow()->Command(6399);
        // Detached before the delete, so that the application is not left holding a pointer to a
        // destroyed view.
        app.AttachWorld(nullptr, nullptr);
        delete view;
    }
    pfDesktopApp::Shutdown();
    EXPECT_EQ(m_World.m_Events, (std::vector<std::string>{"command 6400", "command 16400"}));
}

TEST_F(CRenderViewTest, AnEmptySizeChangesNothingAndAnotherResetsTheBackBuffer)
{
    qgEngineDx* engine = qgEngineDx::Get();
    ASSERT_NE(engine, nullptr);
    // One zero side is enough to make a size empty; the 500 and the 700 must not be taken over
    // either.
    m_View.Resize(0, 0, 500);
    m_View.Resize(0, 700, 0);
    EXPECT_FLOAT_EQ(m_View.GetBackBufferWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(m_View.GetBackBufferHeight(), 768.0f);
    // Kept only for the failure message, to tell whether the mode changed at all.
    const uint32_t width = engine->GetCurrentMode().m_Width;
    m_View.Resize(0, 1024, 768);
    EXPECT_FLOAT_EQ(m_View.GetBackBufferWidth(), 1024.0f);
    // The view's own figures read 1024 x 768 before the call too, so it is the engine's mode that
    // shows the reset took place.
    EXPECT_EQ(engine->GetCurrentMode().m_Width, 1024u) << "was " << width;
    EXPECT_EQ(engine->GetCurrentMode().m_Height, 768u);
}

} // namespace
