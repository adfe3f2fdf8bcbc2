// Tests of the crossroads' vertex generators: counts against writes over the fixture crossings, the surface
// forms, medians and caps of boulevards, the square-crossing mark, pavement bands and the kerb factor.
#include "srdCrossroadsMesh.h"

#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadVertex.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks what a road junction writes into vertex and index arrays. A test lays out a star of roads
// around one middle point, has the network build its crossroads, then either passes a layer
// through Build or questions the point and its crossroads directly. Layer 0 holds the surface with
// its skirts and fills, layer 1 the pavements and medians, layer 2 the marks. BuildCrossroads must
// run before Build, because the counts and the vertices both come from the corners it prepares.
// Each test makes its own networks, so corners, cultures or spans changed by hand do not reach
// another test.
constexpr float s_Pi = 3.14159265358979323846f;

// One layer of one point, cut to the counted size, so the size of either array can be compared
// directly with an expected count.
struct Written
{
    std::vector<srdRoadVertex> vertices;
    std::vector<uint16_t> indices;
};

// Counts, writes into arrays of the counted size and checks writes, index range and finite coordinates.
Written Build(const srdRoadMeshPoint& point, int32_t layer, const std::string& trace, int32_t base0 = 5)
{
    int32_t indexCount = 0;
    int32_t vertexCount = 0;
    point.GetCrossroads().CountVertices(layer, indexCount, vertexCount);
    Written out;
    // The spare element gives the cursor a real address even when a layer counts zero, and keeps a
    // write of one element too many inside the array, where the pointer differences below report
    // it.
    out.vertices.resize(static_cast<size_t>(vertexCount) + 1);
    out.indices.resize(static_cast<size_t>(indexCount) + 1);
    // The indices must include the running base. With base0 5 and four vertices they lie in 5 to 8
    // and the base ends at 9; a generator that ignored the base would write 0 to 3 and fail the
    // range check.
    srdRoadMeshCursor cursor{out.vertices.data(), out.indices.data(), base0};
    point.BuildVertices(layer, cursor);
    // These are EXPECT checks because the ASSERT forms return without a value and cannot stand in
    // a function that returns one. The code below therefore also runs after a mismatch.
    EXPECT_EQ(cursor.vertices - out.vertices.data(), vertexCount) << trace << " layer " << layer;
    EXPECT_EQ(cursor.indices - out.indices.data(), indexCount) << trace << " layer " << layer;
    EXPECT_EQ(cursor.base, base0 + vertexCount) << trace << " layer " << layer;
    // The spare elements go before the checks: the spare index is 0 and would fail the lower bound
    // whenever base0 is above 0.
    out.vertices.resize(static_cast<size_t>(vertexCount));
    out.indices.resize(static_cast<size_t>(indexCount));
    for (uint16_t index : out.indices)
    {
        EXPECT_GE(index, base0) << trace;
        EXPECT_LT(index, base0 + vertexCount) << trace;
    }
    for (const srdRoadVertex& v : out.vertices)
        for (float value : {v.x, v.y, v.z, v.u0, v.v0, v.u1, v.v1})
            EXPECT_TRUE(std::isfinite(value)) << trace;
    return out;
}

class srdCrossroadsMeshTest : public ::testing::Test
{
protected:
    // The ground is flat at height 0, the same height as the middle points, so expected heights
    // are plain offsets from zero.
    srdCrossroadsMeshTest() : m_Ground(64, 800.0f, 1.0f, [](float, float) { return 0.0f; }) {}

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
};

TEST_F(srdCrossroadsMeshTest, EveryCrossingWritesWhatItCounts)
{
    struct Fixture
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
        int32_t medianVertices; // layer 1 beyond the pavements' 36 per corner
        int32_t marks;          // layer 2 vertices
    };
    // The median count is a total for the junction. One boulevard among five arms gives 28, so
    // layer 1 has 36 * 5 + 28 = 208 vertices; two boulevards alone share 54, giving 36 * 2 + 54 =
    // 126. The four-armed crossings at right angles are the ones that get a mark.
    const Fixture fixtures[] = {
        {"straight", {0.0f, s_Pi}, {0, 0}, 0, 0},
        {"bend", {0.0f, 2.0f}, {1, 2}, 0, 0},
        {"T", {0.0f, s_Pi / 2, s_Pi}, {0, 1, 2}, 0, 0},
        {"X", {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, {1, 1, 1, 1}, 0, 4},
        {"five arms", {0.0f, 1.2f, 2.5f, 3.7f, 5.0f}, {0, 1, 2, 3, 0}, 28, 0},
        {"two boulevards", {0.0f, s_Pi}, {3, 3}, 54, 0},
        {"bent boulevards", {0.0f, 2.2f}, {3, 3}, 54, 0},
        {"four boulevards", {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, {3, 3, 3, 3}, 4 * 28, 4},
    };
    for (const Fixture& f : fixtures)
    {
        srdTestNetwork net;
        srdRoadMeshPoint* middle = net.Star(P3f(20000, 20000, 0), f.angles, f.types, 12000.0f);
        net.BuildCrossroads();
        const int32_t n = static_cast<int32_t>(f.angles.size());
        const Written base = Build(*middle, 0, f.name);
        const Written pavement = Build(*middle, 1, f.name);
        const Written marks = Build(*middle, 2, f.name);
        EXPECT_EQ(static_cast<int32_t>(pavement.vertices.size()), 36 * n + f.medianVertices) << f.name;
        EXPECT_EQ(static_cast<int32_t>(marks.vertices.size()), f.marks) << f.name;
        EXPECT_FALSE(base.vertices.empty()) << f.name;
        // The arms' far ends are dead ends: a point of one segment writes nothing.
        for (auto& point : net.m_Points)
        {
            if (point.get() == middle)
                continue;
            for (int32_t layer = 0; layer < 3; ++layer)
            {
                EXPECT_TRUE(Build(*point, layer, f.name).vertices.empty()) << f.name;
            }
        }
    }
}

TEST_F(srdCrossroadsMeshTest, TwoSegmentsUseTheStripAndMoreTheFan)
{
    struct Case
    {
        const char* name;
        std::vector<float> angles;
        // Nine vertices per corner, and one more for the fan: two corners give 18, three give 1 +
        // 27.
        int32_t surface;
    };
    const Case cases[] = {
        {"two type-0 segments: the strip", {0.0f, 2.5f}, 18},
        {"three segments: the fan", {0.0f, 2.0f, 4.0f}, 1 + 27},
        {"four segments: the fan", {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, 1 + 36},
    };
    for (const Case& c : cases)
    {
        srdTestNetwork net;
        srdRoadMeshPoint* middle =
            net.Star(P3f(20000, 20000, 0), c.angles, std::vector<int32_t>(c.angles.size(), 0), 12000.0f);
        net.BuildCrossroads();
        const srdCrossroadsMesh& x = middle->GetCrossroads();
        // Layer 0 less the skirts and fills, which depend on the corners alone.
        int32_t others = 0;
        for (const srdCrossroadsCorner& r : x.m_Corners)
        {
            // A plain corner has a skirt of 8 and a separate fill of 10, any other corner a skirt
            // of 18 and no fill. Joined edges drop the skirt and a level join drops the fill. A
            // plain corner with neither flag set thus adds 8 + 10 = 18.
            const bool plain = r.m_bConvex != 0 || r.m_bPavementCorner == 0;
            if (r.m_bJoinedEdges == 0)
                others += plain ? 8 : 18;
            if (r.m_bLevelJoin == 0 && plain)
                others += 10;
        }
        const Written base = Build(*middle, 0, c.name, 0);
        EXPECT_EQ(static_cast<int32_t>(base.vertices.size()) - others, c.surface) << c.name;
    }
}

TEST_F(srdCrossroadsMeshTest, PavementBandAndKerbFactor)
{
    srdTestNetwork net;
    srdRoadMeshPoint* middle = net.Star(P3f(20000, 20000, 0), {0.0f, 2.0f, 4.0f}, {1, 1, 1}, 12000.0f);
    net.BuildCrossroads();
    srdCrossroadsMesh& x = middle->GetCrossroads();
    struct Case
    {
        const char* name;
        int32_t complete;
        int32_t cX;
        int32_t cO;
        int32_t band;
    };
    // Corner 0 lies between segments 0 and 1. The higher culture wins and its band is culture + 2,
    // so 3 beside 1 gives 5. Two cultures of -1 give band 0, and a complete crossroads gives band
    // 1 whatever the cultures are.
    const Case cases[] = {
        {"all open road", 1, 3, 4, 1},
        {"no culture", 0, -1, -1, 0},
        {"X's culture dominates", 0, 3, 1, 5},
        {"O's culture dominates", 0, 1, 4, 6},
        {"culture 0 beside none is culture 0, not the verge", 0, 0, -1, 2},
        {"none beside culture 0", 0, -1, 0, 2},
    };
    for (const Case& c : cases)
    {
        // The band is worked out at each call from the current values, so the cases can change
        // them without building the crossroads again.
        x.m_nComplete = c.complete;
        middle->GetSegment(0)->m_nCulture = c.cX;
        middle->GetSegment(1)->m_nCulture = c.cO;
        EXPECT_EQ(x.GetPavementBand(0), c.band) << c.name;
    }
    // A kerb point 700 or more from its outer-edge point gives factor 0, never below; the kerb keeps 1.
    x.m_nComplete = 0;
    // Without a culture the band is 0, which starts at V 0, so a factor below 0 shows up as a
    // negative V.
    middle->GetSegment(0)->m_nCulture = -1;
    middle->GetSegment(1)->m_nCulture = -1;
    srdCrossroadsCorner& r = x.m_Corners[0];
    // The distance becomes 900, and 1 - 900 / 700 is about -0.29. Unclamped, that would put V near
    // -0.025. The corner is moved after BuildCrossroads, and Build writes from the moved point.
    r.m_Ki[3] = r.m_Ko[3] + P2f(900.0f, 0.0f);
    const Written pavement = Build(*middle, 1, "far kerb", 0);
    const float a = 45.0f / 512.0f;
    EXPECT_FLOAT_EQ(pavement.vertices[2 * 4].v0, 0.0f);  // pair 4 is Ki[3]: band 0 start
    EXPECT_FLOAT_EQ(pavement.vertices[2 * 4 + 1].v0, a); // its kerb vertex at the band end
    // The first 18 vertices are nine pairs, each an outer vertex followed by its kerb vertex.
    for (size_t k = 0; k < 18; ++k)
        EXPECT_GE(pavement.vertices[k].v0, 0.0f);
}

TEST_F(srdCrossroadsMeshTest, ASquareCrossingGetsOneMark)
{
    srdTestNetwork net;
    srdRoadMeshPoint* middle =
        net.Star(P3f(20000, 20000, 0), {0.0f, s_Pi / 2, s_Pi, 3 * s_Pi / 2}, {1, 1, 1, 1}, 12000.0f);
    net.BuildCrossroads();
    // The sizes are asserted because the lines below index into these arrays; a failure here ends
    // the test before they are read.
    ASSERT_EQ(middle->GetCrossroads().m_SquareCrossings.size(), 1u);
    const Written marks = Build(*middle, 2, "square", 0);
    ASSERT_EQ(marks.vertices.size(), 4u);
    ASSERT_EQ(marks.indices.size(), 6u);
    // The mark lies 30 below the point's height of 0, level with the carriageway.
    EXPECT_FLOAT_EQ(marks.vertices[0].z, -30.0f);
    EXPECT_FLOAT_EQ(marks.vertices[0].u0, 0.5f);
    EXPECT_FLOAT_EQ(marks.vertices[2].v1, 0.5f);
    const P2f& c0 = middle->GetCrossroads().m_InnerCorners[0];
    EXPECT_FLOAT_EQ(marks.vertices[0].x, c0.x);
    EXPECT_FLOAT_EQ(marks.vertices[0].y, c0.y);
}

TEST_F(srdCrossroadsMeshTest, CornerPointsOfASegment)
{
    srdTestNetwork net;
    srdRoadMeshPoint* middle = net.Star(P3f(20000, 20000, 0), {0.0f, 2.0f, 4.0f}, {0, 1, 2}, 12000.0f);
    net.BuildCrossroads();
    const srdCrossroadsMesh& x = middle->GetCrossroads();
    P2f points[4];
    // Segment 1 lies between corners 0 and 1. Its points run across the road's mouth from one
    // corner to the other: m_C and m_Ko[3] of the first, then m_Ko[3] and m_C of the second.
    ASSERT_TRUE(x.GetCornerPoints(middle->GetSegment(1), points));
    EXPECT_EQ(points[0], x.m_Corners[0].m_C);
    EXPECT_EQ(points[1], x.m_Corners[0].m_Ko[3]);
    EXPECT_EQ(points[2], x.m_Corners[1].m_Ko[3]);
    EXPECT_EQ(points[3], x.m_Corners[1].m_C);
    // A segment that does not meet at this point has no corners here, so the call must report
    // false.
    srdMeshSegment stranger;
    EXPECT_FALSE(x.GetCornerPoints(&stranger, points));
}

TEST_F(srdCrossroadsMeshTest, JunctionKindAndNeighbourWalk)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> types;
        bool typeThree;
    };
    // Exactly two segments, both of type 3, make this kind of junction; a third boulevard or a
    // narrower partner rules it out.
    const Case cases[] = {
        {"two boulevards", {3, 3}, true},
        {"a boulevard and a narrow road", {3, 0}, false},
        {"three boulevards", {3, 3, 3}, false},
        {"one boulevard", {3}, false},
    };
    for (const Case& c : cases)
    {
        srdTestNetwork net;
        std::vector<float> angles;
        // The arms are spread evenly: two lie at 0 and pi, three are 120 degrees apart.
        for (size_t k = 0; k < c.types.size(); ++k)
            angles.push_back(2.0f * s_Pi * static_cast<float>(k) / static_cast<float>(c.types.size()));
        srdRoadMeshPoint* middle = net.Star(P3f(20000, 20000, 0), angles, c.types, 12000.0f);
        // The answer is wanted before BuildCrossroads has run, so it must not depend on built
        // corners.
        EXPECT_EQ(middle->IsTypeThreeJunction(), c.typeThree) << c.name;
    }
    // The neighbour's span kind at the point: open road (1) once spans exist; 0 below depth 0, without a
    // neighbour or when the neighbour is the segment itself.
    srdTestNetwork net;
    srdRoadMeshPoint* middle = net.Star(P3f(20000, 20000, 0), {0.0f, 2.0f, 4.0f}, {0, 0, 0}, 12000.0f);
    net.BuildCrossroads();
    for (auto& segment : net.m_Segments)
    {
        // The one span is of kind 1 because kind 0 would look the same as the 0 returned when
        // there is no neighbour. The trims are read after BuildCrossroads, so the span fits the
        // finished crossroads.
        segment->m_Spans.clear();
        segment->m_Spans.push_back(srdRoadSpan{1, segment->GetTrimStart(), segment->GetTrimEnd()});
    }
    srdMeshSegment* first = middle->GetSegment(0);
    EXPECT_EQ(middle->WalkNeighbour(first, false, 1), 1);
    EXPECT_EQ(middle->WalkNeighbour(first, true, 1), 1);
    EXPECT_EQ(middle->WalkNeighbour(first, false, -1), 0);
    srdMeshSegment stranger;
    EXPECT_EQ(middle->WalkNeighbour(&stranger, false, 1), 0);
    // The far end has only this one segment, so the walk comes back to the segment itself and
    // gives 0.
    srdRoadMeshPoint* far = first->GetOtherPoint(middle);
    EXPECT_EQ(far->WalkNeighbour(first, false, 1), 0);
}

} // namespace
