// qkHDFile: a file on the disk as a stream, guarded by a lock of its own.
#pragma once

#include "qkCriticalSection.h"
#include "qkStreamIO.h"

#include <cstdint>
#include <cstdio>

// A disk file opened with the C run time. Names are turned into disk paths by pfDiskPath (backslashes,
// case-insensitive components), and a name that does not open as given is looked for once more through the
// search folders. Text mode ("rt") drops the carriage return of every CR LF pair; writing ("wt") writes line
// feeds as they are. Every operation runs under the file's own lock, so two threads may share one file.
class qkHDFile : public qkStreamIO
{
public:
    qkHDFile();
    qkHDFile(const char* name, const char* mode);
    ~qkHDFile() override;
    qkHDFile(const qkHDFile&) = delete;
    qkHDFile& operator=(const qkHDFile&) = delete;

    // Closes an open file, then OpenFile.
    bool Open(const char* name, const char* mode);
    // Opens with the mode text; on success the stream mode becomes 1 when the text holds 'r', else 2 when it
    // holds 'w', and stays as it was otherwise ("ab" keeps it).
    virtual bool OpenFile(const char* name, const char* mode);
    // Closes the file and sets the mode to 0.
    void Close();
    bool IsOpen();

    // A closed file transfers nothing: 0 elements, Seek -1, Tell and GetLength 0.
    uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t elementSize, uint32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    uint32_t GetLength() override;
    // Formatted write; the count of bytes written, 0 for a null format or a closed file.
    int32_t Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    uint32_t ReadText(uint8_t* buffer, uint32_t bytes);

    std::FILE* m_File = nullptr;
    qkCriticalSection m_Lock;
    bool m_TextRead = false;
    bool m_Writing = false;
};
