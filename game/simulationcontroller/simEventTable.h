// simEventTable: the city events, read from the event files of the data folder.
#pragma once

#include "qkVString.h"

// The events that can befall the city's buildings, made by the city as its second object; it then reads the
// event files ..\data\events\*.evt. So far it keeps the list of the files it found; the event table and the
// effects of each event come with the city events. The one instance is published through a global pointer.
class simEventTable
{
public:
    simEventTable();
    ~simEventTable();
    simEventTable(const simEventTable&) = delete;
    simEventTable& operator=(const simEventTable&) = delete;

    // The published instance, or null.
    static simEventTable* Get();

    // Lists the event files of the folder; their number.
    uint32_t LoadEventFiles(const char* folder);
    const qkVString& GetFiles() const { return m_Files; }

private:
    qkVString m_Files;
};
