// Tests of the editor's control and mouse test settings: what they accept and refuse, a palette's controls acted
// on through the main frame, and the mouse reaching the render window through the window layer.
#include "CEditorTestHooks.h"
#include "CMainFrame.h"
#include "CPaletteBase.h"
#include "CToolPalette.h"
#include "cImpostorPalette.h"
#include "cScriptPalette.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "qkErrorManager.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CEditorTestHooksTest, TheSettingsTakeTheirFormsAndRefuseOthersWhole)
{
    const qkErrorHandler kept = qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return false; });
    CEditorTestHooks hooks;
    EXPECT_TRUE(hooks.ReadControls("20,132,1022;21,171,1124,baie;22,171,1194,3;23,170,7065,"));
    ASSERT_EQ(hooks.GetControls().size(), 4u);
    EXPECT_EQ(hooks.GetControls()[1].m_Template, 171u);
    EXPECT_EQ(hooks.GetControls()[1].m_Control, 1124);
    EXPECT_EQ(hooks.GetControls()[1].m_Text, "baie");
    EXPECT_EQ(hooks.GetControls()[3].m_Text, "");
    EXPECT_TRUE(hooks.ReadMouse("30,down,512,384;31,move,520,384;32,up,520,390"));
    ASSERT_EQ(hooks.GetMouse().size(), 3u);
    EXPECT_EQ(hooks.GetMouse()[0].m_Kind, CEditorTestHooks::MouseKind::Down);
    EXPECT_EQ(hooks.GetMouse()[2].m_Y, 390);
    // Pass 0: before the first world frame (the data builder's dialog of the command line).
    EXPECT_TRUE(hooks.ReadControls("0,174,1041;0,174,1"));
    ASSERT_EQ(hooks.GetControls().size(), 2u);
    EXPECT_EQ(hooks.GetControls()[0].m_Pass, 0u);
    EXPECT_TRUE(hooks.ReadControls(nullptr));
    EXPECT_TRUE(hooks.GetControls().empty());

    for (const char* bad : {"20", "20,132", "x,132,1", "-1,132,1", "20,132,1;", "20,-1,1", "20,132,x"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hooks.ReadControls(bad));
        EXPECT_TRUE(hooks.GetControls().empty());
    }
    for (const char* bad : {"30,press,1,1", "30,down,1", "30,down,1,1,1", "0,down,1,1", "30,down,-1,4",
                            "30,move,1,40000", "30,down,1,1;", "30,up,a,1"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hooks.ReadMouse(bad));
        EXPECT_TRUE(hooks.GetMouse().empty());
    }
    qkErrorManager::Get()->SetDefaultHandler(kept);
}

// The seed setting restarts the process-wide stream before the controls of a frame that has some, and only then.
TEST(CEditorTestHooksTest, TheSeedRestartsTheStreamBeforeAFramesControls)
{
    const qkErrorHandler kept = qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return false; });
    CEditorTestHooks hooks;
    for (const char* bad : {"x", "12x", "-3", "99999999999"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hooks.ReadSeed(bad));
    }
    ASSERT_TRUE(hooks.ReadSeed("7"));
    ASSERT_TRUE(hooks.ReadControls("20,999,1"));
    qkGetRandom().Seed(123);
    hooks.Run(20, nullptr, nullptr);
    EXPECT_EQ(qkGetRandom().GetState(), 7u);
    // A frame without controls leaves the stream where it is.
    qkGetRandom().Seed(123);
    hooks.Run(21, nullptr, nullptr);
    EXPECT_EQ(qkGetRandom().GetState(), 123u);
    qkErrorManager::Get()->SetDefaultHandler(kept);
}

class CEditorTestHooksFrameTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("CEditorTestHooksTest"));
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(m_Frame->OnCreate((m_Temp.Path() / "windowsusers.ini").string().c_str()), 0);
    }
    void TearDown() override
    {
        m_Frame.reset();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }

    vhTempFolder m_Temp;
    std::unique_ptr<CMainFrame> m_Frame;
};

// The palette of the template is chosen in the toolbox as a person chooses it, once; an edit is typed, a check
// box and a button clicked, a combo given its entry; an unknown template or control is refused.
TEST_F(CEditorTestHooksFrameTest, APalettesControlsAreActedOnAsAPersonDoes)
{
    auto& impostors = dynamic_cast<cImpostorPalette&>(*m_Frame->GetMember(CMainFrame::IMPOSTOR));
    ASSERT_TRUE(CEditorTestHooks::ActOn(*m_Frame, 171, cImpostorPalette::ID_SHOOTER_NAME, "baie"));
    EXPECT_EQ(m_Frame->GetToolbox()->GetComboBox().GetSelection(), int32_t(CMainFrame::IMPOSTOR));
    EXPECT_TRUE(impostors.IsWindowVisible());
    EXPECT_EQ(impostors.GetEdit(cImpostorPalette::ID_SHOOTER_NAME).GetText(), "baie");
    // Shown already: not activated again (the activation would put the sizes back).
    ASSERT_TRUE(CEditorTestHooks::ActOn(*m_Frame, 171, cImpostorPalette::ID_WIDTH, "1"));
    EXPECT_EQ(impostors.GetWidths().GetSelection(), 1);
    ASSERT_TRUE(CEditorTestHooks::ActOn(*m_Frame, 171, cImpostorPalette::ID_SHOW_SELECTED, ""));
    EXPECT_TRUE(impostors.GetShowSelected().IsChecked());
    ASSERT_TRUE(CEditorTestHooks::ActOn(*m_Frame, 171, cImpostorPalette::ID_EDIT_FRAME, ""));
    EXPECT_TRUE(impostors.IsFrameEdit());
    EXPECT_EQ(impostors.GetWidths().GetSelection(), 1);

    // Another palette is chosen over it.
    ASSERT_TRUE(CEditorTestHooks::ActOn(*m_Frame, 170, cScriptPalette::ID_RUN_AT_LOAD, ""));
    EXPECT_EQ(m_Frame->GetToolbox()->GetComboBox().GetSelection(), int32_t(CMainFrame::SCRIPT));
    EXPECT_FALSE(impostors.IsWindowVisible());

    EXPECT_FALSE(CEditorTestHooks::ActOn(*m_Frame, 999, 1, ""));
    EXPECT_FALSE(CEditorTestHooks::ActOn(*m_Frame, 171, 4242, ""));
}

// The mouse entries of a pass reach the window as the layer's messages: the pointer moved there, then the press
// or the release at its place; a press's or a release's pointer is moved there in the two passes before as well.
TEST_F(CEditorTestHooksFrameTest, TheMouseReachesTheRenderWindowAtItsPass)
{
    setenv("VH_WINDOW", "headless", 1);
    pfWindowClass windowClass;
    windowClass.m_Proc = pfDefWindowProc;
    windowClass.m_ClassName = "CEditorTestHooksTest";
    pfRegisterClass(windowClass);
    pfWnd window =
        pfCreateWindow(0, "CEditorTestHooksTest", "", pfWS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The window's own messages waiting now, at most a bounded number of any window's.
    const auto taken = [window] {
        std::vector<std::pair<uint32_t, intptr_t>> messages;
        pfMsg msg;
        for (int i = 0; i < 1000 && pfPeekMessage(msg, true); ++i)
            if (msg.m_Window == window && (msg.m_Message == pfWM_MOUSEMOVE || msg.m_Message == pfWM_LBUTTONDOWN ||
                                           msg.m_Message == pfWM_LBUTTONUP))
                messages.emplace_back(msg.m_Message, msg.m_LParam);
        return messages;
    };
    taken();
    CEditorTestHooks hooks;
    ASSERT_TRUE(hooks.ReadMouse("5,down,40,50;5,move,44,52;6,up,44,60"));
    hooks.Run(2, m_Frame.get(), window);
    EXPECT_TRUE(taken().empty());
    // The pointer of the press is there in each of the two passes before it, the release's too.
    hooks.Run(3, m_Frame.get(), window);
    using Messages = std::vector<std::pair<uint32_t, intptr_t>>;
    EXPECT_EQ(taken(), (Messages{{pfWM_MOUSEMOVE, pfMakeLParam(40, 50)}}));
    hooks.Run(4, m_Frame.get(), window);
    EXPECT_EQ(taken(), (Messages{{pfWM_MOUSEMOVE, pfMakeLParam(40, 50)}, {pfWM_MOUSEMOVE, pfMakeLParam(44, 60)}}));
    hooks.Run(5, m_Frame.get(), window);
    EXPECT_EQ(taken(), (Messages{{pfWM_MOUSEMOVE, pfMakeLParam(40, 50)},
                                 {pfWM_LBUTTONDOWN, pfMakeLParam(40, 50)},
                                 {pfWM_MOUSEMOVE, pfMakeLParam(44, 52)},
                                 {pfWM_MOUSEMOVE, pfMakeLParam(44, 60)}}));
    hooks.Run(6, m_Frame.get(), window);
    EXPECT_EQ(taken(), (Messages{{pfWM_MOUSEMOVE, pfMakeLParam(44, 60)}, {pfWM_LBUTTONUP, pfMakeLParam(44, 60)}}));
    pfDestroyWindow(window);
}

} // namespace
