// Tests of the helicopter flight paths, orders and settings: the keys over the terrain, carpets and roads, the
// curve between them, the saved blocks and the target's relinking.
#include "entHelicoPath.h"

#include "entBuilding.h"
#include "entHelicoCarpets.h"
#include "entHelicoOrder.h"
#include "entHelicoType.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qmHermite.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Rectangular carpets: the ray enters at the rectangle's first crossing along the direction.
class TestCarpets : public entHelicoCarpets
{
public:
    // Publishing in the constructor and publishing null in the destructor ties the carpets to the
    // object's life, so no later path is built from a destroyed carpet source.
    TestCarpets() { Publish(this); }
    ~TestCarpets() override { Publish(nullptr); }

    void GetCarpetsInRect(float xmin, float ymin, float xmax, float ymax,
                          qkVector<entHelicoCarpet>& carpets) const override
    {
        // A carpet is left out only when it lies wholly on one side of the rectangle. The
        // comparisons are strict, so a shared edge counts as an overlap: for xmin 0, a carpet from
        // -100 to 100 is returned, and so would be one ending at exactly 0.
        for (const entHelicoCarpet& c : m_Carpets)
            if (!(c.m_Rect[2] < xmin || c.m_Rect[0] > xmax || c.m_Rect[3] < ymin || c.m_Rect[1] > ymax))
                carpets.push_back(c);
    }
    bool IntersectRay(const entHelicoCarpet& carpet, const P2f& origin, const P2f& direction,
                      P2f& crossing) const override
    {
        // Along x only, as the tests fly.
        if (direction.x <= 0.0f || origin.y < carpet.m_Rect[1] || origin.y > carpet.m_Rect[3])
            return false;
        // The larger x is the near edge when the ray starts before the carpet, and the origin
        // itself when it starts inside. From x = 0, a carpet over 1000 to 1500 is crossed at 1000.
        // The origin's y is kept, which holds only for rays along x.
        crossing = P2f(std::max(carpet.m_Rect[0], origin.x), origin.y);
        return true;
    }
    bool Contains(const entHelicoCarpet& carpet, const P2f& p) const override
    {
        // The edges belong to the carpet. One from -100 to 100 holds a flight's start at (0, 0).
        return p.x >= carpet.m_Rect[0] && p.x <= carpet.m_Rect[2] && p.y >= carpet.m_Rect[1] && p.y <= carpet.m_Rect[3];
    }

    // The y range is fixed at -500 to 500, so that flights along y = 0 always pass through; only
    // the x range, the kind and the two heights differ between carpets.
    void Add(float x0, float x1, int32_t kind, float first, float second)
    {
        entHelicoCarpet c;
        c.m_Rect[0] = x0;
        c.m_Rect[1] = -500.0f;
        c.m_Rect[2] = x1;
        c.m_Rect[3] = 500.0f;
        c.m_Kind = kind;
        c.m_Heights[0] = first;
        c.m_Heights[1] = second;
        m_Carpets.push_back(c);
    }

    std::vector<entHelicoCarpet> m_Carpets;
};

// Gives the path builder a terrain of known slope, so that the height expected of a terrain key
// can be worked out from its x alone.
class entHelicoPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ground rises by 1 for every 100 units of x and ignores y: at x = 4000 it stands at
        // 40.
        entGetInterfaceHooks().m_GetTerrainHeight = [](float x, float) { return x * 0.01f; };
    }

    // Reduces the keys to their distances, so that one comparison with a list checks their count,
    // order and values.
    std::vector<float> Distances(const entHelicoPath& path) const
    {
        std::vector<float> out;
        for (const entHelicoPathKey& key : path.GetKeys())
            out.push_back(key.m_Distance);
        return out;
    }

    // Made with the fixture, so before SetUp changes the terrain hook; the hooks kept here go back
    // when the fixture is destroyed, and a test may replace them freely.
    vhKeptHooks m_Hooks;
};

TEST_F(entHelicoPathTest, TerrainKeysStandEvery4000UnitsAwayFromTheEnds)
{
    // The lengths lie around the spacing and the end margin. 3000 is shorter than one spacing and
    // has its two ends alone, at 8000 the second terrain key would fall on the end itself, and at
    // 8300 the key at 8000 is 300 from the end and stays.
    const struct
    {
        float m_Length;
        std::vector<float> m_Distances;
    } cases[] = {
        {3000.0f, {0.0f, 3000.0f}},
        {8000.0f, {0.0f, 4000.0f, 8000.0f}},
        {8100.0f, {0.0f, 4000.0f, 8100.0f}},
        {8300.0f, {0.0f, 4000.0f, 8000.0f, 8300.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Length);
        entHelicoPath path;
        path.Build(P3f(0, 0, 0), P3f(c.m_Length, 0, 0));
        // 8100: the key at 8000 lies within 200 of the end and is dropped.
        EXPECT_EQ(Distances(path), c.m_Distances);
        EXPECT_FLOAT_EQ(path.GetLength(), c.m_Length);
        if (path.GetKeys().size() > 2)
        {
            // The key after the start stands at x = 4000, where the ground is 40 high. With two
            // keys only, the second is the destination and has no clearance, hence the size check.
            EXPECT_FLOAT_EQ(path.GetKeys()[1].m_Position.z, 40.0f + entHelicoPath::TERRAIN_CLEARANCE);
        }
    }
}

TEST_F(entHelicoPathTest, AFarTooLongPathStopsAtTheMostTerrainKeys)
{
    // Ends read from a damaged block: the length does not fit an int and would ask billions of keys.
    entGetInterfaceHooks().m_GetTerrainHeight = [](float, float) { return 5000.0f; };
    entHelicoPath path;
    // The ends are 5e18 apart. One key every 4000 units would make about 1.25e15 of them, so only
    // the cap bounds the loop and the memory.
    path.Build(P3f(-1.0e18f, 0, 0), P3f(4.0e18f, 0, 0));
    // The cap counts the terrain keys alone; the start and the destination come on top of it.
    EXPECT_EQ(path.GetKeys().size(), static_cast<size_t>(entHelicoPath::MAX_TERRAIN_KEYS) + 2);
    // Stopping early must not cut the flight short: the last key is still the destination, at the
    // full length.
    EXPECT_FLOAT_EQ(path.GetKeys().back().m_Distance, path.GetLength());
}

TEST_F(entHelicoPathTest, KeysNearTheEndsOrBelowTheClimbAreDropped)
{
    entHelicoPath path;
    // 3000 is shorter than the terrain spacing, so the path begins with its two ends and the keys
    // between them are those the steps insert.
    path.Build(P3f(0, 0, 0), P3f(3000, 0, 0));
    // The steps share one path, so each starts from the keys the one before it left, and their
    // order matters. m_After lists the distances expected once the step is done.
    const struct
    {
        const char* m_Name;
        float m_Distance;
        float m_Height;
        std::vector<float> m_After;
    } steps[] = {
        {"150 from the start", 150.0f, 9000.0f, {0, 3000}},
        {"150 from the end", 2850.0f, 9000.0f, {0, 3000}},
        {"a first obstacle", 1000.0f, 500.0f, {0, 1000, 3000}},
        {"a lower one behind it", 2000.0f, 400.0f, {0, 1000, 3000}},
        {"a higher one behind it", 2000.0f, 600.0f, {0, 1000, 2000, 3000}},
        // Before the key at 2000 and higher than it: it takes that key's place, the end follows.
        {"a higher one between", 1500.0f, 700.0f, {0, 1000, 1500, 3000}},
        {"a lower one between", 1200.0f, 100.0f, {0, 1000, 1500, 3000}},
        // Higher than the first key: the keys behind the copied end go.
        {"a higher one before all", 500.0f, 800.0f, {0, 500, 3000}},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.m_Name);
        // The path runs along x from 0, so the same number serves as the key's x and as its
        // distance.
        path.InsertKey(P3f(s.m_Distance, 0, s.m_Height), s.m_Distance);
        EXPECT_EQ(Distances(path), s.m_After);
        // Whatever an insertion removes, the destination stays the last key, with its own height.
        EXPECT_EQ(path.GetKeys().back().m_Position, P3f(3000, 0, 0));
    }
    // Keys were inserted after Build, so the tangents are computed anew. The keys left stand at 0,
    // 500 and 3000, which gives the end a tangent of -1250 in z.
    path.ComputeTangents();
    // The landing's tangent comes from the key before the end.
    EXPECT_EQ(path.GetKeys().back().m_Tangent, P3f(0, 0, -(3000.0f - 500.0f) * 0.5f));
}

TEST_F(entHelicoPathTest, BetweenStartAndEndAloneTheCurveTakesOffAndLandsVertically)
{
    entHelicoPath path;
    const P3f from(100, 200, 300);
    // 1800 and 2400 make a right triangle with 3000, hence the direction (0.6, 0.8). The ends
    // differ by 250 in height, but the length is measured on the ground; with the height it would
    // be about 3010.
    const P3f to(100 + 1800, 200 + 2400, 50);
    path.Build(from, to);
    ASSERT_EQ(path.GetKeys().size(), 2u);
    EXPECT_FLOAT_EQ(path.GetLength(), 3000.0f);
    EXPECT_FLOAT_EQ(path.GetDirection().x, 0.6f);
    EXPECT_FLOAT_EQ(path.GetDirection().y, 0.8f);
    // Half the length of 3000, with no x or y part: the curve leaves the start straight upwards
    // and comes down on the end the same way.
    const P3f up(0, 0, 1500.0f);
    const P3f down(0, 0, -1500.0f);
    EXPECT_EQ(path.GetKeys()[0].m_Tangent, up);
    EXPECT_EQ(path.GetKeys()[1].m_Tangent, down);
    for (float s : {0.0f, 750.0f, 1500.0f, 2999.0f})
    {
        SCOPED_TRACE(s);
        P3f point;
        ASSERT_TRUE(path.Evaluate(s, point));
        // One segment spans the whole path, so the curve's parameter is the distance over the full
        // length: 750 gives 0.25.
        const P3f expected = qmVec3Hermite(from, up, to, down, s / 3000.0f);
        EXPECT_FLOAT_EQ(point.x, expected.x);
        EXPECT_FLOAT_EQ(point.y, expected.y);
        EXPECT_FLOAT_EQ(point.z, expected.z);
    }
}

TEST_F(entHelicoPathTest, EvaluateClampsToThePathAndAPathWithoutLengthIsItsEnd)
{
    entHelicoPath path;
    const P3f from(0, 0, 10);
    const P3f to(9000, 0, 20);
    path.Build(from, to);
    // One distance before the start, one past the end at 9000, and one that is not a number. The
    // last compares false with everything, so a plain clamp could let it through; it must give the
    // start.
    const struct
    {
        float m_Distance;
        P3f m_Expected;
    } cases[] = {{-5.0f, from}, {9010.0f, to}, {std::nanf(""), from}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Distance);
        // Begins with values neither end has, so an Evaluate that returned true without writing
        // the point would be noticed.
        P3f point(1, 2, 3);
        ASSERT_TRUE(path.Evaluate(c.m_Distance, point));
        EXPECT_NEAR(point.x, c.m_Expected.x, 1e-3f);
        EXPECT_NEAR(point.z, c.m_Expected.z, 1e-3f);
    }
    entHelicoPath still;
    // The ends differ in height only, so the length on the ground is 0 and there is nothing to
    // divide a distance by. The answer is the destination, at height 900.
    still.Build(P3f(5, 5, 5), P3f(5, 5, 900));
    P3f point;
    ASSERT_TRUE(still.Evaluate(0.0f, point));
    EXPECT_EQ(point, P3f(5, 5, 900));
    // A path that was never built has no keys, and Evaluate reports this by returning false.
    entHelicoPath empty;
    EXPECT_FALSE(empty.Evaluate(0.0f, point));
}

TEST_F(entHelicoPathTest, CarpetsAndRoadsInTheWayRaiseThePath)
{
    TestCarpets carpets;
    // Kind 1 takes the first height: -500 plus the clearance of 1000 gives the key at 500. The
    // 9999 marks the height that must not be used.
    carpets.Add(1000.0f, 1500.0f, 1, -500.0f, 9999.0f);
    // Not of kind 1: its second height, unless it holds an end of the flight.
    carpets.Add(1600.0f, 1800.0f, 0, 9999.0f, -400.0f);
    // This carpet holds the start at (0, 0), so it must add no key. Both heights are 9999, so a
    // key made from it would tower over the others and drop them.
    carpets.Add(-100.0f, 100.0f, 0, 9999.0f, 9999.0f);
    srdTestGround ground(64, 800.0f, 1.0f, [](float, float) { return 0.0f; });
    srdRoadManager roads;
    // The road runs along y and crosses the flight at x = 3000.
    roads.AddStraightRoad(PosingRoadPiece{P3f(3000, -2000, 0), P3f(3000, 2000, 0)}, false, false, false);
    entHelicoPath path;
    // 3700 is below the terrain spacing, so no terrain key mixes in: the five keys are the two
    // ends, two carpets and the road. Their heights rise along the flight, since a key lower than
    // one before it would be dropped.
    path.Build(P3f(0, 0, 0), P3f(3700, 0, 0));
    const qkVector<entHelicoPathKey>& keys = path.GetKeys();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_FLOAT_EQ(keys[1].m_Distance, 1000.0f);
    EXPECT_FLOAT_EQ(keys[1].m_Position.z, 500.0f);
    EXPECT_FLOAT_EQ(keys[2].m_Distance, 1600.0f);
    EXPECT_FLOAT_EQ(keys[2].m_Position.z, 600.0f);
    // The road's near edge (its half width is 1000), at the road's height plus the clearance.
    EXPECT_NEAR(keys[3].m_Distance, 2000.0f, 0.01f);
    // The road's height is asked of its own segment, so the test does not depend on how high the
    // road lies above the ground.
    EXPECT_NEAR(keys[3].m_Position.z, roads.GetSegments().back()->GetPointAtProjection(P2f(3000, 0), true) + 1000.0f,
                1.0f);
    EXPECT_FLOAT_EQ(keys[4].m_Distance, 3700.0f);
}

TEST_F(entHelicoPathTest, ABlockReadsBackAndUnsoundKeysAreBuiltAgain)
{
    qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED, qkERR_WARNING});
    entHelicoPath path;
    // 9000 units give four keys, at 0, 4000, 8000 and 9000, so there are keys between the ends to
    // damage.
    path.Build(P3f(0, 0, 0), P3f(9000, 0, 0));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(path.Serialize(out));
    const std::vector<uint8_t> good(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The last 4 before the keys are their count, and each key takes 28 bytes. With four keys the
    // block is 46 + 112 + 2 = 160 bytes long.
    ASSERT_EQ(good.size(), 6u + 12 + 12 + 8 + 4 + 4 + 28 * path.GetKeys().size() + 2);
    const size_t firstKey = 6 + 12 + 12 + 8 + 4 + 4;
    // Overwrites one float in a copy, so that each case damages the whole block in one place only.
    // Within a key the tangent starts at byte 12 and the distance at byte 24.
    auto patched = [&](size_t at, float value) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &value, 4);
        return b;
    };
    std::vector<uint8_t> many = good;
    // A million keys would need 28 million bytes, far more than the block holds.
    const uint32_t big = 1000000;
    std::memcpy(&many[firstKey - 4], &big, 4);
    // Unsound values in the keys do not fail the read, because the keys can be built again from
    // the two ends; only a count the bytes cannot satisfy does. 8999.5 in the second key is itself
    // within the path but lies beyond the third key's 8000.
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        bool m_Ok;
    } cases[] = {
        {"whole", good, true},
        {"a distance not finite", patched(firstKey + 28 + 24, std::nanf("")), true},
        {"distances falling", patched(firstKey + 28 + 24, 8999.5f), true},
        {"a tangent not finite", patched(firstKey + 12, INFINITY), true},
        {"more keys than bytes", many, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        entHelicoPath back;
        qkStreamBin in;
        in.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(back.Serialize(in), c.m_Ok);
        // This holds for the refused block too. The two ends stand before the key count, so they
        // are read before the read fails.
        ASSERT_EQ(back.GetKeys().size(), path.GetKeys().size());
        for (size_t i = 0; i < path.GetKeys().size(); ++i)
        {
            // Compared exactly: keys built again from the same ends must give the same floats as
            // those saved.
            EXPECT_EQ(back.GetKeys()[i].m_Distance, path.GetKeys()[i].m_Distance);
            EXPECT_EQ(back.GetKeys()[i].m_Tangent, path.GetKeys()[i].m_Tangent);
        }
    }
}

TEST(entHelicoOrder, TargetsRelinkByTheirIdAndOrdersCompareByTypeAndEnds)
{
    qkMemReportCatcher reports({qkERR_CORRUPT_DATA, qkERR_FAILED, qkERR_WARNING});
    entIdRegister ids;
    entBuilding house;
    ids.AssignEntityId(&house);
    entHelicoOrder order;
    EXPECT_EQ(order.m_Type, 5);
    order.SetTarget(&house);
    order.m_StartPosition = P3f(1, 2, 3);
    order.m_Destination = P3f(4, 5, 6);
    order.m_StartTime = 1000;
    // Above the range of 32 bits: an end time cut to 32 bits on the way would read back as 7.
    order.m_EndTime = (int64_t(1) << 40) + 7;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(order.Serialize(out));
    // 56 bytes. The target takes 4 of them, right after the first 6, as an identifier and not as a
    // pointer.
    ASSERT_EQ(out.GetLength(), 6u + 4 + 8 + 8 + 4 + 12 + 12 + 2);
    const std::vector<uint8_t> good(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    const int32_t minusOne = -1;
    const int32_t unknown = 4242;
    std::vector<uint8_t> none = good;
    std::memcpy(&none[6], &minusOne, 4);
    std::vector<uint8_t> missing = good;
    std::memcpy(&missing[6], &unknown, 4);
    // Patched copies of one good block. An identifier that leads to no entity is no read error; it
    // leaves the order without a target.
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
        entBase* m_Target;
    } cases[] = {{"the house", good, &house}, {"id -1", none, nullptr}, {"an id of nothing", missing, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        entHelicoOrder back;
        qkStreamBin in;
        in.CreateCopy(c.m_Bytes.data(), uint32_t(c.m_Bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(back.Serialize(in));
        // Reading brings back the identifier alone. This second step looks it up and sets the
        // pointer.
        back.RelinkTarget();
        EXPECT_EQ(back.GetTarget(), c.m_Target);
        // A failed lookup also clears the identifier to 0, so neither -1 nor 4242 stays behind.
        EXPECT_EQ(back.GetTargetId(), c.m_Target != nullptr ? int32_t(house.GetGuid()) : 0);
        EXPECT_EQ(back.m_EndTime, order.m_EndTime);
        EXPECT_EQ(back.m_StartTime, 1000);
        EXPECT_TRUE(back.Equals(order));
    }
    // Has no target and no times set, and relies on the default type 5 to match the saved order.
    entHelicoOrder other;
    other.m_StartPosition = order.m_StartPosition;
    other.m_Destination = order.m_Destination;
    EXPECT_TRUE(other.Equals(order)) << "times and targets do not count";
    other.m_Type = 4;
    EXPECT_FALSE(other.Equals(order));
    other.m_Type = 5;
    // The nearest float to 6.0001 is still distinct from 6, so a difference this small must
    // already make two orders unequal.
    other.m_Destination.z = 6.0001f;
    EXPECT_FALSE(other.Equals(order));
    // A block cut short leaves the order as it was.
    entHelicoOrder cut;
    // 2 is neither the default type nor the saved one, so a reset or a partial read would both
    // show.
    cut.m_Type = 2;
    qkStreamBin in;
    // 20 of the 56 bytes: the block breaks off 2 bytes into the second 8-byte field, after the
    // first fields could already be read.
    in.CreateCopy(good.data(), 20);
    in.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(cut.Serialize(in));
    EXPECT_EQ(cut.m_Type, 2);
}

TEST(entHelicoType, TheSettingsOfAKindGiveWaitsAndFlightTimes)
{
    entHelicoType type(3);
    EXPECT_EQ(type.GetKind(), 3);
    EXPECT_EQ(type.GetWaitMilliseconds(), 10000);
    EXPECT_FLOAT_EQ(type.m_Range, 20000.0f);
    EXPECT_FLOAT_EQ(type.m_Height, 1000.0f);
    EXPECT_FLOAT_EQ(type.m_Offset, 0.0f);
    EXPECT_STREQ(type.m_Mesh.c_str(), "helico01.sg");
    EXPECT_STREQ(type.m_TVAnim[0].c_str(), "Veh_Helico_TV_Sui.anim");
    EXPECT_STREQ(entHelicoType::TELEVISION_MODELS[5], "Veh_Helico_TV_Bob.sg");
    // The time is the length over the speed in whole seconds, with the fraction dropped before it
    // becomes milliseconds: 9999 / 5000 = 1.9998 gives 1000 and 4999 / 5000 gives 0. A speed of
    // zero or below, or an infinite length, gives 0 as well.
    const struct
    {
        float m_Speed;
        float m_Length;
        int64_t m_Milliseconds;
    } cases[] = {{5000.0f, 9999.0f, 1000}, {5000.0f, 10000.0f, 2000}, {5000.0f, 4999.0f, 0},
                 {0.0f, 9999.0f, 0},       {-1.0f, 9999.0f, 0},       {5000.0f, INFINITY, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Length);
        type.m_Speed = c.m_Speed;
        EXPECT_EQ(type.GetFlightMilliseconds(c.m_Length), c.m_Milliseconds);
    }
}

} // namespace
