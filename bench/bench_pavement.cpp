// bench_pavement: the street life of a frame, each part against a plain loop over the same records: one pavement
// tick with 300 walking pedestrians among street furniture, stopped pedestrians and a street scene spot; a park of
// 200 path nodes and 100 walkers; and 50 visible carpets whose sites are rebuilt on a camera change.
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "sayCarpet.h"
#include "sayCarpetHooks.h"
#include "sayCarpetManager.h"
#include "sayCarpetNode.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficPavementActor.h"
#include "simTrafficRoadSegment.h"
#include "vhTrafficRoads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t PEDESTRIANS = 300;
constexpr float LENGTH = 60000.0f;

bool InView(const P3f&, float)
{
    return true;
}

struct Street
{
    explicit Street(int32_t furniture) : m_Camera(nullptr), m_Random(9)
    {
        simTrafficManager::ResetSettings();
        simGetTrafficHooks().m_IsSphereInView = &InView;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        qkINI shop;
        shop.Parse("[SUITS]\nPedestrianMMeshW=m1 m2\nPedestrianFMeshW=f1\n", false);
        m_Manager.Init(shop, nullptr);
        m_Manager.GetBank().SetRandom(m_Random);
        vhTrafficNetwork::DeadEnd(m_Net, LENGTH);
        vhTrafficRoad& road = m_Net.m_Roads[0];
        for (int32_t i = 0; i < furniture; ++i)
            road.m_Furniture.push_back(
                vhTrafficRoad::Furniture{P3f(500.0f + 1000.0f * float(i), -1000.0f, 0.0f), 0, 60.0f, 40.0f});
        m_Segment = m_Manager.AddSegment(&road);
        simTrafficPavement& pavement = m_Segment->GetPavement(1);
        pavement.AddSayneteSpot(pavement.ToWorld(30000.0f, 300.0f), 0);
        for (uint32_t i = 0; i < 20; ++i)
        {
            simTrafficPedestrian p;
            p.m_Id = MakeTrafficObjectId(false, 0, 0, 2 * i + 1);
            p.m_U = 1500.0f + 2500.0f * float(i);
            p.m_V = 300.0f;
            pavement.Stop(p, 0.0f, m_Random);
        }
        Refill();
    }
    ~Street() { simGetTrafficHooks().m_IsSphereInView = nullptr; }
    void Refill()
    {
        simTrafficPavement& pavement = m_Segment->GetPavement(1);
        // The render's clock step of a frame, which ends the stops in time.
        for (simTrafficPavementActor* stopped : pavement.GetStopped())
            stopped->m_Anim.m_RemainingTime -= 1000.0f / 30.0f;
        uint32_t serial = 100;
        while (pavement.GetPedestrianCount() < PEDESTRIANS)
            pavement.InsertPedestrian(MakeTrafficObjectId(false, 0, 0, serial++),
                                      float(m_Random.Next() % 50000) + 5000.0f, -1.0f);
    }

    genCameraModule m_Camera;
    qkRandom m_Random;
    vhTrafficNetwork m_Net;
    simTrafficManager m_Manager;
    simTrafficRoadSegment* m_Segment = nullptr;
};

void BM_PavementTick(benchmark::State& state)
{
    Street street(int32_t(state.range(0)));
    simTrafficGfxBank& bank = street.m_Manager.GetBank();
    for (auto _ : state)
    {
        bank.BeginFrame();
        street.m_Segment->GetPavement(1).Process(bank, 1.0f / 30.0f);
        street.Refill();
        benchmark::DoNotOptimize(bank.GetFrameInstanceCount());
    }
    const simTrafficPavement& pavement = street.m_Segment->GetPavement(1);
    state.counters["stopped"] = float(pavement.GetStopped().size());
    // Where the walkers stand across the pavement, which the avoidance decides.
    double across = 0.0;
    for (const simTrafficPedestrian& p : pavement.GetPedestrians())
        across += double(p.m_V);
    state.counters["across"] = across;
}
BENCHMARK(BM_PavementTick)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
// A fixed run of 1,500 ticks, whose counters are the same on every build that walks the same way.
BENCHMARK(BM_PavementTick)->Name("BM_PavementTrace")->Arg(60)->Iterations(1500)->Unit(benchmark::kMillisecond);

// The peer: one pass over as many records, each advanced and given a transform.
void BM_PlainPass(benchmark::State& state)
{
    struct Record
    {
        float m_U;
        float m_V;
        float m_Speed;
    };
    std::vector<Record> records(PEDESTRIANS);
    for (uint32_t i = 0; i < PEDESTRIANS; ++i)
        records[i] = Record{200.0f * float(i), 100.0f, 150.0f};
    std::vector<qmMatrix> out(PEDESTRIANS);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < PEDESTRIANS; ++i)
        {
            Record& r = records[i];
            r.m_U += r.m_Speed * (1.0f / 30.0f);
            if (r.m_U > LENGTH)
                r.m_U = 0.0f;
            out[i].SetAxes(P3f(0.0f, 1.0f, 0.0f), P3f(-1.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f),
                           P3f(r.m_U, -r.m_V, 10.0f));
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

// The park: a grid of 20 x 10 path nodes 400 apart, south of the road, each linked to its east and south
// neighbours, with 100 walkers kept on it.
constexpr uint32_t PARK_COLUMNS = 20;
constexpr uint32_t PARK_ROWS = 10;
constexpr uint32_t PARK_WALKERS = 100;
constexpr uint32_t CARPETS = 50;
constexpr TrafficObjectId WALKER = MakeTrafficObjectId(false, 0, 0, 41);

vhTrafficRoad* s_Road = nullptr;
qkVector<const void*> s_Visible;
std::vector<sayCarpetNetwork> s_Networks;

simTrafficRoad* NearestRoad(const P3f& point, float& distance)
{
    distance = std::fabs(point.y);
    return s_Road;
}

void VisibleCarpets(qkVector<const void*>& out)
{
    out = s_Visible;
}

bool WalkNetwork(const void* carpet, sayCarpetNetwork& out)
{
    const size_t index = size_t(static_cast<const int*>(carpet) - static_cast<const int*>(s_Visible[0]));
    if (index >= s_Networks.size())
        return false;
    out = s_Networks[index];
    return true;
}

// A grid of path nodes from the corner; with an entrance, node 0 lies 1000 from the road and joins its pavement.
sayCarpetNetwork Grid(const P3f& corner, uint32_t columns, uint32_t rows, bool entrance)
{
    sayCarpetNetwork n;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
        {
            n.m_Points.push_back(corner + P3f(400.0f * float(c), -400.0f * float(r), 0.0f));
            n.m_Entrances.push_back(uint8_t(entrance && r == 0 && c == 0 ? 1 : 0));
            qkVector<int32_t> next;
            if (c + 1 < columns)
                next.push_back(int32_t(r * columns + c + 1));
            if (r + 1 < rows)
                next.push_back(int32_t((r + 1) * columns + c));
            n.m_Neighbours.push_back(next);
        }
    return n;
}

struct Park
{
    Park() : m_Street(60)
    {
        s_Road = &m_Street.m_Net.m_Roads[0];
        // The walkers stroll everywhere, among the pedestrians of culture 0 the pavement gives the carpets.
        simTrafficRoadSegment& segment = *m_Street.m_Segment;
        segment.m_PedestriansFromBuildings[1] = 10;
        segment.m_PedestriansCurrent[1][0] = 10;
        sayCarpetHooks& hooks = sayGetCarpetHooks();
        hooks.m_FindNearestRoad = &NearestRoad;
        hooks.m_GetVisibleCarpets = &VisibleCarpets;
        hooks.m_GetWalkNetwork = &WalkNetwork;
        m_Manager.SetRandom(m_Street.m_Random);
        SetCamera(GCM_CAMERA_STREET);
    }
    ~Park()
    {
        m_Manager.Clear();
        sayCarpetHooks& hooks = sayGetCarpetHooks();
        hooks.m_FindNearestRoad = nullptr;
        hooks.m_GetVisibleCarpets = nullptr;
        hooks.m_GetWalkNetwork = nullptr;
        s_Visible.clear();
        s_Networks.clear();
        s_Road = nullptr;
    }
    void SetCamera(E_GCM_CameraParam type)
    {
        const E_GCM_CameraParam types[4] = {type, type, type, type};
        m_Street.m_Camera.SetParamTypes(types, 4);
        m_Street.m_Camera.SetCurrentCameraType(type);
    }

    Street m_Street;
    sayCarpetManager m_Manager;
    int m_Carpets[CARPETS] = {};
};

void KeepWalkers(sayCarpet& site, qkRandom& random)
{
    while (site.GetWalkerCount() < PARK_WALKERS)
        site.AddWalker(&site.GetNode(random.Next() % site.GetNodeCount()), WALKER);
}

// The park's site of walkers, filled with its walkers.
sayCarpet* BuildParkSite(Park& park)
{
    sayCarpet* site = park.m_Manager.BuildSite(&park.m_Carpets[0],
                                               Grid(P3f(2000.0f, -3000.0f, 0.0f), PARK_COLUMNS, PARK_ROWS, false));
    KeepWalkers(*site, park.m_Street.m_Random);
    return site;
}

void BM_ParkFrame(benchmark::State& state)
{
    Park park;
    sayCarpet* site = BuildParkSite(park);
    simTrafficGfxBank& bank = park.m_Street.m_Manager.GetBank();
    for (auto _ : state)
    {
        bank.BeginFrame();
        site->Update(1.0f / 30.0f, &bank);
        KeepWalkers(*site, park.m_Street.m_Random);
        benchmark::DoNotOptimize(bank.GetFrameInstanceCount());
    }
    state.counters["nodes"] = float(site->GetNodeCount());
    state.counters["walkers"] = float(site->GetWalkerCount());
}
BENCHMARK(BM_ParkFrame)->Unit(benchmark::kMillisecond);

// The peer: one pass over as many walkers, each advanced along its leg, placed and given a transform.
void BM_ParkPlainPass(benchmark::State& state)
{
    struct Walker
    {
        P3f m_Start, m_Vector;
        float m_Distance, m_Length;
    };
    std::vector<Walker> walkers(PARK_WALKERS);
    for (uint32_t i = 0; i < PARK_WALKERS; ++i)
        walkers[i] = Walker{P3f(400.0f * float(i % PARK_COLUMNS), -400.0f * float(i / PARK_COLUMNS), 0.0f),
                            P3f(400.0f, 0.0f, 0.0f), 0.0f, 400.0f};
    std::vector<qmMatrix> out(PARK_WALKERS);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < PARK_WALKERS; ++i)
        {
            Walker& w = walkers[i];
            w.m_Distance += 200.0f * (1.0f / 30.0f);
            if (w.m_Distance > w.m_Length)
                w.m_Distance = 0.0f;
            const P3f at = w.m_Start + w.m_Vector * (w.m_Distance / w.m_Length) + P3f(0.0f, 0.0f, 10.0f);
            out[i].SetAxes(P3f(0.0f, -1.0f, 0.0f), P3f(1.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f), at);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ParkPlainPass)->Unit(benchmark::kMillisecond);

// 50 carpets of 12 path nodes in view, one entrance each on the road's pavement: a camera change away and back
// dismantles their sites and builds them again, with their walkers.
void BM_CarpetsRebuiltOnCameraChange(benchmark::State& state)
{
    Park park;
    for (uint32_t i = 0; i < CARPETS; ++i)
    {
        s_Visible.push_back(&park.m_Carpets[i]);
        s_Networks.push_back(Grid(P3f(1000.0f + 1100.0f * float(i), -1000.0f, 0.0f), 3, 4, true));
    }
    park.m_Manager.OnViewChanged();
    for (auto _ : state)
    {
        park.SetCamera(GCM_CAMERA_GAME);
        park.m_Manager.OnViewChanged();
        park.SetCamera(GCM_CAMERA_STREET);
        park.m_Manager.OnViewChanged();
        benchmark::DoNotOptimize(park.m_Manager.GetSiteCount());
    }
    state.counters["sites"] = float(park.m_Manager.GetSiteCount());
}
BENCHMARK(BM_CarpetsRebuiltOnCameraChange)->Unit(benchmark::kMillisecond);

// The peer: one pass over the same networks, each copied into nodes with two-way edges and its entrance tested
// against the road.
void BM_CarpetsPlainPass(benchmark::State& state)
{
    std::vector<sayCarpetNetwork> networks;
    for (uint32_t i = 0; i < CARPETS; ++i)
        networks.push_back(Grid(P3f(1000.0f + 1100.0f * float(i), -1000.0f, 0.0f), 3, 4, true));
    struct Node
    {
        P3f m_Position;
        std::vector<uint32_t> m_Neighbours;
    };
    for (auto _ : state)
    {
        uint32_t links = 0;
        for (const sayCarpetNetwork& n : networks)
        {
            std::vector<Node> nodes(n.m_Points.size());
            for (size_t k = 0; k < nodes.size(); ++k)
                nodes[k].m_Position = n.m_Points[k];
            for (size_t k = 0; k < nodes.size(); ++k)
                for (int32_t j : n.m_Neighbours[k])
                {
                    nodes[k].m_Neighbours.push_back(uint32_t(j));
                    auto& back = nodes[size_t(j)].m_Neighbours;
                    if (std::find(back.begin(), back.end(), uint32_t(k)) == back.end())
                        back.push_back(uint32_t(k));
                }
            for (size_t k = 0; k < nodes.size(); ++k)
                if (n.m_Entrances[k] != 0 && std::fabs(nodes[k].m_Position.y) < 1100.0f)
                    ++links;
            benchmark::DoNotOptimize(nodes.data());
        }
        benchmark::DoNotOptimize(links);
    }
}
BENCHMARK(BM_CarpetsPlainPass)->Unit(benchmark::kMillisecond);

// A whole street-life frame in a close-up view: the pavement of 300 among 60 furniture items and the park of
// 100 walkers.
void BM_StreetLifeFrame(benchmark::State& state)
{
    Park park;
    sayCarpet* site = BuildParkSite(park);
    simTrafficGfxBank& bank = park.m_Street.m_Manager.GetBank();
    for (auto _ : state)
    {
        bank.BeginFrame();
        park.m_Street.m_Segment->GetPavement(1).Process(bank, 1.0f / 30.0f);
        park.m_Street.Refill();
        site->Update(1.0f / 30.0f, &bank);
        KeepWalkers(*site, park.m_Street.m_Random);
        benchmark::DoNotOptimize(bank.GetFrameInstanceCount());
    }
}
BENCHMARK(BM_StreetLifeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
