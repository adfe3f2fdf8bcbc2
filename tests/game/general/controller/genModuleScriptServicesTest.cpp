// Tests of the script module's services: the timed calls and their saved form, the tutorial blink's stop on a
// button and on another widget, the objective list, the script palette's selection and the pausing box's
// scroll bar.
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "genScriptTimedCall.h"
#include "lcDataHandlerL.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Drives a module script against a widget manager filled with bare, named widgets, then checks the
// results on those widgets and through the module's getters. SetUp adds the widgets first and runs
// PostIgnite last, so each test starts with the blink frame already known to the module. The timed
// call's saved form needs neither widgets nor module, so it is tested without this fixture,
// through a binary stream written and read back in memory.
class genModuleScriptServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Blink = Add(qkNEW(0, qoWidget), "TUTORIAL_BLINK");
        m_Panel = Add(qkNEW(0, qoWidget), "PANEL_TARGET");
        m_Button = static_cast<qoWidgetButton*>(Add(qkNEW(0, qoWidgetButton), "BUTTON_TARGET"));
        m_List = static_cast<qoWidgetListBox*>(Add(qkNEW(0, qoWidgetListBox), "OBJECTIVES"));
        // Must follow the Add calls: the blink test expects the module to hold the TUTORIAL_BLINK
        // widget with no further setup.
        m_Script.PostIgnite();
    }
    // Hands back the pointer it was given, so SetUp can name, register and cast a new widget in
    // one expression.
    qoWidget* Add(qoWidget* widget, const char* name)
    {
        widget->SetName(name);
        m_Manager.AddWidget(widget);
        return widget;
    }
    std::string Line(int32_t index) const
    {
        const qoWidgetListBoxLine* line = m_List->GetLine(index);
        if (line == nullptr || line->GetCell(0) == nullptr)
            return "<none>";
        const qkUniString& text = line->GetCell(0)->GetText();
        return std::string(text.c_str(), text.c_str() + text.GetLength());
    }

    // Declared before the module, so it is built first and destroyed after it.
    qoWidgetManager m_Manager;
    qoWidget* m_Blink = nullptr;
    qoWidget* m_Panel = nullptr;
    qoWidgetButton* m_Button = nullptr;
    qoWidgetListBox* m_List = nullptr;
    genModuleScript m_Script{nullptr};
};

TEST_F(genModuleScriptServicesTest, StoppingAllFunctionsFreesEveryCallAndCountsTheClear)
{
    genScriptTimedCall call;
    call.m_FunctionName = "Every2s";
    call.m_Period = 2000;
    m_Script.AddTimedCall(call);
    call.m_FunctionName = "Every3Frames";
    // The call object is reused, so this second call still carries the period of 2000 beside its
    // frame period of 3.
    call.m_FramePeriod = call.m_FrameCounter = 3;
    m_Script.AddTimedCall(call);
    ASSERT_EQ(m_Script.GetTimedCalls().size(), 2u);
    EXPECT_STREQ(m_Script.GetTimedCalls()[1].m_FunctionName.c_str(), "Every3Frames");
    const uint32_t clears = m_Script.GetTimedCallClearCount();
    m_Script.StopAllFunctions();
    EXPECT_TRUE(m_Script.GetTimedCalls().empty());
    EXPECT_EQ(m_Script.GetTimedCallClearCount(), clears + 1);
    // The list is already empty here, yet the clear is still counted.
    m_Script.ClearTimedCalls();
    EXPECT_EQ(m_Script.GetTimedCallClearCount(), clears + 2);
}

// The saved form: due time, period, frame counter, frame period, name; the flag byte is not saved, and a
// stream that ends inside a call is told.
TEST(genScriptTimedCallTest, TheSavedFormReadsBackAndACutStreamFails)
{
    genScriptTimedCall call;
    // Needs more than 32 bits, so a due time cut to 32 bits would not compare equal below.
    call.m_DueTime = 0x123456789LL;
    call.m_Period = 2000;
    call.m_FrameCounter = -7;
    call.m_FramePeriod = 3;
    call.m_FunctionName = "Tick";
    call.m_Counting = 0;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(call.Serialize(out));
    const uint32_t length = out.GetLength();
    // 33 bytes in all; the name takes the last nine, five more than the letters of "Tick".
    EXPECT_EQ(length, 8u + 8u + 4u + 4u + 4u + 5u);
    // Of 33 bytes, 32 cuts the end of the name, 20 stops exactly after the frame counter (8 + 8 +
    // 4), and 3 stops inside the due time.
    for (uint32_t keep : {length, length - 1, 20u, 3u})
    {
        SCOPED_TRACE(keep);
        qkStreamBin in;
        ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), keep));
        in.SetMode(qkSTREAM_MODE_READ);
        genScriptTimedCall back;
        EXPECT_EQ(back.Serialize(in), keep == length);
        if (keep != length)
            continue;
        EXPECT_EQ(back.m_DueTime, call.m_DueTime);
        EXPECT_EQ(back.m_Period, call.m_Period);
        EXPECT_EQ(back.m_FrameCounter, call.m_FrameCounter);
        EXPECT_EQ(back.m_FramePeriod, call.m_FramePeriod);
        EXPECT_STREQ(back.m_FunctionName.c_str(), "Tick");
        // The call was written with 0, so the 1 is the new object's own value, untouched by
        // reading.
        EXPECT_EQ(back.m_Counting, 1);
    }
}

TEST_F(genModuleScriptServicesTest, StoppingTheBlinkUnpushesAButtonOrHidesTheBlinkFrame)
{
    ASSERT_EQ(m_Script.GetTutorialBlinkWidget(), m_Blink);
    m_Button->SetButtonState(E_QO_BUTTON_STATE_CHECKED);
    m_Blink->SetVisible(true);
    m_Script.StartTutorialBlink(m_Button);
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), m_Button);
    m_Script.StopTutorialBlink();
    EXPECT_EQ(m_Button->GetButtonState(), int32_t(E_QO_BUTTON_STATE_UNCHECKED));
    // With a button as target, the stop leaves the frame's visibility alone.
    EXPECT_TRUE(m_Blink->IsVisible());
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr);
    EXPECT_EQ(m_Script.GetTutorialBlinkToggleTime(), 0);
    EXPECT_TRUE(m_Script.GetTutorialBlinkPhase());

    // The frame is still visible from the button case, so the check below sees a real change.
    m_Script.StartTutorialBlink(m_Panel);
    m_Script.StopTutorialBlink();
    EXPECT_FALSE(m_Blink->IsVisible());
    EXPECT_EQ(m_Script.GetTutorialBlinkTarget(), nullptr);
    // Without a target a stop changes nothing.
    m_Blink->SetVisible(true);
    m_Script.StopTutorialBlink();
    EXPECT_TRUE(m_Blink->IsVisible());
}

TEST_F(genModuleScriptServicesTest, TheObjectiveListHoldsOneLocalisedLinePerObjectiveWithAText)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("genModuleScriptServicesTest"));
    const std::string path = (folder.Path() / "Objectives_uk.loc").string();
    {
        std::ofstream file(path, std::ios::binary);
        // The byte order mark of little-endian UTF-16; the loop below therefore writes each
        // character's low byte first.
        file << "\xFF\xFE";
        const std::u16string text = u"#FILE_VERSION 3\r\n#FIELD_ID OBJ_POP\r\nReach 500 people\r\n#FIELD_ID "
                                    u"OBJ_POP_WHY\r\n(the mayor asks)\r\n#FIELD_ID OBJ_GOLD\r\nSave 1000 gold\r\n";
        for (char16_t c : text)
            file << char(c & 0xFF) << char(c >> 8);
    }
    ASSERT_TRUE(m_Manager.GetTextTable().LoadFile(path.c_str()));
    // Must be gone after the fill, or the count of two lines below fails.
    m_List->InsertText(qkUniString(u"stale line"));
    m_Script.SetObjectiveText(0, qkString("OBJ_POP"), qkString("OBJ_POP_WHY"));
    m_Script.SetObjectiveText(2, qkString("OBJ_GOLD"), qkString());
    // Outside the five objectives nothing is kept.
    m_Script.SetObjectiveText(5, qkString("OBJ_GOLD"), qkString());
    m_Script.SetObjectiveText(-1, qkString("OBJ_GOLD"), qkString());
    m_Script.FillObjectiveList(*m_List);
    ASSERT_EQ(m_List->GetNbLines(), 2);
    EXPECT_EQ(Line(0), "Reach 500 people (the mayor asks)");
    EXPECT_EQ(Line(1), "Save 1000 gold");
}

TEST_F(genModuleScriptServicesTest, ThePaletteSelectionIsKept)
{
    EXPECT_EQ(m_Script.GetEditorSelection(), -1);
    m_Script.SetEditorSelection(3);
    EXPECT_EQ(m_Script.GetEditorSelection(), 3);
}

} // namespace

// The pausing box's list shows its scroll bar only for a message of more lines than the box holds (16).
TEST_F(genModuleScriptServicesTest, ThePausingBoxShowsItsScrollBarOnlyForMoreThanSixteenLines)
{
    qoRegisterWidgetCreators();
    // Added after SetUp ran PostIgnite, so the module has to find this list later than that.
    auto* list = static_cast<qoWidgetListBox*>(Add(qkNEW(0, qoWidgetListBox), "USERMESSAGE_PAUSE_LISTBOX1"));
    list->CreateParts();
    ASSERT_NE(list->GetScrollBar(), nullptr);
    const struct
    {
        int32_t m_Lines;
        bool m_Shown;
    } rows[] = {{17, true}, {1, false}, {16, false}, {17, true}, {40, true}, {15, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Lines);
        std::string text = "line 1";
        // Starts at 2 and puts the break before each line, so no break trails: 17 lines hold 16
        // breaks, and one line holds none.
        for (int32_t line = 2; line <= row.m_Lines; ++line)
            text += "\nline " + std::to_string(line);
        m_Script.ShowPauseMessage(qkString(text.c_str()));
        EXPECT_EQ(list->GetNbLines(), row.m_Lines);
        EXPECT_EQ(list->GetScrollBar()->IsVisible(), row.m_Shown);
    }
}
