// Tests of the segment's height profile: sampling from the ground, heights along the chord, the flat height at
// the foot of slopes, trim heights, breaks, and the edits that cut, copy and absorb profiles.
#include "srdMeshSegment.h"

#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Profile = std::vector<std::pair<float, float>>; // (height, distance)

// The pairs put the height first, as in Profile, so a literal like {{1060.0f, 18000.0f}} means
// height 1060 at distance 18000 along the segment.
Profile Of(const srdMeshSegment& segment)
{
    Profile out;
    for (const srdProfilePoint& p : segment.GetProfile())
        out.emplace_back(p.height, p.distance);
    return out;
}

// Writes the points straight into the segment's list, in the order given. It neither sorts them
// nor calls UpdateTrimHeights, so cases list their points by rising distance and a test that
// relies on trim heights sets or updates them itself.
void Set(srdMeshSegment& segment, const Profile& profile)
{
    segment.GetProfile().clear();
    for (const auto& p : profile)
        segment.GetProfile().push_back(srdProfilePoint{p.first, p.second});
}

// A segment along the x axis from (0, 0, startZ) to (length, 0, endZ), trimmed at its two ends.
struct Straight
{
    // Both trims are positions along the x axis, not lengths cut off: trimEnd 9000 on a road of
    // 10000 leaves 1000 beyond the trim. The defaults, 0 and -1, skip ExtendTrim, so that end
    // keeps the trim it was created with.
    Straight(float length, float startZ, float endZ, float trimStart = 0.0f, float trimEnd = -1.0f)
    {
        start = net.Point(0, 0, startZ);
        end = net.Point(length, 0, endZ);
        segment = net.Segment(start, end);
        if (trimStart > 0.0f)
            segment->ExtendTrim(start, P2f(trimStart, 0), 0.0f);
        if (trimEnd >= 0.0f)
            segment->ExtendTrim(end, P2f(trimEnd, 0), 0.0f);
    }
    // The points and the segment are obtained from this network, so the raw pointers below are
    // used only while the struct lives.
    srdTestNetwork net;
    srdRoadMeshPoint* start;
    srdRoadMeshPoint* end;
    srdMeshSegment* segment;
};

TEST(srdSegmentProfile, SamplingKeepsOnlyTheSamplesOffTheSlope)
{
    struct Case
    {
        const char* name;
        float length;
        float startZ;
        float endZ;
        bool rising; // the ground rises by 0.1 per unit instead of lying flat at 1000
        Profile expected;
    };
    // Samples stand 2000 apart, so 3999 has no room for one and 4000 has exactly one. They lie 60
    // above the ground, which is why points at 1060 over ground at 1000 make a level road. With
    // the end at 1500, the slope stays 0 up to 18000 and then becomes 440 / 2000 = 0.22, so only
    // that last sample marks a bend.
    const Case cases[] = {
        {"shorter than two steps", 3999.0f, 1060.0f, 1500.0f, false, {}},
        {"flat ground at the points' height", 20000.0f, 1060.0f, 1060.0f, false, {}},
        {"the end point higher: only the last sample stays", 20000.0f, 1060.0f, 1500.0f, false, {{1060.0f, 18000.0f}}},
        {"ground rising with the chord", 20000.0f, 60.0f, 2060.0f, true, {}},
        {"two steps, the end higher", 4000.0f, 1060.0f, 2000.0f, false, {{1060.0f, 2000.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The ground is not passed to the segment, so it is created first and stays alive until
        // SampleProfile has run.
        srdTestGround ground(4, 1000.0f, 1.0f,
                             [rising = c.rising](float x, float) { return rising ? x * 0.1f : 1000.0f; });
        Straight road(c.length, c.startZ, c.endZ);
        road.segment->GetProfile().push_back(srdProfilePoint{1, 1}); // replaced by the sampling
        road.segment->SampleProfile();
        const Profile profile = Of(*road.segment);
        // Stops the case on a size mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(profile.size(), c.expected.size());
        for (size_t i = 0; i < profile.size(); ++i)
        {
            EXPECT_FLOAT_EQ(profile[i].first, c.expected[i].first);
            EXPECT_FLOAT_EQ(profile[i].second, c.expected[i].second);
        }
    }
}

TEST(srdSegmentProfile, HeightsOutsideTheTrimsExtrapolateOnlyWhenAsked)
{
    Straight road(10000.0f, 100.0f, 200.0f, 1000.0f, 9000.0f);
    // The trim heights are set by hand to differ from the end points' 100 and 200, so a result
    // shows whether it came from a point or from a trim.
    road.segment->m_fTrimStartHeight = 120.0f;
    road.segment->m_fTrimEndHeight = 160.0f;
    struct Case
    {
        float distance;
        float plain;
        float extrapolated;
    };
    // Without extrapolation, everything up to and including a trim takes the height of the end
    // point on that side. With it, the height runs straight from point to trim: at 500 it is 100 +
    // 20 * 500 / 1000 = 110, at 9500 it is 160 + 40 * 500 / 1000 = 180. Distances beyond the ends
    // are held at the end points' heights.
    const Case cases[] = {
        {-50.0f, 100.0f, 100.0f},  {0.0f, 100.0f, 100.0f},     {500.0f, 100.0f, 110.0f},
        {1000.0f, 100.0f, 120.0f}, {5000.0f, 140.0f, 140.0f},  {9000.0f, 200.0f, 160.0f},
        {9500.0f, 200.0f, 180.0f}, {10000.0f, 200.0f, 200.0f}, {12000.0f, 200.0f, 200.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(road.segment->GetHeightAt(c.distance, false), c.plain) << c.distance;
        EXPECT_FLOAT_EQ(road.segment->GetHeightAt(c.distance, true), c.extrapolated) << c.distance;
    }
    // The position lies 3000 to the side of the road. Its projection falls at distance 5000,
    // midway between the trims, hence (120 + 160) / 2 = 140.
    EXPECT_FLOAT_EQ(road.segment->GetPointAtProjection(P2f(5000, 3000), false), 140.0f);
}

TEST(srdSegmentProfile, HeightsFollowTheKeptPointsAndTheirNormals)
{
    Straight road(10000.0f, 0.0f, 0.0f);
    // 1500 lies within one step of the start trim and takes no part; 5000 does.
    Set(*road.segment, {{9999.0f, 1500.0f}, {1000.0f, 5000.0f}});
    P3f normal;
    // Halfway up the piece from (0, 0) to (5000, 1000). Had the ignored point at 1500 counted, its
    // height of 9999 would dominate here.
    EXPECT_FLOAT_EQ(road.segment->GetHeightAt(2500.0f, false, &normal), 500.0f);
    // The normal is the piece's direction turned upright: a rise of 1000 over 5000 gives (-1000,
    // 0, 5000) before scaling, so it leans back towards the start on a climb and forward on a
    // descent.
    EXPECT_NEAR(normal.x, -1000.0f / std::sqrt(1000.0f * 1000.0f + 5000.0f * 5000.0f), 1e-6f);
    EXPECT_EQ(normal.y, 0.0f);
    EXPECT_GT(normal.z, 0.9f);
    // A distance on a vertex belongs to the piece that ends there: the rising one.
    EXPECT_FLOAT_EQ(road.segment->GetHeightAt(5000.0f, false, &normal), 1000.0f);
    EXPECT_LT(normal.x, 0.0f);
    EXPECT_FLOAT_EQ(road.segment->GetHeightAt(7500.0f, false, &normal), 500.0f);
    EXPECT_GT(normal.x, 0.0f);
    // Distance 0 is also the start trim here, and a distance on or before that trim counts as
    // level, so the normal points straight up although the road climbs right after it.
    road.segment->GetHeightAt(0.0f, false, &normal);
    EXPECT_EQ(normal, P3f(0, 0, 1));
    // A height below zero gives the start point's height.
    Set(*road.segment, {{-500.0f, 5000.0f}});
    road.start->SetPosition(P3f(0, 0, 10));
    // The trim height does not have to follow a moved point by itself, so it is refreshed after
    // SetPosition and before the height is read.
    road.segment->UpdateTrimHeights();
    EXPECT_FLOAT_EQ(road.segment->GetHeightAt(5000.0f, false), 10.0f);
}

// The height between the trims as the polyline through the trims and the kept points, built the plain way.
float ReferenceHeight(const srdMeshSegment& segment, float x)
{
    std::vector<std::pair<float, float>> vertices{{segment.GetTrimStart(), segment.m_fTrimStartHeight}};
    // Off a bridge, a point counts only when it is at least one step of 2000 away from both trims,
    // with 0.01 of slack for rounding. Trims at 1000 and 19000 therefore keep the points from 3000
    // to 17000.
    for (const srdProfilePoint& p : segment.GetProfile())
        if (segment.IsBridge() || (p.distance >= segment.GetTrimStart() + 2000.0f - 0.01f &&
                                   p.distance <= segment.GetTrimEnd() - 2000.0f + 0.01f))
            vertices.emplace_back(p.distance, p.height);
    vertices.emplace_back(segment.GetTrimEnd(), segment.m_fTrimEndHeight);
    // Takes the first piece whose far vertex reaches x, so an x exactly on a vertex is computed
    // from the piece ending there. An x past the end trim falls through to the end trim's height.
    for (size_t k = 1; k < vertices.size(); ++k)
        if (vertices[k].first >= x)
            return vertices[k - 1].second + (vertices[k].second - vertices[k - 1].second) *
                                                (x - vertices[k - 1].first) /
                                                (vertices[k].first - vertices[k - 1].first);
    return vertices.back().second;
}

TEST(srdSegmentProfile, HeightsBetweenTheTrimsMatchThePlainPolyline)
{
    struct Case
    {
        const char* name;
        Profile profile;
        bool bridge;
    };
    const Case cases[] = {
        {"no point", {}, false},
        {"points near both trims are ignored",
         {{900, 1500}, {400, 3500}, {700, 9000}, {300, 16500}, {800, 17500}},
         false},
        {"only ignored points", {{900, 2000}, {800, 17800}}, false},
        {"every point counts on a bridge", {{900, 1500}, {400, 3500}, {800, 17500}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Straight road(20000.0f, 100.0f, 300.0f, 1000.0f, 19000.0f);
        Set(*road.segment, c.profile);
        if (c.bridge)
        {
            srdRoadSubPiece piece;
            piece.m_Start = P3f(1000, 0, 900);
            piece.m_End = P3f(19000, 0, 800);
            road.segment->BuildBridge(nullptr, piece, {}, {});
            // The profile is set again after BuildBridge, so the case compares its own points
            // whatever the call leaves in the list.
            Set(*road.segment, c.profile);
        }
        // Set after BuildBridge and Set, so these are the heights that both the segment and
        // ReferenceHeight read.
        road.segment->m_fTrimStartHeight = 150.0f;
        road.segment->m_fTrimEndHeight = 250.0f;
        // Starts half a unit inside the trim, because on the trim itself GetHeightAt without
        // extrapolation returns the end point's height. The half unit also keeps these samples off
        // the vertices, which the next loop checks exactly.
        for (float x = 1000.5f; x < 19000.0f; x += 250.0f)
            EXPECT_NEAR(road.segment->GetHeightAt(x, false), ReferenceHeight(*road.segment, x), 1e-3f) << x;
        for (const auto& vertex : c.profile)
            EXPECT_NEAR(road.segment->GetHeightAt(vertex.second, false), ReferenceHeight(*road.segment, vertex.second),
                        1e-3f)
                << vertex.second;
    }
}

TEST(srdSegmentProfile, TrimHeightsStayLevelUnlessTheRoadWouldBeSteeperThan30Degrees)
{
    struct Case
    {
        const char* name;
        float length;
        float startZ;
        float endZ;
        float trimStart;
        float trimEnd;
        Profile profile;
        float startHeight;
        float endHeight;
    };
    // The slope is measured from the trim, not from the end point. In the last case, 1500 over the
    // 2000 from 7000 to the trim is 0.75, above tan 30° ≈ 0.577, while over the 3000 to the end
    // point it would be only 0.5. A steep trim drops onto the line between the end point and the
    // nearest kept point, here 1500 * 1000 / 3000 = 500.
    const Case cases[] = {
        {"short and gentle", 3000.0f, 100.0f, 200.0f, 500.0f, 2500.0f, {}, 100.0f, 200.0f},
        {"short and steep: onto the chord",
         3000.0f,
         100.0f,
         2100.0f,
         500.0f,
         2500.0f,
         {},
         100.0f + 500.0f * 2000.0f / 3000.0f,
         100.0f + 2500.0f * 2000.0f / 3000.0f},
        {"trims that meet take the mean", 3000.0f, 100.0f, 300.0f, 1500.0f, 1500.0f, {}, 200.0f, 200.0f},
        {"steep to the first kept point, gentle from the last",
         10000.0f,
         0.0f,
         0.0f,
         1000.0f,
         9000.0f,
         {{5000.0f, 2500.0f}, {2000.0f, 3000.0f}, {100.0f, 7000.0f}},
         2000.0f * 1000.0f / 3000.0f,
         0.0f},
        {"gentle to both kept points", 10000.0f, 0.0f, 0.0f, 1000.0f, 9000.0f, {{500.0f, 3000.0f}}, 0.0f, 0.0f},
        {"steep from the last kept point",
         10000.0f,
         0.0f,
         0.0f,
         1000.0f,
         9000.0f,
         {{1500.0f, 7000.0f}},
         0.0f,
         1000.0f / 3000.0f * 1500.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Straight road(c.length, c.startZ, c.endZ, c.trimStart, c.trimEnd);
        Set(*road.segment, c.profile);
        road.segment->UpdateTrimHeights();
        EXPECT_NEAR(road.segment->GetTrimHeight(road.start), c.startHeight, 1e-3f);
        EXPECT_NEAR(road.segment->GetTrimHeight(road.end), c.endHeight, 1e-3f);
        // Between the trims of a profile-less segment the height runs straight between the trim heights.
        if (c.profile.empty() && c.trimEnd > c.trimStart)
        {
            const float middle = (c.trimStart + c.trimEnd) * 0.5f;
            EXPECT_NEAR(road.segment->GetHeightAt(middle, false), (c.startHeight + c.endHeight) * 0.5f, 1e-3f);
        }
    }
    // A bridge segment keeps its points' heights.
    Straight bridge(10000.0f, 0.0f, 0.0f, 1000.0f, 9000.0f);
    srdRoadSubPiece piece;
    piece.m_Start = P3f(1000, 0, 3000);
    piece.m_End = P3f(9000, 0, 3000);
    bridge.segment->BuildBridge(nullptr, piece, {}, {});
    bridge.segment->UpdateTrimHeights();
    EXPECT_EQ(bridge.segment->GetTrimHeight(bridge.start), 0.0f);
}

TEST(srdSegmentProfile, TheFlatHeightStaysLevelOnTheLandings)
{
    Straight road(10000.0f, 100.0f, 100.0f);
    Set(*road.segment, {{300.0f, 4000.0f}, {300.0f, 6000.0f}});
    struct Case
    {
        float distance;
        float landing;
        float height;
    };
    // Past the landing the height is that of the unchanged slope, not of a ramp beginning at the
    // landing's edge: at 1500 it is 100 + 200 * 1500 / 4000 = 175. The flat height therefore jumps
    // at the edge, from 100 at 1000 to just over 150 beyond it.
    const Case cases[] = {
        {0.0f, 1000.0f, 100.0f},    {500.0f, 1000.0f, 100.0f},  {1000.0f, 1000.0f, 100.0f},
        {1500.0f, 1000.0f, 175.0f}, {500.0f, 0.0f, 125.0f},     {5000.0f, 1000.0f, 300.0f},
        {8500.0f, 1000.0f, 175.0f}, {9500.0f, 1000.0f, 100.0f}, {10000.0f, 1000.0f, 100.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(road.segment->GetFlatHeight(c.distance, c.landing), c.height)
            << c.distance << " landing " << c.landing;
}

TEST(srdSegmentProfile, BreaksAndProfilePointsFromEitherEnd)
{
    Straight road(10000.0f, 0.0f, 0.0f, 1000.0f, 9000.0f);
    Set(*road.segment, {{1, 2500.0f}, {2, 3000.0f}, {3, 6000.0f}, {4, 8500.0f}});
    qkVector<float> breaks;
    road.segment->ListBreaks(0.0f, 10000.0f, breaks);
    // The point at 3000 is exactly one step from the start trim and counts, while 2500 and 8500
    // are too close to a trim. The trims themselves and both limits of the asked range are breaks
    // too.
    EXPECT_EQ(breaks, (qkVector<float>{0.0f, 1000.0f, 3000.0f, 6000.0f, 9000.0f, 10000.0f}));
    breaks.clear();
    road.segment->ListBreaks(4000.0f, 8000.0f, breaks);
    EXPECT_EQ(breaks, (qkVector<float>{4000.0f, 6000.0f, 8000.0f}));

    srdProfilePoint point;
    // Index and distance both run from the given end: index 0 from the end is the point at 8500,
    // reported at 10000 - 8500 = 1500. Points too close to a trim to affect heights are still
    // counted here.
    ASSERT_TRUE(road.segment->GetProfilePoint(point, 0, road.end));
    EXPECT_EQ(point.height, 4.0f);
    EXPECT_EQ(point.distance, 1500.0f);
    ASSERT_TRUE(road.segment->GetProfilePoint(point, 1, road.start));
    EXPECT_EQ(point.height, 2.0f);
    // Four points allow indices 0 to 3. An index outside them, on either side, is refused by
    // returning false.
    EXPECT_FALSE(road.segment->GetProfilePoint(point, 4, road.start));
    EXPECT_FALSE(road.segment->GetProfilePoint(point, -1, road.end));
}

TEST(srdSegmentProfile, CutProfileAfterAnEndMoved)
{
    struct Case
    {
        const char* name;
        bool keepStart;
        float newX;
        Profile expected;
    };
    // When the start moves, the distances are measured anew from it: with the start at 3000, the
    // point at 4000 moves to 1000 and the one at 2000 is dropped. A point that would land on
    // either end, at 0 or at the full length, goes as well.
    const Case cases[] = {
        {"the end moves in: the point exactly at the new length goes", true, 6000.0f, {{10, 2000.0f}, {20, 4000.0f}}},
        {"the start moves in", false, 3000.0f, {{20, 1000.0f}, {30, 3000.0f}, {40, 5000.0f}}},
        {"the start moves onto a point: it goes", false, 4000.0f, {{30, 2000.0f}, {40, 4000.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Straight road(10000.0f, 0.0f, 0.0f);
        Set(*road.segment, {{10, 2000.0f}, {20, 4000.0f}, {30, 6000.0f}, {40, 8000.0f}});
        srdRoadMeshPoint* moved = road.net.Point(c.newX, 0);
        // The first argument is the end that stays, the second the new place of the other one. The
        // segment still has its old end points when the call is made.
        road.segment->CutProfile(c.keepStart ? road.start : road.end, moved);
        EXPECT_EQ(Of(*road.segment), c.expected);
    }
}

TEST(srdSegmentProfile, CopyAndAbsorbAtBothEnds)
{
    srdTestNetwork net;
    srdRoadMeshPoint* a = net.Point(0, 0);
    srdRoadMeshPoint* m = net.Point(5000, 0);
    srdRoadMeshPoint* c = net.Point(10000, 0);
    srdMeshSegment* whole = net.Segment(a, c);
    Set(*whole, {{10, 2000.0f}, {20, 4000.0f}, {30, 6000.0f}, {40, 8000.0f}});

    struct CopyCase
    {
        const char* name;
        srdRoadMeshPoint* start;
        srdRoadMeshPoint* end;
        srdRoadMeshPoint* common;
        Profile expected;
    };
    // In the last case the part runs from c back to m, against the direction of the whole.
    // Distances become 10000 - d, so 8000 turns into 2000, and the order is reversed to keep the
    // distances rising.
    const CopyCase copies[] = {
        {"sharing the start", a, m, a, {{10, 2000.0f}, {20, 4000.0f}}},
        {"sharing the end", m, c, c, {{30, 1000.0f}, {40, 3000.0f}}},
        {"sharing the other's end as its start", c, m, c, {{40, 2000.0f}, {30, 4000.0f}}},
    };
    for (const CopyCase& k : copies)
    {
        SCOPED_TRACE(k.name);
        srdMeshSegment part;
        part.SetPoints(k.start, k.end);
        part.CopyProfileFrom(k.common, *whole);
        EXPECT_EQ(Of(part), k.expected);
    }

    struct AbsorbCase
    {
        const char* name;
        bool atEnd;
        Profile expected;
    };
    // Points lying behind the joint are shifted by the length of the segment in front, 5000. At
    // the end the absorbed points move, 2000 to 7000; at the start the absorbed ones keep their
    // distances and the segment's own point moves instead.
    const AbsorbCase absorbs[] = {
        {"absorbing at the end", true, {{1, 2000.0f}, {2, 7000.0f}, {3, 8000.0f}}},
        {"absorbing at the start", false, {{2, 2000.0f}, {3, 3000.0f}, {1, 7000.0f}}},
    };
    for (const AbsorbCase& k : absorbs)
    {
        SCOPED_TRACE(k.name);
        srdMeshSegment first;  // a → m
        srdMeshSegment second; // m → c
        first.SetPoints(a, m);
        second.SetPoints(m, c);
        if (k.atEnd)
        {
            Set(first, {{1, 2000.0f}});
            Set(second, {{2, 2000.0f}, {3, 3000.0f}});
            first.AbsorbProfile(m, second);
            EXPECT_EQ(Of(first), k.expected);
        }
        else
        {
            Set(second, {{1, 2000.0f}});
            Set(first, {{2, 2000.0f}, {3, 3000.0f}});
            second.AbsorbProfile(m, first);
            EXPECT_EQ(Of(second), k.expected);
        }
    }
}

TEST(srdSegmentProfile, TheOverlapOfAPlannedPieceRunsEitherWay)
{
    Straight road(10000.0f, 100.0f, 200.0f, 1000.0f, 9000.0f);
    Set(*road.segment, {{150, 3000.0f}, {170, 6000.0f}});
    qkVector<srdProfilePoint> out;
    // A leftover point that must not appear in the result: GetProfileOverlap replaces the list's
    // contents, which also lets the later calls reuse it.
    out.push_back(srdProfilePoint{});
    P3f a(500, 0, 0);
    P3f b(9500, 0, 0);
    road.segment->GetProfileOverlap(out, a, b);
    Profile forward;
    for (const srdProfilePoint& p : out)
        forward.emplace_back(p.height, p.distance);
    // Distances count from A, so the trim at 1000 comes out at 500. The trims take part as points
    // when they lie between A and B, and the z of A and B is filled in with the road's height
    // there.
    EXPECT_EQ(forward, (Profile{{100, 500.0f}, {150, 2500.0f}, {170, 5500.0f}, {200, 8500.0f}}));
    EXPECT_FLOAT_EQ(a.z, 100.0f);
    EXPECT_FLOAT_EQ(b.z, 200.0f);

    P3f c(9500, 0, 0);
    P3f d(500, 0, 0);
    road.segment->GetProfileOverlap(out, c, d);
    Profile backward;
    for (const srdProfilePoint& p : out)
        backward.emplace_back(p.height, p.distance);
    // Seen from 9500 the end trim comes first, at 9500 - 9000 = 500, and the start trim last, at
    // 8500.
    EXPECT_EQ(backward, (Profile{{200, 500.0f}, {170, 3500.0f}, {150, 6500.0f}, {100, 8500.0f}}));

    // Within the trims only the profile points between A and B count.
    P3f e(4000, 0, 0);
    P3f f(7000, 0, 0);
    road.segment->GetProfileOverlap(out, e, f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].distance, 2000.0f);
}

} // namespace

namespace {

// The thinning as it was written first: each dropped point erased in place, the scan going on at its index.
void ThinByErasing(qkVector<srdProfilePoint>& profile, float startHeight, float endHeight, float length)
{
    if (profile.empty())
        return;
    // Two points at the same distance count as level, which avoids a division by zero.
    auto slopeOf = [](float d0, float h0, float d1, float h1) {
        return std::fabs(d1 - d0) < 1e-6f ? 0.0f : (h1 - h0) / (d1 - d0);
    };
    const float tolerance = std::tan(0.01f);
    float previous = slopeOf(0.0f, startHeight, profile[0].distance, profile[0].height);
    size_t i = 0;
    while (i < profile.size())
    {
        // The last point is compared against the road's end instead of a following point, so it
        // can be dropped like the others.
        const bool last = i + 1 == profile.size();
        const float slope = slopeOf(profile[i].distance, profile[i].height, last ? length : profile[i + 1].distance,
                                    last ? endHeight : profile[i + 1].height);
        // The slope is compared with the one after the last kept point, not with the preceding
        // piece, so small changes add up. After slope 0, a piece of 0.006 is dropped, but a
        // following 0.012 exceeds the tolerance of about 0.01 and its point stays. After an erase,
        // i already names the next point.
        if (std::fabs(slope - previous) < tolerance)
            profile.erase(profile.begin() + static_cast<std::ptrdiff_t>(i));
        else
        {
            previous = slope;
            ++i;
        }
    }
}

} // namespace

TEST(srdSegmentProfile, ThinningInOnePassKeepsThePointsThatErasingKept)
{
    // Flat, a ramp, steps, a saw, and bumps drawn from a fixed generator, each between two end heights.
    struct Case
    {
        const char* name;
        float (*height)(int i, uint32_t& state);
    };
    const Case cases[] = {
        {"flat", [](int, uint32_t&) { return 10.0f; }},
        {"ramp", [](int i, uint32_t&) { return 0.5f * float(i); }},
        {"steps", [](int i, uint32_t&) { return float((i / 7) * 3); }},
        {"saw", [](int i, uint32_t&) { return float(i % 5); }},
        {"bumps",
         [](int, uint32_t& state) {
             state = state * 1664525u + 1013904223u;
             return float(state >> 24) * 0.05f;
         }},
    };
    for (const Case& c : cases)
    {
        // The same seed for each case, so the bumps are identical on every run.
        uint32_t state = 7;
        qkVector<srdProfilePoint> profile;
        // 399 points, 8 apart, end at 3192, one step before the length of 3200 passed to both
        // functions.
        for (int i = 1; i < 400; ++i)
            profile.push_back(srdProfilePoint{c.height(i, state), float(i) * 8.0f});
        qkVector<srdProfilePoint> expected = profile;
        ThinByErasing(expected, 0.0f, 20.0f, 3200.0f);
        srdThinProfile(profile, 0.0f, 20.0f, 3200.0f);
        ASSERT_EQ(profile.size(), expected.size()) << c.name;
        for (size_t i = 0; i < profile.size(); ++i)
        {
            // Exact comparison is right here, since thinning only selects points and does not
            // recompute their values.
            EXPECT_EQ(profile[i].distance, expected[i].distance) << c.name << " point " << i;
            EXPECT_EQ(profile[i].height, expected[i].height) << c.name << " point " << i;
        }
    }
}

TEST(srdSegmentProfile, AMillionSamplesOfAFlatRoadThinToNothing)
{
    // The longest piece the sampling takes: erasing one point at a time made such a piece take minutes.
    qkVector<srdProfilePoint> profile;
    // Whole numbers below 2^24 are exact in a float, so the distances stay distinct and one unit
    // apart. Both end heights equal the samples' 5, so each slope is 0, including the last one to
    // the road's end, and no point survives.
    for (int i = 1; i < 1000000; ++i)
        profile.push_back(srdProfilePoint{5.0f, float(i)});
    srdThinProfile(profile, 5.0f, 5.0f, 1.0e6f);
    EXPECT_TRUE(profile.empty());
}
