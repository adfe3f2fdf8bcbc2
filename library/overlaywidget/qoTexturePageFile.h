// qoTexturePageFile: the overlay texture pages' definition file: page names and frame records, checked.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// The contents of "OverlayTexturePage.dat": two file names per page (the 32-bit page, then the compressed
// one) and one record per registered frame (its page index, -1 for none, and its rectangle on the page). The
// file begins with a magic, a version and the 64-bit hash of what the pages were made from, so that a file
// left by other overlay definitions is made again instead of being trusted.
class qoTexturePageFile
{
public:
    static constexpr uint32_t s_Magic = 0x50545156; // "VQTP"
    static constexpr uint32_t s_Version = 2;

    struct Record
    {
        int32_t m_Page = -1;
        // u, v, du, dv: the frame's corner and size over the page's.
        float m_Rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    // The file name of page k: the base (the definition file without its extension), k and the suffix.
    static qkString PageName(const qkString& base, uint32_t page, bool compressed);

    // Reads the bytes of a file. False, with the reason, when the magic, the version or the hash differ, a
    // count passes the bytes left, a name is not the one page k must have, a page index lies outside the
    // pages, a rectangle is not finite or leaves 0..1, the record count is not the expected one, or the bytes
    // end early or go on after the records. The lists are left empty on a refusal.
    bool Read(qkStreamIO& stream, uint64_t hash, const qkString& base, uint32_t expectedRecords, qkString& reason);
    // Writes the header, the names and the records; false when a write fails.
    bool Write(qkStreamIO& stream, uint64_t hash) const;

    qkVector<qkString> m_Names;
    qkVector<Record> m_Records;
};
