// Tests of the city's state hash: the CRC-32 of the walk and the order of its parts.
#include "simStateHash.h"
#include "simCity.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
// HashOne and HashTwo ignore the city and add one fixed byte each, so the resulting hash tells in
// which order the two ran.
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
    // The pieces are "1234" and "56789"; the closing zero of the array is not added. 0xCBF43926 is
    // the well-known CRC-32 check value of these nine digits.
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
    // The two zeros compare equal with ==, but their bits differ in the sign, so the hash must
    // tell them apart.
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
    // A taken id is refused and its first function stays: the walk below still gets the byte 1
    // from HashOne. A null function is refused as well.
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

    // The city's own parts come first; a module's parts follow them by their ids.
    simStateHash cityExpected;
    // The walk is taken before the extra parts are registered, so it covers the city's own parts
    // alone. The bytes 1 and 2 are then added by hand, as parts 98 and 99 should add them,
    // although 99 is registered first.
    city.GetStateHashParts().Walk(city, cityExpected);
    cityExpected.AddValue<uint8_t>(1);
    cityExpected.AddValue<uint8_t>(2);
    EXPECT_FALSE(city.RegisterStateHashPart(simCity::HASH_STEP_CLOCK, HashOne)) << "the city's own id";
    ASSERT_TRUE(city.RegisterStateHashPart(99, HashTwo));
    ASSERT_TRUE(city.RegisterStateHashPart(98, HashOne));
    EXPECT_EQ(city.ComputeStateHash(), cityExpected.GetValue());

    first.Unregister(1);
    EXPECT_FALSE(first.IsRegistered(1));
    EXPECT_TRUE(first.IsRegistered(2));
}

TEST(simStateHash, TwoCitiesAlikeHashAlikeAndEachOwnPartShowsAChange)
{
    // The first city lives only inside the lambda and is gone before the second is made. Both use
    // seed 7, so their random streams agree.
    const uint32_t fresh = [] {
        simCity city;
        city.SeedRandom(7);
        return city.ComputeStateHash();
    }();
    simCity city;
    city.SeedRandom(7);
    EXPECT_EQ(city.ComputeStateHash(), fresh);
    for (uint32_t id = simCity::HASH_STEP_CLOCK; id <= simCity::HASH_LAYERS; ++id)
        EXPECT_TRUE(city.GetStateHashParts().IsRegistered(id)) << id;

    // A draw from simRandom, a step's clock and a culture's satisfaction each move the hash.
    uint32_t last = fresh;
    // Compares with the hash of the previous check and then keeps the new one, so each change
    // below is judged alone.
    const auto moved = [&] {
        const uint32_t now = city.ComputeStateHash();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    city.GetRandom().Next();
    EXPECT_TRUE(moved()) << "the random stream";
    city.m_StepClock += simCity::STEP_PERIOD;
    EXPECT_TRUE(moved()) << "the step clock";
    // Negative zero equals 0.0f under ==, but the hash takes it by its own bit pattern.
    city.m_CultureSatisfaction[3] = -0.0f;
    EXPECT_TRUE(moved()) << "a culture's satisfaction";
    city.m_SocialPeaceMalus[0] = 1.0f;
    EXPECT_TRUE(moved()) << "a peace penalty";
    EXPECT_EQ(city.ComputeStateHash(), last) << "a walk changes nothing";
}
