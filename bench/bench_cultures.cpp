// Benchmarks of the culture manager: 10^6 calls of a satisfaction formula through the script binding against the
// same formula as plain native code, and one arrival attempt over 1,250 and 12,500 houses (aim: at most 1 ms)
// against the peer, a plain pass over the houses reading what the search reads.
#include "genFuncScript.h"
#include "qscRuntime.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simCultureState.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char kFormula[] = "f32 SatisfactionBench()\n{\n    f32 a = 55.0;\n    return a * 0.5 + 12.0;\n}\n";

float NativeFormula(int32_t)
{
    volatile float a = 55.0f;
    return a * 0.5f + 12.0f;
}

genScriptFunction BoundFormula()
{
    qscRuntime& runtime = qscInit();
    if (runtime.m_Functions.FindFunctionByTypeNames("SatisfactionBench", qkVString()) < 0)
        runtime.m_Compiler.CompileText("c:\\scripts\\bench.scp", kFormula, uint32_t(std::strlen(kFormula)));
    return genFuncScript::FindFunction("SatisfactionBench", 0);
}

void BM_FormulaThroughScript(benchmark::State& state)
{
    const genScriptFunction formula = BoundFormula();
    if (!formula.IsBound())
    {
        state.SkipWithError("the formula did not bind");
        return;
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < 1000000; ++i)
            sum += formula.CallF32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

// The peer: the same formula as native code, called through a function pointer as the code-pure switch does.
void BM_FormulaNative(benchmark::State& state)
{
    float (*volatile native)(int32_t) = NativeFormula;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < 1000000; ++i)
            sum += native(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

// Houses of varied attraction reached through the citizen hooks; none satisfies the town, so no citizen moves in
// and every attempt sees the same town.
struct BenchHouse
{
    float m_Attraction[6] = {};
    bool m_Room = true;
};

std::vector<BenchHouse> s_Houses;
qkVector<entBase*> s_HouseList;

BenchHouse* Of(const entBase* e)
{
    return reinterpret_cast<BenchHouse*>(const_cast<entBase*>(e));
}

void MakeTown(int64_t count)
{
    s_Houses.assign(size_t(count), BenchHouse());
    s_HouseList.clear();
    for (size_t i = 0; i < s_Houses.size(); ++i)
    {
        for (int c = 0; c < 6; ++c)
            s_Houses[i].m_Attraction[c] = float((i * 37 + size_t(c) * 11) % 100) * 0.3f;
        s_Houses[i].m_Room = i % 3 != 0;
        s_HouseList.push_back(reinterpret_cast<entBase*>(&s_Houses[i]));
    }
    simCitizenHooks& h = simGetCitizenHooks();
    h.m_GetHousings = []() -> const qkVector<entBase*>* { return &s_HouseList; };
    h.m_HouseHasRoomFor = [](const entBase* e, int32_t) { return Of(e)->m_Room; };
    h.m_GetOwnerPlayer = [](const entBase*) { return 0; };
    h.m_IsAGoodCandidate = [](entBase*, simCitoyen*, float) { return true; };
    h.m_GetHomeAttractiveness = [](const entBase* e, int32_t c) { return Of(e)->m_Attraction[c]; };
}

void BM_ImmigrationAttempt(benchmark::State& state)
{
    MakeTown(state.range(0));
    simCitoyenManager citizens;
    simCultureManager cultures;
    simCultureInfo info;
    info.index = 2;
    simCultureState culture(&info);
    for (auto _ : state)
        benchmark::DoNotOptimize(culture.TryImmigration());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: one pass over the house list reading each house's room and attraction through the same hooks.
void BM_PlainPassOverHouses(benchmark::State& state)
{
    MakeTown(state.range(0));
    simCitizenHooks& h = simGetCitizenHooks();
    for (auto _ : state)
    {
        float best = -1000.0f;
        for (entBase* house : *h.m_GetHousings())
            if (h.m_HouseHasRoomFor(house, 2) && h.m_GetHomeAttractiveness(house, 2) > best)
                best = h.m_GetHomeAttractiveness(house, 2);
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FormulaThroughScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmigrationAttempt)->Arg(1250)->Arg(12500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassOverHouses)->Arg(1250)->Arg(12500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
