// ovwYesNoBoxModule: the modal question box with a Yes and a No button that pauses the game while it is open.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class qkUniString;
class qoWidget;
class qoWidgetListBox;
struct qoMouseState;

// The overlay module of the yes/no question: the box "MS_BOXYESNO_BACK" with its text list
// "MS_BOXYESNO_LISTBOX2" and the buttons "MS_BOXYESNO_BUTTON_YES" and "MS_BOXYESNO_BUTTON_NO". A question pauses
// the game clock as a pausing box of the clock (the first one open keeps the speed, the last one closed gives it
// back) and reports its answer through two flags that scripts read, or through two actions.
class ovwYesNoBoxModule : public wdModuleBase
{
public:
    using Action = void (*)();

    explicit ovwYesNoBoxModule(wdControllerBase* controller);
    ~ovwYesNoBoxModule() override;
    // The module made last, or null.
    static ovwYesNoBoxModule* Get();

    // Finds the box, the list and the main interface's toggle button; every line's first cell is centred.
    bool Ignite(const char* name) override;
    // An open question is closed first, so that the clock gets its speed back.
    bool Shutdown() override;
    const char* GetName() override { return "ovwYesNoBoxModule"; }

    // The scripts' question: the answer goes to the two flags.
    void Ask(const qkUniString& text);
    // The game's question: a button closes the box and runs its action. Outside a network game it pauses the
    // game as Ask does.
    void AskWithActions(const qkUniString& text, Action yes, Action no);
    // The buttons' answers: the flags, then Close.
    void AnswerYes();
    void AnswerNo();
    // The black pausing screen comes back when it was there, answered is set, the clock gets its speed back,
    // the box is hidden and the toggle button gets its visibility back. Nothing when the box is not open.
    void Close();

    bool IsOpen() const { return m_Open; }
    bool IsAnswered() const { return m_Answered; }
    void ClearAnswered() { m_Answered = 0; }
    // 1 yes, 0 no.
    uint8_t GetAnswer() const { return m_Answer; }
    // The box as found at Ignite (null without the widget).
    qoWidget* GetBox() const { return m_Box; }

private:
    // Shows the question in the box: steps shared by both kinds of question.
    void Open(const qkUniString& text, bool pause, bool (*yesUp)(qoWidget*, int32_t, const qoMouseState*),
              bool (*noUp)(qoWidget*, int32_t, const qoMouseState*));
    void BringBackBlackScreen();

    qoWidget* m_Box = nullptr;
    qoWidgetListBox* m_List = nullptr;
    uint8_t m_ToggleWasVisible = 0;
    qoWidget* m_Toggle = nullptr;
    int32_t m_SavedSpeed = 0;
    uint8_t m_Answered = 0;
    uint8_t m_Answer = 0;
    uint8_t m_BlackWasVisible = 0;
    // The box is open; the clock holds one pausing box for it.
    bool m_Open = false;
    bool m_Pausing = false;
};
