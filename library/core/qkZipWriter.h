// qkZipWriter: the archive writer under qkFileZipDir (local headers, deflate, central directory, end record).
#pragma once

#include "qkVector.h"
#include "qkZipFormat.h"

#include <cstdint>
#include <cstdio>

// Writes a zip-directory archive to a disk file, one entry at a time: the local header at once, the data
// stored or deflated through a 16,384-byte output buffer, and on closing the entry its CRC-32 and sizes into
// the local header and its central header into the in-memory central directory, which closing the archive
// writes with the end record. What the format cannot hold (more than 65,535 entries, sizes or offsets of
// 4 GiB or more) is refused, and an entry that fails half-way is taken out again, so the archive written is
// never broken.
class qkZipWriter : public qkZipResult
{
public:
    // The most entries an archive can hold, and the largest size or offset, in bytes.
    static constexpr uint32_t s_MaxEntries = 0xFFFF;
    static constexpr uint64_t s_MaxSize = 0xFFFFFFFFu;

    // Creates (or truncates) the file, or, when appending, opens it for update and continues its archive:
    // its central directory is kept and new entries are written over it. Null when the file cannot be
    // opened or, when appending, holds no archive. Free the writer with qkDELETE after Close.
    static qkZipWriter* Open(const char* name, bool append);
    ~qkZipWriter();
    qkZipWriter(const qkZipWriter&) = delete;
    qkZipWriter& operator=(const qkZipWriter&) = delete;

    // Opens a new entry (closing one still open): method 8 (deflate) at the level, or 0 (stored, level
    // ignored); the signature form "QL" when variant is set, else "PK". dosDate holds the DOS date in its
    // high and the DOS time in its low 16 bits.
    int32_t OpenNewFile(const char* name, uint32_t dosDate, int32_t method, int32_t level, bool variant);
    int32_t Write(const void* data, uint32_t length);
    int32_t CloseFile();
    // Takes the open entry out of the archive, as if it had never been opened.
    void AbandonFile();
    // Closes an open entry, writes the central directory and the end record in the signature form, cuts
    // the file behind them and closes it. Returns OK or the first error met.
    int32_t Close(bool variant);

    uint32_t GetEntryCount() const { return m_EntryCount; }

    // Made only by Open; public for the memory manager's construction.
    qkZipWriter() = default;

private:
    bool WriteBytes(const void* data, uint64_t length);
    bool FlushFile();
    int32_t FlushOutput();
    // One deflate call (Z_NO_FLUSH or Z_FINISH) into the free part of the output buffer, which is written out
    // first when it is full; zlibResult is what deflate returned. OK, FILE_ERROR or DATA_ERROR.
    int32_t DeflateStep(int flush, int& zlibResult);

    // The file is written through a buffer of its own, so that the sizes of a small entry are put into its
    // local header while that still lies in the buffer, without a seek and a system call per entry.
    std::FILE* m_File = nullptr;
    int m_Descriptor = -1;
    uint8_t* m_Buffer = nullptr;
    uint32_t m_BufferCount = 0;
    uint64_t m_BufferStart = 0;  // file position of the buffer's first byte
    uint8_t* m_Output = nullptr; // what deflate gives, 16,384 bytes at a time
    uint64_t m_Prefix = 0;       // bytes before the archive in the file (kept when appending)
    uint64_t m_Position = 0;     // where the next byte goes in the file
    uint32_t m_EntryCount = 0;
    qkVector<uint8_t> m_Central;
    int32_t m_Error = OK; // a failed write leaves the file unusable

    struct OpenEntry;
    OpenEntry* m_Entry = nullptr;
    struct Deflater;
    Deflater* m_Deflater = nullptr;
};
