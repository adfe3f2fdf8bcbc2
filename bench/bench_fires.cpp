// Benchmark of the fires and the helicopters over a city of 20,000 buildings: the fire update with 20 and 200 of
// them burning, its neighbour search as the plain scan of the whole list (the peer) against the uniform grid that
// gives the same neighbours in the same order, and a helicopter dispatch over 10,000 houses in conflict against a
// plain loop over packed arrays making the same choices.
#include "cSimParameters.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entFireLink.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entHelicoType.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simFireGrid.h"
#include "simFireHooks.h"
#include "simIncendieModule.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// At 141 buildings a row, the 20,000 fill rows 0 to 140 (19,881 buildings) and leave 119 for one
// more row.
constexpr uint32_t s_Buildings = 20000;
constexpr uint32_t s_Houses = 10000;
constexpr float s_Spacing = 1500.0f;

// The world of the benchmark: prototypes, the class register, the manager and the fire module, buildings on a
// square lattice (141 a side), the first of them burning. Nothing ever catches fire: the thresholds are too high.
struct FireCity
{
    // The count asked for must lie between 1 and s_Buildings. It divides s_Buildings, and the
    // quotient then serves as a modulus, so a zero in either place would be a division by zero.
    explicit FireCity(uint32_t burning)
    {
        classes.RegisterAllKinds();
        prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString("bench_building"));
        prototype->m_PropagationFireThreshold = INT32_MAX;
        buildings.AddPrototype(prototype);
        entFireLink::Fill();
        // Set after Fill, so this wind stands whatever Fill puts in the same global hooks. The
        // direction has length 1 (0.36 + 0.64), and fixed values give each update the same wind.
        // The lambda captures nothing, so it holds no reference to the city.
        simGetFireHooks().m_GetWind = [](float& x, float& y, float& strength, float& dryness) {
            x = 0.6f;
            y = 0.8f;
            strength = 0.5f;
            dryness = 1.0f;
            return true;
        };
        // The prototype, position and id are in place before the manager takes the entity, and the
        // fire is lit last. Building 142, for example, is column 1 of row 1, at (1500, 1500).
        for (uint32_t i = 0; i < s_Buildings; ++i)
        {
            entBase* entity = classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
            entity->SetPrototype(prototype, true);
            entity->SetPosition(float(i % 141) * s_Spacing, float(i / 141) * s_Spacing, 0.0f);
            manager.GetIdRegister()->AssignEntityId(entity);
            manager.AddEntity(entity);
            // Spreads the fires evenly through the list: 20 fires light one building in 1,000, and
            // 200 light one in 100. A count that does not divide 20,000 lights a few more than
            // asked: 300 gives a step of 66 and so 304 fires.
            if (i % (s_Buildings / burning) == 0)
                static_cast<entBuilding*>(entity)->StartFire();
        }
    }
    // The hooks are global and outlive the city, so they are cleared here before the next
    // benchmark builds its own. The manager is reset first, while the fire link is still filled
    // and the prototype and class register still exist.
    ~FireCity()
    {
        manager.Reset();
        entFireLink::Empty();
        simGetFireHooks().m_GetWind = nullptr;
    }
    // Members are destroyed in reverse order, so the fire module and the manager go before the
    // class register and the prototypes that the entities were made from.
    proBuildingManager buildings;
    entClassRegister classes;
    entManager manager;
    simIncendieModule fires{nullptr};
    proPrototype* prototype = nullptr;
};

// Turns the simulation's entities into flat records, with the indices of the burning ones. Record
// i describes entity i of the hook's list, so the indices hold only for this vector in this order.
void Describe(qkVector<simFireEntity>& entities, qkVector<uint32_t>& burning)
{
    qkVector<entBase*> list;
    simGetFireHooks().m_ListEntities(list);
    // Sized before the loop because the hook writes each record in place. It also wipes what an
    // earlier call left there.
    entities.assign(list.size(), simFireEntity());
    burning.clear();
    for (uint32_t i = 0; i < list.size(); ++i)
    {
        simGetFireHooks().m_DescribeEntity(list[i], entities[i]);
        if (entities[i].m_Burning)
            burning.push_back(i);
    }
}

void BM_UpdateFires(benchmark::State& state)
{
    FireCity city(uint32_t(state.range(0)));
    for (auto _ : state)
        city.fires.UpdateFires();
}
BENCHMARK(BM_UpdateFires)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The neighbours of every burning building, as the plain scan of the whole list finds them.
void BM_NeighboursScan(benchmark::State& state)
{
    FireCity city(uint32_t(state.range(0)));
    qkVector<simFireEntity> entities;
    qkVector<uint32_t> burning, found;
    // Described once, outside the timed loop, so the figure covers the search alone and not the
    // gathering of entities.
    Describe(entities, burning);
    size_t total = 0;
    for (auto _ : state)
        for (uint32_t b : burning)
        {
            simIncendieModule::FindNeighbours(entities, b, 1.0e8f, found);
            total += found.size();
        }
    // Makes the total count as used, so the compiler cannot drop the searches as work without a
    // result.
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_NeighboursScan)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The same neighbours through the grid, built once per update as the module does.
void BM_NeighboursGrid(benchmark::State& state)
{
    FireCity city(uint32_t(state.range(0)));
    qkVector<simFireEntity> entities;
    qkVector<uint32_t> burning, found, scanned;
    Describe(entities, burning);
    simFireGrid check;
    check.Build(entities, 10000.0f);
    // An untimed check that the two searches agree for each burning building. The vectors are
    // compared element by element, so a different order fails as well as a different set. After
    // SkipWithError the function goes on, but the timed loop runs no iterations.
    for (uint32_t b : burning)
    {
        check.FindNeighbours(entities, b, 1.0e8f, found);
        simIncendieModule::FindNeighbours(entities, b, 1.0e8f, scanned);
        if (found != scanned)
            state.SkipWithError("the grid's neighbours differ from the scan's");
    }
    size_t total = 0;
    for (auto _ : state)
    {
        // The build is timed too, since its cost has to be won back by the searches that share it:
        // 20 of them in one run, 200 in the other. The cell size is 10000, and the limit passed to
        // the search is its square.
        simFireGrid grid;
        grid.Build(entities, 10000.0f);
        for (uint32_t b : burning)
        {
            grid.FindNeighbours(entities, b, 1.0e8f, found);
            total += found.size();
        }
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_NeighboursGrid)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// 10,000 lived-in houses in conflict (levels 1 to 4 in turn) and 40 automatic helicopters of every kind.
struct DispatchCity
{
    DispatchCity()
    {
        classes.RegisterAllKinds();
        for (const char* path : {"Conflict/ConflictBorneMin", "Conflict/ConflictBorneMax"})
            parameters.SetFloat(path, path[17] == 'i' ? -100.0f : 100.0f);
        parameters.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
        parameters.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
        parameters.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
        parameters.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
        house = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        house->SetName(qkString("bench_house"));
        buildings.AddPrototype(house);
        entFireLink::Fill();
        // Every house may pass the gunfight.
        entGetSimulationHooks().m_HasMediaHelicoOver = [](const entBase*) { return true; };
        // Each value lies under one more threshold than the one before: 50 is below 60 only, 30
        // also below 40, 15 also below 20 and -5 also below 10. Taken in turn, each goes to 2,500
        // houses.
        const float values[4] = {50.0f, 30.0f, 15.0f, -5.0f};
        for (uint32_t i = 0; i < s_Houses; ++i)
        {
            entStanding* h = static_cast<entStanding*>(classes.FindByClassID(entCLASS_STANDING)->CreateInstance());
            h->SetPrototype(house, true);
            h->SetPosition(float(i % 100) * s_Spacing, float(i / 100) * s_Spacing, 0.0f);
            manager.GetIdRegister()->AssignEntityId(h);
            manager.AddEntity(h);
            // The occupant is just a non-null address that makes the house lived in. No simCitoyen
            // stands behind it, so code run on these houses must not follow the pointer.
            h->AddOccupant(reinterpret_cast<simCitoyen*>(uintptr_t(0x10)), true);
            h->SetConflictValue(values[i % 4], false);
        }
        for (int32_t i = 0; i < 40; ++i)
        {
            entBuilding* base = static_cast<entBuilding*>(classes.FindByClassID(entCLASS_BUILDING)->CreateInstance());
            base->SetPrototype(house, true);
            base->SetPosition(float(i) * 3000.0f, -5000.0f, 0.0f);
            manager.GetIdRegister()->AssignEntityId(base);
            manager.AddEntity(base);
            // Ten helicopters each of kinds 0, 1, 4 and 5. The plain loop uses the same table in
            // the same turn, so the two must change together.
            const int32_t kinds[4] = {0, 1, 4, 5};
            entHelicoInst* helico = helicopters.AddHelico(kinds[i % 4], base);
            helico->SetMode(entHelicoInst::MODE_AUTOMATIC);
            base->SetHelico(helico);
        }
        for (int32_t kind = 0; kind < 6; ++kind)
            helicopters.GetType(kind)->m_Range = -1.0f;
    }
    // The helicopters go first, since they refer to base buildings that the manager's reset gives
    // up. The global hook is cleared last.
    ~DispatchCity()
    {
        helicopters.Reset();
        manager.Reset();
        entFireLink::Empty();
        entGetSimulationHooks().m_HasMediaHelicoOver = nullptr;
    }
    cSimParameters parameters;
    proBuildingManager buildings;
    entClassRegister classes;
    entManager manager;
    entHelicoModule helicopters{nullptr};
    proPrototype* house = nullptr;
};

void BM_Dispatch(benchmark::State& state)
{
    DispatchCity city;
    for (auto _ : state)
    {
        // Orders from the previous iteration would otherwise still be held when Dispatch runs
        // again. Clearing the 40 helicopters is part of the measured time.
        for (entHelicoInst* helico : city.helicopters.GetInstances())
            helico->ClearOrders();
        city.helicopters.Dispatch();
    }
}
BENCHMARK(BM_Dispatch)->Unit(benchmark::kMicrosecond);

// The peer: the same lists and the same first-free choice by level over packed arrays.
void BM_PlainDispatch(benchmark::State& state)
{
    struct House
    {
        float x, y;
        uint32_t level;
        bool burning;
        uint32_t occupants;
    };
    std::vector<House> houses(s_Houses);
    for (uint32_t i = 0; i < s_Houses; ++i)
        houses[i] = {float(i % 100) * s_Spacing, float(i / 100) * s_Spacing, 1 + i % 4, false, 1};
    const int32_t kinds[4] = {0, 1, 4, 5};
    for (auto _ : state)
    {
        // Indexed by level, so slot 0 stays empty. The lists are rebuilt in each iteration as part
        // of the measured work and keep the houses in ascending order, 2,500 to a level.
        std::vector<uint32_t> byLevel[5];
        for (uint32_t i = 0; i < houses.size(); ++i)
            if (houses[i].level != 0 && !houses[i].burning && houses[i].occupants > 0)
                byLevel[houses[i].level].push_back(i);
        // Houses already chosen, kept per kind: two helicopters of one kind never share a house,
        // but helicopters of different kinds may.
        std::vector<int64_t> taken[6];
        for (int32_t h = 0; h < 40; ++h)
        {
            const int32_t kind = kinds[h % 4];
            bool sent = false;
            // Tries the most severe level first and stops at the first house found. The level is
            // unsigned, so the loop has to end at 0, before another decrement could wrap.
            for (uint32_t level = 4; !sent && level >= 1; --level)
            {
                // Kind 0 handles levels 1 and 2, kind 1 level 3, kind 4 all levels and kind 5
                // none, so 30 of the 40 are sent. The first helicopter of kind 0 starts at level 2
                // and takes house 1, the next house 5, and the tenth house 37.
                const bool handles = kind == 0 ? level <= 2 : kind == 1 ? level == 3 : kind == 4;
                if (!handles)
                    continue;
                for (uint32_t house : byLevel[level])
                {
                    bool free = true;
                    for (int64_t t : taken[kind])
                        free = free && t != int64_t(house);
                    if (free)
                    {
                        taken[kind].push_back(house);
                        sent = true;
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_PlainDispatch)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
