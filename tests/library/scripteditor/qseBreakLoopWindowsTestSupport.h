// qseBreakLoopWindowsTestSupport: the editor beside a game window of the window layer, for the break loop's tests.
#pragma once

#include "pfHeadless.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qseDesktopHostTestSupport.h"
#include "vhKeptSetting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline const uint32_t kGameMessage = pfWM_USER + 1;

// What the game's window received, with the line the script was stopped on at the time (0: not stopped).
struct Seen
{
    uint32_t m_Message;
    uintptr_t m_Key;
    uint32_t m_Line;
    bool operator==(const Seen&) const = default;
};

inline std::vector<Seen> g_Seen;
inline std::function<void(uint32_t message, uintptr_t wparam)> g_GameReacts;
inline std::vector<uint32_t> g_Stops;

inline intptr_t GameProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    const bool key =
        message == pfWM_KEYDOWN || message == pfWM_KEYUP || message == pfWM_SYSKEYDOWN || message == pfWM_SYSKEYUP;
    if (key || message == kGameMessage)
    {
        const qseMain* editor = qseMain::Get();
        g_Seen.push_back({message, key ? wparam : 0, editor != nullptr ? editor->GetStoppedLine() : 0});
        if (g_GameReacts)
            g_GameReacts(message, wparam);
    }
    return pfDefWindowProc(window, message, wparam, lparam);
}

inline void RecordStop()
{
    g_Stops.push_back(qseMain::Get()->GetStoppedLine());
}

// A key pressed and let go on the window that has the focus.
inline void Press(int32_t scancode)
{
    pfHeadlessKey(scancode, true);
    pfHeadlessKey(scancode, false);
}

// The editor over the desktop and a game window of the window layer with the focus, both headless unless a
// derived fixture chooses their forms.
class qseBreakLoopWindowsTest : public qseDesktopHostTest
{
protected:
    // Sets the forms of the desktop and of the window layer; false when they cannot be had.
    virtual bool ChooseForms()
    {
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_WINDOW", "headless", 1);
        return true;
    }

    void SetUp() override
    {
        setenv("VH_MESSAGEBOX", "headless", 1);
        if (!ChooseForms())
            GTEST_SKIP() << "the forms cannot be had here";
        pfWindowShutdown();
        g_Seen.clear();
        g_Stops.clear();
        g_GameReacts = nullptr;
        ASSERT_TRUE(StartEditor());
        pfWindowClass windowClass;
        windowClass.m_Proc = GameProc;
        windowClass.m_ClassName = "GameWindow";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Game = pfCreateWindow(0, "GameWindow", "Varnholm", pfWS_OVERLAPPEDWINDOW | pfWS_VISIBLE, 0, 0, 320, 240,
                                nullptr, nullptr, pfGetModuleInstance(), nullptr);
        ASSERT_NE(m_Game, nullptr);
        pfSetFocus(m_Game);
        PumpWindows();
        g_Seen.clear();
        CompileWithBreakPoint();
        qseMain::s_OnStop = RecordStop;
    }

    void TearDown() override
    {
        g_GameReacts = nullptr;
        qseDesktopHostTest::TearDown();
        pfWindowShutdown();
        pfClearResources();
    }

    // The program's own loop outside the break loop.
    static void PumpWindows()
    {
        pfMsg msg;
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
        {
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }

    // The sample script compiled from its file for immediate runs, a breakpoint on its line 4 and its function
    // selected in the function view.
    void CompileWithBreakPoint()
    {
        const std::string path = (m_Folder.Path() / "run.scp").string();
        {
            std::ofstream(path, std::ios::binary) << kScript;
        }
        qseMain::Show(true);
        qseMain::SetViews(true, true, true, true, true, false, false);
        qseMain::OpenFile(path.c_str());
        pfDesktopFrame& frame = *m_Host.GetFrame();
        ASSERT_TRUE(frame.ChooseMenuItem(qseCMD_WAIT_MODE));
        ASSERT_TRUE(frame.ChooseMenuItem(qseCMD_COMPILE_FILE));
        Run(200);
        ASSERT_EQ(m_Host.GetList(qseLIST_FUNCTIONS)->GetRowCount(), 1u);
        pfDesktopTextControl& text = *m_Host.GetTextControl();
        text.SetSelection(text.LineIndex(3), text.LineIndex(3));
        PressOnText(pfDK_F9);
        ASSERT_EQ(m_Host.GetList(qseLIST_BREAKPOINTS)->GetRowCount(), 1u);
        m_Host.GetList(qseLIST_FUNCTIONS)->Click(0, 0);
    }

    int32_t Total() const
    {
        const int32_t total = m_Runtime.m_Globals.FindGlobal("g_Total");
        return total >= 0 ? *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(total)) : -1;
    }

    pfWnd m_Game = nullptr;
    vhKeptSetting m_KeptWindow{"VH_WINDOW"};
};
