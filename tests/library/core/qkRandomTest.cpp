// Tests of the 15-bit generator and the seed of a program's start.
#include "qkRandom.h"

#include <gtest/gtest.h>

TEST(qkRandom, ClassicSequenceFromSeedOne)
{
    // The first draws of the classic generator from its default seed.
    qkRandom random;
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected)
        EXPECT_EQ(random.Next(), value);
}

TEST(qkRandom, DrawsStayWithinFifteenBits)
{
    qkRandom random(0xDEADBEEFu);
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t value = random.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, qkRAND_MAX);
    }
}

TEST(qkRandom, InjectedSeedMakesTheStartRepeatable)
{
    qkSetRandomSeedForTests(true, 1234);
    qkSeedRandomAtStart();
    const int32_t first = qkGetRandom().Next();
    qkSeedRandomAtStart();
    EXPECT_EQ(qkGetRandom().Next(), first);
    EXPECT_EQ(qkGetStartSeed(), 1234u);
    qkSetRandomSeedForTests(false, 0);
    EXPECT_NE(qkGetStartSeed(), 1234u);
}
