// plFiles: the importer's file functions over the disk.
#include "plFiles.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkString.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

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
        pfDiskPathFlushCache();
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
    std::vector<char> data;
    char piece[4096];
    for (;;)
    {
        const uint32_t read = stream.Read(piece, 1, sizeof(piece));
        if (read == 0)
            break;
        data.insert(data.end(), piece, piece + read);
    }
    if (pfReplaceFile(disk.c_str(), data.data(), data.size()) != pfREPLACE_DONE)
    {
        qkREPORT(qkERR_FAILED, "SaveStreamToFile: <%s> could not be written", path.c_str());
        return false;
    }
    return true;
}
