// qgMeshStreams: memory streams over test bytes, for the mesh readers' tests.
#pragma once

#include "qkStreamBin.h"

#include <string>

// A stream that reads a copy of the bytes.
class qgReadStream
{
public:
    explicit qgReadStream(const std::string& bytes) : m_Bytes(bytes)
    {
        m_Stream.Attach(reinterpret_cast<uint8_t*>(m_Bytes.data()), uint32_t(m_Bytes.size()));
        m_Stream.SetMode(qkSTREAM_MODE_READ);
    }
    qkStreamBin& Get() { return m_Stream; }

private:
    std::string m_Bytes;
    qkStreamBin m_Stream;
};

// What a value writes through a memory stream, as bytes.
template <class Write> std::string qgWrittenBytes(Write write)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    write(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}
