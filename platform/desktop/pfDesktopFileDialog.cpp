// pfDesktopFileDialog: wx's file dialog, or the scripted answers of the headless form.
#include "pfDesktopFileDialog.h"

#include "pfDesktopApp.h"
#include "pfDesktopView.h"
#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"
#include "pfDiskPath.h"
#include "pfSettings.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <deque>
#include <sys/stat.h>

namespace {

// Answers file requests either from a script or with wx's file dialog, and hands back disk paths.
// Show records the request, then picks the form; the headless form takes its answer from the
// pushed queue first and from the setting VH_FILEDIALOG after that. The queue, the place in the
// setting, the count and the last request are process-wide state shared by all callers.
std::deque<std::string> g_FileAnswers;
// The setting's text as last read, kept to notice when it changes.
std::string g_FileSettingText;
size_t g_FileSettingNext = 0;
uint32_t g_FileCount = 0;
pfDesktopFileRequest g_LastFileRequest;

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. That
// is how an empty answer between separators can cancel a dialog.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        // After a trailing separator this equals the text's size, where find and substr still
        // work, so "a;" ends with an empty part.
        start = end + 1;
    }
}

// The next scripted answer; false when none is left.
bool NextFileAnswer(std::string& answer)
{
    if (!g_FileAnswers.empty())
    {
        answer = g_FileAnswers.front();
        g_FileAnswers.pop_front();
        return true;
    }
    const char* setting = pfGetSetting("VH_FILEDIALOG");
    const std::string text = setting != nullptr ? setting : "";
    // A new text starts again at its first answer; setting the same text again goes on from where
    // it was.
    if (text != g_FileSettingText)
    {
        g_FileSettingText = text;
        g_FileSettingNext = 0;
    }
    if (text.empty())
        return false;
    const std::vector<std::string> answers = Split(text, ';');
    if (g_FileSettingNext >= answers.size())
        return false;
    answer = answers[g_FileSettingNext++];
    return true;
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ShowFileHeadless(const pfDesktopFileRequest& request, std::vector<std::string>& paths)
{
    std::string answer;
    const bool scripted = NextFileAnswer(answer);
    std::vector<std::string> chosen;
    // Empty names are dropped, so "a.tga||b.tga" chooses two files and "|" chooses none, which
    // cancels.
    if (scripted && !answer.empty())
        for (const std::string& name : Split(answer, '|'))
            if (!name.empty())
                chosen.push_back(pfDiskPath(name.c_str()));
    // Cut before the existence check, so names beyond the first cannot cancel a single choice.
    if (!request.m_Multiple && chosen.size() > 1)
        chosen.resize(1);
    // One missing file, or a folder in place of a file, cancels the whole answer.
    if (!request.m_Save && request.m_MustExist)
        for (const std::string& path : chosen)
            if (!IsFile(path))
            {
                std::fprintf(stderr, "file dialog \"%s\": %s does not exist, cancelled\n", request.m_Title.c_str(),
                             path.c_str());
                return false;
            }
    std::fprintf(stderr, "file dialog \"%s\": %s\n", request.m_Title.c_str(),
                 chosen.empty() ? "cancelled" : answer.c_str());
    if (chosen.empty())
        return false;
    paths = std::move(chosen);
    return true;
}

bool ShowFileWx(const pfDesktopFileRequest& request, std::vector<std::string>& paths)
{
    wxWindow* owner = nullptr;
    // A view may hand out an inner window, as the frame's view does with its panel, so the dialog
    // is owned by the top-level window around it.
    if (request.m_Owner != nullptr && request.m_Owner->GetView() != nullptr)
        owner = wxGetTopLevelParent(request.m_Owner->GetView()->GetWxWindow());
    // wx wants description and pattern pairs in one string, such as "Images|*.tga;*.bmp|All|*".
    wxString wildcard;
    for (const pfDesktopFileRequest::Filter& filter : request.m_Filters)
    {
        if (!wildcard.empty())
            wildcard += "|";
        wildcard += pfDesktopToWx(filter.m_Description) + "|" + pfDesktopToWx(filter.m_Pattern);
    }
    if (wildcard.empty())
        wildcard = "*";
    long style = request.m_Save ? wxFD_SAVE : wxFD_OPEN;
    if (request.m_Save && request.m_OverwritePrompt)
        style |= wxFD_OVERWRITE_PROMPT;
    if (!request.m_Save && request.m_MustExist)
        style |= wxFD_FILE_MUST_EXIST;
    if (!request.m_Save && request.m_Multiple)
        style |= wxFD_MULTIPLE;
    const std::string folder = request.m_Folder.empty() ? "." : pfDiskPath(request.m_Folder.c_str());
    wxFileDialog dialog(owner, pfDesktopToWx(request.m_Title), pfDesktopToWx(folder), pfDesktopToWx(request.m_FileName),
                        wildcard, style);
    // An index outside the filters is ignored, which leaves wx's own first choice.
    if (request.m_FilterIndex < request.m_Filters.size())
        dialog.SetFilterIndex(static_cast<int>(request.m_FilterIndex));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::vector<std::string> chosen;
    // With wxFD_MULTIPLE the choice must be read with GetPaths; GetPath serves the single form.
    if (request.m_Multiple && !request.m_Save)
    {
        wxArrayString names;
        dialog.GetPaths(names);
        for (const wxString& name : names)
            chosen.push_back(pfDesktopFromWx(name));
    }
    else
        chosen.push_back(pfDesktopFromWx(dialog.GetPath()));
    if (chosen.empty() || chosen.front().empty())
        return false;
    paths = std::move(chosen);
    return true;
}

} // namespace

bool pfDesktopFileDialog::Show(const pfDesktopFileRequest& request, std::vector<std::string>& paths)
{
    // Counted and recorded before the answer is known, so cancelled dialogs count too.
    ++g_FileCount;
    g_LastFileRequest = request;
    // Answers a test pushed, or the setting VH_FILEDIALOG names, stand for the person in either form.
    const char* setting = pfGetSetting("VH_FILEDIALOG");
    // An empty setting does not count as a script. A setting whose answers are used up still does,
    // so later dialogs are cancelled and not shown.
    const bool scripted = !g_FileAnswers.empty() || (setting != nullptr && *setting != 0);
    if (!scripted && pfDesktopApp::IsStarted() && !pfDesktopApp::IsHeadless())
        return ShowFileWx(request, paths);
    return ShowFileHeadless(request, paths);
}

void pfDesktopFileDialog::PushAnswer(const std::string& answer)
{
    g_FileAnswers.push_back(answer);
}

// Drops only the pushed answers; the place in the setting, the count and the last request stay.
void pfDesktopFileDialog::ClearAnswers()
{
    g_FileAnswers.clear();
}

uint32_t pfDesktopFileDialog::GetLast(pfDesktopFileRequest* request)
{
    if (request != nullptr)
        *request = g_LastFileRequest;
    return g_FileCount;
}
