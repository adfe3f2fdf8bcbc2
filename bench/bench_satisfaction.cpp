// Benchmarks of a citizen's satisfaction formula over the M city's citizens, worked out three ways: by a script
// made of the formula functions, by the native formula routine, and written directly in C++ against the same
// layers and demands (the peer). Each pass also counts the citizens whose script or direct value differs from the
// native one by more than 0.001.
#include "benchCityWorld.h"
#include "cSimParameters.h"
#include "genFuncScript.h"
#include "genScriptFunction.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCultureFormulaLink.h"
#include "simCultureFormulas.h"
#include "simMapManagerModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The residence needs as the least of six clamped margins, the work margin, and their least, clamped.
const char kScript[] = R"(f32 SatisNeedBench(f32 supply, f32 demand)
{
    f32 s = supply;
    if (s < 1.0)
    {
        s = 0.0;
    }
    return _max(0.0, _min(100.0, s + 100.0 - demand));
}

f32 SatisfactionBench()
{
    s32 c = GetCitoyenCultureID();
    LinkCitoyenHouse();
    f32 work = Citoyen_GetHasJob() + 100.0 - Compute_Exigence_Job(c);
    f32 r = SatisNeedBench(GetHealth(), Compute_Exigence_Health(c));
    r = _min(r, SatisNeedBench(GetSafety(), Compute_Exigence_Safety(c)));
    r = _min(r, SatisNeedBench(GetEducation(), Compute_Exigence_Education(c)));
    r = _min(r, SatisNeedBench(GetProcurement(), Compute_Exigence_Procurement(c)));
    r = _min(r, SatisNeedBench(GetLand(), Compute_Exigence_Land(c)));
    r = _min(r, SatisNeedBench(GetLuxury(), Compute_Exigence_Entertainment(c)));
    f32 s = _min(r, work);
    return _min(_max(0.0, _min(100.0, s)), s);
}
)";

class SatisfactionCity : public benchCityWorld
{
public:
    SatisfactionCity() : benchCityWorld("bench_satisfaction", true)
    {
        if (!IsStarted() || !Fill("M"))
            return;
        qscRuntime& runtime = qscInit();
        runtime.m_Compiler.CompileText("c:\\scripts\\satisbench.scp", kScript, uint32_t(std::strlen(kScript)));
        // The script function is looked up among the scripts, not among the program's own formula routines.
        genScriptFunction::SetCodePure(false);
        m_Script = genFuncScript::FindFunction("SatisfactionBench", 0);
        genScriptFunction::SetCodePure(true);
        if (const simCitoyenManager* citizens = simCitoyenManager::Get())
            m_List.assign(citizens->GetCitizenList().begin(), citizens->GetCitizenList().end());
        m_Ok = m_Script.IsBound() && !m_List.empty();
    }

    genScriptFunction m_Script;
    std::vector<simCitoyen*> m_List;
    bool m_Ok = false;
};

SatisfactionCity& City()
{
    static SatisfactionCity* s_City = new SatisfactionCity();
    return *s_City;
}

float Clamp(float value)
{
    return std::isnan(value) ? 0.0f : std::min(std::max(value, 0.0f), 100.0f);
}

// The peer: the same formula read straight from the map layers and the demand tables.
float DirectSatisfaction(simCitoyen& citizen)
{
    const int32_t culture = citizen.GetCulture();
    if (citizen.GetHome() != nullptr)
        simGetCitizenHooks().m_SetAsCurrentSubject(citizen.GetHome());
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const cSimParameters* parameters = cSimParameters::Get();
    const float factor =
        parameters != nullptr && std::isfinite(parameters->m_CoefLayer) ? parameters->m_CoefLayer : 1.0f;
    const struct
    {
        int32_t m_Layer;
        int32_t m_Need;
    } needs[] = {{5, simNEED_HEALTH},      {1, simNEED_SAFETY}, {3, simNEED_EDUCATION},
                 {6, simNEED_PROCUREMENT}, {0, simNEED_LAND},   {4, simNEED_ENTERTAINMENT}};
    float residence = 100.0f;
    for (const auto& need : needs)
    {
        float supply = maps != nullptr ? maps->GetValueAtQueryCell(need.m_Layer) * factor : 0.0f;
        if (supply < 1.0f)
            supply = 0.0f;
        residence =
            std::min(residence, Clamp(supply + 100.0f - simCultureFormulaLink::ComputeDemand(culture, need.m_Need)));
    }
    const float job = citizen.HasJob() ? citizen.GetPlaceValue(simSLOT_JOB) : 0.0f;
    const float work = job + 100.0f - simCultureFormulaLink::ComputeDemand(culture, simNEED_JOB);
    const float s = std::min(residence, work);
    return std::min(Clamp(s), s);
}

float Native(simCitoyen&)
{
    return ComputeCitoyenSatisfaction();
}

float Script(simCitoyen&)
{
    return City().m_Script.CallF32();
}

template <float (*Formula)(simCitoyen&)> void Run(benchmark::State& state)
{
    SatisfactionCity& city = City();
    if (!city.m_Ok)
    {
        state.SkipWithError("the M city or the script formula could not be made");
        return;
    }
    int64_t differences = 0;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (simCitoyen* citizen : city.m_List)
        {
            simCultureFormulaLink::SetCurrentCitizen(citizen);
            const float value = Formula(*citizen);
            sum += value;
            if (Formula != Native)
            {
                const float native = ComputeCitoyenSatisfaction();
                differences += std::fabs(native - value) > 0.001f ? 1 : 0;
            }
        }
        simCultureFormulaLink::SetCurrentCitizen(nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(city.m_List.size()));
    state.counters["citizens"] = double(city.m_List.size());
    state.counters["differing"] = double(differences) / double(std::max<int64_t>(state.iterations(), 1));
}

void BM_SatisfactionByScript(benchmark::State& state)
{
    Run<Script>(state);
}
void BM_SatisfactionNative(benchmark::State& state)
{
    Run<Native>(state);
}
void BM_SatisfactionDirect(benchmark::State& state)
{
    Run<DirectSatisfaction>(state);
}

} // namespace

BENCHMARK(BM_SatisfactionByScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatisfactionNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SatisfactionDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
