// qkZipReader: the archive reader under qkFileZipDir (central directory, local headers, stored and deflated data).
#pragma once

#include "qkZipEntryInfo.h"
#include "qkZipFormat.h"

#include <cstdint>
#include <cstdio>

// Where the end record of an archive says its central directory lies, and how many bytes precede the
// archive itself in the file (data prepended to an archive are allowed).
struct qkZipEndRecord
{
    uint64_t m_Position = 0;      // of the end record in the file
    uint64_t m_Prefix = 0;        // added to every offset read from the archive
    uint32_t m_EntryCount = 0;    // entries in all
    uint32_t m_CentralSize = 0;   // of the central directory, in bytes
    uint32_t m_CentralOffset = 0; // of the central directory, from the start of the archive
};

// Reads a zip-directory archive from a disk file: walks the central directory in order, locates entries by
// name, and inflates or copies the current entry. Every signature may carry "PK" or "QL". No offset, count
// or size read from the archive is trusted: each header must lie inside the file, an entry's data must lie
// before the central directory, and an entry must produce the uncompressed size it declares.
class qkZipReader : public qkZipResult
{
public:
    // Opens the archive of that name (a name as the data speak it) and goes to its first entry; null when the
    // file cannot be opened or is no archive. The reader comes from the memory manager: free it with qkDELETE.
    static qkZipReader* Open(const char* name);
    ~qkZipReader();
    qkZipReader(const qkZipReader&) = delete;
    qkZipReader& operator=(const qkZipReader&) = delete;

    // Finds and checks the end record of the open file (either signature form). False when there is none,
    // when it says the archive spans disks, when its two counts differ or when the directory it names does not
    // fit before it.
    static bool FindEndRecord(std::FILE* file, uint64_t fileSize, qkZipEndRecord& record);

    uint32_t GetEntryCount() const { return m_End.m_EntryCount; }
    bool HasCurrentFile() const { return m_CurrentOk; }

    int32_t GoToFirstFile();
    // END_OF_LIST after the last entry, which then stays current.
    int32_t GoToNextFile();
    // The current entry's record and its name, cut to nameSize - 1 characters and always terminated (name
    // may be null).
    int32_t GetCurrentFileInfo(qkZipEntryInfo* info, char* name, uint32_t nameSize);
    // Makes the entry of the name current, comparing the letters a to z without regard to case; a name of
    // more than 255 characters is PARAM_ERROR; END_OF_LIST when none matches, the current entry unchanged.
    int32_t LocateFile(const char* name);
    // Makes a saved record current again without reading the archive.
    void SetCurrentFile(const qkZipEntryInfo& info);

    // Checks the current entry's local header and prepares its data for reading.
    int32_t OpenCurrentFile();
    // Reads up to length bytes of the open entry's uncompressed data: the count read (0 at its end) or a
    // negative code.
    int64_t ReadCurrentFile(void* buffer, uint32_t length);
    void CloseCurrentFile();

    // Made only by Open; public for the memory manager's construction.
    qkZipReader() = default;

private:
    int32_t ReadCurrentHeader();
    bool ReadAt(uint64_t position, void* buffer, uint32_t length);

    std::FILE* m_File = nullptr;
    uint64_t m_FileSize = 0;
    qkZipEndRecord m_End;
    // The whole central directory, read once at opening, so that walking and searching it reads no file.
    uint8_t* m_Central = nullptr;

    bool m_CurrentOk = false;
    qkZipEntryInfo m_Current;

    // The entry open for reading.
    struct OpenEntry;
    OpenEntry* m_Entry = nullptr;
};
