// simCityStepRecords: the city's step-state records of what the saved blocks lack and a reload needs.
#include "simCity.h"

#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simMapManagerModule.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRawSimulationMap.h"
#include "simScoringModule.h"
#include "simStepState.h"

#include <cmath>
#include <cstdint>
#include <vector>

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

// The layers' cells: u32 version, u32 slot count, then per slot u32 cell count and the cells (s16). A city whose
// layers would not fit a record writes no slot, and its load computes them again.
constexpr uint32_t LAYER_CELLS_VERSION = 1;

bool SaveLayerCells(simCity&, qkStreamIO& out)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    uint32_t slots = maps != nullptr ? uint32_t(simMapManagerModule::LAYER_SLOTS) : 0u;
    uint64_t bytes = 8;
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        const simRawSimulationMap* map = maps->GetLayer(int32_t(slot));
        bytes += 4 + (map != nullptr ? uint64_t(map->GetCells().size()) * 2u : 0u);
    }
    if (bytes > simStepState::MAX_RECORD)
        slots = 0;
    bool ok = out.Write(&LAYER_CELLS_VERSION, 4, 1) == 1 && out.Write(&slots, 4, 1) == 1;
    for (uint32_t slot = 0; ok && slot < slots; ++slot)
    {
        const simRawSimulationMap* map = maps->GetLayer(int32_t(slot));
        const uint32_t count = map != nullptr ? uint32_t(map->GetCells().size()) : 0u;
        ok = out.Write(&count, 4, 1) == 1 && (count == 0 || out.Write(map->GetCells().data(), 2, count) == count);
    }
    return ok;
}

// Kept whole until the load computes the layers again; a record cut short or of another version keeps nothing.
bool LoadLayerCells(simCity&, qkStreamIO& in)
{
    uint32_t version = 0;
    uint32_t slots = 0;
    if (in.Read(&version, 4, 1) != 1 || in.Read(&slots, 4, 1) != 1 || version != LAYER_CELLS_VERSION ||
        slots > uint32_t(simMapManagerModule::LAYER_SLOTS))
        return false;
    std::vector<qkVector<int16_t>> cells(slots);
    for (qkVector<int16_t>& slot : cells)
    {
        uint32_t count = 0;
        if (in.Read(&count, 4, 1) != 1 || uint64_t(count) * 2u > in.GetRemaining())
            return false;
        slot.resize(count);
        if (count != 0 && in.Read(slot.data(), 2, count) != count)
            return false;
    }
    if (in.GetRemaining() != 0)
        return false;
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->KeepLoadedCells(std::move(cells));
    return true;
}

// The scoring's medal-check timer: f32 game seconds since the last check.
bool SaveMedalCheck(simCity&, qkStreamIO& out)
{
    const simScoringModule* scoring = simScoringModule::Get();
    const float timer = scoring != nullptr ? scoring->GetCheckTimer() : 0.0f;
    return out.Write(&timer, 4, 1) == 1;
}

bool LoadMedalCheck(simCity&, qkStreamIO& in)
{
    float timer = 0.0f;
    if (in.GetRemaining() != 4 || in.Read(&timer, 4, 1) != 1)
        return false;
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->SetCheckTimer(timer);
    return true;
}

// The players' amounts booked for the period in progress: u32 count, then per player in index order its
// pending amounts (f32 each).
bool SavePlayerPending(simCity&, qkStreamIO& out)
{
    const simPlayerManager* players = simPlayerManager::Get();
    const uint32_t count = players != nullptr ? players->GetPlayerCount() : 0u;
    bool ok = out.Write(&count, 4, 1) == 1;
    float values[simPlayer::PENDING_COUNT] = {};
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        if (const simPlayer* player = players->GetPlayer(i))
            player->GetPending(values);
        ok = out.Write(values, 4, simPlayer::PENDING_COUNT) == simPlayer::PENDING_COUNT;
    }
    return ok;
}

bool LoadPlayerPending(simCity&, qkStreamIO& in)
{
    uint32_t count = 0;
    if (in.Read(&count, 4, 1) != 1 || in.GetRemaining() != uint64_t(count) * simPlayer::PENDING_COUNT * 4u)
        return false;
    simPlayerManager* players = simPlayerManager::Get();
    float values[simPlayer::PENDING_COUNT] = {};
    for (uint32_t i = 0; i < count; ++i)
    {
        if (in.Read(values, 4, simPlayer::PENDING_COUNT) != simPlayer::PENDING_COUNT)
            return false;
        for (float& value : values)
            if (!std::isfinite(value))
                value = 0.0f;
        if (simPlayer* player = players != nullptr ? players->GetPlayer(i) : nullptr)
            player->SetPending(values);
    }
    return true;
}

// A situation without the record (written before it was kept) starts the period's amounts at zero, not at
// what the program held before the load.
void PlayerPendingAbsent(simCity&)
{
    simPlayerManager* players = simPlayerManager::Get();
    const float zero[simPlayer::PENDING_COUNT] = {};
    for (uint32_t i = 0; players != nullptr && i < players->GetPlayerCount(); ++i)
        if (simPlayer* player = players->GetPlayer(i))
            player->SetPending(zero);
}

} // namespace

void simCity::RegisterOwnStepRecords()
{
    m_StepState.Register(simStepState::RECORD_HOUSE_ENTRIES, SaveHouseEntries, LoadHouseEntries);
    m_StepState.Register(simStepState::RECORD_SITE_CLOCK, SaveSiteClock, LoadSiteClock);
    m_StepState.Register(simStepState::RECORD_MEDAL_CHECK, SaveMedalCheck, LoadMedalCheck);
    m_StepState.Register(simStepState::RECORD_PLAYER_PENDING, SavePlayerPending, LoadPlayerPending,
                         PlayerPendingAbsent);
    m_StepState.Register(simStepState::RECORD_LAYER_CELLS, SaveLayerCells, LoadLayerCells);
}
