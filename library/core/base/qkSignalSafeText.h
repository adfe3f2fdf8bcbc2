// qkSignalSafeText: text built in a caller's fixed buffer without the heap, for use inside a signal handler.
#pragma once

#include <cstddef>
#include <cstdint>

// Appends texts and numbers to a fixed buffer that the caller owns, always keeping it terminated. It takes no
// memory, no lock and no locale, so the crash reporter can format with it on the crashing thread; what does
// not fit is cut off and remembered as an overflow.
class qkSignalSafeText
{
public:
    // capacity counts the terminating zero; a buffer of capacity 0 takes nothing.
    qkSignalSafeText(char* buffer, size_t capacity);

    void Clear();
    void Append(const char* text);
    void AppendChar(char c);
    // Upper-case hexadecimal, zero-padded to at least digits digits (at most 16).
    void AppendHex(uint64_t value, uint32_t digits);
    // Lower-case hexadecimal, space-padded on the left to at least width characters (printf's "%8x").
    void AppendHexLowerPadded(uint64_t value, uint32_t width);
    // Signed decimal, zero-padded to a width of at least digits characters, sign included (printf's "%02d" for 2).
    void AppendDecimal(int64_t value, uint32_t digits = 1);

    const char* GetText() const { return m_Buffer; }
    size_t GetLength() const { return m_Length; }
    bool HasOverflowed() const { return m_Overflow; }

private:
    char* m_Buffer;
    size_t m_Capacity;
    size_t m_Length = 0;
    bool m_Overflow = false;
};
