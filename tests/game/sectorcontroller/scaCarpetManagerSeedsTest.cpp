// Tests of the automatic-carpet seeds beside new buildings and roads.
#include "scaCarpetManager.h"

#include "cLinkTable.h"
#include "scaCarpetDesc.h"
#include "scaCarpetHooks.h"
#include "scaCarpetSurface.h"
#include "simCityHooks.h"
#include "simScoringModule.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One road segment: a rectangle with its outline.
P2f s_Road[4];
bool s_HasRoad = false;

void FillRoadHooks()
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    hooks.m_GetRoadSegmentsInRect = [](float, float, float, float, qkVector<const void*>& out) {
        if (s_HasRoad)
            out.push_back(s_Road);
    };
    hooks.m_GetRoadSegmentBounds = [](const void*, float* b) {
        b[0] = std::fmin(s_Road[0].x, s_Road[2].x);
        b[1] = std::fmin(s_Road[0].y, s_Road[2].y);
        b[2] = std::fmax(s_Road[0].x, s_Road[2].x);
        b[3] = std::fmax(s_Road[0].y, s_Road[2].y);
    };
    hooks.m_GetRoadSegmentOutline = [](const void*, P2f* outline) {
        for (int i = 0; i < 4; ++i)
            outline[i] = s_Road[i];
        return int32_t(4);
    };
}

class scaCarpetSeedsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        FillRoadHooks();
        s_HasRoad = false;
    }
    void TearDown() override
    {
        m_Manager.Shutdown();
        cLinkTable::Publish(nullptr);
    }

    vhKeptHooks m_KeptHooks;
    wdControllerBase m_Simulation;
    simScoringModule m_Scoring{&m_Simulation};
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
};

} // namespace

TEST_F(scaCarpetSeedsTest, EachSideGetsASeedEveryThousandUnitsAtLeastOnce)
{
    // A flat outline: corner 1 to corner 2 runs along +x from the origin, corner 3 to corner 0 back along -x,
    // the other two sides are points; a building and a road both seed along those two sides.
    const struct
    {
        const char* m_Name;
        float m_Length;
        bool m_Road;
        std::vector<float> m_Along;
        float m_Offset;
    } cases[] = {
        {"building side under 1000", 600.0f, false, {0.5f}, -50.0f},
        {"road side under 1000", 600.0f, true, {150.0f}, 50.0f},
        {"building side of 2500", 2500.0f, false, {0.5f, 833.8333f}, -50.0f},
        {"road side of 2500", 2500.0f, true, {416.6667f, 1250.0f}, 50.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Manager.GetSeeds().clear();
        const P2f corners[4] = {P2f(0, 0), P2f(0, 0), P2f(c.m_Length, 0), P2f(c.m_Length, 0)};
        if (c.m_Road)
            m_Manager.AddSeedsAlongRoad(corners);
        else
            m_Manager.AddSeedsAroundBuilding(corners);
        const qkVector<scaCarpetSeed>& seeds = m_Manager.GetSeeds();
        const size_t n = c.m_Along.size();
        ASSERT_EQ(seeds.size(), 2 * n);
        for (size_t i = 0; i < n; ++i)
        {
            // A building's seeds stand off its right-hand side, a road's off its left-hand side.
            EXPECT_NEAR(seeds[i].m_X, c.m_Along[i], 0.01f);
            EXPECT_FLOAT_EQ(seeds[i].m_Y, c.m_Offset);
            EXPECT_NEAR(seeds[n + i].m_X, c.m_Length - c.m_Along[i], 0.01f);
            EXPECT_FLOAT_EQ(seeds[n + i].m_Y, -c.m_Offset);
            EXPECT_FLOAT_EQ(seeds[i].m_Timer, m_Manager.GetParameters().m_TimerUpdateAutoCarpet);
        }
    }
}

TEST_F(scaCarpetSeedsTest, ASeedOnARoadOrACarpetIsLeftOut)
{
    // A building of 2500 x 2500, counter-clockwise: its sides seed two each, eight in all, 50 outside.
    const P2f corners[4] = {P2f(0, 0), P2f(2500, 0), P2f(2500, 2500), P2f(0, 2500)};
    m_Manager.AddSeedsAroundBuilding(corners);
    EXPECT_EQ(m_Manager.GetSeeds().size(), 8u);

    // A road along the building's west side covers its two seeds; a carpet along the east side covers two more.
    m_Manager.GetSeeds().clear();
    s_Road[0] = P2f(-200, -200);
    s_Road[1] = P2f(-200, 2700);
    s_Road[2] = P2f(-10, 2700);
    s_Road[3] = P2f(-10, -200);
    s_HasRoad = true;
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(2510, -200), P2f(2510, 2700), P2f(2700, 2700), P2f(2700, -200)};
    ASSERT_NE(m_Manager.AddSurfaceCarpet(desc), nullptr);
    m_Manager.AddSeedsAroundBuilding(corners);
    EXPECT_EQ(m_Manager.GetSeeds().size(), 4u);
    for (const scaCarpetSeed& seed : m_Manager.GetSeeds())
    {
        EXPECT_GT(seed.m_X, -10.0f);
        EXPECT_LT(seed.m_X, 2510.0f);
    }
}

namespace {

int s_Placed = 0;

// A free block of 60 x 60 m (x0 to x0 + 6000, 0 to 6000) ringed by four carpet strips 5 m wide.
void AddCarpetBlock(scaCarpetManager& manager, float x0)
{
    const float strips[4][4] = {{x0 - 500, -500, x0 + 6500, 0},
                                {x0 - 500, 6000, x0 + 6500, 6500},
                                {x0 - 500, 0, x0, 6000},
                                {x0 + 6000, 0, x0 + 6500, 6000}};
    for (const auto& r : strips)
    {
        scaCarpetDesc desc;
        desc.m_Polygon = {P2f(r[0], r[1]), P2f(r[0], r[3]), P2f(r[2], r[3]), P2f(r[2], r[1])};
        desc.m_Height = 80.0f;
        manager.AddSurfaceCarpet(desc);
    }
}

scaCarpetSeed Seed(float x, float y, float timer)
{
    scaCarpetSeed seed;
    seed.m_X = x;
    seed.m_Y = y;
    seed.m_Timer = timer;
    return seed;
}

} // namespace

TEST_F(scaCarpetSeedsTest, ARipeSeedGrowsOneCarpetAFrameWhileTheGameRuns)
{
    s_Placed = 0;
    scaGetCarpetHooks().m_PlaceCarpetObject = [](const proPrototype*, const P3f&, scaCarpetSurface*) { ++s_Placed; };
    AddCarpetBlock(m_Manager, 0.0f);
    AddCarpetBlock(m_Manager, 10000.0f);
    ASSERT_EQ(m_Manager.GetSurfaceCarpets().size(), 8u);
    qkVector<scaCarpetSeed>& seeds = m_Manager.GetSeeds();
    seeds.push_back(Seed(2000, 2500, 0.5f));
    seeds.push_back(Seed(12000, 2500, 0.5f));

    // A standing game ages nothing.
    m_Manager.UpdateAutoCarpets(0.0f);
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_FLOAT_EQ(seeds[0].m_Timer, 0.5f);

    // Both ripen in one step; the first grows its block's carpet, of ground type 0 without an object (no
    // automatic prototypes), the second waits for the next step.
    m_Manager.UpdateAutoCarpets(1.0f);
    ASSERT_EQ(m_Manager.GetSurfaceCarpets().size(), 9u);
    const scaCarpetSurface* grown = static_cast<const scaCarpetSurface*>(m_Manager.GetSurfaceCarpets().back());
    EXPECT_EQ(grown->GetType(), E_SCA_Carpet_AllAm_1);
    EXPECT_TRUE(grown->GetDesc().m_Motif.IsEmpty());
    EXPECT_NEAR(grown->GetArea() * 0.0001f, 3600.0f, 1.0f);
    EXPECT_FLOAT_EQ(grown->GetHeight(), 80.0f);
    EXPECT_TRUE(grown->Contains(P2f(2000, 2500)));
    EXPECT_EQ(s_Placed, 0);
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_FLOAT_EQ(seeds[0].m_X, 12000.0f);

    m_Manager.UpdateAutoCarpets(1.0f);
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 10u);
    EXPECT_TRUE(seeds.empty());

    // A seed in a carpet is dropped without a carpet.
    seeds.push_back(Seed(3000, 3000, 0.1f));
    m_Manager.UpdateAutoCarpets(1.0f);
    EXPECT_TRUE(seeds.empty());
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 10u);
}

TEST_F(scaCarpetSeedsTest, ARipeSeedWaitsUnderTheCarpetThePlayerIsPlacing)
{
    AddCarpetBlock(m_Manager, 0.0f);
    scaCarpetRegionBuilder& manual = m_Manager.GetManualBuilder();
    ASSERT_TRUE(manual.TryGrow(P2f(3000, 3000), 200.0f, 6400.0f, false));
    m_Manager.GetSeeds().push_back(Seed(2000, 2500, 0.5f));
    m_Manager.UpdateAutoCarpets(1.0f);
    ASSERT_EQ(m_Manager.GetSeeds().size(), 1u);
    EXPECT_FLOAT_EQ(m_Manager.GetSeeds()[0].m_Timer, -0.5f);
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 4u);

    // Once the placement ends the seed grows.
    manual.SetActive(false);
    m_Manager.UpdateAutoCarpets(1.0f);
    EXPECT_TRUE(m_Manager.GetSeeds().empty());
    EXPECT_EQ(m_Manager.GetSurfaceCarpets().size(), 5u);
}

TEST_F(scaCarpetSeedsTest, TheSimulationStepAgesTheSeedsByItsOwnTime)
{
    m_Manager.GetSeeds().push_back(Seed(2000, 2500, 30.0f));
    // A step of 200 ms, as every machine of a game runs it; the frame time of a machine plays no part.
    simGetCityHooks().m_StepGroundCarpets(0.2f);
    ASSERT_EQ(m_Manager.GetSeeds().size(), 1u);
    EXPECT_FLOAT_EQ(m_Manager.GetSeeds()[0].m_Timer, 29.8f);
    m_Manager.Shutdown();
    EXPECT_FALSE(bool(simGetCityHooks().m_StepGroundCarpets));
    m_Manager.Ignite("");
}
