// bench_bank: 10,000 lookups by name in an engine bank (key made from the name, then the hash lookup), against a
// standard unordered_map of the same keys looked up by the same names made into keys the same way.
#include "qgBank.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Resource
{
    virtual ~Resource() = default;
    bool Load(const qkString&) { return true; }
    int m_Value = 1;
};

const std::vector<std::string>& Names()
{
    static std::vector<std::string> s_Names = [] {
        std::vector<std::string> names;
        char name[64];
        for (int i = 0; i < 500; ++i)
        {
            std::snprintf(name, sizeof(name), "data/meshes/Building_%03d_Part.msh", i);
            names.push_back(name);
        }
        return names;
    }();
    return s_Names;
}

void BM_BankLookup(benchmark::State& state)
{
    qgBank<Resource> bank;
    for (const std::string& name : Names())
        bank.Get(name.c_str());
    for (auto _ : state)
    {
        int sum = 0;
        for (int i = 0; i < 10000; ++i)
            sum += bank.Get(Names()[size_t(i) % Names().size()].c_str())->m_Value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BankLookup);

void BM_UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<std::string, boost::shared_ptr<Resource>> map;
    for (const std::string& name : Names())
        map[qgBank<Resource>::MakeKey(name.c_str())] = qkSHARED_NEW(qkMEM_CAT_DEFAULT, Resource);
    for (auto _ : state)
    {
        int sum = 0;
        for (int i = 0; i < 10000; ++i)
        {
            const boost::shared_ptr<Resource> found =
                map.find(qgBank<Resource>::MakeKey(Names()[size_t(i) % Names().size()].c_str()))->second;
            sum += found->m_Value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UnorderedMapLookup);

} // namespace

BENCHMARK_MAIN();
