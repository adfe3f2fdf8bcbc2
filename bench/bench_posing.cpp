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
constexpr uint32_t s_Cells = 512;

bool Silent(const qkErrorInfo&)
{
    return false;
}

// The city: a lattice of 50 by 50 roads 8000 apart, 20,000 trees, decorations and buildings between them, a flat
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
            out = P3f(float(x) * 20.0f, float(y) * 20.0f, 0.0f);
            return true;
        };
        m_Classes.RegisterAllKinds();
        cLinkTable::Publish(&m_Links);
        const struct
        {
            const char* m_Name;
            uint32_t m_Class;
        } kinds[] = {{"villa", entCLASS_BUILDING},
                     {"house", entCLASS_STANDING},
                     {"oak", entCLASS_TREE},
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
        // Started, the grid is published and laid; the entities file themselves in its quads as they come.
        m_Doodads.Ignite("");
        for (int32_t i = 0; i < 50; ++i)
        {
            const float at = 8000.0f * (float(i) + 0.5f);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, at, 100), P3f(400000, at, 100)}, false, false, false);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(at, 0, 100), P3f(at, 400000, 100)}, false, false, false);
        }
        uint32_t seed = 12345;
        for (uint32_t i = 0; i < s_Entities; ++i)
        {
            seed = seed * 214013u + 2531011u;
            const float x = 1000.0f + float((seed >> 8) % 398000);
            seed = seed * 214013u + 2531011u;
            const float y = 1000.0f + float((seed >> 8) % 398000);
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
        // The recorded moves: a slow sweep across the city, one pixel being twenty units.
        for (uint32_t i = 0; i < s_Moves; ++i)
            m_Path.push_back({int32_t(500 + (i * 37) % 19000), int32_t(500 + (i * 53) % 19000)});
        // A housing block is dragged from a corner of a square between the roads (5000 to 11000) within it, its corner
        // 600 from the roads.
        for (uint32_t i = 0; i < s_Moves; ++i)
            m_BlockPath.push_back({int32_t(300 + (i * 7) % 240), int32_t(300 + (i * 11) % 240)});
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
    std::vector<Pixel> m_BlockPath;
};

City& GetCity()
{
    static City* s_City = new City;
    return *s_City;
}

void RunMoves(benchmark::State& state, int32_t mode, const char* prototype, const City::Pixel& start,
              const std::vector<City::Pixel>& path)
{
    City& city = GetCity();
    entPosing& posing = city.m_Posing;
    int64_t valid = 0;
    uint32_t points = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        posing.StopPosing(true, false, false);
        // A housing block begins as a house pressed at the corner and dragged: the drag switches the mode.
        posing.StartPosing(mode == entPOSING_HOUSING_BLOCK ? entPOSING_ENTITY : mode, false);
        posing.SetPrototype(prototype != nullptr ? city.m_Buildings.FindByName(prototype) : nullptr);
        posing.OnMouseMove(start.x, start.y, false);
        if (mode == entPOSING_HOUSING_BLOCK)
            entPosing::OnDownLeft(start.x, start.y);
        else if (mode != entPOSING_ENTITY)
        {
            posing.m_Valid = true;
            posing.Click(start.x, start.y, false);
        }
        state.ResumeTiming();
        for (const City::Pixel& pixel : path)
        {
            posing.OnMouseMove(pixel.x, pixel.y, false);
            valid += posing.m_Valid ? 1 : 0;
            points = posing.m_PointCount;
        }
        benchmark::DoNotOptimize(posing.m_Cost);
    }
    // How many moves found a valid placement, and the points the placement held at the end.
    state.counters["valid_share"] = double(valid) / double(int64_t(s_Moves) * int64_t(state.iterations()));
    state.counters["points"] = double(points);
    state.SetItemsProcessed(int64_t(s_Moves) * int64_t(state.iterations()));
}

void BM_MovesBuilding(benchmark::State& state)
{
    RunMoves(state, entPOSING_ENTITY, "villa", {400, 400}, GetCity().m_Path);
}
BENCHMARK(BM_MovesBuilding)->Unit(benchmark::kMillisecond);

void BM_MovesRoadChain(benchmark::State& state)
{
    RunMoves(state, entPOSING_ROAD, nullptr, {400, 400}, GetCity().m_Path);
}
BENCHMARK(BM_MovesRoadChain)->Unit(benchmark::kMillisecond);

void BM_MovesHousingBlock(benchmark::State& state)
{
    RunMoves(state, entPOSING_HOUSING_BLOCK, "house", {280, 280}, GetCity().m_BlockPath);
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
            footprint.InitAxisAligned(P2f(float(pixel.x) * 20.0f, float(pixel.y) * 20.0f), 1000.0f, 1200.0f);
            for (const entBase* entity : all)
            {
                const P3f p = entity->GetPosition();
                covered += footprint.ContainsPoint(P2f(p.x, p.y)) ? 1u : 0u;
            }
        }
        benchmark::DoNotOptimize(covered);
    }
    state.SetItemsProcessed(int64_t(s_Moves) * int64_t(state.iterations()));
}
BENCHMARK(BM_ScanAllEntitiesPerMove)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
