// qkStringBasic: buffer management, assignment, comparison and the shared scanners of both core strings.
#include "qkStringBasic.h"

#include "qkCString.h"
#include "qkMem.h"

#include <cstring>

namespace {

template <class C> constexpr uint32_t MemoryCategory()
{
    return sizeof(C) == 1 ? qkMEM_CAT_STRINGS : qkMEM_CAT_UNISTRINGS;
}

inline int CompareBasicNoCase(const char* a, const char* b)
{
    return qkStrICmp(a, b);
}

inline int CompareBasicNoCase(const char16_t* a, const char16_t* b)
{
    return qkWcsICmp(a, b);
}

template <class C> inline bool IsBasicBlank(C c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Copies count characters, which may overlap when the destination lies at or before the source. A long text
// goes in parcels below the size from which the C library copies with the processor's string-move
// instruction: on some processors that instruction runs ten times slower when the two buffers lie 8 or 16
// bytes apart from a 64-byte boundary, as two blocks of the memory manager can.
template <class C> void MoveChars(C* to, const C* from, size_t count)
{
    constexpr size_t kParcel = 2048;
    char* d = reinterpret_cast<char*>(to);
    const char* s = reinterpret_cast<const char*>(from);
    size_t bytes = count * sizeof(C);
    if (bytes <= kParcel || (d > s && d < s + bytes))
    {
        std::memmove(d, s, bytes);
        return;
    }
    while (bytes > kParcel)
    {
        std::memmove(d, s, kParcel);
        d += kParcel;
        s += kParcel;
        bytes -= kParcel;
    }
    std::memmove(d, s, bytes);
}

} // namespace

template <class C> uint32_t qkStringBasic<C>::TextLength(const C* text)
{
    if (text == nullptr)
        return 0;
    const C* end = text;
    while (*end)
        ++end;
    // A text longer than 32 bits can count is clamped; the reservation for it is then refused.
    const uint64_t length = static_cast<uint64_t>(end - text);
    return length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(length);
}

template <class C> void qkStringBasic<C>::Free()
{
    if (m_Data != nullptr)
        qkMem::Get()->Free(m_Data, qkMEM_KIND_RAW, qkMemFileName(__FILE__), __LINE__);
    m_Data = nullptr;
    m_Capacity = 0;
    m_Length = 0;
}

template <class C> bool qkStringBasic<C>::Reserve(uint32_t n)
{
    return ReserveWide(n);
}

template <class C> bool qkStringBasic<C>::ReserveWide(uint64_t n)
{
    if (n == 0)
        n = 1;
    // The capacity is recorded in bytes for 16-bit strings, so the largest request is smaller for them.
    const uint64_t maxChars = 0xFFFFFFFFu / sizeof(C);
    if (n > maxChars)
        return false;
    if (m_Data != nullptr && n <= CapacityChars())
        return true;

    uint64_t chars;
    if (n <= 16)
        chars = 16;
    else if (n >= 0x7FFFFFFFu)
        chars = n;
    else
    {
        chars = 32;
        while (chars < n)
            chars <<= 1;
    }
    if (chars > maxChars)
        chars = maxChars;
    const uint32_t bytes = static_cast<uint32_t>(chars * sizeof(C));

    qkMem* mem = qkMem::Get();
    if (m_Data == nullptr)
    {
        C* data = static_cast<C*>(
            mem->Alloc(bytes, 1, MemoryCategory<C>(), qkMEM_KIND_RAW, qkMemFileName(__FILE__), __LINE__));
        if (data == nullptr)
            return false;
        m_Data = data;
        m_Data[0] = 0;
        m_Length = 0;
    }
    else
    {
        C* data = static_cast<C*>(mem->Realloc(m_Data, bytes, MemoryCategory<C>(), qkMemFileName(__FILE__), __LINE__));
        if (data == nullptr)
            return false;
        m_Data = data;
        m_Data[n - 1] = 0;
        // The terminator at n - 1 lies at or behind the old terminator, so the text is unchanged.
    }
    m_Capacity = bytes;
    return true;
}

template <class C> bool qkStringBasic<C>::AssignChars(const C* text, uint32_t count)
{
    if (text == nullptr)
    {
        if (m_Data != nullptr)
            m_Data[0] = 0;
        m_Length = 0;
        return true;
    }
    // A text inside this string's own buffer stays valid: it is at most as long as the text, so the buffer
    // is large enough and is not moved.
    if (!ReserveWide(static_cast<uint64_t>(count) + 1))
        return false;
    MoveChars(m_Data, text, count);
    m_Data[count] = 0;
    m_Length = count;
    return true;
}

template <class C> bool qkStringBasic<C>::AppendChars(const C* text, uint32_t count)
{
    if (text == nullptr || count == 0)
        return true;
    // The added text may be part of this string: keep its offset across a reallocation.
    const bool inside = m_Data != nullptr && text >= m_Data && text < m_Data + CapacityChars();
    const size_t offset = inside ? static_cast<size_t>(text - m_Data) : 0;
    if (!ReserveWide(static_cast<uint64_t>(m_Length) + count + 1))
        return false;
    if (inside)
        text = m_Data + offset;
    MoveChars(m_Data + m_Length, text, count);
    m_Length += count;
    m_Data[m_Length] = 0;
    return true;
}

template <class C> bool qkStringBasic<C>::Assign(const C* text)
{
    return AssignChars(text, TextLength(text));
}

template <class C> void qkStringBasic<C>::Append(const C* text)
{
    AppendChars(text, TextLength(text));
}

template <class C> void qkStringBasic<C>::Append(const qkStringBasic& other)
{
    AppendChars(other.m_Data, other.m_Length);
}

template <class C> bool qkStringBasic<C>::IsEqual(const C* text) const
{
    const bool thisEmpty = IsEmpty();
    const bool textEmpty = text == nullptr || text[0] == 0;
    if (thisEmpty || textEmpty)
        return thisEmpty == textEmpty;
    return CompareBasicNoCase(m_Data, text) == 0;
}

template <class C> void qkStringBasic<C>::MakeUpper()
{
    for (uint32_t i = 0; i < m_Length; ++i)
        if (m_Data[i] >= 'a' && m_Data[i] <= 'z')
            m_Data[i] = static_cast<C>(m_Data[i] - ('a' - 'A'));
}

template <class C> uint32_t qkStringBasic<C>::CountParts(uint32_t start, C separator) const
{
    if (m_Data == nullptr || start >= m_Length)
        return 0;
    uint32_t count = 0;
    bool trailing = false; // characters after the last separator
    for (uint32_t i = start; i < m_Length; ++i)
    {
        if (m_Data[i] == separator)
        {
            ++count;
            trailing = false;
        }
        else
            trailing = true;
    }
    return trailing ? count + 1 : count;
}

template <class C> bool qkStringBasic<C>::SkipSpaces(uint32_t& position) const
{
    if (m_Data == nullptr || position >= m_Length)
        return false;
    while (IsBasicBlank(m_Data[position]))
        ++position;
    return m_Data[position] != 0;
}

template <class C> void qkStringBasic<C>::UpdateLength()
{
    const uint32_t chars = CapacityChars();
    if (m_Data == nullptr || chars == 0)
    {
        m_Length = 0;
        return;
    }
    m_Data[chars - 1] = 0;
    m_Length = TextLength(m_Data);
}

template class qkStringBasic<char>;
template class qkStringBasic<char16_t>;
