// lcFileReader: the reader of one localisation file's text, its header and its two formats.
#pragma once

#include "qkString.h"

#include <cstdint>

class lcFileL;
class qkUniString;
class qkVString;

// Reads the decoded text of one file into its lcFileL: the header decides the version, then the key-value
// reader (version 2) or the directive reader (version 3) fills the table; an include loads another file into
// the same object. Every fault is reported under the localisation code with the path and the line.
class lcFileReader
{
public:
    // The path is the one given to the load; reading holds the identities of the files being read, this one
    // last.
    lcFileReader(lcFileL& file, const char* path, const qkUniString& text, qkVString& reading);
    lcFileReader(const lcFileReader&) = delete;
    lcFileReader& operator=(const lcFileReader&) = delete;

    bool Read();

private:
    bool ReadVersion2();
    bool ReadVersion3();
    bool Include(uint32_t nameStart, uint32_t nameEnd);

    static bool IsBlank(char16_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
    static bool IsLineBreak(char16_t c) { return c == '\n' || c == '\r'; }
    // Moves over blanks; true when a word follows.
    bool SkipBlanks();
    // Moves over the word at the position and gives its bounds; false when no word is there.
    bool ReadWord(uint32_t& start, uint32_t& end);
    void SkipToLineBreak();
    void SkipLineBreaks();
    uint32_t Find(char16_t c, uint32_t from) const;
    // The word equals the ASCII text without regard to the case of its letters.
    bool WordIs(uint32_t start, uint32_t end, const char* ascii) const;
    bool WordStartsWith(uint32_t start, uint32_t end, const char* ascii) const;
    // The 1-based line of a position, at most 10000; positions are asked for in increasing order mostly, so
    // the count goes on from the last one.
    int32_t LineAt(uint32_t position);
    qkString Printable(uint32_t start, uint32_t end) const;

    lcFileL& m_File;
    const char* m_Path;
    const char16_t* m_Text;
    uint32_t m_Length;
    uint32_t m_Position = 0;
    qkVString& m_Reading;
    uint32_t m_LinePosition = 0;
    int32_t m_Line = 1;
};
