// Tests of the frame's run and main loop: a failed creation, the order of window and frame messages, the end.
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "vhFontFile.h"
#include "vhKeptSetting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A frame that records its calls; its creation can fail, and its updates post messages as a pass may.
class ScriptedFrame : public fwkFrameWnd
{
public:
    int Create(int) override
    {
        m_Events.push_back("create");
        // The window is shown only once the creation has ended.
        pfShowWindow(GetMainWindow(), pfSW_HIDE);
        Show(true);
        m_ShownWhileCreating = pfIsWindowVisible(GetMainWindow());
        return m_CreateResult;
    }
    int Shutdown() override
    {
        m_Events.push_back("shutdown");
        return 0;
    }
    void Update() override
    {
        ++m_Updates;
        m_Events.push_back("update " + std::to_string(m_Updates));
        if (m_Updates == 1 && m_PostInFirstPass)
        {
            // A frame message and then a window message, both in the same pass.
            PostFrameMessage(42, 0, "later");
            pfPostMessage(GetMainWindow(), pfWM_KEYDOWN, 65, 0);
        }
        if (m_Updates == m_CloseAtPass)
            pfPostMessage(GetMainWindow(), pfWM_CLOSE, 0, 0);
    }
    void OnMessage(int id, int type, intptr_t data) override
    {
        m_Events.push_back("message " + std::to_string(id) + " " + std::to_string(type) + " " +
                           reinterpret_cast<const char*>(data));
    }
    void OnKey(int code, bool down) override { m_Events.push_back("key " + std::to_string(code) + (down ? "+" : "-")); }

    int m_CreateResult = 0;
    bool m_PostInFirstPass = false;
    int m_CloseAtPass = 0;
    int m_Updates = 0;
    bool m_ShownWhileCreating = true;
    std::vector<std::string> m_Events;
};

// The static start-up runs headless in the test's folder, with no test setting of the loop in force.
class fwkFrameRunTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        setenv("VH_WINDOW", "headless", 1);
        unsetenv("VH_QUIT_AFTER");
        unsetenv("VH_SCREENSHOT");
        std::filesystem::create_directories(m_Folder / "run");
        std::filesystem::current_path(m_Folder / "run");
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(m_Folder / "run" / "Data" / "Fonte" / "debug.fnt"));
        fwkFrameWnd::SetRequestedMode(800, 600, 32, false);
        ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
        // The quit message that an earlier test's window left when it was destroyed is taken away.
        pfMsg msg;
        for (int i = 0; i < 100 && pfPeekMessage(msg, true); ++i)
        {
        }
    }
    void TearDown() override
    {
        fwkFrameWnd::SetActiveFrame(nullptr);
        fwkFrameWnd::FlushFrameMessages();
        fwkFrameWnd::StaticShutdown();
        fwkFolderTest::TearDown();
    }

    vhKeptSetting m_QuitAfter{"VH_QUIT_AFTER"};
    vhKeptSetting m_Screenshot{"VH_SCREENSHOT"};
};

TEST_F(fwkFrameRunTest, AFailedCreationSkipsTheLoopAndTheShutdown)
{
    ScriptedFrame frame;
    frame.m_CreateResult = 3;
    fwkFrameWnd::PostFrameMessage(7, 0, "stale");
    EXPECT_EQ(fwkFrameWnd::Run(&frame), 1);
    EXPECT_EQ(frame.m_Events, (std::vector<std::string>{"create"}));
    EXPECT_EQ(fwkFrameWnd::GetActiveFrame(), nullptr);
    // The messages left from before the run were flushed, and told.
    EXPECT_EQ(fwkFrameWnd::GetFrameMessageCount(), 0u);
    EXPECT_EQ(m_Reports.CountContaining("flushing 1 message from stack"), 1u);
    EXPECT_EQ(m_Reports.CountContaining("the frame could not be created (3)"), 1u);
}

TEST_F(fwkFrameRunTest, AFrameMessagePostedInAPassRunsInTheNextAfterTheWindowMessages)
{
    ScriptedFrame frame;
    frame.m_PostInFirstPass = true;
    frame.m_CloseAtPass = 2;
    EXPECT_EQ(fwkFrameWnd::Run(&frame), 0);
    EXPECT_EQ(frame.m_Events, (std::vector<std::string>{"create", "update 1", "key 65+", "message 42 0 later",
                                                        "update 2", "shutdown"}));
    EXPECT_FALSE(frame.m_ShownWhileCreating);
    EXPECT_TRUE(pfIsWindowVisible(fwkFrameWnd::GetMainWindow()));
    EXPECT_EQ(fwkFrameWnd::GetIdlePasses(), 2u);
    EXPECT_EQ(fwkFrameWnd::GetActiveFrame(), nullptr);
}

TEST_F(fwkFrameRunTest, TheQuitSettingClosesTheWindowAfterItsPasses)
{
    setenv("VH_QUIT_AFTER", "5", 1);
    ScriptedFrame frame;
    EXPECT_EQ(fwkFrameWnd::Run(&frame), 0);
    EXPECT_EQ(frame.m_Updates, 5);
    EXPECT_EQ(frame.m_Events.back(), "shutdown");
    EXPECT_TRUE(fwkFrameWnd::IsQuitRequested());
    fwkFrameWnd::SetQuitRequested(false);
}

// A loop of its own (the editor's idle step) may reach another pass before the close posted at the last one is
// handled: that pass runs nothing, so the world ends after the passes asked for, however busy the machine is.
TEST_F(fwkFrameRunTest, PassesAfterTheQuitPassRunNothing)
{
    setenv("VH_QUIT_AFTER", "3", 1);
    fwkFrameWnd::ReadTestSettings();
    ScriptedFrame frame;
    for (int i = 0; i < 5; ++i)
        frame.UpdateAndRender();
    EXPECT_EQ(frame.m_Updates, 3);
    EXPECT_EQ(fwkFrameWnd::GetIdlePasses(), 3u);
    pfMsg msg;
    for (int i = 0; i < 100 && pfPeekMessage(msg, true); ++i)
    {
    }
    unsetenv("VH_QUIT_AFTER");
    fwkFrameWnd::ReadTestSettings();
}

TEST_F(fwkFrameRunTest, AScreenshotSettingWithoutAFileIsToldAndIgnored)
{
    setenv("VH_QUIT_AFTER", "2", 1);
    setenv("VH_SCREENSHOT", "1", 1);
    ScriptedFrame frame;
    EXPECT_EQ(fwkFrameWnd::Run(&frame), 0);
    EXPECT_EQ(frame.m_Updates, 2);
    EXPECT_EQ(m_Reports.CountContaining("VH_SCREENSHOT is not pass,file: 1"), 1u);
}

} // namespace
