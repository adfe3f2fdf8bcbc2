// Benchmark of the memory manager: allocation and release of random small sizes with many live blocks,
// through a pooled category and through the C library's malloc and free, on the same sequence.
#include "qkMem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t s_BenchCategory = 30;
constexpr uint32_t s_Steps = 100000;

// One precomputed workload: the sizes of the initial live blocks, then for every step the slot to replace
// and the size of its new block, so that both allocators run exactly the same requests.
struct Workload
{
    std::vector<uint32_t> m_InitialSizes;
    std::vector<uint32_t> m_Slots;
    std::vector<uint32_t> m_Sizes;

    explicit Workload(uint32_t live)
    {
        uint32_t state = 12345;
        auto next = [&state]() {
            state = state * 214013u + 2531011u;
            return (state >> 16) & 0x7FFF;
        };
        auto nextWide = [&next]() { return (uint32_t(next()) << 15) | next(); };
        m_InitialSizes.resize(live);
        for (uint32_t& size : m_InitialSizes)
            size = 16 + next() % 241;
        m_Slots.resize(s_Steps);
        m_Sizes.resize(s_Steps);
        for (uint32_t i = 0; i < s_Steps; ++i)
        {
            m_Slots[i] = nextWide() % live;
            m_Sizes[i] = 16 + next() % 241;
        }
    }
};

template <class AllocFn, class FreeFn>
void RunWorkload(benchmark::State& state, AllocFn alloc, FreeFn release)
{
    const Workload work(static_cast<uint32_t>(state.range(0)));
    std::vector<void*> blocks(work.m_InitialSizes.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = alloc(work.m_InitialSizes[i]);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < s_Steps; ++i)
        {
            void*& slot = blocks[work.m_Slots[i]];
            release(slot);
            slot = alloc(work.m_Sizes[i]);
            benchmark::DoNotOptimize(slot);
        }
    }
    for (void* block : blocks)
        release(block);
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Steps);
}

void BM_qkMemPooled(benchmark::State& state)
{
    qkMem* mem = qkMem::Get();
    mem->SetCategory(s_BenchCategory, "Bench", 0, 4096, 256);
    RunWorkload(
        state, [mem](uint32_t size) { return mem->Alloc(size, 1, s_BenchCategory, qkMEM_KIND_RAW, "bench", 1); },
        [mem](void* block) { mem->Free(block, qkMEM_KIND_RAW, "bench", 2); });
}

void BM_GlibcMalloc(benchmark::State& state)
{
    RunWorkload(
        state, [](uint32_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

} // namespace

BENCHMARK(BM_qkMemPooled)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlibcMalloc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
