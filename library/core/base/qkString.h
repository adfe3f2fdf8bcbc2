// qkString: the 8-bit core string, its text scanners, and the free functions over 8-bit strings.
#pragma once

#include "qkStringBasic.h"

#include <cstdint>

class qkStreamIO;

// The byte shift of scrambled text files: scrambling adds it to every byte, unscrambling subtracts it (both
// modulo 256). With 0x81 every ASCII character from 0x01 to 0x7E gets its high bit set, which is how a
// reader recognises a scrambled file by its first byte, and no character of a text scrambles to zero except
// DEL (0x7F), which text files do not hold.
constexpr uint8_t qkSTRING_SCRAMBLE_SHIFT = 0x81;

// The 8-bit string of the library: every name, path and text of the INI, XML and script readers. Beside the
// shared operations it edits its text in place (trims, comments, quotes) and scans it from a position index
// (blanks, words, numbers), never copying the text.
//
// Comparison: operator== is the case-insensitive IsEqual, and operator< (and qkStringLess) orders empty
// strings first and the others by qkStrICmp, so ordered containers and sorts of qkString treat texts that
// differ only in the case of ASCII letters as one key. qkStrEqual and Find are the exact comparisons.
class qkString : public qkStringBasic<char>
{
public:
    using qkStringBasic<char>::qkStringBasic;
    qkString& operator=(const char* text)
    {
        Assign(text);
        return *this;
    }

    // Appends one character; a zero character appends nothing.
    void AppendChar(char c);
    // Replaces the content with the source's characters [first, end) (end clamped to the source's length).
    void AssignRange(const qkString& source, uint32_t first, uint32_t end);
    // Skips blanks (spaces, tabs, carriage returns, line feeds) in the text from the position, then copies the
    // token up to the next blank or the end into this string and leaves the position behind it. False, with
    // this string emptied, when only blanks remain. Double quotes have no special meaning.
    bool ParseToken(const qkString& text, uint32_t& position);
    // Copies the text from the position up to the next separator or the end into this string; the position
    // then moves past the separator.
    void ExtractUntil(const qkString& text, uint32_t& position, char separator);
    // Inserts s before the position (clamped to the length); nothing when s has no buffer.
    void Insert(const qkString& s, uint32_t position);
    // Removes count characters at the position; nothing when the position is at or past the end; a count
    // reaching past the end cuts the string at the position.
    void Remove(uint32_t position, uint32_t count);
    // Index of the first exact occurrence, or 0xFFFFFFFF when absent or when this string has no buffer.
    uint32_t Find(const qkString& s) const;

    void MakeLower();
    // 8-bit text has no byte order: reports "MakeIntelByteOrder not defined" and changes nothing.
    void MakeIntelByteOrder();
    // Formats in the "C" locale and assigns the whole result; returns the formatted length. A formatting
    // failure reports "Sprintf overflow" (0x80000030), keeps the old content and returns 0; a result that
    // cannot be stored reports "can't create string on sprintf".
    uint32_t Sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The stream form: an unsigned 32-bit count n = length + 1, then the characters and one zero byte.
    // Mode 1 reads, mode 2 writes, any other mode does nothing and gives false. A read count of 0xFFFFFFFF
    // or one larger than the bytes left in the stream is reported and refused before anything is reserved;
    // a read succeeds only when all n bytes arrive, and the text ends at the first zero among them.
    bool Serialize(qkStreamIO& stream);
    // Writes the characters as one block to a file opened as a qkFile in text mode ("wt"); true when the
    // file opened and every character was written (an empty string makes an empty file).
    bool WriteToTextFile(const char* path) const;

    // Remove leading / trailing spaces and tabs.
    void TrimLeft();
    void TrimRight();
    // Removes trailing tabs, line feeds, carriage returns and spaces.
    void TrimRightWhitespace();
    // When the first character is a double quote, removes the first and the last character.
    void Unquote();
    // Appends '/' unless the text ends in '/' or '\\'; an empty string becomes "./".
    void EnsureTrailingSlash();
    // Removes every line made only of spaces and tabs, together with its line feed.
    void RemoveEmptyLines();
    // With "//": every "//" and the rest of its line are removed in every line, the line feed kept, quotes
    // not considered. With any other marker: in the first line only, the first marker outside double quotes
    // and the rest of that line are removed, the line end and the following lines kept. A null marker is ";",
    // an empty one removes nothing. Returns the new length.
    uint32_t RemoveComments(const char* marker = ";");

    // Words from the start index, separated by tabs, line feeds, carriage returns and spaces; CountWords
    // takes a double-quoted part as one word.
    uint32_t CountWords(uint32_t start) const;
    uint32_t CountPlainWords(uint32_t start) const;

    // The scanners advance a position index. Each returns false (or does nothing) when the string has no
    // buffer or the position is at or past the end.
    // Advances to the next double quote (true, left on it), or to a line end or the terminator (false).
    bool SkipToQuote(uint32_t& position) const;
    // Advances over one word to the next space, tab, line feed or carriage return (true) or the terminator
    // (false); a word that begins with a double quote first skips the quoted part, which must be closed.
    bool SkipWord(uint32_t& position) const;
    // The same without the quote rule.
    bool SkipPlainWord(uint32_t& position) const;
    // An optional '-' then digits; SkipFloat adds '.' and digits; SkipNumber adds an exponent: a lower-case
    // 'e' followed by '-', '+' or a digit, and the digits behind (an 'e' followed by anything else is left).
    void SkipInt(uint32_t& position) const;
    void SkipFloat(uint32_t& position) const;
    void SkipNumber(uint32_t& position) const;
    // Skip blanks, then read an integer (SkipInt) or a float (SkipNumber) token and leave the position behind
    // it. False, with the value untouched, when no character of a token is found. Integers accumulate their
    // digits modulo 2^32 and are negated after a '-'; ReadS8 keeps the low 8 bits (300 gives 44). Floats are
    // read in the "C" locale.
    bool ReadS8(int8_t& value, uint32_t& position) const;
    bool qkParseNextInt(int32_t& value, uint32_t& position) const;
    bool ReadF32(float& value, uint32_t& position) const;

    // When the first byte has its high bit set, or when forced, subtracts qkSTRING_SCRAMBLE_SHIFT from every
    // byte. A byte that comes out zero ends the text there.
    void Unscramble(bool force);
    // Adds qkSTRING_SCRAMBLE_SHIFT to every byte, so that Unscramble restores the text. False, changing
    // nothing, when the text holds a DEL (0x7F), which would scramble to a zero.
    bool Scramble();
};

// Case-insensitive equality (IsEqual) and the container ordering: empty first, then qkStrICmp.
bool operator==(const qkString& a, const qkString& b);
bool operator==(const qkString& a, const char* text);
bool operator<(const qkString& a, const qkString& b);

// The ordering of string-keyed ordered containers, as operator<.
struct qkStringLess
{
    bool operator()(const qkString& a, const qkString& b) const { return a < b; }
};

qkString operator+(const qkString& a, const qkString& b);
qkString operator+(const qkString& a, const char* text);
// The string followed by the number in decimal.
qkString qkAppendUInt(const qkString& s, uint32_t number);
// Writes the upper-cased text, terminated, into the caller's buffer (a null text writes the empty text).
void qkToUpperCopy(const char* text, char* buffer);
// Exact equality; false when either text is null.
bool qkStrEqual(const char* a, const char* b);
// False for codes below 32 and for " * / : < > ? \ |; true for every other code.
bool qkIsFileNameChar(uint32_t code);
// More than two characters: '0', 'x' or 'X', then only hexadecimal digits.
bool qkIsHexNumber(const qkString& s);
// Every character a digit, '+' or '-' (true for the empty string).
bool qkIsInteger(const qkString& s);
// Every character a digit, '+', '-' or '.' (true for the empty string).
bool qkIsNumber(const qkString& s);
// Replaces every occurrence of search, left to right, each search continuing behind the inserted
// replacement. An empty search text changes nothing.
void qkReplaceAll(qkString& s, const qkString& search, const qkString& replacement);
