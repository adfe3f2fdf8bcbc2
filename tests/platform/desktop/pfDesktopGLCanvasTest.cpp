// Tests of the GL canvas as the window layer's host, headless: hosted windows made by the maker, the layer's
// place, visibility and title shown on the canvas, the canvas's input as the layer's messages, and its end.
#include "pfDesktopGLCanvas.h"
#include "pfDesktopHeadless.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowHost.h"
#include "pfWindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sets up the window layer with a maker that puts its top-level windows on canvases, so that tests
// can drive either side: the layer through its window functions, or the canvas through its View
// calls. The maker and the layer's state are not the fixture's own, so TearDown has to undo them.
class pfDesktopGLCanvasTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        // The maker holds a pointer to this fixture, so TearDown must remove it before the fixture
        // goes. Returning null refuses the host.
        pfSetWindowHostMaker([this](pfWnd window, const std::string& title, int32_t x, int32_t y, int32_t width,
                                    int32_t height) -> pfWindowHost* {
            if (m_Refuse)
                return nullptr;
            m_Canvas = new pfDesktopGLCanvas(window, title, x, y, width, height);
            return m_Canvas;
        });
        pfWindowClass windowClass;
        windowClass.m_Proc = pfDefWindowProc;
        windowClass.m_ClassName = "CanvasTest";
        windowClass.m_Style = pfCS_DBLCLKS;
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
    }
    void TearDown() override
    {
        pfWindowShutdown();
        pfSetWindowHostMaker(nullptr);
        // Deletes only canvases whose layer window has gone, so it comes after the shutdown.
        pfDesktopGLCanvas::DeleteDetached();
        unsetenv("VH_WINDOW");
        pfDesktopHeadlessTest::TearDown();
    }
    pfWnd Make()
    {
        return pfCreateWindow(0, "CanvasTest", "Render", pfWS_POPUP, 30, 40, 1024, 768, nullptr, nullptr,
                              pfGetModuleInstance(), nullptr);
    }
    // The messages waiting for the window, taken from the queue.
    static std::vector<pfMsg> Take(pfWnd window)
    {
        std::vector<pfMsg> taken;
        pfMsg msg;
        // Passing true takes each message off the queue. Messages for other windows are dropped,
        // and a quit message ends the loop.
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
        {
            // A paint stays due until the window's procedure has painted it.
            if (msg.m_Message == pfWM_PAINT)
                pfDispatchMessage(msg);
            else if (msg.m_Window == window)
                taken.push_back(msg);
        }
        return taken;
    }
    // Set by a test to make the maker turn the next window down.
    bool m_Refuse = false;
    // The canvas the maker made last. The fixture does not delete it through this pointer.
    pfDesktopGLCanvas* m_Canvas = nullptr;
};

TEST_F(pfDesktopGLCanvasTest, TheLayersTopLevelWindowsAreHostedOnCanvases)
{
    EXPECT_TRUE(pfIsWindowHosted());
    // The layer's own form draws nothing: there is no display form to tell apart.
    EXPECT_FALSE(pfWindowIsHeadless());
    pfWnd window = Make();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(m_Canvas, nullptr);
    EXPECT_EQ(pfGetWindowHost(window), m_Canvas);
    EXPECT_EQ(m_Canvas->GetLayerWindow(), window);
    EXPECT_EQ(m_Canvas->GetText(), "Render");
    // The window was made without a visible style, so its canvas stays hidden until pfShowWindow.
    EXPECT_FALSE(m_Canvas->IsShown());
    EXPECT_EQ(m_Canvas->GetRect().m_X, 30);
    EXPECT_EQ(m_Canvas->GetRect().m_Width, 1024);
    // Headless there is no GL context to make current.
    EXPECT_FALSE(m_Canvas->HasContext());
    EXPECT_FALSE(m_Canvas->HostMakeCurrent());
    // The layer's place, size, visibility and title are the canvas's.
    ASSERT_TRUE(pfMoveWindow(window, 0, 48, 1024, 768, true));
    EXPECT_EQ(m_Canvas->GetRect().m_X, 0);
    EXPECT_EQ(m_Canvas->GetRect().m_Y, 48);
    int32_t width = 0, height = 0;
    m_Canvas->HostDrawableSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    pfShowWindow(window, pfSW_SHOW);
    EXPECT_TRUE(m_Canvas->IsShown());
    pfShowWindow(window, pfSW_MINIMIZE);
    // The canvas has no minimised form here: minimising hides it.
    EXPECT_FALSE(m_Canvas->IsShown());
    pfSetWindowText(window, "Other");
    EXPECT_EQ(m_Canvas->GetText(), "Other");
}

TEST_F(pfDesktopGLCanvasTest, TheCanvasInputReachesTheLayerAsItsMessages)
{
    pfWnd window = Make();
    ASSERT_NE(window, nullptr);
    pfShowWindow(window, pfSW_SHOW);
    // Showing the window, and focusing it below, may queue messages of their own. They are taken
    // away so that each case sees only what its own action caused.
    Take(window);
    m_Canvas->ViewFocus(true);
    EXPECT_EQ(pfGetFocus(), window);
    Take(window);
    struct Case
    {
        const char* m_Name;
        std::function<void(pfDesktopGLCanvas&)> m_Act;
        // The messages expected, in order; empty where the action must send none. The two values
        // after it belong to the first message.
        std::vector<uint32_t> m_Messages;
        uintptr_t m_FirstWParam;
        intptr_t m_FirstLParam;
    };
    // The cases run in turn on one canvas and build on each other. The buttons and the wheel give
    // no position, so they carry the 100, 200 left by the first case, and the same size sends
    // nothing the second time only because the case before it set that size.
    const Case cases[] = {
        {"move", [](pfDesktopGLCanvas& c) { c.ViewMouseMove(100, 200); }, {pfWM_MOUSEMOVE}, 0, pfMakeLParam(100, 200)},
        {"left button",
         [](pfDesktopGLCanvas& c) { c.ViewMouseButton(pfDesktopButton::Left, true); },
         {pfWM_LBUTTONDOWN},
         0,
         pfMakeLParam(100, 200)},
        {"left up",
         [](pfDesktopGLCanvas& c) { c.ViewMouseButton(pfDesktopButton::Left, false); },
         {pfWM_LBUTTONUP},
         0,
         pfMakeLParam(100, 200)},
        {"right button",
         [](pfDesktopGLCanvas& c) { c.ViewMouseButton(pfDesktopButton::Right, true); },
         {pfWM_RBUTTONDOWN},
         0,
         pfMakeLParam(100, 200)},
        {"middle up",
         [](pfDesktopGLCanvas& c) { c.ViewMouseButton(pfDesktopButton::Middle, false); },
         {pfWM_MBUTTONUP},
         0,
         pfMakeLParam(100, 200)},
        {"wheel",
         [](pfDesktopGLCanvas& c) { c.ViewWheel(-120); },
         {pfWM_MOUSEWHEEL},
         pfMakeWParam(0, uint32_t(-120)),
         pfMakeLParam(100, 200)},
        {"key down",
         [](pfDesktopGLCanvas& c) {
             pfDesktopKey key;
             key.m_Code = pfDK_LEFT;
             c.ViewKey(key);
         },
         {pfWM_KEYDOWN},
         pfDK_LEFT,
         0},
        {"key up",
         [](pfDesktopGLCanvas& c) {
             pfDesktopKey key;
             key.m_Kind = pfDesktopKeyKind::Up;
             key.m_Code = pfDK_LEFT;
             c.ViewKey(key);
         },
         {pfWM_KEYUP},
         pfDK_LEFT,
         0},
        {"character",
         [](pfDesktopGLCanvas& c) {
             pfDesktopKey key;
             key.m_Kind = pfDesktopKeyKind::Char;
             // A character beyond ASCII arrives as one pfWM_CHAR with its code unchanged.
             key.m_Code = 0xE9;
             c.ViewKey(key);
         },
         {pfWM_CHAR},
         0xE9,
         1},
        {"a control character is no text",
         [](pfDesktopGLCanvas& c) {
             pfDesktopKey key;
             key.m_Kind = pfDesktopKeyKind::Char;
             // Code 8 is backspace. As a character it sends nothing, while key presses travel
             // separately as pfWM_KEYDOWN.
             key.m_Code = 8;
             c.ViewKey(key);
         },
         {},
         0,
         0},
        {"sized",
         [](pfDesktopGLCanvas& c) { c.ViewSized(800, 600); },
         {pfWM_SIZE},
         pfSIZE_RESTORED,
         pfMakeLParam(800, 600)},
        {"the same size again", [](pfDesktopGLCanvas& c) { c.ViewSized(800, 600); }, {}, 0, 0},
        {"close box", [](pfDesktopGLCanvas& c) { c.ViewClose(); }, {pfWM_CLOSE}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        c.m_Act(*m_Canvas);
        const std::vector<pfMsg> taken = Take(window);
        std::vector<uint32_t> messages;
        for (const pfMsg& msg : taken)
            messages.push_back(msg.m_Message);
        // The key messages carry their key data in the second value: only the key itself is compared.
        EXPECT_EQ(messages, c.m_Messages);
        // Some cases expect no message, and front() on an empty vector is undefined.
        if (!taken.empty())
        {
            EXPECT_EQ(taken.front().m_WParam, c.m_FirstWParam);
            if (c.m_Messages.front() != pfWM_KEYDOWN && c.m_Messages.front() != pfWM_KEYUP)
            {
                EXPECT_EQ(taken.front().m_LParam, c.m_FirstLParam);
            }
        }
    }
    {
        // The window was made at 1024 by 768, so this shows that the canvas's new size reached the
        // layer's own record and not only the pfWM_SIZE message.
        pfRect client;
        ASSERT_TRUE(pfGetClientRect(window, client));
        EXPECT_EQ(client.m_Right, 800);
        EXPECT_EQ(client.m_Bottom, 600);
    }
}

TEST_F(pfDesktopGLCanvasTest, ARefusedHostRefusesTheWindowAndAGoneWindowLeavesItsCanvasUntilDeleted)
{
    m_Refuse = true;
    // A refused host makes the creation itself fail with null; the layer does not fall back to a
    // window without one.
    EXPECT_EQ(Make(), nullptr);
    m_Refuse = false;
    pfWnd window = Make();
    ASSERT_NE(window, nullptr);
    // Kept apart from the layer's window, which is about to go while the canvas lives on.
    pfDesktopGLCanvas* canvas = m_Canvas;
    pfShowWindow(window, pfSW_SHOW);
    ASSERT_TRUE(pfDestroyWindow(window));
    // The canvas stays, hidden and no longer the layer's, until the program deletes it.
    EXPECT_EQ(canvas->GetLayerWindow(), nullptr);
    EXPECT_FALSE(canvas->IsShown());
    // Input may still arrive once the layer's window is gone. The canvas has to cope with having
    // no window to send it to.
    canvas->ViewMouseMove(1, 2);
    // This deletes the canvas, so the pointer must not be used from here on. The 0 from the next
    // call shows that it was taken off the list as well.
    EXPECT_EQ(pfDesktopGLCanvas::DeleteDetached(), 1u);
    EXPECT_EQ(pfDesktopGLCanvas::DeleteDetached(), 0u);
    // Without a maker the layer's windows are its own again.
    pfSetWindowHostMaker(nullptr);
    // Removing the maker is followed by a shutdown before the layer is asked again whether its
    // windows are hosted.
    pfWindowShutdown();
    EXPECT_FALSE(pfIsWindowHosted());
}

} // namespace
