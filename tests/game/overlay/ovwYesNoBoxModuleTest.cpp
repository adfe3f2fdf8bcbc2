// Tests of the yes/no question box on a small overlay loaded by the controller's own manager: the box, its text
// list and its scroll bar, the answers by the buttons, the clock it pauses and gives back, the black pausing
// screen and the main interface's toggle, and the pause box hidden under a question.
#include "ovwYesNoBoxModule.h"
#include "ovwOverlayWidgetController.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdGameModeHooks.h"
#include "wdNetworkSession.h"

#include "genModuleChrono.h"
#include "qkUniString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

int s_YesRuns = 0;
int s_NoRuns = 0;

class ovwYesNoBoxModuleTest : public vhHooksTest
{
protected:
    ovwYesNoBoxModuleTest()
    {
        EXPECT_TRUE(m_Folder.Make("ovwYesNoBox"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[BOX_PAUSE]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 900 700 10 10\n"
               "[SAUVEGARDE_ECRAN_BLACK]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 900 720 10 10\n"
               "[BOX_USERMESSAGE_PAUSE_BLACK]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 1024 768\n"
               "[BUT_NP_TOGGLEMAININTERFACE]\nTYPE = BUTTON\nPARENT = ROOT\nSIZE = 0 740 20 20\nVISIBLE = 1\n"
               "[MS_BOXYESNO_BACK]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 312 284 400 200\n"
               "[MS_BOXYESNO_LISTBOX2]\nTYPE = LIST\nPARENT = MS_BOXYESNO_BACK\nSIZE = 10 10 380 100\n"
               "LB_VSCROLL_WIDTH = 16\nLB_LINE_HEIGHT = 20\nLB_NB_COLUMNS = 1\n"
               "[MS_BOXYESNO_BUTTON_YES]\nTYPE = BUTTON\nPARENT = MS_BOXYESNO_BACK\nSIZE = 50 150 100 30\n"
               "[MS_BOXYESNO_BUTTON_NO]\nTYPE = BUTTON\nPARENT = MS_BOXYESNO_BACK\nSIZE = 250 150 100 30\n";
        // The box's widgets are of the kinds the widget library makes (lists, buttons, scroll bars).
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        wdGetGameModeHooks().m_GetUserMessageStamp = [] { return int64_t(-1); };
        m_Box = m_Controller->GetYesNoBox();
        s_YesRuns = s_NoRuns = 0;
    }
    ~ovwYesNoBoxModuleTest() override
    {
        wdSetNetworkSession(false);
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
    }
    qoWidget* Find(const char* name) const { return m_Controller->GetManager()->FindWidget(qkString(name)); }
    // A release of the button, as the widget's own callback gets it.
    void Release(const char* name) const
    {
        qoWidget* button = Find(name);
        ASSERT_NE(button, nullptr);
        const qoWidgetCallbacks* table = button->CreateCallbackTable();
        ASSERT_NE(table->m_OnButtonDown, nullptr);
        ASSERT_NE(table->m_OnButtonUp, nullptr);
        EXPECT_TRUE(table->m_OnButtonDown(button, 0, nullptr));
        table->m_OnButtonUp(button, 0, nullptr);
    }

    vhTempFolder m_Folder;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwYesNoBoxModule* m_Box = nullptr;
    genModuleChrono m_Clock{nullptr};
};

} // namespace

TEST_F(ovwYesNoBoxModuleTest, AQuestionPausesTheGameAndItsAnswerGivesTheSpeedBack)
{
    ASSERT_NE(m_Box, nullptr);
    ASSERT_NE(m_Box->GetBox(), nullptr);
    EXPECT_EQ(ovwYesNoBoxModule::Get(), m_Box);
    const struct
    {
        const char* m_Button;
        uint8_t m_Answer;
    } answers[] = {{"MS_BOXYESNO_BUTTON_YES", 1}, {"MS_BOXYESNO_BUTTON_NO", 0}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.m_Button);
        m_Clock.SetSpeed(2, true);
        m_Box->Ask(qkUniString(u"Demolish the town hall?"));
        EXPECT_TRUE(m_Box->IsOpen());
        EXPECT_FALSE(m_Box->IsAnswered());
        EXPECT_TRUE(m_Box->GetBox()->IsVisible());
        EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
        EXPECT_FALSE(Find("BUT_NP_TOGGLEMAININTERFACE")->IsVisible());
        // The pause box stays hidden under the question.
        m_Controller->Process();
        EXPECT_FALSE(ovwOverlayWidgetController::GetPauseBox()->IsVisible());
        Release(answer.m_Button);
        EXPECT_FALSE(m_Box->IsOpen());
        EXPECT_TRUE(m_Box->IsAnswered());
        EXPECT_EQ(m_Box->GetAnswer(), answer.m_Answer);
        EXPECT_FALSE(m_Box->GetBox()->IsVisible());
        EXPECT_EQ(m_Clock.GetSpeedMode(), 2);
        EXPECT_TRUE(Find("BUT_NP_TOGGLEMAININTERFACE")->IsVisible());
    }
}

// A second question while the first is open keeps the first speed to give back (a saved pause would leave the
// game paused), and so does a question over a pausing box already open; closing twice changes nothing.
TEST_F(ovwYesNoBoxModuleTest, ASecondQuestionGivesBackTheFirstSpeed)
{
    m_Clock.SetSpeed(3, true);
    m_Box->Ask(qkUniString(u"First?"));
    m_Box->Ask(qkUniString(u"Second?"));
    m_Box->AnswerYes();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 3);
    m_Box->Close();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 3);

    m_Clock.OpenPausingBox();
    m_Box->Ask(qkUniString(u"Over a message?"));
    m_Box->AnswerNo();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0) << "the message still pauses the game";
    m_Clock.ClosePausingBox();
    EXPECT_EQ(m_Clock.GetSpeedMode(), 3);
}

TEST_F(ovwYesNoBoxModuleTest, TheScrollBarShowsForMoreThanFourLines)
{
    auto* list = dynamic_cast<qoWidgetListBox*>(Find("MS_BOXYESNO_LISTBOX2"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    const struct
    {
        const char16_t* m_Text;
        int32_t m_Lines;
        bool m_ScrollBar;
    } cases[] = {
        {u"One", 1, false},
        {u"1\n2\n3\n4", 4, false},
        {u"1\n2\n3\n4\n5", 5, true},
    };
    for (const auto& c : cases)
    {
        m_Box->Ask(qkUniString(c.m_Text));
        SCOPED_TRACE(c.m_Lines);
        EXPECT_EQ(list->GetNbLines(), c.m_Lines);
        EXPECT_EQ(list->GetScrollBar()->IsVisible(), c.m_ScrollBar);
        m_Box->Close();
    }
}

// The game's question runs the answer's action after the box closed, leaving the script flags alone; in a
// network game it does not pause the clock. The black pausing screen shown under a question comes back.
TEST_F(ovwYesNoBoxModuleTest, TheGamesQuestionRunsItsActionsAndPausesOnlyAlone)
{
    auto yes = [] { ++s_YesRuns; };
    auto no = [] { ++s_NoRuns; };
    m_Clock.SetSpeed(1, true);
    m_Box->AskWithActions(qkUniString(u"Place the road?"), yes, no);
    EXPECT_EQ(m_Clock.GetSpeedMode(), 0);
    Release("MS_BOXYESNO_BUTTON_YES");
    EXPECT_EQ(s_YesRuns, 1);
    EXPECT_EQ(s_NoRuns, 0);
    EXPECT_FALSE(m_Box->IsOpen());
    EXPECT_EQ(m_Clock.GetSpeedMode(), 1);

    wdSetNetworkSession(true);
    m_Box->AskWithActions(qkUniString(u"Place the road?"), yes, no);
    EXPECT_EQ(m_Clock.GetSpeedMode(), 1);
    Release("MS_BOXYESNO_BUTTON_NO");
    EXPECT_EQ(s_NoRuns, 1);
    EXPECT_EQ(m_Clock.GetSpeedMode(), 1);
    wdSetNetworkSession(false);

    qoWidget* black = Find("BOX_USERMESSAGE_PAUSE_BLACK");
    black->SetVisible(true);
    m_Box->Ask(qkUniString(u"Quit?"));
    black->SetVisible(false);
    m_Box->AnswerNo();
    EXPECT_TRUE(black->IsVisible());
}
