// fvEditorFrameWnd: the concrete frame of both programs: the world, the per-frame step, input and messages.
#pragma once

#include "fwkFrameWnd.h"

class fvWorldInstance;
struct qkErrorInfo;

// Its Create sets the display mode and builds the world; its Update processes, prepares and presents the
// world once a frame; it hands window input on, carries out menu and accelerator commands and answers
// frame messages. Its error-log writer is the handler of the ordinary log levels.
class fvEditorFrameWnd : public fwkFrameWnd
{
public:
    explicit fvEditorFrameWnd(int debugMenuArgument = 0);
    ~fvEditorFrameWnd() override;

    int Create(int value) override;
    int Shutdown() override;
    void Update() override;
    void OnMessage(int id, int type, intptr_t data) override;
    void OnChar(int code) override;
    void OnKey(int code, bool down) override;
    void OnCommand(int command, bool accelerator) override;

    // The debug menu's part of the commands; false when it does not take the command.
    bool OfferToDebugMenu(int command);
    bool IsCharPending() const { return s_CharPending; }

    static fvWorldInstance* GetWorld();
    static const char* GetVersionText() { return "1.01"; }
    // The handler of the levels info, error, warning and todo: debugger output, ErrorLog.txt, the console.
    static bool LogToErrorFile(const qkErrorInfo& info);
    // Installs LogToErrorFile for the four levels under their names "bt", "b$E", "b$W" and "b$t".
    static void InstallErrorLog();
    // The script module's toggle of the script editor window (View, Script Editor), when there is one.
    static void (*GetToggleScriptEditor())();
    static void SetToggleScriptEditor(void (*toggle)());

    // What the frame did: processed and presented frames.
    uint32_t GetProcessedFrames() const { return m_ProcessedFrames; }
    uint32_t GetPresentedFrames() const { return m_PresentedFrames; }

private:
    static inline bool s_CharPending = false;
    static inline bool s_SoundOn = false;
    uint32_t m_ProcessedFrames = 0;
    uint32_t m_PresentedFrames = 0;
};
