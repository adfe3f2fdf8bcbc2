// pfFile: file attributes, copying, deleting, folders and the current folder over the POSIX calls.
#include "pfFile.h"

#include "pfDiskPath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Any one of these bits makes a file count as writable in pfGetFileInfo; pfSetReadOnly clears all
// three together.
constexpr mode_t s_WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Writes the whole buffer, going on after interrupted or partial writes.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // A write may take fewer bytes than asked: if 65536 are due and 4096 are taken, data moves
        // on by 4096 and the loop retries with 61440. On failure errno is left as write set it,
        // which pfCopyFile reports.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

// Follows symbolic links, as stat does. A null info turns the call into a plain existence test,
// and info is left untouched on failure.
bool pfGetFileInfo(const char* name, pfFileInfo* info)
{
    if (name == nullptr || name[0] == 0)
    {
        errno = ENOENT;
        return false;
    }
    struct stat st;
    if (::stat(pfDiskPath(name).c_str(), &st) != 0)
        return false;
    if (info != nullptr)
    {
        info->m_IsFolder = S_ISDIR(st.st_mode);
        // Looks at the mode bits alone, so the answer does not depend on who runs the process;
        // pfIsWritable asks the system about the calling user instead.
        info->m_IsReadOnly = (st.st_mode & s_WriteBits) == 0;
        info->m_Size = static_cast<uint64_t>(st.st_size);
        info->m_LastWrite = static_cast<int64_t>(st.st_mtim.tv_sec);
    }
    return true;
}

bool pfSetReadOnly(const char* name, bool readOnly)
{
    const std::string path = pfDiskPath(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Setting read-only takes the write bit from everyone, but clearing it gives it back to the
    // owner only: 0666 becomes 0444, and then 0644.
    const mode_t mode = readOnly ? (st.st_mode & ~s_WriteBits) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool pfIsWritable(const char* name)
{
    return ::access(pfDiskPath(name).c_str(), W_OK) == 0;
}

bool pfCopyFile(const char* source, const char* target, bool failIfExists)
{
    const std::string from = pfDiskPath(source);
    const std::string to = pfDiskPath(target);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat sourceInfo;
    if (::fstat(in, &sourceInfo) != 0 || S_ISDIR(sourceInfo.st_mode))
    {
        const int error = S_ISDIR(sourceInfo.st_mode) ? EISDIR : errno;
        ::close(in);
        errno = error;
        return false;
    }
    // Opening the target would empty the source when both are the same file.
    struct stat targetInfo;
    // Device and inode are compared rather than paths, so hard links and symbolic links to the
    // source are caught too. This must come before the open below, whose O_TRUNC empties the
    // target.
    if (::stat(to.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
        targetInfo.st_ino == sourceInfo.st_ino)
    {
        ::close(in);
        errno = EBUSY;
        return false;
    }
    // With O_EXCL the test for an existing target and its creation are one step, so no other
    // process can create the file in between; open then fails with EEXIST.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    const int out = ::open(to.c_str(), flags, sourceInfo.st_mode & 0777);
    if (out < 0)
    {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Zero bytes is the end of the file and the only successful way out of the loop.
            ok = got == 0;
            break;
        }
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(got)))
        {
            ok = false;
            break;
        }
    }
    // Kept now because the calls that follow may change errno.
    int error = ok ? 0 : errno;
    if (ok)
    {
        // The copy takes the source's permissions (its read-only attribute) and last-write time.
        const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        ::fchmod(out, sourceInfo.st_mode & 07777);
        ::futimens(out, times);
    }
    // A delayed write error may surface only at close, so it fails the copy; an earlier error
    // takes precedence.
    if (::close(out) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    ::close(in);
    errno = error;
    return ok;
}

bool pfDeleteFile(const char* name)
{
    return ::unlink(pfDiskPath(name).c_str()) == 0;
}

bool pfCreateFolder(const char* name)
{
    return ::mkdir(pfDiskPath(name).c_str(), 0777) == 0;
}

std::string pfGetCurrentFolder()
{
    std::string result;
    if (char* path = ::getcwd(nullptr, 0))
    {
        result = path;
        std::free(path);
    }
    return result;
}

std::string pfGetProgramFolder()
{
    // The kernel's link to the program's file holds its real path; a buffer that it fills is grown.
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0)
            return std::string();
        // readlink neither terminates the text nor reports truncation, so a length equal to the
        // buffer size may be a cut path. 256 bytes in a 256-byte buffer leads to another try with
        // 512.
        if (size_t(length) < buffer.size())
        {
            std::string path(buffer.data(), size_t(length));
            const size_t cut = path.find_last_of('/');
            if (path[0] != '/' || cut == std::string::npos)
                return std::string();
            // "/opt/x/prog" gives "/opt/x", while "/prog" gives "/" instead of an empty string.
            return cut == 0 ? std::string("/") : path.substr(0, cut);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool pfSetCurrentFolder(const char* name)
{
    const std::string path = pfDiskPath(name);
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

// The file is created empty and stays on the disk, which reserves the name; removing it is up to
// the caller. An empty result means failure.
std::string pfGetTempFileName(const char* folder, const char* prefix)
{
    std::string path = pfDiskPath(folder != nullptr && folder[0] != 0 ? folder : ".");
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += prefix != nullptr ? prefix : "";
    path += "XXXXXX.tmp";
    // The 4 is the length of ".tmp", the suffix that must follow the six X characters being
    // replaced in path.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return std::string();
    ::close(fd);
    return path;
}

bool pfSetLastWrite(const char* name, int64_t secondsUtc)
{
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(secondsUtc);
    times[0].tv_nsec = 0;
    // The access time is set to the same moment as the last write.
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, pfDiskPath(name).c_str(), times, 0) == 0;
}

// Writes the new content to a temporary file beside the target, then renames it over the target,
// so a reader opening the name finds either the old content or the new, never a part.
pfReplaceResult pfReplaceFile(const char* name, const char* data, size_t size)
{
    std::string target = pfDiskPath(name);
    if (target.empty())
        return pfREPLACE_NO_TEMPORARY;
    // Resolving symbolic links makes the rename replace the file a link points to, not the link
    // itself. For a target that does not exist yet realpath gives null and the path stays as it
    // is.
    if (char* real = ::realpath(target.c_str(), nullptr))
    {
        target = real;
        std::free(real);
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // The temporary shares the target's folder because rename cannot cross file systems:
    // "/a/b.ini" gives "/a/NEWXXXXXX".
    std::string temporary = (slash == std::string::npos ? std::string("./") : folder) + "NEWXXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return pfREPLACE_NO_TEMPORARY;
    // mkstemp creates the file with mode 0600, so the old file's permissions are carried over, or
    // a new file gets the usual default.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
    {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The data must reach the disk before the rename, or a crash could leave the name pointing at
    // incomplete content.
    const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return pfREPLACE_NOT_WRITTEN;
    }
    // The rename itself reaches the disk only with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    pfDiskPathFlushCache();
    return pfREPLACE_DONE;
}
