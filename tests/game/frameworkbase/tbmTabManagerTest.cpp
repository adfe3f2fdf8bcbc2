// Tests of the tab and rollout managers: the window's place in users.ini, pages, rollouts and their layout.
#include "tbmTabManager.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "qkINI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class tbmTabManagerTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        tbmTabManager::SetWorkArea(0, 0, 1600, 1000);
        tbmRolloutManager::ClearDialogTemplates();
    }
    void TearDown() override
    {
        tbmDestroy();
        fwkFolderTest::TearDown();
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(PathOf(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(tbmTabManagerTest, TheFirstRunPlacesTheWindowAtTheRightEdgeAndWritesUsersIni)
{
    tbmCreate();
    ASSERT_NE(tbmTabManager::Get(), nullptr);
    const tbmTabManager::Window& window = tbmTabManager::Get()->GetWindow();
    EXPECT_EQ(window.m_Left, 1600 - tbmTabManager::DefaultWidth);
    EXPECT_EQ(window.m_Right, 1600);
    EXPECT_EQ(window.m_Bottom - window.m_Top, 1000);
    const int32_t h = 1000 - (tbmTabManager::CaptionHeight + tbmTabManager::TextLineHeight + 8);
    EXPECT_EQ(window.m_TextLine.m_Y, h);
    EXPECT_EQ(window.m_TabControl.m_Height, h - 8);
    tbmDestroy();
    EXPECT_EQ(Read("users.ini"), "[WINDOW_CONTROLLER]\nLeft = 1360 \nTop = 0 \nRight = 1600 \nBottom = 1000\n");

    // The next run takes the place back, and its end rewrites the keys without leaving a backup.
    tbmCreate();
    tbmTabManager::Get()->GetWindow().m_Left = 100;
    tbmDestroy();
    qkINI users;
    ASSERT_TRUE(users.Load(PathOf("users.ini").c_str(), false, false));
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Left", -1), 100);
    EXPECT_EQ(users.GetInt("WINDOW_CONTROLLER", "Right", -1), 1600);
    EXPECT_FALSE(std::filesystem::exists(PathOf("users.ini.bak")));
    tbmCreate();
    EXPECT_EQ(tbmTabManager::Get()->GetWindow().m_Left, 100);
}

TEST_F(tbmTabManagerTest, ShowWindowTogglesAndFullScreenHasNoWindow)
{
    tbmCreate();
    EXPECT_EQ(tbmShowWindow(0), 0);
    EXPECT_EQ(tbmShowWindow(2), 1);
    EXPECT_EQ(tbmShowWindow(2), 0);
    EXPECT_TRUE(tbmTabManager::Get()->GetWindow().m_Visible);
    tbmDestroy();

    fwkFrameWnd::SetRequestedMode(1024, 768, 32, true);
    tbmCreate();
    EXPECT_EQ(tbmTabManager::Get(), nullptr);
    EXPECT_EQ(AddRollout("", "title", 1, nullptr), nullptr);
    fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
}

TEST_F(tbmTabManagerTest, RolloutsGoToTheirPageByNameAndLieOneBelowTheOther)
{
    tbmCreate();
    tbmRolloutManager::RegisterDialogTemplate(200, 180, 100);
    EXPECT_EQ(AddRollout("Terrain", "brush", 200, nullptr), nullptr);
    tbmRolloutManager* page = tbmTabManager::Get()->AddPage("Terrain");
    EXPECT_EQ(tbmGetTabRecord(0), page);
    EXPECT_EQ(tbmGetTabRecord(1), nullptr);
    int user = 0;
    tbmRolloutRecord* dialog = AddRollout("tERRAIN", "brush", 200, &user);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_ExpandedHeight, 132);
    EXPECT_EQ(dialog->m_UserObject, &user);
    // A rollout without its dialog keeps its title.
    EXPECT_EQ(AddRollout("Terrain", "missing", 999, nullptr), nullptr);
    AddRollout("Terrain", "third", 200, nullptr);
    const auto& rollouts = page->GetRollouts();
    ASSERT_EQ(rollouts.size(), 3u);
    EXPECT_EQ(rollouts[1].m_ExpandedHeight, 32);
    EXPECT_EQ(rollouts[0].m_GroupBox.m_Y, 6);
    EXPECT_EQ(rollouts[1].m_GroupBox.m_Y, 38);
    EXPECT_EQ(rollouts[2].m_GroupBox.m_Y, 70);
    EXPECT_EQ(rollouts[2].m_Dialog.m_Y, 96);

    page->SetExpanded(0, true);
    EXPECT_EQ(rollouts[1].m_GroupBox.m_Y, 6 + 132 + 6);
}

TEST(tbmRolloutManager, ATallPageScrollsNoFurtherThanItsEnd)
{
    tbmRolloutManager::ClearDialogTemplates();
    tbmRolloutManager::RegisterDialogTemplate(1, 100, 200);
    tbmRolloutManager page(qkString("page"), 200, 300);
    for (int i = 0; i < 3; ++i)
    {
        page.AddRollout("r", 1, nullptr);
        page.SetExpanded(uint32_t(i), true);
    }
    // Three rollouts of 232 + 6 make 714, taller than the page of 300.
    EXPECT_EQ(page.GetContentHeight(), 714);
    page.SetScrollOffset(-1000);
    page.Layout();
    EXPECT_EQ(page.GetScrollOffset(), 300 - 714 - 6);
    page.SetScrollOffset(50);
    page.Layout();
    EXPECT_EQ(page.GetScrollOffset(), 0);
}

} // namespace
