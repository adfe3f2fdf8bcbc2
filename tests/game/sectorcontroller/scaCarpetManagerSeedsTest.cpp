// Tests of the automatic-carpet seeds beside new buildings and roads.
#include "scaCarpetManager.h"

#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "scaCarpetDesc.h"
#include "scaCarpetHooks.h"
#include "scaCarpetSurface.h"
#include "scaMotifCarpetManager.h"
#include "simCityHooks.h"
#include "simScoringModule.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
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

namespace {

// What one machine saw grow: the step, the carpet's outline, height, type and motif, and the object placed on it.
struct GrownCarpet
{
    int32_t m_Step = 0;
    std::vector<float> m_Outline;
    float m_Height = 0.0f;
    int32_t m_Type = 0;
    std::string m_Motif;
    std::string m_Object;
    P3f m_ObjectAt;

    bool operator==(const GrownCarpet& o) const
    {
        return m_Step == o.m_Step && m_Outline == o.m_Outline && m_Height == o.m_Height && m_Type == o.m_Type &&
               m_Motif == o.m_Motif && m_Object == o.m_Object && m_ObjectAt == o.m_ObjectAt;
    }
};

std::vector<GrownCarpet>* s_Grown = nullptr;

// One client of a network game: its own carpet world, fed the commands of the game at their steps. Its views
// differ from the other client's: another cosmetic seed and another number of frames between steps, each drawing
// cosmetic numbers and running the manager's frame.
std::vector<GrownCarpet> RunClient(const std::string& folder, uint32_t cosmeticSeed, int32_t framesPerStep)
{
    vhKeptHooks kept;
    std::vector<GrownCarpet> grown;
    s_Grown = &grown;
    qkGetRandom().Seed(cosmeticSeed);
    cVirtualTable::Create()->AddFolder(qkString(folder.c_str()));
    proBuildingManager buildings;
    for (const char* name : {"auto_bench", "auto_garden", "auto_lamp", "prop_a", "prop_b"})
    {
        proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        prototype->SetName(qkString(name));
        prototype->m_IsCarpetMotif = std::string(name) == "auto_garden";
        buildings.AddPrototype(prototype);
    }
    {
        wdControllerBase simulation;
        simScoringModule scoring{&simulation};
        cLinkTable links;
        cLinkTable::Publish(&links);
        tcTerrainController terrain;
        wdControllerBase sectors;
        scaMotifCarpetManager motifs(&sectors);
        motifs.LoadFile((folder + "/CarpetMotifs.xml").c_str());
        scaCarpetManager manager(&sectors);
        manager.Ignite("");
        manager.PostIgnite();
        manager.LoadParameters();
        FillRoadHooks();
        s_HasRoad = false;
        scaGetCarpetHooks().m_PlaceCarpetObject = [](const proPrototype* prototype, const P3f& at, scaCarpetSurface*) {
            s_Grown->back().m_Object = prototype->GetName().c_str();
            s_Grown->back().m_ObjectAt = at;
        };
        AddCarpetBlock(manager, 0.0f);
        AddCarpetBlock(manager, 10000.0f);
        AddCarpetBlock(manager, 20000.0f);

        // The game's commands: a building in each block, at steps 3, 4 and 12.
        const struct
        {
            int32_t m_Step;
            float m_X;
        } buildings[] = {{3, 2500.0f}, {4, 12500.0f}, {12, 22500.0f}};
        qkRandom simulationRandom(4242);
        for (int32_t step = 0; step < 60; ++step)
        {
            for (const auto& b : buildings)
                if (b.m_Step == step)
                {
                    const P2f corners[4] = {P2f(b.m_X, 2500), P2f(b.m_X + 1000, 2500), P2f(b.m_X + 1000, 3500),
                                            P2f(b.m_X, 3500)};
                    manager.AddSeedsAroundBuilding(corners);
                }
            for (int32_t frame = 0; frame < framesPerStep + step % 3; ++frame)
            {
                qkGetRandom().Next();
                manager.Process();
            }
            const size_t before = manager.GetSurfaceCarpets().size();
            grown.emplace_back();
            qkRandom* previous = qkSetCurrentRandom(&simulationRandom);
            simGetCityHooks().m_StepGroundCarpets(0.2f);
            qkSetCurrentRandom(previous);
            if (manager.GetSurfaceCarpets().size() == before)
            {
                grown.pop_back();
                continue;
            }
            const scaCarpetSurface* carpet = static_cast<const scaCarpetSurface*>(manager.GetSurfaceCarpets().back());
            GrownCarpet& g = grown.back();
            g.m_Step = step;
            for (const P2f& p : carpet->GetDesc().m_Polygon)
            {
                g.m_Outline.push_back(p.x);
                g.m_Outline.push_back(p.y);
            }
            g.m_Height = carpet->GetHeight();
            g.m_Type = carpet->GetType();
            g.m_Motif = carpet->GetDesc().m_Motif.c_str();
        }
        manager.Shutdown();
        cLinkTable::Publish(nullptr);
    }
    cVirtualTable::Destroy();
    s_Grown = nullptr;
    return grown;
}

} // namespace

TEST(scaCarpetLockStep, TwoClientsFedTheSameCommandsGrowTheSameCarpetsAtTheSameSteps)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("scaCarpetLockStep"));
    const std::string path = folder.Path().string();
    // Seeds ripen after one second (five steps); three automatic prototypes, one of them a motif with variants.
    std::ofstream(path + "/CarpetParameters.ini")
        << "[CARPETPARAMETERS]\nTimerUpdateAutoCarpet_Sec=1\n[AUTOCARPET_PROTO]\nProto0=auto_bench\n"
           "Proto1=auto_garden\nProto2=auto_lamp\n";
    std::ofstream(path + "/CarpetMotifs.xml")
        << "<?xml version=\"1.0\"?><Root><Carpets_Motif><auto_garden SizeX=\"1000\" SizeY=\"1000\" Texture=\"Low_2\">"
           "<Pot PosX=\"500\" PosY=\"500\"><P>prop_a</P><P>prop_b</P></Pot></auto_garden></Carpets_Motif></Root>";

    const std::vector<GrownCarpet> first = RunClient(path, 1, 1);
    const std::vector<GrownCarpet> second = RunClient(path, 977, 4);
    // A seed ripens on the sixth step after its building (five steps of 0.2 leave a little of 1.0 in float); the
    // step that grows a carpet stops its walk there, so the seeds behind it age one step later.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].m_Step, 8);
    EXPECT_EQ(first[1].m_Step, 10);
    EXPECT_EQ(first[2].m_Step, 17);
    EXPECT_FALSE(first[0].m_Object.empty());
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(second[i] == first[i]) << "step " << second[i].m_Step << " against " << first[i].m_Step
                                           << ", object " << second[i].m_Object << " against " << first[i].m_Object;
    }
}
