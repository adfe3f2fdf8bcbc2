// ChooseFile: the file choosers over the desktop's file dialog.
#include "ChooseFile.h"

#include "pfDesktopFileDialog.h"

#include <string>
#include <vector>

namespace {

// Turns a filter string such as "Maps|*.map|" into dialog filters, shows the desktop's file dialog
// and hands back one path. The two public choosers differ only in the save flag they pass to
// Choose, which fills the request, takes the first path and completes a name typed without an
// extension. The request and the default extension both read the filter through ParseFilter, so a
// null filter is an empty one for both.
std::vector<pfDesktopFileRequest::Filter> ParseFilter(const char* filter)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = filter != nullptr ? filter : ""; *c != 0; ++c)
    {
        if (*c == '|')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += *c;
    }
    // The closing '|' may be left out; a description left without a pattern is dropped by the pair
    // loop below.
    if (!part.empty())
        parts.push_back(part);
    std::vector<pfDesktopFileRequest::Filter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

bool Choose(pfDesktopWindow* owner, const char* filter, const char* folder, qkString& path, bool save)
{
    pfDesktopFileRequest request;
    request.m_Filters = ParseFilter(filter);
    request.m_Folder = folder != nullptr ? folder : "";
    request.m_Save = save;
    request.m_MustExist = !save;
    request.m_Owner = owner;
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return false;
    std::string chosen = paths.front();
    // Only the name after the last slash is searched for a dot, so a folder such as "maps.old"
    // does not pass for an extension.
    const size_t slash = chosen.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    const qkString extension = ChooseFileDefaultExtension(filter);
    if (name.find('.') == std::string::npos && !extension.IsEmpty())
        chosen += std::string(".") + extension.c_str();
    path = qkString(chosen.c_str());
    return true;
}

} // namespace

qkString ChooseFileDefaultExtension(const char* filter)
{
    const std::vector<pfDesktopFileRequest::Filter> filters = ParseFilter(filter);
    if (filters.empty())
        return qkString();
    std::string pattern = filters.front().m_Pattern;
    // "*.ini;*.xml" is cut to "*.ini" and gives "ini"; "*.*" gives nothing, as a wildcard names no
    // extension.
    pattern = pattern.substr(0, pattern.find(';'));
    const size_t dot = pattern.rfind('.');
    if (dot == std::string::npos || pattern.find_first_of("*?", dot) != std::string::npos)
        return qkString();
    return qkString(pattern.substr(dot + 1).c_str());
}

bool ChooseFileToOpen(pfDesktopWindow* owner, const char* filter, const char* folder, qkString& path)
{
    return Choose(owner, filter, folder, path, false);
}

bool ChooseFileToSave(pfDesktopWindow* owner, const char* filter, const char* folder, qkString& path)
{
    return Choose(owner, filter, folder, path, true);
}
