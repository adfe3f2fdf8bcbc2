// Tests of the grid's context menu by state, its commands (expand and collapse all, step into, return to root,
// the help pane, grid setup and back) and the drag of a property onto another grid, headless.
#include "qpIntersector.h"
#include "qpVariable.h"
#include "qxtpHistoryCombo.h"
#include "qxtpPropertyGrid.h"
#include "vhGridSample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class qxtpPropertyGridMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Grid.Create({0, 0, 400, 600}, 7));
        ASSERT_TRUE(m_Other.Create({0, 0, 400, 600}, 8));
    }
    bool Show(qxtpPropertyGrid& grid, vhGridSample& object, bool readOnly = false)
    {
        qpVariableIterator it(m_Set.GetIterator(&object));
        it.Reset();
        return grid.SetObject(it, readOnly);
    }
    // The menu's entries as text: ids, "-" for separators, ">" for a pop-up, "*" checked, "~" greyed.
    std::string Menu()
    {
        std::string text;
        m_Grid.SetMenuTracker([](const qxtpMenu&, int32_t, int32_t) { return 0u; });
        m_Grid.OnContextMenu(10, 10);
        for (const qxtpMenu::Entry& entry : m_Grid.GetContextMenu().GetEntries())
        {
            if (entry.m_Separator)
                text += "-";
            else if (entry.m_Popup != nullptr)
            {
                text += ">";
                for (const qxtpMenu::Entry& inner : entry.m_Popup->GetEntries())
                    text += inner.m_Separator ? std::string("|")
                                              : std::to_string(inner.m_Id) + (inner.m_Checked ? "*" : "") + ",";
            }
            else
                text += std::to_string(entry.m_Id) + (entry.m_Checked ? "*" : "") + (entry.m_Greyed ? "~" : "");
            text += " ";
        }
        return text;
    }

    vhGridSampleSet m_Set;
    qxtpPropertyGrid m_Grid;
    qxtpPropertyGrid m_Other;
};

TEST_F(qxtpPropertyGridMenuTest, TheMenusEntriesFollowTheGridsState)
{
    // Empty: neither "Step Into" nor "Return to root", "&Save to XML" greyed.
    EXPECT_EQ(Menu(), "5 4 - 1* - >6,11,19,|12*,20,|13,21,|14,22,|15,23, - 2~ 3 - 27 ");
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    EXPECT_EQ(Menu(), "5 4 - 8 - 1* - >6,11,19,|12*,20,|13,21,|14,22,|15,23, - 2 3 - 27 ");
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_SHOW_HELP);
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_SHOW_ONLY_MATCHING);
    m_Grid.Select(m_Grid.FindRow("Name"));
    EXPECT_EQ(Menu(), "5 4 - 7 8 - 1 - >6*,11,19,|12*,20,|13,21,|14,22,|15,23, - 2 3 - 27 ");
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_SHOW_ONLY_MATCHING);
    // In the grid setup the last entry is "&Exit Config"; the menu's choice arrives as a command.
    m_Grid.SetMenuTracker([](const qxtpMenu& menu, int32_t, int32_t) {
        return menu.Find(qxtpPropertyGrid::CMD_GRID_SETUP) != nullptr ? 27u : 0u;
    });
    m_Grid.OnContextMenu(5, 5);
    EXPECT_EQ(Menu().substr(Menu().size() - 5), "- 28 ");
    EXPECT_STREQ(m_Grid.GetContextMenu().Find(28)->m_Text.c_str(), "&Exit Config");
}

TEST_F(qxtpPropertyGridMenuTest, ExpandAllAndCollapseAllWalkEveryRowWithSons)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    EXPECT_TRUE(m_Grid.FindRow("Camera")->IsExpanded());
    EXPECT_TRUE(m_Grid.FindRow("Camera/Params")->IsExpanded());
    EXPECT_TRUE(m_Grid.FindRow("Floats")->IsExpanded());
    EXPECT_FALSE(m_Grid.FindRow("Name")->IsExpanded());
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_COLLAPSE_ALL);
    EXPECT_FALSE(m_Grid.FindRow("Camera/Params")->IsExpanded());
    EXPECT_TRUE(m_Grid.GetExpandedCategories().empty());
}

TEST_F(qxtpPropertyGridMenuTest, StepIntoAndReturnToRoot)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    // A value row without sons: nothing happens.
    m_Grid.Select(m_Grid.FindRow("Name"));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_STEP_INTO);
    EXPECT_NE(m_Grid.FindRow("Name"), nullptr);
    m_Grid.Select(m_Grid.FindRow("Camera"));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_STEP_INTO);
    ASSERT_EQ(m_Grid.GetRowCount(), 2u);
    EXPECT_STREQ(m_Grid.GetRow(0)->GetCaption().c_str(), "Params");
    EXPECT_STREQ(m_Grid.GetEntryPoint().c_str(), "Camera");
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_RETURN_TO_ROOT);
    EXPECT_NE(m_Grid.FindRow("Camera/Params"), nullptr);
    EXPECT_TRUE(m_Grid.GetEntryPoint().IsEmpty());
}

// "&Grid Setup", a change of "DividerPos" and "&Exit Config" return to the object with its read-only mode.
TEST_F(qxtpPropertyGridMenuTest, GridSetupShowsTheGridsSettingsAndExitReturns)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object, true));
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    qxtpPropertyGridItem* divider = m_Grid.FindRow("DividerPos");
    ASSERT_NE(divider, nullptr);
    EXPECT_FALSE(divider->IsReadOnly());
    EXPECT_NE(m_Grid.FindRow("Colors/Text/BaseColor"), nullptr);
    divider->OnValueChanged(qkString("0.3"));
    EXPECT_DOUBLE_EQ(m_Grid.GetDividerPos(), 0.3);
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_EXIT_CONFIG);
    ASSERT_NE(m_Grid.FindRow("Name"), nullptr);
    EXPECT_TRUE(m_Grid.FindRow("Name")->IsReadOnly());
    EXPECT_FALSE(m_Grid.GetSavedIterator().IsValid());
    // The settings reach the grid's members by path.
    qpVariable* scroll = m_Grid.GetSettingsVariable("ScrollPos");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(m_Grid.GetSettingsVariable("Nothing/Here"), nullptr);
}

// The drag starts only past 30 pixels (horizontal plus vertical) from the press; a drop onto a grid of the same
// object shows the dragged level there, onto a grid of another object changes nothing.
TEST_F(qxtpPropertyGridMenuTest, ARowDraggedOntoAGridOfTheSameObjectShowsItsLevel)
{
    vhGridSample camera, other;
    ASSERT_TRUE(Show(m_Grid, camera));
    ASSERT_TRUE(Show(m_Other, camera));
    qxtpCommandWindow* target = &m_Other;
    m_Grid.SetWindowFinder([&target](int32_t, int32_t) { return target; });
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    m_Grid.Select(m_Grid.FindRow("Camera/Params/Level"));
    m_Grid.OnMouseMove(100, 100, true);
    m_Grid.OnDragMove(120, 110);
    EXPECT_FALSE(m_Grid.IsDragging());
    m_Grid.OnDragRelease(120, 110);
    EXPECT_NE(m_Other.FindRow("Camera"), nullptr) << "no drag, no drop";
    m_Grid.OnMouseMove(100, 100, true);
    m_Grid.OnDragMove(120, 111);
    EXPECT_TRUE(m_Grid.IsDragging());
    m_Grid.OnDragRelease(120, 111);
    ASSERT_EQ(m_Other.GetRowCount(), 2u);
    EXPECT_STREQ(m_Other.GetRow(0)->GetCaption().c_str(), "Near");
    // Onto a grid of another object: nothing changes.
    m_Other.GetEntryPoint() = qkString();
    ASSERT_TRUE(Show(m_Other, other));
    const size_t rows = m_Other.GetRowCount();
    m_Grid.OnMouseMove(0, 0, true);
    m_Grid.OnDragMove(40, 0);
    m_Grid.OnDragRelease(40, 0);
    EXPECT_EQ(m_Other.GetRowCount(), rows);
    EXPECT_NE(m_Other.FindRow("Camera"), nullptr);
    EXPECT_EQ(m_Other.GetCurrentIterator().GetInstance(), &other);
}

// A window that does not take the drop passes it to its parent.
TEST_F(qxtpPropertyGridMenuTest, ADropClimbsTheWindowChain)
{
    struct Child : qxtpCommandWindow
    {
        qxtpCommandWindow* m_Parent = nullptr;
        bool OnCommand(uint32_t) override { return false; }
        qxtpCommandWindow* GetParentWindow() const override { return m_Parent; }
    } child;
    child.m_Parent = &m_Other;
    vhGridSample camera;
    ASSERT_TRUE(Show(m_Grid, camera));
    ASSERT_TRUE(Show(m_Other, camera));
    m_Grid.SetWindowFinder([&child](int32_t, int32_t) { return &child; });
    m_Grid.OnCommand(qxtpPropertyGrid::CMD_EXPAND_ALL);
    m_Grid.Select(m_Grid.FindRow("Camera"));
    m_Grid.OnMouseMove(0, 0, true);
    m_Grid.OnDragMove(0, 31);
    m_Grid.OnDragRelease(0, 31);
    // A category row drags its contents.
    ASSERT_EQ(m_Other.GetRowCount(), 2u);
    EXPECT_STREQ(m_Other.GetRow(0)->GetCaption().c_str(), "Params");
    // Without a drag under way the command does nothing and is not taken.
    EXPECT_FALSE(m_Other.OnCommand(qxtpPropertyGrid::CMD_DROP));
}

TEST(qxtpHistoryCombo, EnterKeepsNewTextsAndDeleteRemovesTheEntryUnderTheCursor)
{
    std::vector<uint32_t> sent;
    qxtpHistoryCombo combo([&sent](uint32_t command) { sent.push_back(command); });
    combo.OnEditChange(qkString("Near"));
    EXPECT_TRUE(combo.OnEnter());
    combo.OnEditChange(qkString("far"));
    combo.OnEnter();
    combo.OnEditChange(qkString("NEAR"));
    combo.OnEnter(); // known without regard to case
    ASSERT_EQ(combo.GetEntries().size(), 2u);
    EXPECT_STREQ(combo.GetEntries()[0].c_str(), "far");
    EXPECT_EQ(sent, (std::vector<uint32_t>{10, 9, 10, 9, 10, 9}));
    // The cursor over the second entry of the dropped list: 100 + 20 + 15.
    EXPECT_TRUE(combo.OnDelete(true, true, 135, 100, 20, 15, 0));
    ASSERT_EQ(combo.GetEntries().size(), 1u);
    EXPECT_STREQ(combo.GetEntries()[0].c_str(), "far");
    EXPECT_TRUE(combo.OnDelete(true, false, 135, 100, 20, 15, 0));
    EXPECT_FALSE(combo.OnDelete(false, true, 135, 100, 20, 15, 0));
    EXPECT_EQ(combo.GetEntries().size(), 1u);
    combo.OnSelectEndOk(0);
    EXPECT_STREQ(combo.GetText().c_str(), "far");
    EXPECT_EQ(sent.back(), 9u);
}

} // namespace
