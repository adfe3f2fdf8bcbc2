// Tests of a segment's frontage spans (from its own entities and its neighbours', merged, filled and split at the
// profile) and of its decal list at junctions and crossroads.
#include "srdMeshSegment.h"

#include "entBase.h"
#include "srdRoadDecalList.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A road manager over flat ground; entities of a square footprint stand where the tests put them.
class srdSegmentSpansTest : public ::testing::Test
{
protected:
    // By the same spacing as in the other road tests, 192 samples 800 apart cover 0 to 152800, so
    // the roads here, which reach x = 100000, stay on the ground.
    srdSegmentSpansTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 0.0f; }) {}

    // The type is set on the manager first because AddStraightRoad takes none. The result is the
    // last segment of the list, so the road must append exactly the segment wanted.
    srdMeshSegment* Road(float x0, float y0, float x1, float y1, int32_t type = 0)
    {
        m_Roads.SetCurrentRoadType(type);
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0), P3f(x1, y1, 0)}, false, false, false);
        return m_Roads.GetSegments().back();
    }

    // An entity of footprint size × size at (x, y), linked to the segment.
    entBase* Building(srdMeshSegment* segment, float x, float y, float size)
    {
        // The segment is linked by the entity's address. Holding the entities by unique_ptr keeps
        // that address fixed when the vector grows.
        m_Entities.push_back(std::make_unique<entBase>());
        entBase* entity = m_Entities.back().get();
        entity->SetPosition(x, y, 0.0f);
        // The corners are relative to the position, lowest first: a size of 2000 gives -1000 to
        // 1000 in x and y, and 0 to 100 in height.
        const float box[6] = {-size / 2, -size / 2, 0.0f, size / 2, size / 2, 100.0f};
        entity->SetBoundingBox(box);
        segment->LinkEntity(entity);
        return entity;
    }

    // m_Entities is declared last and so destroyed before m_Roads. Unlinking here keeps the
    // segments from holding pointers to dead entities. The loop tries all pairs, so UnlinkEntity
    // must accept an entity that the segment does not have.
    ~srdSegmentSpansTest() override
    {
        for (srdMeshSegment* s : m_Roads.GetSegments())
            for (auto& e : m_Entities)
                s->UnlinkEntity(e.get());
    }

    // Members are destroyed in reverse order: entities, then roads, ground and hooks. Keep the
    // roads after the ground and the hooks they run on.
    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    srdRoadManager m_Roads;
    std::vector<std::unique_ptr<entBase>> m_Entities;
};

TEST_F(srdSegmentSpansTest, ABuildingInTheMiddleMakesFrontageAroundItAndOpenRoadBeyond)
{
    const struct
    {
        const char* name;
        float length;
        float at;
        // The expected spans from start to end: 0 is frontage, 1 is open road. A building at 30000
        // on the road of 60000 gives frontage from 14000 to 46000, with 14000 of open road on
        // either side.
        std::vector<int32_t> kinds;
    } cases[] = {
        // Reach (2000 + 30000) / 2 = 16000 on either side: a road of 30000 is frontage throughout.
        {"shorter than the frontage", 30000.0f, 15000.0f, {0}},
        {"longer: open road at both ends", 60000.0f, 30000.0f, {1, 0, 1}},
        // The frontage [3000, 35000]: 3000 at the start is absorbed, 5000 at the end is not.
        {"a short end is absorbed", 40000.0f, 19000.0f, {0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases start their road at (0, 0). A road left from the previous case would be a
        // neighbour at that point and could add to the spans.
        m_Roads.Clear();
        srdMeshSegment* s = Road(0.0f, 0.0f, c.length, 0.0f);
        Building(s, c.at, 3000.0f, 2000.0f);
        // Spans are cut at profile points, so a point left from laying the road could raise the
        // count. With none, only the building shapes the result.
        s->GetProfile().clear();
        s->ComputeSpans();
        ASSERT_EQ(s->m_Spans.size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(s->m_Spans[i].kind, c.kinds[i]);
        EXPECT_EQ(s->m_Spans.front().from, s->GetTrimStart());
        EXPECT_EQ(s->m_Spans.back().to, s->GetTrimEnd());
        // Neighbouring spans must share the very same float, so there is neither a gap nor an
        // overlap between them.
        for (size_t i = 0; i + 1 < s->m_Spans.size(); ++i)
            EXPECT_EQ(s->m_Spans[i].to, s->m_Spans[i + 1].from);
        // Unlink before the entities are freed; the segment lives on until the next Clear.
        for (auto& e : m_Entities)
            s->UnlinkEntity(e.get());
        m_Entities.clear();
    }
}

// The shared point is the end of a, so the frontage is its last span and open road comes first.
TEST_F(srdSegmentSpansTest, ABuildingOnANeighbourNearTheSharedPointMakesTheFirstPartFrontage)
{
    srdMeshSegment* a = Road(0.0f, 0.0f, 60000.0f, 0.0f);
    srdMeshSegment* b = Road(60000.0f, 0.0f, 100000.0f, 8000.0f);
    ASSERT_NE(a, b);
    // 2000 along b from the shared point; reach (1000 + 30000) / 2 − 2000 = 13500 into a.
    const P2f d = b->GetChordDirection();
    // The chord direction is a unit vector, which makes 2000 a true distance along b although b
    // runs askew.
    Building(b, 60000.0f + 2000.0f * d.x, 2000.0f * d.y, 1000.0f);
    a->GetProfile().clear();
    a->ComputeSpans();
    ASSERT_EQ(a->m_Spans.size(), 2u);
    EXPECT_EQ(a->m_Spans[0].kind, 1);
    EXPECT_EQ(a->m_Spans[1].kind, 0);
    // With a 60000 long, the frontage starts at about 60000 - 13500 = 46500.
    EXPECT_NEAR(a->m_Spans[1].from, a->GetLength() - 13500.0f, 1.0f);
    EXPECT_EQ(a->m_Spans[1].to, a->GetTrimEnd());
    // Without any building the segment is open road from trim to trim.
    m_Roads.GetSegments()[1]->UnlinkEntity(m_Entities[0].get());
    // The spans are worked out afresh from the entities now linked: the two former spans give way
    // to one.
    a->ComputeSpans();
    ASSERT_EQ(a->m_Spans.size(), 1u);
    EXPECT_EQ(a->m_Spans[0].kind, 1);
}

TEST_F(srdSegmentSpansTest, ShortSpansAreDroppedOrMergedWithinTheirProfilePiece)
{
    srdTestNetwork net;
    srdMeshSegment* s = net.Segment(net.Point(0, 0), net.Point(10000, 0));
    // The shortest span kept is 600: 1599 - 1000 = 599 is refused, while 1600 - 1000 = 600 below
    // is taken.
    s->AddSpan(srdRoadSpan{0, 1000.0f, 1599.0f});
    EXPECT_TRUE(s->m_Spans.empty());
    s->AddSpan(srdRoadSpan{0, 1000.0f, 1600.0f});
    EXPECT_EQ(s->m_Spans.size(), 1u);
    s->AddSpan(srdRoadSpan{0, -500.0f, 400.0f}); // clamped to the trim start, 400 long: dropped
    EXPECT_EQ(s->m_Spans.size(), 1u);

    // A profile point at 4401 cuts [0, 5000]; the 599 left lies in the piece of [5000, 8000].
    s->m_Spans.clear();
    // The spans are put in directly, past the length check of AddSpan, so that SplitAtProfile
    // alone decides what becomes of short pieces.
    s->m_Spans.push_back(srdRoadSpan{0, 0.0f, 5000.0f});
    s->m_Spans.push_back(srdRoadSpan{1, 5000.0f, 10000.0f});
    // The second value is the distance along the segment at which spans are cut.
    s->GetProfile().push_back(srdProfilePoint{10.0f, 4401.0f});
    s->GetProfile().push_back(srdProfilePoint{20.0f, 8000.0f});
    // [0, 5000] is cut into [0, 4401] and a rest of 599, too short to stand alone. The rest joins
    // the span after it, taking kind 1, and [5000, 10000] is cut at 8000.
    s->SplitAtProfile();
    ASSERT_EQ(s->m_Spans.size(), 3u);
    EXPECT_EQ(s->m_Spans[0].to, 4401.0f);
    EXPECT_EQ(s->m_Spans[1].from, 4401.0f);
    EXPECT_EQ(s->m_Spans[1].to, 8000.0f);
    EXPECT_EQ(s->m_Spans[1].kind, 1);
    EXPECT_EQ(s->m_Spans[2].from, 8000.0f);
    // A 599-long end piece joins its predecessor in the same piece.
    s->m_Spans.clear();
    s->GetProfile().clear();
    s->GetProfile().push_back(srdProfilePoint{10.0f, 2000.0f});
    s->m_Spans.push_back(srdRoadSpan{1, 2000.0f, 9401.0f});
    // 10000 - 9401 = 599, and no span follows, so this piece can only join the one before it.
    s->m_Spans.push_back(srdRoadSpan{0, 9401.0f, 10000.0f});
    s->SplitAtProfile();
    ASSERT_EQ(s->m_Spans.size(), 1u);
    EXPECT_EQ(s->m_Spans[0].to, 10000.0f);
}

TEST_F(srdSegmentSpansTest, AJunctionOfAWiderRoadWithANarrowerGetsATransitionDecalOnTheWiderOnly)
{
    const struct
    {
        const char* name;
        int32_t narrow;
        size_t decals;
    } cases[] = {{"type 2 meets type 0", 0, 1}, {"type 2 meets type 3", 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestNetwork net;
        srdRoadMeshPoint* joint = net.Point(20000, 0, 0);
        // The wide road ends at the joint and the other one starts there, so the decal is expected
        // at the wide road's end trim.
        srdMeshSegment* wide = net.Segment(net.Point(0, 0, 0), joint, 2);
        srdMeshSegment* other = net.Segment(joint, net.Point(40000, 5000, 0), c.narrow);
        // The flag is set by hand so that UpdateDecals has work to do; it must be clear again
        // afterwards.
        wide->m_pDecals->m_bDirty = 1;
        other->m_pDecals->m_bDirty = 1;
        wide->UpdateDecals();
        other->UpdateDecals();
        EXPECT_EQ(wide->m_pDecals->m_bDirty, 0);
        ASSERT_EQ(wide->m_pDecals->m_Decals.size(), c.decals);
        EXPECT_TRUE(other->m_pDecals->m_Decals.empty());
        if (c.decals == 1)
        {
            const srdRoadDecal& decal = wide->m_pDecals->m_Decals[0];
            // Code 2 marks a decal at the segment's end; the crossroads test below expects 1 for
            // one at the start.
            EXPECT_EQ(decal.endCode, 2);
            EXPECT_EQ(decal.to, wide->GetTrimEnd());
            EXPECT_EQ(decal.from, wide->GetTrimEnd() - 1000.0f);
        }
    }
}

TEST_F(srdSegmentSpansTest, ACrossroadsWithArmsAtOtherHeightsGetsShortStyleThreeDecals)
{
    for (const float armHeight : {0.0f, 400.0f})
    {
        SCOPED_TRACE(armHeight);
        srdTestNetwork net;
        srdRoadMeshPoint* centre = net.Star(P3f(0, 0, 0), {0.0f, 2.0f, 4.0f}, {0, 0, 0}, 20000.0f);
        net.BuildCrossroads();
        srdMeshSegment* arm = centre->GetSegment(0);
        // The heights are set after the crossroads are built, so the decals are judged by these
        // values and not by those the build left.
        for (int32_t i = 0; i < centre->GetSegmentCount(); ++i)
            centre->GetSegment(i)->m_fTrimStartHeight = i == 0 ? 0.0f : armHeight;
        arm->m_pDecals->m_bDirty = 1;
        arm->UpdateDecals();
        ASSERT_EQ(arm->m_pDecals->m_Decals.size(), 1u); // the far end has one segment: no decal
        const srdRoadDecal& decal = arm->m_pDecals->m_Decals[0];
        EXPECT_EQ(decal.endCode, 1);
        // The 150 only tells the two tried heights, 0 and 400, apart. The test does not fix the
        // limit at which the style changes.
        if (armHeight > 150.0f)
        {
            EXPECT_EQ(decal.style, 3);
            // The short decal starts 50 before the trim, so it runs from trim - 50 to trim + 450.
            EXPECT_FLOAT_EQ(decal.from, arm->GetTrimStart() - 50.0f);
            EXPECT_FLOAT_EQ(decal.to - decal.from, 500.0f);
        }
        else
        {
            EXPECT_EQ(decal.style, 0);
            EXPECT_FLOAT_EQ(decal.to - decal.from, 1000.0f);
        }
        int32_t indices = 0;
        int32_t vertices = 0;
        arm->CountDecals(indices, vertices);
        EXPECT_GT(vertices, 0);
        // Three indices go with two vertices, as in quads of 4 vertices and 6 indices: 6 · 2 = 4 ·
        // 3.
        EXPECT_EQ(indices * 2, vertices * 3);
    }
}

} // namespace
