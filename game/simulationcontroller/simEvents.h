// simEvents: the event list of a prototype, as far as the prototypes need it so far.
#pragma once

#include "qkVString.h"

#include <cstdint>

class qkINI;
class qkStreamIO;

// The event list of a prototype (section EVENT, keys event0 and on). It is created by its prototype when the design
// file has its section, reads its own keys from that file and carries its block through the prototype cache; the
// prototype then links it into its action emitter, whose event actions follow the list. What each event does comes
// with the events themselves.
class simEvents
{
public:
    simEvents() = default;
    virtual ~simEvents() = default;
    simEvents(const simEvents&) = delete;
    simEvents& operator=(const simEvents&) = delete;

    // Reads the keys event0, event1, ... of the section EVENT, up to the first one missing; true when the file
    // describes one.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: a tagged section of version 1 holding the events; a block of
    // version 0 (written before the list was kept) reads as an empty list.
    virtual bool Serialize(qkStreamIO& stream);

    uint32_t GetEventCount() const { return static_cast<uint32_t>(m_Events.size()); }
    const qkString& GetEvent(uint32_t index) const { return m_Events[index]; }

private:
    qkVString m_Events;
};
