// List views headless: columns, rows, selection, and what clicks, the return key and column drags tell the owner.
#include "pfDesktopListView.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what a headless list view reports to its owner and compares it with the calls that
// caused it. The fixture makes a list with two columns in a frame, and its notify handler turns
// each notice into a "what:row:column" string in m_Events. Tests act as the program (inserts,
// Select) or as a person (Click, Key, ResizeColumnByUser) and then compare the whole vector, so
// order, extra notices and missing ones all count.
class pfDesktopListViewTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it starts the desktop headless before a window is made.
        pfDesktopHeadlessTest::SetUp();
        m_Frame = new pfDesktopFrame;
        m_List = new pfDesktopListView(m_Frame, 1);
        // The height is 71: 20 above the rows and 17 for each of three rows, which is the page of
        // 3 that GetCountPerPage gives below.
        m_List->Move(0, 0, 200, 20 + 17 * 3);
        m_List->InsertColumn(0, "Break point line", 64);
        m_List->InsertColumn(1, "File", 64);
        m_List->SetNotifyHandler(
            [this](pfDesktopListView&, pfDesktopListView::Notify what, int32_t row, int32_t column) {
                m_Events.push_back(std::to_string(static_cast<int>(what)) + ":" + std::to_string(row) + ":" +
                                   std::to_string(column));
            });
    }
    void TearDown() override
    {
        // The frame goes while the desktop still runs. The list is its child, so it gets no delete
        // of its own.
        delete m_Frame;
        pfDesktopHeadlessTest::TearDown();
    }

    pfDesktopFrame* m_Frame = nullptr;
    pfDesktopListView* m_List = nullptr;
    std::vector<std::string> m_Events;
};

TEST_F(pfDesktopListViewTest, RowsKeepTheirCellsAndTheSelectionFollowsInsertsAndDeletes)
{
    EXPECT_EQ(m_List->AddRow("12"), 0);
    EXPECT_TRUE(m_List->SetItemText(0, 1, "a.scp c:\\scripts"));
    EXPECT_FALSE(m_List->SetItemText(0, 2, "no such column"));
    EXPECT_FALSE(m_List->SetItemText(1, 0, "no such row"));
    EXPECT_EQ(m_List->AddRow("30"), 1);
    EXPECT_TRUE(m_List->Select(1));
    // A row put in above the selected one pushes the selection from 1 to 2, so it stays on "30";
    // "12" moves to row 1 with its second cell.
    EXPECT_EQ(m_List->InsertRow(0, "5"), 0);
    EXPECT_EQ(m_List->GetSelection(), 2);
    EXPECT_EQ(m_List->GetItemText(1, 1), "a.scp c:\\scripts");
    EXPECT_EQ(m_List->GetItemText(2, 1), "");
    // Reading a row that does not exist gives an empty text, the same answer as a cell never set.
    EXPECT_EQ(m_List->GetItemText(9, 0), "");
    EXPECT_TRUE(m_List->DeleteRow(0));
    EXPECT_EQ(m_List->GetSelection(), 1);
    // The selected row itself goes here, and no neighbour takes the selection over.
    EXPECT_TRUE(m_List->DeleteRow(1));
    EXPECT_EQ(m_List->GetSelection(), -1);
    EXPECT_FALSE(m_List->DeleteRow(5));
    EXPECT_FALSE(m_List->Select(4));
    EXPECT_TRUE(m_List->SetRowData(0, 77));
    EXPECT_EQ(m_List->GetRowData(0), 77);
    m_List->DeleteAllRows();
    EXPECT_EQ(m_List->GetRowCount(), 0u);
}

TEST_F(pfDesktopListViewTest, ColumnsInsertInPlaceAndRowsMoveTheirTextsAlong)
{
    m_List->AddRow("12");
    m_List->SetItemText(0, 1, "a.scp");
    EXPECT_EQ(m_List->InsertColumn(1, "Middle", 30), 1);
    // A position past the end is cut to the end: with three columns present, 9 becomes 3.
    EXPECT_EQ(m_List->InsertColumn(9, "Last", 10), 3);
    EXPECT_EQ(m_List->GetColumnName(1), "Middle");
    EXPECT_EQ(m_List->GetItemText(0, 2), "a.scp");
    EXPECT_TRUE(m_List->SetColumnWidth(0, 84));
    EXPECT_EQ(m_List->GetColumnWidth(0), 84);
    const pfDesktopRect cell = m_List->GetCellRect(0, 1);
    EXPECT_EQ(cell.m_X, 84);
    EXPECT_EQ(cell.m_Width, 30);
    EXPECT_EQ(m_List->GetCountPerPage(), 3);
}

TEST_F(pfDesktopListViewTest, ClicksSelectAndNotifyUnlessTheMouseHandlerKeepsThem)
{
    m_List->AddRow("a");
    m_List->AddRow("b");
    m_List->Click(1, 1);
    m_List->Click(1, 0, pfDesktopButton::Left, true);
    m_List->Click(0, 0, pfDesktopButton::Right);
    m_List->Click(7, 0);
    using N = pfDesktopListView::Notify;
    const auto code = [](N what, int row, int column) {
        return std::to_string(static_cast<int>(what)) + ":" + std::to_string(row) + ":" + std::to_string(column);
    };
    // Click(1, 1) selects before it reports the click. The double click finds row 1 already
    // selected, so it brings no SelectionChanged. The right click selects row 0 first. Row 7 does
    // not exist and is told as -1, leaving the selection at 0.
    EXPECT_EQ(m_Events, (std::vector<std::string>{code(N::SelectionChanged, 1, 1), code(N::Click, 1, 1),
                                                  code(N::DoubleClick, 1, 0), code(N::SelectionChanged, 0, 0),
                                                  code(N::RightClick, 0, 0), code(N::Click, -1, 0)}));
    EXPECT_EQ(m_List->GetSelection(), 0);

    m_Events.clear();
    int kept = 0;
    // A handler that returns true ends the click there: no selection and no notice, though Click
    // still returns true.
    m_List->SetMouseHandler([&](pfDesktopListView&, pfDesktopButton, bool, int32_t, int32_t) {
        ++kept;
        return true;
    });
    EXPECT_TRUE(m_List->Click(1, 0));
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(m_List->GetSelection(), 0);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(pfDesktopListViewTest, ReturnAndColumnDragsReachTheOwner)
{
    m_List->AddRow("a");
    m_List->Select(0);
    pfDesktopKey key;
    key.m_Code = pfDK_RETURN;
    EXPECT_TRUE(m_List->Key(key));
    m_List->ResizeColumnByUser(0, 100);
    EXPECT_EQ(m_List->GetColumnWidth(0), 100);
    using N = pfDesktopListView::Notify;
    // Select(0) left no entry, since the program's own selection is not told. The part of the pair
    // that has no meaning is -1: the column for the return key, the row for a column drag.
    EXPECT_EQ(m_Events, (std::vector<std::string>{std::to_string(static_cast<int>(N::Return)) + ":0:-1",
                                                  std::to_string(static_cast<int>(N::ColumnResized)) + ":-1:0"}));
}

} // namespace
