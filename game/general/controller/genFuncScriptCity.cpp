// genFuncScriptCity: the script functions of the city's treasury, its counts and its scenario parameters.
#include "genFuncScriptCity.h"

#include "cSimParameters.h"
#include "entManager.h"
#include "entStanding.h"
#include "genFuncScriptArgs.h"
#include "gmoCampaignProgress.h"
#include "gmoStartScenarioScreenModule.h"
#include "proFindPrototype.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simScenarioE3.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"

#include <algorithm>
#include <cmath>

namespace {

// The player the treasury functions act for: the scenario's (the host's in a network game); null without one.
simPlayer* ScenarioPlayer()
{
    // The index is tested while it is still signed: cast first, a negative index would become a
    // huge uint32_t and reach GetPlayer as if it were real.
    const simPlayerManager* players = simPlayerManager::Get();
    const int32_t index = simScenarioE3::GetScenarioPlayerIndex();
    return players != nullptr && index >= 0 ? players->GetPlayer(uint32_t(index)) : nullptr;
}

// The money changed through the city when there is one (it refreshes the construction panel), else on the record.
void ChangeMoney(float amount, bool add)
{
    // The player is looked up even when the city then makes the change, so without a scenario
    // player neither path runs.
    simPlayer* player = ScenarioPlayer();
    if (player == nullptr)
        return;
    if (simCity* city = simCity::Get())
    {
        // The cast cannot meet a negative index here, since ScenarioPlayer gives null for one and
        // that case has already returned.
        const uint32_t index = uint32_t(simScenarioE3::GetScenarioPlayerIndex());
        add ? city->AddMoney(index, amount) : city->SetMoney(index, amount);
        return;
    }
    add ? player->AddMoney(amount) : player->SetMoney(amount);
    // The direct path has to refresh the construction availability by hand; the city's path
    // returns above without reaching this call.
    simGetCityHooks().m_UpdateConstructionAvailability();
}

// A sum of money as a whole number, truncated, held within the range of an s32.
int32_t Truncated(float money)
{
    // Infinities go to the matching end of the range, and NaN, which fails both comparisons, gives
    // 0. They must leave here because converting them to int32_t is undefined.
    if (!std::isfinite(money))
        return money > 0.0f ? INT32_MAX : (money < 0.0f ? INT32_MIN : 0);
    // The clamp works in double because a float cannot hold INT32_MAX: it would round up to
    // 2147483648 and overflow in the cast. So 3e9 gives 2147483647, and -12.7 gives -12.
    return int32_t(std::clamp(double(money), double(INT32_MIN), double(INT32_MAX)));
}

// The number of houses that pass the test.
template <typename Test> int32_t CountHouses(Test test)
{
    const entManager* entities = entManager::Get();
    if (entities == nullptr)
        return 0;
    int32_t count = 0;
    // Each entry of the housing list is cast to entStanding without a check, so the tests rely on
    // that list holding nothing else.
    for (const entBase* house : entities->GetList(entLIST_HOUSING))
        if (test(*static_cast<const entStanding*>(house)))
            ++count;
    return count;
}

// The territory cell of that name, or null.
const simTerritoryCell* NamedCell(const qkString& name)
{
    const simTerritoryModule* territory = simTerritoryModule::Get();
    return territory != nullptr ? territory->FindCellByName(name.c_str()) : nullptr;
}

// Only x and y decide, so an entity counts for the cell whatever its height.
bool OnCell(const entBase& entity, const simTerritoryCell& cell)
{
    const P3f& position = entity.GetPosition();
    return cell.ContainsPoint(position.x, position.y);
}

} // namespace

// As in the other natives, P[-1] takes the result, the first script argument is at -2 and the next
// at -3.
void genGetTreasureNative(qscStackEntry* P)
{
    const simPlayer* player = ScenarioPlayer();
    genSetResultS32(P, player != nullptr ? Truncated(player->GetMoney()) : 0);
}

// The whole number goes through a float, so amounts above 2^24 may be rounded: 16777217 is set as
// 16777216.
void genSetTreasureNative(qscStackEntry* P)
{
    ChangeMoney(float(genArgInt(P, -2)), false);
}

void genAddGoldNative(qscStackEntry* P)
{
    ChangeMoney(float(genArgInt(P, -2)), true);
}

void genGetPopulationNative(qscStackEntry* P)
{
    const simCity* city = simCity::Get();
    genSetResultS32(P, city != nullptr ? city->GetCitizenCount() : 0);
}

void genGetNbProtoNative(qscStackEntry* P)
{
    const int32_t count = simGetRuleHooks().m_CountPrototypeEntities(genArgString(P, -2));
    // A negative count from the hook is turned into 0, so scripts never see one.
    genSetResultS32(P, std::max(count, 0));
}

void genResultOneNative(qscStackEntry* P)
{
    genSetResultS32(P, 1);
}

void genResultZeroNative(qscStackEntry* P)
{
    genSetResultS32(P, 0);
}

// The float twin of genResultZeroNative: it writes straight through the pointer in P[-1], which
// must lead to an f32 result.
void genResultZeroF32Native(qscStackEntry* P)
{
    *static_cast<float*>(P[-1]) = 0.0f;
}

void genSetDistancePuppetNative(qscStackEntry* P)
{
    if (cSimParameters* parameters = cSimParameters::Get())
        parameters->SetFloat("PUPPET/DistanceSkip", float(genArgInt(P, -2)));
}

void genGetNbHousesNative(qscStackEntry* P)
{
    genSetResultS32(P, CountHouses([](const entStanding&) { return true; }));
}

void genGetNbHousesDestroyedNative(qscStackEntry* P)
{
    // Hit points are a float, so a small remainder such as 0.05 still counts as destroyed.
    genSetResultS32(P, CountHouses([](const entStanding& house) { return house.GetHitPoints() < 0.1f; }));
}

void genGetNbHousesByLevelNative(qscStackEntry* P)
{
    // The level is a minimum, not an exact match: 2 counts the houses of level 2, 3 and above.
    const int64_t level = genArgInt(P, -2);
    genSetResultS32(P,
                    CountHouses([level](const entStanding& house) { return int64_t(house.GetHouseLevel()) >= level; }));
}

void genGetNbHousesByLevelOnTerritoryNative(qscStackEntry* P)
{
    const int64_t level = genArgInt(P, -2);
    const simTerritoryCell* cell = NamedCell(genArgString(P, -3));
    // The cell is tested before the scan because the test dereferences it for each house that has
    // the level.
    genSetResultS32(P, cell == nullptr ? 0 : CountHouses([level, cell](const entStanding& house) {
                        return int64_t(house.GetHouseLevel()) >= level && OnCell(house, *cell);
                    }));
}

void genGetNbProtoOnTerritoryNative(qscStackEntry* P)
{
    const proPrototype* prototype = proFindPrototype(genArgString(P, -2).c_str());
    const simTerritoryCell* cell = NamedCell(genArgString(P, -3));
    const entManager* entities = entManager::Get();
    int32_t count = 0;
    // Prototypes are compared by address. Ghosts and entities about to be destroyed are left out,
    // a filter the house counts above do not apply.
    if (prototype != nullptr && cell != nullptr && entities != nullptr)
        for (const entBase* entity : entities->GetList(entLIST_ALL))
            if (entity->GetPrototype() == prototype && !entity->IsGhost() && !entity->IsPendingDestruction() &&
                OnCell(*entity, *cell))
                ++count;
    genSetResultS32(P, count);
}

void genZebrocastilNative(qscStackEntry*)
{
    // With the board present its own progression is the one changed; the return keeps a second
    // copy from being loaded from disk and saved beside it.
    if (gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get())
    {
        board->GetProgress().UnlockAll();
        return;
    }
    // Without the campaign board (a level started on its own) the progression kept on disk is opened alone.
    gmoCampaignProgress progress;
    // UnlockAll also saves, so it runs only after a successful load; otherwise a progression that
    // was never read would be written over the file.
    if (progress.Load())
        progress.UnlockAll();
}
