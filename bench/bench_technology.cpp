// Benchmarks of the technology tree: the construction panel's availability refresh of 300 prototypes over 20,000
// entities (aim: under 1 ms), with CountBuildings walking the entities against a per-prototype count kept as
// entities are added and removed.
#include "qkString.h"
#include "simArbreTechnoModule.h"
#include "simConstructionConditions.h"
#include "simRuleHooks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kPrototypes = 300;
constexpr int32_t kEntities = 20000;

// The stand-in world: each entity names its prototype by index; the prototypes by name.
struct World
{
    std::vector<int32_t> m_Entities;
    std::unordered_map<std::string, int32_t> m_Index;
    std::vector<int32_t> m_Counts;
    std::vector<simConstructionConditions> m_Conditions;

    World()
    {
        m_Counts.assign(kPrototypes, 0);
        for (int32_t p = 0; p < kPrototypes; ++p)
        {
            const std::string name = "building" + std::to_string(p);
            m_Index.emplace(name, p);
            simConstructionConditions c;
            c.m_Name.Assign(("proto" + std::to_string(p)).c_str());
            c.m_Building1.Assign(name.c_str());
            c.m_NbBuilding1 = 1 + p % 90;
            c.m_Building2.Assign(("building" + std::to_string((p * 7) % kPrototypes)).c_str());
            c.m_NbBuilding2 = 1;
            m_Conditions.push_back(c);
        }
        // Entities are added one by one, and the kept count follows each addition.
        for (int32_t e = 0; e < kEntities; ++e)
        {
            const int32_t prototype = (e * 31) % kPrototypes;
            m_Entities.push_back(prototype);
            ++m_Counts[size_t(prototype)];
        }
    }
};

World& TheWorld()
{
    static World s_World;
    return s_World;
}

int32_t CountByWalking(const qkString& name)
{
    const World& world = TheWorld();
    const auto found = world.m_Index.find(name.c_str());
    if (found == world.m_Index.end())
        return -1;
    int32_t count = 0;
    for (int32_t prototype : world.m_Entities)
        count += prototype == found->second ? 1 : 0;
    return count;
}

int32_t CountKept(const qkString& name)
{
    const World& world = TheWorld();
    const auto found = world.m_Index.find(name.c_str());
    return found == world.m_Index.end() ? -1 : world.m_Counts[size_t(found->second)];
}

void Refresh(benchmark::State& state, int32_t (*count)(const qkString&))
{
    World& world = TheWorld();
    simGetRuleHooks().m_CountPrototypeEntities = count;
    simArbreTechnoModule tree(nullptr);
    int32_t available = 0;
    for (auto _ : state)
    {
        // Every prototype is evaluated again, as after the memory is cleared.
        tree.ClearUnlocked();
        for (const simConstructionConditions& c : world.m_Conditions)
            available += tree.CheckTechnology(c) ? 1 : 0;
    }
    benchmark::DoNotOptimize(available);
    state.counters["prototypes"] = kPrototypes;
    state.counters["entities"] = kEntities;
    simGetRuleHooks().m_CountPrototypeEntities = nullptr;
}

void BM_AvailabilityCountBuildingsWalking(benchmark::State& state)
{
    Refresh(state, CountByWalking);
}
BENCHMARK(BM_AvailabilityCountBuildingsWalking)->Unit(benchmark::kMicrosecond);

void BM_AvailabilityCountKeptPerPrototype(benchmark::State& state)
{
    Refresh(state, CountKept);
}
BENCHMARK(BM_AvailabilityCountKeptPerPrototype)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
