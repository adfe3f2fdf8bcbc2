// uniSimulationLink: the unit controller's entries that the city simulation answers.
#include "uniSimulationLink.h"

#include "cSimParameters.h"
#include "entBase.h"
#include "proPrototype.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simFunction.h"
#include "simPlayerManager.h"
#include "simTransmitter.h"
#include "uniUnitHooks.h"

namespace {

// Fills an empty entry, or empties an entry that holds this function.
template <class Hook> void Set(Hook& hook, typename Hook::Function function, bool fill)
{
    if (fill)
    {
        // An entry that something else filled first stays as it is here, and the comparison below
        // leaves it alone when emptying too, so linking and unlinking touch only the functions of
        // this file.
        if (!hook.IsFilled())
            hook = function;
    }
    else if (hook.Get() == function)
        hook = nullptr;
}

// Without a player manager the answer is opaque white, the same value the table gives for an empty
// entry.
uint32_t GetPlayerColour(int32_t player)
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetColour(player) : 0xFFFFFFFFu;
}

// The city's locked-prototype set (names compared lower-cased).
bool IsProtectedPrototype(const char* name)
{
    const simCity* city = simCity::Get();
    // The null test has to come before the qkString is built from the name; with no city nothing
    // counts as locked.
    return city != nullptr && name != nullptr && city->IsPrototypeLocked(qkString(name));
}

bool IsServiceBuilding(const entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    return prototype != nullptr && prototype->m_Transmitter != nullptr && prototype->m_Transmitter->IsService();
}

// The function scheduler's pending flag of the layer of the service kind.
void MarkLayerToRecompute(int32_t kind)
{
    if (simFunction* functions = simFunction::Get())
        functions->RequestLayer(kind);
}

void MoveCitizenCursor(int32_t step)
{
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->MoveCursor(step);
}

// Looks the parameters up on every call, so a block that appears or goes after linking is noticed;
// without one the speed is 1.0, the table's own default.
float GetSpeedValue()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetFloat("SIM/SpeedValue", 1.0f) : 1.0f;
}

} // namespace

void uniSimulationLink::Fill()
{
    Link(true);
}

void uniSimulationLink::Empty()
{
    Link(false);
}

// Both directions run through this one list, so an entry added here is filled and emptied alike.
// The other entries of the table are not touched.
void uniSimulationLink::Link(bool fill)
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    Set(hooks.m_GetPlayerColour, GetPlayerColour, fill);
    Set(hooks.m_IsProtectedPrototype, IsProtectedPrototype, fill);
    Set(hooks.m_IsServiceBuilding, IsServiceBuilding, fill);
    Set(hooks.m_MarkLayerToRecompute, MarkLayerToRecompute, fill);
    Set(hooks.m_MoveCitizenCursor, MoveCitizenCursor, fill);
    Set(hooks.m_GetSpeedValue, GetSpeedValue, fill);
}
