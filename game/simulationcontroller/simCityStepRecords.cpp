// simCityStepRecords: the city's step-state records of what the saved blocks lack and a reload needs.
#include "simCity.h"

#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"

#include <cstdint>

namespace {

// The houses' next-entry times: u32 version, u32 count, then per house of the housing list its entity
// identifier (u32) and the step time before which it takes no newcomer (s64).
constexpr uint32_t HOUSE_ENTRY_VERSION = 1;

bool SaveHouseEntries(simCity&, qkStreamIO& out)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    const uint32_t count = houses != nullptr ? uint32_t(houses->size()) : 0u;
    bool ok = out.Write(&HOUSE_ENTRY_VERSION, 4, 1) == 1 && out.Write(&count, 4, 1) == 1;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        const uint32_t id = hooks.m_GetEntityId((*houses)[i]);
        const int64_t time = hooks.m_GetHouseEntryTime((*houses)[i]);
        ok = out.Write(&id, 4, 1) == 1 && out.Write(&time, 8, 1) == 1;
    }
    return ok;
}

// Applied only whole: a record of another version or length changes nothing.
bool LoadHouseEntries(simCity&, qkStreamIO& in)
{
    uint32_t version = 0;
    uint32_t count = 0;
    const uint32_t length = in.GetRemaining();
    if (length < 8 || in.Read(&version, 4, 1) != 1 || in.Read(&count, 4, 1) != 1 || version != HOUSE_ENTRY_VERSION ||
        uint64_t(count) * 12u != uint64_t(length - 8))
        return false;
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        int64_t time = 0;
        if (in.Read(&id, 4, 1) != 1 || in.Read(&time, 8, 1) != 1)
            return false;
        if (entBase* house = id != 0 ? hooks.m_FindEntityById(id) : nullptr)
            hooks.m_SetHouseEntryTime(house, time);
    }
    return true;
}

// The construction sites' step clock: u8 known, u64 the step time the sites last advanced to.
bool SaveSiteClock(simCity&, qkStreamIO& out)
{
    uint64_t time = 0;
    const uint8_t known = simGetCityHooks().m_GetSiteClock(time) ? 1 : 0;
    return out.Write(&known, 1, 1) == 1 && out.Write(&time, 8, 1) == 1;
}

bool LoadSiteClock(simCity&, qkStreamIO& in)
{
    uint8_t known = 0;
    uint64_t time = 0;
    if (in.GetRemaining() != 9 || in.Read(&known, 1, 1) != 1 || in.Read(&time, 8, 1) != 1 || known > 1)
        return false;
    simGetCityHooks().m_SetSiteClock(known != 0, time);
    return true;
}

} // namespace

void simCity::RegisterOwnStepRecords()
{
    m_StepState.Register(simStepState::RECORD_HOUSE_ENTRIES, SaveHouseEntries, LoadHouseEntries);
    m_StepState.Register(simStepState::RECORD_SITE_CLOCK, SaveSiteClock, LoadSiteClock);
}
