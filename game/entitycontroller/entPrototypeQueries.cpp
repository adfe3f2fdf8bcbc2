// entPrototypeQueries: the activity flags and the events of a prototype, read from its records and the event table.
#include "entPrototypeQueries.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "simEventTable.h"
#include "simEvents.h"
#include "simMapHooks.h"
#include "simTransmitter.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"

namespace {

// The service kinds 0 to 16 the prototype's transmitters mark, one bit each: every kind a transmitter of type 1
// emits, and 7 + culture for each culture 0 to 5 its culture transmitter covers.
uint32_t ServiceKinds(const proPrototype* prototype)
{
    if (prototype == nullptr)
        return 0u;
    uint32_t kinds = 0u;
    if (const simTransmitter* transmitter = prototype->m_Transmitter;
        transmitter != nullptr && transmitter->m_Type == 1)
        for (uint32_t kind = 0; kind < simTransmitter::KindCount; ++kind)
            if (transmitter->GetEmits(kind))
                kinds |= 1u << kind;
    if (const simTransmitterCulture* culture = prototype->m_TransmitterCulture)
        for (uint32_t c = 0; c < 6; ++c)
            if (culture->EmitsCulture(c))
                kinds |= 1u << (7u + c);
    return kinds;
}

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

// An event order carried out: the event joins the entity's event list. An index the city's event table does not
// hold is no event.
void StartEvent(entBase* entity, int32_t index)
{
    const simEventTable* table = simEventTable::Get();
    if (table != nullptr && table->GetEvent(index) == nullptr)
        return;
    if (entity != nullptr && index >= 0 && entity->GetEvents().size() < entManager::MAX_EVENTS_PER_ENTITY)
        entity->AddEvent(index);
}

// The event that scales the entity's emission on the layers: the first of its list, -1 for none.
int32_t FirstEvent(const entBase* entity)
{
    return entity != nullptr ? entity->GetFirstEvent() : -1;
}

void Link(bool fill)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entLinkHook(sim.m_GetServiceKinds, ServiceKinds, fill);
    entLinkHook(sim.m_GetActivityFlags, ActivityFlags, fill);
    entLinkHook(sim.m_GetPrototypeEvent, PrototypeEvent, fill);
    entLinkHook(sim.m_EventExists, EventExists, fill);
    entLinkHook(sim.m_StartEvent, StartEvent, fill);
    entLinkHook(simGetMapHooks().m_GetFirstEvent, FirstEvent, fill);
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
