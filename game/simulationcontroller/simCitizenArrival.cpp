// simCitizenArrival: the game command of a citizen's arrival (command 11) and its executor.
#include "simCitizenArrival.h"

#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simGroupManager.h"

bool simCitizenArrival::Write(qkStreamIO& stream) const
{
    const uint32_t words[5] = {COMMAND, m_Housing, uint32_t(m_Culture), 0u, 0u};
    return stream.Write(words, 4, 5) == 5;
}

bool simCitizenArrival::Read(qkStreamIO& stream)
{
    uint32_t words[5] = {};
    if (stream.Read(words, 4, 5) != 5 || words[0] != COMMAND || words[3] != 0 || words[4] != 0)
        return false;
    m_Housing = words[1];
    m_Culture = int32_t(words[2]);
    return true;
}

bool simCitizenArrival::Issue(uint32_t housing, int32_t culture)
{
    // The command stream of a network game carries the record written by Write; until it exists the command
    // runs at once, which is what a game of one player does.
    return Execute(housing, culture);
}

bool simCitizenArrival::Execute(uint32_t housing, int32_t culture)
{
    if (culture < 0 || culture >= simCULTURE_COUNT || housing == 0)
        return false;
    simCitoyenManager* citizens = simCitoyenManager::Get();
    simCitizenHooks& hooks = simGetCitizenHooks();
    entBase* house = hooks.m_FindEntityById(housing);
    if (citizens == nullptr || house == nullptr || hooks.m_GetClassId(house) != 11 ||
        !hooks.m_HouseHasRoomFor(house, culture))
        return false;
    simCitoyen* citizen = citizens->CreateCitizen(culture);
    citizen->SetGuid(hooks.m_RegisterNewCitizen(citizen));
    citizens->AddCitizen(citizen);
    if (simGroupManager* groups = simGroupManager::Get())
        groups->AddCitizen(citizen);
    hooks.m_AddResident(house, citizen, false);
    citizen->SetSatisfaction(hooks.m_ComputeSatisfaction(citizen));
    return true;
}
