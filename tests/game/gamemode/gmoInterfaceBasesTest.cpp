// Tests of the pieces the screens and panels share: the number text, the kind-tagged user values, the graph
// colours, the screen and panel bases, the widget-tree clone and the camera move onto a point.
#include "P3f.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "gmoCenterCameraOn.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFormatThousands.h"
#include "gmoGraphColors.h"
#include "gmoInterfacePanel.h"
#include "gmoScreenModule.h"
#include "gmoSetMoneyText.h"
#include "gmoUserValue.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

namespace {

// Each character is cut to a char, which is enough for the digits, spaces and minus signs compared
// here. A character outside that range, such as a wide separator, would lose its upper bits and
// could match the wrong text.
std::string Narrow(const qkUniString& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        out += char(text.c_str()[i]);
    return out;
}

// The widget is handed to the manager and the tests never delete it; the returned pointer is for
// looking at it while the manager lives. The name and the visible state are set before it is
// added.
qoWidget* AddWidget(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr, bool visible = true)
{
    qoWidget* widget = qkNEW(0, qoWidget);
    widget->SetName(name);
    widget->SetVisibleAndEnable(visible);
    manager.AddWidget(widget, parent);
    return widget;
}

// The button is left in state 1, which the tab test reads as released; a selected tab's button
// reads 2.
qoWidgetButton* AddButton(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr)
{
    qoWidgetButton* button = qkNEW(0, qoWidgetButton);
    button->SetName(name);
    button->SetVisibleAndEnable(true);
    manager.AddWidget(button, parent);
    button->SetButtonState(1);
    return button;
}

} // namespace

TEST(gmoFormatThousands, GroupsOfThreeDigitsNeverRightAfterTheSign)
{
    // Groups are counted from the right, so 1234567 splits as 1, 234 and 567. The values with
    // exactly three or six digits matter most: in -123456 a separator before the leftmost group
    // would fall right after the minus sign. Fractions are cut toward zero, so 999.9 gives 999 and
    // -999.9 gives -999.
    const struct
    {
        double m_Value;
        const char* m_Text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {123, "123"},
        {1234, "1 234"},
        {-1234, "-1 234"},
        {-123, "-123"},
        {-123456, "-123 456"},
        {1234567, "1 234 567"},
        {-1234567, "-1 234 567"},
        {999.9, "999"},
        {-999.9, "-999"},
        // One saturating conversion: sums beyond the 32-bit range show as its ends, not wrapped round.
        {1e12, "2 147 483 647"},
        {-1e12, "-2 147 483 648"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "2 147 483 647"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Value);
        EXPECT_EQ(Narrow(gmoFormatThousands(c.m_Value)), c.m_Text);
    }
    // The magnitude of this value, 2147483648, does not fit a signed 32-bit integer, so formatting
    // by negating first in that type would overflow.
    EXPECT_EQ(Narrow(gmoFormatThousands(std::numeric_limits<int32_t>::min())), "-2 147 483 648");
}

TEST(gmoUserValue, AValueReadsBackOnlyAsItsOwnKind)
{
    qoWidget widget;
    // The 99 is a marker: a failed read must leave the caller's variable as it was.
    int32_t number = 99;
    EXPECT_FALSE(gmoUserValue::GetNumber(&widget, number)) << "a widget without a value holds no number";
    EXPECT_EQ(number, 99);

    // Zero is in the list because a stored 0 has to differ from no value at all, and the two
    // limits show that the kind tag takes no bits from the number.
    for (int32_t value : {0, 1, -1, 5, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    {
        SCOPED_TRACE(value);
        gmoUserValue::SetNumber(&widget, value);
        ASSERT_TRUE(gmoUserValue::GetNumber(&widget, number));
        EXPECT_EQ(number, value);
        // A number must not come back as a pointer under these kinds, since a caller would go on
        // to dereference it.
        for (gmoUserKind kind : {gmoUserKind::Leaf, gmoUserKind::Prototype, gmoUserKind::Entity, gmoUserKind::Citizen,
                                 gmoUserKind::History})
            EXPECT_EQ(gmoUserValue::GetPointer(&widget, kind), nullptr);
    }

    int object = 0;
    // Setting a pointer replaces the number stored by the last pass of the loop. From here a
    // number read fails, and GetNumberOr gives its fallback, -7.
    gmoUserValue::SetPointer(&widget, gmoUserKind::Entity, &object);
    EXPECT_EQ(gmoUserValue::GetKind(&widget), gmoUserKind::Entity);
    EXPECT_EQ(gmoUserValue::GetPointer(&widget, gmoUserKind::Entity), &object);
    EXPECT_EQ(gmoUserValue::GetPointer(&widget, gmoUserKind::Citizen), nullptr);
    EXPECT_FALSE(gmoUserValue::GetNumber(&widget, number));
    EXPECT_EQ(gmoUserValue::GetNumberOr(&widget, -7), -7);

    // A raw value written without a kind (the widget definitions' own use) reads as none.
    widget.SetUserId(reinterpret_cast<intptr_t>(&object));
    EXPECT_EQ(gmoUserValue::GetKind(&widget), gmoUserKind::None);
    EXPECT_EQ(gmoUserValue::GetPointer(&widget, gmoUserKind::Entity), nullptr);
    // A small raw integer looks just like a plain number, yet without a kind it is refused too. A
    // null widget gets the same answer as one without a value.
    widget.SetUserId(3);
    EXPECT_FALSE(gmoUserValue::GetNumber(&widget, number));
    EXPECT_FALSE(gmoUserValue::GetNumber(nullptr, number));
}

TEST(gmoGraphColors, NineteenDefaultsThenTheFileValues)
{
    gmoGraphColors colours;
    ASSERT_EQ(colours.GetGraphColors().size(), gmoGraphColors::GRAPH_COLOR_COUNT);
    for (uint32_t i = 0; i < gmoGraphColors::GRAPH_COLOR_COUNT; ++i)
        EXPECT_EQ(colours.GetGraphColor(i), gmoGraphColors::GetDefaultColor(i)) << i;
    // Index 19 is one past the last entry, and it answers with the first colour instead of reading
    // outside the table.
    EXPECT_EQ(colours.GetGraphColor(19), gmoGraphColors::GetDefaultColor(0));
    EXPECT_FALSE(colours.LoadFile("no such graphoption.ini"));

    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("gmocolours"));
    const std::string path = (folder.Path() / "graphoption.ini").string();
    {
        std::ofstream out(path);
        // The first key fills entry 0 and the second entry 18, the two ends of the table. One has
        // three components and the other four, so both value lengths are read.
        out << "[COLOR_GRAPH]\ndepense = 10 20 30\nculture_bobo = 1 2 3 4\n"
               "[COLOR_TEXT_MONEY]\nNEGATIV_VALUE = 255 0 0 255\nPOSITIV_VALUE = 0 200 0\n";
    }
    ASSERT_TRUE(colours.LoadFile(path.c_str()));
    // Components missing from a value stay 255.
    EXPECT_EQ(colours.GetGraphColor(0), 0xFF0A141Eu);
    // The file gives red, green, blue and alpha in that order, while the packed colour holds alpha
    // in its top byte: 1 2 3 4 becomes 04 01 02 03. With alpha left out, 10 20 30 becomes FF 0A 14
    // 1E.
    EXPECT_EQ(colours.GetGraphColor(18), 0x04010203u);
    EXPECT_EQ(colours.GetGraphColor(1), gmoGraphColors::GetDefaultColor(1)) << "a missing key keeps its default";
    EXPECT_EQ(colours.GetNegativeColor(), 0xFFFF0000u);
    EXPECT_EQ(colours.GetPositiveColor(), 0xFF00C800u);
    EXPECT_EQ(std::string(gmoGraphColors::GetKey(9)), "recette_impotEntreprise");

    qoWidget widget;
    // The amount goes through the same grouping and cut toward zero as the plain number text, so
    // -1234.5 shows as -1 234. A null widget is accepted further down and nothing happens.
    gmoSetMoneyText(&widget, -1234.5);
    EXPECT_EQ(Narrow(widget.GetText()), "-1 234");
    gmoSetMoneyText(&widget, 5000);
    EXPECT_EQ(Narrow(widget.GetText()), "5 000");
    gmoSetMoneyText(nullptr, 1);
}

namespace {

// The smallest screen that can be ignited: a name, and an InitScreen that looks up its root
// widget. Ignite, Show and Hide come from the base and are what the test exercises.
class TestScreen : public gmoScreenModule
{
public:
    using gmoScreenModule::gmoScreenModule;
    const char* GetName() override { return "TestScreen"; }
    bool InitScreen() override
    {
        // The outcome of the lookup is not passed on, so InitScreen reports success whether or not
        // the root was found.
        FindRoot("TESTSCREEN");
        return true;
    }
};

} // namespace

TEST(gmoScreenModule, IgniteLeavesTheScreenHiddenAndShowAndHideDriveTheRoot)
{
    qoWidgetManager manager;
    qoWidget* root = AddWidget(manager, "TESTSCREEN");
    wdControllerBase controller;
    TestScreen screen(&controller);
    EXPECT_TRUE(screen.Ignite("ignored"));
    EXPECT_EQ(screen.GetRootId(), root->GetId());
    EXPECT_FALSE(root->IsVisible()) << "the definition made it visible, the screen starts hidden";
    EXPECT_FALSE(screen.IsVisible());
    screen.Show();
    EXPECT_TRUE(root->IsVisible());
    EXPECT_TRUE(root->IsEnabled());
    EXPECT_TRUE(screen.IsVisible());
    screen.Hide();
    EXPECT_FALSE(root->IsVisible());
    EXPECT_FALSE(root->IsEnabled());
    screen.Shutdown();

    // On an overlay without its root the screen still runs.
    TestScreen lost(&controller);
    EXPECT_TRUE(lost.Ignite(""));
    lost.Show();
    EXPECT_TRUE(lost.IsVisible());
    lost.Shutdown();
}

namespace {

// A panel without behaviour of its own. It takes the id of an existing widget as its root, or -1
// when given none, so the test sees the base class alone.
class TestPanel : public gmoInterfacePanel
{
public:
    explicit TestPanel(qoWidget* root) { m_RootId = root != nullptr ? root->GetId() : -1; }
};

} // namespace

TEST(gmoInterfacePanel, TabsSelectOneSubPanelAndPushItsButton)
{
    qoWidgetManager manager;
    qoWidget* root = AddWidget(manager, "PANEL");
    qoWidget* pages[3] = {AddWidget(manager, "PAGE0", root), AddWidget(manager, "PAGE1", root),
                          AddWidget(manager, "PAGE2", root)};
    qoWidgetButton* tabs[2] = {AddButton(manager, "TAB0", root), AddButton(manager, "TAB1", root)};

    TestPanel panel(root);
    // Sub-panels and tab buttons are matched by position, so the order of these two loops' items
    // decides which button opens which page. The panels are created here and handed over; the test
    // does not delete them.
    for (qoWidget* page : pages)
        panel.AddSubPanel(qkNEW(0, TestPanel, page));
    for (qoWidgetButton* tab : tabs)
        panel.AddTabButton(tab);
    EXPECT_TRUE(panel.IsShown()) << "a panel starts shown until its InitRoot";
    ASSERT_TRUE(panel.Init());
    // InitRoot does two things checked below: it hides the panel together with its root widget,
    // and it gives the root a callback table that takes button presses.
    ASSERT_TRUE(panel.InitRoot());
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(root->IsVisible());
    ASSERT_NE(root->GetCallbackTable(), nullptr);
    EXPECT_TRUE(root->GetCallbackTable()->m_OnButtonDown(root, 0, nullptr)) << "clicks on the root go no further";

    panel.Show();
    EXPECT_TRUE(root->IsVisible());
    int32_t index = 1;
    panel.SelectTab(index);
    EXPECT_TRUE(panel.GetSubPanels()[1]->IsShown());
    EXPECT_FALSE(panel.GetSubPanels()[0]->IsShown());
    EXPECT_EQ(tabs[1]->GetButtonState(), 2);
    index = 0;
    // Toggling a tab whose page is hidden works as a selection: page 1 closes and its button is
    // released. Toggling the same tab again closes the page and leaves no tab pushed.
    panel.ToggleTab(index);
    EXPECT_TRUE(panel.GetSubPanels()[0]->IsShown());
    EXPECT_FALSE(panel.GetSubPanels()[1]->IsShown());
    EXPECT_EQ(tabs[0]->GetButtonState(), 2);
    EXPECT_EQ(tabs[1]->GetButtonState(), 1);
    panel.ToggleTab(index);
    EXPECT_FALSE(panel.GetSubPanels()[0]->IsShown());
    EXPECT_EQ(tabs[0]->GetButtonState(), 1);

    // Sub-panel 2 has no tab button: its tab shows the page alone; an index past both lists changes nothing.
    index = 2;
    panel.SelectTab(index);
    EXPECT_TRUE(panel.GetSubPanels()[2]->IsShown());
    // 3 is the first index past the three pages. Page 2 is left open beforehand, so a bad index
    // that closed or switched something would be noticed.
    for (int32_t bad : {3, -1, 100})
    {
        index = bad;
        panel.SelectTab(index);
        panel.DeselectTab(index);
        panel.ToggleTab(index);
    }
    EXPECT_TRUE(panel.GetSubPanels()[2]->IsShown());

    // Hiding the panel closes the open page as well, down to the page's widget, so page 2 is not
    // left showing on its own.
    panel.Hide();
    for (gmoInterfacePanel* page : panel.GetSubPanels())
        EXPECT_FALSE(page->IsShown());
    EXPECT_FALSE(pages[2]->IsVisible());
    panel.Update();
}

TEST(gmoCloneWidgetTree, EveryCopiedNameTakesTheIndex)
{
    qoWidgetManager manager;
    qoWidget* frame = AddWidget(manager, "FRAME");
    qoWidget* row = AddWidget(manager, "ROW", frame);
    AddWidget(manager, "ROW_TEXT", row);
    AddWidget(manager, "ROW_ICON", row, false);

    // The index is appended to the name of the row and of its children, which keeps the copies
    // findable beside the originals. ROW_ICON starts hidden to show that the copy takes over that
    // state too.
    qoWidget* copy = gmoCloneWidgetTree(row, frame, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.FindWidget("ROW3"), copy);
    EXPECT_EQ(copy->GetParent(), frame);
    qoWidget* text = manager.FindWidget("ROW_TEXT3");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent(), copy);
    ASSERT_NE(manager.FindWidget("ROW_ICON3"), nullptr);
    EXPECT_FALSE(manager.FindWidget("ROW_ICON3")->IsVisible());
    EXPECT_EQ(copy->GetChildren().size(), 2u);

    // A row cloned into itself copies only what it held before.
    qoWidget* inner = gmoCloneWidgetTree(row, row, 12);
    ASSERT_NE(inner, nullptr);
    // The row held two children before the call. Had the copy been attached before the children
    // were walked, it would have been copied into itself and the count would be higher.
    EXPECT_EQ(inner->GetChildren().size(), 2u);
    EXPECT_EQ(gmoCloneWidgetTree(nullptr, frame, 1), nullptr);
    EXPECT_EQ(gmoCloneWidgetTree(row, nullptr, 1), nullptr);
}

TEST(gmoCenterCameraOn, TheEyeKeepsItsHeightAndDirectionAndTheTargetIsThePoint)
{
    wdControllerBase general;
    genCameraModule cameras(&general);
    cameras.Ignite("");
    // A camera is added only when Ignite has not already provided a current one.
    if (cameras.GetCurrentCamera() == nullptr)
        cameras.AddCamera("gmoTestCamera");
    genCameraEx* camera = cameras.GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    const struct
    {
        // The eye moves by the point minus the spot where the line of sight crosses the point's
        // height. In the second case the view drops 50 for each 50 along y, so from height 100 it
        // reaches 20 at y = 80; the eye moves by (10, 10 - 80) to (10, -70) and stays at 100. In
        // the level case the shift is (90, 20, -50), which takes the eye's height from 50 to 0.
        P3f m_Eye, m_Target, m_Point, m_NewEye;
    } cases[] = {
        // Looking down at 45 degrees along +x from a height of 100.
        {{0, 0, 100}, {100, 0, 0}, {500, 300, 0}, {400, 300, 100}},
        // A point above the ground: the line of sight is crossed at its height.
        {{0, 0, 100}, {0, 50, 50}, {10, 10, 20}, {10, -70, 100}},
        // A level view never crosses the point's height: the camera slides by the point minus the target.
        {{0, 0, 50}, {10, 0, 50}, {100, 20, 0}, {90, 20, 0}},
    };
    for (const auto& c : cases)
    {
        // Eye and target are both set again for each case, because the previous call has moved
        // them.
        camera->SetPosition(c.m_Eye, true);
        camera->SetTarget(c.m_Target, true);
        gmoCenterCameraOn(c.m_Point);
        const P3f eye = camera->GetPosition();
        const P3f target = camera->GetTarget();
        EXPECT_FLOAT_EQ(eye.x, c.m_NewEye.x);
        EXPECT_FLOAT_EQ(eye.y, c.m_NewEye.y);
        EXPECT_FLOAT_EQ(eye.z, c.m_NewEye.z);
        EXPECT_FLOAT_EQ(target.x, c.m_Point.x);
        EXPECT_FLOAT_EQ(target.y, c.m_Point.y);
        EXPECT_FLOAT_EQ(target.z, c.m_Point.z);
        // A level view has no height difference to divide by, so a crossing computed without that
        // check would give infinity or not-a-number.
        EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
        EXPECT_EQ(int(cameras.GetCurrentCameraType()), 1) << "the Neighbour camera";
    }
    gmoCenterCameraOn(P3f{1, 2, 3});
    cameras.Shutdown();
}
