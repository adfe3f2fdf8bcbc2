// simTransmitterAction: the action emitter of a prototype, as far as the prototypes need it so far.
#pragma once

#include <cstdint>

class qkINI;
class qkStreamIO;
class simEvents;

// The action emitter of a prototype: the actions a player may take at a unit, nine flags (0 destroy, 1 close, 2 open,
// 3 repair, 4 to 8 trigger event 0 to 4 of the prototype). It is created by its prototype when the design file has
// its section, reads its own keys from that file and carries its block through the prototype cache; the prototype
// links its event list into it after reading that list. Its other fields come with the simulation itself.
class simTransmitterAction
{
public:
    enum : uint32_t
    {
        ActionCount = 9,
        FirstEventAction = 4,
        EventActionCount = 5,
    };

    simTransmitterAction() = default;
    virtual ~simTransmitterAction() = default;
    simTransmitterAction(const simTransmitterAction&) = delete;
    simTransmitterAction& operator=(const simTransmitterAction&) = delete;

    // Reads the record's own keys from a design file; true when the file describes one.
    virtual bool LoadIni(qkINI& ini);
    // The record's block of the prototype cache: an empty tagged section of version 0.
    virtual bool Serialize(qkStreamIO& stream);

    // Whether action index (0 to 8) is possible; false for any other index.
    bool IsPossible(uint32_t index) const { return index < ActionCount && (m_Flags & (1u << index)) != 0; }
    // Sets the flag 4 + i for each event i of the list, i from 0 to 4; the other flags stay as they are.
    void LinkEvents(const simEvents& events);

private:
    uint32_t m_Flags = 0;
};
