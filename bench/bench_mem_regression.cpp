// Regression run of the memory manager in an optimised build: a string grown by concatenation and blocks
// resized at random must never be reported as unknown to the manager that handed them out. Fails loudly.
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkString.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every memory report of the run; the first few are printed as they come.
uint32_t s_Reports = 0;

bool CountReport(const qkErrorInfo& info)
{
    if (info.m_Code == qkERR_MEMORY || info.m_Code == qkERR_OUT_OF_MEMORY)
    {
        if (++s_Reports <= 10)
            std::fprintf(stderr, "bench_mem_regression: report %08X: %s\n", info.m_Code, info.m_Message);
    }
    return true;
}

// The failing run of the earlier header lookup: a string grows by two characters at a time, each time into a
// new string from the concatenation, so that its buffer moves through node sizes, the system heap and resizes.
void ConcatenateStrings(uint32_t runs, uint32_t times)
{
    for (uint32_t run = 0; run < runs; ++run)
    {
        qkString s;
        for (uint32_t i = 0; i < times; ++i)
            s = s + "ab";
        benchmark::DoNotOptimize(s.GetLength());
        if (s.GetLength() != 2 * times)
        {
            std::fprintf(stderr, "bench_mem_regression: string of %u characters, not %u\n", s.GetLength(), 2 * times);
            ++s_Reports;
        }
    }
}

// Blocks that are allocated, resized and freed at random, across node sizes and the system heap, in a
// pooled category and in one without a pool; each block's first bytes carry a mark that must survive.
void ResizeAtRandom(uint32_t steps)
{
    constexpr uint32_t s_Live = 4096;
    const uint32_t categories[2] = {qkMEM_CAT_STRINGS, qkMEM_CAT_STL};
    qkMem* mem = qkMem::Get();
    struct Block
    {
        uint8_t* m_Data = nullptr;
        uint32_t m_Size = 0;
        uint32_t m_Category = 0;
        uint8_t m_Mark = 0;
    };
    std::vector<Block> blocks(s_Live);
    qkRandom random(977);
    for (uint32_t step = 0; step < steps; ++step)
    {
        Block& block = blocks[(uint32_t(random.Next()) << 15 | uint32_t(random.Next())) % s_Live];
        const uint32_t what = random.Next() % 8;
        // Mostly small sizes around the node sizes, sometimes a large one.
        const uint32_t size = what == 0 ? 1 + random.Next() % 4000 : 1 + random.Next() % 96;
        if (block.m_Data == nullptr)
        {
            block.m_Category = categories[random.Next() % 2];
            block.m_Data = static_cast<uint8_t*>(
                mem->Alloc(size, 1, block.m_Category, qkMEM_KIND_RAW, "bench_mem_regression.cpp", __LINE__));
            block.m_Size = size;
            block.m_Mark = uint8_t(step);
            if (block.m_Data != nullptr)
                block.m_Data[0] = block.m_Mark;
            continue;
        }
        if (block.m_Data[0] != block.m_Mark)
        {
            std::fprintf(stderr, "bench_mem_regression: a block lost its contents\n");
            ++s_Reports;
        }
        if (what < 2)
        {
            mem->Free(block.m_Data, qkMEM_KIND_RAW, "bench_mem_regression.cpp", __LINE__);
            block.m_Data = nullptr;
            continue;
        }
        void* resized = mem->Realloc(block.m_Data, size, block.m_Category, "bench_mem_regression.cpp", __LINE__);
        if (resized != nullptr)
        {
            block.m_Data = static_cast<uint8_t*>(resized);
            block.m_Size = size;
        }
        benchmark::DoNotOptimize(block.m_Data);
    }
    for (Block& block : blocks)
        if (block.m_Data != nullptr)
            mem->Free(block.m_Data, qkMEM_KIND_RAW, "bench_mem_regression.cpp", __LINE__);
}

void BM_ConcatenateStrings(benchmark::State& state)
{
    for (auto _ : state)
        ConcatenateStrings(1, 20000);
}
BENCHMARK(BM_ConcatenateStrings)->Unit(benchmark::kMillisecond);

void BM_ResizeAtRandom(benchmark::State& state)
{
    for (auto _ : state)
        ResizeAtRandom(200000);
}
BENCHMARK(BM_ResizeAtRandom)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qkErrorManager* errors = qkErrorManager::Get();
    const qkErrorHandler previous = errors->SetDefaultHandler(CountReport);
    const uint64_t allocated = qkMem::Get()->GetAllocatedBytes();

    ConcatenateStrings(60, 20000);
    ResizeAtRandom(2000000);
    if (qkMem::Get()->GetAllocatedBytes() != allocated)
    {
        std::fprintf(stderr, "bench_mem_regression: %" PRIu64 " bytes allocated after the run, %" PRIu64 " before\n",
                     qkMem::Get()->GetAllocatedBytes(), allocated);
        ++s_Reports;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    errors->SetDefaultHandler(previous);

    if (s_Reports != 0)
    {
        std::fprintf(stderr, "bench_mem_regression: FAILED, %u memory reports or faults\n", s_Reports);
        return 1;
    }
    std::printf("bench_mem_regression: no memory report in 60 x 20000 concatenations and 2,000,000 random resizes\n");
    return 0;
}
