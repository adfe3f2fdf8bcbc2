// Tests of the city's state hash: the CRC-32 of the walk and the order of its parts.
#include "simStateHash.h"
#include "simCity.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
void HashOne(const simCity&, simStateHash& hash)
{
    hash.AddValue<uint8_t>(1);
}
void HashTwo(const simCity&, simStateHash& hash)
{
    hash.AddValue<uint8_t>(2);
}
} // namespace

TEST(simStateHash, IsTheCrcOfTheBytesAddedInPieces)
{
    const char text[] = "123456789";
    simStateHash hash;
    hash.Add(text, 4);
    hash.Add(text + 4, 5);
    EXPECT_EQ(hash.GetValue(), 0xCBF43926u);
    hash.Reset();
    EXPECT_EQ(hash.GetValue(), 0u);
}

TEST(simStateHash, FloatsCountByTheirBits)
{
    simStateHash plus, minus;
    plus.AddValue(0.0f);
    minus.AddValue(-0.0f);
    EXPECT_NE(plus.GetValue(), minus.GetValue());
}

TEST(simStateHash, PartsRunByRisingIdWhateverTheRegistrationOrder)
{
    simStateHashParts first, second;
    ASSERT_TRUE(first.Register(2, HashTwo));
    ASSERT_TRUE(first.Register(1, HashOne));
    ASSERT_TRUE(second.Register(1, HashOne));
    ASSERT_TRUE(second.Register(2, HashTwo));
    EXPECT_FALSE(first.Register(1, HashTwo));
    EXPECT_FALSE(first.Register(3, nullptr));

    simCity city;
    simStateHash a, b, expected;
    first.Walk(city, a);
    second.Walk(city, b);
    expected.AddValue<uint8_t>(1);
    expected.AddValue<uint8_t>(2);
    EXPECT_EQ(a.GetValue(), expected.GetValue());
    EXPECT_EQ(b.GetValue(), expected.GetValue());

    ASSERT_TRUE(city.RegisterStateHashPart(2, HashTwo));
    ASSERT_TRUE(city.RegisterStateHashPart(1, HashOne));
    EXPECT_EQ(city.ComputeStateHash(), expected.GetValue());

    first.Unregister(1);
    EXPECT_FALSE(first.IsRegistered(1));
    EXPECT_TRUE(first.IsRegistered(2));
}
