// Tests of the menu model: items, popups, check marks, enabled states, templates and commands.
#include "pfMenu.h"
#include "pfHeadlessFixture.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a small menu tree and checks how items are found, changed, chosen and destroyed. The tree
// is a bar over File and Debugging, with a nested popup under Debugging, and it is not attached to
// the window until a test calls pfSetMenu. Lookups by command search down through the popups,
// while lookups by position stay in the menu given. Choosing a command posts a message that the
// test takes from the queue itself.
intptr_t MenuPlainProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

class pfMenuTest : public pfHeadlessTest
{
protected:
    void SetUp() override
    {
        pfHeadlessTest::SetUp();
        pfWindowClass windowClass;
        windowClass.m_Proc = MenuPlainProc;
        windowClass.m_ClassName = "MenuTest";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Window = pfCreateWindow(0, "MenuTest", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        // A bar with File (Exit) and Debugging (Reversed, a separator, and a nested popup with Deep).
        m_Bar = pfCreateMenu();
        m_File = pfCreatePopupMenu();
        m_Debug = pfCreatePopupMenu();
        m_Nested = pfCreatePopupMenu();
        ASSERT_TRUE(pfAppendMenu(m_File, pfMF_STRING, 40006, "E&xit\tAlt+F4"));
        ASSERT_TRUE(pfAppendMenu(m_Nested, pfMF_STRING, 50001, "Deep"));
        ASSERT_TRUE(pfAppendMenu(m_Debug, pfMF_STRING, 40036, "Reversed"));
        ASSERT_TRUE(pfAppendMenu(m_Debug, pfMF_SEPARATOR, 0, nullptr));
        // One parameter carries either a command number or a popup's handle, and pfMF_POPUP
        // decides which, so the handle is passed as an integer.
        ASSERT_TRUE(pfAppendMenu(m_Debug, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_Nested), "More"));
        ASSERT_TRUE(pfAppendMenu(m_Bar, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_File), "&File"));
        ASSERT_TRUE(pfAppendMenu(m_Bar, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_Debug), "&Debugging"));
    }

    void TearDown() override
    {
        // Drops the menu templates a test registered, before the base class shuts the window layer
        // down.
        pfClearResources();
        pfHeadlessTest::TearDown();
    }

    pfWnd m_Window = nullptr;
    pfMenu m_Bar = nullptr, m_File = nullptr, m_Debug = nullptr, m_Nested = nullptr;
};

TEST_F(pfMenuTest, ItemsAreFoundByPositionAndByCommandAtAnyDepth)
{
    EXPECT_EQ(pfGetMenuItemCount(m_Bar), 2);
    EXPECT_EQ(pfGetSubMenu(m_Bar, 1), m_Debug);
    // An item that opens a popup has no command, which is reported as all ones.
    EXPECT_EQ(pfGetMenuItemID(m_Bar, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pfGetMenuItemID(m_Debug, 0), 40036u);
    EXPECT_EQ(pfGetMenuState(m_Debug, 1, pfMF_BYPOSITION), static_cast<uint32_t>(pfMF_SEPARATOR));
    // Command 50001 lies two levels below the bar and is still found. Its state 0 means neither
    // checked nor greyed, so a command that is not found needs the different answer 0xFFFFFFFF.
    EXPECT_EQ(pfGetMenuState(m_Bar, 50001, pfMF_BYCOMMAND), 0u);
    EXPECT_EQ(pfGetMenuState(m_Bar, 12345, pfMF_BYCOMMAND), 0xFFFFFFFFu);
    char text[8];
    // The result is the full length, 12, although the buffer of 8 holds just 7 characters and the
    // terminator. The text is cut after "E&xit", the tab and "A".
    EXPECT_EQ(pfGetMenuString(m_Bar, 40006, text, sizeof(text), pfMF_BYCOMMAND), 12u);
    EXPECT_STREQ(text, "E&xit\tA");
}

TEST_F(pfMenuTest, CheckAndEnableGiveThePreviousState)
{
    // The answer is the state before the call: 0 the first time, then pfMF_CHECKED, because the
    // first call had set it.
    EXPECT_EQ(pfCheckMenuItem(m_Bar, 50001, pfMF_CHECKED), 0);
    EXPECT_EQ(pfCheckMenuItem(m_Bar, 50001, pfMF_CHECKED), static_cast<int32_t>(pfMF_CHECKED));
    EXPECT_EQ(pfGetMenuState(m_Nested, 0, pfMF_BYPOSITION), static_cast<uint32_t>(pfMF_CHECKED));
    EXPECT_EQ(pfCheckMenuItem(m_Bar, 50001, pfMF_UNCHECKED), static_cast<int32_t>(pfMF_CHECKED));
    EXPECT_EQ(pfEnableMenuItem(m_Bar, 40036, pfMF_GRAYED), 0);
    EXPECT_EQ(pfEnableMenuItem(m_Bar, 40036, pfMF_ENABLED), static_cast<int32_t>(pfMF_GRAYED));
    // A missing command gives -1, since 0 is already the answer for an item that was plain.
    EXPECT_EQ(pfEnableMenuItem(m_Bar, 99999, pfMF_GRAYED), -1);
    EXPECT_EQ(pfCheckMenuItem(m_Bar, 99999, pfMF_CHECKED), -1);
}

TEST_F(pfMenuTest, ChoosingACommandPostsItUnlessGreyed)
{
    ASSERT_TRUE(pfSetMenu(m_Window, m_Bar));
    // With a null menu the command is looked up in the window's own bar.
    EXPECT_TRUE(pfChooseMenuCommand(m_Window, nullptr, 50001));
    pfEnableMenuItem(m_Bar, 40006, pfMF_GRAYED);
    EXPECT_FALSE(pfChooseMenuCommand(m_Window, nullptr, 40006));
    EXPECT_FALSE(pfChooseMenuCommand(m_Window, nullptr, 77));
    pfMsg msg;
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_Message, static_cast<uint32_t>(pfWM_COMMAND));
    EXPECT_EQ(pfLowWord(msg.m_WParam), 50001u);
    EXPECT_EQ(pfHighWord(msg.m_WParam), 0u);
    // The greyed and the unknown command must have left nothing in the queue, so the one
    // pfWM_COMMAND was the whole of it.
    EXPECT_FALSE(pfPeekMessage(msg, true));
}

TEST_F(pfMenuTest, AMenuWorksWithoutABar)
{
    // A popup of its own, shown by its owner: the window has no bar.
    EXPECT_EQ(pfGetMenu(m_Window), nullptr);
    EXPECT_TRUE(pfChooseMenuCommand(m_Window, m_Debug, 40036));
    // Command 40006 belongs to File, which is not below the menu given, so it is refused here.
    EXPECT_FALSE(pfChooseMenuCommand(m_Window, m_Debug, 40006));
}

TEST_F(pfMenuTest, PopupsCannotBeSharedOrHoldTheirOwner)
{
    // The popup already hangs in the bar, and a second owner would make it unclear who destroys
    // it.
    EXPECT_FALSE(pfAppendMenu(m_Bar, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_Debug), "again"));
    pfMenu loose = pfCreatePopupMenu();
    EXPECT_TRUE(pfAppendMenu(loose, pfMF_STRING, 1, "x"));
    // The nested popup lies under Debugging and so under the bar. Taking the bar in would close a
    // loop, which a search through the popups could not get out of.
    EXPECT_FALSE(pfAppendMenu(m_Nested, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_Bar), "loop"));
    EXPECT_FALSE(pfAppendMenu(loose, pfMF_POPUP, reinterpret_cast<uintptr_t>(loose), "self"));
    EXPECT_TRUE(pfAppendMenu(m_Nested, pfMF_POPUP, reinterpret_cast<uintptr_t>(loose), "fine"));
}

TEST_F(pfMenuTest, DestroyingTheWindowDestroysItsBarAndEveryPopup)
{
    ASSERT_TRUE(pfSetMenu(m_Window, m_Bar));
    const uint32_t before = pfGetMenuCount();
    EXPECT_TRUE(pfDestroyWindow(m_Window));
    EXPECT_FALSE(pfIsMenu(m_Bar));
    EXPECT_FALSE(pfIsMenu(m_Nested));
    // Four menus go with the window: the bar, File, Debugging and the nested popup.
    EXPECT_EQ(pfGetMenuCount(), before - 4);
    EXPECT_FALSE(pfDestroyMenu(m_Bar));
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_INVALID_MENU));
}

TEST_F(pfMenuTest, DeleteDestroysAPopupAndRemoveGivesItBack)
{
    // Position 2 is the "More" popup, after "Reversed" at 0 and the separator at 1. Removing it
    // detaches the popup but keeps it alive, so its command can no longer be reached from the bar.
    EXPECT_TRUE(pfRemoveMenu(m_Debug, 2, pfMF_BYPOSITION));
    EXPECT_TRUE(pfIsMenu(m_Nested));
    EXPECT_EQ(pfGetMenuState(m_Bar, 50001, pfMF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_TRUE(pfAppendMenu(m_File, pfMF_POPUP, reinterpret_cast<uintptr_t>(m_Nested), "Moved"));
    // The moved popup sits at position 1, behind "Exit". Deleting destroys it, unlike the removal
    // above.
    EXPECT_TRUE(pfDeleteMenu(m_File, 1, pfMF_BYPOSITION));
    EXPECT_FALSE(pfIsMenu(m_Nested));
    // Without pfMF_BYPOSITION the 40036 is read as a command, so the new item goes in front of
    // "Reversed" and takes position 0.
    EXPECT_TRUE(pfInsertMenu(m_Debug, 40036, pfMF_STRING, 40040, "First"));
    EXPECT_EQ(pfGetMenuItemID(m_Debug, 0), 40040u);
}

TEST_F(pfMenuTest, ATemplateBuildsTheMenuAndAMissingOneIsReported)
{
    // The first number is the depth: an item at depth 1 belongs to the last popup at depth 0
    // before it. "&Info" is followed directly by another popup, so it is built empty.
    const pfMenuTemplateItem items[] = {
        {0, pfMF_POPUP, 0, "&File"},          {1, 0, 40006, "E&xit\tAlt+F4"}, {0, pfMF_POPUP, 0, "&View"},
        {1, 0, 40021, "Script &Editor"},      {0, pfMF_POPUP, 0, "&Info"},    {0, pfMF_POPUP, 0, "&Debugging"},
        {1, pfMF_CHECKED, 40036, "Reversed"},
    };
    ASSERT_TRUE(pfRegisterMenuResource(102, items, 7));
    pfMenu menu = pfLoadMenu(pfGetModuleInstance(), 102);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(pfGetMenuItemCount(menu), 4);
    EXPECT_EQ(pfGetMenuItemCount(pfGetSubMenu(menu, 2)), 0);
    EXPECT_EQ(pfGetMenuItemID(pfGetSubMenu(menu, 1), 0), 40021u);
    EXPECT_EQ(pfGetMenuState(menu, 40036, pfMF_BYCOMMAND), static_cast<uint32_t>(pfMF_CHECKED));
    EXPECT_EQ(pfLoadMenu(pfGetModuleInstance(), 103), nullptr);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_RESOURCE_MISSING));
    // The depth jumps from 0 to 2 with no popup between to hold the second item, so the template
    // is refused when registered.
    const pfMenuTemplateItem broken[] = {{0, 0, 1, "a"}, {2, 0, 2, "too deep"}};
    EXPECT_FALSE(pfRegisterMenuResource(104, broken, 2));
}

} // namespace
