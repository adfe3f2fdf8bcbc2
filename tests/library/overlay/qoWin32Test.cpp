// Tests of the window objects: events without a table, subclassing, guarded creation and the main window's menu.
#include "qoWin32.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "qkMem.h"
#include "qoOverlayTestSupport.h"
#include "qoWin32Manager.h"
#include "qoWin32Window.h"

#include <gtest/gtest.h>

namespace {

// The three procedures behave alike and differ only in their address, which the subclassing test
// compares. FirstProc is also the one every window class in these tests is registered with.
intptr_t FirstProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}
intptr_t SecondProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}
intptr_t ThirdProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

class qoWin32Test : public qoOverlayTest
{
protected:
    // A fatal failure here keeps the test body from running, so each test can rely on "ObjectTest"
    // being registered with FirstProc.
    void SetUp() override
    {
        qoOverlayTest::SetUp();
        pfWindowClass windowClass;
        windowClass.m_Proc = FirstProc;
        windowClass.m_ClassName = "ObjectTest";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
    }
};

TEST_F(qoWin32Test, AnObjectWithoutACallbackTableTakesEveryEventAndDoesNothing)
{
    qoWin32 object;
    ASSERT_TRUE(object.Create(nullptr, nullptr, nullptr, "x", 0, 0, 10, 10, false, "ObjectTest", 0, 0, pfSW_SHOW));
    EXPECT_EQ(object.GetCallbacks(), nullptr);
    EXPECT_TRUE(object.IsTreeNode());
    object.OnCreate();
    object.OnDestroy();
    object.OnPaint(nullptr);
    object.OnTimer(1);
    object.OnMove(1, 2);
    object.OnSize(0, 3, 4);
    object.OnCommand(5, 0, nullptr);
    // The second call passes a real window where the first passed null, so both forms of a command
    // have to cope with the missing table.
    object.OnCommand(5, 1, object.GetWindow());
    object.OnControlCommand(5, nullptr);
    object.OnButtonDown(0, 1, 1);
    object.OnButtonUp(0, 1, 1);
    object.OnFocus(1);
    object.OnEvent(0, 1, 2, -1, -1);
    EXPECT_TRUE(s_Seen.empty());
    EXPECT_EQ(object.GetId(), -1);
    EXPECT_EQ(object.GetKind(), 0);
}

TEST_F(qoWin32Test, SubclassingTwiceKeepsTheFirstProcedureForDestroy)
{
    qoWin32 object;
    ASSERT_TRUE(object.Create(nullptr, nullptr, nullptr, "x", 0, 0, 10, 10, false, "ObjectTest", 0, 0, pfSW_SHOW));
    // The first call saves FirstProc and the second must leave that saved value alone. Were it
    // overwritten with the current procedure, GetPreviousProc would answer SecondProc and Destroy
    // would put that back instead of the class's own.
    object.Subclass(SecondProc);
    object.Subclass(ThirdProc);
    EXPECT_EQ(pfGetWindowProc(object.GetWindow()), &ThirdProc);
    EXPECT_EQ(object.GetPreviousProc(), &FirstProc);
    // The object needs a callback table at this point, or the null check after Destroy would hold
    // without Destroy having done anything.
    RecordAll(object);
    object.Destroy();
    // The handle is still read after Destroy, which here takes the object off the window but
    // leaves the window itself there to be asked.
    EXPECT_EQ(pfGetWindowProc(object.GetWindow()), &FirstProc);
    EXPECT_EQ(object.GetCallbacks(), nullptr);
}

TEST_F(qoWin32Test, AWindowThatCannotBeMadeFailsWithTheErrorBox)
{
    qoWin32 object;
    // No class named "NoClass" is registered, so the creation itself fails and the object is left
    // with a null window.
    EXPECT_FALSE(object.Create(nullptr, nullptr, nullptr, "x", 0, 0, 10, 10, true, "NoClass", 0, 0, pfSW_SHOW));
    EXPECT_EQ(object.GetWindow(), nullptr);
    std::string caption;
    EXPECT_EQ(BoxesShown(&caption), 1u);
    EXPECT_EQ(caption, "FormatErrorMessage");
    // The object's operations fail in turn, each with its box where the guarded call shows one.
    EXPECT_FALSE(object.Update());
    EXPECT_FALSE(object.Show(pfSW_SHOW));
    // BoxesShown keeps a running count: one box from Create and one more from the two calls above,
    // so only one of them shows a box.
    EXPECT_EQ(BoxesShown(), 2u);
}

TEST_F(qoWin32Test, AWideObjectMakesAUnicodeWindow)
{
    pfWindowClassW wide;
    wide.m_Proc = FirstProc;
    wide.m_ClassName = u"WideObject";
    ASSERT_NE(pfRegisterClassW(wide), 0u);
    qoWin32 object;
    // Only the address of this variable matters; the object has to hand back the same pointer.
    int owner = 0;
    ASSERT_TRUE(object.CreateW(nullptr, nullptr, &owner, u"w", 0, 0, 10, 10, true, u"WideObject", 0, 0, pfSW_SHOW));
    EXPECT_TRUE(pfIsWindowUnicode(object.GetWindow()));
    EXPECT_TRUE(pfIsWindowVisible(object.GetWindow()));
    EXPECT_EQ(object.GetOwnerData(), &owner);
}

TEST_F(qoWin32Test, AWideObjectFailsAndHidesAsTheNarrowOneDoes)
{
    qoWin32 failed;
    EXPECT_FALSE(failed.CreateW(nullptr, nullptr, nullptr, u"x", 0, 0, 10, 10, true, u"NoClass", 0, 0, pfSW_SHOW));
    EXPECT_EQ(failed.GetWindow(), nullptr);
    std::string caption;
    EXPECT_EQ(BoxesShown(&caption), 1u);
    EXPECT_EQ(caption, "FormatErrorMessage");

    pfWindowClassW wide;
    wide.m_Proc = FirstProc;
    wide.m_ClassName = u"WideHidden";
    ASSERT_NE(pfRegisterClassW(wide), 0u);
    qoWin32 hidden;
    // The false before the class name keeps the window hidden even though pfSW_SHOW is passed.
    ASSERT_TRUE(hidden.CreateW(nullptr, nullptr, nullptr, u"h", 0, 0, 10, 10, false, u"WideHidden", 0, 0, pfSW_SHOW));
    EXPECT_FALSE(pfIsWindowVisible(hidden.GetWindow()));
    // Still the one box of the failed creation, so the successful one added none.
    EXPECT_EQ(BoxesShown(), 1u);
}

TEST_F(qoWin32Test, ASecondMenuDestroysTheFirstBeforeItIsLoaded)
{
    qoWin32Manager manager;
    // The menus differ in length, one item against two, so the item count checked later tells
    // which one the window carries.
    const pfMenuTemplateItem first[] = {{0, 0, 1, "One"}};
    const pfMenuTemplateItem second[] = {{0, 0, 2, "Two"}, {0, 0, 3, "Three"}};
    pfRegisterMenuResource(1, first, 1);
    pfRegisterMenuResource(2, second, 2);
    qoWin32Window window;
    ASSERT_TRUE(window.CreateMain(nullptr, "m", 0, 0, 10, 10, false, "ObjectTest", 0, 0, nullptr));
    ASSERT_TRUE(window.SetMenu(1));
    // The handle is kept because the window no longer gives it out once the second menu is set.
    pfMenu one = pfGetMenu(window.GetWindow());
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(window.SetMenu(2));
    EXPECT_FALSE(pfIsMenu(one));
    EXPECT_EQ(pfGetMenuItemCount(pfGetMenu(window.GetWindow())), 2);
    // One living menu in total shows that the replaced one was destroyed and not merely detached.
    EXPECT_EQ(pfGetMenuCount(), 1u);
    // A missing resource shows the last-error box; the answer stays true and the window has no menu.
    EXPECT_EQ(BoxesShown(), 0u);
    EXPECT_TRUE(window.SetMenu(3));
    EXPECT_EQ(BoxesShown(), 1u);
    // The old menu goes before the new one is loaded, so a failed load has no second menu to fall
    // back on. The window and the object must both have let go of it.
    EXPECT_EQ(pfGetMenu(window.GetWindow()), nullptr);
    EXPECT_EQ(window.GetMenu(), nullptr);
}

TEST_F(qoWin32Test, TheMainWindowLaysOutItsAttachedWindowOnMoveAndSize)
{
    qoWin32Manager manager;
    // Both window objects come from qkNEW and are handed to the manager through AddNode; the test
    // frees neither itself.
    qoWin32Window* main = qkNEW(30, qoWin32Window);
    ASSERT_TRUE(main->CreateMain(nullptr, "m", 0, 0, 100, 100, false, "ObjectTest", 0, 0, nullptr));
    manager.AddNode(nullptr, main, 0);
    qoWin32* child = qkNEW(30, qoWin32);
    ASSERT_TRUE(child->Create(nullptr, main->GetWindow(), nullptr, "c", 5, 5, 50, 50, false, "ObjectTest", pfWS_CHILD,
                              0, pfSW_SHOW));
    // The state value ties the child to the main window as the one to lay out, so the child needs
    // its node first.
    main->SetStateValue(manager.AddNode(nullptr, child, 0));
    // Recording starts after creation and covers the main window only, so neither creation events
    // nor the child's own events reach the list checked at the end.
    RecordAll(*main);
    main->OnSize(0, 200, 100);
    pfRect rect;
    pfGetClientRect(child->GetWindow(), rect);
    // The child began at x 5 with a width of 50, so finding 0 for both shows that OnSize moved and
    // resized it. The 200 passed in does not become the child's width here.
    EXPECT_EQ(rect.m_Right, 0);
    pfPoint position;
    pfGetWindowPos(child->GetWindow(), position);
    EXPECT_EQ(position.m_X, 0);
    // Laying out the child does not replace the callback: the main window still reports its size
    // event, exactly once.
    EXPECT_EQ(Names(), (std::vector<std::string>{"size"}));
}

} // namespace
