// qkXMLDTD: the document-type tables of an XML document (declared elements and entities).
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"

#include <map>
#include <utility>

// What the parser keeps of a document's "<!DOCTYPE" block: the declared elements, which an "<!ATTLIST"
// declaration must name, and the declared entities with their values (or system file names). Both tables
// are keyed ignoring case (qkString's ordering). Entities are recorded but never substituted.
class qkXMLDTD
{
public:
    // A declared element: its name and the attributes declared for it, in order.
    struct Element
    {
        qkString m_Name;
        std::map<qkString, qkString, qkStringLess, qkSTLAllocator<std::pair<const qkString, qkString>, 0>> m_Attributes;
    };

    using ElementTable =
        std::map<qkString, Element, qkStringLess, qkSTLAllocator<std::pair<const qkString, Element>, 0>>;
    using EntityTable =
        std::map<qkString, qkString, qkStringLess, qkSTLAllocator<std::pair<const qkString, qkString>, 0>>;

    // Registers an element once per name and returns it.
    Element& AddElement(const char* name);
    // The element declared under the name, or null.
    Element* FindElement(const char* name);

    // Stores or replaces an entity's value.
    void SetEntity(const char* name, const char* value);
    // The entity's value, or null when none is declared under the name.
    const qkString* FindEntity(const char* name) const;

    const ElementTable& GetElements() const { return m_Elements; }
    const EntityTable& GetEntities() const { return m_Entities; }

private:
    ElementTable m_Elements;
    EntityTable m_Entities;
};
