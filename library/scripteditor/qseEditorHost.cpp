// qseEditorHost: the headless answers of the script editor's host.
#include "qseEditorHost.h"

#include "pfLocalTime.h"
#include "qseMain.h"

// Serves the editor without a window: paths and messages are taken from the front of two queues,
// and an empty queue gives false.
pfMessageBoxAnswer qseEditorHost::MessageBox(const char* caption, const char* text, pfMessageBoxButtons buttons)
{
    return pfMessageBox(caption, text, buttons, pfMessageBoxIcon::None);
}

qseRect qseEditorHost::GetWindowPlace(const qseMain& editor)
{
    return editor.GetWindowRect();
}

bool qseEditorHost::AskOpenPath(const char*, qkString& path)
{
    if (m_DialogAnswers.empty())
        return false;
    path = m_DialogAnswers.front();
    m_DialogAnswers.pop_front();
    return true;
}

// Shares the open dialog's queue, so answers must be queued in the order the dialogs are asked.
bool qseEditorHost::AskSavePath(const char* folder, qkString& path)
{
    return AskOpenPath(folder, path);
}

bool qseEditorHost::WaitMessage(qseMain& editor)
{
    if (m_Messages.empty())
        return false;
    const qseMessage message = m_Messages.front();
    // Removed before posting, so a wait nested in PostMessage would not deliver it twice.
    m_Messages.pop_front();
    editor.PostMessage(message);
    return true;
}

void qseEditorHost::GetLocalTime(int& hour, int& minute, int& second)
{
    const pfLocalTime now = pfGetLocalTime();
    hour = now.m_Hour;
    minute = now.m_Minute;
    second = now.m_Second;
}
