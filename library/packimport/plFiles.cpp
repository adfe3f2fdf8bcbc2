// plFiles: the importer's file functions over the disk.
#include "plFiles.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkString.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= size_t(done);
    }
    return true;
}

} // namespace

bool FileExists(const qkString& path)
{
    struct stat info;
    return lstat(pfDiskPath(path.c_str()).c_str(), &info) == 0;
}

bool CreateDirectories(const qkString& path)
{
    const char* text = path.c_str();
    bool result = true;
    for (size_t at = 0; text[at] != 0; ++at)
    {
        if (text[at] != '\\' && text[at] != '/')
            continue;
        if (at == 0)
            continue;
        const std::string folder = pfDiskPath(std::string(text, at).c_str());
        struct stat info;
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        {
            result = true;
            continue;
        }
        result = mkdir(folder.c_str(), 0777) == 0;
    }
    return result;
}

bool SaveStreamToFile(const qkString& path, qkStreamBin& stream)
{
    const std::string disk = pfDiskPath(path.c_str());
    struct stat info;
    if (disk.empty() || (lstat(disk.c_str(), &info) == 0 && !S_ISREG(info.st_mode)))
    {
        qkREPORT(qkERR_FAILED, "SaveStreamToFile: <%s> is no plain file; not written", path.c_str());
        return false;
    }
    // A temporary file beside the target takes the bytes; the rename puts it in place whole. (The game's own
    // saves also flush each file to the disk; a pack's thousands of files are not flushed one by one.) The
    // disk path's cache of folder listings is not flushed either: it follows the folders' changes itself, and
    // flushing it after every file made it drop and set up its change watches thousands of times.
    const size_t slash = disk.rfind('/');
    std::string temporary = (slash == std::string::npos ? std::string("./") : disk.substr(0, slash + 1)) + "NEWXXXXXX";
    const int fd = mkstemp(temporary.data());
    bool written = fd >= 0;
    if (written)
    {
        // A replaced file keeps its permissions; a new one gets those the process gives its files.
        struct stat old;
        if (stat(disk.c_str(), &old) == 0)
            fchmod(fd, old.st_mode & 07777);
        else
        {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
        // The stream holds its bytes in memory already: they go to the file in one write (which WriteAll
        // repeats until all is written), not in 4096-byte pieces, one call per piece.
        const uint32_t at = stream.Tell();
        const uint32_t size = stream.GetLength();
        if (at < size && stream.GetBuffer() != nullptr)
            written = WriteAll(fd, reinterpret_cast<const char*>(stream.GetBuffer()) + at, size - at);
        if (written)
            stream.Seek(0, qkSEEK_END);
        written = close(fd) == 0 && written;
        written = written && rename(temporary.c_str(), disk.c_str()) == 0;
        if (!written)
            unlink(temporary.c_str());
    }
    if (!written)
    {
        qkREPORT(qkERR_FAILED, "SaveStreamToFile: <%s> could not be written", path.c_str());
        return false;
    }
    return true;
}
