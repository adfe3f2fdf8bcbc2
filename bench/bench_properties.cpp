// Benchmark of the property sets: a property found by path in a set of 500 (walking the tree, and through
// the find map) and a full variable-iterator walk, each reading the value, beside direct member access.
#include "qkString.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpTypedVariable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int s_Groups = 50;
constexpr int s_PerGroup = 10;
constexpr int s_Count = s_Groups * s_PerGroup;

// The object: 500 values, published in 50 folders of 10.
struct Big : public qpIteratorMaster
{
    // Build() publishes the address of each element of this array, so the sets refer to the one
    // Fixture object, and FindAll and BM_IteratorWalk pass that same object when they ask for a
    // variable.
    int32_t m_Values[s_Count];
};

struct Fixture
{
    qpPropertySet<Big>* m_Set = nullptr;
    qpPropertySet<Big>* m_Mapped = nullptr;
    std::vector<std::string> m_Paths;
    Big m_Object;

    Fixture()
    {
        // The manager has to be running with its value types registered before Build(), which
        // registers each set through qpPropertyManager::Get().
        qpPropertyManager::Start(true)->RegisterValueTypes();
        for (int i = 0; i < s_Count; ++i)
            m_Object.m_Values[i] = i;
        // Two sets with the same content: only the second gets a find map, so the two path
        // benchmarks differ in the lookup alone.
        m_Set = Build();
        m_Mapped = Build();
        m_Mapped->BuildFindMap();
        // Looked up in a scattered order, as a grid or a script asks.
        for (int i = 0; i < s_Count; ++i)
        {
            // 7919 shares no factor with 500, so each index comes up exactly once: i = 1 gives
            // 419, "Group41/Value9", and i = 2 gives 338, "Group33/Value8".
            const int k = (i * 7919) % s_Count;
            char path[64];
            std::snprintf(path, sizeof(path), "Group%02d/Value%d", k / s_PerGroup, k % s_PerGroup);
            m_Paths.push_back(path);
        }
    }

    qpPropertySet<Big>* Build()
    {
        auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<Big>);
        set->EnsureRoot();
        for (int i = 0; i < s_Count; ++i)
        {
            char path[64];
            // The format must stay the same as that of m_Paths, because FindAll uses what
            // FindProperty returns without a null test.
            std::snprintf(path, sizeof(path), "Group%02d/Value%d", i / s_PerGroup, i % s_PerGroup);
            set->AddProperty(path, &m_Object.m_Values[i]);
        }
        qpPropertyManager::Get()->RegisterClass(set);
        return set;
    }
};

Fixture& Get()
{
    static Fixture s_Fixture;
    return s_Fixture;
}

// The cast is unchecked and holds because Build() adds int32_t values only.
int32_t Read(qpVariable* variable)
{
    return *static_cast<qpTypedVariable<int32_t>*>(variable)->GetValuePtr();
}

// Whatever the order, a pass adds up 0 to 499, which is 124,750. The item count turns the time
// into a rate per property.
void FindAll(benchmark::State& state, qpPropertySet<Big>* set)
{
    Fixture& f = Get();
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (const std::string& path : f.m_Paths)
            sum += Read(set->FindProperty(path.c_str())->GetVariable(&f.m_Object));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Count);
}

void BM_FindByPathWalk(benchmark::State& state)
{
    FindAll(state, Get().m_Set);
}

void BM_FindByPathFindMap(benchmark::State& state)
{
    FindAll(state, Get().m_Mapped);
}

void BM_IteratorWalk(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state)
    {
        int64_t sum = 0;
        qpVariableIterator group;
        group.Set(f.m_Set->GetIterator(&f.m_Object), nullptr, 2);
        do
        {
            // The descent is made on a copy, so that group keeps its place among the folders.
            qpVariableIterator leaf(group);
            // In a do-while, continue jumps to the condition, so a folder without sons is still
            // stepped past.
            if (!leaf.MoveToFirstSon())
                continue;
            do
                sum += Read(leaf.GetVariable());
            while (leaf.MoveToNextSibling());
        } while (group.MoveToNextSibling());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Count);
}

// The peer: the same 500 values read straight from the object's members.
void BM_DirectMemberAccess(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (int i = 0; i < s_Count; ++i)
        {
            // The index is worked out inside the timed loop, so its multiplication and remainder
            // are part of the figure.
            const int k = (i * 7919) % s_Count;
            benchmark::DoNotOptimize(f.m_Object.m_Values[k]);
            sum += f.m_Object.m_Values[k];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Count);
}

BENCHMARK(BM_FindByPathWalk);
BENCHMARK(BM_FindByPathFindMap);
BENCHMARK(BM_IteratorWalk);
BENCHMARK(BM_DirectMemberAccess);

} // namespace

BENCHMARK_MAIN();
