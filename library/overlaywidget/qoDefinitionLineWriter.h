// qoDefinitionLineWriter: the text of a widget definition section being written, one "KEY = value" line a key.
#pragma once

#include "qkString.h"

#include <cstdint>

// Each append writes the key upper-cased, " = ", the value and a line feed, and answers true: an integer as
// "%d", a boolean as 0 or 1, a float as "%g", a text unchanged.
class qoDefinitionLineWriter
{
public:
    bool Append(const char* key, const qkString& value);
    bool Append(const char* key, bool value);
    bool Append(const char* key, int32_t value);
    bool Append(const char* key, float value);
    bool Append(const char* key, const char* value);

    const qkString& GetText() const { return m_Text; }
    void Clear() { m_Text = qkString(); }

private:
    qkString m_Text;
};
