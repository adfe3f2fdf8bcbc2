// bench_pavement: one pavement tick with 300 walking pedestrians among street furniture, stopped pedestrians and
// a street scene spot, against a plain loop that advances as many records along the pavement and hands each
// one's transform to an array.
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficRoadSegment.h"
#include "vhTrafficRoads.h"

#include <benchmark/benchmark.h>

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
}
BENCHMARK(BM_PavementTick)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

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

} // namespace

BENCHMARK_MAIN();
