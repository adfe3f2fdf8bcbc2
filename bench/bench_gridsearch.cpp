// The property grid's search over 10,000 properties: "Show Only Matching" refilling the rows through the name
// pattern, and Find Next walking the rows to the next match, against the same pattern matched over the same
// paths in a plain loop.
#include "qkFileSystem.h"
#include "qkString.h"
#include "qpIteratorMaster.h"
#include "qpPropertySet.h"
#include "qxtpPropertyGrid.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t s_Groups = 100;
constexpr uint32_t s_Items = 100;

// An object of 10,000 integer values in 100 folders of 100.
struct Grouped : qpIteratorMaster
{
    std::vector<int32_t> m_Values;
};

class GroupedSet : public qpPropertySet<Grouped>
{
public:
    GroupedSet(Grouped& object, std::vector<qkString>& paths)
    {
        EnsureRoot();
        object.m_Values.assign(s_Groups * s_Items, 0);
        char name[48];
        for (uint32_t group = 0; group < s_Groups; ++group)
            for (uint32_t item = 0; item < s_Items; ++item)
            {
                std::snprintf(name, sizeof(name), "Group%03u/Item%03u", group, item);
                AddProperty(name, &object.m_Values[group * s_Items + item]);
                paths.emplace_back(name);
            }
    }
};

// A grid showing the object, every folder expanded.
struct Shown
{
    Shown()
    {
        grid.Create({0, 0, 400, 778}, 1);
        for (uint32_t group = 0; group < s_Groups; ++group)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "Group%03u", group);
            grid.GetExpandedCategories().push_back(qkString(name));
        }
        qpVariableIterator it(set.GetIterator(&object));
        it.Reset();
        grid.SetObject(it, false);
    }

    std::vector<qkString> paths;
    Grouped object;
    GroupedSet set{object, paths};
    qxtpPropertyGrid grid;
};

// The 100 items numbered 42 match; the refill keeps them and their folders.
void BM_ShowOnlyMatching10000(benchmark::State& state)
{
    Shown shown;
    shown.grid.GetNameFilter().SetName(qkString("Item042"));
    shown.grid.GetNameFilter().SetEnabled(true);
    for (auto _ : state)
        shown.grid.RefillFiltered();
    benchmark::DoNotOptimize(shown.grid.GetRowCount());
}
BENCHMARK(BM_ShowOnlyMatching10000)->Unit(benchmark::kMillisecond);

// The 100 items numbered 50 match: one lap of 100 finds walks every row once, wrapping at the end.
void BM_FindNextLap10000(benchmark::State& state)
{
    Shown shown;
    shown.grid.GetNameFilter().SetName(qkString("Item050"));
    int64_t found = 0;
    for (auto _ : state)
        for (uint32_t find = 0; find < s_Groups; ++find)
            found += shown.grid.OnFindNext() ? 1 : 0;
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindNextLap10000)->Unit(benchmark::kMicrosecond);

// The peer: the name filter's own pattern ("*/" + name + "*") matched over the 10,000 paths in a loop.
void BM_MatchSpecLoop10000(benchmark::State& state)
{
    std::vector<qkString> paths;
    Grouped object;
    GroupedSet set(object, paths);
    const qkString pattern("*/Item042*");
    for (auto _ : state)
    {
        uint32_t matches = 0;
        for (const qkString& path : paths)
            matches += qkMatchSpec(path, pattern) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MatchSpecLoop10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
