// entPrototypeQueries: the activity flags and the events of a prototype, read from its records and the event table.
#include "entPrototypeQueries.h"

#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simTransmitterActivity.h"

namespace {

// The three activity kinds (shopping, entertainment, social) of the prototype's activity transmitter, bits 0 to 2.
uint32_t ActivityFlags(const proPrototype* prototype)
{
    const simTransmitterActivity* activity = prototype != nullptr ? prototype->m_TransmitterActivity : nullptr;
    if (activity == nullptr)
        return 0u;
    return (activity->GetActivityType<0>() ? 1u : 0u) | (activity->GetActivityType<1>() ? 2u : 0u) |
           (activity->GetActivityType<2>() ? 4u : 0u);
}

// The event-table index at a position 0 to 4 of the prototype's event list, or -1.
int32_t PrototypeEvent(const proPrototype* prototype, int32_t position)
{
    if (prototype == nullptr || prototype->m_Events == nullptr || position < 0 || position > 4)
        return -1;
    return prototype->m_Events->GetEventIndex(static_cast<uint32_t>(position));
}

bool EventExists(int32_t index)
{
    const simEventTable* table = simEventTable::Get();
    return table != nullptr && table->GetEvent(index) != nullptr;
}

// Fills an empty entry, or empties an entry that holds this function.
template <class Hook> void Set(Hook& hook, typename Hook::Function function, bool fill)
{
    if (fill)
    {
        if (!hook.IsFilled())
            hook = function;
    }
    else if (hook.Get() == function)
        hook = nullptr;
}

void Link(bool fill)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    Set(sim.m_GetActivityFlags, ActivityFlags, fill);
    Set(sim.m_GetPrototypeEvent, PrototypeEvent, fill);
    Set(sim.m_EventExists, EventExists, fill);
}

} // namespace

void entFillPrototypeQueries()
{
    Link(true);
}

void entClearPrototypeQueries()
{
    Link(false);
}
