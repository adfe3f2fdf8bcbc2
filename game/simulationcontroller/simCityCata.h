// simCityCata: the catastrophe state of the city.
#pragma once

#include "qkVString.h"
#include "qkVector.h"

class qkStreamIO;

// Named entries with a value, a list of words and one field, emptied by Init; the catastrophes themselves come with the
// city rules. The one instance is published through a global pointer while it lives.
class simCityCata
{
public:
    simCityCata();
    void Init();
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Names.size()); }
    // The block inside the city's: u32 version 0; the entries (count, then per entry u32 version 0, the name and
    // the value), the u32 list (count and values), the field. Reading refuses, changing nothing, a block cut
    // short, a count beyond the bytes left or a version it does not know ("Version Inconnue").
    bool Serialize(qkStreamIO& stream);
    ~simCityCata();
    simCityCata(const simCityCata&) = delete;
    simCityCata& operator=(const simCityCata&) = delete;

    // The published instance, or null.
    static simCityCata* Get();

private:
    qkVString m_Names;
    qkVector<uint32_t> m_EntryValues;
    qkVector<uint32_t> m_Values;
    uint32_t m_Field = 0;
};
