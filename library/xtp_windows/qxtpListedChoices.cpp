// qxtpListedChoices: the listing click and the relative paths of the folder and file rows.
#include "qxtpListedChoices.h"

#include "pfFile.h"
#include "pfShellPath.h"
#include "qpFileList.h"
#include "qxtpComboItem.h"

#include <string>

// Fills and opens a row's list on a click, and turns paths into relative or absolute form for the
// rows that show them.
void qxtpClickListedItem(qxtpComboItem& item, int32_t x, int32_t y, qpFileList* list,
                         const std::function<void()>& refresh)
{
    if (item.GetValueRect().Contains(x, y))
    {
        // The click opens the list rather than the edit.
        item.SetFlags(0);
        if (list != nullptr && !list->m_Scanned)
        {
            // The scan has to come before SetChoices, which would otherwise be given the old
            // entries.
            refresh();
            item.SetChoices(list->m_Entries);
            item.DestroyList();
        }
        else if (list != nullptr && item.GetChoices().empty() && !list->m_Entries.empty())
            item.SetChoices(list->m_Entries);
    }
    // The qualified call bypasses virtual dispatch, so an override that calls this function is not
    // entered again.
    item.qxtpComboItem::OnLButtonDown(x, y);
    item.SetFlags(qxtpComboItem::FLAG_EDIT | qxtpComboItem::FLAG_EXPAND_BUTTON);
}

qkString qxtpRelativeToFolder(const qkString& base, const qkString& path)
{
    std::string relative;
    if (!pfPathRelativePathTo(relative, base.c_str(), true, path.c_str(), false))
        relative = path.c_str();
    // ".\sub\a.txt" becomes "sub\a.txt", while "..\a.txt" keeps its dots because its second
    // character is no separator.
    if (relative.size() >= 2 && relative[0] == '.' && (relative[1] == '\\' || relative[1] == '/'))
        relative.erase(0, 2);
    return qkString(relative.c_str());
}

qkString qxtpAbsoluteFolder(const qkString& path)
{
    const char* text = path.c_str();
    // The terminating zero makes text[0] and text[1] readable here even for a short path; a single
    // leading backslash still counts as relative.
    const bool absolute =
        (path.GetLength() >= 2 && text[1] == ':') || text[0] == '/' || (text[0] == '\\' && text[1] == '\\');
    if (absolute)
        return path;
    std::string joined = pfGetCurrentFolder();
    joined += "\\";
    joined += text;
    return qkString(joined.c_str());
}
