// Tests of the street furniture's placement rules on hand-built roads: lamps (with the single-precision bound at
// 2,500 units), traffic lights and stop signs by the crossroads' arms, road ends, avenue trees (the bound at a run of
// 1,999), standards within their limits, bridges, removal, the refresh and the module's block by data version.
#include "qkStreamBin.h"
#include "smoDecorationManager.h"
#include "smoTestFurniture.h"
#include "srdRoadBridge.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"

#include <cmath>

namespace {

constexpr float s_Tolerance = 0.05f;

TEST_F(smoFurnitureTest, LampsStandEvery2500UnitsFromALengthOf2500On)
{
    const struct
    {
        float length;
        int32_t lamps;
    } cases[] = {{2499.0f, 0}, {2500.0f, 2}, {4999.0f, 2}, {5000.0f, 4}, {10000.0f, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(c.length, 0), 1);
        m_Manager->UpdateSegment(segment, false);
        const std::vector<const smoMobilier*> lamps = Items(segment, smoITEM_LAMP);
        ASSERT_EQ(int32_t(lamps.size()), c.lamps);
        const float off = srdRoadParameters::GetActive().m_KerbOffset[1];
        const float inner = srdRoadParameters::GetActive().GetHalfWidth(1);
        for (const smoMobilier* lamp : lamps)
        {
            EXPECT_EQ(lamp->GetPrototype(), m_Lamp);
            EXPECT_FLOAT_EQ(lamp->m_fLateral, 100.0f + off);
            const P3f p = lamp->GetPosition();
            // Left lamps (side 1) stand beside the left kerb, looking away from the road; right ones mirror them.
            const float side = lamp->m_nSide == 1 ? 1.0f : -1.0f;
            EXPECT_NEAR(p.y, side * (inner + 100.0f + off), s_Tolerance);
            const qmMatrix m = lamp->GetGraphic()->GetWorldMatrix();
            EXPECT_NEAR(m.At(0, 1), side, 1e-5f);
            EXPECT_NEAR(m.At(2, 2), 1.0f, 1e-5f);
            // The along distance runs from the start on the right, from the end on the left.
            EXPECT_NEAR(lamp->m_fAlong, lamp->m_nSide == 0 ? p.x : c.length - p.x, s_Tolerance);
        }
        if (c.lamps == 2)
        {
            EXPECT_NEAR(lamps[0]->GetPosition().x, c.length * 0.5f, s_Tolerance);
        }
        m_Manager->UpdateSegment(segment, true);
    }
}

TEST_F(smoFurnitureTest, TheLampBoundIsTheSinglePrecisionProduct)
{
    // 0.0004 is stored as 0.00039999999: 2,500 × it stays below 1, although rounding the product to single
    // precision would give 1; 0.0005 is stored as 0.00050000002: a run of 1,999 (2,000 × it) gives one tree.
    EXPECT_EQ(2500.0f * 0.0004f, 1.0f);
    EXPECT_LT(2500.0 * double(0.0004f), 1.0);
    EXPECT_GE(2000.0 * double(0.0005f), 1.0);
    EXPECT_LT(1999.0 * double(0.0005f), 1.0);
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(1998.0f, 0), 3);
    m_Manager->UpdateSegment(segment, false);
    EXPECT_TRUE(Items(segment, smoITEM_TREE).empty());
}

TEST_F(smoFurnitureTest, CrossroadsOfFourArmsGetTrafficLightsOthersStopSigns)
{
    const struct
    {
        int32_t arms;
        int32_t lights;
        int32_t stops;
    } cases[] = {{2, 0, 0}, {3, 0, 1}, {4, 1, 0}, {5, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arms);
        srdTestNetwork net;
        std::vector<float> angles;
        for (int32_t i = 0; i < c.arms; ++i)
            angles.push_back(6.2831853f * float(i) / float(c.arms));
        srdRoadMeshPoint* middle = net.Star(P3f(0, 0, 0), angles, std::vector<int32_t>(size_t(c.arms), 1), 8000.0f);
        srdMeshSegment* arm = middle->GetSegments()[0];
        m_Manager->UpdateSegment(arm, false);
        const std::vector<const smoMobilier*> signs = Items(arm, smoITEM_SIGN);
        int32_t lights = 0, stops = 0;
        for (const smoMobilier* sign : signs)
        {
            lights += sign->GetPrototype() == m_Light;
            stops += sign->GetPrototype() == m_Stop;
            // At the start: a light on the right of the traffic leaving the crossroads, a stop sign on the left.
            EXPECT_EQ(sign->m_nSide, sign->GetPrototype() == m_Light ? 0 : 1);
            EXPECT_LT(sign->GetPosition().x, 1000.0f);
        }
        EXPECT_EQ(lights, c.lights);
        EXPECT_EQ(stops, c.stops);
        // The far end is a dead end: a road end stands exactly on it, none at the crossroads.
        const std::vector<const smoMobilier*> ends = Items(arm, smoITEM_ROADEND);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0]->GetPosition().x, arm->GetEnd()->GetPosition().x, 1e-3f);
        EXPECT_NEAR(ends[0]->GetPosition().y, arm->GetEnd()->GetPosition().y, 1e-3f);
        EXPECT_EQ(ends[0]->m_nSide, 2);
        EXPECT_FLOAT_EQ(ends[0]->m_fAlong, arm->GetLength());
        m_Manager->UpdateSegment(arm, true);
    }
}

TEST_F(smoFurnitureTest, ASegmentWithTwoDeadEndsGetsTwoRoadEnds)
{
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(1000, 1000), m_Net.Point(5000, 1000), 0);
    m_Manager->UpdateSegment(segment, false);
    const std::vector<const smoMobilier*> ends = Items(segment, smoITEM_ROADEND);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0]->GetPosition().x, 1000.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ends[0]->m_fAlong, 0.0f);
    EXPECT_NEAR(ends[1]->GetPosition().x, 5000.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ends[1]->m_fAlong, 4000.0f);
    // The closing object lies across the road: its x axis is the road's left normal at the start.
    EXPECT_NEAR(ends[0]->GetGraphic()->GetWorldMatrix().At(0, 1), 1.0f, 1e-5f);
}

TEST_F(smoFurnitureTest, BoulevardsGetTreesOnTheirAxisFromARunOf1999On)
{
    const struct
    {
        float run;
        int32_t trees;
    } cases[] = {{1998.0f, 0}, {1999.0f, 1}, {3999.0f, 2}, {6000.0f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.run);
        srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(c.run, 0), 3);
        m_Manager->UpdateSegment(segment, false);
        const std::vector<const smoMobilier*> trees = Items(segment, smoITEM_TREE);
        ASSERT_EQ(int32_t(trees.size()), c.trees);
        for (const smoMobilier* tree : trees)
        {
            EXPECT_EQ(tree->m_nSide, 2);
            EXPECT_NEAR(tree->GetPosition().y, 0.0f, 1e-3f);
            EXPECT_NEAR(tree->GetPosition().x, tree->m_fAlong, 1e-3f);
            // Hung under the chunk's tree group, with the mirrored frame: x against the chord, y its left normal.
            EXPECT_EQ(tree->GetGraphic()->GetFather(), segment->m_pFurniture->GetChunks()[0]->GetSon(1));
            const qmMatrix m = tree->GetGraphic()->GetWorldMatrix();
            EXPECT_FLOAT_EQ(m.At(0, 0), -1.0f);
            EXPECT_FLOAT_EQ(m.At(1, 1), 1.0f);
        }
        if (c.trees == 1)
        {
            EXPECT_NEAR(trees[0]->m_fAlong, c.run * 0.5f, 1e-3f);
        }
        // No other road type gets trees.
        srdMeshSegment* plain = m_Net.Segment(m_Net.Point(0, 50000), m_Net.Point(c.run, 50000), 1);
        m_Manager->UpdateSegment(plain, false);
        EXPECT_TRUE(Items(plain, smoITEM_TREE).empty());
        m_Manager->UpdateSegment(segment, true);
        m_Manager->UpdateSegment(plain, true);
    }
}

TEST_F(smoFurnitureTest, StandardsNeedBuildingsAndStayWithinTheLengthLimit)
{
    const struct
    {
        float length;
        int32_t buildings;
        int32_t most;
    } cases[] = {{3000.0f, 0, 0},  {1999.0f, 5, 0},  {2000.0f, 5, 2},
                 {3999.0f, 40, 2}, {4000.0f, 40, 4}, {8000.0f, 1, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.buildings);
        srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(c.length, 0), 1);
        Link(segment, c.buildings);
        m_Manager->UpdateSegment(segment, false);
        const std::vector<const smoMobilier*> benches = Items(segment, smoITEM_STANDARD);
        EXPECT_LE(int32_t(benches.size()), c.most);
        if (c.most == 0)
        {
            EXPECT_TRUE(benches.empty());
        }
        for (const smoMobilier* bench : benches)
        {
            EXPECT_TRUE(bench->m_nSide == 0 || bench->m_nSide == 1);
            // Outside the carriageway, beside its own kerb.
            EXPECT_GT(std::fabs(bench->GetPosition().y), srdRoadParameters::GetActive().GetHalfWidth(1));
            EXPECT_EQ(bench->m_nSide == 1, bench->GetPosition().y > 0.0f);
        }
        // Never two benches of one side on top of each other.
        for (size_t i = 0; i < benches.size(); ++i)
            for (size_t j = i + 1; j < benches.size(); ++j)
                if (benches[i]->m_nSide == benches[j]->m_nSide)
                {
                    EXPECT_GT(std::fabs(benches[i]->GetPosition().x - benches[j]->GetPosition().x), 199.0f);
                }
        m_Manager->UpdateSegment(segment, true);
    }
}

TEST_F(smoFurnitureTest, ABridgeGetsNoLampsNorStandardsButTheOtherRules)
{
    srdRoadMeshPoint* middle = m_Net.Star(P3f(0, 0, 0), {0.0f, 1.5707964f, 3.1415927f}, {3, 3, 3}, 8000.0f);
    srdMeshSegment* deck = middle->GetSegments()[0];
    Link(deck, 8);
    deck->m_pBridge = new srdRoadBridge(deck);
    m_Manager->UpdateSegment(deck, false);
    EXPECT_TRUE(Items(deck, smoITEM_LAMP).empty());
    EXPECT_TRUE(Items(deck, smoITEM_STANDARD).empty());
    EXPECT_EQ(Items(deck, smoITEM_SIGN).size(), 1u);
    EXPECT_EQ(Items(deck, smoITEM_ROADEND).size(), 1u);
    EXPECT_FALSE(Items(deck, smoITEM_TREE).empty());
    // The refresh scatters standards again whatever the bridge.
    deck->m_pFurniture->MarkChanged();
    m_Manager->RefreshChangedSegments();
    EXPECT_FALSE(Items(deck, smoITEM_STANDARD).empty());
    EXPECT_FALSE(deck->m_pFurniture->IsChanged());
}

TEST_F(smoFurnitureTest, RemovingASegmentWithoutFurnitureDoesNothingAndASetGoesWithItsSegment)
{
    srdMeshSegment* bare = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(3000, 0), 1);
    m_Manager->UpdateSegment(bare, true);
    EXPECT_TRUE(m_Manager->GetSets().empty());
    srdMeshSegment* dressed = m_Net.Segment(m_Net.Point(0, 9000), m_Net.Point(3000, 9000), 1);
    m_Manager->UpdateSegment(bare, false);
    m_Manager->UpdateSegment(dressed, false);
    ASSERT_EQ(m_Manager->GetSets().size(), 2u);
    m_Manager->UpdateSegment(bare, true);
    EXPECT_EQ(bare->m_pFurniture, nullptr);
    ASSERT_EQ(m_Manager->GetSets().size(), 1u);
    EXPECT_EQ(m_Manager->GetSets()[0], dressed->m_pFurniture);
    // Clearing everything leaves no segment pointing at a freed set.
    m_Manager->ClearAll();
    EXPECT_EQ(dressed->m_pFurniture, nullptr);
    m_Manager->UpdateSegment(dressed, true);
}

TEST_F(smoFurnitureTest, AnEditStartsTheLightMapDelayOnlyWhenNoneIsPending)
{
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(3000, 0), 1);
    m_Manager->SetLightMapCountdown(0.0f);
    m_Manager->UpdateSegment(segment, false);
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), 1.0f);
    m_Manager->SetLightMapCountdown(0.25f);
    m_Manager->UpdateSegment(segment, false);
    m_Manager->RequestLightMapUpdate(true);
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), 0.25f);
    m_Manager->SetLightMapCountdown(0.0f);
    m_Manager->RequestLightMapUpdate(true);
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), -1.0f);
    m_Manager->SetLightMapCountdown(0.0f);
    m_Manager->RequestLightMapUpdate(false);
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), 1.0f);
}

TEST_F(smoFurnitureTest, TheBlockIsReadFromDataVersion28On)
{
    qkStreamBin written;
    written.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Manager->Serialize(written));
    const struct
    {
        uint32_t version;
        uint32_t consumed;
    } cases[] = {{27, 0}, {28, written.GetLength()}, {38, written.GetLength()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        wdSetLoadedVersion(c.version);
        qkStreamBin read;
        read.Write(written.GetBuffer(), 1, written.GetLength());
        read.SetMode(qkSTREAM_MODE_READ);
        read.Seek(0, 0);
        EXPECT_TRUE(m_Manager->Serialize(read));
        EXPECT_EQ(read.Tell(), c.consumed);
    }
    wdSetLoadedVersion(0);
    // A header of another version fails the block.
    qkStreamBin newer;
    newer.SetMode(qkSTREAM_MODE_WRITE);
    const uint32_t header = 0x80000001u;
    const uint16_t tag = 0xBEBE, end = 0xEDED;
    newer.Write(&header, 4, 1);
    newer.Write(&tag, 2, 1);
    newer.Write(&end, 2, 1);
    newer.SetMode(qkSTREAM_MODE_READ);
    newer.Seek(0, 0);
    EXPECT_FALSE(m_Manager->Serialize(newer));
}

} // namespace

TEST_F(smoFurnitureTest, TheEndOfACutsceneLinksTheLightMapAgain)
{
    m_Manager->SetLightMapCountdown(0.5f);
    ASSERT_TRUE(wdGetSimulationHooks().m_OnCutsceneEnd.IsFilled());
    wdGetSimulationHooks().m_OnCutsceneEnd();
    EXPECT_FLOAT_EQ(m_Manager->GetLightMapCountdown(), -1.0f) << "linked as after a load";
    m_Manager->Shutdown();
    EXPECT_FALSE(wdGetSimulationHooks().m_OnCutsceneEnd.IsFilled());
    m_Manager->Ignite("");
}
