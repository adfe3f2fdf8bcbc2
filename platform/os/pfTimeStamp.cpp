// pfTimeStamp: RDTSC and CPUID through the compiler's intrinsics, and the monotonic fallback elsewhere.
#include "pfTimeStamp.h"

#include "pfPerformanceCounter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// This value is tested with #if, so it has to be defined as 0 on other processors rather than left
// undefined.
#define PF_HAVE_X86 1
#else
#define PF_HAVE_X86 0
#endif

namespace {

constexpr uint32_t s_CpuidTscBit = 1u << 4; // leaf 1, EDX

bool DetectTimeStampCounter()
{
    uint32_t registers[4];
    // A CPUID call that fails counts as no counter, which sends the readings to the fallback.
    if (!pfCpuid(1, registers))
        return false;
    // pfCpuid stores EAX, EBX, ECX and EDX in that order, so index 3 is EDX.
    return (registers[3] & s_CpuidTscBit) != 0;
}

// Decided once; a function-local static is safe to reach during static initialisation of other files.
bool HasCounter()
{
    static const bool s_HasCounter = DetectTimeStampCounter();
    return s_HasCounter;
}

uint64_t ReadFallback()
{
    uint64_t count = 0;
    pfQueryPerformanceCounter(&count);
    return count;
}

} // namespace

bool pfCpuid(uint32_t leaf, uint32_t registers[4])
{
    // Cleared before the query, so that both failing paths leave zeros behind.
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
#if PF_HAVE_X86
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(leaf, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    registers[0] = eax;
    registers[1] = ebx;
    registers[2] = ecx;
    registers[3] = edx;
    return true;
#else
    (void)leaf;
    return false;
#endif
}

bool pfHasTimeStampCounter()
{
    return HasCounter();
}

uint64_t pfReadTimeStamp()
{
#if PF_HAVE_X86
    if (HasCounter())
        return __rdtsc();
#endif
    return ReadFallback();
}

uint64_t pfReadTimeStampSerialised()
{
#if PF_HAVE_X86
    if (HasCounter())
    {
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        // CPUID is a serialising instruction; its results are thrown away and only the ordering
        // matters, so it must stay directly before the RDTSC. Leaf 0 needs no check, because
        // HasCounter has already had an answer from leaf 1.
        __cpuid(0, eax, ebx, ecx, edx);
        (void)eax, (void)ebx, (void)ecx, (void)edx;
        return __rdtsc();
    }
#endif
    return ReadFallback();
}
