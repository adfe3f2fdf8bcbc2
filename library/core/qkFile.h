// qkFile: the generic file stream, reading a file from the mounted archives or from the disk.
#pragma once

#include "qkForward.h"
#include "qkStreamIO.h"

#include <cstdint>

// What qkFile and qkStreamBin need of the mounted archives: whether a name lies in them and the entry
// read whole into a memory stream (binary, or text with carriage returns turned into spaces). The table of
// mounted archives installs its hooks with qkSetFileArchiveHooks when it is created and removes them when
// it is destroyed; while none are installed, files are read from the disk only.
struct qkFileArchiveHooks
{
    bool (*m_Contains)(const char* name) = nullptr;
    bool (*m_ExtractTo)(const char* name, qkStreamBin& stream, bool binary) = nullptr;
};

// Installs the archive hooks (copied); null removes them.
void qkSetFileArchiveHooks(const qkFileArchiveHooks* hooks);
// True while archives are mounted, that is, while hooks with both functions are installed.
bool qkFileArchivesMounted();
// Whether the mounted archives hold the name; false while none are mounted.
bool qkFileArchiveContains(const char* name);
// Reads the archive entry into the stream; false while none are mounted or when the entry cannot be read.
bool qkFileArchiveExtractTo(const char* name, qkStreamBin& stream, bool binary);

// A file opened by name: an archive entry opened for reading ("rb" or "rt") is copied whole into memory,
// every other file is a disk file. Every operation goes to the one source that is open; a closed file
// transfers nothing.
class qkFile : public qkStreamIO
{
public:
    qkFile();
    qkFile(const char* name, const char* mode);
    ~qkFile() override;
    qkFile(const qkFile&) = delete;
    qkFile& operator=(const qkFile&) = delete;

    // Closes what was open, then opens the name: from the archives for "rb" and "rt" when they hold it,
    // from the disk otherwise.
    bool Open(const char* name, const char* mode);
    void Close();
    bool IsOpen();

    uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override;
    void SetMode(int32_t mode) override;
    int32_t GetMode() override;
    uint32_t GetLength() override;
    uint32_t Write(const void* buffer, uint32_t elementSize, uint32_t count) override;
    uint32_t Serialize(void* buffer, uint32_t elementSize, uint32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    // Not supported (reports "Not implemented. Use a qkHDFile"); 0.
    int32_t Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    // The disk file and the memory copy are shared references; they are defined in the source file and
    // built in place in m_Sources, so that this header, which many files include, needs no Boost.
    struct Sources;
    Sources& GetSources();

    qkStreamIO* m_Current = nullptr;
    alignas(void*) unsigned char m_Sources[4 * sizeof(void*)];
};
