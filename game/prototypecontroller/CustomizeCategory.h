// CustomizeCategory: one category of the catalogue of customization graphics.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A category of named lists of prototype names; a list's position is its list index.
class CustomizeCategory
{
public:
    // Appends a list under the name and returns its index.
    int32_t AddList(const qkString& name);
    // Appends the prototype name to the list unless it is there already (without regard to case).
    void AddItem(int32_t list, const qkString& prototypeName);
    // Removes the first equal name from the given list.
    void RemoveItem(int32_t list, const qkString& prototypeName);
    // The record of the category file. Reading refuses counts that cannot fit in what is left of the stream
    // and answers false on a cut record, with a report.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetListCount() const { return static_cast<uint32_t>(m_Items.size()); }
    // The item list at the index, or null.
    const qkVString* GetItems(int32_t list) const;

    int32_t m_Number = 0;
    qkString m_Name;
    qkVString m_ListNames;
    qkVector<qkVString> m_Items;
};
