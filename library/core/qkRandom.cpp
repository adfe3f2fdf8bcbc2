// qkRandom: the process-wide 15-bit stream and the seed of a program's start.
#include "qkRandom.h"

#include <ctime>

namespace {

// Not owned: a stream set here must outlive its time as the current one.
qkRandom* s_Current = nullptr;
bool s_HasTestSeed = false;
uint32_t s_TestSeed = 0;

} // namespace

qkRandom& qkGetRandom()
{
    // Built at first use with seed 1.
    static qkRandom random;
    return random;
}

qkRandom& qkGetCurrentRandom()
{
    return s_Current != nullptr ? *s_Current : qkGetRandom();
}

qkRandom* qkSetCurrentRandom(qkRandom* random)
{
    qkRandom* previous = s_Current;
    s_Current = random;
    return previous;
}

uint32_t qkGetStartSeed()
{
    // A separate flag lets 0 be a test seed.
    if (s_HasTestSeed)
        return s_TestSeed;
    return static_cast<uint32_t>(std::time(nullptr));
}

void qkSeedRandomAtStart()
{
    // Seeds the process-wide stream even while another is current.
    qkGetRandom().Seed(qkGetStartSeed());
}

void qkSetRandomSeedForTests(bool has, uint32_t seed)
{
    s_HasTestSeed = has;
    s_TestSeed = seed;
}
