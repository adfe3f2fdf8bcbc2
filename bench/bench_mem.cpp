// Benchmark of the memory manager: allocation and release of random small sizes with many live blocks,
// through a pooled category, the C library's malloc and free and mimalloc, on the same sequence; and the same
// with two threads allocating at once.
#include "qkMem.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <mimalloc.h>

#include <cstdint>
#include <cstdio>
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

// Each thread of a threaded run replaces blocks of a live set of its own, with a sequence of its own.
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

// The category of the benchmark: 256-byte nodes hold every size of the workload. Set once, before any thread
// of any run allocates in it.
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

// mimalloc, the best allocator a user could pick, called by its own names from the library file of the package,
// loaded on its own (RTLD_LOCAL) so that malloc and free stay the C library's; main checks that they do.
struct Mimalloc
{
    decltype(&mi_malloc) m_Malloc = nullptr;
    decltype(&mi_free) m_Free = nullptr;
    decltype(&mi_is_in_heap_region) m_IsOurs = nullptr;

    Mimalloc()
    {
        void* library = dlopen(VH_MIMALLOC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        m_Malloc = reinterpret_cast<decltype(&mi_malloc)>(dlsym(library, "mi_malloc"));
        m_Free = reinterpret_cast<decltype(&mi_free)>(dlsym(library, "mi_free"));
        m_IsOurs = reinterpret_cast<decltype(&mi_is_in_heap_region)>(dlsym(library, "mi_is_in_heap_region"));
    }
    bool IsLoaded() const { return m_Malloc != nullptr && m_Free != nullptr && m_IsOurs != nullptr; }
};

const Mimalloc& GetMimalloc()
{
    static const Mimalloc s_Mimalloc;
    return s_Mimalloc;
}

void BM_Mimalloc(benchmark::State& state)
{
    const Mimalloc& mi = GetMimalloc();
    RunWorkload(
        state, [&mi](uint32_t size) { return mi.m_Malloc(size); }, [&mi](void* block) { mi.m_Free(block); });
}

// True when malloc is the C library's and mimalloc's own blocks are told apart from it.
bool MallocIsTheCLibrarys()
{
    const Mimalloc& mi = GetMimalloc();
    void* theirs = mi.m_Malloc(64);
    void* ours = std::malloc(64);
    const bool apart = theirs != nullptr && ours != nullptr && mi.m_IsOurs(theirs) && !mi.m_IsOurs(ours);
    std::free(ours);
    mi.m_Free(theirs);
    return apart;
}

} // namespace

BENCHMARK(BM_qkMemPooled)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlibcMalloc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mimalloc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two threads allocating at once, each with 100,000 live blocks of its own: the manager's one lock against the
// per-thread caches of the C library and mimalloc. Reported, not a target. These run last: once a second thread
// has existed, the manager's lock takes its atomic form for the rest of the process.
BENCHMARK(BM_qkMemPooled)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlibcMalloc)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mimalloc)->Arg(100000)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!GetMimalloc().IsLoaded())
    {
        std::fprintf(stderr, "bench_mem: cannot load mimalloc from %s\n", VH_MIMALLOC_LIBRARY);
        return 1;
    }
    if (!MallocIsTheCLibrarys())
    {
        std::fprintf(stderr, "bench_mem: malloc is not the C library's; the figures would not compare\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
