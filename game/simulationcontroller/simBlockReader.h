// simBlockReader: the checked reads and plain writes of the citizen and player blocks.
#pragma once

#include "qkStreamIO.h"
#include "qkString.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A float as an integer, truncated toward zero; not-a-number gives 0 and values beyond the range its bound,
// so that no float from a save or a formula makes an undefined conversion.
inline int32_t simFloatToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}

// Reads the fields of a saved block and remembers the first failure: a field cut short by the end of the
// stream, or a count that claims more elements than the bytes left could hold. After a failure every read
// gives 0 and touches nothing, so a caller checks Ok() once at the end.
class simBlockReader
{
public:
    explicit simBlockReader(qkStreamIO& stream) : m_Stream(stream) {}

    void Bytes(void* out, uint32_t n)
    {
        if (m_Ok && m_Stream.Read(out, 1, n) == n)
            return;
        m_Ok = false;
        std::memset(out, 0, n);
    }
    uint32_t U32()
    {
        uint32_t value = 0;
        Bytes(&value, 4);
        return value;
    }
    int32_t I32() { return int32_t(U32()); }
    float F32()
    {
        float value = 0.0f;
        Bytes(&value, 4);
        return value;
    }
    int64_t I64()
    {
        int64_t value = 0;
        Bytes(&value, 8);
        return value;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Bytes(&value, 1);
        return value;
    }
    // A count of elements of elementSize bytes each that must fit in what is left of the stream.
    uint32_t Count(uint32_t elementSize)
    {
        const uint32_t count = U32();
        if (m_Ok && elementSize > 0 && count > m_Stream.GetRemaining() / elementSize)
            m_Ok = false;
        return m_Ok ? count : 0;
    }
    // A count that must equal the size of the reader's array.
    void ExactCount(uint32_t expected)
    {
        if (U32() != expected)
            m_Ok = false;
    }
    // A qkString: u32 count (length + 1), then the characters and the terminating zero.
    void String(qkString& out)
    {
        const uint32_t count = Count(1);
        if (!m_Ok)
            return;
        if (count == 0)
        {
            out.Assign("");
            return;
        }
        std::vector<char> text(count, 0);
        Bytes(text.data(), count);
        text.back() = 0;
        if (m_Ok)
            out.Assign(text.data());
    }
    void SkipString()
    {
        qkString ignored;
        String(ignored);
    }
    bool Ok() const { return m_Ok; }
    void Fail() { m_Ok = false; }

private:
    qkStreamIO& m_Stream;
    bool m_Ok = true;
};

// The writes of the same fields; a short write is remembered.
class simBlockWriter
{
public:
    explicit simBlockWriter(qkStreamIO& stream) : m_Stream(stream) {}

    void Bytes(const void* in, uint32_t n) { m_Ok = m_Stream.Write(in, 1, n) == n && m_Ok; }
    void U32(uint32_t value) { Bytes(&value, 4); }
    void I32(int32_t value) { Bytes(&value, 4); }
    void F32(float value) { Bytes(&value, 4); }
    void I64(int64_t value) { Bytes(&value, 8); }
    void U8(uint8_t value) { Bytes(&value, 1); }
    void String(const qkString& text)
    {
        U32(text.GetLength() + 1);
        Bytes(text.c_str(), text.GetLength() + 1);
    }
    bool Ok() const { return m_Ok; }

private:
    qkStreamIO& m_Stream;
    bool m_Ok = true;
};
