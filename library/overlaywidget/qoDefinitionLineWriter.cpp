// qoDefinitionLineWriter: the lines of a written widget definition.
#include "qoDefinitionLineWriter.h"

#include <cstdio>

// Builds definition text line by line in m_Text; the other overloads turn their value into text
// and end here, so upper-casing and line format are decided in one place.
bool qoDefinitionLineWriter::Append(const char* key, const char* value)
{
    qkString upper(key);
    upper.MakeUpper();
    m_Text.Append(upper.c_str());
    m_Text.Append(" = ");
    m_Text.Append(value);
    m_Text.Append("\n");
    return true;
}

bool qoDefinitionLineWriter::Append(const char* key, const qkString& value)
{
    return Append(key, value.c_str());
}

bool qoDefinitionLineWriter::Append(const char* key, bool value)
{
    return Append(key, value ? "1" : "0");
}

bool qoDefinitionLineWriter::Append(const char* key, int32_t value)
{
    // The longest value, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return Append(key, static_cast<const char*>(text));
}

bool qoDefinitionLineWriter::Append(const char* key, float value)
{
    char text[64];
    // "%g" keeps six significant digits, so 0.1234567 is written as 0.123457.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return Append(key, static_cast<const char*>(text));
}
