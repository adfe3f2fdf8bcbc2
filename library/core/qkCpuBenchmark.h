// qkCpuBenchmark: the processor benchmark and the processor vendor query.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the floating-point benchmark: one untimed pass and 100 timed passes of a multiply-add walk over two
// 64 MiB arrays, in extended precision. The score is 6,400 divided by the seconds the timed passes took,
// truncated. A run whose tick count or counter frequency is 0, or whose arrays cannot be allocated, is
// reported and scores 0. The precision control of the calling thread is put back as it was.
int32_t qkRunCpuBenchmark();

// The processor's twelve-character vendor identification, followed by a zero, in a process-wide 13-byte
// buffer that each call writes anew. On a processor without the identification instruction the text is empty.
const char* qkGetCpuVendor();

// What a run of the benchmark uses from outside, so that tests run it small and on a clock of their own.
struct qkCpuBenchmarkHooks
{
    // Bytes of each of the two arrays; a pass walks the first quarter of each.
    std::size_t m_ArrayBytes = std::size_t(64) * 1024 * 1024;
    // Reads the performance counter; null reads the system's.
    bool (*m_ReadCounter)(uint64_t* count) = nullptr;
    // Allocates an array, null when refused; null uses the standard allocation. Arrays so taken are freed
    // with m_Free (or the standard release when that is null).
    void* (*m_Allocate)(std::size_t bytes) = nullptr;
    void (*m_Free)(void* block) = nullptr;
};

// For tests: every later run uses these hooks; null restores the defaults.
void qkSetCpuBenchmarkHooks(const qkCpuBenchmarkHooks* hooks);

// The process-wide running sum of the passes, which keeps the work from being optimised away.
float qkGetCpuBenchmarkSum();
