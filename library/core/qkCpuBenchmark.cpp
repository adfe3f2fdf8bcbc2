// qkCpuBenchmark: the multiply-add benchmark over two large arrays and the CPUID vendor string.
#include "qkCpuBenchmark.h"

#include "pfFloatControl.h"
#include "pfPerformanceCounter.h"
#include "qkPerformanceClock.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

qkCpuBenchmarkHooks s_Hooks;
float s_Sum = 0.0f;
char s_Vendor[13] = {};

constexpr uint32_t kTimedPasses = 100;

void* DefaultAllocate(std::size_t bytes)
{
    return ::operator new(bytes, std::nothrow);
}

void DefaultFree(void* block)
{
    ::operator delete(block);
}

// One pass: the running sum, kept in extended precision, takes the products of the arrays' elements four by
// four over a quarter of each array, and is stored back as a 32-bit float.
void RunPass(const float* a, const float* b, std::size_t elements)
{
    long double sum = s_Sum;
    for (std::size_t i = 0; i + 3 < elements; i += 4)
    {
        sum += static_cast<long double>(a[i]) * b[i];
        sum += static_cast<long double>(a[i + 1]) * b[i + 1];
        sum += static_cast<long double>(a[i + 2]) * b[i + 2];
        sum += static_cast<long double>(a[i + 3]) * b[i + 3];
    }
    s_Sum = static_cast<float>(sum);
}

bool ReadCounter(uint64_t* count)
{
    return s_Hooks.m_ReadCounter != nullptr ? s_Hooks.m_ReadCounter(count) : pfQueryPerformanceCounter(count);
}

int32_t Score(uint64_t startCount, uint64_t endCount)
{
    if (endCount <= startCount)
    {
        qkREPORT(qkERR_FAILED, "CPU benchmark: no tick elapsed, score 0");
        return 0;
    }
    qkPerformanceClock clock;
    const float msPerTick = qkGetMsPerTick();
    if (!(msPerTick > 0.0f))
    {
        qkREPORT(qkERR_FAILED, "CPU benchmark: no performance counter frequency, score 0");
        return 0;
    }
    const float ticks = static_cast<float>(endCount - startCount);
    // Both multiplications in extended precision, rounded once to a 32-bit float.
    const float seconds = static_cast<float>(static_cast<long double>(ticks) * msPerTick * 0.001f);
    const float perPass = seconds / static_cast<float>(kTimedPasses);
    if (!(perPass > 0.0f))
    {
        qkREPORT(qkERR_FAILED, "CPU benchmark: no measurable time, score 0");
        return 0;
    }
    const float score = 64.0f / perPass;
    if (!(score < 2147483648.0f))
    {
        qkREPORT(qkERR_FAILED, "CPU benchmark: score out of range, score 0");
        return 0;
    }
    return static_cast<int32_t>(score);
}

} // namespace

void qkSetCpuBenchmarkHooks(const qkCpuBenchmarkHooks* hooks)
{
    s_Hooks = hooks != nullptr ? *hooks : qkCpuBenchmarkHooks();
}

float qkGetCpuBenchmarkSum()
{
    return s_Sum;
}

int32_t qkRunCpuBenchmark()
{
    void* (*allocate)(std::size_t) = s_Hooks.m_Allocate != nullptr ? s_Hooks.m_Allocate : &DefaultAllocate;
    void (*release)(void*) = s_Hooks.m_Free != nullptr ? s_Hooks.m_Free : &DefaultFree;
    const std::size_t bytes = s_Hooks.m_ArrayBytes;
    const std::size_t arrayElements = bytes / sizeof(float);
    // A pass reads the first quarter of each array.
    const std::size_t passElements = arrayElements / 4;

    float* a = static_cast<float*>(allocate(bytes));
    float* b = a != nullptr ? static_cast<float*>(allocate(bytes)) : nullptr;
    if (a == nullptr || b == nullptr)
    {
        if (a != nullptr)
            release(a);
        qkREPORT(qkERR_OUT_OF_MEMORY, "CPU benchmark: the two arrays of %zu bytes could not be allocated, score 0",
                 bytes);
        return 0;
    }
    // The values do not change the score, but reading uninitialised memory is undefined.
    std::fill(a, a + arrayElements, 0.5f);
    std::fill(b, b + arrayElements, 0.25f);

    const pfFloatPrecision previous = pfGetFloatPrecision();
    pfSetFloatPrecision(pfFloatPrecision::Bits64);

    RunPass(a, b, passElements);
    uint64_t startCount = 0;
    uint64_t endCount = 0;
    const bool started = ReadCounter(&startCount);
    for (uint32_t pass = 0; pass < kTimedPasses; ++pass)
        RunPass(a, b, passElements);
    const bool ended = ReadCounter(&endCount);

    release(b);
    release(a);

    const int32_t score = started && ended ? Score(startCount, endCount) : Score(0, 0);
    pfSetFloatPrecision(previous);
    return score;
}

const char* qkGetCpuVendor()
{
    std::memset(s_Vendor, 0, sizeof s_Vendor);
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx))
    {
        // The processor's documented order of the three parts: EBX, EDX, ECX.
        std::memcpy(s_Vendor, &ebx, 4);
        std::memcpy(s_Vendor + 4, &edx, 4);
        std::memcpy(s_Vendor + 8, &ecx, 4);
    }
#endif
    s_Vendor[12] = 0;
    return s_Vendor;
}
