// Tests of the shared road functions: modulo, angles, rectangles, colours, distances, the road grid and the
// planned pieces' profiles.
#include "srdRoadFunctions.h"
#include "srdRoadGrid.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"

#include "srdTestGround.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(srdRoadFunctions, PositiveModuloGivesTheRangeZeroToNMinusOne)
{
    struct Case
    {
        int32_t a;
        int32_t n;
        int32_t expected;
    };
    // C++'s % keeps the sign of a, so −1 % 4 is −1 and needs n added to give 3. INT32_MIN % 7 is
    // −2, which becomes 5; negating a first would overflow. A negative n has no range either and
    // gives 0.
    const Case cases[] = {
        {-1, 4, 3}, {5, 4, 1},         {0, 4, 0},         {4, 4, 0}, {-4, 4, 0},
        {-5, 4, 3}, {3, 1, 0},         {-9, 0, 0}, // no range: 0, where adding n until a reached it would never end
        {7, -3, 0}, {INT32_MIN, 7, 5}, {INT32_MAX, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositiveModulo(c.a, c.n), c.expected) << c.a << " mod " << c.n;
    EXPECT_EQ(ClampInt(5, 0, 3), 3);
    EXPECT_EQ(ClampInt(-5, 0, 3), 0);
    EXPECT_EQ(ClampInt(2, 0, 3), 2);
}

TEST(srdRoadFunctions, AngleDistanceIsTheShortWayRound)
{
    struct Case
    {
        float a;
        float b;
        float expected;
    };
    // The plain difference of 0.1 and 6.2 is 6.1, more than half a turn, so the result is 2π − 6.1
    // = 0.1831853. It does not depend on the order of the angles and never exceeds π.
    const Case cases[] = {
        {0.1f, 6.2f, 0.1831853f},       {6.2f, 0.1f, 0.1831853f}, {1.0f, 1.0f, 0.0f},
        {0.0f, 3.1415927f, 3.1415927f}, {1.0f, 2.5f, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDistance(c.a, c.b), c.expected, 1e-5f) << c.a << " to " << c.b;
}

TEST(srdRoadFunctions, GrowRectangleWidensWithTopTheLargestY)
{
    // The order is left, top, right, bottom, with the top holding the larger y. A point inside
    // changes nothing; each outer point below moves one x side and one y side.
    float rect[4] = {0.0f, 10.0f, 10.0f, 0.0f};
    GrowRectangle(rect, P2f(5.0f, 5.0f));
    EXPECT_EQ(rect[0], 0.0f);
    EXPECT_EQ(rect[1], 10.0f);
    GrowRectangle(rect, P2f(-2.0f, 12.0f));
    GrowRectangle(rect, P2f(15.0f, -3.0f));
    EXPECT_EQ(rect[0], -2.0f);
    EXPECT_EQ(rect[1], 12.0f);
    EXPECT_EQ(rect[2], 15.0f);
    EXPECT_EQ(rect[3], -3.0f);
}

TEST(srdRoadFunctions, ColoursInterpolateConvertAndShowTheTrafficLoad)
{
    struct LerpCase
    {
        uint32_t c0;
        uint32_t c1;
        float t;
        uint32_t expected;
    };
    // Half of 255 is 127.5 and rounds up to 0x80. The limit applies to each resulting channel and
    // not to t: at t = −3 a channel is 128 − 3 · 127 = −253 and becomes 0, whereas holding t at 0
    // would have returned 0x80. A NaN t yields the first colour.
    const LerpCase cases[] = {
        {0x00000000u, 0xFFFFFFFFu, 0.5f, 0x80808080u},          {0x10203040u, 0x10203040u, 0.7f, 0x10203040u},
        {0xFF000000u, 0x00FF0000u, 0.0f, 0xFF000000u},          {0xFF000000u, 0x00FF0000u, 1.0f, 0x00FF0000u},
        {0x00000000u, 0xFFFFFFFFu, 2.0f, 0xFFFFFFFFu},  // kept to 255
        {0x80808080u, 0xFFFFFFFFu, -3.0f, 0x00000000u}, // kept to 0
        {0x12345678u, 0xFFFFFFFFu, std::nanf(""), 0x12345678u},
    };
    for (const LerpCase& c : cases)
        EXPECT_EQ(LerpColour(c.c0, c.c1, c.t), c.expected) << std::hex << c.c0 << " " << c.c1 << " " << c.t;

    P4f f;
    const P4f& same = ColorToP4f(f, 0x80FF4000u); // alpha 0x80, red 0xFF, green 0x40, blue 0
    // The result is a reference to the caller's own object, which allows the call to be used
    // inside an expression without a temporary.
    EXPECT_EQ(&same, &f);
    EXPECT_FLOAT_EQ(f.x, 1.0f);
    EXPECT_FLOAT_EQ(f.y, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(f.z, 0.0f);
    EXPECT_FLOAT_EQ(f.w, 128.0f / 255.0f);

    // From green through yellow to red: red rises to t = 0.5, then green falls, with a jump just above 0.5.
    auto channels = [](uint32_t c) {
        return std::vector<int>{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24)};
    };
    EXPECT_EQ(channels(TrafficLoadColour(0.0f)), (std::vector<int>{0, 255, 0, 127}));
    // These channels are truncated, so 127.5 becomes 127, unlike the rounding in LerpColour. Just
    // above 0.5 red goes to 255 and green drops to 127 in one step; alpha stays at 127 throughout.
    EXPECT_EQ(channels(TrafficLoadColour(0.5f)), (std::vector<int>{127, 255, 0, 127}));
    EXPECT_EQ(channels(TrafficLoadColour(0.5001f)), (std::vector<int>{255, 127, 0, 127}));
    EXPECT_EQ(channels(TrafficLoadColour(1.0f)), (std::vector<int>{255, 0, 0, 127}));
}

TEST(srdRoadFunctions, PointToSegmentDistanceAndItsParameter)
{
    struct Case
    {
        P2f p;
        P2f a;
        P2f b;
        float squared;
        float t;
    };
    // The distance is returned squared: (−3, 4) is nearest to a, giving 9 + 16 = 25. The parameter
    // is held between 0 and 1, and for a = b it is 0, since dividing by a squared length of 0 has
    // no result.
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 9.0f, 0.5f},
        {{-3, 4}, {0, 0}, {10, 0}, 25.0f, 0.0f},
        {{13, 4}, {0, 0}, {10, 0}, 25.0f, 1.0f},
        {{10, 2}, {0, 0}, {10, 0}, 4.0f, 1.0f}, // the projection reaches |b − a|²: b itself
        {{3, 4}, {0, 0}, {0, 0}, 25.0f, 0.0f},  // a = b: the distance to a
    };
    for (const Case& c : cases)
    {
        // Starts outside the range from 0 to 1, so an output that is never written is noticed.
        float t = -1.0f;
        EXPECT_FLOAT_EQ(SqDistPointSegment2D(c.p, c.a, c.b, t), c.squared) << c.p.x << ", " << c.p.y;
        EXPECT_FLOAT_EQ(t, c.t);
    }
    EXPECT_FLOAT_EQ(Distance2D(P2f(1, 1), P2f(4, 5)), 5.0f);
}

TEST(srdRoadGrid, CellsOfPlainAndTurnedGrids)
{
    struct Case
    {
        const char* name;
        srdRoadGrid grid;
        P2f position;
        float offset;
        srdRoadCell cell;
        srdRoadCell nearest;
    };
    const srdRoadGrid plain;
    const srdRoadGrid shifted(P2f(1000, -1000), 1, 0, 0, 1, 2000);
    // The axes turned by 90°: the grid's x runs along the world's y.
    const srdRoadGrid turned(P2f(0, 0), 0, 1, -1, 0, 2000);
    // Cells are 2000 wide: 4500 / 2000 = 2.25 gives cell 2. Truncation makes cell 0 reach from
    // −2000 to 2000. The offset is added before the division, (2999 + 1000) / 2000 = 1.9995, which
    // truncates to 1 but rounds to 2. On the turned grid (1000, 6000) becomes (3, −0.5), so y is 0
    // truncated and −1 rounded.
    const Case cases[] = {
        {"inside", plain, {4500, 2100}, 0, {2, 1}, {2, 1}},
        {"truncated towards zero", plain, {-4500, -100}, 0, {-2, 0}, {-2, 0}},
        {"half away from zero", plain, {5000, -5000}, 0, {2, -2}, {3, -3}},
        {"centre offset", plain, {2999, 0}, 1000, {1, 0}, {2, 1}},
        {"shifted origin", shifted, {5000, 3000}, 0, {2, 2}, {2, 2}},
        {"turned axes", turned, {1000, 6000}, 0, {3, 0}, {3, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const srdRoadCell cell = c.grid.CellOf(c.position, c.offset);
        const srdRoadCell nearest = c.grid.NearestCell(c.position, c.offset);
        EXPECT_EQ(cell.x, c.cell.x);
        EXPECT_EQ(cell.y, c.cell.y);
        EXPECT_EQ(nearest.x, c.nearest.x);
        EXPECT_EQ(nearest.y, c.nearest.y);
        // A cell's position is nearest to the cell itself.
        const P2f corner = c.grid.CellPosition(cell, c.offset);
        // The way back uses NearestCell because the position sits exactly on a cell value, where
        // the smallest float error would make truncation land one cell lower.
        const srdRoadCell again = c.grid.NearestCell(corner, c.offset);
        EXPECT_EQ(again.x, cell.x);
        EXPECT_EQ(again.y, cell.y);
    }
    // Quotients beyond the cell range are held at its ends, and a damaged position gives cell 0.
    const srdRoadCell far = plain.CellOf(P2f(1e30f, -1e30f), 0);
    EXPECT_EQ(far.x, INT32_MAX);
    EXPECT_EQ(far.y, INT32_MIN);
    const srdRoadCell damaged = plain.NearestCell(P2f(std::nanf(""), 5.0f), 0);
    EXPECT_EQ(damaged.x, 0);
    EXPECT_EQ(damaged.y, 0);
}

class srdSubPiece : public testing::Test
{
protected:
    // The ground calls m_Height through this, so a test can swap the terrain after construction.
    // m_Height has to stay declared before m_Ground, because members are constructed in that
    // order.
    srdSubPiece() : m_Ground(8, 1000.0f, 1.0f, [this](float x, float y) { return m_Height(x, y); }) {}

    srdRoadSubPiece Piece(float length, float startZ, float endZ)
    {
        srdRoadSubPiece piece;
        piece.m_Start = P3f(0, 0, startZ);
        // The factors 0.6 and 0.8 form a unit vector, so the piece has exactly the given length in
        // plan while running diagonally.
        piece.m_End = P3f(length * 0.6f, length * 0.8f, endZ);
        return piece;
    }

    std::function<float(float, float)> m_Height = [](float, float) { return 1000.0f; };
    srdTestGround m_Ground;
    srdRoadManager m_Manager;
};

TEST_F(srdSubPiece, SamplesEveryStepAndThinsTheOnesOnTheSlope)
{
    struct Case
    {
        const char* name;
        float length;
        float endZ;
        int32_t samples;
    };
    // On flat ground at 1000 the road lies at 1060 (the point lift).
    const Case cases[] = {
        {"one step short of two", 3999.0f, 1060.0f, 0},
        {"two steps, level", 4000.0f, 1060.0f, 0},
        {"long, level", 20000.0f, 1060.0f, 0},
        {"two steps, end higher", 4000.0f, 1500.0f, 1},
        {"long, end higher: only the last sample stays", 20000.0f, 1500.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdRoadSubPiece piece = Piece(c.length, 1060.0f, c.endZ);
        m_Manager.SampleSubPieceProfile(piece);
        ASSERT_EQ(static_cast<int32_t>(piece.m_Profile.size()), c.samples);
        if (c.samples == 1)
        {
            const float n = std::trunc(c.length / 2000.0f);
            // The last sample lies one step before the end: 9 · 20000 / 10 = 18000 for the long
            // piece.
            EXPECT_FLOAT_EQ(piece.m_Profile[0].distance, (n - 1.0f) * c.length / n);
            EXPECT_FLOAT_EQ(piece.m_Profile[0].height, 1060.0f);
        }
    }
    // Unthinned, 4000 units give one sample at 2000: the terrain there and the lift.
    m_Height = [](float x, float) { return x; };
    // The sample 2000 along the diagonal is at x = 2000 · 0.6 = 1200, and the terrain height
    // equals x. With both ends at 0 it is far off the slope and is kept.
    srdRoadSubPiece piece = Piece(4000.0f, 0.0f, 0.0f);
    m_Manager.SampleSubPieceProfile(piece);
    ASSERT_EQ(piece.m_Profile.size(), 1u);
    EXPECT_FLOAT_EQ(piece.m_Profile[0].distance, 2000.0f);
    EXPECT_FLOAT_EQ(piece.m_Profile[0].height, 1200.0f + 60.0f);
}

TEST(srdSubPieceHeight, InterpolatesBetweenTheEndsAndTheSamples)
{
    srdRoadSubPiece piece;
    piece.m_Start = P3f(0, 0, 100);
    piece.m_End = P3f(3000, 4000, 300); // length 5000
    struct Case
    {
        float distance;
        float withoutSamples;
        float withSamples;
    };
    // Without samples the height follows the straight slope: 100 + 200 · 1000 / 5000 = 140. With
    // them it runs from 100 to 500 at 2000, down to 300 at 4000, then level, so 1000 gives 300 and
    // 3000 gives 400.
    const Case cases[] = {
        {0.0f, 100.0f, 100.0f},    {1000.0f, 140.0f, 300.0f}, {2000.0f, 180.0f, 500.0f},
        {3000.0f, 220.0f, 400.0f}, {4000.0f, 260.0f, 300.0f}, {5000.0f, 300.0f, 300.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SubPieceHeightAt(piece, c.distance), c.withoutSamples) << c.distance;
    piece.m_Profile.push_back(srdProfilePoint{500.0f, 2000.0f});
    piece.m_Profile.push_back(srdProfilePoint{300.0f, 4000.0f});
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SubPieceHeightAt(piece, c.distance), c.withSamples) << c.distance;
    // A result below zero is replaced by the start height.
    piece.m_Profile[1].height = -900.0f;
    // Interpolating from 500 at 2000 to −900 at 4000 gives 500 − 1400 · 0.95 = −830 here, so the
    // start's 100 is returned.
    EXPECT_FLOAT_EQ(SubPieceHeightAt(piece, 3900.0f), 100.0f);
    // A piece without length has its start height.
    srdRoadSubPiece point;
    // The ends differ only in height. With no length to divide by, the end's 90 plays no part.
    point.m_Start = P3f(5, 5, 70);
    point.m_End = P3f(5, 5, 90);
    EXPECT_FLOAT_EQ(SubPieceHeightAt(point, 0.0f), 70.0f);
}

} // namespace
