// qkZipFormat: the record layout of zip-directory archives that the reader and the writer share.
#pragma once

#include <cstdint>

class qkDateTime;
struct qkZipEntryInfo;

// The result codes of the archive reader and writer (operations that count bytes return them as negative
// numbers). Both classes derive from it, so the codes read qkZipReader::OK or qkZipWriter::FILE_ERROR.
struct qkZipResult
{
    enum : int32_t
    {
        OK = 0,
        FILE_ERROR = -1,
        DATA_ERROR = -3, // deflated data are corrupt or end before the declared size, or deflate failed
        END_OF_LIST = -100,
        PARAM_ERROR = -102,
        BAD_ZIP = -103,
        INTERNAL_ERROR = -104,
        FORMAT_LIMIT = -105, // the format cannot hold one more entry, or one this large
    };
};

// The three records of the format (little-endian throughout): each begins with "PK" or "QL" and two bytes
// that tell the record, then fields at fixed offsets from its start; names and extra fields follow the
// fixed part of a header.
struct qkZipFormat
{
    // The two bytes after the letters of each record's signature.
    enum Record : uint8_t
    {
        s_CentralHeader = 1, // 1, 2
        s_LocalHeader = 3,   // 3, 4
        s_EndRecord = 5,     // 5, 6
    };

    static constexpr uint32_t s_LocalHeaderSize = 30;
    static constexpr uint32_t s_CentralHeaderSize = 46;
    static constexpr uint32_t s_EndRecordSize = 22;

    // Fields of the local header.
    static constexpr uint32_t s_LocalVersionNeeded = 4;
    static constexpr uint32_t s_LocalFlag = 6;
    static constexpr uint32_t s_LocalMethod = 8;
    static constexpr uint32_t s_LocalDosDate = 10; // DOS time in the low, DOS date in the high 16 bits
    static constexpr uint32_t s_LocalCrc = 14;     // then the compressed and the uncompressed size
    static constexpr uint32_t s_LocalCompressedSize = 18;
    static constexpr uint32_t s_LocalUncompressedSize = 22;
    static constexpr uint32_t s_LocalNameLength = 26;
    static constexpr uint32_t s_LocalExtraLength = 28;

    // Fields of the central header.
    static constexpr uint32_t s_CentralVersionMadeBy = 4;
    static constexpr uint32_t s_CentralVersionNeeded = 6;
    static constexpr uint32_t s_CentralFlag = 8;
    static constexpr uint32_t s_CentralMethod = 10;
    static constexpr uint32_t s_CentralDosDate = 12;
    static constexpr uint32_t s_CentralCrc = 16;
    static constexpr uint32_t s_CentralCompressedSize = 20;
    static constexpr uint32_t s_CentralUncompressedSize = 24;
    static constexpr uint32_t s_CentralNameLength = 28;
    static constexpr uint32_t s_CentralExtraLength = 30;
    static constexpr uint32_t s_CentralCommentLength = 32;
    static constexpr uint32_t s_CentralDiskNumberStart = 34;
    static constexpr uint32_t s_CentralInternalAttributes = 36;
    static constexpr uint32_t s_CentralExternalAttributes = 38;
    static constexpr uint32_t s_CentralLocalHeaderOffset = 42;

    // Fields of the end record.
    static constexpr uint32_t s_EndDisk = 4;
    static constexpr uint32_t s_EndCentralDisk = 6;
    static constexpr uint32_t s_EndEntriesHere = 8;
    static constexpr uint32_t s_EndEntries = 10;
    static constexpr uint32_t s_EndCentralSize = 12;
    static constexpr uint32_t s_EndCentralOffset = 16;

    static uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
    static uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }
    static void Put16(uint8_t* p, uint32_t v)
    {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    static void Put32(uint8_t* p, uint32_t v)
    {
        Put16(p, v & 0xFFFF);
        Put16(p + 2, v >> 16);
    }

    // Whether the four bytes are the record's signature in either form.
    static bool IsSignature(const uint8_t* p, Record record)
    {
        const bool letters = (p[0] == 'P' && p[1] == 'K') || (p[0] == 'Q' && p[1] == 'L');
        return letters && p[2] == record && p[3] == record + 1;
    }
    // Writes the record's signature: "QL" for the variant form, "PK" otherwise.
    static void PutSignature(uint8_t* p, bool variant, Record record)
    {
        p[0] = variant ? 'Q' : 'P';
        p[1] = variant ? 'L' : 'K';
        p[2] = record;
        p[3] = uint8_t(record + 1);
    }

    // The DOS date (high 16 bits) and time (low 16 bits) of a record whose month counts from 1. The year is
    // taken as an offset from 1980 when it lies after 1980, from 1900 when after 80 (a two-digit year), and
    // as it is otherwise; the all-zero record gives 0.
    static uint32_t ToDosDateTime(const qkDateTime& time);
    // Splits the entry's DOS date-time into its year, month (0 to 11), day, hour, minute and second.
    static void SplitDosDateTime(qkZipEntryInfo& info);
    // The entry's date-time as a record whose month counts from 1.
    static qkDateTime EntryTime(const qkZipEntryInfo& info);
};
