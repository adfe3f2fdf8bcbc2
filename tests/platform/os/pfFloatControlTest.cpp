// Tests of the x87 precision control: each setting reads back and rounds long double arithmetic.
#include "pfFloatControl.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

// Puts the precision and the rounding mode of the test's thread back, whatever the test set.
class pfFloatControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Precision = pfGetFloatPrecision();
        m_Rounding = std::fegetround();
    }
    void TearDown() override
    {
        std::fesetround(m_Rounding);
        pfSetFloatPrecision(m_Precision);
    }

    pfFloatPrecision m_Precision = pfFloatPrecision::Bits53;
    int m_Rounding = FE_TONEAREST;
};

// 1 + 2^-60 survives only with a 64-bit mantissa; volatile keeps the compiler from folding the sum.
bool KeepsTinyTerm()
{
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-60L;
    volatile long double sum = one + tiny;
    return sum != one;
}

} // namespace

TEST_F(pfFloatControlTest, EachPrecisionReadsBackAndRounds)
{
#if defined(__x86_64__) || defined(__i386__)
    const struct
    {
        pfFloatPrecision m_Precision;
        bool m_KeepsTinyTerm;
    } cases[] = {
        {pfFloatPrecision::Bits64, true},
        {pfFloatPrecision::Bits53, false},
        {pfFloatPrecision::Bits24, false},
        {pfFloatPrecision::Bits64, true},
    };
    for (const auto& c : cases)
    {
        pfSetFloatPrecision(c.m_Precision);
        EXPECT_EQ(pfGetFloatPrecision(), c.m_Precision);
        EXPECT_EQ(KeepsTinyTerm(), c.m_KeepsTinyTerm) << static_cast<uint32_t>(c.m_Precision);
    }
#else
    pfSetFloatPrecision(pfFloatPrecision::Bits64);
    EXPECT_EQ(pfGetFloatPrecision(), pfFloatPrecision::Bits53);
#endif
}

TEST_F(pfFloatControlTest, RoundingModeIsKept)
{
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    pfSetFloatPrecision(pfFloatPrecision::Bits64);
    pfSetFloatPrecision(pfFloatPrecision::Bits53);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
}
