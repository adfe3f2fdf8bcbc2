// simCitizenArrival: the game command of a citizen's arrival (command 11) and its executor.
#include "simCitizenArrival.h"

#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simGroupManager.h"

#include <cstring>

bool simCitizenArrival::Serialize(qkStreamIO& stream)
{
    uint8_t bytes[PAYLOAD_SIZE];
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ || stream.GetMode() == qkSTREAM_MODE_3;
    if (!reading)
    {
        std::memcpy(bytes, &m_Target, 4);
        std::memcpy(bytes + 4, &m_Culture, 4);
        std::memcpy(bytes + 8, &m_Citizen, 4);
        bytes[12] = m_Mode;
        std::memcpy(bytes + 13, &m_Home, 4);
        return stream.Write(bytes, 1, PAYLOAD_SIZE) == PAYLOAD_SIZE;
    }
    if (stream.Read(bytes, 1, PAYLOAD_SIZE) != PAYLOAD_SIZE)
        return false;
    std::memcpy(&m_Target, bytes, 4);
    std::memcpy(&m_Culture, bytes + 4, 4);
    std::memcpy(&m_Citizen, bytes + 8, 4);
    m_Mode = bytes[12];
    std::memcpy(&m_Home, bytes + 13, 4);
    return true;
}

bool simCitizenArrival::Issue(uint32_t housing, int32_t culture)
{
    const simCitizenArrival record(0, culture, 0, housing, MODE_CHANGE_HOME);
    simCitizenHooks& hooks = simGetCitizenHooks();
    return hooks.m_IssueCitizenMove ? hooks.m_IssueCitizenMove(record) : Execute(housing, culture);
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
    // A house open to the culture may still be full; it refuses the newcomer, who then is homeless, listed as
    // such, so that the city saved and loaded holds the same citizen.
    if (citizen->GetHome() != house)
        citizens->MakeHomeless(citizen);
    citizen->SetSatisfaction(hooks.m_ComputeSatisfaction(citizen));
    return true;
}
