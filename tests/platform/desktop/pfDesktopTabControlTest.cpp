// The tab control, push buttons, group boxes and panels headless: tabs and their pages, what a person's
// clicks and wheel tell the owner, and what the program's own calls do not.
#include "pfDesktopTabControl.h"
#include "pfDesktopFrame.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopWorkArea.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class pfDesktopTabControlTest : public pfDesktopHeadlessTest
{
protected:
    using Notice = std::pair<pfDesktopTabControl::Notify, int32_t>;

    pfDesktopTabControl* MakeTabs(int count)
    {
        auto* tabs = new pfDesktopTabControl(&m_Frame, 1000);
        tabs->SetNotifyHandler([this](pfDesktopTabControl&, pfDesktopTabControl::Notify what, int32_t tab) {
            m_Notices.push_back({what, tab});
        });
        for (int i = 0; i < count; ++i)
            tabs->InsertTab(-1, "tab" + std::to_string(i), new pfDesktopPanel(tabs, 0), 10 + i);
        return tabs;
    }

    pfDesktopFrame m_Frame;
    std::vector<Notice> m_Notices;
};

TEST_F(pfDesktopTabControlTest, TabsKeepTheirPagesAndTheCurrentTabFollowsInsertsAndDeletes)
{
    pfDesktopTabControl* tabs = MakeTabs(0);
    EXPECT_EQ(tabs->GetSelection(), -1);
    auto* first = new pfDesktopPanel(tabs, 0);
    EXPECT_EQ(tabs->InsertTab(5, "b", first, 2), 0);
    // The first tab becomes current without a notice.
    EXPECT_EQ(tabs->GetSelection(), 0);
    EXPECT_EQ(tabs->InsertTab(0, "a", nullptr, 1), 0);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_EQ(tabs->InsertTab(-1, "c", new pfDesktopPanel(tabs, 0), 3), 2);
    // A page must be the tab control's own child.
    pfDesktopPanel stranger(&m_Frame, 0);
    EXPECT_EQ(tabs->InsertTab(-1, "x", &stranger, 4), -1);
    ASSERT_EQ(tabs->GetTabCount(), 3u);
    EXPECT_EQ(tabs->GetTabText(0), "a");
    EXPECT_EQ(tabs->GetTabPage(1), first);
    EXPECT_EQ(tabs->GetTabData(2), 3);
    EXPECT_EQ(tabs->GetTabData(9), 0);
    EXPECT_EQ(tabs->FindTab(3), 2);
    EXPECT_EQ(tabs->FindTab(99), -1);
    EXPECT_TRUE(tabs->SetTabText(2, "C"));
    EXPECT_EQ(tabs->GetTabText(2), "C");

    // Deleting the current tab makes the next current; the page goes with its tab.
    EXPECT_EQ(tabs->GetChildCount(), 2u);
    EXPECT_TRUE(tabs->DeleteTab(1));
    EXPECT_EQ(tabs->GetChildCount(), 1u);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_EQ(tabs->GetTabText(1), "C");
    // The last tab deleted while current: the one before it.
    EXPECT_TRUE(tabs->DeleteTab(1));
    EXPECT_EQ(tabs->GetSelection(), 0);
    EXPECT_FALSE(tabs->DeleteTab(1));
    EXPECT_TRUE(tabs->DeleteTab(0));
    EXPECT_EQ(tabs->GetSelection(), -1);
    EXPECT_TRUE(m_Notices.empty());
}

TEST_F(pfDesktopTabControlTest, OnlyAPersonsClickOnAnotherTabIsTold)
{
    pfDesktopTabControl* tabs = MakeTabs(3);
    EXPECT_TRUE(tabs->Select(2));
    EXPECT_FALSE(tabs->Select(3));
    EXPECT_FALSE(tabs->Select(-1));
    EXPECT_TRUE(m_Notices.empty());

    EXPECT_TRUE(tabs->ClickTab(0));
    EXPECT_EQ(m_Notices, (std::vector<Notice>{{pfDesktopTabControl::Notify::SelChanging, 2},
                                              {pfDesktopTabControl::Notify::SelChange, 0}}));
    EXPECT_EQ(tabs->GetSelection(), 0);
    m_Notices.clear();
    EXPECT_FALSE(tabs->ClickTab(0));
    EXPECT_FALSE(tabs->ClickTab(3));
    tabs->Enable(false);
    EXPECT_FALSE(tabs->ClickTab(1));
    EXPECT_TRUE(m_Notices.empty());

    // The view's two halves of a click.
    tabs->Enable(true);
    tabs->ViewSelChanging();
    tabs->ViewSelected(1);
    tabs->ViewSelected(1);
    tabs->ViewSelected(8);
    EXPECT_EQ(m_Notices, (std::vector<Notice>{{pfDesktopTabControl::Notify::SelChanging, 0},
                                              {pfDesktopTabControl::Notify::SelChange, 1}}));
    EXPECT_EQ(tabs->GetSelection(), 1);
}

TEST_F(pfDesktopTabControlTest, ButtonsAndPanelsTellTheirOwnerWhatAPersonDid)
{
    pfDesktopPushButton button(&m_Frame, 7, true);
    EXPECT_TRUE(button.IsFlat());
    EXPECT_FALSE(button.Click());
    int clicks = 0;
    button.SetClickHandler([&](pfDesktopPushButton& b) { clicks += b.GetId(); });
    int data = 0;
    button.SetUserData(&data);
    EXPECT_EQ(button.GetUserData(), &data);
    EXPECT_TRUE(button.Click());
    button.Enable(false);
    EXPECT_FALSE(button.Click());
    button.Enable(true);
    button.Show(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 7);

    pfDesktopPanel panel(&m_Frame, 3);
    EXPECT_FALSE(panel.Wheel(120));
    std::vector<int32_t> turns;
    panel.SetWheelHandler([&](pfDesktopPanel&, int32_t delta) { turns.push_back(delta); });
    EXPECT_TRUE(panel.Wheel(-240));
    panel.Enable(false);
    EXPECT_FALSE(panel.Wheel(120));
    EXPECT_EQ(turns, (std::vector<int32_t>{-240}));

    pfDesktopGroupBox box(&m_Frame, 4);
    box.SetText("brush");
    box.Move(6, 6, 100, 26);
    EXPECT_EQ(box.GetRect().m_Height, 26);
    // Headless there is no screen: the caller places windows by its own work area.
    pfDesktopRect area;
    EXPECT_FALSE(pfDesktopGetWorkArea(area));
}

} // namespace
