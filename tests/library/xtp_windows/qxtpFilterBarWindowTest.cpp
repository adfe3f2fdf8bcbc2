// Tests of the filter bar's own window: its three controls with their places and tool tips, typing, Enter and the
// list driving the grid as a person does it, the check box, the ">" button's pop-up and the resize.
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPushButton.h"
#include "qxtpFilterBar.h"
#include "qxtpPropertyGrid.h"
#include "vhGridSample.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using B = qxtpFilterBar;

// A grid of the sample object and a bar above it, in one dialog of a headless desktop.
class qxtpFilterBarWindowTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        m_Dialog = new pfDesktopPanel(nullptr, 1);
        ASSERT_TRUE(m_Grid.Create(m_Dialog, {0, 24, 400, 600}, 7));
        qpVariableIterator it(m_Set.GetIterator(&m_Object));
        it.Reset();
        ASSERT_TRUE(m_Grid.SetObject(it, false));
    }
    void TearDown() override
    {
        delete m_Dialog;
        pfDesktopHeadlessTest::TearDown();
    }
    std::string Selected() const
    {
        const qxtpPropertyGridItem* row = m_Grid.GetSelected();
        return row != nullptr ? row->GetCaption().c_str() : "(none)";
    }

    vhGridSampleSet m_Set;
    vhGridSample m_Object;
    pfDesktopPanel* m_Dialog = nullptr;
    qxtpPropertyGrid m_Grid;
};

TEST_F(qxtpFilterBarWindowTest, TheBarsWindowHoldsItsThreeControlsWithTheirTips)
{
    B bar(m_Grid);
    EXPECT_FALSE(bar.Create(nullptr, {0, 0, 300, 20}, 40));
    m_Grid.GetNameFilter().SetEnabled(true);
    ASSERT_TRUE(bar.Create(m_Dialog, {0, 0, 300, 20}, 40));
    ASSERT_NE(bar.GetWindow(), nullptr);
    EXPECT_EQ(bar.GetWindow()->GetId(), 40);
    EXPECT_TRUE(bar.GetWindow()->HasActiveBorderBackground());
    EXPECT_EQ(bar.GetWindow()->GetRect().m_Width, 300);
    const pfDesktopComboBox& combo = *bar.GetComboWindow();
    EXPECT_TRUE(combo.IsEditable());
    EXPECT_EQ(combo.GetId(), 1);
    EXPECT_EQ(combo.GetToolTip(), "Text to search");
    EXPECT_EQ(combo.GetRect().m_X, B::s_CheckMark + 2);
    EXPECT_EQ(combo.GetRect().m_Width, 300 - 2 * B::s_CheckMark - 2);
    EXPECT_EQ(bar.GetCheckWindow()->GetToolTip(), "Show only matching");
    EXPECT_TRUE(bar.GetCheckWindow()->IsChecked());
    EXPECT_EQ(bar.GetCheckWindow()->GetRect().m_Y, (20 - B::s_CheckMark) / 2);
    EXPECT_EQ(bar.GetButtonWindow()->GetText(), ">");
    EXPECT_EQ(bar.GetButtonWindow()->GetToolTip(), "Apply filters");
    EXPECT_EQ(bar.GetButtonWindow()->GetRect().m_X, 300 - B::s_CheckMark);
    // The host sizes the bar with its dialog.
    bar.Resize(500, 24);
    EXPECT_EQ(bar.GetWindow()->GetRect().m_Width, 500);
    EXPECT_EQ(combo.GetRect().m_Width, 500 - 2 * B::s_CheckMark - 2);
    EXPECT_EQ(bar.GetButtonWindow()->GetRect().m_X, 500 - B::s_CheckMark);
    EXPECT_EQ(bar.GetButtonWindow()->GetRect().m_Height, 24);
    // The dialog that goes first takes the bar's windows.
    delete m_Dialog;
    m_Dialog = nullptr;
    EXPECT_EQ(bar.GetWindow(), nullptr);
    EXPECT_EQ(bar.GetComboWindow(), nullptr);
}

TEST_F(qxtpFilterBarWindowTest, APersonsTypingEnterAndListDriveTheGrid)
{
    B bar(m_Grid);
    ASSERT_TRUE(bar.Create(m_Dialog, {0, 0, 300, 20}, 40));
    pfDesktopComboBox& combo = *bar.GetComboWindow();
    // Typing selects the first match and keeps it while it still matches.
    combo.Type("Bud");
    EXPECT_EQ(Selected(), "Budget");
    combo.Type("Budg");
    EXPECT_EQ(Selected(), "Budget");
    // Enter keeps the text in the history, the list and the grid's predefined filters.
    combo.PressEnter();
    ASSERT_EQ(combo.GetItemCount(), 1u);
    EXPECT_EQ(combo.GetItem(0), "Budg");
    EXPECT_EQ(combo.GetText(), "Budg");
    ASSERT_FALSE(m_Grid.GetPreDefinedFilters().empty());
    EXPECT_STREQ(m_Grid.GetPreDefinedFilters()[0].c_str(), "Budg");
    // Opening the list fills it from the grid's predefined filters, at most "MaxPreDefinedFilters", no empty one.
    m_Grid.SetMaxPreDefinedFilters(3);
    m_Grid.GetPreDefinedFilters() = qkVString{qkString("Near"), qkString(""), qkString("Tint"), qkString("c")};
    combo.OpenDropDown();
    EXPECT_TRUE(combo.IsDroppedDown());
    ASSERT_EQ(combo.GetItemCount(), 2u);
    EXPECT_EQ(combo.GetItem(1), "Tint");
    // Choosing an entry searches for it and gives the list back to the grid.
    combo.Choose(0);
    EXPECT_EQ(combo.GetText(), "Near");
    EXPECT_EQ(Selected(), "Near");
    EXPECT_EQ(m_Grid.GetPreDefinedFilters().size(), 2u);
    // Typing after a choice searches for the typed text, not the chosen entry.
    combo.Type("Ti");
    EXPECT_EQ(Selected(), "Tint");
    EXPECT_STREQ(m_Grid.GetNameFilter().GetName().c_str(), "Ti");
}

TEST_F(qxtpFilterBarWindowTest, TheCheckBoxFiltersAndTheButtonShowsTheFlagFilters)
{
    B bar(m_Grid);
    ASSERT_TRUE(bar.Create(m_Dialog, {0, 0, 300, 20}, 40));
    bar.GetComboWindow()->Type("Budget");
    bar.GetCheckWindow()->Click();
    EXPECT_TRUE(bar.IsChecked());
    EXPECT_TRUE(m_Grid.GetNameFilter().IsEnabled());
    EXPECT_NE(m_Grid.FindRow("Camera/Budget"), nullptr);
    EXPECT_EQ(m_Grid.FindRow("Name"), nullptr);
    bar.GetCheckWindow()->Click();
    EXPECT_FALSE(bar.IsChecked());
    EXPECT_FALSE(m_Grid.GetNameFilter().IsEnabled());
    // ">" shows the flag entries alone, below the button in the grid's place; a choice goes to the grid.
    int32_t shownX = -1;
    int32_t shownY = -1;
    bool hasShowOnlyMatching = true;
    m_Grid.SetMenuTracker([&](const qxtpMenu& menu, int32_t x, int32_t y) {
        shownX = x, shownY = y;
        hasShowOnlyMatching = menu.Find(6) != nullptr;
        return 12u;
    });
    const int32_t excluded = int32_t(m_Grid.GetExcludeFilter().GetMask());
    ASSERT_TRUE(bar.GetButtonWindow()->Click());
    EXPECT_FALSE(hasShowOnlyMatching);
    EXPECT_EQ(shownX, 300 - B::s_CheckMark);
    EXPECT_EQ(shownY, 20 - 24);
    EXPECT_NE(int32_t(m_Grid.GetExcludeFilter().GetMask()), excluded);
}

} // namespace
