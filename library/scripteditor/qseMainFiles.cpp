// qseMain: opening and saving files, running the selected function and the break loop of a stopped script.
#include "qseMain.h"

#include "coTools.h"
#include "pfFile.h"
#include "qkReportError.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"

#include <string>

namespace {

qkString WithBackslashes(const char* path)
{
    qkString text(path != nullptr ? path : "");
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == '/')
            text[i] = '\\';
    return text;
}

qkString Comparable(const char* path)
{
    return qscBreakPointsCtrl::NormalizeScriptPath(qscCompilator::NormalizeCompilePath(path).c_str());
}

} // namespace

qkString qseMain::CurrentFolder()
{
    return WithBackslashes(pfGetCurrentFolder().c_str());
}

qkString qseMain::CurrentFileFolder() const
{
    qkString folder = m_CurrentFile;
    for (int32_t i = static_cast<int32_t>(folder.GetLength()) - 1; i >= 0; --i)
        if (folder[static_cast<uint32_t>(i)] == '\\')
        {
            folder.AssignRange(m_CurrentFile, 0, static_cast<uint32_t>(i));
            break;
        }
    return folder;
}

bool qseMain::SamePath(const char* a, const char* b)
{
    const bool aEmpty = a == nullptr || a[0] == 0;
    const bool bEmpty = b == nullptr || b[0] == 0;
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return qkStrEqual(Comparable(a).c_str(), Comparable(b).c_str());
}

bool qseMain::LoadFile(const char* path)
{
    const qkString name = WithBackslashes(path);
    qkString text;
    if (name.IsEmpty() || !coReadTextFile(text, name))
    {
        // The text and its modified flag stay as they were, so that nothing unsaved is lost.
        qkREPORT(qkERR_WARNING_ZERO, "File not opened");
        return false;
    }
    m_Text.SetText(text.c_str());
    m_Text.SetModified(false);
    m_Text.ColourVisibleLines();
    m_Text.SetSelection(0, 0);
    m_CurrentFile = name;
    m_StatusText[0] = name;
    m_StoppedLine = 0;
    m_MarginRepaint = true;
    return true;
}

void qseMain::Open()
{
    if (m_Text.IsModified())
    {
        m_OpenConfirmationPending = true;
        return;
    }
    qkString path;
    if (m_Host->AskOpenPath(CurrentFolder().c_str(), path) && !path.IsEmpty())
        LoadFile(path.c_str());
}

bool qseMain::OpenOther(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return false;
    if (SamePath(path, m_CurrentFile.c_str()))
        return true;
    if (!ConfirmDiscard())
        return false;
    return LoadFile(path);
}

bool qseMain::Save()
{
    if (m_CurrentFile.IsEmpty())
        return false;
    std::string text = m_Text.GetText();
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    // Written through a temporary file moved over the old one, so that a failed save never leaves the
    // script half written.
    if (pfReplaceFile(m_CurrentFile.c_str(), text.data(), text.size()) != pfREPLACE_DONE)
    {
        pfFileInfo info;
        const bool exists = pfGetFileInfo(m_CurrentFile.c_str(), &info);
        const bool readOnly = exists ? !pfIsWritable(m_CurrentFile.c_str()) : false;
        ShowMessage(readOnly ? "File is READ-ONLY" : "File can not be saved");
        return false;
    }
    m_Text.SetModified(false);
    return true;
}

void qseMain::SaveAs()
{
    const qkString folder = CurrentFileFolder();
    qkString path;
    if (!m_Host->AskSavePath(folder.c_str(), path) || path.IsEmpty())
        return;
    m_CurrentFile = WithBackslashes(path.c_str());
    m_StatusText[0] = m_CurrentFile;
    Save();
}

void qseMain::RunSelectedFunction()
{
    const qseListModel& view = m_Lists[qseLIST_FUNCTIONS];
    const int32_t row = view.GetSelection();
    if (row < 0)
        return;
    std::string text = view.GetItemText(static_cast<uint32_t>(row), 0).c_str();
    if (text.size() > 511)
        text.resize(511);
    if (text.size() < 2)
        return;
    text.insert(text.end() - 2, ' ');
    qkVString words;
    size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        size_t end = at;
        while (end < text.size() && !(text[end] == ' ' || text[end] == '\t' || text[end] == '\n' || text[end] == '\r'))
            ++end;
        if (end > at)
            words.emplace_back(text.substr(at, end - at).c_str());
        at = end;
    }
    if (words.size() != 3 || !qkStrEqual(words[2].c_str(), "()"))
        return;
    const int32_t function = m_Runtime.m_Runner.FindFunctionByTypeNames(words[1].c_str(), qkVString());
    if (function < 0)
        return;
    if (!m_ChangedFiles.empty() || m_Text.IsModified())
        ShowMessage("Warning: A function was changed but was not recompiled!");
    if (s_RunOverride != nullptr)
        s_RunOverride(function);
    else if (m_WaitMode)
        m_Runtime.m_Runner.AddLatent(function);
    else
        m_Runtime.m_Runner.ExecFunction(function);
}

void qseMain::SetStopped(bool stopped)
{
    m_DebugMenuEnabled = stopped;
    for (int32_t id = qseCMD_CONTINUE; id <= qseCMD_NEXT_INSTRUCTION; ++id)
        m_ItemEnabled[id] = stopped;
    m_ItemEnabled[qseCMD_RESET_ALL] = !stopped;
    if (!stopped)
    {
        m_StoppedLine = 0;
        m_MarginRepaint = true;
    }
}

bool qseMain::OnBreak(const char* file, uint32_t line)
{
    if (!m_Active)
        return true;
    qscBreakPointsCtrl& breakPoints = m_Runtime.m_BreakPoints;
    RefreshViews(true);
    // A stop in another file opens it; unsaved changes are asked about first, and kept when refused.
    if (!SamePath(file, m_CurrentFile.c_str()))
        OpenOther(file);
    m_StopFile = file != nullptr ? file : "";
    m_StoppedLine = line;
    const uint32_t caret = m_Text.LineIndex(line > 0 ? line - 1 : 0);
    m_Text.SetSelection(caret, caret);
    if (s_OnStop != nullptr)
        s_OnStop();
    SetStopped(true);

    // Messages still queued when the loop ends were meant for the stopped state (a second step key, say),
    // and are dropped rather than handled by a later stop.
    struct Depth
    {
        int32_t& m_Depth;
        std::deque<qseMessage>& m_Queue;
        Depth(int32_t& depth, std::deque<qseMessage>& queue) : m_Depth(depth), m_Queue(queue) { ++m_Depth; }
        ~Depth()
        {
            if (--m_Depth == 0)
                m_Queue.clear();
        }
    } depth(m_BreakDepth, m_BreakQueue);
    auto resume = [&](int32_t mode) {
        SetStopped(false);
        if (mode == qscSTEP_LINE)
            breakPoints.StepLine();
        else if (mode == qscSTEP_INSTRUCTION)
            breakPoints.StepInstruction();
        else
            breakPoints.Continue();
        if (s_OnResume != nullptr)
            s_OnResume(breakPoints);
        return true;
    };
    for (;;)
    {
        // A host with no further message to give (no display and nothing queued) lets the script go on as
        // F5 would, so that a stop never hangs a program nobody watches.
        if (m_BreakQueue.empty() && m_Active && !m_Host->WaitMessage(*this) && m_BreakQueue.empty())
            return resume(qscSTEP_RUN);
        if (!m_Active)
        {
            // The editor was closed while stopped: no stop may come again, and the script runs on.
            m_StopHandler = false;
            breakPoints.RemoveAllBreakPoints();
            ClearBreakPointView();
            return resume(qscSTEP_RUN);
        }
        if (m_BreakQueue.empty())
            continue;
        const qseMessage message = m_BreakQueue.front();
        m_BreakQueue.pop_front();
        const bool key = message.m_Kind == qseMessageKind::KeyDown;
        const bool command = message.m_Kind == qseMessageKind::Command;
        if ((key && message.m_Value == qseKEY_F5) || (command && message.m_Value == qseCMD_CONTINUE))
            return resume(qscSTEP_RUN);
        if ((key && message.m_Value == qseKEY_F11) || (command && message.m_Value == qseCMD_NEXT_INSTRUCTION))
            return resume(qscSTEP_INSTRUCTION);
        if ((message.m_Kind == qseMessageKind::SysKeyDown && message.m_Value == qseKEY_F10) ||
            (command && message.m_Value == qseCMD_NEXT_LINE))
            return resume(qscSTEP_LINE);
        if (message.m_Kind == qseMessageKind::Quit)
        {
            SetStopped(false);
            m_Host->PostQuit();
            return false;
        }
        HandleMessage(message);
        if (m_CompileRequested)
        {
            // The run is abandoned; the compile follows at the next message of the text control.
            SetStopped(false);
            return false;
        }
        if (s_MessageHook != nullptr)
            s_MessageHook(message);
    }
}

void qseMain::OnCall(int32_t function, bool latent)
{
    if (m_CallHandler)
        AddHistoricLine(function, latent);
}

void qseMain::OnBlockedFunction(int32_t function, const char*, int32_t)
{
    qkString text("Function ");
    text.Append(GetSignature(function));
    text.Append(" can not be executed, errors in its script file");
    ShowMessage(text.c_str());
}
