// pfDesktopFolderDialog: wx's folder dialog, or the scripted answers of the headless form.
#include "pfDesktopFolderDialog.h"

#include "pfDesktopApp.h"
#include "pfDesktopView.h"
#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"
#include "pfDiskPath.h"
#include "pfSettings.h"

#include <wx/dirdlg.h>
#include <wx/toplevel.h>

#include <sys/stat.h>

#include <cstdio>
#include <deque>

namespace {

// Answers folder requests from a script or with wx's folder dialog, and hands back one disk path.
// Show records the request and picks the form; the scripted form uses pushed answers before those
// of VH_FOLDERDIALOG. The queue, the place in the setting and the last request live for the whole
// process, apart from the file dialogs' own.
std::deque<std::string> g_FolderAnswers;
std::string g_FolderSettingText;
size_t g_FolderSettingNext = 0;
uint32_t g_FolderCount = 0;
pfDesktopFolderRequest g_FolderLast;

bool NextFolderAnswer(std::string& answer)
{
    if (!g_FolderAnswers.empty())
    {
        answer = g_FolderAnswers.front();
        g_FolderAnswers.pop_front();
        return true;
    }
    const char* setting = pfGetSetting("VH_FOLDERDIALOG");
    const std::string text = setting != nullptr ? setting : "";
    // Changed text starts again at its first answer; unchanged text keeps its place.
    if (text != g_FolderSettingText)
    {
        g_FolderSettingText = text;
        g_FolderSettingNext = 0;
    }
    size_t start = 0;
    // Walks to the answer numbered g_FolderSettingNext. With "a;;b" the calls give "a", "" and "b"
    // in turn, then false. The <= lets a trailing ';' give a last empty answer, and the empty test
    // keeps an empty setting from giving one.
    for (size_t index = 0; start <= text.size() && !text.empty(); ++index)
    {
        const size_t end = text.find(';', start);
        if (index == g_FolderSettingNext)
        {
            answer = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            ++g_FolderSettingNext;
            return true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

bool IsFolderPath(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ShowFolderHeadless(const pfDesktopFolderRequest& request, std::string& folder)
{
    std::string answer;
    // NextFolderAnswer runs first, so an empty answer is used up as it cancels.
    const bool scripted = NextFolderAnswer(answer) && !answer.empty();
    const std::string path = scripted ? pfDiskPath(answer.c_str()) : std::string();
    // The folder is checked by its disk path, while the log line shows the answer as it was
    // scripted.
    const bool ok = scripted && IsFolderPath(path);
    std::fprintf(stderr, "folder dialog \"%s\": %s\n", request.m_Title.c_str(), ok ? answer.c_str() : "cancelled");
    if (!ok)
        return false;
    folder = path;
    return true;
}

bool ShowFolderWx(const pfDesktopFolderRequest& request, std::string& folder)
{
    wxWindow* owner = nullptr;
    if (request.m_Owner != nullptr && request.m_Owner->GetView() != nullptr)
        owner = wxGetTopLevelParent(request.m_Owner->GetView()->GetWxWindow());
    const std::string start = request.m_Folder.empty() ? "." : pfDiskPath(request.m_Folder.c_str());
    // wxDD_DIR_MUST_EXIST holds the real dialog to the rule IsFolderPath sets for scripted
    // answers.
    wxDirDialog dialog(owner, pfDesktopToWx(request.m_Title), pfDesktopToWx(start),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = pfDesktopFromWx(dialog.GetPath());
    return true;
}

} // namespace

bool pfDesktopFolderDialog::Show(const pfDesktopFolderRequest& request, std::string& folder)
{
    ++g_FolderCount;
    g_FolderLast = request;
    // A setting that is present but empty also selects the scripted form here; NextFolderAnswer
    // then finds nothing and the chooser is cancelled.
    if (g_FolderAnswers.empty() && pfGetSetting("VH_FOLDERDIALOG") == nullptr && pfDesktopApp::IsStarted() &&
        !pfDesktopApp::IsHeadless())
        return ShowFolderWx(request, folder);
    return ShowFolderHeadless(request, folder);
}

void pfDesktopFolderDialog::PushAnswer(const std::string& answer)
{
    g_FolderAnswers.push_back(answer);
}

// Does not rewind the setting: its next answer is still the one after the last taken.
void pfDesktopFolderDialog::ClearAnswers()
{
    g_FolderAnswers.clear();
}

uint32_t pfDesktopFolderDialog::GetLast(pfDesktopFolderRequest* request)
{
    if (request != nullptr)
        *request = g_FolderLast;
    return g_FolderCount;
}
