// qkZipEntryInfo: what the archive reader knows of one entry of a zip-directory archive.
#pragma once

#include <cstdint>

// The record of one entry as its central-directory header gives it, with the DOS date-time split into its
// parts and the entry's place in the archive, so that a saved record makes the entry current again without a
// search. Twenty-three unsigned 32-bit words, in the order of the header they come from.
struct qkZipEntryInfo
{
    uint32_t m_VersionMadeBy = 0;
    uint32_t m_VersionNeeded = 0;
    uint32_t m_Flag = 0;
    uint32_t m_CompressionMethod = 0;
    uint32_t m_DosDate = 0; // DOS date in the high 16 bits, DOS time in the low 16 bits
    uint32_t m_Crc = 0;
    uint32_t m_CompressedSize = 0;
    uint32_t m_UncompressedSize = 0;
    uint32_t m_NameLength = 0;
    uint32_t m_ExtraLength = 0;
    uint32_t m_CommentLength = 0;
    uint32_t m_DiskNumberStart = 0;
    uint32_t m_InternalAttributes = 0;
    uint32_t m_ExternalAttributes = 0;
    uint32_t m_Second = 0;
    uint32_t m_Minute = 0;
    uint32_t m_Hour = 0;
    uint32_t m_Day = 0;
    uint32_t m_Month = 0; // 0 to 11
    uint32_t m_Year = 0;  // four digits
    uint32_t m_LocalHeaderOffset = 0;
    uint32_t m_EntryNumber = 0;     // 0-based, in central-directory order
    uint32_t m_CentralPosition = 0; // of the entry's header, from the start of the archive
};

static_assert(sizeof(qkZipEntryInfo) == 23 * sizeof(uint32_t), "the entry record is 23 words, saved and copied whole");
