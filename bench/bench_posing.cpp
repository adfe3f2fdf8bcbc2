// Benchmarks of placement: 1,000 recorded mouse moves in modes 0 (a building), 9 (a road chain) and 11 (a housing
// block) over a city of 20,000 entities and 5,100 road segments, each move snapping, testing and pricing; the peer
// is the plain way of finding what a footprint covers, a scan of all the entities for every move.
#include "cLinkTable.h"
#include "entBase.h"
#include "entClassRegister.h"
#include "entFootprintRect.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "proBuildingManager.h"
#include "proDoodadModule.h"
#include "proPrototype.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "srdRoadManager.h"
#include "tcHeightField.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t s_Entities = 20000;
constexpr uint32_t s_Moves = 1000;
constexpr float s_Cell = 800.0f;
constexpr uint32_t s_Cells = 128;

bool Silent(const qkErrorInfo&)
{
    return false;
}

// The city: a lattice of 50 by 50 roads 1600 apart, 20,000 trees, decorations and buildings between them, a flat
// terrain and the grid of placed objects.
struct City
{
    City()
    {
        qkErrorManager::Get()->SetDefaultHandler(Silent);
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_PlayerExists = [](int32_t player) { return player == 0; };
        sim.m_CanAfford = [](int32_t, float) { return true; };
        sim.m_GetCurrentPlayer = [] { return 0; };
        entGetPosingHooks().m_PickScreenPoint = [](int32_t x, int32_t y, P3f& out) {
            out = P3f(float(x) * 10.0f, float(y) * 10.0f, 0.0f);
            return true;
        };
        m_Classes.RegisterAllKinds();
        cLinkTable::Publish(&m_Links);
        const struct
        {
            const char* m_Name;
            uint32_t m_Class;
        } kinds[] = {{"villa", entCLASS_BUILDING}, {"house", entCLASS_STANDING}, {"oak", entCLASS_TREE},
                     {"bench", entCLASS_DECOR}};
        for (const auto& kind : kinds)
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(kind.m_Name));
            prototype->SetIndex(static_cast<int32_t>(m_Buildings.GetCount()));
            prototype->m_EntityClassID = kind.m_Class;
            prototype->m_DamagePoints = 100.0f;
            prototype->m_ConstructionCost = 40.0f;
            prototype->m_GabaritWidth = 1000.0f;
            prototype->m_GabaritHeight = 1200.0f;
            m_Buildings.AddPrototype(prototype);
        }
        m_Field.SetGeometry(s_Cell, 1.0f);
        m_Field.Reset(s_Cells, s_Cells, 100.0f);
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_NotifyRegions = false;
        m_Doodads.SetTerrain(proDoodadTerrain{s_Cells, s_Cells, s_Cell, 8, s_Cells / 8, s_Cells / 8, nullptr});
        m_Doodads.BuildGrid();
        for (int32_t i = 0; i < 50; ++i)
        {
            const float at = 1600.0f * (float(i) + 0.5f);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, at, 100), P3f(80000, at, 100)}, false, false, false);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(at, 0, 100), P3f(at, 80000, 100)}, false, false, false);
        }
        uint32_t seed = 12345;
        for (uint32_t i = 0; i < s_Entities; ++i)
        {
            seed = seed * 214013u + 2531011u;
            const float x = 1000.0f + float((seed >> 8) % 78000);
            seed = seed * 214013u + 2531011u;
            const float y = 1000.0f + float((seed >> 8) % 78000);
            proPrototype* prototype = m_Buildings.GetPrototype(i % 4);
            entBase* entity = m_Classes.FindByClassID(prototype->m_EntityClassID)->CreateInstance();
            entity->SetPlayerID(0);
            entity->SetPrototype(prototype, true);
            entity->CreateGraphicAndNotify(0);
            entity->SetPosition(x, y, 100.0f);
            m_Manager.GetIdRegister()->AssignEntityId(entity);
            m_Manager.AddEntity(entity);
            entity->InsertInWorld();
        }
        m_Posing.SetTerrain(&m_Terrain);
        // The recorded moves: a slow sweep across the city, one pixel being ten units.
        for (uint32_t i = 0; i < s_Moves; ++i)
            m_Path.push_back({int32_t(500 + (i * 37) % 6000), int32_t(500 + (i * 53) % 6000)});
    }
    ~City()
    {
        m_Posing.StopPosing(true, false, false);
        m_Manager.Reset();
        m_Roads.DestroyAll(false);
        cLinkTable::Publish(nullptr);
    }

    struct Pixel
    {
        int32_t x;
        int32_t y;
    };
    proBuildingManager m_Buildings;
    entClassRegister m_Classes;
    cLinkTable m_Links;
    entManager m_Manager;
    proDoodadModule m_Doodads{nullptr};
    srdRoadManager m_Roads;
    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
    entPosing m_Posing;
    std::vector<Pixel> m_Path;
};

City& GetCity()
{
    static City* s_City = new City;
    return *s_City;
}

void RunMoves(benchmark::State& state, int32_t mode, const char* prototype)
{
    City& city = GetCity();
    entPosing& posing = city.m_Posing;
    for (auto _ : state)
    {
        state.PauseTiming();
        posing.StopPosing(true, false, false);
        posing.StartPosing(mode, false);
        posing.SetPrototype(prototype != nullptr ? city.m_Buildings.FindByName(prototype) : nullptr);
        posing.OnMouseMove(400, 400, false);
        if (mode != entPOSING_ENTITY)
        {
            posing.m_Valid = true;
            posing.Click(400, 400, false);
        }
        state.ResumeTiming();
        for (const City::Pixel& pixel : city.m_Path)
            posing.OnMouseMove(pixel.x, pixel.y, false);
        benchmark::DoNotOptimize(posing.m_Cost);
    }
    state.counters["per_move_us"] =
        benchmark::Counter(double(s_Moves) * double(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MovesBuilding(benchmark::State& state)
{
    RunMoves(state, entPOSING_ENTITY, "villa");
}
BENCHMARK(BM_MovesBuilding)->Unit(benchmark::kMillisecond);

void BM_MovesRoadChain(benchmark::State& state)
{
    RunMoves(state, entPOSING_ROAD, nullptr);
}
BENCHMARK(BM_MovesRoadChain)->Unit(benchmark::kMillisecond);

void BM_MovesHousingBlock(benchmark::State& state)
{
    RunMoves(state, entPOSING_HOUSING_BLOCK, "house");
}
BENCHMARK(BM_MovesHousingBlock)->Unit(benchmark::kMillisecond);

// The peer: for every move, every entity of the city tested against the footprint under the mouse.
void BM_ScanAllEntitiesPerMove(benchmark::State& state)
{
    City& city = GetCity();
    const qkVector<entBase*>& all = city.m_Manager.GetList(entLIST_ALL);
    for (auto _ : state)
    {
        uint32_t covered = 0;
        for (const City::Pixel& pixel : city.m_Path)
        {
            entFootprintRect footprint;
            footprint.InitAxisAligned(P2f(float(pixel.x) * 10.0f, float(pixel.y) * 10.0f), 1000.0f, 1200.0f);
            for (const entBase* entity : all)
            {
                const P3f p = entity->GetPosition();
                covered += footprint.ContainsPoint(P2f(p.x, p.y)) ? 1u : 0u;
            }
        }
        benchmark::DoNotOptimize(covered);
    }
    state.counters["per_move_us"] =
        benchmark::Counter(double(s_Moves) * double(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanAllEntitiesPerMove)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
