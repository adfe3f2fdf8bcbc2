// Frames headless: menus with check marks and grayed items, commands, closing, sizes, children and the status bar.
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListView.h"
#include "pfDesktopStatusBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pfDesktopFrameTest = pfDesktopHeadlessTest;

TEST_F(pfDesktopFrameTest, MenuItemsSendTheirCommandsUnlessGrayed)
{
    pfDesktopFrame frame;
    std::vector<uint32_t> commands;
    frame.SetCommandHandler([&](pfDesktopFrame&, uint32_t id) { commands.push_back(id); });
    const size_t file = frame.AddMenu("File");
    const size_t debug = frame.AddMenu("Debug");
    ASSERT_TRUE(frame.AddMenuItem(file, 1, "New"));
    ASSERT_TRUE(frame.AddMenuSeparator(file));
    ASSERT_TRUE(frame.AddMenuItem(file, 2, "Open script \tCtrl+O"));
    ASSERT_TRUE(frame.AddMenuItem(debug, 29, "Continue execution \tF5"));
    // Only two menus exist, so 7 names none and nothing is added.
    EXPECT_FALSE(frame.AddMenuItem(7, 3, "nowhere"));
    // Command 0 is refused for an item: it is the identifier that a separator reports, as checked
    // below.
    EXPECT_FALSE(frame.AddMenuItem(file, 0, "no command"));
    EXPECT_EQ(frame.GetMenuCount(), 2u);
    // The separator counts as an item and takes position 1, between New and Open.
    EXPECT_EQ(frame.GetMenuItemCount(file), 3u);
    EXPECT_EQ(frame.GetMenuItemId(file, 1), 0u);
    // The argument is the command, not a position. The text keeps its tab and shortcut.
    EXPECT_EQ(frame.GetMenuItemText(2), "Open script \tCtrl+O");

    EXPECT_TRUE(frame.EnableMenuItem(29, false));
    // A menu and its items are grayed separately, and an item can be chosen only while both are
    // enabled. Enabling the menu again therefore does not bring back item 29.
    EXPECT_TRUE(frame.EnableMenu(debug, false));
    EXPECT_FALSE(frame.ChooseMenuItem(29));
    EXPECT_TRUE(frame.EnableMenu(debug, true));
    EXPECT_FALSE(frame.ChooseMenuItem(29)); // the item itself is still grayed
    EXPECT_TRUE(frame.EnableMenuItem(29, true));
    EXPECT_TRUE(frame.ChooseMenuItem(29));
    EXPECT_TRUE(frame.ChooseMenuItem(1));
    EXPECT_FALSE(frame.ChooseMenuItem(99));
    frame.Command(99); // a command sent by the program reaches the handler whatever the menus hold
    // The refused choices left no trace: the 99 comes from Command, not from the ChooseMenuItem
    // call before it.
    EXPECT_EQ(commands, (std::vector<uint32_t>{29, 1, 99}));
}

TEST_F(pfDesktopFrameTest, CheckMarksFollowTheProgram)
{
    pfDesktopFrame frame;
    const size_t view = frame.AddMenu("View");
    frame.AddMenuItem(view, 8, "Local variables");
    EXPECT_FALSE(frame.IsMenuItemChecked(8));
    EXPECT_TRUE(frame.CheckMenuItem(8, true));
    EXPECT_TRUE(frame.IsMenuItemChecked(8));
    // No item has command 9, so there is nothing to mark and asking for its mark answers false.
    EXPECT_FALSE(frame.CheckMenuItem(9, true));
    EXPECT_FALSE(frame.IsMenuItemChecked(9));
}

TEST_F(pfDesktopFrameTest, CloseGoesToTheHandlerOrHidesTheFrame)
{
    pfDesktopFrame frame;
    frame.Show(true);
    // Without a close handler, closing hides the frame; it is not destroyed and can be shown
    // again.
    frame.Close();
    EXPECT_FALSE(frame.IsShown());
    int closes = 0;
    frame.Show(true);
    frame.SetCloseHandler([&](pfDesktopFrame&) { ++closes; });
    frame.Close();
    EXPECT_EQ(closes, 1);
    // Once a handler is set the frame no longer hides itself, and hiding or deleting it is up to
    // the handler.
    EXPECT_TRUE(frame.IsShown());
}

TEST_F(pfDesktopFrameTest, TheSizeHandlerMayCorrectTheSizeItIsTold)
{
    pfDesktopFrame frame;
    std::vector<int32_t> heights;
    // Moving the frame from here calls this handler again before the first call returns. The
    // height is noted before the move, so 390 comes before 400, and the nested call stops there
    // because 400 is not below the limit.
    frame.SetSizeHandler([&](pfDesktopFrame& f, int32_t width, int32_t height) {
        heights.push_back(height);
        if (height < 400)
            f.Move(f.GetRect().m_X, f.GetRect().m_Y, width, 400);
    });
    frame.Move(5, 5, 640, 390);
    EXPECT_EQ(frame.GetRect().m_Height, 400);
    EXPECT_EQ(heights, (std::vector<int32_t>{390, 400}));
}

TEST_F(pfDesktopFrameTest, ChildrenAreFoundByIdentifierAndGoWithTheirParent)
{
    // On the heap so that the test can delete the parent while a child still exists.
    auto* frame = new pfDesktopFrame;
    auto* list = new pfDesktopListView(frame, 3);
    auto* bar = new pfDesktopStatusBar(frame, 0);
    EXPECT_EQ(frame->FindChild(3), list);
    EXPECT_EQ(frame->FindChild(4), nullptr);
    EXPECT_EQ(frame->GetChildCount(), 2u);
    // A child deleted on its own leaves its parent's list, so the parent does not delete it a
    // second time.
    delete list;
    EXPECT_EQ(frame->GetChildCount(), 1u);
    EXPECT_EQ(frame->GetChild(0), bar);
    delete frame; // the status bar goes with it (the leak check would see it otherwise)
}

TEST_F(pfDesktopFrameTest, StatusBarPartsKeepTheirTexts)
{
    pfDesktopFrame frame;
    pfDesktopStatusBar bar(&frame, 0);
    EXPECT_EQ(bar.GetPartCount(), 1u);
    EXPECT_TRUE(bar.SetPartText(0, "scripts\\a.scp*"));
    // A new bar has one part, number 0, so part 1 cannot take a text until SetParts has made it.
    EXPECT_FALSE(bar.SetPartText(1, "Ln 3"));
    EXPECT_TRUE(bar.SetParts({540, 640}));
    EXPECT_TRUE(bar.SetPartText(1, "Ln 3"));
    // The text set before the bar was divided is still there.
    EXPECT_EQ(bar.GetPartText(0), "scripts\\a.scp*");
    EXPECT_EQ(bar.GetPartText(1), "Ln 3");
    // An empty list is refused and leaves the two parts as they were.
    EXPECT_FALSE(bar.SetParts({}));
    EXPECT_EQ(bar.GetParts(), (std::vector<int32_t>{540, 640}));
}

// Headless there is no screen: a maximised frame keeps its own place and says it is maximised.
TEST_F(pfDesktopFrameTest, AMaximisedFrameSaysSoAndKeepsItsPlaceWithoutAScreen)
{
    pfDesktopFrame frame;
    frame.Move(10, 20, 300, 200);
    EXPECT_FALSE(frame.IsMaximised());
    frame.Maximise(true);
    EXPECT_TRUE(frame.IsMaximised());
    // Read while the frame is maximised: the flag changes, the rectangle does not.
    EXPECT_EQ(frame.GetRect().m_X, 10);
    EXPECT_EQ(frame.GetRect().m_Width, 300);
    frame.Maximise(false);
    EXPECT_FALSE(frame.IsMaximised());
}

} // namespace
