// simCityCata: the city's saved list of named counters.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// Named counters, a list of 32-bit values and one value, kept in the city record; no rule reads them. The one
// instance is published through a global pointer while it lives.
class simCityCata
{
public:
    struct Entry
    {
        qkString m_Name;
        int32_t m_Value = 0;
    };

    simCityCata();
    // Empties both lists and clears the value.
    void Init();
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    ~simCityCata();
    simCityCata(const simCityCata&) = delete;
    simCityCata& operator=(const simCityCata&) = delete;

    // The published instance, or null.
    static simCityCata* Get();

    // The record inside the city record; false when the stream ended inside it. A count is never taken on trust:
    // entries are added as they arrive.
    bool Serialize(qkStreamIO& stream);

    qkVector<Entry> m_Entries;
    qkVector<uint32_t> m_Values;
    int32_t m_Field = 0;
};
