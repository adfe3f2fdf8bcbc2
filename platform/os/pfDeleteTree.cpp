// pfDeleteTree: deleting a folder with everything below it, without following any symbolic link.
#include "pfDeleteTree.h"

#include "pfDiskPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Empties the folder open on fd (which this call closes); each entry is looked at without following links and
// every folder below is opened relative to its parent with O_NOFOLLOW, so a link swapped in on the way is not
// followed either.
void EmptyFolder(int fd)
{
    DIR* dir = fdopendir(fd);
    if (dir == nullptr)
    {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    for (const std::string& name : names)
    {
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            EmptyFolder(child);
            unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        }
        else
            unlinkat(fd, name.c_str(), 0);
    }
    closedir(dir);
}

} // namespace

bool pfDeleteTree(const char* folder)
{
    if (folder == nullptr || folder[0] == 0)
        return false;
    std::string path = pfDiskPath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    EmptyFolder(fd);
    rmdir(path.c_str());
    return lstat(path.c_str(), &info) != 0;
}
