// Benchmarks of the media report requests' periodic evaluation (one whole cycle of its thirteen steps, the
// satisfaction, transport, hotel, congratulation and zoning checks among them) and of its satisfaction check alone,
// in towns of 1,250 and 12,500 houses of six cultures, against the peer: one plain pass over the same houses
// reading what the satisfaction check reads (culture, fire, the six needs' demands).
#include "qkINI.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simTourismHooks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// A house of the town: its culture, level, residents (counted only), demand per need and whether it burns.
struct BenchHouse
{
    uint32_t m_Id = 0;
    int32_t m_Culture = 0;
    int32_t m_Level = 0;
    int32_t m_Residents = 0;
    float m_Demand[8] = {};
    bool m_OnFire = false;
};

struct BenchTown;
BenchTown* s_Town = nullptr;
const BenchHouse* s_Subject = nullptr;

BenchHouse* Of(const entBase* e)
{
    return reinterpret_cast<BenchHouse*>(const_cast<entBase*>(e));
}

struct BenchTown
{
    explicit BenchTown(int64_t houses)
    {
        s_Town = this;
        Hooks();
        for (int64_t i = 0; i < houses; ++i)
        {
            m_Store.emplace_back();
            BenchHouse& h = m_Store.back();
            h.m_Id = uint32_t(m_Store.size());
            h.m_Culture = int32_t(i % 6);
            h.m_Level = int32_t(i % 3);
            h.m_Residents = int32_t(i % 9);
            for (int32_t n = 0; n < 8; ++n)
                h.m_Demand[n] = float((i * 7 + n * 13) % 100);
            h.m_OnFire = i % 97 == 0;
            m_Houses.push_back(reinterpret_cast<entBase*>(&h));
        }
        for (int32_t s = 0; s < 400; ++s)
        {
            simRoadSegmentFacts segment;
            segment.m_Load = float(s % 10) / 10.0f;
            segment.m_Level = s % 4;
            segment.m_PoorTraffic = float(s % 50);
            segment.m_TotalTraffic = float(s % 50 + 10);
            m_Segments.push_back(segment);
        }
        // Every key the requests name is in the list: a request the check makes reaches the queue.
        m_Reports = std::make_unique<simMediaReportManager>(nullptr);
        std::string text;
        for (const char* key : {"MR_NO_SATISFY_@A_PROCUREMENT", "MR_NO_SATISFY_@A_HEALTH", "MR_NO_SATISFY_@A_SAFETY",
                                "MR_NO_SATISFY_@A_EDUCATION", "MR_NO_SATISFY_@A_LAND", "MR_NO_SATISFY_@A_LUXURY",
                                "MR_SATISFY_@A", "MR_UPGRADE_ROAD", "MR_BUILD_BUS", "MR_BUILD_TAXI", "MR_BUILD_SUBWAY",
                                "MR_DO_ZONING", "MR_DENSE_HOUSE", "MR_BUILD_HOMES"})
            text += std::string("[") + key + "]\nVideoName=" + key + "\nPriority=10\n";
        qkINI ini;
        ini.Parse(text.c_str(), true);
        m_Reports->LoadKinds(ini);
        m_Reports->GetRequests()->Init();
    }
    ~BenchTown()
    {
        m_Reports.reset();
        s_Town = nullptr;
        s_Subject = nullptr;
    }

    simMediaReportRequest& Requests() { return *m_Reports->GetRequests(); }

    static void Hooks()
    {
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetEntityId = [](const entBase* e) { return Of(e)->m_Id; };
        h.m_GetHousings = []() -> const qkVector<entBase*>* { return &s_Town->m_Houses; };
        h.m_GetHouseCulture = [](const entBase* e) { return Of(e)->m_Culture; };
        h.m_GetHouseLevel = [](const entBase* e) { return Of(e)->m_Level; };
        h.m_GetHouseCapacity = [](const entBase*, int32_t) { return 8; };
        h.m_SetAsCurrentSubject = [](entBase* e) { s_Subject = Of(e); };
        simTourismHooks& t = simGetTourismHooks();
        t.m_IsOnFire = [](const entBase* e) { return Of(e)->m_OnFire; };
        t.m_GetPosition = [](const entBase* e, float& x, float& y, float& z) {
            x = float(Of(e)->m_Id);
            y = 0.0f;
            z = 0.0f;
            return true;
        };
        t.m_ListRoadSegments = [](qkVector<simRoadSegmentFacts>& out) {
            for (const simRoadSegmentFacts& s : s_Town->m_Segments)
                out.push_back(s);
        };
        simCultureFormulaHooks& f = simGetCultureFormulaHooks();
        f.m_GetDemand = [](int32_t, int32_t need) {
            return s_Subject != nullptr && need >= 0 && need < 8 ? s_Subject->m_Demand[need] : 0.0f;
        };
        f.m_GetCellTableValue = [] { return 0.0f; };
        f.m_GetBuildingLandValue = [] { return 0.0f; };
        f.m_GetCapFactor = [] { return 1.0f; };
    }

    simCity m_City;
    std::deque<BenchHouse> m_Store;
    qkVector<entBase*> m_Houses;
    std::vector<simRoadSegmentFacts> m_Segments;
    std::unique_ptr<simMediaReportManager> m_Reports;
};

// One whole cycle: thirteen calls a step apart, each running its step's check.
void BM_PeriodicEvaluationCycle(benchmark::State& state)
{
    BenchTown town(state.range(0));
    simMediaReportRequest& requests = town.Requests();
    for (auto _ : state)
        for (int32_t step = 0; step < 13; ++step)
        {
            // The step runs once more than the delay has passed since the last.
            town.m_City.m_StepClock += requests.m_LastCallDelay + 1;
            requests.Process();
        }
    state.counters["queued"] = double(town.m_Reports->GetQueue().size());
}

void BM_CheckSatisfaction(benchmark::State& state)
{
    BenchTown town(state.range(0));
    simMediaReportRequest& requests = town.Requests();
    for (auto _ : state)
    {
        town.m_City.m_StepClock += 1000;
        requests.CheckSatisfaction();
    }
}

// The peer: one plain pass over the houses reading a culture, the fire flag and six demands through the hooks.
void BM_PeerPassOverHouses(benchmark::State& state)
{
    BenchTown town(state.range(0));
    for (auto _ : state)
    {
        float least = 200.0f;
        simCitizenHooks& h = simGetCitizenHooks();
        for (entBase* house : town.m_Houses)
        {
            const int32_t c = h.m_GetHouseCulture(house);
            if (simGetTourismHooks().m_IsOnFire(house))
                continue;
            h.m_SetAsCurrentSubject(house);
            for (int32_t need = 0; need < 6; ++need)
                least = std::min(least, 100.0f - simGetCultureFormulaHooks().m_GetDemand(c, need));
        }
        benchmark::DoNotOptimize(least);
    }
}

} // namespace

BENCHMARK(BM_PeriodicEvaluationCycle)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckSatisfaction)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPassOverHouses)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
