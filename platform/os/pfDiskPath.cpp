// pfDiskPath: maps names to disk paths, matching components case-insensitively with cached folder listings.
#include "pfDiskPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The entries of one folder, with the change time that tells when the listing is stale.
struct FolderListing
{
    struct timespec m_Changed = {};
    std::vector<std::string> m_Entries;
};

std::mutex s_CacheLock;
std::map<std::string, FolderListing> s_Cache;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The cached listing of folder (the empty string for the current folder), read again when it changed.
const FolderListing* GetListing(const std::string& folder)
{
    const std::string disk = folder.empty() ? std::string(".") : folder;
    struct stat info;
    if (::stat(disk.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    FolderListing& listing = s_Cache[disk];
    if (listing.m_Changed.tv_sec == info.st_mtim.tv_sec && listing.m_Changed.tv_nsec == info.st_mtim.tv_nsec &&
        !listing.m_Entries.empty())
        return &listing;
    listing.m_Entries.clear();
    listing.m_Changed = info.st_mtim;
    if (DIR* dir = ::opendir(disk.c_str()))
    {
        while (const struct dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                listing.m_Entries.push_back(name);
        }
        ::closedir(dir);
    }
    return &listing;
}

} // namespace

std::string pfDiskPath(const char* name)
{
    if (name == nullptr)
        return std::string();
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')))
        path.erase(0, 2);
    if (path.empty() || Exists(path))
        return path;

    // Walk the components; the first one that exists in no case ends the matching.
    std::lock_guard<std::mutex> guard(s_CacheLock);
    std::string result;
    size_t pos = 0;
    if (path[0] == '/')
    {
        result = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= path.size())
    {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(pos, end - pos);
        const bool last = end == path.size();
        if (component.empty() || component == "." || component == "..")
        {
            result += component;
        }
        else
        {
            const std::string candidate = result + component;
            if (matching && !Exists(candidate))
            {
                const FolderListing* listing = GetListing(result);
                std::string found;
                if (listing != nullptr)
                    for (const std::string& entry : listing->m_Entries)
                        if (EqualNoCase(entry, component))
                        {
                            found = entry;
                            break;
                        }
                if (found.empty())
                    matching = false;
                result += found.empty() ? component : found;
            }
            else
            {
                result += component;
            }
        }
        if (last)
            break;
        result += '/';
        pos = end + 1;
    }
    return result;
}

bool pfDiskPathExists(const char* name, std::string* path)
{
    const std::string disk = pfDiskPath(name);
    struct stat info;
    const bool exists = !disk.empty() && ::stat(disk.c_str(), &info) == 0;
    if (path != nullptr)
        *path = disk;
    return exists;
}

void pfDiskPathFlushCache()
{
    std::lock_guard<std::mutex> guard(s_CacheLock);
    s_Cache.clear();
}
