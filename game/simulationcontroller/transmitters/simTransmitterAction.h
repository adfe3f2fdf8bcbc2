// simTransmitterAction: the action emitter of a prototype: the player actions possible on its buildings.
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
class simEvents;
template <class T> class qpPropertySet;

// The actions a player may take at a unit, nine flags in one word (0 destroy, 1 close, 2 open, 3 repair, 4 to 8
// trigger event 0 to 4 of the prototype). The prototype links its event list into it after reading that list.
class simTransmitterAction : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        ActionCount = 9,
        FirstEventAction = 4,
        EventActionCount = 5,
        RecordSize = 9,
    };

    simTransmitterAction() = default;
    simTransmitterAction(const simTransmitterAction&) = delete;
    simTransmitterAction& operator=(const simTransmitterAction&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simTransmitterAction>* GetPropertyTable();

    // Reads the section "ACTION" of a design file: all flags are cleared first; OpenBuilding sets flags 2 and 1,
    // Repair flag 3, Destroy flag 0; the event flags stay clear.
    bool LoadIni(qkINI& ini);
    // The 9-byte record, one byte per flag; false when it ends early.
    bool Serialize(qkStreamIO& stream);

    // Whether action index (0 to 8) is possible; false for any other index.
    bool IsPossible(uint32_t index) const { return index < ActionCount && (m_Flags & (1u << index)) != 0; }
    void SetPossible(uint32_t index, bool value);
    template <uint32_t I> bool GetFlag() const { return IsPossible(I); }
    template <uint32_t I> void SetFlag(bool value) { SetPossible(I, value); }
    // Sets the flag 4 + i for each event i of the list, i from 0 to 4; the other flags stay as they are.
    void LinkEvents(const simEvents& events);
    uint32_t GetFlags() const { return m_Flags; }

private:
    uint32_t m_Flags = 0;
};
