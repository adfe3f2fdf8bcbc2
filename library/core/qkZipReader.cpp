// qkZipReader: reads zip-directory archives in either signature form, over zlib's raw inflate.
#include "qkZipReader.h"

#include "pfDiskPath.h"
#include "qkMem.h"
#include "qkZipFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Z = qkZipFormat;

// The end record is looked for in the last 65,535 bytes, in blocks of 1,024 bytes that overlap by 4.
constexpr uint32_t s_EndSearchMax = 0xFFFF;
constexpr uint32_t s_EndSearchBlock = 1024;
// Compressed data are read in pieces of this size.
constexpr uint32_t s_ReadPiece = 16384;
// Deflate cannot expand data by more than this factor (two bits for 258 bytes); an entry declaring more is
// a decompression bomb or a broken header.
constexpr uint64_t s_MaxInflateRatio = 1032;

// Maps plain ASCII letters without asking the locale, unlike tolower: 'Q' becomes 'q', while
// digits, separators and bytes above 127 come back as they are.
char LowerAZ(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Strings of different length part here, because the terminator of the shorter one meets a
        // non-zero character of the longer. Past this test both characters match, so looking at *a
        // for the end is enough for both strings.
        if (LowerAZ(*a) != LowerAZ(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

} // namespace

// State of one entry being read, filled by OpenCurrentFile from the checked headers. It holds its
// own position and remaining counts, so moving the reader to another entry does not disturb a read
// in progress.
struct qkZipReader::OpenEntry
{
    z_stream m_Stream{};
    // Set once inflateInit2 has succeeded, so that CloseCurrentFile ends a stream only if it was
    // begun; stored entries leave it false.
    bool m_Inflating = false;
    uint32_t m_Method = 0;
    uint64_t m_Position = 0; // of the next compressed byte in the file
    // Compressed bytes not yet taken from the file; those waiting in m_Input are no longer counted
    // here.
    uint64_t m_RestCompressed = 0;
    uint64_t m_RestUncompressed = 0;
    uint8_t m_Input[s_ReadPiece];
};

qkZipReader* qkZipReader::Open(const char* name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    const std::string path = pfDiskPath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    uint64_t size = 0;
    qkZipEndRecord end;
    // ftello reports failure as -1, which the cast turns into the largest uint64_t, hence the
    // comparison with that value.
    if (fseeko(file, 0, SEEK_END) != 0 || (size = uint64_t(ftello(file))) == uint64_t(-1) ||
        !FindEndRecord(file, size, end))
    {
        std::fclose(file);
        return nullptr;
    }
    qkZipReader* reader = qkNEW(qkMEM_CAT_DEFAULT, qkZipReader);
    if (reader == nullptr)
    {
        std::fclose(file);
        return nullptr;
    }
    // From here on the reader owns the file and its destructor closes it, so the failure path
    // below deletes the reader and must not call fclose itself.
    reader->m_File = file;
    reader->m_FileSize = size;
    reader->m_End = end;
    // The directory lies before the end record, so its size is bounded by the file's.
    if (end.m_CentralSize > 0)
    {
        reader->m_Central = static_cast<uint8_t*>(qkMALLOC(qkMEM_CAT_DEFAULT, end.m_CentralSize));
        if (reader->m_Central == nullptr ||
            !reader->ReadAt(end.m_Prefix + end.m_CentralOffset, reader->m_Central, end.m_CentralSize))
        {
            qkDELETE(reader);
            return nullptr;
        }
    }
    // The result is not passed on: an archive without entries, or one whose first central header
    // is bad, still opens, and HasCurrentFile then returns false.
    reader->GoToFirstFile();
    return reader;
}

qkZipReader::~qkZipReader()
{
    CloseCurrentFile();
    if (m_File != nullptr)
        std::fclose(m_File);
    if (m_Central != nullptr)
        qkFREE(m_Central);
}

bool qkZipReader::FindEndRecord(std::FILE* file, uint64_t fileSize, qkZipEndRecord& record)
{
    const uint64_t maxBack = std::min<uint64_t>(s_EndSearchMax, fileSize);
    uint8_t block[s_EndSearchBlock + 4];
    uint64_t found = 0;
    // Blocks are read from the end of the file backwards, each searched from its end towards its start, so
    // that the last end record wins; the 4 bytes shared with the following block catch a signature that
    // crosses the two. A match at offset 0 counts as none.
    for (uint64_t back = 4; back < maxBack && found == 0;)
    {
        // For a file of 3,000 bytes back becomes 1028, 2052 and 3000, so the blocks start at 1972,
        // 948 and 0. The last step is shortened to maxBack, which just makes that overlap larger.
        back = std::min<uint64_t>(back + s_EndSearchBlock, maxBack);
        const uint64_t readPosition = fileSize - back;
        const uint32_t readSize = uint32_t(std::min<uint64_t>(s_EndSearchBlock + 4, fileSize - readPosition));
        if (fseeko(file, off_t(readPosition), SEEK_SET) != 0 || std::fread(block, 1, readSize, file) != readSize)
            return false;
        // The first candidate is readSize - 4, the last place where four signature bytes fit: 1024
        // in a full block. The loop runs only if maxBack is above 4, so readSize is at least 5 and
        // the subtraction cannot wrap.
        for (uint32_t i = readSize - 3; i-- > 0;)
        {
            if (Z::IsSignature(block + i, Z::s_EndRecord))
            {
                found = readPosition + i;
                break;
            }
        }
    }
    // Files of 4 bytes or fewer skip the loop and fail here with found still 0. A signature too
    // near the end for the 22 fixed bytes is refused as well.
    if (found == 0 || found + Z::s_EndRecordSize > fileSize)
        return false;
    uint8_t end[Z::s_EndRecordSize];
    if (fseeko(file, off_t(found), SEEK_SET) != 0 || std::fread(end, 1, sizeof end, file) != sizeof end)
        return false;
    const uint32_t disk = Z::Get16(end + Z::s_EndDisk);
    const uint32_t centralDisk = Z::Get16(end + Z::s_EndCentralDisk);
    const uint32_t entriesHere = Z::Get16(end + Z::s_EndEntriesHere);
    const uint32_t entries = Z::Get16(end + Z::s_EndEntries);
    record.m_CentralSize = Z::Get32(end + Z::s_EndCentralSize);
    record.m_CentralOffset = Z::Get32(end + Z::s_EndCentralOffset);
    if (disk != 0 || centralDisk != 0 || entriesHere != entries)
        return false;
    // Summed in 64 bits, because two large 32-bit values would wrap and could pass the check
    // below.
    const uint64_t centralEnd = uint64_t(record.m_CentralOffset) + record.m_CentralSize;
    if (found < centralEnd)
        return false;
    record.m_Position = found;
    // The directory is taken to end right where the end record begins, so a gap means prepended
    // data. With the record at 1100, an offset of 900 and a size of 100, the prefix is 100 and the
    // directory starts at file position 1000.
    record.m_Prefix = found - centralEnd;
    record.m_EntryCount = entries;
    return true;
}

bool qkZipReader::ReadAt(uint64_t position, void* buffer, uint32_t length)
{
    // Comparing length with what is left of the file, instead of adding it to position, cannot
    // overflow; the first test keeps the subtraction from wrapping.
    if (position > m_FileSize || length > m_FileSize - position)
        return false;
    return fseeko(m_File, off_t(position), SEEK_SET) == 0 && std::fread(buffer, 1, length, m_File) == length;
}

int32_t qkZipReader::GoToFirstFile()
{
    m_CurrentOk = false;
    if (m_End.m_EntryCount == 0)
        return END_OF_LIST;
    m_Current.m_EntryNumber = 0;
    m_Current.m_CentralPosition = m_End.m_CentralOffset;
    return ReadCurrentHeader();
}

int32_t qkZipReader::GoToNextFile()
{
    // Without a valid current header there are no lengths to step over, so a walk that met a bad
    // header stays ended until a new start is made.
    if (!m_CurrentOk)
        return END_OF_LIST;
    if (m_Current.m_EntryNumber + 1 >= m_End.m_EntryCount)
        return END_OF_LIST;
    // Central headers follow each other without gaps: an entry at 1000 with a name of 12 bytes and
    // no extra field or comment puts the next one at 1000 + 46 + 12 = 1058.
    const uint64_t next = uint64_t(m_Current.m_CentralPosition) + Z::s_CentralHeaderSize + m_Current.m_NameLength +
                          m_Current.m_ExtraLength + m_Current.m_CommentLength;
    m_CurrentOk = false;
    if (next > 0xFFFFFFFFu)
        return BAD_ZIP;
    m_Current.m_EntryNumber += 1;
    m_Current.m_CentralPosition = uint32_t(next);
    return ReadCurrentHeader();
}

// Reads the central header at the current position into the current record. The header and its variable
// fields must lie inside the central directory.
int32_t qkZipReader::ReadCurrentHeader()
{
    // Cleared first and set in the last step, so an early return leaves no current entry even when
    // m_Current is partly filled.
    m_CurrentOk = false;
    if (m_Current.m_CentralPosition < m_End.m_CentralOffset)
        return BAD_ZIP;
    const uint64_t position = m_Current.m_CentralPosition - m_End.m_CentralOffset;
    // Must come before m_Central is used: it is null when the directory is empty, and then this
    // test returns.
    if (position + Z::s_CentralHeaderSize > m_End.m_CentralSize)
        return BAD_ZIP;
    const uint8_t* h = m_Central + position;
    if (!Z::IsSignature(h, Z::s_CentralHeader))
        return BAD_ZIP;
    qkZipEntryInfo& info = m_Current;
    info.m_VersionMadeBy = Z::Get16(h + Z::s_CentralVersionMadeBy);
    info.m_VersionNeeded = Z::Get16(h + Z::s_CentralVersionNeeded);
    info.m_Flag = Z::Get16(h + Z::s_CentralFlag);
    info.m_CompressionMethod = Z::Get16(h + Z::s_CentralMethod);
    info.m_DosDate = Z::Get32(h + Z::s_CentralDosDate);
    info.m_Crc = Z::Get32(h + Z::s_CentralCrc);
    info.m_CompressedSize = Z::Get32(h + Z::s_CentralCompressedSize);
    info.m_UncompressedSize = Z::Get32(h + Z::s_CentralUncompressedSize);
    info.m_NameLength = Z::Get16(h + Z::s_CentralNameLength);
    info.m_ExtraLength = Z::Get16(h + Z::s_CentralExtraLength);
    info.m_CommentLength = Z::Get16(h + Z::s_CentralCommentLength);
    info.m_DiskNumberStart = Z::Get16(h + Z::s_CentralDiskNumberStart);
    info.m_InternalAttributes = Z::Get16(h + Z::s_CentralInternalAttributes);
    info.m_ExternalAttributes = Z::Get32(h + Z::s_CentralExternalAttributes);
    info.m_LocalHeaderOffset = Z::Get32(h + Z::s_CentralLocalHeaderOffset);
    // This second bounds check needs the lengths just read. GetCurrentFileInfo copies the name
    // from this range later.
    if (position + Z::s_CentralHeaderSize + info.m_NameLength + info.m_ExtraLength + info.m_CommentLength >
        m_End.m_CentralSize)
        return BAD_ZIP;
    Z::SplitDosDateTime(info);
    m_CurrentOk = true;
    return OK;
}

int32_t qkZipReader::GetCurrentFileInfo(qkZipEntryInfo* info, char* name, uint32_t nameSize)
{
    if (!m_CurrentOk)
        return PARAM_ERROR;
    if (name != nullptr && nameSize > 0)
    {
        // A record set from outside may name any position: the name is taken only from inside the directory.
        const uint64_t position =
            uint64_t(m_Current.m_CentralPosition) - m_End.m_CentralOffset + Z::s_CentralHeaderSize;
        // The first half matters for the subtraction above, which wraps when the record's position
        // lies before the directory.
        if (m_Current.m_CentralPosition < m_End.m_CentralOffset ||
            position + m_Current.m_NameLength > m_End.m_CentralSize)
            return BAD_ZIP;
        const uint32_t length = std::min(m_Current.m_NameLength, nameSize - 1);
        std::memcpy(name, m_Central + position, length);
        name[length] = 0;
    }
    if (info != nullptr)
        *info = m_Current;
    return OK;
}

int32_t qkZipReader::LocateFile(const char* name)
{
    if (name == nullptr || std::strlen(name) > 255)
        return PARAM_ERROR;
    // The walk below moves the current entry, so both members are kept and put back when it ends
    // without a match.
    const bool savedOk = m_CurrentOk;
    const qkZipEntryInfo saved = m_Current;
    char entryName[256];
    // Of several entries with the same name the first in directory order wins. A bad central
    // header ends the walk like the end of the list does.
    for (int32_t error = GoToFirstFile(); error == OK; error = GoToNextFile())
    {
        if (GetCurrentFileInfo(nullptr, entryName, sizeof entryName) != OK)
            break;
        if (EqualNoCase(entryName, name))
            return OK;
    }
    m_CurrentOk = savedOk;
    m_Current = saved;
    return END_OF_LIST;
}

void qkZipReader::SetCurrentFile(const qkZipEntryInfo& info)
{
    m_Current = info;
    // Marked valid without a check, so the methods that use the current record must keep their own
    // bounds tests and not rely on those of ReadCurrentHeader.
    m_CurrentOk = true;
}

int32_t qkZipReader::OpenCurrentFile()
{
    // Comes before the checks, so a failed opening leaves no earlier entry open that
    // ReadCurrentFile would go on reading.
    CloseCurrentFile();
    if (!m_CurrentOk)
        return PARAM_ERROR;
    const qkZipEntryInfo& info = m_Current;
    const uint64_t local = m_End.m_Prefix + info.m_LocalHeaderOffset;
    uint8_t h[Z::s_LocalHeaderSize];
    if (!ReadAt(local, h, sizeof h))
        return FILE_ERROR;
    if (!Z::IsSignature(h, Z::s_LocalHeader))
        return BAD_ZIP;
    const uint32_t method = Z::Get16(h + Z::s_LocalMethod);
    if (method != info.m_CompressionMethod || (method != 0 && method != Z_DEFLATED))
        return BAD_ZIP;
    // When flag value 8 is set, the zip format puts the CRC and sizes behind the data, so the
    // local fields are not compared. The sizes used below come from the central record in both
    // cases.
    if ((info.m_Flag & 8) == 0 &&
        (Z::Get32(h + Z::s_LocalCrc) != info.m_Crc || Z::Get32(h + Z::s_LocalCompressedSize) != info.m_CompressedSize ||
         Z::Get32(h + Z::s_LocalUncompressedSize) != info.m_UncompressedSize))
        return BAD_ZIP;
    if (Z::Get16(h + Z::s_LocalNameLength) != info.m_NameLength)
        return BAD_ZIP;
    // The extra field's length is taken from the local header, since it may differ from the
    // central one.
    const uint64_t data = local + Z::s_LocalHeaderSize + info.m_NameLength + Z::Get16(h + Z::s_LocalExtraLength);
    // The data must lie before the central directory, and must be able to produce what they declare.
    const uint64_t centralStart = m_End.m_Prefix + m_End.m_CentralOffset;
    // The first test keeps centralStart - data from wrapping in the second.
    if (data > centralStart || info.m_CompressedSize > centralStart - data)
        return BAD_ZIP;
    // ReadCurrentFile relies on this equality: for stored data it limits a read by the
    // uncompressed rest and subtracts the same amount from both counts.
    if (method == 0 && info.m_CompressedSize != info.m_UncompressedSize)
        return BAD_ZIP;
    // 100 compressed bytes may declare at most 103,200, and 0 compressed bytes nothing above 0.
    // The product is formed in 64 bits so that it cannot wrap.
    if (method == Z_DEFLATED && info.m_UncompressedSize > uint64_t(info.m_CompressedSize) * s_MaxInflateRatio)
        return BAD_ZIP;

    OpenEntry* entry = qkNEW(qkMEM_CAT_DEFAULT, OpenEntry);
    if (entry == nullptr)
        return INTERNAL_ERROR;
    entry->m_Method = method;
    entry->m_Position = data;
    entry->m_RestCompressed = info.m_CompressedSize;
    entry->m_RestUncompressed = info.m_UncompressedSize;
    if (method == Z_DEFLATED)
    {
        // Negative window bits make zlib expect raw deflate data, without its own header and
        // checksum.
        if (inflateInit2(&entry->m_Stream, -MAX_WBITS) != Z_OK)
        {
            qkDELETE(entry);
            return INTERNAL_ERROR;
        }
        entry->m_Inflating = true;
    }
    m_Entry = entry;
    return OK;
}

int64_t qkZipReader::ReadCurrentFile(void* buffer, uint32_t length)
{
    OpenEntry* entry = m_Entry;
    if (entry == nullptr || (buffer == nullptr && length > 0))
        return PARAM_ERROR;
    // Cut to what the entry still has to give: with 40,000 bytes declared and a length of 16,384,
    // calls return 16384, 16384, 7232 and then 0.
    const uint32_t wanted = uint32_t(std::min<uint64_t>(length, entry->m_RestUncompressed));
    if (wanted == 0)
        return 0;
    if (entry->m_Method == 0)
    {
        if (!ReadAt(entry->m_Position, buffer, wanted))
            return FILE_ERROR;
        entry->m_Position += wanted;
        entry->m_RestCompressed -= wanted;
        entry->m_RestUncompressed -= wanted;
        return wanted;
    }
    z_stream& stream = entry->m_Stream;
    stream.next_out = static_cast<Bytef*>(buffer);
    // Limiting the output space to wanted keeps inflate inside the caller's buffer and within the
    // declared size.
    stream.avail_out = wanted;
    while (stream.avail_out > 0)
    {
        // Input left over from an earlier call stays in m_Input, with next_in and avail_in
        // pointing to it; a refill before it is used up would overwrite it.
        if (stream.avail_in == 0 && entry->m_RestCompressed > 0)
        {
            const uint32_t piece = uint32_t(std::min<uint64_t>(s_ReadPiece, entry->m_RestCompressed));
            if (!ReadAt(entry->m_Position, entry->m_Input, piece))
                return FILE_ERROR;
            entry->m_Position += piece;
            entry->m_RestCompressed -= piece;
            stream.next_in = entry->m_Input;
            stream.avail_in = piece;
        }
        const uInt before = stream.avail_out;
        const uInt inputBefore = stream.avail_in;
        const int error = inflate(&stream, Z_SYNC_FLUSH);
        const uint32_t produced = before - stream.avail_out;
        entry->m_RestUncompressed -= produced;
        if (error == Z_STREAM_END && stream.avail_out > 0)
            return DATA_ERROR; // the data end before the size their header declares
        // Z_BUF_ERROR only says that no progress was possible and is not fatal to zlib, so the
        // progress test below decides about it.
        if (error != Z_OK && error != Z_STREAM_END && error != Z_BUF_ERROR)
            return error == Z_MEM_ERROR ? INTERNAL_ERROR : DATA_ERROR;
        // No progress although input was there (more is read only when none is left): the compressed data
        // are used up, or inflate can go no further with them.
        if (produced == 0 && stream.avail_in == inputBefore)
            return DATA_ERROR;
    }
    return wanted;
}

void qkZipReader::CloseCurrentFile()
{
    if (m_Entry == nullptr)
        return;
    // Must come before the delete, because the stream that leads to zlib's own memory is part of
    // the entry.
    if (m_Entry->m_Inflating)
        inflateEnd(&m_Entry->m_Stream);
    qkDELETE(m_Entry);
    m_Entry = nullptr;
}
