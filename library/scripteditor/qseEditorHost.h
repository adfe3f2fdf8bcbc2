// qseEditorHost: what the script editor asks of the desktop it runs on: boxes, dialogs, waiting and the time.
#pragma once

#include "pfMessageBox.h"
#include "qkString.h"
#include "qseListModel.h"
#include "qseMessage.h"

#include <cstddef>
#include <deque>

class qseMain;

// The script editor's model calls these; the windowed form answers with real dialogs and runs the desktop's
// events while the editor waits, the headless form (this class) answers from what a test or script queued.
class qseEditorHost
{
public:
    virtual ~qseEditorHost() = default;

    // Makes and destroys the editor's windows (the desktop's view over the editor's models); false when the
    // window cannot be made. Headless: there is nothing to make.
    virtual bool CreateWindow(qseMain&) { return true; }
    virtual void DestroyWindow(qseMain&) {}
    // The host's operations changed the editor outside any window event: the windows follow.
    virtual void Changed(qseMain&) {}
    // The window's place on the screen (left, top, outer width and height). Headless: the place last given,
    // at the editor's size.
    virtual qseRect GetWindowPlace(const qseMain& editor);
    // Moves the window to the place the editor took (PlaceWindow); headless there is no window to move.
    virtual void PlaceWindow(qseMain&, const qseRect&) {}
    // Posts the program's quit again (the break loop saw it and must leave it for the program's own loop).
    virtual void PostQuit() {}

    // A message box; the default goes through the program's message box, which answers by its policy where
    // nobody can.
    virtual pfMessageBoxAnswer MessageBox(const char* caption, const char* text, pfMessageBoxButtons buttons);
    // The open and save dialogs, starting in the folder; false when cancelled. Headless: the next queued
    // answer, cancelled when none is queued.
    virtual bool AskOpenPath(const char* folder, qkString& path);
    virtual bool AskSavePath(const char* folder, qkString& path);
    // Waits until at least one message has reached the editor (the break loop's wait), dispatching the
    // desktop's events meanwhile; false when no message will ever come. Headless: posts the next queued
    // message to the editor.
    virtual bool WaitMessage(qseMain& editor);
    // The local time of day, for the output's time stamps.
    virtual void GetLocalTime(int& hour, int& minute, int& second);
    // The clipboard text (copy and paste of the text control).
    virtual void SetClipboard(const char* text) { m_Clipboard = text; }
    virtual qkString GetClipboard() { return m_Clipboard; }

    // The headless form's scripted answers.
    void QueueDialogAnswer(const char* path) { m_DialogAnswers.emplace_back(path); }
    void QueueMessage(const qseMessage& message) { m_Messages.push_back(message); }
    size_t GetQueuedMessageCount() const { return m_Messages.size(); }

protected:
    std::deque<qkString> m_DialogAnswers;
    std::deque<qseMessage> m_Messages;
    qkString m_Clipboard;
};
