// qkStringBasic: the string template that the 8-bit and the 16-bit core strings share.
#pragma once

#include <cstdint>

// A zero-terminated text in a buffer of the core memory manager, over the character type C (char for
// qkString, char16_t for qkUniString). A string that never held text has no buffer and reads everywhere as
// the empty text. The buffer grows by powers of two from 16 characters and never shrinks, so a string reused
// in a loop stops allocating. Lengths and capacities are 32-bit; a request for 2^32 characters or more (or
// 2^32 bytes for 16-bit characters) is refused.
template <class C> class qkStringBasic
{
public:
    using CharType = C;

    qkStringBasic() = default;
    qkStringBasic(const C* text) { Assign(text); }
    // Copying copies the text into a new buffer; a string without buffer copies to a string without buffer.
    qkStringBasic(const qkStringBasic& other) { AssignChars(other.m_Data, other.m_Length); }
    // Moving steals the buffer and leaves the source without buffer.
    qkStringBasic(qkStringBasic&& other) noexcept
        : m_Data(other.m_Data), m_Capacity(other.m_Capacity), m_Length(other.m_Length)
    {
        other.m_Data = nullptr;
        other.m_Capacity = 0;
        other.m_Length = 0;
    }
    ~qkStringBasic() { Free(); }

    qkStringBasic& operator=(const qkStringBasic& other)
    {
        if (this != &other)
            AssignChars(other.m_Data, other.m_Length);
        return *this;
    }
    qkStringBasic& operator=(qkStringBasic&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            m_Data = other.m_Data;
            m_Capacity = other.m_Capacity;
            m_Length = other.m_Length;
            other.m_Data = nullptr;
            other.m_Capacity = 0;
            other.m_Length = 0;
        }
        return *this;
    }
    qkStringBasic& operator=(const C* text)
    {
        Assign(text);
        return *this;
    }

    // Releases the buffer: no buffer, capacity 0, length 0.
    void Free();
    // Makes room for n characters including the terminator (0 counts as 1); false when no buffer could be
    // obtained or n is beyond the 32-bit capacity.
    bool Reserve(uint32_t n);
    // Replaces the content; a null text empties the string and keeps its buffer. False, with the string as it
    // was, when no buffer could be obtained.
    bool Assign(const C* text);
    // Appends; a null text or a string without buffer appends nothing. The string stays unchanged when no
    // buffer could be obtained.
    void Append(const C* text);
    void Append(const qkStringBasic& other);

    bool IsEmpty() const { return m_Data == nullptr || m_Data[0] == 0; }
    // Case-insensitive (ASCII letters) equality: a null or empty string equals a null or empty text only.
    bool IsEqual(const C* text) const;
    bool IsDifferent(const C* text) const { return !IsEqual(text); }

    // Upper-cases the ASCII letters in place.
    void MakeUpper();

    // The pieces of the text from start separated by the character: its occurrences plus one when characters
    // follow the last one. A string without buffer, or a start at or past the end, has 0 parts.
    uint32_t CountParts(uint32_t start, C separator) const;
    uint32_t CountLines(uint32_t start) const { return CountParts(start, static_cast<C>('\n')); }
    // Advances the position over tab, line feed, carriage return and space; true when a non-zero character
    // follows. False when there is no buffer or the position is at or past the end.
    bool SkipSpaces(uint32_t& position) const;

    // The buffer, null while the string has never held text.
    C* GetBuffer() { return m_Data; }
    const C* GetBuffer() const { return m_Data; }
    // The text, never null: the empty text for a string without buffer.
    const C* c_str() const { return m_Data != nullptr ? m_Data : EmptyText(); }
    uint32_t GetLength() const { return m_Length; }
    // The capacity as recorded: in characters for 8-bit strings, in bytes for 16-bit strings.
    uint32_t GetCapacity() const { return m_Capacity; }
    // After writing into the reserved buffer through GetBuffer(), takes the length as the number of characters
    // before the first zero (the last character of the buffer becomes a terminator when none was written).
    void UpdateLength();

    // Character access within [0, length]; the string must have a buffer for the writable form.
    C& operator[](uint32_t index) { return m_Data[index]; }
    const C& operator[](uint32_t index) const { return c_str()[index]; }

protected:
    static const C* EmptyText()
    {
        static const C s_Empty[1] = {0};
        return s_Empty;
    }
    uint32_t CapacityChars() const { return m_Capacity / static_cast<uint32_t>(sizeof(C)); }
    // Reserve for a count computed in 64 bits, so that sums of lengths cannot wrap.
    bool ReserveWide(uint64_t n);
    // Replaces the content with count characters (which may lie inside this string's own buffer).
    bool AssignChars(const C* text, uint32_t count);
    // Appends count characters (which may lie inside this string's own buffer).
    bool AppendChars(const C* text, uint32_t count);
    static uint32_t TextLength(const C* text);

    C* m_Data = nullptr;
    uint32_t m_Capacity = 0; // characters for 8-bit strings, bytes for 16-bit strings
    uint32_t m_Length = 0;
};

extern template class qkStringBasic<char>;
extern template class qkStringBasic<char16_t>;
