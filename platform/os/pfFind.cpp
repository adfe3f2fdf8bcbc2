// pfFind: a folder walk over readdir, matching each name against the pattern's last component.
#include "pfFind.h"

#include "pfDiskPath.h"
#include "pfShellPath.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

// Walks one folder with readdir, stopping at each match. First splits the pattern, opens the
// folder and hands over to Next, which leaves the entry's name and flags in the members. The
// folder stays open between calls until Close, the destructor or a new First ends the walk.
pfFind::~pfFind()
{
    Close();
}

bool pfFind::First(const char* pattern)
{
    Close();
    const std::string text = pattern != nullptr ? pattern : "";
    const size_t slash = text.find_last_of("/\\");
    // The separator stays with the folder, so "\*.txt" searches "\" and not an empty name.
    const std::string folder = slash == std::string::npos ? std::string(".") : text.substr(0, slash + 1);
    m_Pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    m_Folder = pfDiskPath(folder.c_str());
    if (m_Folder.empty() || m_Folder.back() != '/')
        m_Folder.push_back('/');
    m_Dir = ::opendir(m_Folder.c_str());
    if (m_Dir == nullptr)
        return false;
    return Next();
}

bool pfFind::Next()
{
    if (m_Dir == nullptr)
        return false;
    while (const struct dirent* entry = ::readdir(static_cast<DIR*>(m_Dir)))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !pfPathMatchSpec(name, m_Pattern))
            continue;
        m_Name = name;
        m_IsLink = entry->d_type == DT_LNK;
        m_IsFolder = entry->d_type == DT_DIR;
        // DT_LNK says nothing of the link's target and some file systems report DT_UNKNOWN, so
        // stat follows the name to learn whether it leads to a folder. A dangling link counts as
        // no folder.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat st;
            const std::string full = m_Folder + name;
            m_IsFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            if (entry->d_type == DT_UNKNOWN)
                m_IsLink = ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        }
        return true;
    }
    return false;
}

void pfFind::Close()
{
    if (m_Dir != nullptr)
        ::closedir(static_cast<DIR*>(m_Dir));
    m_Dir = nullptr;
    m_Name.clear();
    m_IsFolder = false;
    m_IsLink = false;
}
