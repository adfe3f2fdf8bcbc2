// pfDesktopFileDialog: the open and save file dialogs, shown by wx or answered from a script headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class pfDesktopWindow;

// What a file dialog is asked: its title, filters (the first selected unless told), starting folder and file
// name, and what it lets through.
struct pfDesktopFileRequest
{
    struct Filter
    {
        std::string m_Description;
        std::string m_Pattern; // one or more patterns separated by ';' ("*.tga;*.bmp")
    };
    std::string m_Title;
    std::vector<Filter> m_Filters;
    uint32_t m_FilterIndex = 0;
    std::string m_Folder;   // as the program speaks it; turned into a disk path for the dialog
    std::string m_FileName; // put in the file field
    bool m_Save = false;
    bool m_MustExist = false;       // open: only an existing file can be chosen
    bool m_OverwritePrompt = false; // save: asks before an existing file is chosen
    bool m_Multiple = false;        // open: several files may be chosen
    pfDesktopWindow* m_Owner = nullptr;
};

// The dialog: wx's file dialog on a display; headless, the answer comes from a script:
// - answers pushed by a test (PushAnswer) come first, one per dialog, in order (on a display too: while
//   any is left, no real dialog is shown);
// - then the answers of the setting VH_FILEDIALOG, one per dialog, separated by ';' (on a display too, while
//   the setting is there: a program run under a virtual display by a test has nobody at its dialogs);
// - an answer is a path, or several separated by '|' (a multiple selection); an empty answer cancels; when
//   no answer is left the dialog is cancelled, since nobody is there to choose.
// A dialog that must find its files cancels an answer naming a file that does not exist, as the real
// dialog would not let it be chosen. Every request and its answer also go to the error output.
class pfDesktopFileDialog
{
public:
    // True with the chosen paths (disk paths) when a choice was made; false (paths untouched) when cancelled.
    static bool Show(const pfDesktopFileRequest& request, std::vector<std::string>& paths);

    static void PushAnswer(const std::string& answer);
    static void ClearAnswers();
    // How many dialogs were shown since the process began; the last request when not null.
    static uint32_t GetLast(pfDesktopFileRequest* request);
};
