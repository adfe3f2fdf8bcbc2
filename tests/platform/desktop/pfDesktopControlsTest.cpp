// Controls headless: combo boxes, check boxes, a button's held state, list boxes, radio buttons, edit boxes and the
// property grid's editor and events.
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPropertyGrid.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopRadioButton.h"
#include "pfDesktopTrackBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame is a member, so it exists before SetUp and lasts until after TearDown. Controls made
// as locals go before it, and those made with new and left alone are deleted by it as their
// parent.
class pfDesktopControlsTest : public pfDesktopHeadlessTest
{
protected:
    pfDesktopFrame m_Frame;
};

TEST_F(pfDesktopControlsTest, AComboTellsOnlyAPersonsChoice)
{
    pfDesktopComboBox box(&m_Frame, 1);
    std::vector<int32_t> chosen;
    box.SetSelectionHandler([&](pfDesktopComboBox&, int32_t index) { chosen.push_back(index); });
    box.AddItem("a");
    box.AddItem("b");
    // A selection made by the program is not told to the handler, so chosen holds only the later
    // 1.
    EXPECT_TRUE(box.SetSelection(0));
    box.ShowDropDown(true);
    EXPECT_TRUE(box.IsDroppedDown());
    box.Choose(1);
    // The box has two items, so index 5 is ignored: no call to the handler, and the selection
    // stays at 1.
    box.Choose(5);
    EXPECT_FALSE(box.IsDroppedDown());
    EXPECT_EQ(chosen, (std::vector<int32_t>{1}));
    EXPECT_EQ(box.GetSelection(), 1);
    box.Clear();
    EXPECT_EQ(box.GetSelection(), -1);
}

TEST_F(pfDesktopControlsTest, ACheckBoxTogglesOnAClickUnlessDisabled)
{
    pfDesktopCheckBox box(&m_Frame, 2);
    int clicks = 0;
    box.SetClickHandler([&](pfDesktopCheckBox&, bool) { ++clicks; });
    box.SetChecked(true);
    EXPECT_EQ(clicks, 0);
    box.Click();
    EXPECT_FALSE(box.IsChecked());
    box.Enable(false);
    // While disabled the box neither toggles nor calls the handler, so the one click counted is
    // the first.
    box.Click();
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(clicks, 1);
}

// A held button stays held until let go, calls no click handler, and is not held while disabled or hidden.
TEST_F(pfDesktopControlsTest, AButtonIsHeldUntilLetGoAndNeverWhileDisabledOrHidden)
{
    pfDesktopPushButton button(&m_Frame, 3);
    int clicks = 0;
    button.SetClickHandler([&](pfDesktopPushButton&) { ++clicks; });
    EXPECT_FALSE(button.IsHeld());
    button.Hold(true);
    EXPECT_TRUE(button.IsHeld());
    // Asked twice because reading the state must not use it up.
    EXPECT_TRUE(button.IsHeld());
    EXPECT_EQ(clicks, 0);
    button.Enable(false);
    EXPECT_FALSE(button.IsHeld());
    button.Enable(true);
    button.Show(false);
    EXPECT_FALSE(button.IsHeld());
    button.Show(true);
    // Disabling and hiding only mask the hold. Once the button is enabled and shown again it is
    // held without a second call of Hold.
    EXPECT_TRUE(button.IsHeld());
    button.Hold(false);
    EXPECT_FALSE(button.IsHeld());
}

TEST_F(pfDesktopControlsTest, AListBoxKeepsOneSelectedLineOrSeveralInItsMultipleForm)
{
    // Each row gives the form of the list, the lines a person chooses and the selection expected
    // from them.
    const struct
    {
        bool m_Multiple;
        std::vector<int32_t> m_Chosen;
        std::vector<int32_t> m_Selected;
    } cases[] = {
        {false, {1}, {1}},      {false, {2, 0}, {2}}, // the single form keeps the first
        {true, {2, 0}, {0, 2}},                       // in the lines' order
        {true, {}, {}},         {true, {7, 1}, {1}},  // a line outside the list is left out
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Multiple) + " " + std::to_string(c.m_Chosen.size()));
        pfDesktopListBox list(&m_Frame, 5, c.m_Multiple);
        int told = 0;
        list.SetSelectionHandler([&](pfDesktopListBox&) { ++told; });
        for (const char* line : {"a", "b", "c"})
            list.AddString(line);
        // One call of Choose is told once, whether it selects two lines, one or none.
        list.Choose(c.m_Chosen);
        EXPECT_EQ(list.GetSelections(), c.m_Selected);
        // In the multiple form this is the lowest selected line, 0 for the choice {2, 0}, and -1
        // when nothing is selected.
        EXPECT_EQ(list.GetSelection(), c.m_Selected.empty() ? -1 : c.m_Selected[0]);
        EXPECT_EQ(told, 1);
        // The program's own changes are not told.
        EXPECT_TRUE(list.SetSelection(0));
        // The lines are numbered 0 to 2, so 3 is the first index refused.
        EXPECT_FALSE(list.SetSelection(3));
        // Setting a single line's mark works in the multiple form only; the single form answers
        // false.
        EXPECT_EQ(list.SetSelected(2, true), c.m_Multiple);
        EXPECT_EQ(told, 1);
        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0u);
        // An emptied list answers with -1 and an empty string, so callers need not check the count
        // first.
        EXPECT_EQ(list.GetSelection(), -1);
        EXPECT_EQ(list.GetString(0), "");
    }
    pfDesktopListBox disabled(&m_Frame, 6);
    disabled.AddString("a");
    disabled.Enable(false);
    disabled.Choose({0});
    EXPECT_EQ(disabled.GetSelection(), -1);
}

TEST_F(pfDesktopControlsTest, ARadioButtonsClickUnchecksTheOthersOfItsGroupOnly)
{
    // These controls belong to m_Frame, which deletes them.
    auto* first = new pfDesktopRadioButton(&m_Frame, 7);
    auto* second = new pfDesktopRadioButton(&m_Frame, 8);
    // Groups follow the order in which the controls are made. This check box ends the group of 7
    // and 8, so button 10 starts a new one.
    new pfDesktopCheckBox(&m_Frame, 9);
    auto* other = new pfDesktopRadioButton(&m_Frame, 10);
    int clicks = 0;
    second->SetClickHandler([&](pfDesktopRadioButton&) { ++clicks; });
    first->SetChecked(true);
    other->SetChecked(true);
    second->Click();
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    EXPECT_TRUE(other->IsChecked()) << "another group, after a control of another kind";
    EXPECT_EQ(clicks, 1);
    first->Enable(false);
    first->Click();
    EXPECT_FALSE(first->IsChecked());
    // The program's own setting touches only the one button.
    first->SetChecked(true);
    // Both buttons of the group are now checked. Only Click unchecks the others, so a program that
    // uses SetChecked has to uncheck them itself.
    EXPECT_TRUE(second->IsChecked());
}

TEST_F(pfDesktopControlsTest, AnEditBoxTakesTypingAndALabelDoesNot)
{
    pfDesktopEditBox edit(&m_Frame, 3);
    // The last argument makes this a label, which ignores typing.
    pfDesktopEditBox label(&m_Frame, 4, true);
    int changes = 0;
    edit.SetChangeHandler([&](pfDesktopEditBox&) { ++changes; });
    edit.Type("12");
    label.Type("nothing");
    edit.SetText("13");
    EXPECT_EQ(edit.GetText(), "13");
    EXPECT_EQ(label.GetText(), "");
    // The one change is the call of Type, which counts once for its two characters. SetText is the
    // program's own change and is not told.
    EXPECT_EQ(changes, 1);
}

TEST_F(pfDesktopControlsTest, ThePropertyGridReportsWhatAPersonDoesAndHoldsOneEditor)
{
    pfDesktopPropertyGrid grid(&m_Frame, 5);
    std::vector<std::string> events;
    grid.SetEventHandler([&](pfDesktopPropertyGrid&, pfDesktopPropertyGrid::Event what, int32_t row, int32_t value) {
        // Each event is kept as "event:row:value", so one comparison at the end checks kinds,
        // values and order together.
        events.push_back(std::to_string(static_cast<int>(what)) + ":" + std::to_string(row) + ":" +
                         std::to_string(value));
    });
    pfDesktopPropertyGrid::Row row;
    row.m_Name = "Kind";
    row.m_Value = "b";
    EXPECT_EQ(grid.AddRow(row), 0);
    grid.Click(0, 1);
    EXPECT_EQ(grid.GetSelection(), 0);
    grid.PressEditorKey(pfDK_RETURN); // no editor: nothing
    ASSERT_TRUE(grid.OpenChoiceEditor(0, {"a", "b"}, 1));
    EXPECT_EQ(grid.GetEditorText(), "b");
    grid.TypeInEditor("typed"); // a choice box takes no typing
    EXPECT_EQ(grid.GetEditorText(), "b");
    // There are two choices, so 7 is ignored without an event. The 0 after it is reported with the
    // choice's index as its value.
    grid.ChooseInEditor(7);
    grid.ChooseInEditor(0);
    EXPECT_EQ(grid.GetEditorText(), "a");
    // Opening this editor replaces the choice editor on the same row, which is why no choices are
    // left afterwards.
    ASSERT_TRUE(grid.OpenTextEditor(0, "x", "Min:0", "Max:1"));
    EXPECT_EQ(grid.GetEditor(), pfDesktopPropertyGrid::Editor::Text);
    EXPECT_TRUE(grid.GetEditorChoices().empty());
    grid.PressEditorKey(pfDK_ESCAPE);
    // Escape is reported but leaves the editor open, so the loss of focus is still reported for
    // row 0. It is CloseEditor that ends the editor, and it sends no event.
    grid.EditorLosesFocus();
    grid.CloseEditor();
    EXPECT_EQ(grid.GetEditorRow(), -1);
    // The grid has only row 0, so no editor opens.
    EXPECT_FALSE(grid.OpenTextEditor(3, "x"));
    grid.PressButton(0);
    using E = pfDesktopPropertyGrid::Event;
    const auto code = [](E what, int row, int value) {
        return std::to_string(static_cast<int>(what)) + ":" + std::to_string(row) + ":" + std::to_string(value);
    };
    EXPECT_EQ(events,
              (std::vector<std::string>{code(E::Click, 0, 1), code(E::EditorChoice, 0, 0), code(E::EditorEscape, 0, 0),
                                        code(E::EditorFocusLost, 0, 0), code(E::FileButton, 0, 0)}));
}

TEST_F(pfDesktopControlsTest, TheDestroyHandlerRunsWhenTheWindowGoes)
{
    bool gone = false;
    auto* box = new pfDesktopCheckBox(&m_Frame, 6);
    box->SetDestroyHandler([&]() { gone = true; });
    // The handler runs inside the delete, so gone has changed by the time the next line reads it.
    delete box;
    EXPECT_TRUE(gone);
}

TEST_F(pfDesktopControlsTest, ATrackBarTellsWhereAPersonLetsItGoWithinItsRange)
{
    pfDesktopTrackBar bar(&m_Frame, 4);
    EXPECT_EQ(bar.GetMinimum(), 0);
    EXPECT_EQ(bar.GetMaximum(), 100);
    std::vector<int32_t> released;
    bar.SetReleaseHandler([&](pfDesktopTrackBar&, int32_t position) { released.push_back(position); });
    // A position set by the program is held within 0 to 100 and is not reported.
    bar.SetPosition(140);
    EXPECT_EQ(bar.GetPosition(), 100);
    bar.Release(50);
    // The handler is told the corrected position: -3 arrives as 0.
    bar.Release(-3);
    EXPECT_EQ(released, (std::vector<int32_t>{50, 0}));
    bar.Enable(false);
    // A disabled bar neither moves nor reports, so the position stays at 0.
    bar.Release(70);
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_EQ(released.size(), 2u);
    EXPECT_FALSE(bar.SetRange(10, 5));
    // The position was 0, below the new minimum, so it is raised to 10. The reversed range before
    // it was refused.
    EXPECT_TRUE(bar.SetRange(10, 20));
    EXPECT_EQ(bar.GetPosition(), 10);
}

} // namespace
