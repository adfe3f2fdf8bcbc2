// The controllers window on a virtual X server of the test's own: the real window opens where a first run puts
// it, a tab switched and a rollout's title pressed in wx's own windows reach the managers, the wheel scrolls
// a page, and the place a person gives the window is what users.ini keeps.
#include "fwkFrameWnd.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTabControl.h"
#include "pfDesktopView.h"
#include "qkINI.h"
#include "tbmTabManager.h"
#include "vhTempFolder.h"
#include "vhXvfbDesktop.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// GTK and fontconfig keep blocks for the life of the process that they never free (their caches and the font
// configuration). The leak check of this binary passes over those libraries only; it unwinds every allocation
// in full, since they are built without frame pointers and a fast unwind would stop inside them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libfontconfig.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

template <class T> T* ViewOf(pfDesktopWindow* window)
{
    return window != nullptr && window->GetView() != nullptr ? dynamic_cast<T*>(window->GetView()->GetWxWindow())
                                                             : nullptr;
}

void Pump()
{
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
}

// Runs the desktop's events until the condition holds. The X server answers in its own time, which on a
// loaded machine can be seconds: only a condition still false after a minute counts as failed (500 passes
// of 2 ms, about a second, could run out there). Nothing here measures that time.
template <class Condition> bool PumpUntil(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < giveUp)
    {
        pfDesktopApp::DispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// Each rollout's dialog holds one check box, made as the dialog is filled.
void FillDialog(pfDesktopPanel* dialog, uint32_t)
{
    auto* box = new pfDesktopCheckBox(dialog, 3001);
    box->SetText("Show grid");
    box->Move(4, 4, 150, 24);
}

TEST(tbmTabManagerXvfbTest, TheRealWindowSwitchesTabsAndTogglesRolloutsForTheManagers)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfbDesktop desktop;
    const std::string failure = desktop.Start();
    ASSERT_TRUE(failure.empty()) << failure;

    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("tbmXvfb"));
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
    tbmRolloutManager::ClearDialogTemplates();
    tbmRolloutManager::RegisterDialogTemplate(300, 180, 120);

    tbmCreate();
    ASSERT_NE(tbmTabManager::Get(), nullptr);
    tbmTabManager& manager = *tbmTabManager::Get();
    // No users.ini: the window takes the right edge of the virtual screen's work area, all of its height.
    EXPECT_EQ(manager.GetFrame()->GetRect().m_X, 1024 - tbmTabManager::DefaultWidth);
    EXPECT_EQ(manager.GetFrame()->GetRect().m_Height, 768);
    tbmRolloutManager* terrain = manager.AddPage("Terrain");
    tbmRolloutManager* water = manager.AddPage("Water");
    int user = 0;
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(AddRollout("water", ("brush " + std::to_string(i)).c_str(), 300, FillDialog, &user), nullptr);
    ASSERT_NE(AddRollout("Terrain", "height", 300, FillDialog, nullptr), nullptr);
    EXPECT_EQ(tbmShowWindow(0), 0);
    Pump();

    auto* frame = wxDynamicCast(wxGetTopLevelParent(manager.GetFrame()->GetView()->GetWxWindow()), wxFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "controllers");
    auto* book = ViewOf<wxNotebook>(manager.GetTabControl());
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), "Terrain");
    EXPECT_EQ(book->GetPageText(1), "Water");
    EXPECT_EQ(book->GetPage(1), water->GetPage()->GetView()->GetWxWindow());
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(manager.GetActivePage(), terrain);

    // A person switches to the second tab in the notebook: the managers' model follows.
    book->SetSelection(1);
    Pump();
    EXPECT_EQ(manager.GetActiveTab(), 1);
    EXPECT_EQ(manager.GetActivePage(), water);
    EXPECT_FALSE(terrain->GetPage()->IsShown());
    EXPECT_TRUE(water->GetPage()->IsShown());

    // A person presses the first rollout's title: it expands, its dialog shows with its control, and the
    // rollouts below move down in wx as in the model.
    const tbmRolloutRecord& first = *water->GetRollout(0);
    const tbmRolloutRecord& second = *water->GetRollout(1);
    auto* title = ViewOf<wxButton>(first.m_TitleButton);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetLabel(), "brush 0");
    auto* dialog = ViewOf<wxPanel>(first.m_Dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    wxCommandEvent pressed(wxEVT_BUTTON, title->GetId());
    pressed.SetEventObject(title);
    title->GetEventHandler()->ProcessEvent(pressed);
    Pump();
    EXPECT_TRUE(first.m_Expanded);
    EXPECT_TRUE(first.m_Dialog->IsShown());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_NE(ViewOf<wxCheckBox>(first.m_Dialog->FindChild(3001)), nullptr);
    EXPECT_EQ(second.m_GroupBox->GetRect().m_Y, 6 + 152 + 6);
    EXPECT_EQ(ViewOf<wxWindow>(second.m_TitleButton)->GetPosition().y, 6 + 152 + 6);
    // The second press collapses it again.
    title->GetEventHandler()->ProcessEvent(pressed);
    Pump();
    EXPECT_FALSE(first.m_Expanded);
    EXPECT_FALSE(dialog->IsShown());

    // Six expanded rollouts are taller than the page: the wheel over the page scrolls them in wx.
    for (uint32_t i = 0; i < 6; ++i)
        water->SetExpanded(i, true);
    ASSERT_GT(water->GetContentHeight(), water->GetPageHeight());
    auto* page = ViewOf<wxPanel>(water->GetPage());
    ASSERT_NE(page, nullptr);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(water->GetScrollOffset(), -tbmRolloutManager::WheelStep);
    EXPECT_EQ(ViewOf<wxWindow>(first.m_GroupBox)->GetPosition().y, 6 - tbmRolloutManager::WheelStep);

    // A person moves and sizes the window; its end writes that place into users.ini.
    frame->SetSize(40, 30, 300, 600);
    EXPECT_TRUE(PumpUntil([&]() {
        const pfDesktopRect& rect = manager.GetFrame()->GetRect();
        return rect.m_X == 40 && rect.m_Y == 30 && rect.m_Width == 300 && rect.m_Height == 600;
    }));
    EXPECT_EQ(manager.GetTabControl()->GetRect().m_Width, 300);
    tbmDestroy();
    Pump();
    qkINI users;
    ASSERT_TRUE(users.Load("users.ini", false, false));
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Left", -1), 40);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Top", -1), 30);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Right", -1), 340);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Bottom", -1), 630);

    // The next run opens the real window where the last one closed.
    tbmCreate();
    ASSERT_NE(tbmTabManager::Get(), nullptr);
    tbmShowWindow(0);
    Pump();
    auto* again =
        wxDynamicCast(wxGetTopLevelParent(tbmTabManager::Get()->GetFrame()->GetView()->GetWxWindow()), wxFrame);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSize().GetWidth(), 300);
    tbmDestroy();
    Pump();

    std::filesystem::current_path(oldFolder);
    tbmRolloutManager::ClearDialogTemplates();
    desktop.Stop();
}

} // namespace
