// Tests of the particle forces: gravity's pull, the wind's turbulence and noise, and both force files.
#include "sysGravityForce.h"
#include "sysWindForce.h"

#include "qkRandom.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Takes the gravity type by reference and is also given winds. The two files differ in length, 12
// bytes against 36, so Serialize acts on the actual type of the object.
std::vector<uint8_t> Written(sysGravityForce& force)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(force.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// A stream holding the bytes, set for reading.
void Load(qkStreamBin& stream, const std::vector<uint8_t>& bytes)
{
    // An empty vector may return a null data pointer, so nothing is copied then and the stream
    // stays empty. The cut at 0 takes this way.
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
}

// Writes the lowest byte first whatever the host's byte order: 100 becomes 100, 0, 0, 0.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f)
{
    // Copying the bytes keeps the float's exact bit pattern without breaking the aliasing rules.
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}

TEST(sysForce, GravityOfStrengthOnePullsByItsDirectionEachStep)
{
    sysGravityForce gravity;
    // The unrotated node's z axis, normalised and made 1.6 long.
    gravity.m_Direction = P3f(0.0f, 0.0f, 1.0f) * -1.6f;
    P3f position(10.0f, 20.0f, 30.0f);
    gravity.Apply(position, P3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(position, P3f(10.0f, 20.0f, 30.0f - 1.6f));
    gravity.m_Strength = 0.5f;
    // The same object is passed as both arguments, so the pull must not depend on the second one
    // changing underway. Half strength moves it by 0.5 x 1.6 = 0.8.
    gravity.Apply(position, position);
    EXPECT_FLOAT_EQ(position.z, 30.0f - 1.6f - 0.8f);
}

TEST(sysForce, WindWithoutTurbulenceIsUniform)
{
    sysWindForce wind;
    wind.m_Turbulence = 0.0f;
    wind.m_Direction = P3f(1.0f, 2.0f, 0.0f);
    wind.m_Strength = 2.0f;
    wind.m_Clock = 12345.0f;
    // Points near, far and negative, with the clock well advanced, must all move by the direction
    // times the strength, (1, 2, 0) x 2.
    const P3f points[] = {P3f(0.0f, 0.0f, 0.0f), P3f(100.5f, -3.25f, 7.0f), P3f(-9000.0f, 12.0f, 1e6f)};
    for (const P3f& start : points)
    {
        P3f moved = start;
        wind.Apply(moved, start);
        EXPECT_EQ(moved, start + P3f(2.0f, 4.0f, 0.0f));
    }
}

TEST(sysForce, TurbulenceVariesInSpaceAndTimeAndStaysBounded)
{
    sysWindForce wind;
    // Without a direction the wind has no steady part, so the whole displacement is turbulence.
    wind.m_Direction = P3f(0.0f, 0.0f, 0.0f);
    wind.m_Turbulence = 1.0f;
    wind.m_Scale = 0.37f;
    float smallest = 0.0f;
    float largest = 0.0f;
    P3f first;
    for (int i = 0; i < 200; ++i)
    {
        wind.m_Clock = 40.0f * float(i);
        // Both the place and the clock change at each step.
        P3f v(1.5f * float(i), 0.25f * float(i), -2.0f);
        const P3f start = v;
        wind.Apply(v, start);
        const P3f gust = v - start;
        if (i == 0)
            first = gust;
        smallest = std::min({smallest, gust.x, gust.y, gust.z});
        largest = std::max({largest, gust.x, gust.y, gust.z});
    }
    // Gradient noise of unit gradients stays within about ±1 and is not flat.
    EXPECT_GT(largest - smallest, 0.05f);
    EXPECT_LE(largest, 1.5f);
    EXPECT_GE(smallest, -1.5f);
    // On a lattice point the noise is 0.
    EXPECT_FLOAT_EQ(sysNoise3(P3f(3.0f, -7.0f, 11.0f)), 0.0f);
    // Converting such values straight to an integer is undefined in C++, so the noise must deal
    // with huge, infinite and NaN coordinates and still return a finite number.
    EXPECT_TRUE(std::isfinite(sysNoise3(P3f(1e30f, -1e30f, 5.5f))));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isfinite(sysNoise3(P3f(std::nanf(""), inf, -inf))));
}

TEST(sysForce, NoiseTablesComeFromTheCosmeticStreamOnly)
{
    qkRandom simulation(77);
    // Makes another generator current for the length of the test. The winds must draw from
    // qkGetRandom instead, which is seeded alike before each of them, so the same point gives the
    // same noise.
    qkRandom* previous = qkSetCurrentRandom(&simulation);
    qkGetRandom().Seed(5);
    sysWindForce a;
    const float sampleA = sysNoise3(P3f(0.3f, 0.6f, 0.9f));
    qkGetRandom().Seed(5);
    sysWindForce b;
    EXPECT_EQ(sysNoise3(P3f(0.3f, 0.6f, 0.9f)), sampleA);
    // The simulation's stream, current meanwhile, drew nothing.
    EXPECT_EQ(simulation.GetState(), 77u);
    // The generator is a local object, so the earlier one is put back before it goes out of scope.
    qkSetCurrentRandom(previous);
}

TEST(sysForce, WindFileKeepsTheSecondStrengthAndExtraWord)
{
    std::vector<uint8_t> file;
    // The file holds nine words. The first block is 100, the extra word 1 and the strength 9; the
    // second is 101, the strength 0.75 and the extra word 4, then the three turbulence values.
    // What is read later wins.
    Put32(file, 100);
    Put32(file, 1);
    PutFloat(file, 9.0f);
    Put32(file, 101);
    PutFloat(file, 0.75f);
    Put32(file, 4);
    PutFloat(file, 0.5f);
    PutFloat(file, 0.25f);
    PutFloat(file, 0.125f);
    ASSERT_EQ(file.size(), 36u);
    qkStreamBin stream;
    Load(stream, file);
    sysWindForce wind;
    ASSERT_TRUE(wind.Serialize(stream));
    EXPECT_FLOAT_EQ(wind.m_Strength, 0.75f);
    EXPECT_EQ(wind.m_Extra, 4u);
    EXPECT_FLOAT_EQ(wind.m_Turbulence, 0.5f);
    EXPECT_FLOAT_EQ(wind.m_Frequency, 0.25f);
    EXPECT_FLOAT_EQ(wind.m_Scale, 0.125f);
    // Written again, both copies carry the winning values (the extra word and the strength swap places).
    const std::vector<uint8_t> again = Written(wind);
    ASSERT_EQ(again.size(), 36u);
    EXPECT_EQ(again[0], 100);
    EXPECT_EQ(again[12], 101);
    // Bytes 4 and 20 hold the extra word, and bytes 8 and 16 the strength.
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 4, again.begin() + 8),
              std::vector<uint8_t>(again.begin() + 20, again.begin() + 24));
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 8, again.begin() + 12),
              std::vector<uint8_t>(again.begin() + 16, again.begin() + 20));
}

TEST(sysForce, ForceFilesCutShortAreRefused)
{
    sysWindForce wind;
    std::vector<uint8_t> whole = Written(wind);
    // The cuts leave nothing, a first block one byte short, the first block alone, and a file
    // lacking only its last byte. At 12 bytes the part is as long as a whole gravity file, yet a
    // wind must refuse it.
    for (size_t cut : {size_t(0), size_t(11), size_t(12), size_t(35)})
    {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        qkStreamBin stream;
        Load(stream, part);
        sysWindForce read;
        EXPECT_FALSE(read.Serialize(stream));
    }
    sysGravityForce gravity;
    EXPECT_EQ(Written(gravity).size(), 12u);
}

} // namespace
