// Benchmark of the memory manager: allocation and release of random small sizes with many live blocks,
// through a pooled category, the C library's malloc and free and mimalloc, on the same sequence; and the same
// with two threads allocating at once.
#include "qkMem.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t s_BenchCategory = 30;
constexpr uint32_t s_Steps = 100000;

// One precomputed workload: the sizes of the initial live blocks, then for every step the slot to replace
// and the size of its new block, so that every allocator runs exactly the same requests.
struct Workload
{
    std::vector<uint32_t> m_InitialSizes;
    std::vector<uint32_t> m_Slots;
    std::vector<uint32_t> m_Sizes;

    Workload(uint32_t live, uint32_t seed)
    {
        uint32_t state = seed;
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

// Each thread of a threaded run replaces blocks of its own live set, with its own sequence.
template <class AllocFn, class FreeFn> void RunWorkload(benchmark::State& state, AllocFn alloc, FreeFn release)
{
    const Workload work(static_cast<uint32_t>(state.range(0)), 12345u + 977u * uint32_t(state.thread_index()));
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

// The category of the benchmark: 256-byte nodes hold every size of the workload. Set once, before any
// thread of any run allocates in it.
qkMem* BenchMem()
{
    static qkMem* s_Mem = [] {
        qkMem* mem = qkMem::Get();
        mem->SetCategory(s_BenchCategory, "Bench", 0, 4096, 256);
        return mem;
    }();
    return s_Mem;
}

void BM_qkMemPooled(benchmark::State& state)
{
    qkMem* mem = BenchMem();
    RunWorkload(
        state, [mem](uint32_t size) { return mem->Alloc(size, 1, s_BenchCategory, qkMEM_KIND_RAW, "bench", 1); },
        [mem](void* block) { mem->Free(block, qkMEM_KIND_RAW, "bench", 2); });
}

void BM_GlibcMalloc(benchmark::State& state)
{
    RunWorkload(
        state, [](uint32_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

// mimalloc, the best allocator a user could pick. Debian's library replaces malloc and free in any program
// that links it, which would make the C library's figures mimalloc's too; so it is loaded on its own at run
// time and called by its own names.
struct Mimalloc
{
    void* (*m_Malloc)(size_t) = nullptr;
    void (*m_Free)(void*) = nullptr;

    Mimalloc()
    {
        void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        m_Malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
        m_Free = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
    }
};

void BM_Mimalloc(benchmark::State& state)
{
    static const Mimalloc s_Mimalloc;
    if (s_Mimalloc.m_Malloc == nullptr || s_Mimalloc.m_Free == nullptr)
    {
        state.SkipWithError("libmimalloc.so.2 could not be loaded");
        return;
    }
    RunWorkload(
        state, [](uint32_t size) { return s_Mimalloc.m_Malloc(size); }, [](void* block) { s_Mimalloc.m_Free(block); });
}

} // namespace

BENCHMARK(BM_qkMemPooled)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlibcMalloc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mimalloc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two threads allocating at once, each with 100,000 live blocks of its own: the manager's one lock against the
// per-thread heaps of the C library and mimalloc. Reported, not a target.
BENCHMARK(BM_qkMemPooled)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlibcMalloc)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mimalloc)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
