// qgMeshBytes: builds the bytes of a mesh file by hand, field by field, for the mesh readers' tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Little-endian fields appended in order, so that a test states a file's layout independently of the writer.
struct qgMeshBytes
{
    std::string m_Data;

    qgMeshBytes& U8(uint8_t value)
    {
        m_Data.push_back(char(value));
        return *this;
    }
    qgMeshBytes& U16(uint16_t value) { return Raw(&value, 2); }
    qgMeshBytes& U32(uint32_t value) { return Raw(&value, 4); }
    qgMeshBytes& F32(float value) { return Raw(&value, 4); }
    // A string as the core writes it: count = length + 1, the characters and a zero.
    qgMeshBytes& Str(const char* text)
    {
        const uint32_t length = uint32_t(std::strlen(text));
        U32(length + 1);
        m_Data.append(text, length);
        return U8(0);
    }
    qgMeshBytes& Raw(const void* bytes, size_t size)
    {
        m_Data.append(static_cast<const char*>(bytes), size);
        return *this;
    }
};
