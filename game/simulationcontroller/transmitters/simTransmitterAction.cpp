// simTransmitterAction: the action emitter of a prototype.
#include "simTransmitterAction.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simEmitterStream.h"
#include "simEmitterTable.h"
#include "simEvents.h"

#include <utility>

namespace {

// Keeps a prototype's nine action flags as bits of one word and offers them as boolean properties,
// a design file section and a byte record. LoadIni, Serialize and the property setters all write
// through SetPossible, while LinkEvents sets its bits directly. Loading a design clears the event
// flags and reading a record overwrites them, so LinkEvents has to run after either.
qpPropertySet<simTransmitterAction>* s_TransmitterActionProperties = nullptr;

// The position of a name is its bit number: entry 4, ActionPossible_Event0, belongs to
// FirstEventAction.
constexpr const char* s_ActionNames[] = {
    "ActionPossible_Destroy", "ActionPossible_CloseBuilding", "ActionPossible_OpenBuilding",
    "ActionPossible_Repair",  "ActionPossible_Event0",        "ActionPossible_Event1",
    "ActionPossible_Event2",  "ActionPossible_Event3",        "ActionPossible_Event4"};

template <size_t... I> void DeclareFlags(qpPropertySet<simTransmitterAction>& table, std::index_sequence<I...>)
{
    using C = simTransmitterAction;
    (table.AddProperty<bool>(s_ActionNames[I], &C::GetFlag<I>, &C::SetFlag<I>, 0, ""), ...);
}

void Declare(qpPropertySet<simTransmitterAction>& table)
{
    DeclareFlags(table, std::make_index_sequence<simTransmitterAction::ActionCount>{});
}

} // namespace

qpPropertySet<simTransmitterAction>* simTransmitterAction::GetPropertyTable()
{
    return simRegisteredTable(s_TransmitterActionProperties, &Declare);
}

qpIterator simTransmitterAction::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterAction::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

void simTransmitterAction::SetPossible(uint32_t index, bool value)
{
    if (index >= ActionCount)
        return;
    if (value)
        m_Flags |= 1u << index;
    else
        m_Flags &= ~(1u << index);
}

bool simTransmitterAction::LoadIni(qkINI& ini)
{
    m_Flags = 0;
    // One key grants two actions, so OpenBuilding alone leaves m_Flags at 6 (bits 1 and 2).
    if (ini.GetBool("ACTION", "OpenBuilding", false))
    {
        SetPossible(2, true);
        SetPossible(1, true);
    }
    SetPossible(3, ini.GetBool("ACTION", "Repair", false));
    SetPossible(0, ini.GetBool("ACTION", "Destroy", false));
    return true;
}

bool simTransmitterAction::Serialize(qkStreamIO& stream)
{
    simEmitterStream io(stream);
    for (uint32_t i = 0; i < ActionCount && io.Ok(); ++i)
    {
        // A single bit cannot be handed to the stream by reference, so each flag travels through a
        // byte.
        uint8_t flag = IsPossible(i) ? 1 : 0;
        io.Flag(flag);
        // After a failed transfer the bit keeps its former value; flags already read stay changed.
        if (io.Ok())
            SetPossible(i, flag != 0);
    }
    return io.Ok();
}

void simTransmitterAction::LinkEvents(const simEvents& events)
{
    const uint32_t count = events.GetEventCount();
    // Two events add bits 4 and 5 (0x30); events past the fifth get no flag.
    for (uint32_t i = 0; i < EventActionCount && i < count; ++i)
        m_Flags |= 1u << (FirstEventAction + i);
}
