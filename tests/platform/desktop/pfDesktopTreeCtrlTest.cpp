// Tests of the desktop tree control's model: items in order, sorting, the single and multiple selection in the
// order of selecting, the search, and what reaches the handlers.
#include "pfDesktopTreeCtrl.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = pfDesktopTreeCtrl::Item;

// Adds nothing to the base fixture. Each test makes a tree of its own without a parent window, so
// no items or handlers pass from one test to the next.
class pfDesktopTreeCtrlTest : public pfDesktopHeadlessTest
{
};

TEST_F(pfDesktopTreeCtrlTest, ItemsKeepTheirOrderAndOnlyTheGivenLevelIsSorted)
{
    pfDesktopTreeCtrl tree(nullptr, 7);
    const Item top = tree.InsertItem(pfDesktopTreeCtrl::ROOT, "zoo", 0, 1);
    const Item b = tree.InsertItem(top, "b");
    const Item a = tree.InsertItem(top, "a", 2, 2);
    const Item deep = tree.InsertItem(b, "y");
    tree.InsertItem(b, "x");
    tree.InsertItem(pfDesktopTreeCtrl::ROOT, "alpha");
    // An unknown parent adds nothing and gives ROOT back; the count of 6 covers only the other
    // inserts.
    EXPECT_EQ(tree.InsertItem(999, "lost"), pfDesktopTreeCtrl::ROOT);
    EXPECT_EQ(tree.GetCount(), 6u);
    tree.SortChildren(top);
    EXPECT_EQ(tree.GetChildren(top), (std::vector<Item>{a, b}));
    // Sorting the children of "zoo" leaves the levels below and above alone: "y" still comes
    // before "x", and "zoo" before "alpha".
    EXPECT_EQ(tree.GetItemText(tree.GetChildren(b)[0]), "y");
    EXPECT_EQ(tree.GetItemText(tree.GetChildren(pfDesktopTreeCtrl::ROOT)[0]), "zoo");
    EXPECT_EQ(tree.GetParentItem(deep), b);
    EXPECT_EQ(tree.GetImage(top), 0);
    EXPECT_EQ(tree.GetSelectedImage(top), 1);
    EXPECT_EQ(tree.GetImage(a), 2);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_TRUE(tree.GetChildren(pfDesktopTreeCtrl::ROOT).empty());
    EXPECT_FALSE(tree.IsItem(a));
}

TEST_F(pfDesktopTreeCtrlTest, TheSelectionKeepsTheOrderOfSelectingAndTheSingleFormOneItem)
{
    for (bool multiple : {false, true})
    {
        SCOPED_TRACE(multiple);
        pfDesktopTreeCtrl tree(nullptr, 7, multiple);
        const Item a = tree.InsertItem(pfDesktopTreeCtrl::ROOT, "a");
        const Item b = tree.InsertItem(a, "b");
        const Item c = tree.InsertItem(pfDesktopTreeCtrl::ROOT, "c");
        int chosen = 0;
        tree.SetSelectionHandler([&chosen](pfDesktopTreeCtrl&) { ++chosen; });
        // Choose stands for a person's selection and calls the handler once for the whole list.
        // The second c is dropped, so the multiple form keeps c, a, b, and the single form keeps
        // only the first item, c.
        tree.Choose({c, a, c, b});
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(tree.GetSelections(), multiple ? (std::vector<Item>{c, a, b}) : (std::vector<Item>{c}));
        EXPECT_EQ(tree.GetSelectedItem(), c);
        // The program's own changes reach no handler.
        EXPECT_TRUE(tree.SelectItem(b));
        EXPECT_EQ(tree.GetSelections(), (std::vector<Item>{b}));
        // Adding to a selection works in the multiple form only; the single form refuses and
        // leaves b selected.
        EXPECT_EQ(tree.SetSelected(a, true), multiple);
        EXPECT_EQ(tree.IsSelected(a), multiple);
        EXPECT_FALSE(tree.SelectItem(99));
        // Selecting ROOT clears the selection and succeeds, unlike the unknown item 99.
        EXPECT_TRUE(tree.SelectItem(pfDesktopTreeCtrl::ROOT));
        EXPECT_EQ(tree.GetSelectedItem(), pfDesktopTreeCtrl::ROOT);
        EXPECT_EQ(chosen, 1);
        tree.Enable(false);
        // A disabled tree takes no choice from a person, so the count stays at 1.
        tree.Choose({a});
        EXPECT_EQ(chosen, 1);
    }
}

TEST_F(pfDesktopTreeCtrlTest, TheSearchFindsAPartOfATextWithoutCaseFromTheStartOnAndWrapsRound)
{
    pfDesktopTreeCtrl tree(nullptr, 7);
    const Item folder = tree.InsertItem(pfDesktopTreeCtrl::ROOT, "DIR houses");
    const Item first = tree.InsertItem(folder, "house01");
    const Item second = tree.InsertItem(folder, "House02");
    // ROOT as the start searches from the first item on.
    EXPECT_EQ(tree.FindItem("HOUSE02", pfDesktopTreeCtrl::ROOT), second);
    // The start item is itself searched: "house" from first gives first, though the folder's text
    // holds it too.
    EXPECT_EQ(tree.FindItem("house", first), first);
    // Nothing from second to the end matches, so the search goes on from the top and reaches the
    // folder.
    EXPECT_EQ(tree.FindItem("dir", second), folder);
    // ROOT also means not found, after a full round.
    EXPECT_EQ(tree.FindItem("villa", folder), pfDesktopTreeCtrl::ROOT);
    Item clicked = 0;
    tree.SetDoubleClickHandler([&clicked](pfDesktopTreeCtrl&, Item item) { clicked = item; });
    tree.DoubleClick(second);
    EXPECT_EQ(clicked, second);
}

} // namespace
