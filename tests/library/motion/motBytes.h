// motBytes: builds the bytes of motion records by hand and reads records back from them, for the tests.
#pragma once

#include "qkStreamBin.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian words, floats and strings in the stored form, appended in order.
struct motBytes
{
    std::vector<uint8_t> m_Data;

    motBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    motBytes& U16(uint16_t value)
    {
        m_Data.push_back(static_cast<uint8_t>(value));
        m_Data.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    motBytes& U8(uint8_t value)
    {
        m_Data.push_back(value);
        return *this;
    }
    motBytes& F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    motBytes& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size() + 1));
        m_Data.insert(m_Data.end(), text.begin(), text.end());
        m_Data.push_back(0);
        return *this;
    }
    // A tagged section's header and start tag.
    motBytes& Open(uint32_t version) { return U32(version | 0x80000000u).U16(0xBEBE); }
    motBytes& Close() { return U16(0xEDED); }
    // The base section of a track record, version 101.
    motBytes& Base(const std::string& name, uint32_t value = 0, const std::string& second = "")
    {
        return Open(101).Str(name).U32(value).Str(second).Close();
    }
};

// Writes the record into bytes.
template <class Record> std::vector<uint8_t> motWrite(Record& record)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    record.Serialize(stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Reads the record from the bytes; the result of its Serialize, and the bytes left unread.
template <class Record> bool motRead(Record& record, const std::vector<uint8_t>& bytes, uint32_t* left = nullptr)
{
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    const bool result = record.Serialize(stream);
    if (left)
        *left = stream.GetRemaining();
    return result;
}
