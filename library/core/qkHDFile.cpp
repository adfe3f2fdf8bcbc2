// qkHDFile: the disk file stream over the C run time, with text-mode reading and its own lock.
#include "qkHDFile.h"

#include "pfDiskPath.h"
#include "qkFileSystem.h"
#include "qkReportError.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// The C run time here knows no text mode, so the 't' is taken out; text reading is done by ReadText.
std::string RunTimeMode(const char* mode)
{
    std::string result;
    for (const char* p = mode; *p != 0; ++p)
        if (*p != 't')
            result += *p;
    return result;
}

std::FILE* OpenOnDisk(const char* name, const std::string& mode)
{
    const std::string path = pfDiskPath(name);
    return std::fopen(path.c_str(), mode.c_str());
}

} // namespace

qkHDFile::qkHDFile() = default;

qkHDFile::qkHDFile(const char* name, const char* mode)
{
    OpenFile(name, mode);
}

qkHDFile::~qkHDFile()
{
    if (m_File != nullptr)
        std::fclose(m_File);
    m_File = nullptr;
}

bool qkHDFile::Open(const char* name, const char* mode)
{
    qkAutoLock lock(m_Lock);
    if (m_File != nullptr)
    {
        std::fclose(m_File);
        m_File = nullptr;
    }
    return OpenFile(name, mode);
}

bool qkHDFile::OpenFile(const char* name, const char* mode)
{
    qkAutoLock lock(m_Lock);
    if (name == nullptr || mode == nullptr || name[0] == 0)
        return false;
    const std::string runTimeMode = RunTimeMode(mode);
    std::FILE* file = OpenOnDisk(name, runTimeMode);
    if (file == nullptr)
    {
        // The second chance of a relative name: the search folders of the library.
        qkString resolved;
        qkResolvePath(resolved, qkString(name));
        if (std::strcmp(resolved.c_str(), name) != 0)
            file = OpenOnDisk(resolved.c_str(), runTimeMode);
    }
    if (file == nullptr)
        return false;
    m_File = file;
    const bool reading = std::strchr(mode, 'r') != nullptr;
    m_TextRead = reading && std::strchr(mode, 't') != nullptr;
    m_Writing = std::strpbrk(mode, "wa+") != nullptr;
    if (reading)
        SetMode(qkSTREAM_MODE_READ);
    else if (std::strchr(mode, 'w') != nullptr)
        SetMode(qkSTREAM_MODE_WRITE);
    return true;
}

void qkHDFile::Close()
{
    qkAutoLock lock(m_Lock);
    if (m_File != nullptr)
        std::fclose(m_File);
    m_File = nullptr;
    m_TextRead = false;
    m_Writing = false;
    SetMode(qkSTREAM_MODE_CLOSED);
}

bool qkHDFile::IsOpen()
{
    qkAutoLock lock(m_Lock);
    return m_File != nullptr;
}

uint32_t qkHDFile::Read(void* buffer, uint32_t elementSize, uint32_t count)
{
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr || buffer == nullptr || elementSize == 0 || count == 0)
        return 0;
    if (!m_TextRead)
        return static_cast<uint32_t>(std::fread(buffer, elementSize, count, m_File));
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
    if (bytes > 0xFFFFFFFFu)
        return 0;
    return ReadText(static_cast<uint8_t*>(buffer), static_cast<uint32_t>(bytes)) / elementSize;
}

uint32_t qkHDFile::ReadText(uint8_t* buffer, uint32_t bytes)
{
    // Reads raw bytes and drops every carriage return that a line feed follows, reading on until the bytes
    // asked have arrived or the file ends. A carriage return at the end of a block looks at the next byte.
    uint32_t filled = 0;
    while (filled < bytes)
    {
        const size_t got = std::fread(buffer + filled, 1, bytes - filled, m_File);
        if (got == 0)
            break;
        const uint32_t end = filled + static_cast<uint32_t>(got);
        uint32_t out = filled;
        for (uint32_t in = filled; in < end; ++in)
        {
            const uint8_t c = buffer[in];
            if (c == '\r')
            {
                bool lineFeedFollows;
                if (in + 1 < end)
                    lineFeedFollows = buffer[in + 1] == '\n';
                else
                {
                    const int next = std::fgetc(m_File);
                    lineFeedFollows = next == '\n';
                    if (next != EOF)
                        std::ungetc(next, m_File);
                }
                if (lineFeedFollows)
                    continue;
            }
            buffer[out++] = c;
        }
        filled = out;
    }
    return filled;
}

uint32_t qkHDFile::Write(const void* buffer, uint32_t elementSize, uint32_t count)
{
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr || buffer == nullptr || elementSize == 0 || count == 0)
        return 0;
    const uint32_t written = static_cast<uint32_t>(std::fwrite(buffer, elementSize, count, m_File));
    if (written != count)
        qkREPORT(qkERR_FILE_WRITE, "size written = %d, size asked = %d", static_cast<int32_t>(written),
                 static_cast<int32_t>(count));
    return written;
}

int32_t qkHDFile::Seek(int32_t offset, int32_t origin)
{
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr)
        return -1;
    int whence;
    switch (origin)
    {
    case qkSEEK_SET:
        whence = SEEK_SET;
        break;
    case qkSEEK_CUR:
        whence = SEEK_CUR;
        break;
    case qkSEEK_END:
        whence = SEEK_END;
        break;
    default:
        return -1;
    }
    return std::fseek(m_File, offset, whence) == 0 ? 0 : -1;
}

uint32_t qkHDFile::Tell()
{
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr)
        return 0;
    const long position = std::ftell(m_File);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

uint32_t qkHDFile::GetLength()
{
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr)
        return 0;
    // The size comes from the open file itself rather than from a seek to the end and back: seeking throws
    // away the read buffer, and the string readers ask for the length before every string they read. What
    // a writing file still holds in its buffer is handed to the system first, so that it counts.
    if (m_Writing)
        std::fflush(m_File);
    struct stat status;
    if (fstat(fileno(m_File), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return status.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(status.st_size);
}

int32_t qkHDFile::Printf(const char* format, ...)
{
    if (format == nullptr)
        return 0;
    qkAutoLock lock(m_Lock);
    if (m_File == nullptr)
        return 0;
    va_list args;
    va_start(args, format);
    const int count = std::vfprintf(m_File, format, args);
    va_end(args);
    return count < 0 ? 0 : count;
}
