// Tests of the debug-menu registry: ids, categories, groups, toggles and dispatch, with and without a menu bar.
#include "coDebugMenu.h"

#include "pfMenu.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qkErrorManager.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives the debug-menu registry against a headless window and checks menu items, command numbers
// and callbacks. The fixture builds a new window and bar for each test, while each test makes its
// own registry on the stack. A simulated click travels from the menu to the message queue and from
// there to the registry's static dispatcher; some tests hand a number straight to the registry
// instead. Callbacks write to file-level lists that set-up clears, so a test sees only its own
// calls.
intptr_t PlainProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

// The callbacks are plain functions without access to the fixture, so what they receive is kept at
// file level.
std::vector<bool> s_ToggleCalls;
std::vector<std::pair<void*, void*>> s_ItemCalls;
std::vector<int> s_CommandCalls;

void RecordToggle(bool value)
{
    s_ToggleCalls.push_back(value);
}
void RecordItem(void* first, void* second)
{
    s_ItemCalls.emplace_back(first, second);
}
// Records 1 and its sibling below records 2, so the list shows which command ran and in what
// order.
void CommandA()
{
    s_CommandCalls.push_back(1);
}
void CommandB()
{
    s_CommandCalls.push_back(2);
}

// Finds the item by position, not by command number, so it also works for popups. The buffer
// starts zeroed, which gives an empty string when nothing is written to it.
std::string ItemText(pfMenu menu, int32_t position)
{
    char text[64] = {};
    pfGetMenuString(menu, uint32_t(position), text, sizeof(text), pfMF_BYPOSITION);
    return text;
}

// A headless main window whose bar has the editor's popups up to "&Sketches" at position 4 and, unless a
// test removes it as the editor does, "View2" at position 6.
class coDebugMenuTest : public testing::Test
{
protected:
    // Selects the headless mode before shutting the window system down, so that what an earlier
    // test left is gone and the check below sees the new mode. Window, bar and call lists are then
    // made afresh.
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        ASSERT_TRUE(pfWindowIsHeadless());
        pfWindowClass windowClass;
        windowClass.m_Proc = PlainProc;
        windowClass.m_ClassName = "DebugMenuTest";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Window = pfCreateWindow(0, "DebugMenuTest", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        m_Bar = pfCreateMenu();
        // The order matters: the coDEBUG_BAR constants address these popups by position, so a name
        // inserted in the middle would shift those after it. With pfMF_POPUP the id argument
        // carries the submenu's handle.
        for (const char* name : {"&File", "&Edit", "&Tools", "&View", "&Sketches", "&Window", "View2"})
            ASSERT_TRUE(pfAppendMenu(m_Bar, pfMF_POPUP, reinterpret_cast<uintptr_t>(pfCreatePopupMenu()), name));
        ASSERT_TRUE(pfSetMenu(m_Window, m_Bar));
        s_ToggleCalls.clear();
        s_ItemCalls.clear();
        s_CommandCalls.clear();
    }

    // Clears the environment variable as well, so that later tests in the same process do not
    // inherit the headless mode.
    void TearDown() override
    {
        pfClearResources();
        pfWindowShutdown();
        unsetenv("VH_WINDOW");
    }

    // Clicks the item as the user would and hands the posted command to the registry, as the frame window
    // does; false when the click posted nothing (no such enabled item).
    bool Click(uint32_t id, bool* handled = nullptr)
    {
        if (!pfChooseMenuCommand(m_Window, nullptr, id))
            return false;
        pfMsg msg;
        EXPECT_TRUE(pfPeekMessage(msg, true));
        EXPECT_EQ(msg.m_Message, static_cast<uint32_t>(pfWM_COMMAND));
        // The low word holds the command number, and a high word of 1 marks an accelerator, as in
        // Win32.
        const bool result = coDebugMenu::HandleCommand(pfLowWord(msg.m_WParam), pfHighWord(msg.m_WParam) == 1);
        // Whether the registry took the command is reported separately: the return value only says
        // that the click posted something, and it is true even for a command that nobody handled.
        if (handled != nullptr)
            *handled = result;
        return true;
    }

    // Looked up in the fixture's own bar on each call, so it shows the real menu even when the
    // registry was created without a bar.
    pfMenu Tools() const { return pfGetSubMenu(m_Bar, coDEBUG_BAR_COMMANDS); }
    pfMenu Sketches() const { return pfGetSubMenu(m_Bar, coDEBUG_BAR_SKETCHES); }

    pfWnd m_Window = nullptr;
    pfMenu m_Bar = nullptr;
};

// Names are compared without regard to case, and the spelling given first stays as the menu text.
// The second call therefore adds neither a category nor an item.
TEST_F(coDebugMenuTest, CategoriesAreOnePerNameIgnoringCase)
{
    coDebugMenu menu(m_Window, m_Bar);
    menu.AddCategory("Check");
    menu.AddCategory("CHECK");
    EXPECT_EQ(menu.GetCategoryCount(), 1u);
    ASSERT_EQ(pfGetMenuItemCount(Tools()), 1);
    EXPECT_EQ(ItemText(Tools(), 0), "Check");

    // A third spelling still lands in the existing popup. The first command gets number 7400.
    menu.AddCommand("check", "Run checks", CommandA);
    pfMenu popup = menu.GetCategoryPopup("cHeCk");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(pfGetSubMenu(Tools(), 0), popup);
    ASSERT_EQ(pfGetMenuItemCount(popup), 1);
    EXPECT_EQ(pfGetMenuItemID(popup, 0), 7400u);
    EXPECT_EQ(ItemText(popup, 0), "Run checks");
}

// A command whose category does not exist is dropped before it is counted. The next one therefore
// still gets 7400, and clicking that number runs CommandB, not the lost CommandA.
TEST_F(coDebugMenuTest, ACommandOfAnUnknownCategoryTakesNoId)
{
    coDebugMenu menu(m_Window, m_Bar);
    menu.AddCommand("Nowhere", "Lost", CommandA);
    EXPECT_EQ(menu.GetCommandCount(), 0u);
    menu.AddTopCommand("Top", CommandB);
    ASSERT_EQ(pfGetMenuItemCount(Tools()), 1);
    EXPECT_EQ(pfGetMenuItemID(Tools(), 0), 7400u);
    bool handled = false;
    ASSERT_TRUE(Click(7400, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(s_CommandCalls, std::vector<int>({2}));
}

// Commands count up from 7400 and toggles from 6400, each with a counter of its own. The calls
// alternate on purpose: the second command is 7401 although a toggle was added in between, and the
// disabled item uses up toggle number 6401.
TEST_F(coDebugMenuTest, TogglesAndCommandsAreNumberedApartWhateverTheOrder)
{
    coDebugMenu menu(m_Window, m_Bar);
    bool flag = false;
    menu.AddTopCommand("First command", CommandA);
    menu.AddSketchToggleGroup("Draw");
    menu.AddSketchToggle("Draw", "Bounds", &flag, nullptr);
    menu.AddTopCommand("Second command", CommandB);
    menu.AddSketchDisabledItem("Draw", "Unavailable", nullptr);

    EXPECT_EQ(pfGetMenuItemID(Tools(), 0), 7400u);
    EXPECT_EQ(pfGetMenuItemID(Tools(), 1), 7401u);
    pfMenu draw = menu.GetToggleGroupPopup(coDEBUG_BAR_SKETCHES, "draw");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(pfGetSubMenu(Sketches(), 0), draw);
    EXPECT_EQ(pfGetMenuItemID(draw, 0), 6400u);
    EXPECT_EQ(pfGetMenuItemID(draw, 1), 6401u);
    EXPECT_EQ(pfGetMenuState(draw, 1, pfMF_BYPOSITION), static_cast<uint32_t>(pfMF_GRAYED));
    // A greyed item cannot be clicked.
    EXPECT_FALSE(Click(6401));
}

// The flag goes from true to false and back to true. The callback receives the value after the
// change, so the recorded calls are false, then true.
TEST_F(coDebugMenuTest, AToggleChosenTwiceComesBackToItsValue)
{
    coDebugMenu menu(m_Window, m_Bar);
    bool flag = true;
    menu.AddSketchToggleGroup("Draw");
    menu.AddSketchToggle("Draw", "Bounds", &flag, RecordToggle);
    pfMenu draw = menu.GetToggleGroupPopup(coDEBUG_BAR_SKETCHES, "Draw");
    // The check mark is taken from the flag when the item is added, before any click.
    EXPECT_EQ(pfGetMenuState(draw, 6400, pfMF_BYCOMMAND), static_cast<uint32_t>(pfMF_CHECKED));

    bool handled = false;
    ASSERT_TRUE(Click(6400, &handled));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(flag);
    EXPECT_EQ(pfGetMenuState(draw, 6400, pfMF_BYCOMMAND), 0u);
    ASSERT_TRUE(Click(6400, &handled));
    EXPECT_TRUE(flag);
    EXPECT_EQ(pfGetMenuState(draw, 6400, pfMF_BYCOMMAND), static_cast<uint32_t>(pfMF_CHECKED));
    EXPECT_EQ(s_ToggleCalls, std::vector<bool>({false, true}));
}

// Callback items and disabled items share the toggles' numbering, so the first gets 6400 and the
// greyed one 6401.
TEST_F(coDebugMenuTest, ItemsWithoutABooleanCallTheirCallbacks)
{
    coDebugMenu menu(m_Window, m_Bar);
    int first = 0, second = 0;
    menu.AddSketchToggleGroup("Tools");
    menu.AddSketchCallbackItem("Tools", "Two arguments", &first, &second, RecordItem);
    menu.AddSketchDisabledItem("Tools", "Greyed", RecordToggle);
    pfMenu tools = menu.GetToggleGroupPopup(coDEBUG_BAR_SKETCHES, "Tools");
    // State 0 means enabled and unchecked: with no boolean behind it, the item has no check mark
    // to show.
    EXPECT_EQ(pfGetMenuState(tools, 6400, pfMF_BYCOMMAND), 0u);

    ASSERT_TRUE(Click(6400));
    ASSERT_EQ(s_ItemCalls.size(), 1u);
    EXPECT_EQ(s_ItemCalls[0].first, &first);
    EXPECT_EQ(s_ItemCalls[0].second, &second);
    // The greyed item's number still runs its callback, with true, when it arrives another way.
    EXPECT_TRUE(menu.OnCommand(6401));
    EXPECT_EQ(s_ToggleCalls, std::vector<bool>({true}));
}

TEST_F(coDebugMenuTest, NumbersOfNeitherTableAreNotTaken)
{
    coDebugMenu menu(m_Window, m_Bar);
    bool flag = false;
    menu.AddSketchToggleGroup("Draw");
    menu.AddSketchToggle("Draw", "Bounds", &flag, nullptr);
    menu.AddTopCommand("Command", CommandA);

    struct Case
    {
        uint32_t m_Id;
        bool m_Taken;
    };
    // With one toggle and one command registered, 6400 and 7400 are the only entries. Their
    // neighbours on both sides test the limits of each table.
    const Case cases[] = {
        {6399, false}, {6400, true}, {6401, false},  {7399, false},           {7400, true},
        {7401, false}, {0, false},   {40006, false}, {0x10000u | 7400, true}, // only the low 16 bits name the entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu.OnCommand(c.m_Id), c.m_Taken) << c.m_Id;
    // CommandA ran for 7400 and again for the case with a higher bit set, since both have the same
    // low word.
    EXPECT_EQ(s_CommandCalls.size(), 2u);
}

TEST_F(coDebugMenuTest, WithoutABarEntriesAreRecordedAndDispatched)
{
    // The game's frame window has no menu bar.
    coDebugMenu menu(m_Window, nullptr);
    bool flag = false;
    menu.AddCategory("Check");
    menu.AddCommand("Check", "Run", CommandA);
    menu.AddSketchToggleGroup("Draw");
    menu.AddSketchToggle("Draw", "Bounds", &flag, RecordToggle);
    EXPECT_EQ(menu.GetCategoryCount(), 1u);
    EXPECT_EQ(menu.GetCommandCount(), 1u);
    // Without a bar a toggle group is not recorded, whereas the category above is. The toggle
    // itself is kept all the same, and so is its number.
    EXPECT_EQ(menu.GetToggleGroupCount(), 0u);
    EXPECT_EQ(menu.GetToggleCount(), 1u);
    EXPECT_EQ(pfGetMenuItemCount(Tools()), 0);

    // The static call finds the living registry by itself. Commands are taken with either value of
    // the second argument.
    EXPECT_TRUE(coDebugMenu::HandleCommand(6400, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(coDebugMenu::HandleCommand(7400, true));
    EXPECT_EQ(s_CommandCalls, std::vector<int>({1}));
    EXPECT_EQ(s_ToggleCalls, std::vector<bool>({true}));
}

TEST_F(coDebugMenuTest, AGroupAtAMissingBarPopupGetsNoItems)
{
    // The editor removes "View2" before it creates the frame window.
    ASSERT_TRUE(pfDeleteMenu(m_Bar, coDEBUG_BAR_VIEW2, pfMF_BYPOSITION));
    // Counted after the deletion, so that any popup the registry creates and keeps would show as a
    // difference.
    const uint32_t menus = pfGetMenuCount();
    coDebugMenu menu(m_Window, m_Bar);
    bool flag = false;
    menu.AddView2ToggleGroup("Lights");
    menu.AddView2Toggle("Lights", "Show", &flag, nullptr);
    // The group is recorded although it has no popup, which is why the lookup below returns null
    // while the count is 1.
    EXPECT_EQ(menu.GetToggleGroupCount(), 1u);
    EXPECT_EQ(menu.GetToggleCount(), 1u);
    EXPECT_EQ(menu.GetToggleGroupPopup(coDEBUG_BAR_VIEW2, "Lights"), nullptr);
    EXPECT_EQ(pfGetMenuCount(), menus); // the group's popup is not left behind
    EXPECT_FALSE(Click(6400));
    // The toggle still answers to its number.
    EXPECT_TRUE(menu.OnCommand(6400));
    EXPECT_TRUE(flag);
}

// The three groups stand at positions 0, 1 and 2 of the popup. Toggle A goes to the second because
// a later group of the same name hides the earlier one, B goes to the group made with a null name,
// and C finds no group.
TEST_F(coDebugMenuTest, TheLastGroupOfANameWinsAndUnknownGroupsKeepTheToggleWithoutAnItem)
{
    coDebugMenu menu(m_Window, m_Bar);
    bool a = false, b = false, c = false;
    menu.AddSketchToggleGroup("Draw");
    menu.AddSketchToggleGroup("DRAW");
    menu.AddSketchToggleGroup(nullptr);
    menu.AddSketchToggle("draw", "A", &a, nullptr);
    menu.AddSketchToggle("", "B", &b, nullptr);
    menu.AddSketchToggle("Missing", "C", &c, nullptr);
    EXPECT_EQ(pfGetMenuItemCount(pfGetSubMenu(Sketches(), 0)), 0);
    EXPECT_EQ(pfGetMenuItemID(pfGetSubMenu(Sketches(), 1), 0), 6400u);
    EXPECT_EQ(pfGetMenuItemID(pfGetSubMenu(Sketches(), 2), 0), 6401u);
    EXPECT_EQ(menu.GetToggleCount(), 3u);
    // C took the third number, 6402, although no menu item carries it, so dispatch works from the
    // table and not from the menu.
    EXPECT_TRUE(menu.OnCommand(6402));
    EXPECT_TRUE(c);
}

TEST_F(coDebugMenuTest, TogglesStopBeforeTheFirstCommandNumber)
{
    std::vector<std::string> warnings;
    // The handler captures nothing, so it reaches the local list through this static pointer.
    static std::vector<std::string>* s_Warnings = nullptr;
    s_Warnings = &warnings;
    qkErrorEntry entry{qkERR_WARNING, "Warning", [](const qkErrorInfo& info) {
                           s_Warnings->push_back(info.m_Message);
                           return true;
                       }};
    // Kept so that the handler can be put back at the end.
    const qkErrorHandler previous = qkErrorManager::Get()->SetHandler(entry);

    coDebugMenu menu(m_Window, nullptr);
    bool flag = false;
    // Fills the toggle table to its limit. Toggle numbers start at 6400 and commands at 7400, so
    // more than 1000 toggles would run into the commands.
    for (uint32_t i = 0; i < coDEBUG_MAX_TOGGLES; ++i)
        menu.InsertToggle(coDEBUG_BAR_SKETCHES, "", "T", &flag, nullptr);
    menu.AddTopCommand("Command", CommandA);
    menu.InsertToggle(coDEBUG_BAR_SKETCHES, "", "One too many", &flag, nullptr);
    EXPECT_EQ(menu.GetToggleCount(), uint32_t(coDEBUG_MAX_TOGGLES));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("One too many"), std::string::npos);
    // Number 7400 still reaches the command, and the untouched flag shows that no toggle answered
    // to it.
    EXPECT_TRUE(menu.OnCommand(7400));
    EXPECT_EQ(s_CommandCalls, std::vector<int>({1}));
    EXPECT_FALSE(flag);

    // Restores the earlier handler, since the recording one writes to a list that ends with this
    // test.
    entry.m_Handler = previous;
    qkErrorManager::Get()->SetHandler(entry);
}

// The static entry points depend on a living registry: creating one makes it reachable, and its
// destruction clears the pointer. Before and after, a command is refused and not passed to a stale
// object, so CommandA is never called.
TEST_F(coDebugMenuTest, TheRegistryIsReachableWhileItLives)
{
    EXPECT_FALSE(coDebugMenu::HandleCommand(7400, false));
    {
        coDebugMenu menu(m_Window, m_Bar);
        menu.AddTopCommand("Command", CommandA);
        EXPECT_EQ(coDebugMenu::Get(), &menu);
    }
    EXPECT_EQ(coDebugMenu::Get(), nullptr);
    EXPECT_FALSE(coDebugMenu::HandleCommand(7400, false));
    EXPECT_TRUE(s_CommandCalls.empty());
}

} // namespace
