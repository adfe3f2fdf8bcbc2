// qkXMLAttribute: interning of an attribute's name and value.
#include "qkXMLAttribute.h"

#include "qkXMLStringPool.h"

void qkXMLAttribute::SetRawValue(const char* text)
{
    // Only the reference changes; the text belongs to the pool, and the former value is not freed
    // here.
    m_Value = qkXMLStringPool::Get()->InternValue(text);
}

void qkXMLAttribute::SetRawValue(const char* text, uint32_t length)
{
    m_Value = qkXMLStringPool::Get()->InternValue(text, length);
}

void qkXMLAttribute::SetName(const char* text)
{
    m_Name = qkXMLStringPool::Get()->InternName(text);
}

void qkXMLAttribute::SetName(const char* text, uint32_t length)
{
    // The length allows a name to be taken from the middle of a longer text, without a zero after
    // it.
    m_Name = qkXMLStringPool::Get()->InternName(text, length);
}

const char* qkXMLAttribute::GetName() const
{
    return qkXMLStringPool::Text(m_Name);
}

const char* qkXMLAttribute::GetValue() const
{
    return qkXMLStringPool::Text(m_Value);
}
