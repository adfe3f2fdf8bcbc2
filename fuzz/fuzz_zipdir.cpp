// Fuzz target of the zip-directory archives: the input is opened as an archive, its entry table built, every
// entry walked, located and extracted in binary and text mode, and one entry appended to it.
#include "qkDateTime.h"
#include "qkErrorManager.h"
#include "qkFileZipDir.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkZipEntryInfo.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The archive reader works on files: the input goes into one in-memory file, named through /proc.
const std::string& InputPath()
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        const int fd = memfd_create("fuzz_zip", 0);
        if (fd < 0)
            std::abort();
        s_Path = "/proc/self/fd/" + std::to_string(fd);
    }
    return s_Path;
}

void WriteInput(const uint8_t* data, size_t size)
{
    const int fd = std::atoi(InputPath().c_str() + std::string("/proc/self/fd/").size());
    if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size)))
        std::abort();
}

// Walks every entry and extracts it both ways; what is extracted must have the size the entry declares,
// and never more than deflate can make of the data.
void WalkAndExtract(qkFileZipDir& zip)
{
    if (!zip.GoToFirstFile())
        return;
    std::vector<std::string> names;
    do
    {
        qkZipEntryInfo info;
        qkString name;
        if (!zip.GetCurrentFileInfo(info, name))
            break;
        names.emplace_back(name.c_str());
        for (bool binary : {true, false})
        {
            qkStreamBin stream;
            zip.SetCurrentFile(info);
            if (zip.ExtractCurrentFile(stream, binary))
            {
                if (stream.GetLength() != info.m_UncompressedSize)
                    std::abort();
                if (info.m_UncompressedSize > uint64_t(info.m_CompressedSize) * 1032)
                    std::abort();
            }
        }
        zip.GetCurrentFileName();
    } while (zip.GoToNextFile());
    for (const std::string& name : names)
    {
        qkStreamBin stream;
        zip.OpenEntry(name.c_str(), stream);
        zip.GetFileTime(name.c_str());
        zip.HasFile(name.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Silenced = false;
    if (!s_Silenced)
    {
        // Broken archives are reported on nearly every input; the reports are not what is tested here.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", nullptr});
        s_Silenced = true;
    }
    if (size > 0x100000)
        return 0;
    WriteInput(data, size);
    const std::string& path = InputPath();
    {
        qkFileZipDir zip;
        if (!zip.Open(path.c_str(), "rb"))
            return 0;
        zip.BuildEntryTable();
        WalkAndExtract(zip);
    }
    // Appending keeps the old directory and adds one entry after the old entries.
    {
        qkFileZipDir zip;
        if (!zip.Open(path.c_str(), "wab"))
            return 0;
        qkStreamBin source;
        source.CreateCopy("appended", 8);
        qkDateTime time;
        time.Set(2020, 1, 1, 0, 0, 0);
        zip.AddFile("appended.txt", source, 8, time, false);
    }
    qkFileZipDir zip;
    if (zip.Open(path.c_str(), "rb"))
        WalkAndExtract(zip);
    return 0;
}
