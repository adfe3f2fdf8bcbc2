// CVarnholmEditorApp: the world editor's application: its start, its message loop and the idle step that ticks the
// world.
#pragma once

#include "CEditorTestHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CRenderView;
class CVarnholmEditorDoc;
class CVarnholmEditorView;
class fvEditorFrameWnd;
class qseDesktopHost;
struct pfMsg;

// The editor has no engine loop of its own: the world is driven from the idle processing of the application's
// message loop, and each idle step decides whether the building customization editor, the carpet pattern editor
// or the world is ticked. The idle step reaches them through the targets below, which the main frame fills with
// its members (tests fill them with palettes of their own).
class CVarnholmEditorApp
{
public:
    // What one idle step works on; an empty entry is skipped (an editor not there is neither active nor
    // visible).
    struct IdleTargets
    {
        std::function<void()> m_UpdatePalettes;        // the main frame's visible palettes and dialogs
        std::function<bool()> m_IsMinimised;           // the main window is minimised
        std::function<bool()> m_CustomizeEditorActive; // the building customization editor runs
        std::function<void()> m_CustomizeEditorTick;
        std::function<bool()> m_CarpetEditorVisible; // the carpet pattern editor's window is shown
        std::function<void()> m_CarpetEditorTick;
        std::function<void()> m_WorldTick;       // the world frame's update and render
        std::function<bool()> m_MeshViewVisible; // the mesh view's window is shown
        std::function<void()> m_MeshViewRender;
        std::function<void()> m_PendingRequests; // the profiler's frame step and the framework's requests
        std::function<void()> m_DesktopIdle;     // the desktop's own idle processing
    };

    CVarnholmEditorApp();
    ~CVarnholmEditorApp();
    CVarnholmEditorApp(const CVarnholmEditorApp&) = delete;
    CVarnholmEditorApp& operator=(const CVarnholmEditorApp&) = delete;

    // The program-wide application (null outside its life).
    static CVarnholmEditorApp* Get();

    // Starts the library, the world frame on the render window, the main frame and the world; false ends the
    // program (the reason is told on the error output).
    bool InitInstance(int argc, char** argv);
    // The message loop until the quit message; ExitInstance's result.
    int Run();
    // One idle call: true asks for more idle calls, false lets the loop wait for the next message.
    bool OnIdle(int32_t idleCount);
    int ExitInstance();

    // The script editor window's focus hooks: while it has the keyboard focus the editor's engine work runs at
    // one idle call in fifty.
    static void ScriptEditorFocusHook();
    static void ScriptEditorBlurHook();
    static uint32_t GetIdleDivisor();
    // Puts the two hooks on the script editor window where its script module has not put hooks of its own.
    static void InstallScriptEditorFocusHooks();

    // Saves the map: a save dialog "Situations (*.vhs)" in the folder SAVE of the current folder, then the world's
    // situation written to the chosen path; the current folder is the same afterwards. True when saved.
    bool OnSaveMapAs();
    bool OnSaveMap();
    // Shows the script editor's window when it is hidden, at the place users.ini keeps; keeps its place there
    // and hides it when it is shown. Nothing without the script module.
    void OnToggleScriptEditor();
    // A debug-menu command or toggle (6400 to 16400): handed as a command of the render window to the
    // framework's window procedure, which gives it to the world frame's menu dispatch.
    void OnDebugCommand(uint32_t id);
    // The arguments after the program's path: "builddds" runs the data builder, "demo_unused" its batch pass.
    // True when a build ran to its end and "Done !" was shown: the start stops there and Run only ends the
    // program (a normal return, exit 0).
    bool BuildDataFromCommandLine(const std::vector<std::string>& arguments);
    // The profile: the user's registry key "Software\QuellbrookGames\VarnholmEditor" and its recent-file list of
    // four entries ("Recent File List", File1 to File4; the empty ones left out).
    static const char* GetProfileKey();
    void LoadStdProfileSettings(uint32_t recentFiles = 4);
    const std::vector<std::string>& GetRecentFiles() const { return m_RecentFiles; }

    // The About box (dialog 100), modal.
    void OnAppAbout();
    // Command 32802: the data builder's dialog, modally.
    void OnDataBuilder();

    // The test setting VH_EDITOR_COMMAND: "pass,id" entries separated by ';', each command run through the main
    // frame after that world frame (a person's menu choice, or one the menus do not carry, such as Save Map).
    // False, with none kept, for a text of another form.
    bool ReadTestCommands(const char* setting);
    void RunTestCommands(uint32_t pass);
    struct TestCommand
    {
        uint32_t m_Pass;
        uint32_t m_Id;
    };
    const std::vector<TestCommand>& GetTestCommands() const { return m_TestCommands; }
    // The test settings VH_EDITOR_CONTROL and VH_EDITOR_MOUSE, run after each world frame as the commands are.
    CEditorTestHooks& GetTestHooks() { return m_TestHooks; }
    // The test setting VH_EDITOR_CAPTURE ("pass,file.bmp"): the render view as the screen shows it after that
    // world frame, read back from the screen; false where it is on none (headless).
    bool CaptureRenderView(const char* file) const;

    IdleTargets& GetIdleTargets() { return m_Targets; }
    uint32_t GetIdleCalls() const { return m_IdleCalls; }
    bool IsQuitting() const { return m_Quitting; }
    void SetQuitting() { m_Quitting = true; }
    // The sleep at the end of a working idle step (1 ms; tests put in none).
    void SetIdleSleep(std::function<void()> sleep) { m_Sleep = std::move(sleep); }
    // The millisecond clock of the loop's 100 ms rule (the desktop's by default; tests inject theirs).
    void SetClock(std::function<uint32_t()> clock) { m_Clock = std::move(clock); }
    // One message of the window layer through the main frame's and the render view's pre-translation; false
    // on the quit message (the loop then ends).
    bool PumpMessage();
    // Whether a message of the window layer waits.
    static bool HasMessage();
    // Whether a taken message counts as one that restarts the idle calls (not a paint, not a timer).
    static bool IsIdleMessage(const pfMsg& msg);

    // The render view (which the application then owns) and the world frame it runs on: the start-up's own,
    // or a test's.
    void AttachWorld(CRenderView* view, fvEditorFrameWnd* world)
    {
        m_RenderView = view;
        m_WorldFrame = world;
    }
    CRenderView* GetRenderView() const { return m_RenderView; }
    CMainFrame* GetMainFrame() const { return m_MainFrame; }
    CVarnholmEditorDoc* GetDocument() const { return m_Document; }
    fvEditorFrameWnd* GetWorldFrame() const { return m_WorldFrame; }

private:
    void FillWorldTargets();
    // Tells where the render view and the main frame are and which palettes the toolbox offers.
    void LogWindows() const;

    IdleTargets m_Targets;
    uint32_t m_IdleCalls = 0;
    bool m_Quitting = false;
    bool m_DataBuilt = false;
    bool m_LastWasQuit = false;
    bool m_LibraryStarted = false;
    std::function<void()> m_Sleep;
    std::function<uint32_t()> m_Clock;
    CRenderView* m_RenderView = nullptr;
    CMainFrame* m_MainFrame = nullptr;
    CVarnholmEditorDoc* m_Document = nullptr;
    CVarnholmEditorView* m_View = nullptr;
    fvEditorFrameWnd* m_WorldFrame = nullptr;
    // The desktop windows of the script editor, which the script module makes on it (top-level, no owner).
    std::unique_ptr<qseDesktopHost> m_ScriptEditorHost;
    std::vector<TestCommand> m_TestCommands;
    CEditorTestHooks m_TestHooks;
    std::vector<std::string> m_RecentFiles;
    uint32_t m_CapturePass = 0;
    std::string m_CaptureFile;
};
