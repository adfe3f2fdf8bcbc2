// Tests of the tab and rollout managers: the window's place in users.ini, pages and tabs, rollouts, their
// layout, expanding and scrolling, driven through the desktop's headless windows.
#include "tbmTabManager.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "pfDesktopApp.h"
#include "pfDesktopFrame.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTabControl.h"
#include "qkINI.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Brings the process-wide state to known values: a headless desktop, a 1024 by 768 windowed mode,
// a work area of 1600 by 1000 and no dialog templates. The places expected below are worked out
// from these numbers. A test calls tbmCreate itself, since some write users.ini or register
// templates first.
class tbmTabManagerTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change of the environment. m_HadForm tells an unset variable
        // from an empty one, so TearDown can unset it again.
        const char* old = std::getenv("VH_DESKTOP");
        m_HadForm = old != nullptr;
        m_OldForm = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        tbmTabManager::SetWorkArea(0, 0, 1600, 1000);
        tbmRolloutManager::ClearDialogTemplates();
    }
    void TearDown() override
    {
        // The manager goes first, while the desktop and the test's folder are still there: its end
        // writes users.ini. A test that has already called tbmDestroy comes through here a second
        // time, so the call must bear having no manager.
        tbmDestroy();
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        pfDesktopApp::Shutdown();
        if (m_HadForm)
            setenv("VH_DESKTOP", m_OldForm.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
        fwkFolderTest::TearDown();
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(PathOf(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static tbmTabManager& Manager() { return *tbmTabManager::Get(); }
    // The page windows that show, by tab.
    static std::vector<bool> ShownPages()
    {
        std::vector<bool> shown;
        pfDesktopTabControl* tabs = Manager().GetTabControl();
        for (size_t i = 0; i < tabs->GetTabCount(); ++i)
            shown.push_back(tabs->GetTabPage(i)->IsShown());
        return shown;
    }

private:
    bool m_HadForm = false;
    std::string m_OldForm;
};

TEST_F(tbmTabManagerTest, TheFirstRunPlacesTheWindowAtTheRightEdgeAndWritesUsersIni)
{
    tbmCreate();
    ASSERT_NE(tbmTabManager::Get(), nullptr);
    const pfDesktopRect& window = Manager().GetFrame()->GetRect();
    EXPECT_EQ(window.m_X, 1600 - tbmTabManager::DefaultWidth);
    EXPECT_EQ(window.m_X + window.m_Width, 1600);
    EXPECT_EQ(window.m_Height, 1000);
    // The text line's top: the window's height less the caption, the line itself and 8 pixels. The
    // tab control is 8 pixels less high than this value.
    const int32_t h = 1000 - (tbmTabManager::CaptionHeight + tbmTabManager::TextLineHeight + 8);
    EXPECT_EQ(Manager().GetTextLine()->GetRect().m_Y, h);
    EXPECT_EQ(Manager().GetTextLine()->GetId(), tbmTabManager::TextLineId);
    EXPECT_EQ(Manager().GetTabControl()->GetRect().m_Height, h - 8);
    EXPECT_EQ(Manager().GetTabControl()->GetId(), tbmTabManager::TabControlId);
    EXPECT_FALSE(std::filesystem::exists(PathOf("users.ini")));
    tbmDestroy();
    // The file holds edges, not sizes: Right is 1360 + 240 = 1600. The comparison is by exact
    // text, so the blank after the first three values and its absence after Bottom count.
    EXPECT_EQ(Read("users.ini"), "[WINDOW_CONTROLLER]\nLeft = 1360 \nTop = 0 \nRight = 1600 \nBottom = 1000\n");

    // The next run takes the place back; a person moves and sizes the window, and the end rewrites the keys
    // without leaving a backup.
    tbmCreate();
    EXPECT_EQ(Manager().GetFrame()->GetRect().m_X, 1360);
    // The rectangle is x, y, width and height, so the edges saved below are 100 + 300 = 400 and 50
    // + 700 = 750.
    Manager().GetFrame()->ViewMoved({100, 50, 300, 700});
    // The controls follow the new size.
    EXPECT_EQ(Manager().GetTabControl()->GetRect().m_Width, 300);
    EXPECT_EQ(Manager().GetTextLine()->GetRect().m_Y, 700 - (tbmTabManager::CaptionHeight + 14 + 8));
    tbmDestroy();
    qkINI users;
    ASSERT_TRUE(users.Load(PathOf("users.ini").c_str(), false, false));
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Left", -1), 100);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Top", -1), 50);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Right", -1), 400);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Bottom", -1), 750);
    EXPECT_FALSE(std::filesystem::exists(PathOf("users.ini.bak")));
    tbmCreate();
    EXPECT_EQ(Manager().GetFrame()->GetRect().m_X, 100);
    EXPECT_EQ(Manager().GetFrame()->GetRect().m_Height, 700);
}

TEST_F(tbmTabManagerTest, APlaceThatCannotHoldTheWindowGivesWayToTheFirstRunsPlaceAndOtherSectionsStay)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Section;
    };
    // Beside the missing section, the places fail for their size: 300 - 300 = 0 wide, 100 - 500 =
    // -400 wide, and 30 high, too little for caption and text line. The last is 4294967294 wide,
    // which no int32_t holds, so a plain 32-bit subtraction of the edges would overflow.
    const Case cases[] = {
        {"section missing", ""},
        {"no size", "[WINDOW_CONTROLLER]\nLeft = 300\nTop = 200\nRight = 300\nBottom = 200\n"},
        {"inverted", "[WINDOW_CONTROLLER]\nLeft = 500\nTop = 0\nRight = 100\nBottom = 900\n"},
        {"too low for its controls", "[WINDOW_CONTROLLER]\nLeft = 0\nTop = 0\nRight = 200\nBottom = 30\n"},
        {"beyond any screen", "[WINDOW_CONTROLLER]\nLeft = -2147483647\nTop = 0\nRight = 2147483647\nBottom = 900\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Write("users.ini", std::string("[SCRIPT_EDITOR]\nFont = 12\n") + c.m_Section);
        tbmCreate();
        ASSERT_NE(tbmTabManager::Get(), nullptr);
        EXPECT_EQ(Manager().GetFrame()->GetRect().m_X, 1600 - tbmTabManager::DefaultWidth);
        EXPECT_EQ(Manager().GetFrame()->GetRect().m_Height, 1000);
        tbmDestroy();
        qkINI users;
        ASSERT_TRUE(users.Load(PathOf("users.ini").c_str(), false, false));
        EXPECT_EQ(users.GetInt("SCRIPT_EDITOR", "Font", -1), 12);
        EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Left", -1), 1360);
        EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Bottom", -1), 1000);
        EXPECT_FALSE(std::filesystem::exists(PathOf("users.ini.bak")));
    }
}

TEST_F(tbmTabManagerTest, ShowWindowTogglesAndFullScreenHasNoWindow)
{
    tbmCreate();
    EXPECT_FALSE(Manager().IsVisible());
    // The results match the visibility before the call: 0 for a hidden window, 1 for a shown one.
    // Here 0 shows the window, the first 2 hides it and the second shows it again.
    EXPECT_EQ(tbmShowWindow(0), 0);
    EXPECT_TRUE(Manager().GetFrame()->IsShown());
    EXPECT_EQ(tbmShowWindow(2), 1);
    EXPECT_EQ(tbmShowWindow(2), 0);
    EXPECT_TRUE(Manager().IsVisible());
    // The close button hides the window; it stays until the program ends.
    Manager().GetFrame()->Close();
    EXPECT_FALSE(Manager().IsVisible());
    EXPECT_EQ(tbmShowWindow(1), 0);
    tbmDestroy();

    // The game runs full screen: no window, no users.ini, and every operation returns at once.
    std::filesystem::remove(PathOf("users.ini"));
    // The mode must be set before tbmCreate, which makes no manager in full screen. The users.ini
    // of the first half has just been deleted, so the last check proves that this run wrote none.
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, true);
    tbmCreate();
    EXPECT_EQ(tbmTabManager::Get(), nullptr);
    EXPECT_EQ(tbmShowWindow(0), 0);
    EXPECT_EQ(tbmGetTabRecord(0), nullptr);
    EXPECT_EQ(AddRollout("", "title", 1, nullptr, nullptr), nullptr);
    tbmDestroy();
    EXPECT_FALSE(std::filesystem::exists(PathOf("users.ini")));
}

TEST_F(tbmTabManagerTest, PagesKeepTheOrderOfTheirNamesAndOnlyTheCurrentOneShows)
{
    tbmCreate();
    // The mixed case matters: by character code Terrain (T is 84) would come before camera (c is
    // 99), while the order expected here ignores case. The first page added becomes the active
    // one.
    tbmRolloutManager* terrain = Manager().AddPage("Terrain");
    EXPECT_EQ(Manager().GetActivePage(), terrain);
    tbmRolloutManager* camera = Manager().AddPage("camera");
    tbmRolloutManager* water = Manager().AddPage("Water");
    EXPECT_EQ(Manager().AddPage("TERRAIN"), terrain);
    ASSERT_EQ(Manager().GetPageCount(), 3u);
    pfDesktopTabControl* tabs = Manager().GetTabControl();
    EXPECT_EQ(tabs->GetTabText(0), "camera");
    EXPECT_EQ(tabs->GetTabText(1), "Terrain");
    EXPECT_EQ(tabs->GetTabText(2), "Water");
    EXPECT_EQ(tbmGetTabRecord(0), camera);
    EXPECT_EQ(tbmGetTabRecord(2), water);
    EXPECT_EQ(tbmGetTabRecord(3), nullptr);
    EXPECT_EQ(tbmGetTabRecord(-1), nullptr);
    // The first page stays current while others come before it.
    EXPECT_EQ(Manager().GetActiveTab(), 1);
    EXPECT_EQ(ShownPages(), (std::vector<bool>{false, true, false}));

    // A person's click: the page of the old tab hides on the change's first notice, the new one shows.
    std::vector<int32_t> notices;
    EXPECT_TRUE(tabs->ClickTab(2));
    EXPECT_EQ(Manager().GetActivePage(), water);
    EXPECT_EQ(ShownPages(), (std::vector<bool>{false, false, true}));
    // False means no change of tab: the first of these clicks meets the current tab, the second a
    // tab that does not exist.
    EXPECT_FALSE(tabs->ClickTab(2));
    EXPECT_FALSE(tabs->ClickTab(7));
    EXPECT_TRUE(Manager().SelectPage(0));
    EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false, false}));

    // Removing the current page makes the next one current; removing another keeps the current one.
    EXPECT_TRUE(Manager().RemovePage("CAMERA"));
    EXPECT_FALSE(Manager().RemovePage("camera"));
    EXPECT_EQ(Manager().GetActivePage(), terrain);
    EXPECT_EQ(ShownPages(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(Manager().RemovePage("Water"));
    EXPECT_EQ(Manager().GetActivePage(), terrain);
    EXPECT_TRUE(Manager().RemovePage("Terrain"));
    EXPECT_EQ(Manager().GetActiveTab(), -1);
    EXPECT_EQ(Manager().GetActivePage(), nullptr);
    EXPECT_EQ(tabs->GetChildCount(), 0u);
}

// Records the dialogs the procedure filled, with their parameter and the user object they held then.
struct Filled
{
    pfDesktopPanel* m_Dialog;
    uint32_t m_Param;
    void* m_User;
};
// Global, because the dialog procedure is a plain function and gets no pointer to the test. The
// list outlives a test, so it has to be cleared before use.
std::vector<Filled> g_Filled;

void FillDialog(pfDesktopPanel* dialog, uint32_t param)
{
    // Reading the user object during the call shows that AddRollout stores it before it runs the
    // procedure; stored afterwards, it would not be &user here.
    g_Filled.push_back({dialog, param, dialog->GetUserData()});
}

TEST_F(tbmTabManagerTest, RolloutsGoToTheirPageByNameAndLieOneBelowTheOther)
{
    g_Filled.clear();
    tbmCreate();
    tbmRolloutManager::RegisterDialogTemplate(200, 180, 100);
    // No page of this name exists yet. The rollout is dropped, not kept for later, as the page
    // without children shows after AddPage.
    EXPECT_EQ(AddRollout("Terrain", "brush", 200, FillDialog, nullptr), nullptr);
    EXPECT_TRUE(g_Filled.empty());
    tbmRolloutManager* page = Manager().AddPage("Terrain");
    EXPECT_EQ(page->GetPage()->GetChildCount(), 0u);
    int user = 0;
    pfDesktopPanel* dialog = AddRollout("tERRAIN", "brush", 200, FillDialog, &user);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(g_Filled.size(), 1u);
    EXPECT_EQ(g_Filled[0].m_Dialog, dialog);
    EXPECT_EQ(g_Filled[0].m_Param, 200u);
    EXPECT_EQ(g_Filled[0].m_User, &user);
    EXPECT_EQ(dialog->GetParent(), page->GetPage());
    EXPECT_EQ(dialog->GetRect().m_Width, 180);
    // A rollout without its dialog keeps its title.
    EXPECT_EQ(AddRollout("Terrain", "missing", 999, FillDialog, nullptr), nullptr);
    EXPECT_EQ(g_Filled.size(), 1u);
    AddRollout("Terrain", "third", 200, nullptr, nullptr);
    ASSERT_EQ(page->GetRolloutCount(), 3u);
    const tbmRolloutRecord& first = *page->GetRollout(0);
    const tbmRolloutRecord& second = *page->GetRollout(1);
    const tbmRolloutRecord& third = *page->GetRollout(2);
    // A dialog of 100 gives 100 + 32 = 132. Without a dialog the 32 remains: 26 for the title row
    // and 6 at the foot.
    EXPECT_EQ(first.m_ExpandedHeight, 132);
    EXPECT_EQ(second.m_ExpandedHeight, 32);
    EXPECT_EQ(second.m_Dialog, nullptr);
    EXPECT_EQ(first.m_TitleButton->GetText(), "brush");
    // The title button points back at its record. This is checked after two more rollouts were
    // added, so a record must keep its address while the list grows.
    EXPECT_EQ(first.m_TitleButton->GetUserData(), &first);
    EXPECT_EQ(first.m_GroupBox->GetRect().m_Y, 6);
    // A collapsed rollout is 26 high with 6 pixels after it: 6 + 32 = 38, then 38 + 32 = 70. The
    // dialog is placed 26 below its box even while hidden, at 70 + 26 = 96.
    EXPECT_EQ(second.m_GroupBox->GetRect().m_Y, 38);
    EXPECT_EQ(third.m_GroupBox->GetRect().m_Y, 70);
    EXPECT_EQ(third.m_TitleButton->GetRect().m_Y, 70);
    EXPECT_EQ(third.m_Dialog->GetRect().m_Y, 96);
    EXPECT_EQ(first.m_GroupBox->GetRect().m_Height, 26);
    const int32_t width = Manager().GetTabControl()->GetRect().m_Width;
    EXPECT_EQ(first.m_GroupBox->GetRect().m_Width, width - 12);
    EXPECT_EQ(first.m_TitleButton->GetRect().m_Width, width - 24);
    EXPECT_FALSE(first.m_Dialog->IsShown());

    // A click on the title expands the rollout: its dialog shows, the group box frames it, the rest moves down.
    EXPECT_TRUE(first.m_TitleButton->Click());
    EXPECT_TRUE(first.m_Expanded);
    EXPECT_TRUE(first.m_Dialog->IsShown());
    EXPECT_EQ(first.m_GroupBox->GetRect().m_Height, 132);
    EXPECT_EQ(second.m_GroupBox->GetRect().m_Y, 6 + 132 + 6);
    // The second box lies at 144. Collapsed, it takes 26 + 6 = 32, and the third's dialog lies 26
    // below its own box, at 202.
    EXPECT_EQ(third.m_Dialog->GetRect().m_Y, 6 + 132 + 6 + 32 + 26);
    // A rollout without a dialog expands to its title's frame only.
    EXPECT_TRUE(second.m_TitleButton->Click());
    EXPECT_EQ(third.m_GroupBox->GetRect().m_Y, 6 + 132 + 6 + 32 + 6);
    // The second click collapses it again.
    EXPECT_TRUE(first.m_TitleButton->Click());
    EXPECT_FALSE(first.m_Dialog->IsShown());
    // The second rollout is still expanded, but its place depends on the rollouts above it alone.
    EXPECT_EQ(second.m_GroupBox->GetRect().m_Y, 38);
    // A title that is disabled takes no click.
    first.m_TitleButton->Enable(false);
    EXPECT_FALSE(first.m_TitleButton->Click());
    EXPECT_FALSE(first.m_Expanded);
}

TEST_F(tbmTabManagerTest, TheWheelScrollsATallPageNoFurtherThanItsEnds)
{
    tbmRolloutManager::RegisterDialogTemplate(1, 100, 200);
    tbmCreate();
    // The height is built outward from a page of 300: the tab strip, the 8 pixels above the text
    // line, and 42 for caption, text line and the last 8 pixels.
    Manager().GetFrame()->Move(0, 0, 240, 300 + tbmTabManager::TabStripHeight + 8 + 42);
    tbmRolloutManager* page = Manager().AddPage("");
    EXPECT_EQ(Manager().FindPage(nullptr), page);
    ASSERT_EQ(page->GetPageHeight(), 300);
    for (uint32_t i = 0; i < 3; ++i)
    {
        AddRollout(nullptr, "r", 1, nullptr, nullptr);
        page->SetExpanded(i, true);
    }
    // Three rollouts of 232 + 6 make 714, taller than the page of 300.
    EXPECT_EQ(page->GetContentHeight(), 714);
    pfDesktopPanel* window = page->GetPage();
    // One notch of the wheel is 120. A negative turn moves the content up, so the offset runs from
    // 0 into negative numbers.
    EXPECT_TRUE(window->Wheel(-120));
    EXPECT_EQ(page->GetScrollOffset(), -tbmRolloutManager::WheelStep);
    EXPECT_EQ(page->GetRollout(0)->m_GroupBox->GetRect().m_Y, 6 - tbmRolloutManager::WheelStep);
    // Far down: the last rollout's foot rests 6 pixels above the page's foot.
    window->Wheel(-120 * 100);
    // The lowest offset is 300 - 714 - 6 = -420. The last dialog then lies at 6 + 2 * 238 + 26 -
    // 420 = 88, and 88 + 200 + 6 = 294.
    EXPECT_EQ(page->GetScrollOffset(), 300 - 714 - 6);
    const tbmRolloutRecord& last = *page->GetRollout(2);
    EXPECT_EQ(last.m_Dialog->GetRect().m_Y + 200 + 6, 300 - 6);
    // Far up: the first rollout rests at the top.
    window->Wheel(120 * 100);
    EXPECT_EQ(page->GetScrollOffset(), 0);
    // Without scrolling the wheel leaves the page alone.
    page->SetScrolling(false);
    window->Wheel(-120);
    EXPECT_EQ(page->GetScrollOffset(), 0);
    page->SetScrolling(true);

    // A page that grows taller than its rollouts scrolls back to the top.
    window->Wheel(-240);
    EXPECT_LT(page->GetScrollOffset(), 0);
    Manager().GetFrame()->ViewMoved({0, 0, 240, 1000});
    EXPECT_EQ(page->GetScrollOffset(), 0);
    // The rollouts need 714, less than the grown page, and the content height then takes the
    // page's own height instead of the smaller sum.
    EXPECT_EQ(page->GetContentHeight(), page->GetPageHeight());
}

// Runs without the fixture, on a page built directly at 200 by 300. It clears the templates
// itself, so identifier 7 has no dialog and AddRollout returns null although the rollout is added.
TEST(tbmRolloutManager, ThreeCollapsedRolloutsOnATallPageLieInsideTheMargin)
{
    tbmRolloutManager::ClearDialogTemplates();
    pfDesktopFrame frame;
    auto* window = new pfDesktopPanel(&frame, 0);
    tbmRolloutManager page(qkString("page"), window, 200, 300);
    page.SetMargin(4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.AddRollout("r", 7, nullptr, nullptr), nullptr);
    EXPECT_EQ(page.GetRollout(0)->m_GroupBox->GetRect().m_X, 4 + 6);
    EXPECT_EQ(page.GetRollout(0)->m_TitleButton->GetRect().m_X, 4 + 12);
    // The margin of 4 counts on both sides: 200 - 8 - 12 = 180. It shifts the boxes in x but not
    // in y, where they keep the usual 38 and 70.
    EXPECT_EQ(page.GetRollout(0)->m_GroupBox->GetRect().m_Width, 200 - 8 - 12);
    EXPECT_EQ(page.GetRollout(1)->m_GroupBox->GetRect().m_Y, 38);
    EXPECT_EQ(page.GetRollout(2)->m_GroupBox->GetRect().m_Y, 70);
    EXPECT_EQ(page.GetRollout(3), nullptr);
    EXPECT_EQ(window->GetChildCount(), 6u);
}

} // namespace
