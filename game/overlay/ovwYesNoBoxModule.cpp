// ovwYesNoBoxModule: the question box's widgets, its questions and answers, and the clock it pauses.
#include "ovwYesNoBoxModule.h"

#include "genModuleChrono.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"
#include "wdNetworkSession.h"

namespace {

// Shows one shared box for two kinds of question: Ask leaves its answer in flags to be polled,
// while AskWithActions has the buttons run stored functions. Both pass through Open, which sets
// the button handlers, fills the box and may pause the clock, and both end in Close, which undoes
// this. The handlers are plain functions, so they reach the module through the pointer below.
// Ignite must have found the widgets first, since missing ones are skipped.
ovwYesNoBoxModule* s_Instance = nullptr;
// The stored actions of the game's question.
ovwYesNoBoxModule::Action s_YesAction = nullptr;
// Both actions stay stored after an answer, until the next AskWithActions or Shutdown. Ask
// installs other handlers, so they do not run for its questions.
ovwYesNoBoxModule::Action s_NoAction = nullptr;
// Centred, the justification of every line's first cell.
constexpr uint32_t s_Centred = 3;
// More lines than these show the list's scroll bar.
constexpr int32_t s_LinesWithoutScrollBar = 4;

qoWidget* Find(const char* name)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}

void CentreFirstCells(qoWidgetListBox* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->GetNbLines(); ++i)
        if (qoWidgetListBoxLine* line = list->GetLine(i))
            if (qoWidget* cell = line->GetCell(0))
                cell->SetJustification(s_Centred);
}

bool TakePress(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

bool AnswerYesUp(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->AnswerYes();
    return true;
}

bool AnswerNoUp(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->AnswerNo();
    return true;
}

// Closing comes first because the action may ask a new question, which a later Close would hide at
// once. The action is a plain function and runs even without a module.
bool CloseThenYes(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->Close();
    if (s_YesAction != nullptr)
        s_YesAction();
    return true;
}

bool CloseThenNo(qoWidget*, int32_t, const qoMouseState*)
{
    if (s_Instance != nullptr)
        s_Instance->Close();
    if (s_NoAction != nullptr)
        s_NoAction();
    return true;
}

void SetButton(const char* name, bool (*up)(qoWidget*, int32_t, const qoMouseState*))
{
    if (qoWidget* button = Find(name))
    {
        // Both handlers are replaced for each question, so a button never keeps those of the other
        // kind.
        qoWidgetCallbacks* table = button->CreateCallbackTable();
        table->m_OnButtonDown = TakePress;
        table->m_OnButtonUp = up;
    }
}

} // namespace

ovwYesNoBoxModule::ovwYesNoBoxModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

ovwYesNoBoxModule::~ovwYesNoBoxModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

ovwYesNoBoxModule* ovwYesNoBoxModule::Get()
{
    return s_Instance;
}

bool ovwYesNoBoxModule::Ignite(const char* name)
{
    if (!wdModuleBase::Ignite(name))
        return false;
    m_Box = Find("MS_BOXYESNO_BACK");
    // A missing widget or one of another type gives null, and the list steps are then skipped.
    m_List = dynamic_cast<qoWidgetListBox*>(Find("MS_BOXYESNO_LISTBOX2"));
    m_Toggle = Find("BUT_NP_TOGGLEMAININTERFACE");
    CentreFirstCells(m_List);
    return true;
}

bool ovwYesNoBoxModule::Shutdown()
{
    // Must precede the clearing of the pointers, as Close needs them to hide the box and restore
    // the toggle button.
    Close();
    s_YesAction = nullptr;
    s_NoAction = nullptr;
    m_Box = nullptr;
    m_List = nullptr;
    m_Toggle = nullptr;
    return wdModuleBase::Shutdown();
}

void ovwYesNoBoxModule::Ask(const qkUniString& text)
{
    Open(text, true, AnswerYesUp, AnswerNoUp);
    // Cleared so that a script does not take the previous answer for this one; m_Answer keeps its
    // old value until a button is released.
    m_Answered = 0;
}

void ovwYesNoBoxModule::AskWithActions(const qkUniString& text, Action yes, Action no)
{
    // In a network game the other machines go on: the clock is not paused for one player's question.
    Open(text, !wdIsNetworkSession(), CloseThenYes, CloseThenNo);
    s_YesAction = yes;
    s_NoAction = no;
}

void ovwYesNoBoxModule::Open(const qkUniString& text, bool pause,
                             bool (*yesUp)(qoWidget*, int32_t, const qoMouseState*),
                             bool (*noUp)(qoWidget*, int32_t, const qoMouseState*))
{
    // Only set here, never cleared, so a second question asked over an open one keeps the note
    // made by the first.
    if (qoWidget* black = Find("BOX_USERMESSAGE_PAUSE_BLACK"); black != nullptr && black->IsVisible())
        m_BlackWasVisible = 1;
    SetButton("MS_BOXYESNO_BUTTON_YES", yesUp);
    SetButton("MS_BOXYESNO_BUTTON_NO", noUp);
    if (m_List != nullptr)
    {
        m_List->Reset();
        m_List->InsertText(text);
        // Repeated after each new text, because the centring done in Ignite covered only the lines
        // present then.
        CentreFirstCells(m_List);
    }
    if (m_Box != nullptr)
    {
        m_Box->SetVisibleAndEnable(true);
        if (qoWidget* parent = m_Box->GetParent())
            parent->SetHighlightedChild(m_Box, true);
    }
    // The box is one of the clock's pausing boxes: only the first one open keeps the speed, so that a second
    // question (or a player message already pausing) never saves the paused speed as the one to give back.
    genModuleChrono* clock = genModuleChrono::Get();
    if (pause && !m_Pausing && clock != nullptr)
    {
        clock->OpenPausingBox();
        m_SavedSpeed = clock->GetSpeedBeforeMessage();
        m_Pausing = true;
    }
    // Only the first opening records the toggle button. A second question would find it already
    // hidden, and Close would then leave it hidden.
    if (!m_Open && m_Toggle != nullptr)
    {
        m_ToggleWasVisible = m_Toggle->IsVisible() ? 1 : 0;
        m_Toggle->SetVisible(false);
    }
    if (m_List != nullptr)
        if (qoWidgetVScrollBar* bar = m_List->GetScrollBar())
            bar->SetVisible(m_List->GetNbLines() > s_LinesWithoutScrollBar);
    m_Open = true;
}

void ovwYesNoBoxModule::BringBackBlackScreen()
{
    if (m_BlackWasVisible == 0)
        return;
    // Cleared before showing, so the call from Close after an answer finds nothing left to do.
    m_BlackWasVisible = 0;
    if (qoWidget* black = Find("BOX_USERMESSAGE_PAUSE_BLACK"))
        black->SetVisible(true);
}

void ovwYesNoBoxModule::AnswerYes()
{
    BringBackBlackScreen();
    // Set before Close raises m_Answered, so whoever sees the question answered also reads the
    // right answer.
    m_Answer = 1;
    Close();
}

void ovwYesNoBoxModule::AnswerNo()
{
    BringBackBlackScreen();
    m_Answer = 0;
    Close();
}

void ovwYesNoBoxModule::Close()
{
    // A repeated Close stops here, so the clock's pausing box is not released twice.
    if (!m_Open)
        return;
    BringBackBlackScreen();
    m_Answered = 1;
    if (m_Pausing)
    {
        if (genModuleChrono* clock = genModuleChrono::Get())
            clock->ClosePausingBox();
        // Cleared even when the clock is gone, so the next question can pause again.
        m_Pausing = false;
    }
    if (m_Box != nullptr)
        m_Box->SetVisibleAndEnable(false);
    if (m_Toggle != nullptr)
        m_Toggle->SetVisible(m_ToggleWasVisible != 0);
    m_Open = false;
}
