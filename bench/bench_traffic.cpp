// bench_traffic: the traffic tick with 100, 1,000 and 5,000 visible segments in the street and game views,
// against a plain loop that moves as many cars along their lanes behind the car in front and hands each one's
// transform to an array.
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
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

// The view holds everything; in the street view all but the road points themselves (the grid's corners), so
// that the lanes' entries lie outside it and the lanes take new cars there.
bool s_EndsOut = false;
bool InView(const P3f& centre, float)
{
    return !s_EndsOut || std::fmod(std::fabs(centre.x), 4000.0f) != 0.0f ||
           std::fmod(std::fabs(centre.y), 4000.0f) != 0.0f;
}

const char* const s_Shop = "[SUITS]\nMeshVehicle=a.sg b.sg\nPedestrianMMeshW=m1 m2\nPedestrianFMeshW=f1\n"
                           "[PREPPY]\nMeshVehicle=c.sg\nPedestrianMMeshW=m3\n"
                           "[ALLAM]\nMeshVehicle=d.sg\n[LOWLIFE]\nMeshVehicle=e.sg\n[FRINGE]\nMeshVehicle=f.sg\n"
                           "[BOBOS]\nMeshVehicle=g.sg\n";

// A grid network of about the segment count given, with users and buildings enough for about three cars and
// one pedestrian a segment, all in view, after 50 ticks of warm-up.
struct City
{
    City(int32_t segments, E_GCM_CameraParam type) : m_Camera(nullptr), m_Random(5)
    {
        simTrafficManager::ResetSettings();
        simTrafficManager::GetSettings().m_SimFactorDay = 0.145f;
        simTrafficManager::GetSettings().m_DemographyFactorDay = 0.34f;
        simGetTrafficHooks().m_IsSphereInView = &InView;
        s_EndsOut = type == GCM_CAMERA_STREET;
        m_Camera.SetCurrentCameraType(type);
        int32_t cells = 1;
        while (2 * cells * (cells + 1) < segments)
            ++cells;
        vhTrafficNetwork::Grid(m_Net, cells, 4000.0f);
        // Two cultures use the roads: 1 to 3 cars a segment by its lanes; one pedestrian a segment.
        for (vhTrafficRoad& road : m_Net.m_Roads)
        {
            road.m_Buildings.push_back(
                vhTrafficRoad::Building{road.m_A->m_Position + P3f(300.0f, 700.0f, 0.0f), {3, 0, 0, 0, 0, 0}});
            for (int32_t c = 2; c < 6; ++c)
                road.m_CultureUsers[c] = 0;
        }
        m_Manager = std::make_unique<simTrafficManager>();
        qkINI shop;
        shop.Parse(s_Shop, false);
        m_Manager->Init(shop, nullptr);
        m_Manager->GetBank().SetRandom(m_Random);
        for (vhTrafficRoad& road : m_Net.m_Roads)
            m_Manager->AddSegment(&road)->SetInVisibleCell(1);
        for (int i = 0; i < 50; ++i)
            m_Manager->Process(0.05f);
    }
    ~City()
    {
        m_Manager.reset();
        simGetTrafficHooks().m_IsSphereInView = nullptr;
        simTrafficManager::ResetSettings();
    }
    uint32_t Cars() const
    {
        uint32_t n = 0;
        for (const simTrafficRoadSegment* s : m_Manager->GetSegments())
            n += s->CountCars();
        return n;
    }
    uint32_t People()
    {
        uint32_t n = 0;
        for (simTrafficRoadSegment* s : m_Manager->GetSegments())
            n += s->GetPavement(0).GetPedestrianCount() + s->GetPavement(1).GetPedestrianCount();
        return n;
    }

    genCameraModule m_Camera;
    qkRandom m_Random;
    vhTrafficNetwork m_Net;
    std::unique_ptr<simTrafficManager> m_Manager;
};

void BM_TrafficTick(benchmark::State& state)
{
    City city(int32_t(state.range(0)), state.range(1) == 0 ? GCM_CAMERA_STREET : GCM_CAMERA_GAME);
    uint64_t cars = 0;
    for (auto _ : state)
    {
        city.m_Manager->Process(0.05f);
        cars += city.Cars();
    }
    state.counters["segments"] = double(city.m_Manager->GetSegments().size());
    state.counters["cars"] = double(city.Cars());
    state.counters["pedestrians"] = double(city.People());
    state.counters["cars_per_ms"] = benchmark::Counter(double(cars) / 1000.0, benchmark::Counter::kIsRate);
}

// The peer: as many cars on as many lanes, each moved by its step, held behind the car in front and its
// transform written to an array.
void BM_PlainCarLoop(benchmark::State& state)
{
    City city(int32_t(state.range(0)), GCM_CAMERA_STREET);
    const uint32_t cars = city.Cars();
    const uint32_t lanes = uint32_t(city.m_Manager->GetSegments().size()) * 2;
    std::vector<std::vector<float>> positions(lanes);
    for (uint32_t i = 0; i < cars; ++i)
        positions[i % lanes].push_back(float(i / lanes) * -600.0f + 4000.0f);
    std::vector<qmMatrix> out(cars);
    for (auto _ : state)
    {
        size_t k = 0;
        for (std::vector<float>& lane : positions)
        {
            float front = 1e30f;
            for (float& p : lane)
            {
                p += 70.0f;
                if (p > 4000.0f)
                    p -= 4000.0f;
                if (front - p < 500.0f)
                    p = front - 500.0f;
                front = p;
                out[k].SetAxes(P3f(1.0f, 0.0f, 0.0f), P3f(0.0f, -1.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f),
                               P3f(p, 150.0f, 0.0f));
                ++k;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cars"] = double(cars);
    state.counters["cars_per_ms"] =
        benchmark::Counter(double(cars) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TrafficTick)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCarLoop)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
