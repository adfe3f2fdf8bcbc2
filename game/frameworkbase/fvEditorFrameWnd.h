// fvEditorFrameWnd: the concrete frame of both programs: the world, the per-frame step, input and messages.
#pragma once

#include "fwkFrameWnd.h"

class coDebugMenu;
class fvWorldInstance;
class qoWidget;
struct qkErrorInfo;
struct qoMouseState;

// Its Create sets the display mode and builds the world; its Update processes, prepares and presents the
// world once a frame; it hands window input on, carries out menu and accelerator commands and answers
// frame messages. Its error-log writer is the handler of the ordinary log levels.
class fvEditorFrameWnd : public fwkFrameWnd
{
public:
    // Makes the debug menu on the main window with the menu bar given (null in the game, which has none).
    explicit fvEditorFrameWnd(pfMenu menuBar = nullptr);
    ~fvEditorFrameWnd() override;

    int Create(int value) override;
    int Shutdown() override;
    void Update() override;
    // 1 and 2 quit; 3 does nothing; 4 draws the loading screen until the game mode reaches state 2 and then
    // enters the game (reported, and not waited for, without a game mode); the rest go to the world.
    void OnMessage(int id, int type, intptr_t data) override;
    void OnChar(int code) override;
    void OnKey(int code, bool down) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(int button, bool down) override;
    void OnDoubleClick(int button) override;
    void OnWheel(int delta) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnCommand(int command, bool accelerator) override;

    // The callbacks of the widgets VIEWPORT and CAMERASCREEN, which feed the input-event module. Widget
    // buttons 0, 1, 2 become the module's 0, 2, 1; key type 10 is a press and 11 a release. The button
    // callbacks leave the click to the widgets behind (false).
    static void RenderViewport(qoWidget* widget);
    static bool ViewportButtonDown(qoWidget* widget, int32_t button, const qoMouseState* state);
    static bool ViewportButtonUp(qoWidget* widget, int32_t button, const qoMouseState* state);
    static void ViewportFocus(qoWidget* widget, bool focus);
    static void ViewportKey(qoWidget* widget, int32_t type, intptr_t code, intptr_t state, intptr_t, intptr_t);
    static void ViewportMouseMove(qoWidget* widget, const qoMouseState* state);
    coDebugMenu* GetDebugMenu() const { return m_DebugMenu; }
    // The program shows the world's 3-D view: drawn by the overlay's VIEWPORT widget when the overlay defines
    // one, else by the frame itself once a frame, over the whole screen; never while the loading screen stands.
    static void SetDrawsViewItself(bool on) { s_DrawsViewItself = on; }
    static bool DrawsViewItself() { return s_DrawsViewItself; }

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
    static inline bool s_DrawsViewItself = false;
    // The overlay has a VIEWPORT widget, whose drawing draws the world (the frame then draws no view itself).
    static inline bool s_ViewportBound = false;
    static inline const void* s_LastWidget = nullptr;
    // Per frame button (0 left, 1 middle, 2 right): whether its last press reached the widget manager.
    static inline bool s_PressWentThrough[3] = {false, false, false};
    coDebugMenu* m_DebugMenu = nullptr;
    uint32_t m_ProcessedFrames = 0;
    uint32_t m_PresentedFrames = 0;
};
