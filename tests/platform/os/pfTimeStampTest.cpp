// Tests of CPUID, the time-stamp counter and its fallback on the monotonic counter.
#include "pfTimeStamp.h"
#include "pfPerformanceCounter.h"

#include <gtest/gtest.h>

#include <cctype>

// Checks processor identification and time-stamp readings by rules and not by fixed values, since
// these differ between machines. What CPUID reports decides whether a counter is expected, and the
// fallback is tested only where there is none. On processors other than x86 the query must fail
// and clear the registers.
TEST(pfTimeStamp, CpuidLeafZeroNamesTheVendor)
{
    uint32_t registers[4] = {1, 2, 3, 4};
#if defined(__x86_64__) || defined(__i386__)
    ASSERT_TRUE(pfCpuid(0, registers));
    EXPECT_GE(registers[0], 1u) << "highest standard leaf";
    // The vendor text is EBX, EDX, ECX: twelve printable characters.
    const uint32_t parts[3] = {registers[1], registers[3], registers[2]};
    for (uint32_t part : parts)
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_TRUE(std::isprint(static_cast<int>((part >> shift) & 0xFF)));
#else
    EXPECT_FALSE(pfCpuid(0, registers));
    EXPECT_EQ(registers[0], 0u);
#endif
}

TEST(pfTimeStamp, UnknownLeafGivesFalseAndZeros)
{
    // Values other than zero show that a failed query really clears all four.
    uint32_t registers[4] = {1, 2, 3, 4};
    EXPECT_FALSE(pfCpuid(0x7FFFFFFFu, registers));
    EXPECT_EQ(registers[0] | registers[1] | registers[2] | registers[3], 0u);
}

TEST(pfTimeStamp, CounterPresenceFollowsCpuid)
{
    uint32_t registers[4];
    const bool hasLeafOne = pfCpuid(1, registers);
    // The registers are EAX, EBX, ECX and EDX in order; bit 4 of EDX in leaf 1 marks the
    // time-stamp counter.
    EXPECT_EQ(pfHasTimeStampCounter(), hasLeafOne && (registers[3] & (1u << 4)) != 0);
}

TEST(pfTimeStamp, ReadingsRise)
{
    uint64_t previous = pfReadTimeStampSerialised();
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t plain = pfReadTimeStamp();
        const uint64_t serialised = pfReadTimeStampSerialised();
        // Equal readings are accepted; only a step back fails.
        ASSERT_GE(plain, previous);
        ASSERT_GE(serialised, plain);
        previous = serialised;
    }
}

TEST(pfTimeStamp, FallbackCountsInNanosecondsOfTheMonotonicCounter)
{
    if (pfHasTimeStampCounter())
        GTEST_SKIP() << "this processor has a time-stamp counter";
    uint64_t before = 0;
    uint64_t after = 0;
    pfQueryPerformanceCounter(&before);
    const uint64_t stamp = pfReadTimeStamp();
    pfQueryPerformanceCounter(&after);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}
