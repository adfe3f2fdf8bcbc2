// qkXMLAttribute: one attribute of an XML element, a name and a value interned in the XML string pool.
#pragma once

#include <cstdint>

class qkString;

// A name and a value, both references into qkXMLStringPool (a null reference reads as the empty text).
// Elements own their attributes.
class qkXMLAttribute
{
public:
    qkXMLAttribute() = default;
    virtual ~qkXMLAttribute() = default;

    // Stores the interned text as the value.
    virtual void SetRawValue(const char* text);
    void SetRawValue(const char* text, uint32_t length);
    void SetName(const char* text);
    void SetName(const char* text, uint32_t length);

    const char* GetName() const;
    const char* GetValue() const;
    const qkString* GetNameEntry() const { return m_Name; }
    const qkString* GetValueEntry() const { return m_Value; }

private:
    friend class qkXMLNode;
    friend class qkXMLParser;
    const qkString* m_Name = nullptr;
    const qkString* m_Value = nullptr;
};
