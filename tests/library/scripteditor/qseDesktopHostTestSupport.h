// qseDesktopHostTestSupport: the editor over its desktop windows, and the walk through open, compile and step.
#pragma once

#include "pfDesktopApp.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListView.h"
#include "pfDesktopStatusBar.h"
#include "pfDesktopTextControl.h"
#include "qseDesktopHost.h"
#include "qseEditorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

inline uint32_t g_Now = 0;
inline uint32_t TestTicks()
{
    return g_Now;
}

inline const char* const kScript = "s32 g_Total;\n"     // 1
                                   "void Run()\n"       // 2
                                   "{\n"                // 3
                                   "    s32 n = 1;\n"   // 4
                                   "    n = n + 2;\n"   // 5
                                   "    g_Total = n;\n" // 6
                                   "}\n";               // 7

// The editor over the desktop host, in the form the test starts.
class qseDesktopHostTest : public testing::Test
{
protected:
    void TearDown() override
    {
        qseMain::Destroy();
        qseMain::ClearHooks();
        pfDesktopApp::Shutdown();
        pfDesktopApp::SetTickSource(nullptr);
        if (!m_Previous.empty())
            pfSetCurrentFolder(m_Previous.c_str());
        unsetenv("VH_DESKTOP");
        unsetenv("VH_MESSAGEBOX");
    }

    bool StartEditor()
    {
        if (!m_Folder.Make("qseDesktopHostTest"))
            return false;
        m_Previous = pfGetCurrentFolder();
        pfSetCurrentFolder(m_Folder.Path().c_str());
        g_Now = 1000;
        pfDesktopApp::SetTickSource(TestTicks);
        if (!pfDesktopApp::Start())
            return false;
        if (!qseMain::Create(m_Runtime, &m_Host))
            return false;
        m_Editor = qseMain::Get();
        return m_Editor != nullptr && m_Host.GetFrame() != nullptr;
    }

    // Runs the desktop's passes while its clock moves on by the milliseconds.
    void Run(uint32_t milliseconds)
    {
        for (uint32_t t = 0; t < milliseconds; t += 50)
        {
            g_Now += 50;
            pfDesktopApp::DispatchPending();
        }
        pfDesktopApp::DispatchPending();
    }

    void PressOnText(uint32_t key)
    {
        pfDesktopKey down;
        down.m_Code = key;
        m_Host.GetTextControl()->Key(down);
    }

    // The editor opens a file, compiles it from its menu and shows the output rows; F9 sets a dot in the
    // margin; a stop at the breakpoint steps by line and goes on through the desktop's nested loop.
    void OpenCompileAndStep()
    {
        const std::string path = (m_Folder.Path() / "run.scp").string();
        {
            std::ofstream(path, std::ios::binary) << kScript;
        }
        qseMain::Show(true);
        qseMain::SetViews(true, true, true, true, true, false, false);
        pfDesktopFrame& frame = *m_Host.GetFrame();
        EXPECT_TRUE(frame.IsShown());
        EXPECT_EQ(frame.GetText(), "Script Editor");
        ASSERT_EQ(frame.GetMenuCount(), 8u);
        EXPECT_EQ(frame.GetMenuTitle(5), "Debug");
        EXPECT_FALSE(frame.IsMenuEnabled(5));
        EXPECT_EQ(frame.GetMenuItemText(qseCMD_RECOMPILE_ALL), "Recompile all compiled scripts \tF7");
        EXPECT_TRUE(frame.IsMenuItemChecked(qseCMD_WAIT_MODE));

        qseMain::OpenFile(path.c_str());
        pfDesktopTextControl& text = *m_Host.GetTextControl();
        EXPECT_EQ(text.GetText(), kScript);
        EXPECT_EQ(text.GetColour(0), pfDesktopRGB(0, 0, 255));    // s32, a type name
        EXPECT_EQ(text.GetColour(4), pfDesktopRGB(0, 0, 0));      // g_Total
        EXPECT_EQ(text.GetColour(11), pfDesktopRGB(200, 0, 255)); // ;
        EXPECT_EQ(text.GetMarginWidth(), 20);

        // Immediate runs, then compile the opened file from the menu; the scroll watch's message to the text
        // control performs it.
        EXPECT_TRUE(frame.ChooseMenuItem(qseCMD_WAIT_MODE));
        EXPECT_FALSE(frame.IsMenuItemChecked(qseCMD_WAIT_MODE));
        EXPECT_TRUE(frame.ChooseMenuItem(qseCMD_COMPILE_FILE));
        Run(200);
        EXPECT_FALSE(m_Editor->IsCompileRequested());
        pfDesktopListView& output = *m_Host.GetList(qseLIST_OUTPUT);
        ASSERT_EQ(output.GetRowCount(), 1u);
        EXPECT_EQ(output.GetItemText(0, 0).rfind("run.scp Line:1 __", 0), 0u) << output.GetItemText(0, 0);
        EXPECT_NE(output.GetItemText(0, 0).find("s__ Compiled Dir: "), std::string::npos);
        pfDesktopListView& functions = *m_Host.GetList(qseLIST_FUNCTIONS);
        ASSERT_EQ(functions.GetRowCount(), 1u);
        EXPECT_EQ(functions.GetItemText(0, 0), "void Run()");
        EXPECT_TRUE(functions.IsShown());
        EXPECT_EQ(m_Host.GetStatusBar()->GetPartText(0), m_Editor->GetCurrentFile().c_str());

        // F9 on line 4 of the text control.
        text.SetSelection(text.LineIndex(3), text.LineIndex(3));
        PressOnText(pfDK_F9);
        EXPECT_TRUE(text.HasMarker(3, 0));
        ASSERT_EQ(m_Host.GetList(qseLIST_BREAKPOINTS)->GetRowCount(), 1u);
        EXPECT_EQ(m_Host.GetList(qseLIST_BREAKPOINTS)->GetItemText(0, 0), "4");

        // What a person does at each stop, posted before the run: F10 at the first, F5 at the second.
        std::vector<uint32_t> stops;
        std::vector<bool> markers;
        pfDesktopFrame other;
        qseMain::s_OnStop = nullptr;
        // A call posted while a pass runs waits for the next pass, which is the next stop's loop.
        pfDesktopApp::Post([&] {
            stops.push_back(m_Editor->GetStoppedLine());
            m_Host.Sync();
            markers.push_back(text.HasMarker(3, 1) && frame.IsMenuEnabled(5));
            pfDesktopApp::Post([&] {
                stops.push_back(m_Editor->GetStoppedLine());
                // F5 in a window of the program that is not the editor's goes on as well.
                pfDesktopKey f5;
                f5.m_Code = pfDK_F5;
                EXPECT_TRUE(other.Key(f5));
            });
            pfDesktopKey f10;
            f10.m_Code = pfDK_F10;
            frame.Key(f10);
        });
        functions.Click(0, 0);
        EXPECT_TRUE(frame.ChooseMenuItem(qseCMD_RUN_SELECTED));
        EXPECT_EQ(stops, (std::vector<uint32_t>{4, 5}));
        EXPECT_EQ(markers, std::vector<bool>{true});
        const int32_t total = m_Runtime.m_Globals.FindGlobal("g_Total");
        ASSERT_GE(total, 0);
        EXPECT_EQ(*static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(total)), 3);
        EXPECT_FALSE(frame.IsMenuEnabled(5));
        EXPECT_FALSE(text.HasMarker(3, 1));
        // Outside the break loop the program's other windows keep their keys.
        pfDesktopKey f5;
        f5.m_Code = pfDK_F5;
        EXPECT_FALSE(other.Key(f5));

        // Typing sets the modified flag, and the status bar shows it.
        text.SetSelection(0, 0);
        text.Type("// typed\n");
        Run(600);
        EXPECT_TRUE(m_Editor->GetText().IsModified());
        EXPECT_EQ(m_Editor->GetText().GetLine(0), "// typed\n");
        EXPECT_EQ(m_Host.GetStatusBar()->GetPartText(0), std::string(m_Editor->GetCurrentFile().c_str()) + "*");
        // Closing asks first; the answer No (the headless box's answer) keeps the editor.
        frame.Close();
        Run(600);
        EXPECT_TRUE(m_Editor->IsActive());
        EXPECT_TRUE(frame.IsShown());
    }

    vhTempFolder m_Folder;
    std::string m_Previous;
    qscRuntime m_Runtime;
    qseDesktopHost m_Host;
    qseMain* m_Editor = nullptr;
};
