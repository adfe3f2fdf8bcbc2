// The arrival index's benchmark: towns of 1,250 and 12,500 houses of eight places (10,000 and 100,000 citizens)
// filled one arrival at a time, the index made anew every 60 arrivals as a step of the city makes it; against the
// peer, the plain best-house search over every house on every arrival, the answers of which the index gives.
#include "simArrivalIndex.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kCapacity = 8;
constexpr uint32_t kArrivalsPerStep = 60;

// A house: its residents and its attraction for each culture, which falls as it fills.
struct BenchHouse
{
    qkVector<simCitoyen*> m_Residents;
    float m_Attraction[6] = {};
};

BenchHouse* Of(const entBase* e)
{
    return reinterpret_cast<BenchHouse*>(const_cast<entBase*>(e));
}

// The town: houses of few attraction values (many ties), some refusing a culture.
struct BenchTown
{
    std::vector<BenchHouse> m_Houses;
    qkVector<entBase*> m_List;
    std::vector<std::unique_ptr<simCitoyen>> m_Citizens;

    explicit BenchTown(size_t houses) : m_Houses(houses)
    {
        for (size_t h = 0; h < houses; ++h)
        {
            for (int32_t c = 0; c < 6; ++c)
                m_Houses[h].m_Attraction[c] = float((h * 7919 + size_t(c) * 31) % 97);
            m_List.push_back(reinterpret_cast<entBase*>(&m_Houses[h]));
        }
        simCitizenHooks& hooks = simGetCitizenHooks();
        hooks.m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* { return &Of(e)->m_Residents; };
        hooks.m_GetHouseCapacity = [](const entBase*, int32_t) { return kCapacity; };
        hooks.m_HouseHasRoomFor = [](const entBase* e, int32_t culture) {
            return Of(e)->m_Residents.size() < size_t(kCapacity) && Of(e)->m_Attraction[culture] > 3.0f;
        };
        hooks.m_IsAGoodCandidate = [](entBase*, simCitoyen*, float) { return true; };
        hooks.m_GetHomeAttractiveness = [](const entBase* e, int32_t culture) { return Of(e)->m_Attraction[culture]; };
    }
    ~BenchTown()
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        hooks.m_GetResidents = nullptr;
        hooks.m_GetHouseCapacity = nullptr;
        hooks.m_HouseHasRoomFor = nullptr;
        hooks.m_IsAGoodCandidate = nullptr;
        hooks.m_GetHomeAttractiveness = nullptr;
    }
    // The newcomer comes in: the house's attraction falls for every culture.
    void Arrive(entBase* house, simCitoyen* citizen)
    {
        BenchHouse& h = *Of(house);
        h.m_Residents.push_back(citizen);
        for (float& attraction : h.m_Attraction)
            attraction -= 1.5f;
    }
};

// Args: houses; arrivals timed (the peer times fewer: it tests every house on every arrival).
void Fill(benchmark::State& state, bool indexed)
{
    const uint32_t arrivals = uint32_t(state.range(1));
    uint32_t housed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchTown town(size_t(state.range(0)));
        state.ResumeTiming();
        std::unique_ptr<simArrivalIndex> index;
        housed = 0;
        for (uint32_t i = 0; i < arrivals; ++i)
        {
            if (indexed && i % kArrivalsPerStep == 0)
            {
                if (index != nullptr)
                    index->Settle();
                index = std::make_unique<simArrivalIndex>(town.m_List);
            }
            town.m_Citizens.push_back(std::make_unique<simCitoyen>(int32_t(i % 6)));
            simCitoyen* citizen = town.m_Citizens.back().get();
            float best = -std::numeric_limits<float>::max();
            entBase* house =
                indexed ? index->Find(citizen, best, housed) : simArrivalIndex::Scan(town.m_List, citizen, -1, best);
            if (house != nullptr)
            {
                town.Arrive(house, citizen);
                ++housed;
            }
        }
        if (index != nullptr)
            index->Settle();
        state.PauseTiming();
        town.m_Citizens.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * arrivals);
    state.counters["housed"] = double(housed);
}

void BM_ArrivalIndexFill(benchmark::State& state)
{
    Fill(state, true);
}

// The peer: the plain search on every arrival.
void BM_ArrivalPlainScan(benchmark::State& state)
{
    Fill(state, false);
}

} // namespace

BENCHMARK(BM_ArrivalIndexFill)->Args({1250, 10000})->Args({12500, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrivalPlainScan)->Args({1250, 10000})->Args({12500, 10000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
