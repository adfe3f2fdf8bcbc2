// Tests of dialog templates and the progress bar, headless: controls made by kind, text and place from dialog
// units and found by id; anchors on a larger and a smaller client; the bar's range and clamped position.
#include "pfDesktopTemplate.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopLabel.h"
#include "pfDesktopProgressBar.h"
#include "pfDesktopPushButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pfDesktopTemplateTest = pfDesktopHeadlessTest;

// Each row holds an id, a kind, a text, a place in dialog units and its anchors. The anchors cover
// the cases of the layout test: none (10), moved with the right edge (11), stretched in width (12)
// and stretched both ways (13). The group box has id 0 and is only counted.
const pfDesktopTemplateItem kItems[] = {
    {10, pfDesktopControlKind::Label, "Name", {4, 8, 40, 8}, 0},
    {11, pfDesktopControlKind::PushButton, "OK", {150, 8, 40, 16}, pfDesktopAnchorRight | pfDesktopAnchorTop},
    {12,
     pfDesktopControlKind::ProgressBar,
     nullptr,
     {4, 30, 192, 10},
     pfDesktopAnchorLeft | pfDesktopAnchorRight | pfDesktopAnchorTop},
    {13,
     pfDesktopControlKind::Label,
     "Note",
     {4, 80, 192, 16},
     pfDesktopAnchorLeft | pfDesktopAnchorRight | pfDesktopAnchorTop | pfDesktopAnchorBottom},
    {0, pfDesktopControlKind::GroupBox, "", {0, 0, 200, 100}, 0},
};
// The item count comes from the array's size, so a row added to kItems is taken in by itself; the
// child count expected below must then change too.
const pfDesktopTemplate kDialog = {300, "Test Dialog", 200, 100, kItems, sizeof(kItems) / sizeof(kItems[0])};

TEST_F(pfDesktopTemplateTest, TheTableMakesItsControlsInDialogUnits)
{
    pfDesktopFrame frame;
    pfDesktopFillTemplate(frame, kDialog);
    EXPECT_EQ(frame.GetText(), "Test Dialog");
    EXPECT_EQ(frame.GetChildCount(), 5u);
    // FindChild's answer goes through dynamic_cast, which turns null into null, so one check
    // covers both a missing id and a wrong kind. ASSERT stops the test before the pointers are
    // used below.
    ASSERT_NE(dynamic_cast<pfDesktopLabel*>(frame.FindChild(10)), nullptr);
    ASSERT_NE(dynamic_cast<pfDesktopPushButton*>(frame.FindChild(11)), nullptr);
    ASSERT_NE(dynamic_cast<pfDesktopProgressBar*>(frame.FindChild(12)), nullptr);
    EXPECT_EQ(frame.FindChild(11)->GetText(), "OK");
    const pfDesktopRect& ok = frame.FindChild(11)->GetRect();
    EXPECT_EQ(ok.m_X, pfDesktopDialogX(150));
    EXPECT_EQ(ok.m_Y, pfDesktopDialogY(8));
    EXPECT_EQ(ok.m_Width, pfDesktopDialogX(40));
    EXPECT_EQ(ok.m_Height, pfDesktopDialogY(16));
    // The checks above use the conversion on both sides and would pass at any scale. These two fix
    // it: 4 units across are 6 pixels, 8 units down are 13.
    EXPECT_EQ(pfDesktopDialogX(4), 6);
    EXPECT_EQ(pfDesktopDialogY(8), 13);
}

TEST_F(pfDesktopTemplateTest, AnchorsKeepTheDistancesToTheirEdges)
{
    pfDesktopFrame frame;
    pfDesktopFillTemplate(frame, kDialog);
    const int32_t width = pfDesktopDialogX(200), height = pfDesktopDialogY(100);
    for (const int32_t grow : {50, -40, -1000})
    {
        SCOPED_TRACE(grow);
        // Each pass lays out the same frame again without a reset, yet the expected values start
        // from the template's own size. A layout that worked from the previous places would fail
        // in the second pass.
        pfDesktopLayoutTemplate(frame, kDialog, width + grow, height + grow);
        // Left and top: in place.
        EXPECT_EQ(frame.FindChild(10)->GetRect().m_X, pfDesktopDialogX(4));
        // Right: moved with the right edge, its size kept.
        EXPECT_EQ(frame.FindChild(11)->GetRect().m_X, pfDesktopDialogX(150) + grow);
        EXPECT_EQ(frame.FindChild(11)->GetRect().m_Width, pfDesktopDialogX(40));
        // Left and right: stretched, never below nothing.
        EXPECT_EQ(frame.FindChild(12)->GetRect().m_Width, std::max(0, pfDesktopDialogX(192) + grow));
        // Anchored at top and bottom, the label takes the whole change in its height while its top
        // stays. 16 units are 26 pixels, so growing by 50 gives 76, and -40 already ends at 0.
        EXPECT_EQ(frame.FindChild(13)->GetRect().m_Height, std::max(0, pfDesktopDialogY(16) + grow));
        EXPECT_EQ(frame.FindChild(13)->GetRect().m_Y, pfDesktopDialogY(80));
    }
}

TEST_F(pfDesktopTemplateTest, TheProgressBarKeepsItsPositionInItsRange)
{
    pfDesktopFrame frame;
    auto* bar = new pfDesktopProgressBar(&frame, 1015);
    EXPECT_EQ(bar->GetMinimum(), 0);
    EXPECT_EQ(bar->GetMaximum(), 100);
    // A range needs a maximum above its minimum; an empty or reversed one is refused and the old
    // range stays.
    EXPECT_FALSE(bar->SetRange(10, 10));
    EXPECT_FALSE(bar->SetRange(10, 5));
    EXPECT_EQ(bar->GetMaximum(), 100);
    EXPECT_EQ(bar->SetPos(40), 0);
    // SetPos returns the position before the call, not the new one: 140 is cut to 100, but the
    // answer is the earlier 40.
    EXPECT_EQ(bar->SetPos(140), 40);
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_EQ(bar->SetPos(-3), 100);
    EXPECT_EQ(bar->GetPos(), 0);
    // Setting the position the bar already has does not count as a change.
    const uint32_t changes = bar->GetChanges();
    bar->SetPos(0);
    EXPECT_EQ(bar->GetChanges(), changes);
    ASSERT_TRUE(bar->SetRange(20, 30));
    // A new range pulls the position in with it: 0 lies below 20 and becomes 20.
    EXPECT_EQ(bar->GetPos(), 20);
}

} // namespace
