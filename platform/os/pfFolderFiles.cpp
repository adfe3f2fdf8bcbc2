// pfFolderFiles: the files of one folder, reached through the folder's own descriptor.
#include "pfFolderFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes every missing folder of the path, parents first.
bool MakeFolders(const std::string& path)
{
    // Running one position past the last character makes the final component too: "/a/b" gives
    // mkdir of "/a", then of "/a/b". Starting at 1 skips a leading slash, which has no name before
    // it.
    for (size_t at = 1; at <= path.size(); ++at)
    {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        // EEXIST is normal for parents that are already there. It also comes when the name belongs
        // to something else than a folder, which O_DIRECTORY in Open then refuses.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

pfFolderFiles::~pfFolderFiles()
{
    Close();
}

bool pfFolderFiles::Open(const char* path, bool create)
{
    Close();
    if (path == nullptr || *path == 0)
        return false;
    std::string folder(path);
    // With a trailing slash the system would follow a link in the last component in spite of
    // O_NOFOLLOW. A lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (create)
    {
        struct stat info;
        // lstat looks at the link itself, so a dangling link counts as existing: nothing is
        // created and the open below fails.
        if (::lstat(folder.c_str(), &info) != 0 && !MakeFolders(folder))
            return false;
    }
    m_Descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return m_Descriptor >= 0;
}

void pfFolderFiles::Close()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
    m_Descriptor = -1;
}

bool pfFolderFiles::IsPlainName(const char* name)
{
    if (name == nullptr || *name == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr;
}

bool pfFolderFiles::WriteFile(const char* name, const void* data, uint32_t size)
{
    if (m_Descriptor < 0 || !IsPlainName(name))
        return false;
    const int fd = ::openat(m_Descriptor, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    while (ok && done < size)
    {
        // write may take fewer bytes than asked, so the loop continues from done. A size of 0
        // skips it and leaves an empty file.
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0)
            ok = false;
        else
            done += uint32_t(n);
    }
    // close stands first so that the descriptor is released after a failed write too; its own
    // result counts because it can report a write error late.
    return ::close(fd) == 0 && ok;
}

bool pfFolderFiles::ReadFile(const char* name, uint32_t maxSize, std::vector<uint8_t>& out)
{
    out.clear();
    if (m_Descriptor < 0 || !IsPlainName(name))
        return false;
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe, which the
    // S_ISREG test then refuses.
    const int fd = ::openat(m_Descriptor, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 && uint64_t(info.st_size) <= maxSize;
    if (ok)
    {
        // The size has passed the maxSize test by now, so a larger file never costs memory.
        out.resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < out.size())
        {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            // A result of 0 means the file became shorter after fstat; this fails, and the part
            // already read is cleared below.
            if (n <= 0)
                ok = false;
            else
                done += size_t(n);
        }
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

bool pfFolderFiles::ListFiles(std::vector<std::string>& names)
{
    names.clear();
    if (m_Descriptor < 0)
        return false;
    // closedir also closes the descriptor under it, so the walk needs one of its own. Opening "."
    // afresh, unlike dup, shares no read position with m_Descriptor, so each listing starts at the
    // first entry.
    const int fd = ::openat(m_Descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr)
    {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        struct stat info;
        // Symbolic links are listed as well: ReadFile and WriteFile refuse them, but DeleteFile
        // removes the link itself and leaves its target alone.
        if (IsPlainName(entry->d_name) && ::fstatat(m_Descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            names.push_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool pfFolderFiles::DeleteFile(const char* name)
{
    if (m_Descriptor < 0 || !IsPlainName(name))
        return false;
    return ::unlinkat(m_Descriptor, name, 0) == 0;
}
