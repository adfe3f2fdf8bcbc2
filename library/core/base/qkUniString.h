// qkUniString: the 16-bit core string and the conversions between 8-bit and 16-bit strings.
#pragma once

#include "qkString.h"
#include "qkStringBasic.h"

#include <cstdint>

class qkStreamIO;

// The 16-bit (char16_t) string of the library, for the texts the player sees and the names of save files.
// Its capacity is recorded in bytes. operator== is the case-insensitive IsEqual (ASCII letters).
class qkUniString : public qkStringBasic<char16_t>
{
public:
    using qkStringBasic<char16_t>::qkStringBasic;
    qkUniString& operator=(const char16_t* text)
    {
        Assign(text);
        return *this;
    }

    // Swaps the two bytes of every character, turning big-endian text into little-endian text and back.
    void MakeIntelByteOrder();
    // Formats a char16_t format (the conversions of qkVSwprintf) and assigns the whole result; returns the
    // formatted length. A formatting failure reports "Sprintf overflow" (0x80000030), keeps the old content
    // and returns 0; a result that cannot be stored reports "can't create string on sprintf".
    uint32_t Sprintf(const char16_t* format, ...);
    // The stream form: an unsigned 32-bit count of bytes n = 2 x (length + 1), then the characters and one
    // zero character. Mode 1 reads, mode 2 writes, any other mode does nothing and gives false. A read count
    // of 0xFFFFFFFF or one larger than the bytes left in the stream is reported and refused before anything
    // is reserved; a read succeeds only when all n bytes arrive (an odd last byte is dropped), and the text
    // ends at the first zero character among them.
    bool Serialize(qkStreamIO& stream);
    // Advances over one word to the next space, tab, line feed or carriage return (true) or the terminator
    // (false); false when there is no buffer or the position is at or past the end. No quote rule.
    bool SkipWord(uint32_t& position) const;
};

bool operator==(const qkUniString& a, const qkUniString& b);
bool operator==(const qkUniString& a, const char16_t* text);

// Each character truncated to its low 8 bits (a character whose low byte is zero ends the text there).
qkString qkToNarrow(const qkUniString& s);
// Each byte widened as an unsigned value (0-255).
qkUniString qkToWideString(const qkString& s);
// The same conversion into an existing wide string, which keeps its buffer.
void qkToWide(const qkString& s, qkUniString& out);
