// qseMain: the script editor: its window state, menus, commands, keys, files, views, break loop and projects.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qscDebugHooks.h"
#include "qseListModel.h"
#include "qseMessage.h"
#include "qseTextModel.h"

#include <cstdint>
#include <deque>

class qscBreakPointsCtrl;
class qscRuntime;
class qseEditorHost;

// The editor's lists, in their order of creation (their control ids are this index + 1).
enum qseList : uint32_t
{
    qseLIST_LOCALS = 0,
    qseLIST_GLOBALS,
    qseLIST_FUNCTIONS,
    qseLIST_FILES,
    qseLIST_BREAKPOINTS,
    qseLIST_PROCESSES,
    qseLIST_HISTORIC,
    qseLIST_OUTPUT,
    qseLIST_COUNT,
    qseVIEW_COUNT = qseLIST_OUTPUT, // the seven lists the View menu shows and hides
};

// Menu command ids.
enum : int32_t
{
    qseCMD_NEW = 1,
    qseCMD_OPEN = 2,
    qseCMD_SAVE = 3,
    qseCMD_SAVE_AS = 4,
    qseCMD_COPY = 5,
    qseCMD_PASTE = 6,
    qseCMD_VIEW_LOCALS = 8,
    qseCMD_VIEW_GLOBALS = 9,
    qseCMD_VIEW_FILES = 10,
    qseCMD_VIEW_BREAKPOINTS = 11,
    qseCMD_VIEW_PROCESSES = 12,
    qseCMD_VIEW_HISTORIC = 13,
    qseCMD_VIEW_FUNCTIONS = 14,
    qseCMD_RECOMPILE_ALL = 15,
    qseCMD_COMPILE_FILE = 16,
    qseCMD_RUN_SELECTED = 17,
    qseCMD_REMOVE_BREAKPOINTS = 18,
    qseCMD_WRITE_COMPILE_INFO = 19,
    qseCMD_FUNCTIONS_PER_FILE = 20,
    qseCMD_SORT_SCRIPTS = 21,
    qseCMD_SORT_FUNCTIONS = 22,
    qseCMD_SORT_LOCALS = 23,
    qseCMD_SORT_GLOBALS = 24,
    qseCMD_WAIT_MODE = 25,
    qseCMD_UPDATE_FUNCTIONS = 26,
    qseCMD_UPDATE_FILES = 27,
    qseCMD_WRITE_HISTORIC = 28,
    qseCMD_CONTINUE = 29,
    qseCMD_NEXT_LINE = 30,
    qseCMD_NEXT_INSTRUCTION = 31,
    qseCMD_OPEN_PROJECT = 32,
    qseCMD_SAVE_PROJECT = 33,
    qseCMD_RESET_ALL = 34,
    qseCMD_COUNT = 35,
};

// One item of the menu bar.
struct qseMenuItem
{
    const char* m_Menu;
    int32_t m_Id;
    const char* m_Text;
};

// One mark of the breakpoint margin: a dot for a breakpoint or the stopped-line marker, with its rectangle.
struct qseMarginMark
{
    bool m_Stopped = false; // the stopped-line marker, else a breakpoint dot
    uint32_t m_Line = 0;    // the 0-based text line it stands beside
    qseRect m_Rect;         // left, top, right - left, bottom - top, in the editor window
};

// The host's hooks (global routines the host may set; ClearHooks empties the first six).
using qseRunOverride = void (*)(int32_t function);
using qseMessageHook = void (*)(const qseMessage& message);
using qseStopHook = void (*)();
using qseResumeHook = void (*)(qscBreakPointsCtrl& breakPoints);
using qseNotifyHook = void (*)();

// The one script editor of the program, reached through Get (null while none exists). It holds everything
// its windows show as models (the text control, the eight lists, the status bar, the menus' states), so
// that tests drive it without a display; the desktop's view mirrors the models and posts its messages here.
// It is the breakpoint controller's stop handler and the compiler's report, and it loads the script
// projects whether its window is shown or not.
class qseMain : public qscDebugHooks
{
public:
    // Operations of the host.
    // Builds the editor, hidden and active; true. With a host that cannot make the window, the error is
    // reported and the editor stays without one.
    static bool Create(qscRuntime& runtime, qseEditorHost* host);
    static void Destroy();
    static qseMain* Get() { return s_Editor; }
    static void Show(bool show);
    // Moves and sizes the window (the size kept within the window's limits); its place as the host has it.
    static void PlaceWindow(const qseRect& place);
    static qseRect GetWindowPlace();
    static void SetViews(bool globals, bool locals, bool functions, bool files, bool breakPoints, bool processes,
                         bool historic);
    // Opens the file (the path made absolute first); asks first when the text has unsaved changes.
    static void OpenFile(const char* path);
    static void OpenProject(const char* path);
    static void ClearHooks();

    static inline qseRunOverride s_RunOverride = nullptr;
    static inline qseMessageHook s_MessageHook = nullptr;
    static inline qseStopHook s_OnStop = nullptr;
    static inline qseResumeHook s_OnResume = nullptr;
    static inline qseNotifyHook s_AfterRecompileAll = nullptr;
    static inline qseNotifyHook s_FocusGained = nullptr;
    static inline qseNotifyHook s_FocusLost = nullptr;

    // The menu bar's items, in order, ending with a null menu.
    static const qseMenuItem* GetMenuItems();

    qseMain(qscRuntime& runtime, qseEditorHost* host);
    ~qseMain() override;
    qseMain(const qseMain&) = delete;
    qseMain& operator=(const qseMain&) = delete;

    // Messages. HandleMessage is the window procedure of every editor window (the key handler first); the
    // view posts through PostMessage, which queues for the break loop while a script is stopped.
    void HandleMessage(const qseMessage& message);
    void PostMessage(const qseMessage& message);
    void OnCommand(int32_t id);
    void OnTimer(int32_t timer);
    // The window's new outer size; false when the size was corrected (the resize comes back).
    bool OnSize(int32_t width, int32_t height);
    // WM_CLOSE: true when the window closes.
    bool OnClose();
    void OnFocus(bool gained);

    // Files.
    // Reads the file into the text control; false (reported "File not opened") keeps text and current file.
    bool LoadFile(const char* path);
    // The file dialog or confirmation path of command 2.
    void Open();
    // Opens the path unless it names the current file; asks first when the text has unsaved changes. False
    // when it was not opened.
    bool OpenOther(const char* path);
    bool Save();
    void SaveAs();
    void RunSelectedFunction();
    // Whether two file names name the same file (normalised absolute paths compared).
    static bool SamePath(const char* a, const char* b);

    // The stop handler (qscDebugHooks).
    bool HandlesStops() const override { return m_StopHandler; }
    bool OnBreak(const char* file, uint32_t line) override;
    void OnCall(int32_t function, bool latent) override;
    void OnBlockedFunction(int32_t function, const char* file, int32_t line) override;

    // Text control.
    void TextControlMessage(const qseMessage& message);
    void ColourAroundCaret(bool enter);
    void GoToLine(uint32_t line);
    bool FindBackward(const char* text);
    void ToggleBreakPoint();
    void PaintStatusAndMargin();
    qkVector<qseMarginMark> GetMarginMarks() const;
    int32_t GetMarginLeft() const;
    void ScrollWatch();

    // Views and output.
    void Layout();
    void RefreshViews(bool stopped);
    void RebuildFunctionView();
    void RebuildFileView();
    void UpdateProcessView();
    void FillGlobals();
    void FillLocals();
    void AddBreakPointRow(const char* file, uint32_t line);
    void RemoveBreakPointRow(const char* file, uint32_t line);
    void ClearBreakPointView();
    void AddOutputRow(bool error, const char* path, int32_t line, const char* message);
    void AddHistoricLine(int32_t function, bool latent);
    void HandleRowClicks();
    void ClearOutput();
    // The signature of a script function, empty for natives and unresolved types.
    qkString GetSignature(int32_t function) const;
    // The two report files, into the current folder; false when not written (the old file is then kept).
    bool WriteCompileInfo();
    bool WriteHistoric();
    qkString BuildCompileInfo() const;
    qkString BuildHistoric() const;

    // Projects and compile requests.
    void CompileProject(const char* path);
    void SaveProject();
    qkString BuildProject() const;
    // One project line: the entry relative to the current folder.
    static qkString MakeProjectLine(const char* currentFolder, const char* entry);
    void RequestCompile(bool all);
    void CompileRequested();

    // State, for the view and the tests.
    qseTextModel& GetText() { return m_Text; }
    qseListModel& GetList(qseList list) { return m_Lists[list]; }
    const qkString& GetCurrentFile() const { return m_CurrentFile; }
    uint32_t GetStoppedLine() const { return m_StoppedLine; }
    bool IsActive() const { return m_Active; }
    bool IsVisible() const { return m_Visible; }
    bool IsInBreakLoop() const { return m_BreakDepth > 0; }
    bool IsViewShown(qseList view) const { return view < qseVIEW_COUNT && m_ViewShown[view]; }
    bool IsItemEnabled(int32_t id) const { return id > 0 && id < qseCMD_COUNT && m_ItemEnabled[id]; }
    bool IsItemChecked(int32_t id) const { return id > 0 && id < qseCMD_COUNT && m_ItemChecked[id]; }
    bool IsDebugMenuEnabled() const { return m_DebugMenuEnabled; }
    bool IsCompileRequested() const { return m_CompileRequested; }
    bool IsWaitMode() const { return m_WaitMode; }
    bool IsFunctionsPerFile() const { return m_FunctionsPerFile; }
    const qkString& GetStatusText(uint32_t part) const { return m_StatusText[part < 2 ? part : 1]; }
    int32_t GetStatusEdge(uint32_t part) const { return m_StatusEdges[part < 2 ? part : 1]; }
    const qseRect& GetWindowRect() const { return m_Window; }
    const qseRect& GetTextRect() const { return m_TextRect; }
    const qkVString& GetChangedFiles() const { return m_ChangedFiles; }
    const qkVString& GetHistoric() const { return m_Historic; }
    const qkVString& GetOutputPaths() const { return m_OutputPaths; }
    qscRuntime& GetRuntime() { return m_Runtime; }
    qseEditorHost& GetHost() { return *m_Host; }

private:
    static void ErrorHandler(const char* file, int32_t line, const char* message);
    static void WarningHandler(const char* file, int32_t line, const char* message);

    void KeyHandler(const qseMessage& message);
    void SetCallHandler(bool installed);
    void ToggleView(qseList view, int32_t id);
    void CheckItems();
    void SetStopped(bool stopped);
    void AskPendingConfirmation();
    bool ConfirmDiscard();
    qkString TimeStamp() const;
    void ShowMessage(const char* text);
    bool ShowMessageYesNo(const char* text);
    void OpenFromRow(const qkString& path);
    void FillVariableRows(qseListModel& list, const qkVector<void*>& values, const qkVString& names,
                          const qkVector<int32_t>& types, bool sorted);
    static qkString CurrentFolder();
    // What a group of commands did with a command: carried it out (the menu's check marks then follow), refused
    // it (nothing changed), or did not know it.
    enum class CommandResult
    {
        Done,
        Refused,
        NotOurs,
    };
    CommandResult OnFileCommand(int32_t id);
    CommandResult OnViewCommand(int32_t id);
    CommandResult OnRunCommand(int32_t id);
    // The folder of the current file (the name up to its last backslash), where the save dialogs start; the
    // name itself when it has no backslash.
    qkString CurrentFileFolder() const;

    static inline qseMain* s_Editor = nullptr;
    static inline bool s_RecreatePending = false;

    qscRuntime& m_Runtime;
    qseEditorHost* m_Host;
    qseTextModel m_Text;
    qseListModel m_Lists[qseLIST_COUNT];
    qkString m_CurrentFile;

    bool m_HasWindow = false;
    bool m_Visible = false;
    bool m_Active = true;
    bool m_CompileRequested = false;
    bool m_RecompileAllRequested = false;
    bool m_CloseConfirmed = false;
    bool m_CloseConfirmationPending = false;
    bool m_OpenConfirmationPending = false;
    bool m_ControlHeld = false;
    bool m_ShiftHeld = false;
    bool m_MarginRepaint = false;
    bool m_StopHandler = true;
    bool m_CallHandler = false;
    uint32_t m_StoppedLine = 0;
    qkString m_StopFile;
    int32_t m_BreakDepth = 0;
    std::deque<qseMessage> m_BreakQueue;

    bool m_ViewShown[qseVIEW_COUNT] = {};
    bool m_WaitMode = true;
    bool m_ScriptsSorted = false;
    bool m_FunctionsPerFile = false;
    bool m_FunctionsSorted = false;
    bool m_LocalsSorted = false;
    bool m_GlobalsSorted = false;

    qkVString m_ChangedFiles;
    qkVString m_DuplicateMessages;
    qkVString m_OutputPaths;
    qkVector<int32_t> m_OutputLines;
    qkVString m_Historic;
    qkVector<int32_t> m_FunctionRows;
    qkVector<int32_t> m_ProcessRows;

    bool m_ItemEnabled[qseCMD_COUNT] = {};
    bool m_ItemChecked[qseCMD_COUNT] = {};
    bool m_DebugMenuEnabled = false;
    qkString m_StatusText[2];
    int32_t m_StatusEdges[2] = {-1, -1};
    qseRect m_Window;
    qseRect m_TextRect;
    uint32_t m_LastFirstVisible = 0;
};
