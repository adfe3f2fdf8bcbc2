// Benchmark of counted references: making, copying and releasing the core's shared references (Boost's
// shared pointer with the core deleter and pooled counter blocks) against std::shared_ptr on the C heap.
#include "qkBoost.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A small counted object, as most counted references of the engine hold (restrictions, resources).
struct Payload
{
    explicit Payload(int value) : m_Value(value) {}
    int m_Value;
    float m_Data[5] = {};
};

constexpr uint32_t s_Category = 21;

std::mutex s_IdleMutex;
std::condition_variable s_IdleWake;
bool s_IdleStop = false;

// Making a reference to a new object and releasing it at once.
void BM_MakeRelease_Core(benchmark::State& state)
{
    for (auto _ : state)
    {
        boost::shared_ptr<Payload> ref = qkSHARED_NEW(s_Category, Payload, 1);
        benchmark::DoNotOptimize(ref.get());
    }
}
BENCHMARK(BM_MakeRelease_Core);

void BM_MakeRelease_Std(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::shared_ptr<Payload> ref = std::make_shared<Payload>(1);
        benchmark::DoNotOptimize(ref.get());
    }
}
BENCHMARK(BM_MakeRelease_Std);

// The standard pointer made the way the core makes its references: object and counter block apart.
void BM_MakeRelease_StdSeparate(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::shared_ptr<Payload> ref(new Payload(1));
        benchmark::DoNotOptimize(ref.get());
    }
}
BENCHMARK(BM_MakeRelease_StdSeparate);

// Copying a live reference and releasing the copy: the count goes up and down.
template <class Ref> void CopyRelease(benchmark::State& state, const Ref& original)
{
    for (auto _ : state)
    {
        Ref copy = original;
        benchmark::DoNotOptimize(copy.get());
    }
}

void BM_CopyRelease_Core(benchmark::State& state)
{
    CopyRelease(state, qkSHARED_NEW(s_Category, Payload, 1));
}
BENCHMARK(BM_CopyRelease_Core);

void BM_CopyRelease_Std(benchmark::State& state)
{
    CopyRelease(state, std::make_shared<Payload>(1));
}
BENCHMARK(BM_CopyRelease_Std);

// The whole life of many references at once: make 256, copy each into a second list, release both lists.
template <class Ref, class Make> void Lifecycle(benchmark::State& state, Make make)
{
    std::vector<Ref> refs(256), copies(256);
    for (auto _ : state)
    {
        for (Ref& ref : refs)
            ref = make();
        for (size_t i = 0; i < refs.size(); ++i)
            copies[i] = refs[i];
        for (Ref& ref : refs)
            ref.reset();
        for (Ref& copy : copies)
            copy.reset();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * refs.size());
}

void BM_Lifecycle_Core(benchmark::State& state)
{
    Lifecycle<boost::shared_ptr<Payload>>(state, [] { return qkSHARED_NEW(s_Category, Payload, 1); });
}
BENCHMARK(BM_Lifecycle_Core);

void BM_Lifecycle_Std(benchmark::State& state)
{
    Lifecycle<std::shared_ptr<Payload>>(state, [] { return std::make_shared<Payload>(1); });
}
BENCHMARK(BM_Lifecycle_Std);

// Where the time of making a core reference goes: the object's block from the memory manager, and the
// counter block from its pool.
void BM_Parts_ObjectAllocFree(benchmark::State& state)
{
    qkMem* mem = qkMem::Get();
    for (auto _ : state)
    {
        void* block = mem->Alloc(sizeof(Payload), 1, s_Category, qkMEM_KIND_OBJECT, "bench", 1);
        benchmark::DoNotOptimize(block);
        mem->Free(block, qkMEM_KIND_OBJECT, "bench", 2);
    }
}
BENCHMARK(BM_Parts_ObjectAllocFree);

void BM_Parts_CounterBlockAllocFree(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* block = qkCounterBlockAlloc();
        benchmark::DoNotOptimize(block);
        qkCounterBlockFree(block);
    }
}
BENCHMARK(BM_Parts_CounterBlockAllocFree);

// The C++ library counts std::shared_ptr without atomic instructions while the process has only one thread;
// Boost always counts atomically. The game runs several threads, so the figures that matter are those taken
// once a second thread exists (it exists from the first of these benchmarks on; they run last).
void EnsureSecondThread()
{
    static std::thread* s_Idle = [] {
        std::thread* idle = new std::thread([] {
            std::unique_lock<std::mutex> lock(s_IdleMutex);
            s_IdleWake.wait(lock, [] { return s_IdleStop; });
        });
        std::atexit([] {
            {
                std::lock_guard<std::mutex> lock(s_IdleMutex);
                s_IdleStop = true;
            }
            s_IdleWake.notify_all();
            s_Idle->join();
        });
        return idle;
    }();
    benchmark::DoNotOptimize(s_Idle);
}

void BM_Threaded_MakeRelease_Core(benchmark::State& state)
{
    EnsureSecondThread();
    BM_MakeRelease_Core(state);
}
BENCHMARK(BM_Threaded_MakeRelease_Core);

void BM_Threaded_MakeRelease_Std(benchmark::State& state)
{
    EnsureSecondThread();
    BM_MakeRelease_Std(state);
}
BENCHMARK(BM_Threaded_MakeRelease_Std);

void BM_Threaded_MakeRelease_StdSeparate(benchmark::State& state)
{
    EnsureSecondThread();
    BM_MakeRelease_StdSeparate(state);
}
BENCHMARK(BM_Threaded_MakeRelease_StdSeparate);

void BM_Threaded_CopyRelease_Core(benchmark::State& state)
{
    EnsureSecondThread();
    BM_CopyRelease_Core(state);
}
BENCHMARK(BM_Threaded_CopyRelease_Core);

void BM_Threaded_CopyRelease_Std(benchmark::State& state)
{
    EnsureSecondThread();
    BM_CopyRelease_Std(state);
}
BENCHMARK(BM_Threaded_CopyRelease_Std);

void BM_Threaded_Lifecycle_Core(benchmark::State& state)
{
    EnsureSecondThread();
    BM_Lifecycle_Core(state);
}
BENCHMARK(BM_Threaded_Lifecycle_Core);

void BM_Threaded_Lifecycle_Std(benchmark::State& state)
{
    EnsureSecondThread();
    BM_Lifecycle_Std(state);
}
BENCHMARK(BM_Threaded_Lifecycle_Std);

} // namespace

BENCHMARK_MAIN();
