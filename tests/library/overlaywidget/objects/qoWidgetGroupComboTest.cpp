// Tests of the group's radio rule and of the combo box: its parts, their layout, opening, closing and choosing a
// line, and its keys.
#include "../qoOverlayDrawFixture.h"
#include "qoControlTestSupport.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetButton.h"
#include "qoWidgetComboBox.h"
#include "qoWidgetCreators.h"
#include "qoWidgetEditText.h"
#include "qoWidgetGroup.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class qoWidgetGroupComboTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        // The manager reads its time from m_Clock, so in these tests time advances only where
        // Click moves it.
        m_Widgets->SetClock(&m_Clock);
    }
    // Init drops the widgets of an earlier load, which lets one test load several definitions that
    // use the same names.
    void Load(const std::string& text)
    {
        m_Widgets->Init(1024, 768);
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("g.ini", text).c_str()));
    }
    // Clicks at screen coordinates. The move gets its own processed frame before the press, and
    // another frame follows the release, so the callers check a state that has been through
    // Process.
    void Click(int32_t x, int32_t y)
    {
        m_Widgets->OnMouseMove(x, y);
        m_Clock.m_Now += 20;
        m_Widgets->Process();
        m_Widgets->OnButtonDown(0);
        m_Widgets->OnButtonUp(0);
        m_Clock.m_Now += 20;
        m_Widgets->Process();
    }
    // The result of the cast is used without a null check, so the name must belong to a loaded
    // button. In the checks below, 1 is a released switch and 2 a pushed one.
    int32_t State(const char* name)
    {
        return dynamic_cast<qoWidgetButton*>(m_Widgets->FindWidget(name))->GetButtonState();
    }
    qoStepClock m_Clock;
};

// Button positions are relative to the group, which starts at x 100. With a step of 60 and a width
// of 50, R0 covers 100 to 150, R1 160 to 210 and R2 220 to 270, so the clicks at x 120 and 180 hit
// R0 and R1.
std::string GroupText(bool noEmpty)
{
    std::string text = "[G]\nTYPE = GROUP\nPARENT = ROOT\nSIZE = 100 100 200 20\nVISIBLE = 1\nENABLE = 1\n";
    if (noEmpty)
        text += "GB_NO_EMPTY_SELECTION = 1\n";
    for (int i = 0; i < 3; ++i)
        text += "[R" + std::to_string(i) + "]\nTYPE = BUTTON\nPARENT = G\nSIZE = " + std::to_string(60 * i) +
                " 0 50 20\nVISIBLE = 1\nENABLE = 1\nBTN_SUB_TYPE = SWITCH\n";
    return text;
}

} // namespace

TEST_F(qoWidgetGroupComboTest, RadioRuleWithAndWithoutNoEmptySelection)
{
    // Clicking the pushed button again releases it (1) in a plain group, while a group that allows
    // no empty selection keeps it pushed (2).
    const struct
    {
        bool m_NoEmpty;
        int32_t m_AfterSecondClick;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto& c : cases)
    {
        Load(GroupText(c.m_NoEmpty));
        auto* group = dynamic_cast<qoWidgetGroup*>(m_Widgets->FindWidget("G"));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->IsNoEmptySelection(), c.m_NoEmpty);
        Click(120, 110);
        EXPECT_EQ(State("R0"), 2);
        Click(180, 110);
        EXPECT_EQ(State("R0"), 1) << "another button releases the rest";
        EXPECT_EQ(State("R1"), 2);
        EXPECT_EQ(State("R2"), 1);
        // A click on the only pushed button.
        Click(180, 110);
        EXPECT_EQ(State("R1"), c.m_AfterSecondClick) << c.m_NoEmpty;
        EXPECT_EQ(State("R0"), 1);
        qoDefinitionLineWriter writer;
        group->SaveDefinition(writer);
        // The key must be the first thing written when the rule is on, and must not be there when
        // it is off.
        EXPECT_EQ(std::string(writer.GetText().c_str()).find("GB_NO_EMPTY_SELECTION = 1\n") == 0, c.m_NoEmpty);
    }
}

TEST_F(qoWidgetGroupComboTest, ComboOpensClosesAndChoosesALine)
{
    // The height of 120 in SIZE is that of the open combo. Closed, it shrinks to
    // CB_REDUCED_HEIGHT, and the list gets the difference, 120 - 20 = 100.
    Load("[C]\nTYPE = COMBO\nPARENT = ROOT\nSIZE = 100 100 150 120\nVISIBLE = 1\nENABLE = 1\n"
         "CB_REDUCED_HEIGHT = 20\nCB_VSCROLL_WIDTH = 16\nCB_LB_LINE_HEIGHT = 10\n");
    auto* combo = dynamic_cast<qoWidgetComboBox*>(m_Widgets->FindWidget("C"));
    ASSERT_NE(combo, nullptr);
    qoWidgetListBox* list = combo->GetListBox();
    qoWidgetEditText* edit = combo->GetEditBox();
    ASSERT_TRUE(list != nullptr && edit != nullptr && combo->GetButton() != nullptr);
    EXPECT_STREQ(list->GetName().c_str(), "CbLb");
    EXPECT_STREQ(edit->GetName().c_str(), "CbEdit");
    EXPECT_STREQ(combo->GetButton()->GetName().c_str(), "CbBtnDeploy");
    EXPECT_TRUE(edit->IsVisible());
    // The edit part is shown but disabled: it displays the chosen line's text.
    EXPECT_FALSE(edit->IsEnabled());
    EXPECT_EQ(list->GetLineHeight(), 10.0f);
    EXPECT_EQ(list->GetScrollBarWidth(), 16);
    // Closed: 20 high, the list hidden; the parts in their places.
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetHeight(), 20.0f);
    EXPECT_FALSE(list->IsVisible());
    // The button takes the scroll bar width at the right edge, 100 + 150 - 16 = 234, and the edit
    // box the remaining 150 - 16 = 134. The list starts below the closed part, at 100 + 20 = 120.
    EXPECT_EQ(combo->GetButton()->GetX(), 234.0f);
    EXPECT_EQ(combo->GetButton()->GetWidth(), 16.0f);
    EXPECT_EQ(edit->GetWidth(), 134.0f);
    EXPECT_EQ(list->GetY(), 120.0f);
    EXPECT_EQ(list->GetHeight(), 100.0f);
    for (const char16_t* text : {u"first", u"", u"third"})
        list->AddLine()->SetCellText(0, qkUniString(text));
    // The button opens it: 120 high.
    Click(240, 110);
    EXPECT_TRUE(combo->IsOpen());
    EXPECT_EQ(combo->GetHeight(), 120.0f);
    EXPECT_TRUE(list->IsVisible());
    // A line of the list closes it and shows the line's first cell.
    Click(150, 145);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(list->GetSelectedLine(), 2);
    EXPECT_EQ(std::u16string(edit->GetText().c_str()), u"third");
    // A line whose first cell has no text closes the list and leaves the edit box.
    Click(240, 110);
    Click(150, 135);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(list->GetSelectedLine(), 1);
    EXPECT_EQ(std::u16string(edit->GetText().c_str()), u"third");
    // The edit part and the list part write nothing; the combo writes its keys and its open height.
    qoDefinitionLineWriter parts;
    edit->SaveDefinition(parts);
    list->SaveDefinition(parts);
    EXPECT_TRUE(parts.GetText().IsEmpty());
    qoDefinitionLineWriter writer;
    combo->SaveDefinition(writer);
    const std::string written = writer.GetText().c_str();
    EXPECT_EQ(written.rfind("CB_REDUCED_HEIGHT = 20\nCB_VSCROLL_WIDTH = 16\nCB_LB_LINE_HEIGHT = 10\n", 0), 0u)
        << written;
    // The combo is closed while it is saved, yet it must write its open height of 120. Writing the
    // current 20 would lose the list's height on the next load.
    EXPECT_NE(written.find("100 100 150 120"), std::string::npos) << written;
    // Saving must not leave the combo at its open height.
    EXPECT_EQ(combo->GetHeight(), 20.0f);
}
