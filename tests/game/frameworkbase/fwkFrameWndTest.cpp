// Tests of the frame: the static start-up and shutdown, frame messages, mode changes, the loading screen.
#include "fwkFrameWnd.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "pfMessage.h"
#include "pfRenderSystem.h"
#include "pfWindow.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgImageClass.h"
#include "qgStats.h"
#include "qkINI.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "vhBmpFile.h"
#include "vhFontFile.h"
#include "vhKeptHooks.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A frame that records what reaches it.
class RecordingFrame : public fvEditorFrameWnd
{
public:
    void OnMessage(int id, int type, intptr_t data) override
    {
        m_Messages.push_back({id, type});
        if (type == 1)
            m_LastText = reinterpret_cast<const char*>(data);
    }
    void OnMouseMove(int x, int y) override
    {
        m_Events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnMouseEnter() override { m_Events.push_back("enter"); }
    void OnMouseLeave() override { m_Events.push_back("leave"); }
    void OnMouseButton(int button, bool down) override
    {
        m_Events.push_back("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    void OnKey(int code, bool down) override { m_Events.push_back("key " + std::to_string(code) + (down ? "+" : "-")); }
    void OnWheel(int delta) override { m_Events.push_back("wheel " + std::to_string(delta)); }

    std::vector<std::pair<int, int>> m_Messages;
    std::string m_LastText;
    std::vector<std::string> m_Events;
};

// Each test runs the static start-up headless in its own folder and takes it down again.
class fwkFrameWndTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        setenv("VH_WINDOW", "headless", 1);
        Write("Data/DefaultGlobal.INI", "[SCREENSHOT_HIGHRES]\nScale=3\n");
        std::filesystem::create_directories(m_Folder / "run");
        std::filesystem::current_path(m_Folder / "run");
        // The debug font, where the frame looks for it when no virtual table names it.
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(m_Folder / "run" / "Data" / "Fonte" / "debug.fnt"));
        fwkFrameWnd::SetRequestedMode(800, 600, 32, false);
        ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
    }
    void TearDown() override
    {
        fwkFrameWnd::SetActiveFrame(nullptr);
        fwkFrameWnd::FlushFrameMessages();
        fwkFrameWnd::StaticShutdown();
        fwkFolderTest::TearDown();
    }
};

TEST_F(fwkFrameWndTest, TheStartUpBringsUpWindowDeviceAndSettings)
{
    EXPECT_TRUE(fwkFrameWnd::IsIgnited());
    ASSERT_NE(fwkFrameWnd::GetMainWindow(), nullptr);
    qgEngineDx* engine = qgEngineDx::Get();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsStarted());
    EXPECT_FALSE(engine->GetGenerateDDS());
    EXPECT_TRUE(engine->GetStats()->IsFlag(512));
    EXPECT_TRUE(engine->GetStats()->IsFlag(8));
    EXPECT_FALSE(engine->GetStats()->IsFlag(32));
    ASSERT_NE(engine->GetDebugFont(), nullptr);
    EXPECT_STREQ(engine->GetDebugFont()->GetFileName().c_str(), "Data/Fonte/debug.fnt");
    EXPECT_EQ(engine->GetDebugFont()->GetTextureSize(), 256u);
    ASSERT_NE(fwkGetGlobalSettings(), nullptr);
    EXPECT_EQ(fwkGetGlobalSettings()->GetInt("SCREENSHOT_HIGHRES", "Scale", 6), 3);
    // A windowed run draws at 1024 x 768 whatever size was asked for.
    EXPECT_EQ(fwkFrameWnd::GetRequestedWidth(), 1024u);
    EXPECT_EQ(fwkFrameWnd::GetRequestedHeight(), 768u);
    EXPECT_EQ(m_Reports.CountContaining("[STATIC IGNITE] End"), 1u);
}

TEST_F(fwkFrameWndTest, FrameMessagesAreQueuedDeliveredOrRefused)
{
    EXPECT_EQ(fwkFrameWnd::PostFrameMessage(7, 2, "x"), -1);
    EXPECT_EQ(m_Reports.CountContaining("invalid message type (type: 0x00000002)"), 1u);
    EXPECT_EQ(fwkFrameWnd::PostFrameMessage(7, 1, "now"), 6);
    EXPECT_EQ(m_Reports.CountContaining("no active frame to send ASYNC message to (ID: 0x00000007)"), 1u);

    RecordingFrame frame;
    fwkFrameWnd::SetActiveFrame(&frame);
    EXPECT_EQ(fwkFrameWnd::PostFrameMessage(8, 1, "now"), 0);
    ASSERT_EQ(frame.m_Messages.size(), 1u);
    EXPECT_EQ(frame.m_Messages[0], std::make_pair(8, 1));
    EXPECT_EQ(frame.m_LastText, "now");

    EXPECT_EQ(fwkFrameWnd::PostFrameMessage(9, 0, "later"), 0);
    EXPECT_EQ(fwkFrameWnd::PostFrameMessage(10, 0, nullptr), 0);
    EXPECT_EQ(frame.m_Messages.size(), 1u);
    fwkFrameMessage message;
    ASSERT_TRUE(fwkFrameWnd::PopFrameMessage(message));
    EXPECT_EQ(message.m_Id, 9);
    EXPECT_STREQ(message.m_Text.c_str(), "later");
    EXPECT_EQ(fwkFrameWnd::GetFrameMessageCount(), 1u);
}

TEST_F(fwkFrameWndTest, TheShutdownReportsAndFreesTheMessagesLeft)
{
    fwkFrameWnd::PostFrameMessage(1, 0, "a");
    fwkFrameWnd::PostFrameMessage(2, 0, "b");
    fwkFrameWnd::StaticShutdown();
    EXPECT_EQ(m_Reports.CountContaining("message stack is not empty (2 messages left)"), 1u);
    EXPECT_EQ(m_Reports.CountContaining("flushing 2 messages from stack"), 1u);
    EXPECT_EQ(fwkFrameWnd::GetFrameMessageCount(), 0u);
    EXPECT_EQ(qgEngineDx::Get(), nullptr);
    // The fixture's own shutdown finds nothing left to take down.
    ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
}

TEST_F(fwkFrameWndTest, ModeChangesApplyRestoreOrDoNothing)
{
    RecordingFrame frame;
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    fwkDisplaySettings same{1024, 768, 32, false, false, false};
    m_Reports.Clear();
    EXPECT_TRUE(frame.ChangeMode(same));
    EXPECT_EQ(m_Reports.CountContaining("change resolution"), 0u);
    EXPECT_TRUE(pfIsWindowVisible(fwkFrameWnd::GetMainWindow()));

    fwkDisplaySettings smaller{800, 600, 32, false, false, false};
    EXPECT_TRUE(frame.ChangeMode(smaller));
    EXPECT_EQ(fwkFrameWnd::GetScreenWidth(), 800);
    EXPECT_EQ(m_Reports.CountContaining("change resolution to window 800x600... "), 1u);

    // A device that cannot be reset to the new size refuses the change.
    qgEngineDx::Get()->GetNullControl()->m_ResetResult = pfD3DERR_INVALIDCALL;
    fwkDisplaySettings refused{1280, 1024, 32, false, false, false};
    EXPECT_FALSE(frame.ChangeMode(refused));
    EXPECT_EQ(fwkFrameWnd::GetScreenWidth(), 800);
    EXPECT_EQ(m_Reports.CountContaining("change resolution ... FAILED"), 1u);
    qgEngineDx::Get()->GetNullControl()->m_ResetResult = pfD3D_OK;
}

TEST_F(fwkFrameWndTest, TheLoadingScreenDrawsOnlyWithAPicture)
{
    qgEngineDx* engine = qgEngineDx::Get();
    engine->SetLoadingPicture(nullptr);
    fwkFrameWnd::ShowLoadingProgress(40);
    EXPECT_EQ(engine->GetCounters().m_Rects, 0u);

    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    qgImageClass picture;
    ASSERT_TRUE(vhWriteBytes(PathOf("picture.bmp"), vhMakeBmp24(4, 3, [](uint32_t, uint32_t) { return 0u; })));
    ASSERT_TRUE(picture.Load(PathOf("picture.bmp").c_str()));
    engine->SetLoadingPicture(&picture);
    const uint32_t presents = engine->GetCounters().m_Presents;
    fwkFrameWnd::ShowLoadingProgress(40);
    EXPECT_EQ(engine->GetCounters().m_Rects, 2u);
    EXPECT_EQ(engine->GetCounters().m_Presents, presents + 1);
    const int32_t* bar = engine->GetLastRect();
    EXPECT_EQ(bar[0], 1024 / 2 - 100);
    EXPECT_EQ(bar[1], 768 - 50);
    EXPECT_EQ(bar[2], 80);
    EXPECT_EQ(bar[3], 8);
    EXPECT_EQ(engine->GetLastRectColour(), 0xFFFFFF80u);
    EXPECT_FALSE(engine->IsInScene());
    engine->SetLoadingPicture(nullptr);
}

TEST_F(fwkFrameWndTest, WindowMessagesBecomeFrameCalls)
{
    RecordingFrame frame;
    pfWnd window = fwkFrameWnd::GetMainWindow();
    pfSetWindowUserData(window, reinterpret_cast<intptr_t>(&frame));
    auto send = [&](uint32_t message, uintptr_t wparam, intptr_t lparam) {
        return fwkFrameWnd::FrameWindowProc(window, message, wparam, lparam);
    };
    EXPECT_EQ(send(pfWM_MOUSEMOVE, 0, (20 << 16) | 10), 0);
    send(pfWM_MOUSEMOVE, 0, (0xFFFF << 16) | 11);
    send(pfWM_MOUSELEAVE, 0, 0);
    send(pfWM_MOUSEMOVE, 0, 0);
    send(pfWM_RBUTTONDOWN, 0, 0);
    send(pfWM_MBUTTONUP, 0, 0);
    send(pfWM_KEYDOWN, 65, 0);
    send(pfWM_MOUSEWHEEL, uintptr_t(0xFF88) << 16, 0);
    const std::vector<std::string> expected = {"enter",    "move 10,20",    "move 11,-1",  "leave",   "enter",
                                               "move 0,0", "button 2 down", "button 1 up", "key 65+", "wheel -120"};
    EXPECT_EQ(frame.m_Events, expected);

    EXPECT_EQ(send(pfWM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(fwkFrameWnd::IsQuitRequested());
    EXPECT_EQ(pfGetWindowUserData(window), 0);
    fwkFrameWnd::SetQuitRequested(false);
}

TEST_F(fwkFrameWndTest, AModeChangeTellsTheWidgetsTheNewSizeWithoutForcingIt)
{
    RecordingFrame frame;
    qoWidgetManager widgets;
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    fwkDisplaySettings smaller{800, 600, 32, false, false, false};
    EXPECT_TRUE(frame.ChangeMode(smaller));
    EXPECT_FLOAT_EQ(widgets.GetScreenWidth(), 800.0f);
    EXPECT_FLOAT_EQ(widgets.GetScreenHeight(), 600.0f);
    EXPECT_FLOAT_EQ(widgets.GetRoot()->GetWidth(), 800.0f);
    // A refused change leaves the widgets' size alone.
    qgEngineDx::Get()->GetNullControl()->m_ResetResult = pfD3DERR_INVALIDCALL;
    fwkDisplaySettings refused{1280, 1024, 32, false, false, false};
    EXPECT_FALSE(frame.ChangeMode(refused));
    EXPECT_FLOAT_EQ(widgets.GetScreenWidth(), 800.0f);
    qgEngineDx::Get()->GetNullControl()->m_ResetResult = pfD3D_OK;
}

bool s_CursorTakes = false;

TEST_F(fwkFrameWndTest, TheCursorObjectMayTakeTheSetCursorCall)
{
    RecordingFrame frame;
    pfWnd window = fwkFrameWnd::GetMainWindow();
    pfSetWindowUserData(window, reinterpret_cast<intptr_t>(&frame));
    const vhKeptHooks kept;
    EXPECT_EQ(fwkFrameWnd::FrameWindowProc(window, pfWM_SETCURSOR, 0, 0), 0);
    wdGetOverlayHooks().m_CursorOnSetCursor = [] { return s_CursorTakes; };
    s_CursorTakes = true;
    EXPECT_EQ(fwkFrameWnd::FrameWindowProc(window, pfWM_SETCURSOR, 0, 0), 1);
    s_CursorTakes = false;
    EXPECT_EQ(fwkFrameWnd::FrameWindowProc(window, pfWM_SETCURSOR, 0, 0), 0);
    pfSetWindowUserData(window, 0);
}

TEST_F(fwkFrameWndTest, TheFallbackTakesTheClosestModeWhenTheDeviceRefusesTheFirst)
{
    fwkFrameWnd::StaticShutdown();
    // A device that cannot be made in any mode stays down after the fallback: the start-up gives 4.
    pfNullMachine refusing = pfDefaultNullMachine();
    refusing.m_Control->m_CreateResult = pfD3DERR_NOTAVAILABLE;
    qgEngineDx::Create()->UseNullMachine(refusing);
    EXPECT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 4);
    EXPECT_EQ(m_Reports.CountContaining("g_pEngine->Begin3D(0x"), 2u);
    fwkFrameWnd::StaticShutdown();

    // Full screen at 1024 x 768 on a card that offers only 800 x 600: the fallback takes the closest mode
    // the device lists, and the device starts in it.
    pfNullMachine small = pfDefaultNullMachine();
    small.m_Adapters[0].m_Modes = {{800, 600, 75, pfD3DFMT_X8R8G8B8}, {800, 600, 60, pfD3DFMT_X8R8G8B8}};
    qgEngineDx::Create()->UseNullMachine(small);
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, true);
    EXPECT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
    ASSERT_TRUE(qgEngineDx::Get()->IsStarted());
    EXPECT_FALSE(qgEngineDx::Get()->GetPresentParameters().Windowed);
    EXPECT_EQ(qgEngineDx::Get()->GetCurrentMode().m_Width, 800u);
    EXPECT_EQ(qgEngineDx::Get()->GetCurrentMode().m_Format, 4u);
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
}

} // namespace
