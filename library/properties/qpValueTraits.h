// qpValueTraits: what each value type does: its identifier and name, text form, equality and stream form.
#pragma once

#include "qgColor.h"
#include "qkCString.h"
#include "qkEnum.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qpPoint.h"
#include "qpValueText.h"
#include "qpValueTypes.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>

// For each value type T, qpValueTraits<T> gives:
// - s_Type and Name(): the type identifier and the type name;
// - Restricted: the value type a restriction of this type checks (void when no restriction kind exists);
// - ToText (the ToString form), FromText (the FromString reader: false when the text holds no value);
// - AppendElement and ReadElement: the form of the value as an element of a vector's text;
// - Equal, and Transfer: the value field of the stream form (false when the stream did not move it whole).
template <class T, class Enable = void> struct qpValueTraits;

// The number types, written whole and read by the readers of the single values.
template <class T, uint32_t Type> struct qpIntegerTraits
{
    static constexpr uint32_t s_Type = Type;
    using Restricted = std::conditional_t<std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>, T, void>;

    static void AppendElement(const T& value, qkString& out)
    {
        if constexpr (std::is_signed_v<T>)
            qpAppendSigned(out, value);
        else
            qpAppendUnsigned(out, value);
    }
    static void ToText(const T& value, qkString& out) { AppendElement(value, out); }
    // 64-bit values are read whole; narrower ones by the core's 32-bit reader, keeping their low bits.
    static bool ReadElement(const qkString& text, uint32_t& position, T& value)
    {
        if constexpr (sizeof(T) == 8)
        {
            uint64_t read = 0;
            if (!qpReadInteger64(text, position, read))
                return false;
            value = static_cast<T>(read);
        }
        else
        {
            int32_t read = 0;
            if (!text.qkParseNextInt(read, position))
                return false;
            value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint32_t>(read)));
        }
        return true;
    }
    static bool FromText(const qkString& text, T& value)
    {
        uint32_t position = 0;
        return ReadElement(text, position, value);
    }
    static bool Equal(const T& a, const T& b) { return a == b; }
    static bool Transfer(T& value, qkStreamIO& stream) { return stream.Serialize(&value, sizeof(T), 1) == 1; }
};

template <> struct qpValueTraits<int64_t> : qpIntegerTraits<int64_t, qpTYPE_S64>
{
    static const char* Name() { return "s64"; }
};
template <> struct qpValueTraits<uint64_t> : qpIntegerTraits<uint64_t, qpTYPE_U64>
{
    static const char* Name() { return "u64"; }
};
template <> struct qpValueTraits<uint32_t> : qpIntegerTraits<uint32_t, qpTYPE_U32>
{
    static const char* Name() { return "u32"; }
};
template <> struct qpValueTraits<int32_t> : qpIntegerTraits<int32_t, qpTYPE_S32>
{
    static const char* Name() { return "s32"; }
};
template <> struct qpValueTraits<uint16_t> : qpIntegerTraits<uint16_t, qpTYPE_U16>
{
    static const char* Name() { return "u16"; }
};
template <> struct qpValueTraits<int16_t> : qpIntegerTraits<int16_t, qpTYPE_S16>
{
    static const char* Name() { return "s16"; }
};
template <> struct qpValueTraits<uint8_t> : qpIntegerTraits<uint8_t, qpTYPE_U8>
{
    static const char* Name() { return "u8"; }
};
template <> struct qpValueTraits<int8_t> : qpIntegerTraits<int8_t, qpTYPE_S8>
{
    static const char* Name() { return "s8"; }
};

// "qkBool": one byte 0 or 1, written '1' or '0', true when the low 8 bits of the integer read are not 0.
template <> struct qpValueTraits<bool>
{
    static constexpr uint32_t s_Type = qpTYPE_BOOL;
    using Restricted = void;
    static const char* Name() { return "qkBool"; }
    static void ToText(const bool& value, qkString& out) { out.AppendChar(value ? '1' : '0'); }
    static bool FromText(const qkString& text, bool& value)
    {
        uint32_t position = 0;
        int8_t read = 0;
        if (!text.ReadS8(read, position))
            return false;
        value = read != 0;
        return true;
    }
    static bool Equal(const bool& a, const bool& b) { return a == b; }
    static bool Transfer(bool& value, qkStreamIO& stream)
    {
        uint8_t byte = value ? 1 : 0;
        if (stream.Serialize(&byte, 1, 1) != 1)
            return false;
        value = byte != 0;
        return true;
    }
};

// "f32" and "f64": the shortest text that reads back to the same value; equal as floating-point numbers.
template <class F, uint32_t Type> struct qpFloatTraits
{
    static constexpr uint32_t s_Type = Type;
    using Restricted = std::conditional_t<std::is_same_v<F, float>, float, void>;
    static void AppendElement(const F& value, qkString& out)
    {
        if constexpr (std::is_same_v<F, float>)
            qpAppendFloat(out, value);
        else
            qpAppendDouble(out, value);
    }
    static void ToText(const F& value, qkString& out) { AppendElement(value, out); }
    static bool ReadElement(const qkString& text, uint32_t& position, F& value)
    {
        if constexpr (std::is_same_v<F, float>)
            return qpReadFloat(text, position, value);
        else
            return qpReadDouble(text, position, value);
    }
    static bool FromText(const qkString& text, F& value)
    {
        uint32_t position = 0;
        return ReadElement(text, position, value);
    }
    static bool Equal(const F& a, const F& b) { return a == b; }
    static bool Transfer(F& value, qkStreamIO& stream) { return stream.Serialize(&value, sizeof(F), 1) == 1; }
};

template <> struct qpValueTraits<float> : qpFloatTraits<float, qpTYPE_F32>
{
    static const char* Name() { return "f32"; }
};
template <> struct qpValueTraits<double> : qpFloatTraits<double, qpTYPE_F64>
{
    static const char* Name() { return "f64"; }
};

// "qkString": the text itself (two double quotes alone read as the empty text); equal without regard to case.
template <> struct qpValueTraits<qkString>
{
    static constexpr uint32_t s_Type = qpTYPE_STRING;
    using Restricted = qkString;
    static const char* Name() { return "qkString"; }
    static void ToText(const qkString& value, qkString& out)
    {
        if (&value != &out)
            out = value;
    }
    static bool FromText(const qkString& text, qkString& value)
    {
        value.Assign(qkStrEqual(text.c_str(), "\"\"") ? "" : text.c_str());
        return true;
    }
    static void AppendElement(const qkString& value, qkString& out)
    {
        out.AppendChar('"');
        out.Append(value);
        out.AppendChar('"');
    }
    static bool ReadElement(const qkString& text, uint32_t& position, qkString& value)
    {
        return qpReadQuoted(text, position, value);
    }
    static bool Equal(const qkString& a, const qkString& b) { return qkStrICmp(a.c_str(), b.c_str()) == 0; }
    static bool Transfer(qkString& value, qkStreamIO& stream) { return value.Serialize(stream); }
};

// "qkUniString": its text is UTF-8, so that every character survives; equal without regard to case.
template <> struct qpValueTraits<qkUniString>
{
    static constexpr uint32_t s_Type = qpTYPE_UNISTRING;
    using Restricted = void;
    static const char* Name() { return "qkUniString"; }
    static void ToText(const qkUniString& value, qkString& out)
    {
        out.Assign("");
        qpAppendWide(out, value);
    }
    static bool FromText(const qkString& text, qkUniString& value)
    {
        qpWideFromText(text.c_str(), value);
        return true;
    }
    static void AppendElement(const qkUniString& value, qkString& out)
    {
        out.AppendChar('"');
        qpAppendWide(out, value);
        out.AppendChar('"');
    }
    static bool ReadElement(const qkString& text, uint32_t& position, qkUniString& value)
    {
        qkString narrow;
        if (!qpReadQuoted(text, position, narrow))
            return false;
        qpWideFromText(narrow.c_str(), value);
        return true;
    }
    static bool Equal(const qkUniString& a, const qkUniString& b) { return qkWcsICmp(a.c_str(), b.c_str()) == 0; }
    static bool Transfer(qkUniString& value, qkStreamIO& stream) { return value.Serialize(stream); }
};

// "qgColor": red, green, blue and alpha as "%u" joined by commas; read with alpha 255 when it is left out.
template <> struct qpValueTraits<qgColor>
{
    static constexpr uint32_t s_Type = qpTYPE_COLOR;
    using Restricted = void;
    static const char* Name() { return "qgColor"; }
    static void AppendElement(const qgColor& value, qkString& out)
    {
        qpAppendUnsigned(out, value.GetRed());
        out.AppendChar(',');
        qpAppendUnsigned(out, value.GetGreen());
        out.AppendChar(',');
        qpAppendUnsigned(out, value.GetBlue());
        out.AppendChar(',');
        qpAppendUnsigned(out, value.GetAlpha());
    }
    static void ToText(const qgColor& value, qkString& out) { AppendElement(value, out); }
    // Each channel keeps the low 8 bits of the integer read; one character of any kind passes between two
    // channels. The result is whether the last channel (blue, or alpha after a comma) was read.
    static bool ReadElement(const qkString& text, uint32_t& position, qgColor& value)
    {
        int8_t red = 0, green = 0, blue = 0, alpha = 0;
        text.ReadS8(red, position);
        ++position;
        text.ReadS8(green, position);
        ++position;
        bool read = text.ReadS8(blue, position);
        if (position < text.GetLength() && text[position] == ',')
        {
            ++position;
            read = text.ReadS8(alpha, position);
        }
        else
            alpha = static_cast<int8_t>(-1);
        value = qgColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
                        static_cast<uint8_t>(alpha));
        return read;
    }
    static bool FromText(const qkString& text, qgColor& value)
    {
        if (text.IsEmpty())
            return false;
        uint32_t position = 0;
        qgColor read;
        if (!ReadElement(text, position, read))
            return false;
        value = read;
        return true;
    }
    static bool Equal(const qgColor& a, const qgColor& b) { return a.m_Value == b.m_Value; }
    static bool Transfer(qgColor& value, qkStreamIO& stream) { return stream.Serialize(&value.m_Value, 4, 1) == 1; }
};

// Points: the components joined by commas; any one character passes between two components when reading.
template <class C, uint32_t N, uint32_t Type, const char* TypeName> struct qpPointTraits
{
    using P = qpPoint<C, N>;
    static constexpr uint32_t s_Type = Type;
    using Restricted = void;
    static const char* Name() { return TypeName; }
    static void AppendElement(const P& value, qkString& out)
    {
        for (uint32_t i = 0; i < N; ++i)
        {
            if (i > 0)
                out.AppendChar(',');
            if constexpr (std::is_same_v<C, float>)
                qpAppendFloat(out, value[i]);
            else if constexpr (std::is_signed_v<C>)
                qpAppendSigned(out, value[i]);
            else
                qpAppendUnsigned(out, value[i]);
        }
    }
    static void ToText(const P& value, qkString& out) { AppendElement(value, out); }
    // Unsigned components are read as signed 32-bit numbers and kept by their bits. A component that cannot
    // be read stays as it was; the result is whether the last one was read.
    static bool ReadElement(const qkString& text, uint32_t& position, P& value)
    {
        bool read = false;
        for (uint32_t i = 0; i < N; ++i)
        {
            if constexpr (std::is_same_v<C, float>)
                read = qpReadFloat(text, position, value[i]);
            else
            {
                int32_t number = 0;
                read = text.qkParseNextInt(number, position);
                if (read)
                    value[i] = static_cast<C>(static_cast<uint32_t>(number));
            }
            if (i + 1 < N)
                ++position;
        }
        return read;
    }
    static bool FromText(const qkString& text, P& value)
    {
        uint32_t position = 0;
        P read{};
        if (!ReadElement(text, position, read))
            return false;
        value = read;
        return true;
    }
    static bool Equal(const P& a, const P& b)
    {
        for (uint32_t i = 0; i < N; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    static bool Transfer(P& value, qkStreamIO& stream) { return stream.Serialize(&value, sizeof(P), 1) == 1; }
};

namespace qpTypeNames {
inline constexpr char s_P4f[] = "P4f";
inline constexpr char s_P3f[] = "P3f";
inline constexpr char s_P2f[] = "P2f";
inline constexpr char s_P4s32[] = "P4s32";
inline constexpr char s_P3s32[] = "P3s32";
inline constexpr char s_P2s32[] = "P2s32";
inline constexpr char s_P4u32[] = "P4u32";
inline constexpr char s_P3u32[] = "P3u32";
inline constexpr char s_P2u32[] = "P2u32";
} // namespace qpTypeNames

template <> struct qpValueTraits<qpP4f> : qpPointTraits<float, 4, qpTYPE_P4F, qpTypeNames::s_P4f>
{
};
template <> struct qpValueTraits<qpP3f> : qpPointTraits<float, 3, qpTYPE_P3F, qpTypeNames::s_P3f>
{
};
template <> struct qpValueTraits<qpP2f> : qpPointTraits<float, 2, qpTYPE_P2F, qpTypeNames::s_P2f>
{
};
template <> struct qpValueTraits<qpP4s32> : qpPointTraits<int32_t, 4, qpTYPE_P4S32, qpTypeNames::s_P4s32>
{
};
template <> struct qpValueTraits<qpP3s32> : qpPointTraits<int32_t, 3, qpTYPE_P3S32, qpTypeNames::s_P3s32>
{
};
template <> struct qpValueTraits<qpP2s32> : qpPointTraits<int32_t, 2, qpTYPE_P2S32, qpTypeNames::s_P2s32>
{
};
template <> struct qpValueTraits<qpP4u32> : qpPointTraits<uint32_t, 4, qpTYPE_P4U32, qpTypeNames::s_P4u32>
{
};
template <> struct qpValueTraits<qpP3u32> : qpPointTraits<uint32_t, 3, qpTYPE_P3U32, qpTypeNames::s_P3u32>
{
};
template <> struct qpValueTraits<qpP2u32> : qpPointTraits<uint32_t, 2, qpTYPE_P2U32, qpTypeNames::s_P2u32>
{
};

// "Enum": an enumeration value described by the enumeration's qkEnum descriptor; a 32-bit number in a stream.
template <class E> struct qpValueTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static_assert(sizeof(E) == 4, "enumeration properties are 32-bit values");
    static constexpr uint32_t s_Type = qpTYPE_ENUM;
    using Restricted = int32_t;
    static const char* Name() { return "Enum"; }
    static const qkEnum* Descriptor() { return qkEnumOf<E>(); }
    // The value's name replaces the text; a value without a name appends its digits.
    static void ToText(const E& value, qkString& out)
    {
        const qkEnum* descriptor = Descriptor();
        const qkString* name = descriptor != nullptr ? descriptor->GetName(static_cast<uint32_t>(value)) : nullptr;
        if (name != nullptr)
            out = *name;
        else
            qpAppendUnsigned(out, static_cast<uint32_t>(value));
    }
    static bool FromText(const qkString& text, E& value)
    {
        uint32_t position = 0;
        uint32_t read = 0;
        const qkEnum* descriptor = Descriptor();
        if (descriptor != nullptr)
        {
            if (!descriptor->ReadValue(text, position, read))
                return false;
        }
        else
        {
            int32_t number = 0;
            if (!text.qkParseNextInt(number, position))
                return false;
            read = static_cast<uint32_t>(number);
        }
        value = static_cast<E>(read);
        return true;
    }
    static bool Equal(const E& a, const E& b) { return a == b; }
    static bool Transfer(E& value, qkStreamIO& stream)
    {
        int32_t number = static_cast<int32_t>(value);
        if (stream.Serialize(&number, 4, 1) != 1)
            return false;
        value = static_cast<E>(number);
        return true;
    }
};

// The vector stream form: the element count, then each element in its own form. A stored count is checked
// against the bytes left in the stream before anything is allocated.
template <class V, class E> bool qpSerializeVector(V& vector, qkStreamIO& stream, uint32_t elementMinBytes)
{
    const int32_t mode = stream.GetMode();
    uint32_t count = static_cast<uint32_t>(vector.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (mode == qkSTREAM_MODE_READ)
    {
        const uint32_t remaining = stream.GetRemaining();
        if (count > remaining / elementMinBytes)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Vector of %u elements does not fit the %u bytes left in the stream", count,
                     remaining);
            return false;
        }
        try
        {
            vector.resize(count);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        catch (const std::length_error&)
        {
            return false;
        }
    }
    else if (mode != qkSTREAM_MODE_WRITE)
        return true;
    for (E& element : vector)
        if (!qpValueTraits<E>::Transfer(element, stream))
            return false;
    return true;
}

// Vectors of every type but "qkBool" and "Enum": "qkVector<" + element name + ">". The text is the count, ":;",
// then each element's text followed by ';'.
template <class V, class E> struct qpVectorTraits
{
    using Element = E;
    using ElementTraits = qpValueTraits<E>;
    static constexpr uint32_t s_Type = qpTYPE_VECTOR | ElementTraits::s_Type;
    using Restricted = void;
    static const char* Name()
    {
        static const qkString s_Name = qkString("qkVector<") + ElementTraits::Name() + ">";
        return s_Name.c_str();
    }
    static void ToText(const V& value, qkString& out)
    {
        qpAppendUnsigned(out, value.size());
        out.Append(":;");
        for (const E& element : value)
        {
            ElementTraits::AppendElement(element, out);
            out.AppendChar(';');
        }
    }
    // A count larger than the characters that follow it cannot be meant and fails the read before anything
    // is allocated. Missing elements stay zero or empty; an element that cannot be read too.
    static bool FromText(const qkString& text, V& value)
    {
        uint32_t position = 0;
        if (!text.SkipSpaces(position))
            return false;
        int32_t number = 0;
        if (!text.qkParseNextInt(number, position))
            return false;
        const uint32_t count = static_cast<uint32_t>(number);
        if (count > text.GetLength() - position)
            return false;
        V read;
        try
        {
            read.resize(count);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        ++position;
        for (E& element : read)
        {
            ++position;
            text.SkipSpaces(position);
            ElementTraits::ReadElement(text, position, element);
        }
        value = std::move(read);
        return true;
    }
    static bool Equal(const V& a, const V& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!ElementTraits::Equal(a[i], b[i]))
                return false;
        return true;
    }
    static bool Transfer(V& value, qkStreamIO& stream)
    {
        // The least bytes an element takes in the stream: a string its count and its zero.
        if constexpr (std::is_same_v<V, qkVString>)
            return value.Serialize(stream);
        else if constexpr (std::is_same_v<E, qkString>)
            return qpSerializeVector<V, E>(value, stream, 5);
        else if constexpr (std::is_same_v<E, qkUniString>)
            return qpSerializeVector<V, E>(value, stream, 6);
        else
            return qpSerializeVector<V, E>(value, stream, sizeof(E));
    }
};

template <> struct qpValueTraits<qkVString> : qpVectorTraits<qkVString, qkString>
{
};
template <class E> struct qpValueTraits<qkVector<E>> : qpVectorTraits<qkVector<E>, E>
{
};
