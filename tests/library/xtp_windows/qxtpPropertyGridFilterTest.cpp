// Tests of the grid's flag filters and their menu entries, "Show Only Matching" with a pattern, and the search
// for the next matching row with its wrap.
#include "qxtpFilterBar.h"
#include "qxtpPropertyGrid.h"
#include "vhGridSample.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class qxtpPropertyGridFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Grid.Create({0, 0, 400, 600}, 7));
        qpVariableIterator it(m_Set.GetIterator(&m_Object));
        it.Reset();
        ASSERT_TRUE(m_Grid.SetObject(it, false));
    }
    const qxtpMenu::Entry* FilterEntry(uint32_t id)
    {
        m_Grid.SetMenuTracker([](const qxtpMenu&, int32_t, int32_t) { return 0u; });
        m_Grid.PopupFilterMenu(0, 0);
        return m_Grid.GetFilterMenu()->Find(id);
    }
    std::string Selected() const
    {
        qxtpPropertyGridItem* row = m_Grid.GetSelected();
        if (row == nullptr)
            return "(none)";
        std::string path = row->GetCaption().c_str();
        for (qxtpPropertyGridItem* at = row->GetParent(); at != nullptr && at->GetParent() != nullptr;
             at = at->GetParent())
            path = std::string(at->GetCaption().c_str()) + "/" + path;
        return path;
    }

    vhGridSampleSet m_Set;
    vhGridSample m_Object;
    qxtpPropertyGrid m_Grid;
};

TEST_F(qxtpPropertyGridFilterTest, DebugIsHiddenByDefaultAndHideAndShowOnlySwap)
{
    const qxtpMenu::Entry* hide = FilterEntry(12);
    ASSERT_NE(hide, nullptr);
    EXPECT_STREQ(hide->m_Text.c_str(), "Hide      DEBUG");
    EXPECT_TRUE(hide->m_Checked);
    EXPECT_STREQ(FilterEntry(20)->m_Text.c_str(), "Show Only DEBUG");
    EXPECT_FALSE(FilterEntry(20)->m_Checked);
    EXPECT_STREQ(FilterEntry(11)->m_Text.c_str(), "Hide      INHERITED");
    EXPECT_STREQ(FilterEntry(23)->m_Text.c_str(), "Show Only NOSAVE");
    EXPECT_EQ(FilterEntry(16), nullptr); // no entry for LAST
    EXPECT_EQ(m_Grid.FindRow("Flags/Secret"), nullptr);
    EXPECT_NE(m_Grid.FindRow("Name"), nullptr);

    // "Show Only DEBUG" clears the hide bit: only the debug row and its category are left.
    m_Grid.SetMenuTracker([](const qxtpMenu&, int32_t, int32_t) { return 20u; });
    m_Grid.PopupFilterMenu(0, 0);
    EXPECT_EQ(m_Grid.GetExcludeFilter().GetMask(), 0u);
    EXPECT_EQ(m_Grid.GetShowOnlyFilter().GetMask(), 2u);
    EXPECT_NE(m_Grid.FindRow("Flags/Secret"), nullptr);
    EXPECT_EQ(m_Grid.FindRow("Flags/Fixed"), nullptr);
    EXPECT_EQ(m_Grid.FindRow("Name"), nullptr);
    EXPECT_EQ(m_Grid.GetRowCount(), 1u);

    // "Hide DEBUG" again swaps them back.
    EXPECT_TRUE(m_Grid.OnCommand(12));
    EXPECT_EQ(m_Grid.GetExcludeFilter().GetMask(), 2u);
    EXPECT_EQ(m_Grid.GetShowOnlyFilter().GetMask(), 0u);
    EXPECT_EQ(m_Grid.FindRow("Flags/Secret"), nullptr);
    EXPECT_NE(m_Grid.FindRow("Name"), nullptr);
    // Choosing a checked entry clears its bit alone.
    EXPECT_TRUE(m_Grid.OnCommand(12));
    EXPECT_EQ(m_Grid.GetExcludeFilter().GetMask(), 0u);
    EXPECT_NE(m_Grid.FindRow("Flags/Secret"), nullptr);
}

TEST_F(qxtpPropertyGridFilterTest, ShowOnlyMatchingKeepsTheMatchingPathsAndTheirCategories)
{
    struct Case
    {
        const char* pattern;
        bool nearShown;
        bool levelShown;
        bool nameShown;
    };
    const Case cases[] = {
        {"near", true, false, false},
        {"PARAMS", true, true, false},
        {"", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        m_Grid.GetNameFilter().SetName(qkString(c.pattern));
        ASSERT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_SHOW_ONLY_MATCHING));
        ASSERT_TRUE(m_Grid.GetNameFilter().IsEnabled());
        EXPECT_EQ(m_Grid.FindRow("Camera/Params/Near") != nullptr, c.nearShown);
        EXPECT_EQ(m_Grid.FindRow("Camera/Params/Level") != nullptr, c.levelShown);
        EXPECT_EQ(m_Grid.FindRow("Name") != nullptr, c.nameShown);
        EXPECT_EQ(m_Grid.FindRow("Camera/Budget") != nullptr, c.nameShown);
        // Off again: every row is back.
        ASSERT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_SHOW_ONLY_MATCHING));
        EXPECT_NE(m_Grid.FindRow("Name"), nullptr);
    }
    // A filter bar change that leaves nothing: the grid stays empty.
    m_Grid.GetNameFilter().SetName(qkString("nothing matches this"));
    m_Grid.GetNameFilter().SetEnabled(true);
    m_Grid.RefillFiltered();
    EXPECT_EQ(m_Grid.GetRowCount(), 0u);
}

TEST_F(qxtpPropertyGridFilterTest, FindNextWalksTheMatchesAndWrapsOnce)
{
    // "Params" matches the category and its two sons, all below the top-level row "Camera".
    m_Grid.GetNameFilter().SetName(qkString("Params"));
    ASSERT_TRUE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Params");
    ASSERT_TRUE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Params/Near");
    EXPECT_TRUE(m_Grid.FindRow("Camera")->IsExpanded());
    ASSERT_TRUE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Params/Level");
    // On the last match: wraps to the first match below the first top-level row.
    ASSERT_TRUE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Params");
    EXPECT_EQ(m_Grid.GetSearchWrapMark(), nullptr);

    // A single match that is selected: nothing else is found and the selection stays.
    m_Grid.GetNameFilter().SetName(qkString("Budget"));
    ASSERT_TRUE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Budget");
    EXPECT_FALSE(m_Grid.OnFindNext());
    EXPECT_EQ(Selected(), "Camera/Budget");
    // No match anywhere: neither selection nor expansion changes.
    m_Grid.GetNameFilter().SetName(qkString("zzz"));
    EXPECT_TRUE(m_Grid.OnCommand(qxtpPropertyGrid::CMD_FIND_NEXT));
    EXPECT_EQ(Selected(), "Camera/Budget");
}

} // namespace

namespace {

TEST_F(qxtpPropertyGridFilterTest, TheFilterBarsListTypingAndCheckBoxDriveTheGrid)
{
    qxtpFilterBar bar(m_Grid);
    ASSERT_TRUE(bar.Create({0, 0, 300, 20}, 40));
    EXPECT_FALSE(bar.IsChecked());
    EXPECT_EQ(bar.GetComboRect().Width(), 300 - 2 * qxtpFilterBar::s_CheckMark - 2);
    EXPECT_EQ(bar.GetButtonRect().m_Left, 300 - qxtpFilterBar::s_CheckMark);
    EXPECT_STREQ(qxtpFilterBar::GetToolTip(3), "Apply filters");
    EXPECT_STREQ(qxtpFilterBar::GetToolTip(4), "");

    // "MaxPreDefinedFilters" 3 over a, (empty), b, c: the list shows a and b.
    m_Grid.SetMaxPreDefinedFilters(3);
    m_Grid.GetPreDefinedFilters() = qkVString{qkString("a"), qkString(""), qkString("b"), qkString("c")};
    bar.OnDropDown();
    ASSERT_EQ(bar.GetCombo().GetEntries().size(), 2u);
    EXPECT_STREQ(bar.GetCombo().GetEntries()[1].c_str(), "b");

    // Typing selects the first match; typing on while the selected row still matches leaves it.
    bar.GetCombo().OnEditChange(qkString("Bud"));
    EXPECT_EQ(Selected(), "Camera/Budget");
    bar.GetCombo().OnEditChange(qkString("Budg"));
    EXPECT_EQ(Selected(), "Camera/Budget");
    // Enter keeps the text in the history and gives it to the grid's predefined filters.
    bar.GetCombo().OnEnter();
    EXPECT_STREQ(m_Grid.GetPreDefinedFilters()[0].c_str(), "Budg");

    // The check box turns the name filter on and refills the grid through it.
    bar.OnCheckBoxClicked(true);
    EXPECT_TRUE(m_Grid.GetNameFilter().IsEnabled());
    EXPECT_NE(m_Grid.FindRow("Camera/Budget"), nullptr);
    EXPECT_EQ(m_Grid.FindRow("Name"), nullptr);
}

} // namespace
