// Tests of a segment's traffic and speed, its transport lines in their two sets, its dominant culture, the
// search for the sources of a value, its coverage of a selected service and the overlay quads of the coverage.
#include "srdMeshSegment.h"

#include "cSimParameters.h"
#include "srdRoadFunctions.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadOverlayVertex.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

constexpr float s_KmH = 27.777779f;

// City parameters with known speeds and capacities, and a road manager for the flags the segments read.
class srdSegmentTrafficTest : public ::testing::Test
{
protected:
    srdSegmentTrafficTest()
    {
        m_Parameters.m_SpeedNormal[0] = 10.0f;
        m_Parameters.m_SpeedNormal[1] = 20.0f;
        m_Parameters.m_SpeedNormal[2] = 30.0f;
        m_Parameters.m_TrafficMax1Way = 50;
        m_Parameters.m_TrafficMax2Way = 100;
        m_Parameters.m_TrafficMax3Way = 150;
        m_Parameters.m_CongestionMin = 0.25f;
        m_Parameters.m_CongestionMax = 0.75f;
        m_Parameters.m_CoefTrafic = 1.0f;
        m_Parameters.m_TMaxTrafic = 100.0f;
        m_Parameters.m_DistrictCultureCoefSelf = 1.0f;
        m_Parameters.m_DistrictCultureCoefFriendRich = 0.5f;
        m_Parameters.m_DistrictCultureCoefFriendPoor = 0.5f;
        m_Parameters.m_DistrictCultureCoefEnemy = -1.0f;
        m_Parameters.m_DistrictCultureCoefEnemyLight = -0.5f;
        m_Parameters.m_DistrictCultureTotalDivisor = 0.2f;
        m_Parameters.m_DistrictCultureSupremacyFactor = 1.05f;
    }

    vhKeptHooks m_Hooks;
    cSimParameters m_Parameters;
    srdRoadManager m_Roads;
    srdTestNetwork m_Net;
};

TEST_F(srdSegmentTrafficTest, SpeedFallsFromTheNormalSpeedToTheFloorAcrossTheCongestionRange)
{
    const struct
    {
        const char* name;
        int32_t type;
        float load;
        float speed;
    } cases[] = {
        {"a free road of type 0 runs at the 1-way speed", 0, 0.0f, 10.0f * s_KmH},
        {"type 1 at the congestion minimum: the 2-way speed", 1, 0.25f, 20.0f * s_KmH},
        {"type 2 half congested", 2, 0.5f, 15.0f * s_KmH},
        {"type 3 takes the 1-way speed", 3, 0.0f, 10.0f * s_KmH},
        {"at the congestion maximum the floor of 100", 1, 0.75f, 100.0f},
        {"beyond it still the floor", 2, 3.0f, 100.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(srdRoadSpeed(c.type, c.load), c.speed);
    }
    // A normal speed below the floor stays the limit.
    m_Parameters.m_SpeedNormal[0] = 2.0f;
    EXPECT_FLOAT_EQ(srdRoadSpeed(0, 0.75f), 2.0f * s_KmH);
}

TEST_F(srdSegmentTrafficTest, TrafficSetsTheLoadByCapacityAndTheTravelTime)
{
    srdMeshSegment* s = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(10000, 0), 3);
    s->AddTraffic(25, 0);
    // Type 3: capacity of index 3 mod 3 = 0, the 1-way maximum.
    EXPECT_FLOAT_EQ(s->m_fTrafficLoad, 25.0f / 50.0f);
    EXPECT_FLOAT_EQ(s->m_fTravelTime, 10000.0f / srdRoadSpeed(3, 0.5f));
    s->AddTraffic(10, 4);
    EXPECT_EQ(s->m_nTraffic, 35u);
    // Removing more than a counter holds leaves it at 0.
    s->RemoveTraffic(40, 4);
    EXPECT_EQ(s->m_anCultureTraffic[4], 0u);
    EXPECT_EQ(s->m_nTraffic, 0u);
    EXPECT_FLOAT_EQ(s->m_fTrafficLoad, 25.0f / 50.0f);
    // A line on the road weighs each culture's traffic by its factor.
    s->SetBusLine(1);
    cSimParameters::Transport(0, 0) = 0.5f;
    s->UpdateTrafficLoad();
    EXPECT_FLOAT_EQ(s->m_fTrafficLoad, 25.0f * 0.5f / 50.0f);
    // Clearing keeps load and time.
    const float time = s->m_fTravelTime;
    s->ClearTraffic();
    EXPECT_EQ(s->m_anCultureTraffic[0], 0u);
    EXPECT_EQ(s->m_fTravelTime, time);
}

TEST_F(srdSegmentTrafficTest, LineMarksGoToTheEvaluationSetWhileTheRoadsRecolour)
{
    srdMeshSegment* s = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(10000, 0), 1);
    s->MarkLine(0); // taxi, committed
    EXPECT_TRUE(s->HasTaxiLine());
    EXPECT_EQ(s->m_abLines[1], 1);
    m_Roads.m_bRecolouring = 1;
    s->SetBusLine(1); // bus, evaluation set
    EXPECT_EQ(s->GetLineMark(1, 0), 0);
    EXPECT_EQ(s->GetLineMark(1, 1), 1);
    EXPECT_TRUE(s->HasBusLine()); // either set
    m_Roads.m_bRecolouring = 0;
    EXPECT_FALSE(s->HasBusLine()); // the committed set alone
    uint32_t colour = 0x12345678u;
    s->GetLineColour(2, colour); // no metro: unchanged
    EXPECT_EQ(colour, 0x12345678u);
    s->GetLineColour(0, colour);
    EXPECT_EQ(colour, m_Parameters.m_LineTaxiColor.m_Value);
    s->GetLineColour(7, colour); // not a line kind: nothing
    EXPECT_EQ(colour, m_Parameters.m_LineTaxiColor.m_Value);
}

// Relations of a table: self 0, the pairs listed, 1 (poor friend) otherwise.
struct Relations
{
    static float Get(int32_t a, int32_t b)
    {
        if (a == b)
            return 0.0f;
        if ((a == 0 && b == 1) || (a == 1 && b == 0))
            return s_Pair;
        return s_Others;
    }
    static inline float s_Pair = 1.0f;
    static inline float s_Others = 1.0f;
};

TEST_F(srdSegmentTrafficTest, TheDominantCultureIsTheFirstBestUnlessAnEnemyComesClose)
{
    srdGetRoadHooks().m_GetCultureRelation = &Relations::Get;
    srdRoadMeshPoint* a = m_Net.Point(0, 0);
    srdRoadMeshPoint* b = m_Net.Point(10000, 0);
    srdMeshSegment* s = m_Net.Segment(a, b);
    const struct
    {
        const char* name;
        float pair, others, v0, v1;
        int32_t culture;
        float strength;
    } cases[] = {
        // Scores 15, 15, 10, 10, 10, 10: the first of two equal best wins.
        {"two equal best scores", 1.0f, 1.0f, 10.0f, 10.0f, 0, 75.0f},
        // Light enemies: 5.1 against 4.8 × 1.05 = 5.04: culture 0 dominates.
        {"an enemy far enough behind", -1.0f, -2.0f, 10.0f, 9.8f, 0, (10.0f - 0.5f * 9.8f) / 0.2f},
        // 5.05 against 4.9 × 1.05: nobody.
        {"an enemy close behind", -1.0f, -2.0f, 10.0f, 9.9f, -1, 0.0f},
        {"no values", 1.0f, 1.0f, 0.0f, 0.0f, -1, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Relations::s_Pair = c.pair;
        Relations::s_Others = c.others;
        // The mean of the two ends is the culture's value.
        a->m_afDistrict[0] = c.v0 * 2.0f;
        b->m_afDistrict[0] = 0.0f;
        a->m_afDistrict[1] = c.v1;
        b->m_afDistrict[1] = c.v1;
        s->ComputeDominantCulture();
        EXPECT_EQ(s->m_nCulture, c.culture);
        EXPECT_NEAR(s->m_fCultureStrength, c.strength, 1e-3f);
    }
    // The strength is held at 100.
    a->m_afDistrict[0] = 200.0f;
    a->m_afDistrict[1] = 0.0f;
    b->m_afDistrict[1] = 0.0f;
    Relations::s_Pair = 1.0f;
    Relations::s_Others = 1.0f;
    s->ComputeDominantCulture();
    EXPECT_EQ(s->m_fCultureStrength, 100.0f);
}

TEST_F(srdSegmentTrafficTest, ClearSourceClearsOneSourceAlongItsRoadsAndCollectsTheOthersOnce)
{
    // A chain p0 – p1 – p2 – p3 with source 7 on p0 to p2 and source 9 on p3.
    srdRoadMeshPoint* p[4];
    for (int32_t i = 0; i < 4; ++i)
        p[i] = m_Net.Point(10000.0f * static_cast<float>(i), 0);
    srdMeshSegment* s01 = m_Net.Segment(p[0], p[1]);
    m_Net.Segment(p[1], p[2]);
    m_Net.Segment(p[2], p[3]);
    const int32_t index = 6 * 1 + 2;
    for (int32_t i = 0; i < 3; ++i)
    {
        p[i]->m_anSources[index] = 7;
        p[i]->m_afValues[index] = 50.0f;
    }
    p[3]->m_anSources[index] = 9;
    p[3]->m_afValues[index] = 20.0f;
    qkVector<int32_t> sources;
    qkVector<srdRoadMeshPoint*> boundary;
    s01->ClearSource(index, 7, 1.5f, sources, boundary);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(p[i]->m_anSources[index], 0);
        EXPECT_EQ(p[i]->m_afValues[index], 1.5f);
    }
    EXPECT_EQ(p[3]->m_anSources[index], 9);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], 9);
    ASSERT_EQ(boundary.size(), 1u);
    EXPECT_EQ(boundary[0], p[3]);
    // Identifiers above 2^24 stay distinct.
    p[0]->m_anSources[index] = 16777217;
    p[1]->m_anSources[index] = 16777216;
    sources.clear();
    boundary.clear();
    s01->ClearSource(index, 16777217, 0.0f, sources, boundary);
    EXPECT_EQ(p[1]->m_anSources[index], 16777216);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], 16777216);
}

TEST_F(srdSegmentTrafficTest, CoverageAndItsOverlayFadeInsideTheLimit)
{
    srdRoadMeshPoint* a = m_Net.Point(0, 0);
    srdRoadMeshPoint* b = m_Net.Point(10000, 0);
    srdMeshSegment* s = m_Net.Segment(a, b);
    srdFloodStamps::SetTravelTime(s->m_fTravelTime, 100.0f); // F = 100 / (100 × 1) = 1
    s->m_Spans.push_back(srdRoadSpan{0, 0.0f, 10000.0f});
    s->m_bDirty = 0;
    m_Roads.SetPreviewKind(2, 55);
    ASSERT_EQ(m_Roads.GetDisplayIndex(), 26);
    const struct
    {
        const char* name;
        float a, b;
        int32_t code;
        float out0;
    } cases[] = {
        {"both ends covered", 20.0f, 10.0f, 1, 0.0f},
        {"neither end", 9.0f, 2.0f, 0, 0.0f},
        {"from the start", 10.25f, 0.0f, 2, 2500.0f},
        {"to the end", 0.0f, 10.5f, 3, 5000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        a->m_afValues[26] = c.a;
        b->m_afValues[26] = c.b;
        float range[2] = {0.0f, 0.0f};
        EXPECT_EQ(s->GetCoverage(range), c.code);
        if (c.code >= 2)
        {
            EXPECT_FLOAT_EQ(range[0], c.out0);
        }
    }
    // Covered from the start to 2500: one quad in the colour up to 1900, one fading to nothing at 2500.
    m_Roads.SetPreviewActive(true);
    a->m_afValues[26] = 10.25f;
    b->m_afValues[26] = 0.0f;
    ASSERT_TRUE(s->AddOverlay());
    const qkVector<srdRoadOverlayVertex>& list = m_Roads.GetOverlayVertices();
    ASSERT_EQ(list.size(), 12u);
    const uint32_t c = m_Roads.GetInfluenceColour();
    EXPECT_EQ(list[0].colour, c);
    EXPECT_FLOAT_EQ(list[2].x, 1900.0f);
    EXPECT_EQ(list[6].colour, c);
    EXPECT_FLOAT_EQ(list[8].x, 2500.0f);
    EXPECT_EQ(list[8].colour, c & 0x00FFFFFFu);
    // Every quad spans the outer half width on both sides.
    EXPECT_FLOAT_EQ(list[0].y, 1000.0f);
    EXPECT_FLOAT_EQ(list[1].y, -1000.0f);
    // A dirty segment draws nothing.
    s->m_bDirty = 1;
    EXPECT_FALSE(s->AddOverlay());
}

} // namespace
