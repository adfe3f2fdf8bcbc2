// qoFileDialog: the program's file dialogs over the desktop layer's dialog.
#include "qoFileDialog.h"

#include "pfDesktopFileDialog.h"
#include "qkString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

std::string Slashes(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The chosen paths as the program takes them: one path, or the folder and each file name, one a line.
std::string Joined(const std::vector<std::string>& paths)
{
    if (paths.size() == 1)
        return Slashes(paths.front(), '\\', '/');
    std::string folder = Slashes(paths.front(), '\\', '/');
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    std::string text = folder;
    for (const std::string& path : paths)
    {
        const std::string name = Slashes(path, '\\', '/');
        const size_t cut = name.rfind('/');
        text += "\n" + (cut == std::string::npos ? name : name.substr(cut + 1));
    }
    return text;
}

} // namespace

bool qoFileDialog(qkString& path, const char* kind, const char* folder, uint32_t extraFlags, bool save)
{
    pfDesktopFileRequest request;
    request.m_Title = "Open File";
    request.m_Filters = {{"All", "*.*"},
                         {"Images", "*.tga;*.bmp;*.jpg;*.jpeg;*.png"},
                         {"Max Files", "*.x;*.flx;*.s3d"},
                         {"textes (*.txt)", "*.txt"},
                         {"macro (*.ini)", "*.ini"}};
    const char* kindText = kind != nullptr ? kind : "";
    if (*kindText == '\0')
        request.m_FilterIndex = 0;
    else if (strcasecmp(kindText, "images") == 0)
        request.m_FilterIndex = 1;
    else if (strcasecmp(kindText, "Max") == 0)
        request.m_FilterIndex = 2;
    else if (strcasecmp(kindText, ".txt") == 0)
        request.m_FilterIndex = 3;
    else if (strcasecmp(kindText, ".ini") == 0)
        request.m_FilterIndex = 4;
    else
    {
        request.m_Filters.push_back({kindText, kindText});
        request.m_FilterIndex = 5;
    }
    // The program speaks Windows paths; the desktop turns the folder into a disk path itself.
    request.m_Folder = folder != nullptr && *folder != '\0' ? Slashes(folder, '/', '\\') : std::string(".");
    request.m_Save = save;
    request.m_Multiple = (extraFlags & qoFILE_DIALOG_MULTIPLE) != 0;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return false;
    path = Joined(paths).c_str();
    return true;
}

bool qoOpenFileDialog(qkString& path, const char* kind)
{
    return qoFileDialog(path, kind, ".", 0, false);
}

bool qoFileDialogEx(const char* title, qkString& path, const char* filters, const char* folder, const char* fileName,
                    bool open)
{
    pfDesktopFileRequest request;
    request.m_Title = title != nullptr ? title : "";
    // Pairs of zero-ended texts, ended by an empty one.
    for (const char* at = filters; at != nullptr && *at != '\0';)
    {
        const char* pattern = at + std::strlen(at) + 1;
        if (*pattern == '\0')
            break;
        request.m_Filters.push_back({at, pattern});
        at = pattern + std::strlen(pattern) + 1;
    }
    request.m_FilterIndex = 0;
    request.m_Folder = folder != nullptr ? folder : "";
    request.m_FileName = fileName != nullptr ? fileName : "";
    request.m_Save = !open;
    request.m_MustExist = open;
    request.m_OverwritePrompt = !open;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return false;
    path = Slashes(paths.front(), '\\', '/').c_str();
    return true;
}
