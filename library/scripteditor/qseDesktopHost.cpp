// qseDesktopHost: builds the editor's desktop windows, forwards their events and mirrors the editor into them.
#include "qseDesktopHost.h"

#include "pfDesktopApp.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListView.h"
#include "pfDesktopStatusBar.h"
#include "pfDesktopTextControl.h"
#include "pfMessage.h"
#include "qscRuntime.h"
#include "qseColouring.h"
#include "qseMain.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

enum : uint32_t
{
    kMarkerBreakPoint = 0,
    kMarkerStopped = 1,
};

// The text control's id follows the eight lists'.
const int32_t kTextId = 9;

uint32_t DesktopColour(qseColourRole role)
{
    const uint32_t argb = qseColouring::GetColour(role);
    return pfDesktopRGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace

qseDesktopHost::~qseDesktopHost()
{
    delete m_Frame;
}

bool qseDesktopHost::CreateWindow(qseMain& editor)
{
    if (!pfDesktopApp::IsStarted() && !pfDesktopApp::Start())
        return false;
    delete m_Frame;
    m_Editor = &editor;
    m_Frame = new pfDesktopFrame(m_Owner, 0);
    m_Frame->SetText("Script Editor");
    m_Frame->Move(5, 5, 100, 100);
    m_Frame->Show(false);
    // The menu bar: a popup for every change of menu name, in order.
    const char* menu = nullptr;
    size_t popup = 0;
    for (const qseMenuItem* item = qseMain::GetMenuItems(); item->m_Menu != nullptr; ++item)
    {
        if (menu == nullptr || std::string(menu) != item->m_Menu)
        {
            menu = item->m_Menu;
            popup = m_Frame->AddMenu(menu);
        }
        m_Frame->AddMenuItem(popup, static_cast<uint32_t>(item->m_Id), item->m_Text);
    }
    m_StatusBar = new pfDesktopStatusBar(m_Frame, 0);
    for (uint32_t i = 0; i < qseLIST_COUNT; ++i)
    {
        qseListModel& model = editor.GetList(static_cast<qseList>(i));
        pfDesktopListView* list = new pfDesktopListView(m_Frame, static_cast<int32_t>(i) + 1, model.HasGridLines());
        for (const qseListModel::Column& column : model.GetColumns())
            list->InsertColumn(static_cast<int32_t>(list->GetColumnCount()), column.m_Name.c_str(), column.m_Width);
        list->SetKeyHandler([this, i](pfDesktopWindow& window, const pfDesktopKey& key) {
            (void)i;
            return OnKey(window, key, 1);
        });
        const bool clickable =
            i == qseLIST_OUTPUT || i == qseLIST_FUNCTIONS || i == qseLIST_FILES || i == qseLIST_BREAKPOINTS;
        list->SetMouseHandler(
            [this, i, clickable](pfDesktopListView&, pfDesktopButton button, bool, int32_t row, int32_t) {
                if (button != pfDesktopButton::Left)
                    return false;
                // The locals' rows cannot be selected with the mouse.
                if (i == qseLIST_LOCALS)
                    return true;
                qseListModel& model = m_Editor->GetList(static_cast<qseList>(i));
                model.Select(row);
                if (clickable)
                    model.m_Clicked = true;
                m_ListRevisions[i] = model.GetRevision();
                return false;
            });
        m_Lists[i] = list;
        m_ListRevisions[i] = UINT64_MAX;
    }
    m_Text = new pfDesktopTextControl(m_Frame, kTextId);
    m_Text->SetMarginWidth(20);
    m_Text->DefineMarker(kMarkerBreakPoint, pfDesktopTextControl::MarkerShape::Circle, pfDesktopRGB(120, 0, 0),
                         pfDesktopRGB(120, 0, 0));
    m_Text->DefineMarker(kMarkerStopped, pfDesktopTextControl::MarkerShape::Rectangle, pfDesktopRGB(150, 150, 0),
                         pfDesktopRGB(235, 235, 0));
    m_Text->SetKeyHandler([this](pfDesktopWindow& window, const pfDesktopKey& key) { return OnKey(window, key, 2); });
    m_Text->SetChangeHandler([this](pfDesktopTextControl&) {
        if (m_Syncing)
            return;
        PullText();
        Post({qseMessageKind::Other, 0, qseMessageTarget::TextControl});
    });
    m_Frame->SetKeyHandler([this](pfDesktopWindow& window, const pfDesktopKey& key) { return OnKey(window, key, 0); });
    m_Frame->SetCommandHandler([this](pfDesktopFrame&, uint32_t id) {
        PullText();
        Post(qseMessage::Command(static_cast<int32_t>(id)));
    });
    m_Frame->SetCloseHandler([this](pfDesktopFrame& frame) {
        if (m_Editor != nullptr && m_Editor->OnClose())
            frame.Show(false);
        if (m_Editor != nullptr && m_Editor->IsInBreakLoop())
            pfDesktopApp::EndNestedLoop(0);
        Sync();
    });
    m_Frame->SetSizeHandler([this](pfDesktopFrame&, int32_t width, int32_t height) {
        if (m_Editor == nullptr || m_Syncing)
            return;
        m_Editor->OnSize(width, height);
        Sync();
    });
    m_Frame->SetFocusHandler([this](pfDesktopWindow&, bool gained) {
        if (m_Editor != nullptr)
            m_Editor->OnFocus(gained);
    });
    m_Frame->SetTimerHandler([this](pfDesktopWindow&, uint32_t timer) {
        if (m_Editor == nullptr)
            return;
        PullText();
        m_Editor->OnTimer(static_cast<int32_t>(timer));
        Sync();
    });
    m_Frame->SetTimer(0, 500);
    m_Frame->SetTimer(1, 100);
    return true;
}

void qseDesktopHost::DestroyWindow(qseMain& editor)
{
    if (m_Editor != &editor)
        return;
    delete m_Frame;
    m_Frame = nullptr;
    m_StatusBar = nullptr;
    m_Text = nullptr;
    std::fill(std::begin(m_Lists), std::end(m_Lists), nullptr);
    m_Editor = nullptr;
    m_TextRevision = UINT64_MAX;
}

void qseDesktopHost::Changed(qseMain& editor)
{
    if (m_Editor == &editor)
        Sync();
}

void qseDesktopHost::PostQuit()
{
    // The quit goes back to where it came from, with its code: the window layer's to the program's loop, the
    // desktop's to the desktop.
    if (m_WindowQuit)
    {
        m_WindowQuit = false;
        pfPostQuitMessage(m_WindowQuitCode);
        return;
    }
    pfDesktopApp::RequestQuit();
}

bool qseDesktopHost::AskPath(const char* folder, qkString& path, bool save)
{
    pfDesktopFileRequest request;
    request.m_Title = save ? "Save as" : "Open";
    request.m_Folder = folder != nullptr ? folder : "";
    request.m_Save = save;
    request.m_Owner = m_Frame;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return false;
    path = paths[0].c_str();
    return true;
}

bool qseDesktopHost::AskOpenPath(const char* folder, qkString& path)
{
    if (!m_DialogAnswers.empty())
        return qseEditorHost::AskOpenPath(folder, path);
    return AskPath(folder, path, false);
}

bool qseDesktopHost::AskSavePath(const char* folder, qkString& path)
{
    if (!m_DialogAnswers.empty())
        return qseEditorHost::AskSavePath(folder, path);
    return AskPath(folder, path, true);
}

void qseDesktopHost::SetClipboard(const char* text)
{
    pfDesktopApp::SetClipboardText(text != nullptr ? text : "");
}

qkString qseDesktopHost::GetClipboard()
{
    return qkString(pfDesktopApp::GetClipboardText().c_str());
}

bool qseDesktopHost::WaitMessage(qseMain& editor)
{
    if (!m_Messages.empty())
        return qseEditorHost::WaitMessage(editor);
    Sync();
    // The step keys work whichever window of the program has the focus: a window that is not the editor's
    // gives them to the editor and not to itself. Other keys go to the program's own key hook, if it has one;
    // it is its own again when the loop ends (also after a stop inside a stop).
    pfDesktopApp::KeyHook programKeys;
    programKeys = pfDesktopApp::SetKeyHook([this, &programKeys](pfDesktopWindow& window, const pfDesktopKey& key) {
        const bool step = key.m_Code == pfDK_F5 || key.m_Code == pfDK_F10 || key.m_Code == pfDK_F11;
        if (m_Editor == nullptr || IsEditorWindow(window) || key.m_Kind != pfDesktopKeyKind::Down || !step)
            return programKeys && programKeys(window, key);
        OnKey(window, key, 0);
        return true;
    });
    // The nested loop runs every window's events until a message reached the editor (which ends it), the
    // program quits, or, headless, nothing is left to do: the desktop's own, and on each pass the window
    // layer's (the program's windows), before any hook of the program's.
    pfDesktopApp::LoopHook programHook;
    programHook = pfDesktopApp::SetLoopHook([this, &programHook]() {
        ServeWindows();
        if (programHook)
            programHook();
    });
    const int32_t result = pfDesktopApp::RunNestedLoop();
    pfDesktopApp::SetLoopHook(std::move(programHook));
    pfDesktopApp::SetKeyHook(std::move(programKeys));
    if (result == pfDesktopApp::LoopQuit)
    {
        pfDesktopApp::ClearQuit();
        editor.PostMessage({qseMessageKind::Quit, 0, qseMessageTarget::Other});
        return true;
    }
    return result != pfDesktopApp::LoopNothingLeft;
}

void qseDesktopHost::ServeWindows()
{
    // Every window of the thread keeps working while the script is stopped, as in the program's own loop; the
    // step keys reach the editor whichever of them has the focus (F10 comes as a system key), and are not
    // given to the window. The pass ends as soon as a message reached the editor: what waits behind it is for
    // the next stop's loop or the program's own.
    const uint64_t posted = m_Posted;
    pfMsg msg;
    while (m_Editor != nullptr && m_Posted == posted && pfPeekMessage(msg, true))
    {
        const bool down = msg.m_Message == pfWM_KEYDOWN;
        const int32_t key = static_cast<int32_t>(msg.m_WParam);
        if (msg.m_Message == pfWM_QUIT)
        {
            m_WindowQuit = true;
            m_WindowQuitCode = static_cast<int32_t>(msg.m_WParam);
            Post({qseMessageKind::Quit, 0, qseMessageTarget::Other});
        }
        else if ((down && (key == qseKEY_F5 || key == qseKEY_F11)) ||
                 (msg.m_Message == pfWM_SYSKEYDOWN && key == qseKEY_F10))
        {
            PullText();
            Post({down ? qseMessageKind::KeyDown : qseMessageKind::SysKeyDown, key, qseMessageTarget::Other});
        }
        else
        {
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }
}

bool qseDesktopHost::IsEditorWindow(const pfDesktopWindow& window) const
{
    for (const pfDesktopWindow* at = &window; at != nullptr; at = at->GetParent())
        if (at == m_Frame)
            return true;
    return false;
}

void qseDesktopHost::Post(const qseMessage& message)
{
    if (m_Editor == nullptr)
        return;
    ++m_Posted;
    m_Editor->PostMessage(message);
    if (m_Editor != nullptr && m_Editor->IsInBreakLoop())
        pfDesktopApp::EndNestedLoop(0);
    Sync();
}

bool qseDesktopHost::OnKey(pfDesktopWindow&, const pfDesktopKey& key, int target)
{
    if (m_Editor == nullptr)
        return false;
    PullText();
    qseMessage message;
    message.m_Target =
        target == 2 ? qseMessageTarget::TextControl : (target == 1 ? qseMessageTarget::List : qseMessageTarget::Main);
    message.m_Value = static_cast<int32_t>(key.m_Code);
    switch (key.m_Kind)
    {
    case pfDesktopKeyKind::Down:
        // F10 is the system's key: the break loop reads it as such.
        message.m_Kind = key.m_Code == pfDK_F10 ? qseMessageKind::SysKeyDown : qseMessageKind::KeyDown;
        break;
    case pfDesktopKeyKind::Up:
        message.m_Kind = qseMessageKind::KeyUp;
        break;
    case pfDesktopKeyKind::Char:
        message.m_Kind = qseMessageKind::Char;
        break;
    }
    Post(message);
    return false;
}

void qseDesktopHost::PullText()
{
    if (m_Editor == nullptr || m_Text == nullptr || m_Syncing)
        return;
    qseTextModel& model = m_Editor->GetText();
    const std::string& shown = m_Text->GetText();
    const std::string& held = model.GetText();
    if (shown != held)
    {
        // Only the changed middle is replaced, so the colours of the rest stay.
        size_t prefix = 0;
        while (prefix < shown.size() && prefix < held.size() && shown[prefix] == held[prefix])
            ++prefix;
        size_t suffix = 0;
        while (suffix < shown.size() - prefix && suffix < held.size() - prefix &&
               shown[shown.size() - 1 - suffix] == held[held.size() - 1 - suffix])
            ++suffix;
        model.Delete(static_cast<uint32_t>(prefix), static_cast<uint32_t>(held.size() - prefix - suffix));
        model.Insert(static_cast<uint32_t>(prefix), shown.substr(prefix, shown.size() - prefix - suffix).c_str());
    }
    if (model.GetRevision() == m_TextRevision || shown != held)
    {
        const size_t start = std::min(m_Text->GetSelectionStart(), m_Text->GetSelectionEnd());
        const size_t end = std::max(m_Text->GetSelectionStart(), m_Text->GetSelectionEnd());
        model.SetSelection(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
        model.SetFirstVisibleLine(static_cast<uint32_t>(m_Text->GetFirstVisibleLine()));
    }
    m_TextRevision = model.GetRevision();
}

void qseDesktopHost::SyncText()
{
    qseTextModel& model = m_Editor->GetText();
    const bool replaced = m_Text->GetText() != model.GetText();
    if (replaced)
        m_Text->SetText(model.GetText());
    uint32_t start = 0;
    uint32_t end = 0;
    model.TakeColourChanges(start, end);
    if (replaced)
    {
        start = 0;
        end = model.GetLength();
    }
    for (const qseColourRun& run : model.GetColourRuns(start, end - start))
        m_Text->SetColour(run.m_Offset, run.m_Length, DesktopColour(run.m_Role));
    if (replaced || model.GetRevision() != m_TextRevision)
    {
        if (m_Text->GetSelectionStart() != model.GetSelectionStart() ||
            m_Text->GetSelectionEnd() != model.GetSelectionEnd())
            m_Text->SetSelection(model.GetSelectionStart(), model.GetSelectionEnd());
        if (m_Text->GetFirstVisibleLine() != model.GetFirstVisibleLine())
            m_Text->SetFirstVisibleLine(model.GetFirstVisibleLine());
    }
    m_Text->SetModified(model.IsModified());
    // The margin: a dot on every line with a breakpoint, the marker on the stopped line; rewritten only when
    // the marks changed.
    std::map<size_t, uint32_t> marks;
    const qkString& file = m_Editor->GetCurrentFile();
    if (!file.IsEmpty())
    {
        const qscBreakPointsCtrl& breakPoints = m_Editor->GetRuntime().m_BreakPoints;
        const uint32_t lines = std::min<uint32_t>(model.GetLineCount(), 0xFFFF);
        for (uint32_t line = 0; line < lines; ++line)
            if (breakPoints.HasBreakPoint(file.c_str(), static_cast<uint16_t>(line + 1)))
                marks[line] |= 1u << kMarkerBreakPoint;
        for (const qseMarginMark& mark : m_Editor->GetMarginMarks())
            if (mark.m_Stopped)
                marks[mark.m_Line] |= 1u << kMarkerStopped;
    }
    std::map<size_t, uint32_t> shown;
    for (const auto& [line, mask] : m_Text->GetMarkers())
        if (mask != 0)
            shown[line] = mask;
    if (shown != marks)
    {
        m_Text->DeleteAllMarkers(kMarkerBreakPoint);
        m_Text->DeleteAllMarkers(kMarkerStopped);
        for (const auto& [line, mask] : marks)
            for (uint32_t number : {kMarkerBreakPoint, kMarkerStopped})
                if ((mask & (1u << number)) != 0)
                    m_Text->AddMarker(line, number);
    }
    m_TextRevision = model.GetRevision();
}

qseRect qseDesktopHost::GetWindowPlace(const qseMain& editor)
{
    if (m_Frame == nullptr)
        return qseEditorHost::GetWindowPlace(editor);
    const pfDesktopRect& rect = m_Frame->GetRect();
    return {rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height};
}

void qseDesktopHost::PlaceWindow(qseMain&, const qseRect& place)
{
    if (m_Frame != nullptr)
        m_Frame->Move(place.m_X, place.m_Y, place.m_Width, place.m_Height);
}

void qseDesktopHost::Sync()
{
    if (m_Editor == nullptr || m_Frame == nullptr || m_Syncing)
        return;
    m_Syncing = true;
    qseMain& editor = *m_Editor;
    const qseRect& window = editor.GetWindowRect();
    const pfDesktopRect& rect = m_Frame->GetRect();
    if (rect.m_Width != window.m_Width || rect.m_Height != window.m_Height)
        m_Frame->Move(rect.m_X, rect.m_Y, window.m_Width, window.m_Height);
    // The menus' states.
    size_t debugMenu = SIZE_MAX;
    for (size_t menu = 0; menu < m_Frame->GetMenuCount(); ++menu)
        if (m_Frame->GetMenuTitle(menu) == "Debug")
            debugMenu = menu;
    // Only what differs is set, so that the views are not redrawn at every timer tick.
    if (debugMenu != SIZE_MAX && m_Frame->IsMenuEnabled(debugMenu) != editor.IsDebugMenuEnabled())
        m_Frame->EnableMenu(debugMenu, editor.IsDebugMenuEnabled());
    for (const qseMenuItem* item = qseMain::GetMenuItems(); item->m_Menu != nullptr; ++item)
    {
        const uint32_t id = static_cast<uint32_t>(item->m_Id);
        if (m_Frame->IsMenuItemEnabled(id) != editor.IsItemEnabled(item->m_Id))
            m_Frame->EnableMenuItem(id, editor.IsItemEnabled(item->m_Id));
        if (m_Frame->IsMenuItemChecked(id) != editor.IsItemChecked(item->m_Id))
            m_Frame->CheckMenuItem(id, editor.IsItemChecked(item->m_Id));
    }
    // The status bar.
    if (editor.GetStatusEdge(0) > 0)
    {
        const std::vector<int32_t> parts = {editor.GetStatusEdge(0), editor.GetStatusEdge(1)};
        if (m_StatusBar->GetParts() != parts)
            m_StatusBar->SetParts(parts);
    }
    for (uint32_t part = 0; part < m_StatusBar->GetPartCount() && part < 2; ++part)
        if (m_StatusBar->GetPartText(part) != editor.GetStatusText(part).c_str())
            m_StatusBar->SetPartText(part, editor.GetStatusText(part).c_str());
    // The lists.
    for (uint32_t i = 0; i < qseLIST_COUNT; ++i)
    {
        qseListModel& model = editor.GetList(static_cast<qseList>(i));
        pfDesktopListView& list = *m_Lists[i];
        if (model.GetRevision() == m_ListRevisions[i])
            continue;
        m_ListRevisions[i] = model.GetRevision();
        list.Show(model.IsVisible());
        const qseRect& place = model.GetRect();
        list.Move(place.m_X, place.m_Y, place.m_Width, place.m_Height);
        for (size_t c = 0; c < model.GetColumns().size() && c < list.GetColumnCount(); ++c)
            if (list.GetColumnWidth(c) != model.GetColumns()[c].m_Width)
                list.SetColumnWidth(c, model.GetColumns()[c].m_Width);
        // Rows are rewritten only where they differ, so that a long output list is not rebuilt each time.
        while (list.GetRowCount() > model.GetRowCount())
            list.DeleteRow(list.GetRowCount() - 1);
        for (uint32_t row = 0; row < model.GetRowCount(); ++row)
        {
            if (row >= list.GetRowCount())
                list.AddRow(model.GetItemText(row, 0).c_str());
            for (size_t c = 0; c < list.GetColumnCount(); ++c)
            {
                const char* text = model.GetItemText(row, static_cast<uint32_t>(c)).c_str();
                if (list.GetItemText(row, c) != text)
                    list.SetItemText(row, c, text);
            }
        }
        if (list.GetSelection() != model.GetSelection())
            list.Select(model.GetSelection());
    }
    // The text control, with the margin at its left edge: it begins 20 pixels before the text.
    const qseRect& text = editor.GetTextRect();
    m_Text->Move(text.m_X - 20, text.m_Y, text.m_Width + 20, text.m_Height);
    SyncText();
    m_Frame->Show(editor.IsVisible());
    m_Syncing = false;
}
