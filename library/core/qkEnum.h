// qkEnum: the descriptor that gives an enumeration type its names, built once from a table of texts.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVirtualBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// Maps each value of one enumeration type to its name and each name to its value, so that settings files,
// enumeration variables, menus and logs read and write enumeration values as names. One descriptor exists
// per enumeration type, made on first use by the type's getter (qkDEFINE_ENUM_DESCRIPTOR) from the table of
// texts that the enumeration's declaration provides, and destroyed by the singleton list at shutdown.
//
// Each table entry is either "Prefix_Name", which takes the running value, or "Prefix_Name = Number",
// which takes the number (hexadecimal when its second character is 'x' or 'X') and continues the running
// value from it. The name ends one character before the '=', so exactly one blank separates them.
class qkEnum : public qkVirtualBase
{
public:
    using ValueMap =
        std::map<uint32_t, qkString, std::less<uint32_t>, qkSTLAllocator<std::pair<const uint32_t, qkString>>>;
    using NameMap = std::map<qkString, uint32_t, qkStringLess, qkSTLAllocator<std::pair<const qkString, uint32_t>>>;

    // Builds the maps from a table of C strings that ends with a null pointer; a null table gives an empty
    // descriptor. The prefix is removed from the front of each name.
    qkEnum(const char* const* names, const char* prefix);
    ~qkEnum() override;

    // Makes a descriptor through the memory manager (category 0, source file "qkEnum") and appends it to the
    // library's singleton list; null when no memory could be had (the memory manager has reported it).
    static qkEnum* Create(const char* const* names, const char* prefix, int32_t line);

    // The name of a value, or null when the value has no entry.
    const qkString* GetName(uint32_t value) const;
    // The rest of the text from the position must equal a name exactly (case-sensitive, the whole rest): then
    // the value is stored, the position moves past the name, and the result is true. Otherwise false, with
    // the position and the value unchanged.
    bool ParseName(const qkString& text, uint32_t& position, uint32_t& value) const;

    // Text forms of enumeration-typed values. Reading tries a name first and falls back to a signed
    // decimal number (qkParseNextInt); writing appends the value's name, or its unsigned decimal digits
    // when the value has no name.
    bool ReadValue(const qkString& text, uint32_t& position, uint32_t& value) const;
    void AppendValue(uint32_t value, qkString& text) const;

    // The entries in value order and in name order, for menus and property grids.
    const ValueMap& GetValues() const { return m_ValueToName; }
    const NameMap& GetNames() const { return m_NameToValue; }
    ValueMap::const_iterator ValuesBegin() const { return m_ValueToName.begin(); }
    ValueMap::const_iterator ValuesEnd() const { return m_ValueToName.end(); }
    NameMap::const_iterator NamesBegin() const { return m_NameToValue.begin(); }
    NameMap::const_iterator NamesEnd() const { return m_NameToValue.end(); }

    // The number after the '=' of a table entry: blanks skipped, then hexadecimal ("%x") when the second
    // character is 'x' or 'X', otherwise a signed decimal integer; 0 when there are no digits.
    static uint32_t ParseIntOrHex(const char* text);

private:
    // Fills the name-to-value map from the value-to-name map in value order, so that of two values with the
    // same name the higher one wins.
    void BuildNameMap();

    ValueMap m_ValueToName;
    NameMap m_NameToValue;
    qkString m_Scratch;
};

// The descriptor getter of an enumeration type: declared beside the enumeration, defined once in a source
// file with the enumeration's table and prefix. The getter holds the one pointer to the descriptor.
#define qkDECLARE_ENUM_DESCRIPTOR(EnumType) qkEnum* qkGetEnumDescriptor(const EnumType*)
#define qkDEFINE_ENUM_DESCRIPTOR(EnumType, prefix, table)                                                              \
    qkEnum* qkGetEnumDescriptor(const EnumType*)                                                                       \
    {                                                                                                                  \
        static qkEnum* s_Descriptor = nullptr;                                                                         \
        if (s_Descriptor == nullptr)                                                                                   \
            s_Descriptor = qkEnum::Create((table), (prefix), __LINE__);                                                \
        return s_Descriptor;                                                                                           \
    }

// The descriptor of an enumeration type whose getter has been declared.
template <class EnumType> qkEnum* qkEnumOf()
{
    return qkGetEnumDescriptor(static_cast<const EnumType*>(nullptr));
}
