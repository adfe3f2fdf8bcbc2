// qpValueTypes: the value-type identifiers of the property system and the bit that marks a vector type.
#pragma once

#include <cstdint>

// Every variable reports one of these identifiers; the names beside them are the type names that the
// factories are registered under and that the XML form of property trees writes. A vector type is
// qpTYPE_VECTOR | element identifier, so read as a signed number every vector identifier is negative.
enum : uint32_t
{
    qpTYPE_S64 = 0,        // "s64"
    qpTYPE_U64 = 1,        // "u64"
    qpTYPE_U32 = 2,        // "u32"
    qpTYPE_S32 = 3,        // "s32"
    qpTYPE_U16 = 4,        // "u16"
    qpTYPE_S16 = 5,        // "s16"
    qpTYPE_U8 = 6,         // "u8"
    qpTYPE_S8 = 7,         // "s8"
    qpTYPE_BOOL = 8,       // "qkBool"
    qpTYPE_F32 = 9,        // "f32"
    qpTYPE_F64 = 10,       // "f64"
    qpTYPE_ENUM = 11,      // "Enum"
    qpTYPE_STRING = 12,    // "qkString"
    qpTYPE_COLOR = 13,     // "qgColor"
    qpTYPE_P4F = 14,       // "P4f"
    qpTYPE_P3F = 15,       // "P3f"
    qpTYPE_P2F = 16,       // "P2f"
    qpTYPE_P4S32 = 17,     // "P4s32"
    qpTYPE_P3S32 = 18,     // "P3s32"
    qpTYPE_P2S32 = 19,     // "P2s32"
    qpTYPE_P4U32 = 20,     // "P4u32"
    qpTYPE_P3U32 = 21,     // "P3u32"
    qpTYPE_P2U32 = 22,     // "P2u32"
    qpTYPE_UNISTRING = 23, // "qkUniString"
    qpTYPE_VECTOR = 0x80000000u,
    qpTYPE_UNSET = 0xFFFFFFFFu, // "Unset": the multi-object variable while it holds no object
};

// Storage kinds: where a variable's value lives.
enum : uint32_t
{
    qpSTORAGE_POINTER = 1,
    qpSTORAGE_MEMBER = 2,
    qpSTORAGE_VALUE = 3,
    qpSTORAGE_ACCESSOR = 4,
};

constexpr bool qpIsVectorType(uint32_t type)
{
    return (type & qpTYPE_VECTOR) != 0;
}
