// simEmitterStream: the field transfers of the emitters' cache records, remembering a short or refused transfer.
#pragma once

#include "qkStreamIO.h"

#include <cstdint>

// Reads in read mode and writes otherwise. A transfer cut short, or a counted array whose stored count exceeds its
// size, marks the record as failed, so that the prototype cache refuses it as a whole.
class simEmitterStream
{
public:
    explicit simEmitterStream(qkStreamIO& stream) : m_Stream(stream) {}

    bool IsReading() { return m_Stream.GetMode() == qkSTREAM_MODE_READ; }
    bool Ok() const { return m_Ok; }
    void Fail() { m_Ok = false; }
    qkStreamIO& GetStream() { return m_Stream; }

    template <class T> void Value(T& value)
    {
        if (m_Ok)
            m_Ok = m_Stream.Serialize(&value, sizeof(T), 1) == 1;
    }
    // A flag kept as one byte, 0 or 1 when written; any non-zero byte reads as set.
    void Flag(uint8_t& value)
    {
        uint8_t byte = value != 0 ? 1 : 0;
        Value(byte);
        if (m_Ok)
            value = byte != 0 ? 1 : 0;
    }
    // Reserved bytes: written as 0, skipped when read.
    void Reserved(uint32_t bytes)
    {
        for (uint32_t i = 0; i < bytes && m_Ok; ++i)
        {
            uint8_t zero = 0;
            Value(zero);
        }
    }
    // A count, then that many elements; the stored count may be smaller than the array, never larger.
    template <class T, uint32_t N> void Counted(T (&values)[N])
    {
        uint32_t count = N;
        Value(count);
        if (m_Ok && count > N)
            m_Ok = false;
        for (uint32_t i = 0; i < count && m_Ok; ++i)
            Value(values[i]);
    }
    // A count, then that many flags of one byte.
    template <uint32_t N> void CountedFlags(uint8_t (&values)[N])
    {
        uint32_t count = N;
        Value(count);
        if (m_Ok && count > N)
            m_Ok = false;
        for (uint32_t i = 0; i < count && m_Ok; ++i)
            Flag(values[i]);
    }

private:
    qkStreamIO& m_Stream;
    bool m_Ok = true;
};
