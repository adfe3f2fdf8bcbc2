// bench_profiler: the cost of one profiler scope while the profiler is off and while it records.
#include "qkProbase.h"
#include "qkProbaseIterator.h"
#include "qkProbaseScope.h"

#include <benchmark/benchmark.h>

namespace {

const char kOuter[] = "Bench::Outer()";
const char kInner[] = "Bench::Inner()";

// While off a scope is one test of the recording flag on entry and one on exit.
void BM_ScopeOff(benchmark::State& state)
{
    qkProbase::End();
    for (auto _ : state)
    {
        qkPROBASE_SCOPE(kOuter);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScopeOff);

// While recording, with the node already made: a label comparison, two time-stamp reads and the sums.
void BM_ScopeOn(benchmark::State& state)
{
    qkProbase::DeleteIterator(qkProbase::CreateIterator());
    qkProbase::Begin();
    for (auto _ : state)
    {
        qkPROBASE_SCOPE(kOuter);
        benchmark::ClobberMemory();
    }
    qkProbase::End();
}
BENCHMARK(BM_ScopeOn);

// A scope inside another, both recording: the child is found among the parent's children.
void BM_NestedScopeOn(benchmark::State& state)
{
    qkProbase::DeleteIterator(qkProbase::CreateIterator());
    qkProbase::Begin();
    qkPROBASE_SCOPE(kOuter);
    for (auto _ : state)
    {
        qkPROBASE_SCOPE(kInner);
        benchmark::ClobberMemory();
    }
    qkProbase::End();
}
BENCHMARK(BM_NestedScopeOn);

} // namespace

BENCHMARK_MAIN();
