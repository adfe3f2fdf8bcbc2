// pfDesktopFolderDialog: the folder chooser, shown by wx or answered from a script headless.
#pragma once

#include <cstdint>
#include <string>

class pfDesktopWindow;

// What a folder chooser is asked: its title, the folder it opens in (as the program speaks it) and its owner.
struct pfDesktopFolderRequest
{
    std::string m_Title;
    std::string m_Folder;
    pfDesktopWindow* m_Owner = nullptr;
};

// The chooser: wx's folder dialog on a display; headless, the answer comes from a script, as the file dialogs'
// do: answers pushed by a test (PushAnswer) first, one per chooser, in order (on a display too); then those of
// the setting VH_FOLDERDIALOG, separated by ';'; an empty answer cancels, and so does an answer that names no
// existing folder; when no answer is left the chooser is cancelled. Every request and answer go to the error
// output.
class pfDesktopFolderDialog
{
public:
    // True with the chosen folder (a disk path) when one was chosen; false (folder untouched) when cancelled.
    static bool Show(const pfDesktopFolderRequest& request, std::string& folder);
    static void PushAnswer(const std::string& answer);
    static void ClearAnswers();
    // How many choosers were shown since the process began; the last request when not null.
    static uint32_t GetLast(pfDesktopFolderRequest* request);
};
