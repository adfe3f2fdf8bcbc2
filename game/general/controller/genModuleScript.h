// genModuleScript: the general controller's script module: the game's script project, its processes and the
// player messages that pause the game.
#pragma once

#include "genScriptTimedCall.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qseEditorHost.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class qoWidget;
class qoWidgetListBox;
class qkStreamIO;
class qscFunctionCtrl;
class qscgCtrl;
class sgGraphEngine;
class qscRuntime;

// At Ignite it starts the script runtime with the game functions and the widget functions and reads script.ini's
// code-pure switch; once every controller exists it looks up its widgets, compiles the standard and formula
// scripts, runs InitCultures and starts the console's process; then the scripts' processes once a frame on the
// game clock's game-mode time, and the timed calls once a city step. A loaded situation's scenario projects
// compile on the next frame.
class genModuleScript : public wdModuleBase
{
public:
    explicit genModuleScript(wdControllerBase* controller);
    ~genModuleScript() override;
    static genModuleScript* GetInstance();
    const char* GetName() override { return "genModuleScript"; }

    // The name before the lines the module prints ("Varnholm: ...").
    static void SetProgramName(const char* program);

    bool Ignite(const char* name) override;
    // The widgets, the base scripts and the console's process: the world and its prototypes exist by now.
    void PostIgnite();
    // The pausing box, the blink frame and the tutorial files of the global settings' [TUTORIAL] (FILE0 to
    // FILE19, up to the first empty value).
    void BindWidgets();
    const qkVString& GetTutorialFiles() const { return m_TutorialFiles; }
    // The scene-graph script functions, declared with the world's scene graph engine once the world has one
    // (from BindWidgets); released at Shutdown. The library, or null.
    void BindSceneScripts();
    void ReleaseSceneScripts();
    qscgCtrl* GetSceneScripts() const { return m_SceneScripts; }
    // The standard and formula scripts compiled from the data folder (a file that fails is told and the next
    // still compiled), then InitCultures called once through its formula handle: the program's own in
    // code-pure mode, else the script's.
    void CompileBaseScripts();

    // Every function the game's scripts may call: the game functions, the widget functions and the overlay's
    // click functions, in that order.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);
    // The base scripts, by their paths in the data folder, in their order of compiling.
    static const char* const* GetBaseScripts(size_t& count);
    // Compiles the base scripts of the data folder into the runtime; the files that failed are added to
    // failed; the number that compiled is returned. Tools that have no module (simrun, the benchmarks) share it.
    static uint32_t CompileBaseScriptFiles(qscRuntime& runtime, const char* dataFolder, qkVString& failed);
    // script.ini's [INIT] CodePure (true when the file or the key is missing), found through the virtual file
    // table.
    static bool ReadCodePureSetting();
    void Process() override;
    bool Shutdown() override;

    // Whether the scripts failed to start, or a script run ended on a fault of the interpreter (told on the
    // error output once, when it is first seen).
    bool HasFailed();
    // Whether the script editor's window is open (false without a script editor).
    bool IsScriptEditorOpen() const;
    // Shows the script editor's window at the place users.ini keeps in [SCRIPT_EDITOR] (Left, Top, Right,
    // Bottom; where it is when the file does not exist), or keeps its place there and hides it. Nothing
    // without a script editor.
    void ShowEditor(bool show);
    // The host the script editor's windows are made on at the next Ignite (the world editor's desktop host);
    // null for the module's own headless host. The caller keeps it alive while the module runs.
    static void SetEditorHost(qseEditorHost* host);
    // A player message that pauses the game: the clock's speed is kept and the game paused (unless a pausing
    // box is open already), the pausing box shown with the text in its list, whose scroll bar shows only when
    // the text takes more lines than the box holds.
    void ShowPauseMessage(const qkString& text);
    void ShowPauseMessage(const qkUniString& text);
    enum : int32_t
    {
        PAUSE_MESSAGE_LINES = 16,
    };
    bool IsMessageBoxOpen() const { return m_MessageBoxOpen; }
    // The pausing box closed as its button closes it: hidden, the clock's speed given back, the waiting message
    // answered. Nothing when the module shows no pausing message.
    void ClosePauseMessage();
    // The pausing box seen hidden while the module held it open (the in-game screen's close button, which gives
    // the clock its speed back): the waiting message is answered. Process looks each frame.
    void NotePauseBoxClosed();

    // The player messages' texts: a key's localised text with the pending replacements applied (every
    // occurrence of each replacement's localised search text, left to right, the search going on after the
    // inserted text); the replacements are forgotten unless kept (the yes/no questions keep them).
    qkUniString BuildMessage(const qkString& key, bool keepReplacements);
    void ApplyTextReplacements(qkUniString& text) const;
    void AddReplacement(const qkString& key, const qkUniString& text);
    void ClearReplacements();
    size_t GetReplacementCount() const { return m_ReplaceKeys.size(); }
    // The pausing messages waiting, oldest first; ShowNextPauseMessage shows the oldest when the pausing box is
    // hidden (true when it showed one). Each frame from Process.
    void QueuePauseMessage(const qkUniString& text) { m_PauseQueue.push_back(text); }
    const std::vector<qkUniString>& GetPauseQueue() const { return m_PauseQueue; }
    bool ShowNextPauseMessage();
    // The message shown at once that the script waits on (ShowWaitMessageUserPause) and its answer.
    void SetWaitPauseShown(bool shown) { m_WaitPauseShown = shown; }
    bool IsWaitPauseShown() const { return m_WaitPauseShown; }
    void SetWaitPauseAnswered(bool answered) { m_WaitPauseAnswered = answered; }
    bool IsWaitPauseAnswered() const { return m_WaitPauseAnswered; }
    // The function the free player's validate box runs when the player validates ("" for none).
    void SetValidateFunction(const qkString& function) { m_ValidateFunction = function; }
    const qkString& GetValidateFunction() const { return m_ValidateFunction; }
    // The validate button: both free player boxes closed, then the stored function run by name.
    void ValidateFreePlayerMessage();

    // The objectives box's lines 1 to 5 (stored 0 to 4): succeeded and failed flags; the line's button
    // "BOX_OBJECTIVES_VALIDATE_<n>" in state 2 for a success, else 1.
    void SetObjectiveKey(int32_t objective, const qkString& key) { SetObjectiveText(objective, key, qkString()); }
    void SetObjectiveState(int32_t objective, bool succeeded, bool failed);
    bool IsObjectiveSucceeded(int32_t objective) const;
    bool IsObjectiveFailed(int32_t objective) const;

    // The debug text buffer of the scripts (not saved).
    qkString& GetTextBuffer() { return m_TextBuffer; }
    bool IsMessageCompanionSet() const { return m_MessageCompanion; }
    // The widgets found once every controller exists (null when the overlay has none of that name).
    qoWidget* GetPauseBox() const { return m_PauseBox; }
    qoWidget* GetTutorialBlinkWidget() const { return m_TutorialBlink; }
    // The key-pressed flag of Enter, Escape and Space, which the scripts read and clear.
    void SetKeyPressed(bool pressed) { m_KeyPressed = pressed; }
    bool IsKeyPressed() const { return m_KeyPressed; }

    // The list of timed script functions: a call appended at its end; every call freed (the script function
    // "StopAllFunctions", the in-game screen leaving the game or loading one). The clear count tells a walk of
    // the list that it was emptied under it.
    void AddTimedCall(const genScriptTimedCall& call);
    enum : int32_t
    {
        // More waiting timed calls than this are told once.
        TIMED_CALL_WARNING = 1000,
    };
    const qkVector<genScriptTimedCall>& GetTimedCalls() const { return m_TimedCalls; }
    void StopAllFunctions();
    void ClearTimedCalls() { StopAllFunctions(); }
    uint32_t GetTimedCallClearCount() const { return m_TimedCallClears; }
    // Every call of that function (names compared without regard to case) stopped: emptied, removed by the
    // next pass.
    void StopFunction(const qkString& function);
    // One pass over the timed calls, in order: the calls appended during the pass are reached in it, a stopped
    // call is removed, a call due runs by name (a repeating one from its old due time on), and a table cleared
    // by a run ends the pass; a frame-counted call counts passes. The pass's time is the game time, or the floor
    // when that is greater.
    void ProcessTimedCalls(int64_t floor = 0);
    // The pass of a city step, at its end (the city's step hook, filled at Ignite): every machine of a network
    // game runs the calls between the same two steps, at every speed. None while the compile after a load is
    // pending or in the frame it ran, nor while a pausing message waits or shows.
    void StepTimedCalls(int64_t floor = 0);
    // The pass of a frame in cut-scene mode (game state 10), in which the city makes no step: the game clock
    // goes on, so every timed call's due time comes nearer by the frame's game time, then a pass runs as at a
    // step. Called by Process in that state only.
    void PassCutsceneTime(int64_t elapsed);
    // The game time the timed calls count on, in milliseconds: the city's step clock (the same step on every
    // machine of a network game), or the clock a test gives (null: the step clock again).
    using ClockSource = int64_t (*)();
    static void SetClockSource(ClockSource clock);
    static int64_t GetGameTime();
    // The countdown a scenario shows in the objectives box (not saved).
    void SetChrono(int32_t count) { m_Chrono = count; }
    int32_t GetChrono() const { return m_Chrono; }

    // The tutorial's blinking: a widget made to blink from now on the real time (the blinking stopped first);
    // stopping puts a button back to its unpushed state, else hides the blink frame "TUTORIAL_BLINK", and
    // forgets the widget.
    void StartTutorialBlink(qoWidget* target);
    void StopTutorialBlink();
    // A tutorial marker shown: the blinking's clock starts again from now, in the phase off; the widget stays.
    void RestartTutorialBlinkClock();
    // The frame's blinking step (the end of Process): with a widget and a running clock, the phase flips once more
    // than 300 ms of real time passed since the last flip. Without a modal screen a button shows its pushed look
    // in the phase off and its normal look in the phase on; any other widget gets "TUTORIAL_BLINK" over it, shown
    // in the phase on only. A modal screen puts the button back up and hides the blink frame.
    void UpdateTutorialBlink();
    enum : int32_t
    {
        TUTORIAL_BLINK_PERIOD = 300,
    };
    qoWidget* GetTutorialBlinkTarget() const { return m_BlinkTarget; }
    int64_t GetTutorialBlinkToggleTime() const { return m_BlinkLastToggle; }
    bool GetTutorialBlinkPhase() const { return m_BlinkPhase; }

    // The five objectives' texts: a text key and the key of its companion text ("" for none).
    enum : int32_t
    {
        OBJECTIVE_COUNT = 5,
    };
    void SetObjectiveText(int32_t objective, const qkString& key, const qkString& companion);
    // The list emptied, then one line per objective with a text: its localised text and, after a space, its
    // localised companion text.
    void FillObjectiveList(qoWidgetListBox& list) const;

    // The one-shot camera hooks (0 zoom, 1 turn, 2 move): the name of a script function the scripts wait to run
    // when the player next zooms, turns or moves ("" for none). Running one empties it first, then runs it.
    void SetCameraHook(int32_t group, const qkString& function);
    qkString GetCameraHook(int32_t group) const;
    void RunCameraHook(int32_t group);

    // The pending widget scripts: a script function bound to a widget name runs once, at the next press or
    // release of that widget (names compared without regard to case), and is forgotten before it runs.
    void BindWidgetScript(const qkString& widget, const qkString& function);
    // True when a binding of the name was found and its function started.
    bool CheckWidget(const char* widget);
    size_t GetWidgetScriptCount() const { return m_WidgetScripts.size(); }
    // The overlay's call, through its hooks table, into the program's module.
    static void CheckWidgetScript(const char* widget);

    // The module's block of the situation (version 8, which adds the objectives' marks; versions 1 to 8 are read,
    // a higher one fails). Reading
    // forgets the forbidden prototypes, the click registrations, the blink and the camera hooks first, checks
    // every count against the bytes left, drops unequal name and value lists, refuses a negative period and a
    // compile list entry that is not a project of the script folder, and adds ForbidProto.ini's prototypes last.
    bool Serialize(qkStreamIO& stream) override;
    enum : int32_t
    {
        BLOCK_VERSION = 8,
    };
    // The f32 and s32 script globals of the compiled scripts, by name, into the lists a save carries, followed by
    // the saved globals that no compiled script declares yet (the lists are kept as they are without a script
    // runtime).
    void CollectScriptGlobals();
    // Each saved global whose script global exists takes its saved value; the saved lists are emptied.
    void RestoreScriptGlobals();
    // Whether a compile list entry names a project of the script folder: a bare "[A-Za-z0-9_-]+.spj".
    static bool IsCompileListEntry(const qkString& entry);

    // The prototypes that may not be built (names compared in lower case).
    void AddForbiddenPrototype(const qkString& name);
    void RemoveForbiddenPrototype(const qkString& name);
    bool IsPrototypeForbidden(const qkString& name) const;
    size_t GetForbiddenPrototypeCount() const { return m_ForbiddenPrototypes.size(); }
    // The projects compiled after a situation is loaded, and whether InitGame and InitObjectifs are due then.
    const qkVString& GetCompileList() const { return m_CompileList; }
    void SetCompileList(const qkVString& list) { m_CompileList = list; }
    bool IsRunInitScripts() const { return m_RunInitScripts; }
    void SetRunInitScripts(bool run) { m_RunInitScripts = run; }
    bool IsCompilePending() const { return m_CompilePending; }
    bool IsJustLoaded() const { return m_JustLoaded; }
    const qkString& GetPendingPrototypeName() const { return m_PendingPrototypeName; }
    void SetPendingPrototypeName(const qkString& name) { m_PendingPrototypeName = name; }
    const qkString& GetObjectiveText(int32_t objective) const;
    qkVString& GetSavedF32Names() { return m_SavedF32Names; }
    qkVector<float>& GetSavedF32Values() { return m_SavedF32Values; }
    qkVString& GetSavedS32Names() { return m_SavedS32Names; }
    qkVector<int32_t>& GetSavedS32Values() { return m_SavedS32Values; }
    // The click registration run once when the widget of that name is clicked: removed, then run by name.
    void OnWidgetClicked(const char* widget) { CheckWidget(widget); }

    // A project file's line: a path relative to the script folder without a part "..", a drive or a leading
    // separator.
    static bool IsProjectLine(const qkString& line);
    // The lines of a project file longer than two characters, CR dropped, each a project line (others are
    // reported and left out); false when the file cannot be read.
    static bool ReadProjectLines(const char* path, qkVString& lines);
    // The in-game screen's save flag (the map being edited): InitGame and InitObjectifs wait while it is set.
    static void SetEditMap(bool editing);
    // How many compiles after a load have run.
    uint32_t GetCompileCount() const { return m_CompileCount; }

    // The editor's script projects: every "*.spj" of the script folder, sorted, without its extension; the
    // current project's files (their lines of the project file, and their names without folder or extension);
    // selecting another project lists its files; the compile list becomes the current project alone (InitGame
    // and InitObjectifs then due; without a current project it is only emptied), or loses a project's entry.
    void ListProjects();
    void ListProjectFiles();
    void SelectProject(int32_t project);
    void SelectFile(int32_t file) { m_CurrentFile = file; }
    void SetCompiledProject();
    void RemoveProjectFromCompileList(const qkString& name);
    // The projects and the current project's files listed again.
    void Reset() override;
    // A new empty project at the path a save dialog of the script folder chose (".spj" added unless it has an
    // extension); the projects listed again. Nothing when the dialog is cancelled or the path is not in the
    // script folder itself.
    void CreateProject();
    // A script an open dialog of the script folder chose (".scp" added unless it has an extension) becomes a
    // line of the current project, relative to the script folder, unless a file of that name is in it already
    // or it lies outside the folder; it is made empty when it does not exist, and the project file rewritten.
    void AddFileToProject();
    // The current file's line taken out of the project, and the project file rewritten.
    void RemoveFileFromProject();
    // The current project's file, or the current file, opened in the script editor, which is shown.
    void OpenProjectInEditor();
    void OpenFileInEditor();
    int32_t GetCurrentFile() const { return m_CurrentFile; }
    const qkVString& GetProjectNames() const { return m_ProjectNames; }
    const qkVString& GetProjectFileNames() const { return m_ProjectFileNames; }
    const qkVString& GetProjectFilePaths() const { return m_ProjectFilePaths; }
    int32_t GetCurrentProject() const { return m_CurrentProject; }
    bool AreProjectsListed() const { return m_ProjectsListed; }
    bool AreFilesListed() const { return m_FilesListed; }

    // Opens a script file in the script editor's window (made again first when a rebuild is pending): the
    // name made a full lower-case path with backslashes, its ".." parts resolved against the current folder
    // (the disk's names are matched without regard to case); the editor tells "File not opened" when it
    // cannot read it. Nothing without an editor.
    static void EditScriptFile(const char* fileName);

    // The index selected in the list of the editor's script palette (-1: none).
    void SetEditorSelection(int32_t index) { m_EditorSelection = index; }
    int32_t GetEditorSelection() const { return m_EditorSelection; }

private:
    // The pending prototype, when one is named and the map is not being edited, handed to the construction panel
    // to place (when a prototype has the name); the name is forgotten either way.
    void HandPendingPrototype();
    // The objective widgets "BOX_OBJECTIVES_TEXT_IMPACT1" to 5 take the five texts.
    void ShowObjectiveTexts();
    // ForbidProto.ini's [FORBIDDEN_PROTO] proto0, proto1, ... up to the first empty value (of 100).
    void LoadForbiddenPrototypes();
    // Stops the running scripts, compiles the compile list's projects, restores the saved globals and runs the
    // init scripts when they are due.
    void CompileAfterLoad();
    // The console's message lines run as a process of the standard scripts.
    void StartConsoleProcess();
    // The current project's file ("" without a current project), and writing its lines back, each ended by
    // "\n".
    std::string GetCurrentProjectPath() const;
    bool WriteProjectFile() const;

    qseEditorHost m_Host;
    qscRuntime* m_Runtime = nullptr;
    qscgCtrl* m_SceneScripts = nullptr;
    sgGraphEngine* m_SceneEngine = nullptr;
    qoWidget* m_PauseBox = nullptr;
    qoWidget* m_TutorialBlink = nullptr;
    qoWidget* m_BlinkTarget = nullptr;
    int64_t m_BlinkLastToggle = 0;
    bool m_BlinkPhase = true;
    qkVector<genScriptTimedCall> m_TimedCalls;
    uint32_t m_TimedCallClears = 0;
    bool m_TimedCallsWarned = false;
    int64_t m_LastPassTime = -1;
    // Set in the frame of the compile after a load: the steps of that frame make no pass.
    bool m_PassHeld = false;
    int32_t m_Chrono = 0;
    qkString m_ObjectiveKeys[OBJECTIVE_COUNT];
    uint8_t m_ObjectiveSucceeded = 0;
    uint8_t m_ObjectiveFailed = 0;
    std::vector<qkUniString> m_PauseQueue;
    qkVString m_ReplaceKeys;
    std::vector<qkUniString> m_ReplaceTexts;
    bool m_WaitPauseShown = false;
    bool m_WaitPauseAnswered = false;
    qkString m_ValidateFunction;
    qkString m_TextBuffer;
    qkString m_ObjectiveCompanions[OBJECTIVE_COUNT];
    int32_t m_EditorSelection = -1;
    int64_t m_Time = 0;
    bool m_Failed = false;
    bool m_FaultTold = false;
    bool m_MessageBoxOpen = false;
    bool m_MessageCompanion = false;
    bool m_KeyPressed = false;
    qkString m_CameraHooks[3];
    std::vector<std::pair<qkString, qkString>> m_WidgetScripts;
    std::set<std::string> m_ForbiddenPrototypes;
    qkString m_PendingPrototypeName;
    qkVString m_CompileList;
    bool m_RunInitScripts = false;
    bool m_CompilePending = false;
    bool m_JustLoaded = false;
    // The compiled code holds a situation's projects on top of the base scripts: a load naming none compiles
    // the base scripts alone again.
    bool m_ScenarioCode = false;
    qkVString m_SavedF32Names;
    qkVector<float> m_SavedF32Values;
    qkVString m_SavedS32Names;
    qkVector<int32_t> m_SavedS32Values;
    uint32_t m_CompileCount = 0;
    qkVString m_TutorialFiles;
    qkVString m_ProjectNames;
    qkVString m_ProjectFileNames;
    qkVString m_ProjectFilePaths;
    int32_t m_CurrentProject = -1;
    int32_t m_CurrentFile = -1;
    bool m_ProjectsListed = false;
    bool m_FilesListed = false;
};
