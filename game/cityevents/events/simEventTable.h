// simEventTable: the city events, read from the event files of the data folder.
#pragma once

#include "qkStringHashTable.h"
#include "qkVector.h"

#include <cstdint>

class qkString;
class simEvent;

// The events that can befall the city's buildings, made by the city as its second object, which then reads the
// event files ..\data\events\*.evt. An event's index is its place in the table; the files are read sorted by
// name without regard to case, so that the indices that prototypes keep (and the prototype cache stores) are
// the same on every machine. Events are found by their upper-cased name too; of two events of one name the
// first keeps it. The one instance is published through a global pointer.
class simEventTable
{
public:
    static constexpr const char* FOLDER = "..\\data\\events\\";

    simEventTable();
    ~simEventTable();
    simEventTable(const simEventTable&) = delete;
    simEventTable& operator=(const simEventTable&) = delete;

    // The published instance, or null.
    static simEventTable* Get();

    // Reads the event files of the events folder.
    void Load() { LoadEventFiles(FOLDER); }
    // Reads every "*.evt" file of the folder (not its subfolders) in name order; the number of events. A file
    // that cannot be read gives an event without effects.
    uint32_t LoadEventFiles(const char* folder);
    // One event from an INI file's text, appended under the name (the fuzz target's and the tests' way in).
    simEvent* AddEvent(const qkString& name, const qkString& text);
    // The event of that name (without regard to case), or null.
    simEvent* Find(const qkString& name) const;
    // The event at an index, or null outside the table.
    simEvent* GetEvent(int32_t index) const;
    uint32_t GetEventCount() const { return uint32_t(m_Events.size()); }
    void Clear();

private:
    simEvent* Append(const qkString& name);

    qkStringHashTable<simEvent*> m_Names{100};
    qkVector<simEvent*> m_Events;
};
