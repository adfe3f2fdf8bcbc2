// bench_streetframe: the per-frame street update, the traffic tick and the street scenes of the visible buildings,
// on 2,500 and 25,000 road segments in the game view, against a plain loop that advances as many positions along
// their segments; the tick over the segments in view and the walk over every segment it replaced.
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "sayBuildingManager.h"
#include "sayCastingManager.h"
#include "sayStreetHooks.h"
#include "sgGraphEngine.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"
#include "vhTrafficRoads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The view holds a corner of 10 x 10 blocks: the rest of the city only keeps its counts.
bool InView(const P3f& centre, float)
{
    return centre.x < 40000.0f && centre.y < 40000.0f;
}

const char* const s_Shop = "[SUITS]\nMeshVehicle=a.sg b.sg\nPedestrianMMeshW=m1 m2\nPedestrianFMeshW=f1\n"
                           "[PREPPY]\nMeshVehicle=c.sg\nPedestrianMMeshW=m3\n";

// One building a segment; the ones in view are marked visible for the street scenes.
struct Building
{
    float m_Position[3];
    float m_A[3];
    float m_B[3];
    bool m_Visible;
};
std::vector<Building>* s_Buildings = nullptr;

Building* Of(const entBase* e)
{
    return reinterpret_cast<Building*>(const_cast<entBase*>(e));
}

struct City
{
    explicit City(int32_t segments) : m_Camera(nullptr), m_Random(5)
    {
        simTrafficManager::ResetSettings();
        simTrafficManager::GetSettings().m_SimFactorDay = 0.145f;
        simTrafficManager::GetSettings().m_DemographyFactorDay = 0.34f;
        simGetTrafficHooks().m_IsSphereInView = &InView;
        const E_GCM_CameraParam kinds[4] = {GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET};
        m_Camera.SetParamTypes(kinds, 4);
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        int32_t cells = 1;
        while (2 * cells * (cells + 1) < segments)
            ++cells;
        vhTrafficNetwork::Grid(m_Net, cells, 4000.0f);
        for (vhTrafficRoad& road : m_Net.m_Roads)
        {
            road.m_Buildings.push_back(
                vhTrafficRoad::Building{road.m_A->m_Position + P3f(300.0f, 700.0f, 0.0f), {3, 0, 0, 0, 0, 0}});
            for (int32_t c = 2; c < 6; ++c)
                road.m_CultureUsers[c] = 0;
            const P3f a = road.m_A->m_Position;
            const P3f b = road.m_B->m_Position;
            const P3f mid = (a + b) * 0.5f;
            m_Buildings.push_back(
                {{mid.x + 300.0f, mid.y + 300.0f, 0.0f}, {a.x, a.y, 0.0f}, {b.x, b.y, 0.0f}, InView(mid, 0.0f)});
        }
        m_Manager = std::make_unique<simTrafficManager>();
        qkINI shop;
        shop.Parse(s_Shop, false);
        m_Manager->Init(shop, nullptr);
        m_Manager->GetBank().SetRandom(m_Random);
        // The road drawing marks the segments whose draw cell is in view.
        for (vhTrafficRoad& road : m_Net.m_Roads)
            m_Manager->AddSegment(&road)->SetInVisibleCell(
                InView((road.m_A->m_Position + road.m_B->m_Position) * 0.5f, 0.0f) ? 1 : 0);

        s_Buildings = &m_Buildings;
        sayStreetHooks& h = sayGetStreetHooks();
        h.m_GetVisibleBuildings = [](qkVector<entBase*>& out) {
            for (Building& b : *s_Buildings)
                if (b.m_Visible)
                    out.push_back(reinterpret_cast<entBase*>(&b));
        };
        h.m_GetPosition = [](const entBase* e, float* p) {
            for (int i = 0; i < 3; ++i)
                p[i] = Of(e)->m_Position[i];
            return true;
        };
        h.m_GetRoad = [](const entBase* e, sayStreetRoad& road) {
            for (int i = 0; i < 3; ++i)
                road.m_A[i] = Of(e)->m_A[i], road.m_B[i] = Of(e)->m_B[i];
            road.m_Length = 4000.0f;
            road.m_Pavement = true;
            return true;
        };
        h.m_GetHousing = [](const entBase*, sayHousingState& state) {
            // AllAm housings between the two satisfaction levels, with no culture around: the pair scene of
            // AllAm alone ("streetGangLord") plays.
            state.m_Culture = 2;
            state.m_Satisfaction = 40.0f;
            return true;
        };
        m_Casting.Load(&m_Engine, qkString(VH_DATA_DIR "/Saynete/_casting.ini"));
        m_Street.Load(qkString(VH_DATA_DIR "/Saynete/"));
        m_Street.SetCasting(&m_Casting, &m_Engine);
        m_Street.SetRandom(m_Random);
        m_Street.CheckVisibility();
        // Until the view has filled and the crossroads without cars rest: the frames measured are the steady ones.
        for (int i = 0; i < 400; ++i)
            Frame(0.05f);
    }
    ~City()
    {
        m_Street.Reset();
        m_Manager.reset();
        simGetTrafficHooks().m_IsSphereInView = nullptr;
        sayStreetHooks& h = sayGetStreetHooks();
        h.m_GetVisibleBuildings = nullptr;
        h.m_GetPosition = nullptr;
        h.m_GetRoad = nullptr;
        h.m_GetHousing = nullptr;
        simTrafficManager::ResetSettings();
    }
    void Frame(float dt)
    {
        m_Manager->Process(dt);
        m_Street.Update(dt);
    }
    uint32_t Objects() const
    {
        uint32_t n = 0;
        for (simTrafficRoadSegment* s : m_Manager->GetSegments())
            n += s->CountCars() + s->GetPavement(0).GetPedestrianCount() + s->GetPavement(1).GetPedestrianCount();
        return n;
    }

    genCameraModule m_Camera;
    qkRandom m_Random;
    vhTrafficNetwork m_Net;
    std::vector<Building> m_Buildings;
    std::unique_ptr<simTrafficManager> m_Manager;
    sgGraphEngine m_Engine;
    sayCastingManager m_Casting;
    sayBuildingManager m_Street;
};

void BM_StreetFrame(benchmark::State& state)
{
    City city(int32_t(state.range(0)));
    // Argument 1: the walk over every segment, which the list of segments in view replaced.
    city.m_Manager->SetWalkEverySegment(state.range(1) != 0);
    for (auto _ : state)
        city.Frame(0.05f);
    state.counters["segments"] = double(city.m_Manager->GetSegments().size());
    state.counters["objects"] = double(city.Objects());
    state.counters["spots"] = double(city.m_Street.GetSpots().size());
    state.counters["scenes"] = double(city.m_Street.GetSayneteCount());
    state.counters["crossroads"] = double(city.m_Manager->GetCrossroads().size());
    state.counters["resting"] = double(city.m_Manager->CountResting());
}

// The peer: as many positions as the traffic moves, each advanced along its segment and wrapped at its end.
void BM_PlainAdvanceLoop(benchmark::State& state)
{
    City city(int32_t(state.range(0)));
    const uint32_t objects = city.Objects();
    const uint32_t segments = uint32_t(city.m_Manager->GetSegments().size());
    std::vector<float> positions(objects);
    std::vector<uint32_t> segmentOf(objects);
    std::vector<P3f> out(objects);
    for (uint32_t i = 0; i < objects; ++i)
    {
        positions[i] = float(i % 40) * 100.0f;
        segmentOf[i] = i % segments;
    }
    const std::vector<vhTrafficRoad*> roads = [&] {
        std::vector<vhTrafficRoad*> list;
        for (vhTrafficRoad& road : city.m_Net.m_Roads)
            list.push_back(&road);
        return list;
    }();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < objects; ++i)
        {
            float& p = positions[i];
            p += 70.0f;
            if (p > 4000.0f)
                p -= 4000.0f;
            const vhTrafficRoad& road = *roads[segmentOf[i]];
            const P3f a = road.m_A->m_Position;
            const P3f b = road.m_B->m_Position;
            out[i] = a + (b - a) * (p / 4000.0f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["objects"] = double(objects);
}

BENCHMARK(BM_StreetFrame)
    ->Args({2500, 0})
    ->Args({25000, 0})
    ->Args({2500, 1})
    ->Args({25000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAdvanceLoop)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
