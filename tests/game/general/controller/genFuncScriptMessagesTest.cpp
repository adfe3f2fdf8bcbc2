// Tests of the scripts' player messages, objectives box, game speed and end, city names and tutorial box: the
// natives run from compiled scripts on a module with the boxes' widgets, a game clock and a city.
#include "genFunctionsScript.h"
#include "genModuleChrono.h"
#include "genModuleScript.h"
#include "gmoGameState.h"
#include "gmoVictoryEndModule.h"
#include "lcDataHandlerL.h"
#include "ovwModuleConsole.h"
#include "ovwYesNoBoxModule.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simObjectifManager.h"
#include "simTimeModule.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Each character is converted to a char on its own, so only text that fits in a char compares
// truthfully. The texts these tests load are plain ASCII. The range is built from the length and
// doesn't look for a terminator.
std::string Narrow(const qkUniString& text)
{
    return std::string(text.c_str(), text.c_str() + text.GetLength());
}

// Each test gets a fresh fixture: its own widget manager, clock, script module and script runtime.
// A test loads texts, adds the extra widgets it needs, runs short scripts through Run, then reads
// the result from the widgets, the modules or the scripts' global variables.
class genFuncScriptMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qoRegisterWidgetCreators();
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        // NUMBER is itself a text whose content is the marker "<n>", and COUNT_TEXT holds that
        // marker twice. A replacement names the marker by its text id, so "NUMBER" with 5 turns
        // both "<n>" into 5.
        LoadTexts(u"#FIELD_ID NUMBER\r\n<n>\r\n#FIELD_ID COUNT_TEXT\r\nWe have <n> houses, <n> in all.\r\n"
                  u"#FIELD_ID WELCOME\r\nWelcome\r\n#FIELD_ID SECOND\r\nSecond\r\n#FIELD_ID GOAL\r\nBuild houses\r\n"
                  u"#FIELD_ID TOWN\r\nRockham\r\n#FIELD_ID OTHER\r\nother text\r\n");
        m_PauseBox = Add(qkNEW(0, qoWidget), "BOX_USERMESSAGE_PAUSE_BLACK");
        // Hidden at the start, so that a later visible box can only come from the code under test.
        m_PauseBox->SetVisible(false);
        m_PauseList = List("USERMESSAGE_PAUSE_LISTBOX1");
        m_MessageBox = Add(qkNEW(0, qoWidget), "BOX_USERMESSAGE_BLACK");
        m_MessageBox->SetVisible(false);
        m_MessageList = List("USERMESSAGE_LISTBOX1");
        m_Script.PostIgnite();
        // Mode 2 is the running speed the pausing tests expect back after a message; a pause reads
        // as mode 0.
        m_Clock.SetSpeed(2, true);
    }
    void TearDown() override { qscShutdown(); }

    // Returns the very pointer it was given, which is what makes the callers' casts back to the
    // derived widget type valid. No test deletes a widget after adding it.
    qoWidget* Add(qoWidget* widget, const char* name)
    {
        widget->SetName(name);
        m_Manager.AddWidget(widget);
        return widget;
    }
    qoWidgetListBox* List(const char* name)
    {
        auto* list = static_cast<qoWidgetListBox*>(Add(qkNEW(0, qoWidgetListBox), name));
        list->CreateParts();
        return list;
    }
    // Writes the body as a UTF-16 little-endian text file and loads it into the manager's table.
    // It can be called again within a test, which overwrites the same file. A failed ASSERT here
    // leaves this helper but not the calling test, which then goes on.
    void LoadTexts(const std::u16string& body)
    {
        // The temporary folder is made once per test; later calls reuse it.
        if (!m_Made)
        {
            m_Made = m_Temp.Make("scriptmessages");
            ASSERT_TRUE(m_Made);
        }
        const std::u16string text = u"#FILE_VERSION 3\r\n" + body;
        const std::string path = (m_Temp.Path() / "Game_uk.loc").string();
        // Binary mode matters: on Windows, text mode would put a 0x0D byte before each 0x0A byte
        // and so shift the two-byte characters after it.
        std::ofstream file(path, std::ios::binary);
        // The byte order mark of UTF-16 little-endian; the loop after it must therefore write the
        // low byte first, so 'W' (0x0057) goes out as 57 00.
        file << "\xFF\xFE";
        for (char16_t c : text)
            file << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
        // Closing flushes the stream, so the whole text is on disk before LoadFile opens the path.
        file.close();
        ASSERT_TRUE(m_Manager.GetTextTable().LoadFile(path.c_str()));
    }
    // Compiles the body as a function of its own and runs it once.
    void Run(const std::string& body, const std::string& globals = "")
    {
        // The counter gives a new function and file name for each call (Case1, Case2 and so on),
        // so the lookup by name below can't meet the body of an earlier call.
        const std::string name = "Case" + std::to_string(++m_Cases);
        // The globals go in front of the function so that its body can use them. A test passes
        // them once: they stay in the runtime, and later calls use them without declaring them
        // again.
        const std::string text = globals + "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    // Reads the variable's storage as an s32, so it doesn't suit an f32. An unknown name records a
    // failure and gives -1, a value no test expects, instead of reading storage at a negative
    // index.
    int32_t Global(const char* name) const
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -1;
    }
    static std::string Line(const qoWidgetListBox* list, int32_t index)
    {
        const qoWidgetListBoxLine* line = list->GetLine(index);
        if (line == nullptr || line->GetCell(0) == nullptr)
            return "<none>";
        return Narrow(line->GetCell(0)->GetText());
    }

    vhTempFolder m_Temp;
    bool m_Made = false;
    // Declared before the clock and the script module, and members are destroyed in reverse order,
    // so the manager and its widgets' table outlive both.
    qoWidgetManager m_Manager;
    genModuleChrono m_Clock{nullptr};
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Cases = 0;
    // The widget pointers are kept for the checks only; the fixture does not delete through them.
    qoWidget* m_PauseBox = nullptr;
    qoWidgetListBox* m_PauseList = nullptr;
    qoWidget* m_MessageBox = nullptr;
    qoWidgetListBox* m_MessageList = nullptr;
    genModuleScript m_Script{nullptr};
};

} // namespace

// A replacement serves the next message only (every occurrence of its text); the yes/no questions keep them.
TEST_F(genFuncScriptMessagesTest, ReplacementsServeTheNextMessageOnce)
{
    // The value's type decides its form: 5 stays "5", 2.5 gets two decimals as "2.50", and "TOWN"
    // is looked up as a text id and gives "Rockham". NOTHING_HERE has no text in the table, so the
    // message keeps its markers. The last row sends a message with no replacement.
    const struct
    {
        const char* m_Replace;
        const char* m_Shown;
    } rows[] = {
        {"ReplaceTxtInNextMsg(\"NUMBER\", 5);", "We have 5 houses, 5 in all."},
        {"ReplaceTxtInNextMsg(\"NUMBER\", 2.5);", "We have 2.50 houses, 2.50 in all."},
        {"ReplaceTxtInNextMsg(\"NUMBER\", \"TOWN\");", "We have Rockham houses, Rockham in all."},
        {"ReplaceTxtInNextMsg(\"NOTHING_HERE\", 7);", "We have <n> houses, <n> in all."},
        {"", "We have <n> houses, <n> in all."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Replace);
        Run(std::string(row.m_Replace) + " MessageUser(\"COUNT_TEXT\");");
        EXPECT_TRUE(m_MessageBox->IsVisible());
        EXPECT_EQ(Line(m_MessageList, 0), row.m_Shown);
        // The count is back to zero even in the NOTHING_HERE row: a replacement is used up by the
        // message whether or not it matched.
        EXPECT_EQ(m_Script.GetReplacementCount(), 0u);
        Run("MessageUser(\"COUNT_TEXT\");");
        EXPECT_EQ(Line(m_MessageList, 0), "We have <n> houses, <n> in all.");
    }
    // A question applies them and keeps them for the message after it.
    Run("ReplaceTxtInNextMsg(\"NUMBER\", 3);");
    // With true as the second argument the text is built with the replacement but the replacement
    // stays stored, as the count of 1 below shows; MessageUser then applies it and uses it up.
    EXPECT_EQ(Narrow(m_Script.BuildMessage(qkString("COUNT_TEXT"), true)), "We have 3 houses, 3 in all.");
    EXPECT_EQ(m_Script.GetReplacementCount(), 1u);
    Run("MessageUser(\"COUNT_TEXT\");");
    EXPECT_EQ(Line(m_MessageList, 0), "We have 3 houses, 3 in all.");
}

// Two pausing messages show in turn, each pausing the game and giving the speed back when closed.
TEST_F(genFuncScriptMessagesTest, PausingMessagesShowInTurnAndGiveTheSpeedBack)
{
    // The script calls only queue the messages: after both, the box is still hidden and the clock
    // still runs at mode 2. Showing them is left to ShowNextPauseMessage.
    Run("MessageUserPause(\"WELCOME\"); MessageUserPause(\"SECOND\");");
    EXPECT_FALSE(m_PauseBox->IsVisible());
    EXPECT_EQ(m_Script.GetPauseQueue().size(), 2u);
    EXPECT_EQ(m_Clock.GetSpeedMode(), 2);

    // Returns true when it has shown a message, and false while one is still open or when the
    // queue is empty; both false cases are checked below.
    EXPECT_TRUE(m_Script.ShowNextPauseMessage());
    EXPECT_TRUE(m_PauseBox->IsVisible());
    EXPECT_EQ(Line(m_PauseList, 0), "Welcome");
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    // The speed from before the pause is kept apart from the current mode, which is now 0; closing
    // the box restores it.
    EXPECT_EQ(m_Clock.GetSpeedBeforeMessage(), 2);
    // The second waits while the first shows.
    EXPECT_FALSE(m_Script.ShowNextPauseMessage());
    EXPECT_EQ(Line(m_PauseList, 0), "Welcome");

    m_Script.ClosePauseMessage();
    EXPECT_FALSE(m_PauseBox->IsVisible());
    EXPECT_EQ(m_Clock.GetSpeedMode(), 2);
    // The clock runs at 2 again between the messages, so the second pause also has 2 to give back,
    // not 0.
    EXPECT_TRUE(m_Script.ShowNextPauseMessage());
    EXPECT_EQ(Line(m_PauseList, 0), "Second");
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    m_Script.ClosePauseMessage();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 2);
    // Each box shown has been closed once, so the clock's count of pausing boxes is level again; a
    // leftover one would show here.
    EXPECT_EQ(m_Clock.GetPausingBoxCount(), 0);
    EXPECT_FALSE(m_Script.ShowNextPauseMessage());
    EXPECT_FALSE(m_Script.IsMessageBoxOpen());
}

// The waiting message is answered once the player closed it, and stays answered until the next one; a box
// hidden by the in-game screen's own button counts as closed.
TEST_F(genFuncScriptMessagesTest, AWaitingMessageIsAnsweredWhenClosed)
{
    const std::string globals = "s32 g_Answered;\n";
    // Unlike the queued messages, this one shows and pauses at once, without a call to
    // ShowNextPauseMessage.
    Run("ShowWaitMessageUserPause(\"WELCOME\"); g_Answered = IsPlayerHasAnsweredWaitMessageUserPause();", globals);
    EXPECT_EQ(Global("g_Answered"), 0);
    EXPECT_TRUE(m_PauseBox->IsVisible());
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    // The box is still visible here, so the note doesn't count as an answer and the script still
    // reads 0.
    m_Script.NotePauseBoxClosed();
    Run("g_Answered = IsPlayerHasAnsweredWaitMessageUserPause();");
    EXPECT_EQ(Global("g_Answered"), 0);

    // These steps stand for the in-game screen's button: the box is hidden and the clock's pause
    // released outside the script module, which learns of it from the note that follows.
    m_PauseBox->SetVisible(false);
    m_Clock.ClosePausingBox();
    m_Script.NotePauseBoxClosed();
    // Asked twice because reading must not use up the answer, unlike the yes/no question, which
    // reports its answer once.
    for (int i = 0; i < 2; ++i)
    {
        Run("g_Answered = IsPlayerHasAnsweredWaitMessageUserPause();");
        EXPECT_EQ(Global("g_Answered"), 1);
    }
    EXPECT_EQ(m_Clock.GetSpeedMode(), 2);
    // Showing another message takes the answer back to 0 within the same script.
    Run("ShowWaitMessageUserPause(\"SECOND\"); g_Answered = IsPlayerHasAnsweredWaitMessageUserPause();");
    EXPECT_EQ(Global("g_Answered"), 0);
}

// The free player box: its logo hidden without a picture; its scroll bar at 13 lines, not at 12; the validate
// box runs its function when validated.
TEST_F(genFuncScriptMessagesTest, TheFreePlayerBoxesShowTheirTextPictureAndScrollBar)
{
    qoWidget* box = Add(qkNEW(0, qoWidget), "BOX_FREEPLAYER_MSG");
    box->SetVisible(false);
    qoWidgetListBox* list = List("BOX_FREEPLAYER_MSG_LISTBOX1");
    qoWidget* logo = Add(qkNEW(0, qoWidget), "BOX_FREEPLAYER_MSG_LOGO");
    const struct
    {
        int32_t m_Lines;
        // The order matters: 12 comes after 13, so the bar must be hidden again once it has been
        // shown, and 30 after 1 must bring it back.
        bool m_Scroll;
    } rows[] = {{13, true}, {12, false}, {1, false}, {30, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Lines);
        std::u16string text = u"#FIELD_ID LONG\r\n";
        // Line breaks go between the lines and not after the last: two lines give "line\r\nline".
        // The break added when loading then ends the entry, so the count stays exact.
        for (int32_t line = 1; line <= row.m_Lines; ++line)
            text += (line > 1 ? u"\r\n" : u"") + std::u16string(u"line");
        LoadTexts(text + u"\r\n");
        Run("FreePlayerMessage(\"LONG\", \"\");");
        EXPECT_TRUE(box->IsVisible());
        EXPECT_FALSE(logo->IsVisible());
        // Equal to this row's count alone, so lines from the rows before must be gone.
        EXPECT_EQ(list->GetNbLines(), row.m_Lines);
        EXPECT_EQ(list->GetScrollBar()->IsVisible(), row.m_Scroll);
    }
    Run("CloseFreePlayerMessage();");
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(list->GetNbLines(), 0);

    Add(qkNEW(0, qoWidget), "BOX_FREEPLAYER_VALID_MSG");
    // OnValid is compiled in front of the calling function. The message stores just its name, and
    // the function runs later, when ValidateFreePlayerMessage is called.
    Run("FreePlayerValidMessage(\"WELCOME\", \"\", \"OnValid\");", "s32 g_Valid;\nvoid OnValid() { g_Valid = 1; }\n");
    EXPECT_EQ(m_Script.GetValidateFunction(), qkString("OnValid"));
    m_Script.ValidateFreePlayerMessage();
    EXPECT_EQ(Global("g_Valid"), 1);
}

// The yes/no answer is reported once; the answer reads no; the speed is back.
TEST_F(genFuncScriptMessagesTest, AYesNoAnswerIsReportedOnce)
{
    Add(qkNEW(0, qoWidget), "MS_BOXYESNO_BACK");
    List("MS_BOXYESNO_LISTBOX2");
    ovwYesNoBoxModule question(nullptr);
    ASSERT_TRUE(question.Ignite("ovwYesNoBoxModule"));
    const std::string globals = "s32 g_Answered;\ns32 g_Answer;\n";
    // The script asks before it shows the question, so 0 here means that nothing had been answered
    // yet.
    Run("g_Answered = IsPlayerHasAnsweredYesNo(); ShowPlayerYesNo(\"WELCOME\");", globals);
    EXPECT_EQ(Global("g_Answered"), 0);
    EXPECT_TRUE(question.IsOpen());
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    question.AnswerNo();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 2);
    // The first query after the answer gives 1, and the answer itself can still be read after it.
    // The next query gives 0, because the first one used up the report.
    Run("g_Answered = IsPlayerHasAnsweredYesNo(); g_Answer = GetPlayerYesNoAnswer();");
    EXPECT_EQ(Global("g_Answered"), 1);
    EXPECT_EQ(Global("g_Answer"), 0);
    Run("g_Answered = IsPlayerHasAnsweredYesNo();");
    EXPECT_EQ(Global("g_Answered"), 0);
    question.Shutdown();
}

// MsgPlayer shows its text as it is, a "%d" included; the escape flag is cleared and read.
TEST_F(genFuncScriptMessagesTest, MsgPlayerShowsItsTextLiterallyAndEscapeIsPolled)
{
    Add(qkNEW(0, qoWidget), "PLAYER_OUTPUT0");
    qoWidgetListBox* output = List("LISTBOX2");
    ovwModuleConsole console(nullptr);
    Run("MsgPlayer(\"%d of %s\");");
    EXPECT_EQ(Line(output, 0), "%d of %s");

    const std::string globals = "s32 g_Escape;\n";
    // The flag is set straight on the module, so no key event is needed. The first script reads it
    // as 1; the second clears it before reading and gets 0.
    m_Script.SetKeyPressed(true);
    Run("g_Escape = IsPlayerWantEscape();", globals);
    EXPECT_EQ(Global("g_Escape"), 1);
    Run("InitPlayerPossibleEscape(); g_Escape = IsPlayerWantEscape();");
    EXPECT_EQ(Global("g_Escape"), 0);
}

// The objectives box: lines 1 to 5 (others ignored), a success marks the button, the flags read back.
TEST_F(genFuncScriptMessagesTest, TheObjectiveLinesTakeTheirTextsAndMarks)
{
    qoWidgetListBox* first = List("BOX_OBJECTIVES_TEXT_IMPACT1");
    auto* button = static_cast<qoWidgetButton*>(Add(qkNEW(0, qoWidgetButton), "BOX_OBJECTIVES_VALIDATE_1"));
    const std::string globals = "s32 g_One;\ns32 g_Two;\ns32 g_Six;\n";
    Run("SetObjective(1, \"GOAL\"); SetObjective(6, \"GOAL\"); SetObjective(0, \"GOAL\");", globals);
    EXPECT_EQ(Line(first, 0), "Build houses");
    EXPECT_EQ(m_Script.GetObjectiveText(0), qkString("GOAL"));
    EXPECT_EQ(button->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
    Run("SetObjective(1, \"OTHER\");");
    // A second text for the same line is added below the first instead of replacing it.
    EXPECT_EQ(first->GetNbLines(), 2);
    EXPECT_EQ(Line(first, 1), "other text");
    Run("SetObjective(1, \"\");");
    EXPECT_EQ(first->GetNbLines(), 0);

    Run("SetObjectiveSucceed(1); SetObjectiveFailed(2); SetObjectiveSucceed(6);"
        "g_One = IsObjectiveSucceed(1); g_Two = IsObjectiveSucceed(2); g_Six = IsObjectiveSucceed(6);");
    EXPECT_EQ(Global("g_One"), 1);
    EXPECT_EQ(Global("g_Two"), 0);
    EXPECT_EQ(Global("g_Six"), 0);
    EXPECT_EQ(button->GetButtonState(), E_QO_BUTTON_STATE_CHECKED);
    EXPECT_TRUE(m_Script.IsObjectiveFailed(1));
    // A failure after a success takes the success away and clears the button's mark.
    Run("SetObjectiveFailed(1); g_One = IsObjectiveSucceed(1);");
    EXPECT_EQ(Global("g_One"), 0);
    EXPECT_EQ(button->GetButtonState(), E_QO_BUTTON_STATE_UNCHECKED);
    // Init after a success leaves the line neither succeeded nor failed, even though it had failed
    // just before.
    Run("SetObjectiveSucceed(1); SetObjectiveInit(1); g_One = IsObjectiveSucceed(1);");
    EXPECT_EQ(Global("g_One"), 0);
    EXPECT_FALSE(m_Script.IsObjectiveFailed(0));
}

// Victory and defeat keep the speed for the end screen, pause and show it (state 7) with the outcome.
TEST_F(genFuncScriptMessagesTest, VictoryAndDefeatPauseAndShowTheEndScreen)
{
    const struct
    {
        const char* m_Call;
        bool m_Won;
        int32_t m_Medal;
    } rows[] = {{"PlayerDefeat(\"LOST\", 0);", false, 0}, {"PlayerVictory(\"WON\", 2);", true, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Call);
        gmoVictoryEndModule screen(nullptr);
        // Set again for each row, since the row before leaves the state at 7 and the check below
        // would then prove nothing.
        SetGameState(13);
        // A speed other than the fixture's 2, so that the 3 read back below must come from this
        // row.
        m_Clock.SetSpeed(3, true);
        Run(row.m_Call);
        EXPECT_EQ(g_GameState, 7);
        EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
        EXPECT_EQ(m_Clock.GetSpeedBeforeMessage(), 3);
        EXPECT_EQ(screen.IsWon(), row.m_Won);
        EXPECT_EQ(screen.GetMedal(), row.m_Medal);
        m_Clock.ClosePausingBox();
        EXPECT_EQ(m_Clock.GetSpeedMode(), 3);
    }
    // The game state is global and outlives the test, so it isn't left at 7 for the tests that
    // follow.
    SetGameState(13);
}

// SetGameSpeed changes the clock (not forced); the city's names and mission; the tutorial-end flag.
TEST_F(genFuncScriptMessagesTest, SpeedCityNamesMissionAndTutorialEnd)
{
    Run("SetGameSpeed(0);");
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    Run("SetGameSpeed(30);");
    EXPECT_EQ(m_Clock.GetSpeedMode(), 30);

    simCity city;
    // The city's name is looked up as a text id, so "TOWN" becomes "Rockham", while the history
    // and title keys are stored as the ids themselves. ForceCityName also locks the name against
    // editing; SetCityName below unlocks it.
    Run("ForceCityName(\"TOWN\"); SetMissionID(4, 9); SetKeyHistory(\"HIST\"); SetKeyTitle(\"TITLE\");");
    EXPECT_EQ(Narrow(city.cityName), "Rockham");
    EXPECT_FALSE(city.cityNameEditable);
    EXPECT_EQ(city.MisionID, 4);
    EXPECT_EQ(city.SubMisionID, 9);
    EXPECT_EQ(city.KeyHistory, qkString("HIST"));
    EXPECT_EQ(city.KeyTitle, qkString("TITLE"));
    Run("SetCityName(\"OTHER\");");
    EXPECT_EQ(Narrow(city.cityName), "other text");
    EXPECT_TRUE(city.cityNameEditable);

    qoWidget* tutorial = Add(qkNEW(0, qoWidget), "BOXTUTORIAL_BACK");
    tutorial->SetVisible(false);
    qoWidget* back = Add(qkNEW(0, qoWidget), "BOXTUTORIAL_RETURN");
    // The return widget shows while the tutorial isn't ended and is hidden once it is; the box
    // itself shows here.
    Run("SetTutorialEnd(0); ShowTutorialBox();");
    EXPECT_TRUE(tutorial->IsVisible());
    EXPECT_TRUE(back->IsVisible());
    EXPECT_FALSE(simCity::IsTutorialEnded());
    Run("SetTutorialEnd(1); ShowTutorialBox();");
    EXPECT_FALSE(back->IsVisible());
    EXPECT_TRUE(simCity::IsTutorialEnded());
    // The flag is static and outlives this city, so it is put back for later tests.
    simCity::SetTutorialEnded(false);
}

// The city's natives bound to the game functions: an objective's result at start, a victory level cut toward
// zero, a month outside the year taken as January.
TEST_F(genFuncScriptMessagesTest, TheCitysObjectiveAndCalendarFunctionsAnswerThroughTheGameTable)
{
    simCity city;
    ASSERT_NE(city.GetObjectives(), nullptr);
    const std::string globals = "f32 g_Result;\nf32 g_Outside;\nvoid Won() {}\n";
    Run("ClearObjectifs(); g_Result = GetObjectifResult(0, 0); g_Outside = GetObjectifResult(3, 0);"
        "CallObjectifVictory(1.9, \"Won\");",
        globals);
    // Read by hand because these are f32 variables: Global would take the bits of 4.0 as an
    // integer and give 1082130432.
    const int32_t result = m_Runtime->m_Globals.FindGlobal("g_Result");
    const int32_t outside = m_Runtime->m_Globals.FindGlobal("g_Outside");
    ASSERT_GE(result, 0);
    ASSERT_GE(outside, 0);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(m_Runtime->m_Globals.GetStorage(result)), 4.0f);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(m_Runtime->m_Globals.GetStorage(outside)), 4.0f);
    // The level 1.9 is cut to 1, so the function is stored at index 1 and index 0 stays unset.
    EXPECT_EQ(city.GetObjectives()->GetCall(true, 1).m_FunctionName, qkString("Won"));
    EXPECT_EQ(city.GetObjectives()->GetCall(true, 1).m_Set, 1);
    EXPECT_EQ(city.GetObjectives()->GetCall(true, 0).m_Set, 0);

    simTimeModule calendar(nullptr);
    const struct
    {
        int32_t m_Month;
        // Scripts count months from 1 and the calendar stores them from 0: 12 becomes 11 and 3
        // becomes 2. Both 13 and 0 fall outside the year and are stored as 0.
        int32_t m_Stored;
    } rows[] = {{13, 0}, {0, 0}, {12, 11}, {3, 2}};
    for (const auto& row : rows)
    {
        Run("SetMonthYear(" + std::to_string(row.m_Month) + ", 7);");
        EXPECT_EQ(calendar.GetMonth(), row.m_Stored) << row.m_Month;
    }
}
