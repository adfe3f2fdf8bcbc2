// ovwModuleConsole: the in-game console: its widgets, its hold on the error messages, show, hide and close.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class qoWidget;
struct qkErrorInfo;

// The overlay module of the console, made of the widgets "CONSOLEBORDER", "CONSOLE" (the edit line),
// "LISTBOX1" (the output list) and "PLAYER_OUTPUT0" with its button "PLAYER_OUTPUT0_VALID". While it runs it
// takes the core error registry's messages and shows them in its output list; its shutdown gives them back
// to the handlers they had before.
class ovwModuleConsole : public wdModuleBase
{
public:
    explicit ovwModuleConsole(wdControllerBase* controller);
    ~ovwModuleConsole() override;

    // Registers the module, finds its widgets in the widget manager and takes over the error messages.
    bool Ignite(const char* name) override;
    // Gives the error messages back (the default handler and every code's own, with its label), sets two of
    // the console state values to 0, then the module base's shutdown.
    bool Shutdown() override;
    const char* GetName() override { return "Console"; }

    // Shows the border and the edit line (nothing when already shown), or hides them, emptying the edit
    // line (nothing when already hidden).
    void ShowConsole(bool show);
    void ToggleConsole();
    // Hides the border, the edit line and the output list, empties the edit line and, with the widget manager's
    // events suppressed, gives it the state 13 (Enter) through both key setters and takes its focus and
    // highlight.
    void CloseConsole();
    // The state the close gives the edit line: the character Enter.
    static constexpr int32_t s_CloseState = 13;
    bool IsShown() const { return m_Shown; }

    // The button callback of "PLAYER_OUTPUT0_VALID": hides "PLAYER_OUTPUT0" and sets the three console state
    // values to 0; true.
    static bool HideOutputPanel(qoWidget* widget, int32_t event, void* record);

    // The three program-wide console state values.
    static int32_t GetStateValue(uint32_t index) { return index < 3 ? s_StateValues[index] : 0; }
    static void SetStateValue(uint32_t index, int32_t value)
    {
        if (index < 3)
            s_StateValues[index] = value;
    }

    qoWidget* GetEditWidget() const { return m_Edit; }
    qoWidget* GetListWidget() const { return m_List; }

private:
    // The console's handler of the error messages: each goes to the output list as a line.
    static bool ShowMessage(const qkErrorInfo& info);

    static inline int32_t s_StateValues[3] = {0, 0, 0};
    static inline ovwModuleConsole* s_Console = nullptr;

    qoWidget* m_Edit = nullptr;
    qoWidget* m_List = nullptr;
    bool m_Shown = false;
    bool m_HoldsErrors = false;
};
