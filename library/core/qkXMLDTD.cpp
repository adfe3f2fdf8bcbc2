// qkXMLDTD: lookups and insertions in the document-type tables.
#include "qkXMLDTD.h"

qkXMLDTD::Element& qkXMLDTD::AddElement(const char* name)
{
    // try_emplace leaves an existing entry alone, so declaring a name again, in whatever case,
    // returns the first element with its attributes intact. The name keeps the spelling it was
    // first declared with.
    auto inserted = m_Elements.try_emplace(qkString(name));
    if (inserted.second)
        inserted.first->second.m_Name = inserted.first->first;
    return inserted.first->second;
}

qkXMLDTD::Element* qkXMLDTD::FindElement(const char* name)
{
    auto found = m_Elements.find(qkString(name));
    return found != m_Elements.end() ? &found->second : nullptr;
}

void qkXMLDTD::SetEntity(const char* name, const char* value)
{
    // The assignment overwrites, so the last value set for a name wins.
    m_Entities[qkString(name)] = value;
}

const qkString* qkXMLDTD::FindEntity(const char* name) const
{
    auto found = m_Entities.find(qkString(name));
    return found != m_Entities.end() ? &found->second : nullptr;
}
