// ovwModuleConsole: the in-game console: its edit line and history, the error messages it prints, the typed
// instructions it runs and the player's message box.
#pragma once

#include "qkInstruction.h"
#include "qkString.h"
#include "qkUniString.h"
#include "wdModuleBase.h"

#include <cstdint>

class qoWidget;
class qoWidgetListBox;
struct qkErrorInfo;

// The overlay module of the console, made of the widgets "CONSOLEBORDER", "CONSOLE" (the edit line),
// "LISTBOX1" (the history of the last 100 lines) and the player's box "PLAYER_OUTPUT0" with its text list
// "LISTBOX2" and its button "PLAYER_OUTPUT0_VALID". While it runs it prints the core error registry's messages
// into its history; its shutdown gives them back to the handlers they had before. Control + Alt + C opens and
// closes it; Enter runs the typed line as an instruction.
class ovwModuleConsole : public wdModuleBase
{
public:
    static constexpr int32_t HistoryLines = 100;
    // Wider lines are cut (history) or refused (typing).
    static constexpr uint32_t MaxLinePixels = 580;
    // The keyboard key C and the key-up code of the key that closes the console (VK_OEM_7, high bits set).
    static constexpr uint32_t ScanCodeC = 0x2E;
    static constexpr intptr_t CloseKeyUp = int32_t(0xFFFF0000u | 222u);
    // The last typed character the close key leaves behind, emptied with the line.
    static constexpr char16_t CloseKeyCharacter = 178;
    // The state the close gives the edit line: the character Enter.
    static constexpr int32_t s_CloseState = 13;
    static constexpr int32_t InGameState = 13;

    explicit ovwModuleConsole(wdControllerBase* controller);
    ~ovwModuleConsole() override;

    // The one console (set by the constructor), or null.
    static ovwModuleConsole* Get() { return s_Console; }

    // Binds the widgets (hidden; 100 empty history lines), the key handler and the player box's button, and
    // takes over the error messages (even without a widget manager).
    bool Ignite(const char* name) override;
    // Gives the error messages back (the default handler and every code's own, with its label), then the module
    // base's shutdown.
    bool Shutdown() override;
    void Reset() override {}
    // Control + Alt + C toggles; then, in game, the errors other threads queued are printed and, after an Enter,
    // the edit line is put right: emptied after an accepted line, the text given back after a refused one.
    void Process() override;
    const char* GetName() override { return "ovwModuleConsole"; }

    // Appends a formatted line (at most 511 characters, line feeds as blanks, cut to 580 pixels with "...") to
    // the history; nothing without the engine's font, a null format or an empty text. From another thread the
    // line waits for the next Process.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Shows the player's box with the formatted text (at most 1023 characters).
    void ShowPlayerMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The OnButtonUp of "PLAYER_OUTPUT0_VALID": hides "PLAYER_OUTPUT0"; true.
    static bool ClosePlayerBox(qoWidget* widget, int32_t button, const void* state);

    // Shows the border and the edit line with the keyboard's focus (nothing when open), or hides them, emptying
    // the line (nothing when closed).
    void Open(bool on);
    void Toggle();
    // Hides everything, empties the line and gives it the Enter (13) as a press and a release with the
    // Enter-suppression flag set, so that neither the console nor the game's edit box runs it.
    void CloseByKey();
    bool IsOpen() const { return m_Open; }
    // Set while the console sends its own Enter: the game-mode interface ignores Enter on its edit box then.
    static bool IsEnterSuppressed() { return s_EnterSuppressed; }

    // Registers an instruction for the typed lines (at most 31 characters, any number of further words).
    static void RegisterInstruction(const char* name, qkInstructionFunction callback);

    // The key handler of "CONSOLE" and "LISTBOX1" (their OnStateChange).
    static void OnKey(qoWidget* widget, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t);

    qoWidget* GetEditWidget() const { return m_Edit; }
    qoWidgetListBox* GetListWidget() const { return m_List; }
    uint32_t GetLineCount() const { return m_LineCount; }
    const qkUniString& GetPendingInput() const { return m_PendingInput; }
    // The text of a history line (empty past the lines).
    qkUniString GetHistoryLine(int32_t index) const;

private:
    // The console's handler of the error messages: name, ": " and the message printed, then the handler before.
    static bool ShowMessage(const qkErrorInfo& info);
    void PrintText(const char* text);
    void PrintQueued();
    void RunLine();
    // The accepted line, into the macro being recorded: a script statement after "x", else an instruction.
    void RecordLine(const qkString& line);

    static inline ovwModuleConsole* s_Console = nullptr;
    static inline bool s_Refresh = false;
    static inline bool s_EnterSuppressed = false;

    qoWidget* m_Edit = nullptr;
    qoWidgetListBox* m_List = nullptr;
    bool m_Open = false;
    uint32_t m_LineCount = 0;
    qkUniString m_PendingInput;
    bool m_HoldsErrors = false;
};
