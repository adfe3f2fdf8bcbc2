// simEvents: the event list of a prototype: the city events its buildings can be given.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class simEvent;

// The event list of a prototype (section EVENT, keys event0 and on): the indices in the city's event table of
// the events the design file names. It is created by its prototype when the design file has the key event0,
// reads its own keys from that file and carries its block through the prototype cache; the prototype then
// links it into its action emitter, whose event orders follow the list.
class simEvents
{
public:
    // The block's version: 2 keeps the indices; 1 (the names) is read and its names looked up again.
    static constexpr uint32_t BLOCK_VERSION = 2;
    // The most entries a block may hold.
    static constexpr uint32_t MAX_EVENTS = 256;

    simEvents() = default;
    virtual ~simEvents() = default;
    simEvents(const simEvents&) = delete;
    simEvents& operator=(const simEvents&) = delete;

    // Reads the keys event0, event1, ... of the section EVENT up to the first empty or missing one; each name,
    // upper-cased, is looked up in the city's event table and its index kept; names of no event are skipped.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: a tagged section holding the indices (version 2), or the names
    // (version 1), or nothing (version 0: an empty list). False for a block cut short or of too many entries.
    virtual bool Serialize(qkStreamIO& stream);

    uint32_t GetEventCount() const { return static_cast<uint32_t>(m_Events.size()); }
    int32_t GetEventIndex(uint32_t k) const { return k < m_Events.size() ? m_Events[k] : -1; }
    // The event of the k-th entry; null when k is not below the list's size or the index lies outside the table.
    simEvent* GetEvent(uint32_t k) const;
    void AddEventIndex(int32_t index) { m_Events.push_back(index); }

private:
    // Appends the index of the named event, when the table has one.
    void AddByName(const char* name);

    qkVector<int32_t> m_Events;
};
