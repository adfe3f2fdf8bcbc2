// qseMain: creation, the host's operations, the menus, the commands, the keys and the timers of the editor.
#include "qseMain.h"

#include "qkReportError.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"

#include <memory>

namespace {

// Creates and destroys the program's one editor and routes its messages, commands, keys and timers
// to the models, the runtime and the host. A posted message waits in a queue while a script is
// stopped; otherwise HandleMessage takes it at once, and a command goes through OnCommand to three
// groups tried in turn. Closing does not delete the editor: it sets s_RecreatePending, and the
// next Show, SetViews or OpenFile builds a new one from the runtime and host kept by Create.
// Questions about unsaved text raised by a close wait for a timer tick. Create must come first,
// since the host's operations do nothing while no editor exists.
const qseMenuItem kMenuItems[] = {
    {"File", qseCMD_NEW, "New"},
    {"File", qseCMD_OPEN, "Open script \tCtrl+O"},
    {"File", qseCMD_SAVE, "Save current script \tCtrl+S"},
    {"File", qseCMD_SAVE_AS, "Save as..."},
    {"Edit", qseCMD_COPY, "Copy \tCtrl-C"},
    {"Edit", qseCMD_PASTE, "Paste \tCtrl-V"},
    {"View", qseCMD_VIEW_LOCALS, "Local variables"},
    {"View", qseCMD_VIEW_GLOBALS, "Global variables"},
    {"View", qseCMD_VIEW_FUNCTIONS, "Functions list"},
    {"View", qseCMD_VIEW_FILES, "Scripts list"},
    {"View", qseCMD_VIEW_BREAKPOINTS, "Breakpoints list"},
    {"View", qseCMD_VIEW_PROCESSES, "Script functions in process"},
    {"View", qseCMD_VIEW_HISTORIC, "Activate historic"},
    {"Project", qseCMD_OPEN_PROJECT, "Open and compile a project"},
    {"Project", qseCMD_SAVE_PROJECT, "Save project"},
    {"Project", qseCMD_RESET_ALL, "Reset all application's script code"},
    {"Build", qseCMD_RECOMPILE_ALL, "Recompile all compiled scripts \tF7"},
    {"Build", qseCMD_COMPILE_FILE, "Compile opened file \tCtrl+F7"},
    {"Build", qseCMD_RUN_SELECTED, "Run selected script procedure \tCtrl+F5"},
    {"Build", qseCMD_REMOVE_BREAKPOINTS, "Remove all break points"},
    {"Build", qseCMD_WRITE_COMPILE_INFO, "Update \"InfoScriptCompile.txt\""},
    {"Debug", qseCMD_CONTINUE, "Continue execution \tF5"},
    {"Debug", qseCMD_NEXT_LINE, "Go to next line \tF10"},
    {"Debug", qseCMD_NEXT_INSTRUCTION, "Go to next instruction \tF11"},
    {"Settings", qseCMD_FUNCTIONS_PER_FILE, "Funcs   : Display Per File"},
    {"Settings", qseCMD_SORT_SCRIPTS, "Scripts : Sort by name"},
    {"Settings", qseCMD_SORT_FUNCTIONS, "Funcs   : Sort by name"},
    {"Settings", qseCMD_SORT_GLOBALS, "Globals : Sort by name"},
    {"Settings", qseCMD_SORT_LOCALS, "Locals  : Sort by name"},
    {"Settings", qseCMD_WAIT_MODE, "WaitProcess Mode"},
    {"Window", qseCMD_UPDATE_FUNCTIONS, "Update functions view"},
    {"Window", qseCMD_UPDATE_FILES, "Update files view"},
    {"Window", qseCMD_WRITE_HISTORIC, "Update \"ScriptExecHistoric.txt\""},
    {nullptr, 0, nullptr},
};

// The lists' columns, in creation order.
struct ListColumns
{
    // A null second name makes a list of one column.
    const char* m_Columns[2];
    bool m_GridLines;
};
// Indexed by qseList, so the entries must stay in the order of that enum.
const ListColumns kLists[qseLIST_COUNT] = {
    {{"Local variables", "Value"}, true},    {{"Global variables", "Value"}, true},
    {{"Compiled functions", nullptr}, true}, {{"Compiled files", nullptr}, true},
    {{"Break point line", "File"}, true},    {{"Functions in process", nullptr}, true},
    {{"Historic", nullptr}, false},          {{"OutPut", nullptr}, false},
};

// The editor's own host when the program gives none: headless answers.
qseEditorHost& DefaultHost()
{
    // Made at the first use and shared by each editor created without a host, so answers still
    // queued in it outlive a recreation.
    static qseEditorHost s_Host;
    return s_Host;
}

// The runtime and host the editor was last created with, for a recreation after its window was closed.
qscRuntime* g_LastRuntime = nullptr;
// Kept as it was given, null included, so a recreation falls back to the default host in the same
// way. The editor does not own the runtime or the host; both must outlive it.
qseEditorHost* g_LastHost = nullptr;

} // namespace

const qseMenuItem* qseMain::GetMenuItems()
{
    return kMenuItems;
}

qseMain::qseMain(qscRuntime& runtime, qseEditorHost* host)
    : m_Runtime(runtime), m_Host(host != nullptr ? host : &DefaultHost())
{
    for (uint32_t i = 0; i < qseLIST_COUNT; ++i)
    {
        for (const char* column : kLists[i].m_Columns)
            if (column != nullptr)
                m_Lists[i].AddColumn(column);
        m_Lists[i].SetGridLines(kLists[i].m_GridLines);
    }
    // The table ends at the entry with a null menu; an item placed after that entry would never be
    // enabled or listed.
    for (const qseMenuItem* item = kMenuItems; item->m_Menu != nullptr; ++item)
        m_ItemEnabled[item->m_Id] = true;
    // The debug commands have the consecutive ids 29 to 31, so this range covers exactly Continue,
    // Next line and Next instruction. A new id put between them would start disabled too.
    for (int32_t id = qseCMD_CONTINUE; id <= qseCMD_NEXT_INSTRUCTION; ++id)
        m_ItemEnabled[id] = false;
    m_ItemEnabled[qseCMD_RESET_ALL] = true;
    m_Window = {5, 5, 100, 100};
}

qseMain::~qseMain()
{
    // The constructor is public, so an editor can exist beside the one Get returns; destroying
    // such an editor must leave s_Editor alone.
    if (s_Editor == this)
        s_Editor = nullptr;
}

bool qseMain::Create(qscRuntime& runtime, qseEditorHost* host)
{
    // The old editor must go first: its Destroy takes the hooks and compile handlers off its
    // runtime, and would strip the new editor's handlers if it ran after they were set.
    if (s_Editor != nullptr)
        Destroy();
    g_LastRuntime = &runtime;
    g_LastHost = host;
    s_RecreatePending = false;
    // Set before the window is made, so that code reached from CreateWindow already finds the
    // editor through Get.
    s_Editor = new qseMain(runtime, host);
    qseMain& editor = *s_Editor;
    editor.m_HasWindow = editor.m_Host->CreateWindow(editor);
    // A missing window is reported but does not end the creation: the models, hooks and compile
    // handlers still work, and m_HasWindow keeps Destroy from destroying a window that was never
    // made.
    if (!editor.m_HasWindow)
        qkREPORT(qkERR_FAILED, "La fenêtre ScriptEditor n'a pas pu s'ouvrir");
    editor.m_Visible = false;
    // Two moves at the window's place, each of which lays the views out.
    editor.OnSize(639, 479);
    editor.OnSize(640, 480);
    // From here the breakpoint controller holds a pointer to this editor, which Destroy must take
    // back before the object is deleted.
    runtime.m_BreakPoints.SetHooks(&editor);
    runtime.m_Compiler.SetErrorHandler(ErrorHandler);
    runtime.m_Compiler.SetWarningHandler(WarningHandler);
    editor.RefreshViews(false);
    editor.m_MarginRepaint = true;
    editor.Layout();
    editor.CheckItems();
    editor.m_Host->Changed(editor);
    return true;
}

void qseMain::Destroy()
{
    qseMain* editor = s_Editor;
    // Cleared even when there is no editor, so that no recreation stays pending after a Destroy.
    s_RecreatePending = false;
    if (editor == nullptr)
        return;
    editor->m_Visible = false;
    editor->ClearBreakPointView();
    qscRuntime& runtime = editor->m_Runtime;
    runtime.m_BreakPoints.RemoveAllBreakPoints();
    editor->m_StoppedLine = 0;
    // Only the editor's own hooks are removed; if someone else has set theirs since Create, they
    // stay.
    if (&runtime.m_BreakPoints.GetHooks() == editor)
        runtime.m_BreakPoints.SetHooks(nullptr);
    runtime.m_Compiler.SetErrorHandler(nullptr);
    runtime.m_Compiler.SetWarningHandler(nullptr);
    // False when the window was never made or when a confirmed close has already destroyed it, so
    // DestroyWindow is not called twice.
    if (editor->m_HasWindow)
        editor->m_Host->DestroyWindow(*editor);
    s_Editor = nullptr;
    delete editor;
}

namespace {

// A closed editor is made again (new window, views off, options at their start) before it is used.
void RecreateWhenPending()
{
    // Never while stopped: the break loop still runs on the old object, which goes once the run is over.
    if (qseMain::Get() != nullptr && (qseMain::Get()->IsActive() || qseMain::Get()->IsInBreakLoop()))
        return;
    // Null until the first Create, when there is nothing to make again.
    if (g_LastRuntime == nullptr)
        return;
    qscRuntime& runtime = *g_LastRuntime;
    qseEditorHost* host = g_LastHost;
    qseMain::Destroy();
    qseMain::Create(runtime, host);
}

} // namespace

void qseMain::Show(bool show)
{
    // When the recreation has to wait, the pending flag stays set for a later call, and this call
    // works on the old editor.
    if (s_RecreatePending)
        RecreateWhenPending();
    // Read after the recreation, which deletes the old editor; a pointer taken earlier would
    // dangle.
    qseMain* editor = s_Editor;
    if (editor == nullptr)
        return;
    if (show)
    {
        editor->m_Visible = true;
        editor->RefreshViews(false);
        editor->Layout();
        editor->m_Host->Changed(*editor);
        return;
    }
    // Hiding removes the breakpoints from both the list and the runtime, so scripts do not go on
    // stopping at them for an editor nobody sees. Showing the editor again does not bring them
    // back.
    editor->ClearBreakPointView();
    editor->m_Runtime.m_BreakPoints.RemoveAllBreakPoints();
    editor->m_StoppedLine = 0;
    editor->SetCallHandler(false);
    editor->m_Visible = false;
    editor->m_Host->Changed(*editor);
}

void qseMain::PlaceWindow(const qseRect& place)
{
    qseMain* editor = s_Editor;
    if (editor == nullptr)
        return;
    editor->m_Window.m_X = place.m_X;
    editor->m_Window.m_Y = place.m_Y;
    // A size under the window's limits is corrected, as a person's resize is.
    if (!editor->OnSize(place.m_Width, place.m_Height))
        editor->OnSize(editor->m_Window.m_Width, editor->m_Window.m_Height);
    // The host gets m_Window rather than the place asked for, so the real window takes the
    // corrected size.
    editor->m_Host->PlaceWindow(*editor, editor->m_Window);
    editor->m_Host->Changed(*editor);
}

qseRect qseMain::GetWindowPlace()
{
    const qseMain* editor = s_Editor;
    return editor != nullptr ? editor->m_Host->GetWindowPlace(*editor) : qseRect();
}

void qseMain::SetViews(bool globals, bool locals, bool functions, bool files, bool breakPoints, bool processes,
                       bool historic)
{
    if (s_RecreatePending)
        RecreateWhenPending();
    qseMain* editor = s_Editor;
    if (editor == nullptr)
        return;
    // The parameters begin with the globals while the enum begins with the locals, so each flag is
    // stored by its list's name and not by position. The output list has no flag: the array ends
    // before it.
    bool* shown = editor->m_ViewShown;
    shown[qseLIST_GLOBALS] = globals;
    shown[qseLIST_LOCALS] = locals;
    shown[qseLIST_FUNCTIONS] = functions;
    shown[qseLIST_FILES] = files;
    shown[qseLIST_BREAKPOINTS] = breakPoints;
    shown[qseLIST_PROCESSES] = processes;
    shown[qseLIST_HISTORIC] = historic;
    editor->Layout();
    editor->CheckItems();
    editor->m_Host->Changed(*editor);
}

void qseMain::OpenFile(const char* path)
{
    if (s_RecreatePending)
        RecreateWhenPending();
    if (s_Editor == nullptr || path == nullptr)
        return;
    // Made absolute before OpenOther compares it with the current file, so a relative spelling of
    // the open file is recognised.
    const qkString absolute = qscCompilator::NormalizeCompilePath(path);
    s_Editor->OpenOther(absolute.c_str());
    s_Editor->m_Host->Changed(*s_Editor);
}

void qseMain::OpenProject(const char* path)
{
    // A closed editor is not made again here: loading a project needs the models and the compiler,
    // not a window.
    if (s_Editor == nullptr)
        return;
    s_Editor->CompileProject(path);
    s_Editor->m_Host->Changed(*s_Editor);
}

void qseMain::ClearHooks()
{
    s_RunOverride = nullptr;
    s_MessageHook = nullptr;
    s_OnStop = nullptr;
    s_OnResume = nullptr;
    s_AfterRecompileAll = nullptr;
    s_FocusGained = nullptr;
}

// Copies the view flags and options into the menu's check marks. The marks are not updated by the
// flags themselves, so code that changes a flag outside OnCommand has to call this afterwards, as
// SetViews does.
void qseMain::CheckItems()
{
    m_ItemChecked[qseCMD_VIEW_LOCALS] = m_ViewShown[qseLIST_LOCALS];
    m_ItemChecked[qseCMD_VIEW_GLOBALS] = m_ViewShown[qseLIST_GLOBALS];
    m_ItemChecked[qseCMD_VIEW_FILES] = m_ViewShown[qseLIST_FILES];
    m_ItemChecked[qseCMD_VIEW_BREAKPOINTS] = m_ViewShown[qseLIST_BREAKPOINTS];
    m_ItemChecked[qseCMD_VIEW_PROCESSES] = m_ViewShown[qseLIST_PROCESSES];
    m_ItemChecked[qseCMD_VIEW_HISTORIC] = m_ViewShown[qseLIST_HISTORIC];
    m_ItemChecked[qseCMD_VIEW_FUNCTIONS] = m_ViewShown[qseLIST_FUNCTIONS];
    m_ItemChecked[qseCMD_FUNCTIONS_PER_FILE] = m_FunctionsPerFile;
    m_ItemChecked[qseCMD_SORT_SCRIPTS] = m_ScriptsSorted;
    m_ItemChecked[qseCMD_SORT_FUNCTIONS] = m_FunctionsSorted;
    m_ItemChecked[qseCMD_SORT_LOCALS] = m_LocalsSorted;
    m_ItemChecked[qseCMD_SORT_GLOBALS] = m_GlobalsSorted;
    m_ItemChecked[qseCMD_WAIT_MODE] = m_WaitMode;
}

void qseMain::ToggleView(qseList view, int32_t id)
{
    (void)id;
    // The view must be below qseVIEW_COUNT: m_ViewShown has seven entries, and qseLIST_OUTPUT
    // would index past its end.
    m_ViewShown[view] = !m_ViewShown[view];
    Layout();
    CheckItems();
}

void qseMain::PostMessage(const qseMessage& message)
{
    // Above zero while a script is stopped. The message then keeps its place in m_BreakQueue,
    // where calling HandleMessage directly would run it at once, ahead of those already waiting.
    if (m_BreakDepth > 0)
        m_BreakQueue.push_back(message);
    else
        HandleMessage(message);
}

void qseMain::HandleMessage(const qseMessage& message)
{
    switch (message.m_Target)
    {
    case qseMessageTarget::TextControl:
        TextControlMessage(message);
        return;
    case qseMessageTarget::List:
        KeyHandler(message);
        return;
    case qseMessageTarget::Main:
        // The keys come first, so the Shift and Control flags are up to date before anything else
        // is done. Only messages to the main window can carry a command; one sent to a list is
        // looked at for keys alone.
        KeyHandler(message);
        if (message.m_Kind == qseMessageKind::Command)
            OnCommand(message.m_Value);
        return;
    case qseMessageTarget::Other:
        return;
    }
}

void qseMain::KeyHandler(const qseMessage& message)
{
    switch (message.m_Kind)
    {
    case qseMessageKind::KeyDown:
        // The modifiers are remembered from their own key messages, since a later key does not
        // tell which are held. F7 alone asks for all scripts (the argument is true), and with
        // Control held for the opened file only (false).
        if (message.m_Value == qseKEY_SHIFT)
            m_ShiftHeld = true;
        else if (message.m_Value == qseKEY_CONTROL)
            m_ControlHeld = true;
        else if (message.m_Value == qseKEY_F5 && m_ControlHeld)
            RunSelectedFunction();
        else if (message.m_Value == qseKEY_F7)
            RequestCompile(!m_ControlHeld);
        break;
    case qseMessageKind::KeyUp:
        // Recolouring waits for the release of the key. Return passes true, the other keys false,
        // and while Shift is held those others are skipped, as the arrows then extend a selection.
        if (message.m_Value == qseKEY_SHIFT)
            m_ShiftHeld = false;
        else if (message.m_Value == qseKEY_CONTROL)
            m_ControlHeld = false;
        else if (message.m_Value == qseKEY_RETURN)
            ColourAroundCaret(true);
        else if (!m_ShiftHeld && (message.m_Value == qseKEY_SPACE || message.m_Value == qseKEY_LEFT ||
                                  message.m_Value == qseKEY_UP || message.m_Value == qseKEY_RIGHT ||
                                  message.m_Value == qseKEY_DOWN || message.m_Value == qseKEY_DELETE))
            ColourAroundCaret(false);
        break;
    case qseMessageKind::Char:
        // With Control held a letter arrives as its place in the alphabet: Ctrl+O as 15 and Ctrl+S
        // as 19.
        if (message.m_Value == 15 && m_ControlHeld)
            Open();
        else if (message.m_Value == 19 && m_ControlHeld)
        {
            // Recorded before the save, while the modified flag still tells that this text was
            // changed.
            if (m_Text.IsModified())
            {
                bool listed = false;
                // Compared through SamePath, so two spellings of one file do not list it twice.
                for (const qkString& file : m_ChangedFiles)
                    listed = listed || SamePath(file.c_str(), m_CurrentFile.c_str());
                // A text without a file name has no path to record; it goes to SaveAs below.
                if (!listed && !m_CurrentFile.IsEmpty())
                    m_ChangedFiles.push_back(m_CurrentFile);
            }
            if (m_CurrentFile.IsEmpty())
                SaveAs();
            else
                Save();
        }
        break;
    default:
        break;
    }
}

// The commands of the files: the script, the clipboard, the project and the written reports.
qseMain::CommandResult qseMain::OnFileCommand(int32_t id)
{
    switch (id)
    {
    case qseCMD_NEW:
        // Asked before anything is touched, so a No leaves the text, the file name and the stopped
        // line as they were.
        if (!ConfirmDiscard())
            return CommandResult::Refused;
        m_Text.SetText("");
        // Cleared after the text is replaced, so the empty text counts as saved and the next New
        // or Open does not ask about it.
        m_Text.SetModified(false);
        m_CurrentFile = "";
        m_StatusText[0] = "";
        m_StoppedLine = 0;
        break;
    case qseCMD_OPEN:
        Open();
        break;
    case qseCMD_SAVE:
        // Without a file name there is nowhere to write, so the save becomes a Save as.
        if (m_CurrentFile.IsEmpty())
            SaveAs();
        else
            Save();
        break;
    case qseCMD_SAVE_AS:
        SaveAs();
        break;
    case qseCMD_COPY:
        m_Host->SetClipboard(m_Text.GetSelectedText().c_str());
        break;
    case qseCMD_PASTE:
        m_Text.ReplaceSelection(m_Host->GetClipboard().c_str());
        break;
    case qseCMD_WRITE_COMPILE_INFO:
        WriteCompileInfo();
        break;
    case qseCMD_WRITE_HISTORIC:
        WriteHistoric();
        break;
    case qseCMD_OPEN_PROJECT: {
        qkString path;
        // A cancelled dialog and an empty path both leave the project as it is, and the command
        // still counts as done.
        if (m_Host->AskOpenPath(CurrentFolder().c_str(), path) && !path.IsEmpty())
            CompileProject(path.c_str());
        break;
    }
    case qseCMD_SAVE_PROJECT:
        SaveProject();
        break;
    default:
        // Not a failure: it tells OnCommand to offer the id to the next group.
        return CommandResult::NotOurs;
    }
    return CommandResult::Done;
}

// The commands of the eight lists: shown or hidden, sorted, rebuilt.
qseMain::CommandResult qseMain::OnViewCommand(int32_t id)
{
    switch (id)
    {
    case qseCMD_VIEW_LOCALS:
        ToggleView(qseLIST_LOCALS, id);
        break;
    case qseCMD_VIEW_GLOBALS:
        ToggleView(qseLIST_GLOBALS, id);
        break;
    case qseCMD_VIEW_FILES:
        ToggleView(qseLIST_FILES, id);
        break;
    case qseCMD_VIEW_BREAKPOINTS:
        ToggleView(qseLIST_BREAKPOINTS, id);
        break;
    case qseCMD_VIEW_FUNCTIONS:
        ToggleView(qseLIST_FUNCTIONS, id);
        break;
    case qseCMD_VIEW_PROCESSES:
        ToggleView(qseLIST_PROCESSES, id);
        break;
    case qseCMD_VIEW_HISTORIC:
        // The recorded lines and the rows showing them are emptied together, on hiding as well as
        // on showing, so the view opens empty each time.
        m_Historic.clear();
        m_Lists[qseLIST_HISTORIC].Clear();
        ToggleView(qseLIST_HISTORIC, id);
        break;
    case qseCMD_FUNCTIONS_PER_FILE:
        m_FunctionsPerFile = !m_FunctionsPerFile;
        RebuildFunctionView();
        break;
    case qseCMD_SORT_SCRIPTS:
        m_ScriptsSorted = !m_ScriptsSorted;
        RebuildFileView();
        break;
    case qseCMD_SORT_FUNCTIONS:
        m_FunctionsSorted = !m_FunctionsSorted;
        RebuildFunctionView();
        break;
    case qseCMD_SORT_LOCALS:
        // Only the option changes here, unlike the file and function sorts, which rebuild at once;
        // the rows on show keep their order until they are next filled.
        m_LocalsSorted = !m_LocalsSorted;
        break;
    case qseCMD_SORT_GLOBALS:
        m_GlobalsSorted = !m_GlobalsSorted;
        break;
    case qseCMD_UPDATE_FUNCTIONS:
        RebuildFunctionView();
        break;
    case qseCMD_UPDATE_FILES:
        RebuildFileView();
        break;
    default:
        return CommandResult::NotOurs;
    }
    return CommandResult::Done;
}

// The commands of compiling and running: compiles, the selected function, breakpoints, the wait mode and the reset.
qseMain::CommandResult qseMain::OnRunCommand(int32_t id)
{
    switch (id)
    {
    case qseCMD_RECOMPILE_ALL:
        RequestCompile(true);
        break;
    case qseCMD_COMPILE_FILE:
        RequestCompile(false);
        break;
    case qseCMD_RUN_SELECTED:
        RunSelectedFunction();
        break;
    case qseCMD_REMOVE_BREAKPOINTS:
        // The list and the runtime each keep the breakpoints, so both are emptied, and the margin
        // is repainted to take away the dots.
        ClearBreakPointView();
        m_Runtime.m_BreakPoints.RemoveAllBreakPoints();
        m_MarginRepaint = true;
        break;
    case qseCMD_WAIT_MODE:
        m_WaitMode = !m_WaitMode;
        break;
    case qseCMD_RESET_ALL:
        // Refused while a script is stopped: the stopped run still holds addresses into the code.
        if (m_BreakDepth > 0)
            return CommandResult::Refused;
        m_Runtime.m_Runner.Reset();
        // The lists were filled from the code that the reset has just dropped, so they are filled
        // again.
        RefreshViews(false);
        break;
    default:
        return CommandResult::NotOurs;
    }
    return CommandResult::Done;
}

void qseMain::OnCommand(int32_t id)
{
    // Each group answers NotOurs without side effects for an id it does not know, so the order of
    // the three does not matter as long as no id is in two groups. The debug ids 29 to 31 are in
    // none, so they change nothing here.
    CommandResult result = OnFileCommand(id);
    if (result == CommandResult::NotOurs)
        result = OnViewCommand(id);
    if (result == CommandResult::NotOurs)
        result = OnRunCommand(id);
    // The menu's check marks follow every command that was carried out.
    if (result == CommandResult::Done)
        CheckItems();
}

void qseMain::OnTimer(int32_t timer)
{
    // A hidden editor does no timer work, so clicks and pending questions wait until it is shown
    // again.
    if (!m_Visible)
        return;
    PaintStatusAndMargin();
    // Both timers repaint the status bar and margin; timer 0 also does the slower upkeep, and
    // timer 1 follows the scrolling.
    if (timer == 0)
    {
        HandleRowClicks();
        AskPendingConfirmation();
        if (m_ViewShown[qseLIST_PROCESSES])
            UpdateProcessView();
    }
    else if (timer == 1)
        ScrollWatch();
}

bool qseMain::OnClose()
{
    // With unsaved text the first close is turned down and only leaves a request. A tick of timer
    // 0 asks the question, and on Yes sets m_CloseConfirmed and calls OnClose again, which then
    // passes this test.
    if (m_Text.IsModified() && !m_CloseConfirmed)
    {
        m_CloseConfirmationPending = true;
        return false;
    }
    // RecreateWhenPending leaves an active editor alone, so this must be false for the pending
    // recreation to take place.
    m_Active = false;
    s_RecreatePending = true;
    m_Visible = false;
    return true;
}

void qseMain::OnFocus(bool gained)
{
    if (gained && s_FocusGained != nullptr)
        s_FocusGained();
    if (!gained && s_FocusLost != nullptr)
        s_FocusLost();
}

void qseMain::AskPendingConfirmation()
{
    if (!m_CloseConfirmationPending && !m_OpenConfirmationPending)
        return;
    // Both requests are cleared before the box opens, so a timer tick arriving while it is open
    // finds none and does not ask twice. If both were set, the close wins and the open is dropped.
    const bool close = m_CloseConfirmationPending;
    m_CloseConfirmationPending = false;
    m_OpenConfirmationPending = false;
    if (!ShowMessageYesNo("Current file is not saved. \n\tContinue?"))
        return;
    if (close)
    {
        // Set before OnClose, which would otherwise see the unsaved text and request the same
        // question again.
        m_CloseConfirmed = true;
        SetCallHandler(false);
        if (OnClose() && m_HasWindow)
        {
            // This close comes from the timer and not from the window, so the window has to be
            // destroyed here. The object itself stays until it is recreated or destroyed.
            m_Host->DestroyWindow(*this);
            m_HasWindow = false;
        }
        return;
    }
    qkString path;
    const qkString folder = m_CurrentFile.IsEmpty() ? CurrentFolder() : m_CurrentFile;
    // Loads without ConfirmDiscard, since the Yes above has already given up the unsaved changes.
    if (m_Host->AskOpenPath(folder.c_str(), path) && !path.IsEmpty())
        LoadFile(path.c_str());
}

void qseMain::SetCallHandler(bool installed)
{
    m_CallHandler = installed;
}

void qseMain::ShowMessage(const char* text)
{
    m_Host->MessageBox("Script editor", text, pfMessageBoxButtons::Ok);
}

bool qseMain::ShowMessageYesNo(const char* text)
{
    // An answer other than Yes counts as No, so callers keep the unsaved text when in doubt.
    return m_Host->MessageBox("Script editor", text, pfMessageBoxButtons::YesNo) == pfMessageBoxAnswer::Yes;
}

bool qseMain::ConfirmDiscard()
{
    // An unmodified text gives true without showing a box.
    return !m_Text.IsModified() || ShowMessageYesNo("Current file is not saved. \n\tContinue?");
}
