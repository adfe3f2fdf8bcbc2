// Tests of the ground-carpet walkers: a site built from a carpet's walk network beside a road, its links to the
// pavement, the walkers' spawning, waiting and hand-over, the camera rules and Carpet.ini.
#include "sayCarpet.h"

#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "sayCarpetHooks.h"
#include "sayCarpetManager.h"
#include "sayCarpetNode.h"
#include "sayCarpetWalker.h"
#include "sgNode.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficRoadSegment.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

vhTrafficRoad* s_Road = nullptr;
qkVector<const void*> s_Visible;

bool InView(const P3f&, float)
{
    return true;
}

// The one road runs along the x axis from 0 to 12000: the distance of a point beside it is |y|.
simTrafficRoad* NearestRoad(const P3f& point, float& distance)
{
    distance = std::fabs(point.y);
    return s_Road;
}

void VisibleCarpets(qkVector<const void*>& out)
{
    out = s_Visible;
}

// A plain walker of culture 2.
constexpr TrafficObjectId WALKER = MakeTrafficObjectId(false, 2, 0, 40);

class sayCarpetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        simTrafficManager::ResetSettings();
        simGetTrafficHooks().m_IsSphereInView = &InView;
        sayCarpetHooks& hooks = sayGetCarpetHooks();
        hooks.m_FindNearestRoad = &NearestRoad;
        hooks.m_GetVisibleCarpets = &VisibleCarpets;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        SetCamera(GCM_CAMERA_STREET);
        qkINI cultures;
        ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Traffic.Init(cultures, nullptr);
        m_Traffic.GetBank().SetRandom(m_Random);
        vhTrafficNetwork::DeadEnd(m_Net, 12000.0f);
        s_Road = &m_Net.m_Roads[0];
        m_Traffic.AddSegment(s_Road);
        // Side 1 (y < 0) has ten pedestrians of culture 2 from its buildings.
        Segment().m_PedestriansFromBuildings[1] = 10;
        Segment().m_PedestriansCurrent[1][2] = 10;
        m_Manager.SetRandom(m_Random);
        s_Visible.clear();
    }
    void TearDown() override
    {
        m_Manager.Clear();
        simGetTrafficHooks().m_IsSphereInView = nullptr;
        sayCarpetHooks& hooks = sayGetCarpetHooks();
        hooks.m_FindNearestRoad = nullptr;
        hooks.m_GetVisibleCarpets = nullptr;
        hooks.m_GetWalkNetwork = nullptr;
        s_Road = nullptr;
        simTrafficManager::ResetSettings();
    }
    void SetCamera(E_GCM_CameraParam type)
    {
        const E_GCM_CameraParam types[4] = {type, type, type, type};
        m_Camera.SetParamTypes(types, 4);
    }
    simTrafficRoadSegment& Segment() { return *s_Road->m_pTraffic; }
    // Seven nodes south of the road: node 0 an entrance 1000 from it (a link), node 6 an entrance 1200 from it
    // (an open end); the neighbour lists name each edge from one end only.
    static sayCarpetNetwork SevenNodes()
    {
        sayCarpetNetwork n;
        n.m_Points = {P3f(4000.0f, -1000.0f, 0.0f), P3f(4000.0f, -2500.0f, 0.0f), P3f(5000.0f, -3000.0f, 0.0f),
                      P3f(6000.0f, -2500.0f, 0.0f), P3f(6000.0f, -3500.0f, 0.0f), P3f(5000.0f, -4000.0f, 0.0f),
                      P3f(7000.0f, -1200.0f, 0.0f)};
        n.m_Entrances = {1, 0, 0, 0, 0, 0, 1};
        n.m_Neighbours = {{1}, {2}, {3, 2}, {4, 6}, {5}, {2}, {}};
        return n;
    }
    // Two nodes: a from node far from the road and, 2000 north of it, an entrance 1000 from the road.
    static sayCarpetNetwork TwoNodes(bool entrance)
    {
        sayCarpetNetwork n;
        n.m_Points = {P3f(3000.0f, -3000.0f, 0.0f), P3f(3000.0f, -1000.0f, 0.0f)};
        n.m_Entrances = {0, uint8_t(entrance ? 1 : 0)};
        n.m_Neighbours = {{1}, {}};
        return n;
    }
    static bool Links(const sayCarpetNode& a, const sayCarpetNode& b)
    {
        for (const sayCarpetNode* n : a.m_Neighbours)
            if (n == &b)
                return true;
        return false;
    }
    float RegisteredOpacity(TrafficObjectId id)
    {
        for (uint32_t i = 0; i < m_Traffic.GetBank().GetFrameInstanceCount(); ++i)
            if (m_Traffic.GetBank().GetFrameInstance(i)->m_Id == id)
                return m_Traffic.GetBank().GetFrameInstance(i)->m_Opacity;
        return -1.0f;
    }

    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{31};
    vhTrafficNetwork m_Net;
    simTrafficManager m_Traffic;
    sayCarpetManager m_Manager;
    const int m_Carpet = 0;
};

} // namespace

TEST_F(sayCarpetTest, ASevenNodeSiteLinksOneEntranceAndPullsTheFarOneInwards)
{
    sayCarpet* site = m_Manager.BuildSite(&m_Carpet, SevenNodes());
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetNodeCount(), 7u);
    // Node 0 lies 1000 from the road: a link on side 1, registered on that pavement at its distance along.
    ASSERT_EQ(site->GetLinkCount(), 1u);
    EXPECT_EQ(site->GetLinkNode(0), &site->GetNode(0));
    EXPECT_EQ(site->GetLinkPavement(0), &Segment());
    EXPECT_EQ(site->GetLinkSide(0), 1);
    const auto& carpets = Segment().GetPavement(1).GetCarpets();
    ASSERT_EQ(carpets.size(), 1u);
    EXPECT_FLOAT_EQ(carpets.begin()->second.m_U, 4000.0f);
    EXPECT_TRUE(Segment().GetPavement(0).GetCarpets().empty());
    // Every edge runs both ways.
    const int edges[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {3, 6}};
    for (const auto& e : edges)
    {
        EXPECT_TRUE(Links(site->GetNode(uint32_t(e[0])), site->GetNode(uint32_t(e[1])))) << e[0] << "-" << e[1];
        EXPECT_TRUE(Links(site->GetNode(uint32_t(e[1])), site->GetNode(uint32_t(e[0])))) << e[1] << "-" << e[0];
    }
    EXPECT_EQ(site->GetNode(2).m_Neighbours.size(), 3u) << "no edge twice";
    // Node 6, 1200 from the road, is an open end moved 100 towards its one neighbour, node 3.
    const P3f pulled = site->GetNode(6).m_Position;
    const float dx = 6000.0f - 7000.0f;
    const float dy = -2500.0f + 1200.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(pulled.x, 7000.0f + 100.0f * dx / length, 0.01f);
    EXPECT_NEAR(pulled.y, -1200.0f + 100.0f * dy / length, 0.01f);
    EXPECT_FLOAT_EQ(site->GetNode(0).m_Position.x, 4000.0f) << "a link stays where it is";
    // Ratio 0.5 on seven nodes: three walkers, coded by the link's side (culture 2).
    EXPECT_FLOAT_EQ(m_Manager.GetWalkerRatio(), 0.5f);
    ASSERT_EQ(site->GetWalkerCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(TrafficCategoryOf(site->GetWalker(i).m_Code), 2);
        EXPECT_NE(site->GetWalker(i).m_To, nullptr) << "a walker without objects heads for a neighbour";
    }
    // Withdrawing the links empties the pavement's carpet entries.
    site->ReleaseLinks();
    EXPECT_EQ(site->GetLinkCount(), 0u);
    EXPECT_TRUE(Segment().GetPavement(1).GetCarpets().empty());
}

TEST_F(sayCarpetTest, WalkersNeedALinkAndALevelRoadAndIsolatedNodesGo)
{
    struct Case
    {
        const char* m_What;
        float m_EntranceY;
        float m_EntranceZ;
        int32_t m_RoadType;
        uint32_t m_Links;
    };
    for (const Case& c :
         {Case{"near and level", -1000.0f, 0.0f, 0, 1}, Case{"1200 away", -1200.0f, 0.0f, 0, 0},
          Case{"30 above the road", -1000.0f, 30.0f, 0, 0}, Case{"29 above the road", -1000.0f, 29.0f, 0, 1},
          Case{"a road without pavements", -1000.0f, 0.0f, 2, 0}})
    {
        s_Road->m_Type = c.m_RoadType;
        m_Traffic.RemoveSegment(s_Road);
        m_Traffic.AddSegment(s_Road);
        Segment().m_PedestriansFromBuildings[1] = 10;
        Segment().m_PedestriansCurrent[1][2] = 10;
        sayCarpetNetwork network = SevenNodes();
        network.m_Points[0] = P3f(4000.0f, c.m_EntranceY, c.m_EntranceZ);
        // An eighth point without neighbours is dropped.
        network.m_Points.push_back(P3f(9000.0f, -1000.0f, 0.0f));
        network.m_Entrances.push_back(1);
        network.m_Neighbours.push_back({});
        sayCarpet* site = m_Manager.BuildSite(&m_Carpet, network);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetNodeCount(), 7u) << c.m_What;
        EXPECT_EQ(site->GetLinkCount(), c.m_Links) << c.m_What;
        EXPECT_EQ(site->GetWalkerCount(), c.m_Links == 0 ? 0u : 3u) << c.m_What << ": no link, no walker";
        EXPECT_EQ(Segment().GetPavement(1).GetCarpets().size(), size_t(c.m_Links)) << c.m_What;
        m_Manager.Clear();
        EXPECT_TRUE(Segment().GetPavement(1).GetCarpets().empty()) << c.m_What;
    }
}

TEST_F(sayCarpetTest, AWalker250BehindAnotherWaitsUntilTheGapReaches300)
{
    sayCarpet* site = m_Manager.BuildSite(&m_Carpet, TwoNodes(false));
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetWalkerCount(), 0u);
    site->AddWalker(&site->GetNode(0), WALKER);
    site->AddWalker(&site->GetNode(0), MakeTrafficObjectId(false, 2, 0, 42));
    sayCarpetWalker& front = site->GetWalker(0);
    sayCarpetWalker& rear = site->GetWalker(1);
    ASSERT_EQ(front.m_To, &site->GetNode(1));
    ASSERT_EQ(rear.m_To, &site->GetNode(1));
    front.m_Distance = 250.0f;
    // 20 units a step, the front walker first: the gap is 270 and 290 after two steps, 310 in the third.
    for (int step = 0; step < 2; ++step)
    {
        site->Update(0.1f, &m_Traffic.GetBank());
        EXPECT_FLOAT_EQ(rear.m_Distance, 0.0f) << "step " << step;
    }
    site->Update(0.1f, &m_Traffic.GetBank());
    EXPECT_FLOAT_EQ(front.m_Distance, 310.0f);
    EXPECT_FLOAT_EQ(rear.m_Distance, 20.0f);
    // The segment's end keeps 50 to one side of the path.
    const P3f end = front.m_End;
    EXPECT_NEAR(std::fabs(end.x - 3000.0f), 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(end.y, -1000.0f);
}

TEST_F(sayCarpetTest, AWalkerReachingALinkJoinsThePavementAndOneElsewhereFadesOut)
{
    sayCarpet* linked = m_Manager.BuildSite(&m_Carpet, TwoNodes(true));
    ASSERT_EQ(linked->GetLinkCount(), 1u);
    // The site spawned its one walker; it starts anew at the far node.
    while (linked->GetWalkerCount() > 0)
        linked->Update(100.0f, nullptr);
    Segment().GetPavement(1).ClearPedestrians();
    linked->AddWalker(&linked->GetNode(0), WALKER);
    m_Traffic.GetBank().BeginFrame();
    linked->Update(1.0f, &m_Traffic.GetBank());
    EXPECT_FLOAT_EQ(RegisteredOpacity(WALKER), 1.0f) << "drawn in the bank";
    for (int i = 0; i < 12 && linked->GetWalkerCount() > 0; ++i)
        linked->Update(1.0f, &m_Traffic.GetBank());
    EXPECT_EQ(linked->GetWalkerCount(), 0u);
    EXPECT_EQ(linked->GetLeavingCount(), 0u);
    float u = 0.0f;
    EXPECT_TRUE(Segment().GetPavement(1).HasPedestrian(WALKER)) << "handed to the link's pavement side";
    Segment().GetPavement(1).GetPedestrianPlace(WALKER, u);
    EXPECT_FLOAT_EQ(u, 3000.0f);

    // Without a link the walker stops at the end of the path and fades over a second.
    m_Manager.Clear();
    sayCarpet* open = m_Manager.BuildSite(&m_Carpet, TwoNodes(false));
    open->AddWalker(&open->GetNode(0), WALKER);
    ASSERT_EQ(open->GetWalkerCount(), 1u);
    open->GetWalker(0).m_Distance = open->GetWalker(0).m_Length - 1.0f;
    m_Traffic.GetBank().BeginFrame();
    open->Update(0.25f, &m_Traffic.GetBank());
    EXPECT_EQ(open->GetWalkerCount(), 0u);
    ASSERT_EQ(open->GetLeavingCount(), 1u);
    EXPECT_FLOAT_EQ(open->GetLeavingTimer(0), 0.75f);
    EXPECT_FLOAT_EQ(RegisteredOpacity(WALKER), 0.75f);
    open->Update(0.8f, &m_Traffic.GetBank());
    EXPECT_EQ(open->GetLeavingCount(), 0u);
}

TEST_F(sayCarpetTest, APedestrianEntersAtALinkAndAClearedPavementDropsTheLink)
{
    sayCarpet* site = m_Manager.BuildSite(&m_Carpet, TwoNodes(true));
    ASSERT_EQ(site->GetLinkCount(), 1u);
    const uint32_t before = site->GetWalkerCount();
    // The pavement's carpet pull hands its pedestrian to the site's link node.
    simTrafficCarpetSite* asSite = site;
    const void* node = Segment().GetPavement(1).GetCarpets().begin()->second.m_Node;
    EXPECT_EQ(node, &site->GetNode(1));
    EXPECT_FLOAT_EQ(asSite->GetLinkPosition(node).y, -1000.0f);
    EXPECT_TRUE(asSite->AddWalker(node, WALKER));
    EXPECT_EQ(site->GetWalkerCount(), before + 1);
    int other = 0;
    EXPECT_FALSE(asSite->AddWalker(&other, WALKER)) << "a node of another site";
    // The segment's traffic goes: the site forgets the link, nodes and sides in step.
    m_Traffic.RemoveSegment(s_Road);
    EXPECT_EQ(site->GetLinkCount(), 0u);
    site->RemovePavementLink(nullptr);
    EXPECT_EQ(site->GetLinkCount(), 0u);
    // Clearing the whole traffic tells the sites too: no link outlives its pavement.
    m_Traffic.AddSegment(s_Road);
    sayCarpet* again = m_Manager.BuildSite(&m_Carpet, TwoNodes(true));
    ASSERT_EQ(again->GetLinkCount(), 1u);
    m_Traffic.Clear();
    EXPECT_EQ(again->GetLinkCount(), 0u);
}

TEST_F(sayCarpetTest, OnlyCloseCamerasKeepSitesAndTheNeighbourCameraHoldsTheScenesStill)
{
    static sayCarpetNetwork s_Network;
    s_Network = SevenNodes();
    sayGetCarpetHooks().m_GetWalkNetwork = [](const void*, sayCarpetNetwork& out) {
        out = s_Network;
        return true;
    };
    struct Case
    {
        E_GCM_CameraParam m_Type;
        bool m_Close;
    };
    for (const Case& c :
         {Case{GCM_CAMERA_STREET, true}, Case{GCM_CAMERA_NEIGHBOUR, true}, Case{GCM_CAMERA_GAME, false},
          Case{GCM_CAMERA_MAPPY, false}, Case{GCM_CAMERA_FIRST_PERSON, true}, Case{GCM_CAMERA_SEVEN_DOLLAR, false},
          Case{GCM_CAMERA_POSTAL_CARD, false}, Case{GCM_CAMERA_FREE, true}, Case{GCM_CAMERA_THIRD_PERSON, true},
          Case{GCM_CAMERA_HIGH_GAME, false}, Case{GCM_CAMERA_UP, true}, Case{GCM_CAMERA_FPS, true}})
    {
        EXPECT_EQ(sayCarpetManager::IsCloseUp(c.m_Type), c.m_Close) << c.m_Type;
        SetCamera(GCM_CAMERA_STREET);
        s_Visible = {&m_Carpet};
        m_Manager.Refresh();
        ASSERT_EQ(m_Manager.GetSiteCount(), 1u);
        sayCarpet& site = m_Manager.GetSite(0);
        // A refresh with the carpet still in view keeps its site.
        m_Manager.Refresh();
        EXPECT_EQ(&m_Manager.GetSite(0), &site);
        SetCamera(c.m_Type);
        ASSERT_GT(site.GetWalkerCount(), 0u);
        const float before = site.GetWalker(0).m_Distance;
        m_Manager.Update(0.1f);
        if (c.m_Close)
        {
            EXPECT_GT(site.GetWalker(0).m_Distance, before) << "walkers move, camera " << c.m_Type;
        }
        else
        {
            EXPECT_FLOAT_EQ(site.GetWalker(0).m_Distance, before) << "nothing moves, camera " << c.m_Type;
        }
        m_Manager.Refresh();
        EXPECT_EQ(m_Manager.GetSiteCount(), c.m_Close ? 1u : 0u) << c.m_Type;
        EXPECT_EQ(Segment().GetPavement(1).GetCarpets().size(), c.m_Close ? 1u : 0u) << c.m_Type;
        // A carpet leaving the view takes its site.
        s_Visible.clear();
        m_Manager.Refresh();
        EXPECT_EQ(m_Manager.GetSiteCount(), 0u);
    }
    // Switching to the up camera while the list says otherwise asks for a refresh at the next update.
    m_Camera.SetCurrentCameraType(GCM_CAMERA_UP);
    SetCamera(GCM_CAMERA_STREET);
    m_Manager.OnViewChanged();
    EXPECT_TRUE(m_Manager.IsRefreshPending());
    m_Manager.Update(0.1f);
    EXPECT_FALSE(m_Manager.IsRefreshPending());
    SetCamera(GCM_CAMERA_UP);
    m_Manager.OnViewChanged();
    EXPECT_FALSE(m_Manager.IsRefreshPending());
}

TEST_F(sayCarpetTest, ObjectsWithinReachBelongToTheirNodes)
{
    sgNode bench("Bench_01");
    bench.SetLocalPosition(4000.0f, -2650.0f, 100.0f);
    sgNode far("Bench_02");
    far.SetLocalPosition(4000.0f, -2800.0f, 0.0f);
    sayCarpetNetwork network = SevenNodes();
    network.m_Objects = {&bench, &far, nullptr};
    sayCarpet* site = m_Manager.BuildSite(&m_Carpet, network);
    ASSERT_NE(site, nullptr);
    // The bench lies 180 from node 1 in three dimensions; the other one 300.
    ASSERT_EQ(site->GetNode(1).m_Objects.size(), 1u);
    EXPECT_EQ(site->GetNode(1).m_Objects[0], &bench);
    for (uint32_t i = 0; i < site->GetNodeCount(); ++i)
        EXPECT_TRUE(i == 1 || site->GetNode(i).m_Objects.empty()) << i;
}

TEST_F(sayCarpetTest, CarpetIniGivesTheTypesAndTheWalkerRatio)
{
    sayCarpetManager sample;
    ASSERT_TRUE(sample.Load(qkString((std::string(VH_DATA_DIR) + "/Saynete/").c_str())));
    EXPECT_EQ(sample.GetTypeCount(), 2u);
    EXPECT_FLOAT_EQ(sample.GetWalkerRatio(), 0.5f);
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("sayCarpetTest"));
    const std::string path = folder.Path().string() + "/Carpet.ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[TYPE]\nType = Bench\n[Bench]\nSaynete0 = ../outside\n[WALKER]\nRatio = 0.25\n", file);
    std::fclose(file);
    sayCarpetManager own;
    ASSERT_TRUE(own.Load(qkString((folder.Path().string() + "/").c_str())));
    EXPECT_FLOAT_EQ(own.GetWalkerRatio(), 0.25f);
    ASSERT_EQ(own.GetTypeCount(), 1u);
    EXPECT_TRUE(own.GetType(0).m_Descriptions.empty()) << "a name with a folder part is refused";
    sayCarpetManager none;
    EXPECT_FALSE(none.Load(qkString((folder.Path().string() + "/missing/").c_str())));
    EXPECT_EQ(none.GetTypeCount(), 0u);
    EXPECT_FLOAT_EQ(none.GetWalkerRatio(), 0.5f);
}
