// Tests of the road manager's frame: the colour view's timer and station probe, the address marker by culture,
// the all-dirty rebuild after a load, the state work of a step against frames of different lengths, and the
// citizens' traffic at the end of every frame.
#include "genModuleEvent.h"
#include "srdRoadManager.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "entTestSupport.h"
#include "genModuleChrono.h"
#include "scaCarpetHooks.h"
#include "secGraphEngine.h"
#include "sgActor.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simTrafficManager.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadGround.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A road manager over flat ground in a world of entities, with a station prototype.
class srdRoadManagerFrameTest : public entWorldTest
{
protected:
    srdRoadManagerFrameTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 0.0f; })
    {
        m_Parameters.m_TaxiStationDistance = 10000.0f;
    }

    entBase* Station(float x, float y)
    {
        Prototype("temple")->m_IsStationTaxi = true;
        return Make(entCLASS_BUILDING, "temple", 0, x, y);
    }
    uint32_t MarkedSegments() const
    {
        uint32_t marked = 0;
        for (const srdMeshSegment* segment : m_Roads.GetSegments())
            marked += segment->GetLineMark(0, 1) != 0;
        return marked;
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    cSimParameters m_Parameters;
    srdRoadManager m_Roads;
};

TEST_F(srdRoadManagerFrameTest, WithoutAStationTheColourTimerCyclesAtTwoSecondsWithoutProbing)
{
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
    static int s_Picks = 0;
    s_Picks = 0;
    // The input bindings know the mouse: at (0, 0) until it moves.
    genModuleEvent events(nullptr);
    srdGetRoadHooks().m_PickScreenPoint = [](int32_t, int32_t, P3f& out) {
        ++s_Picks;
        out = P3f(5000.0f, 0.0f, 0.0f);
        return true;
    };
    m_Roads.m_bColourProbe = 1;
    m_Roads.SetRoadColorMode(1);
    m_Roads.UpdateColourView(0.0f);
    EXPECT_EQ(m_Roads.m_nColourMode, 1);
    EXPECT_FLOAT_EQ(m_Roads.m_fColourTimer, 2.0f);
    const float steps[] = {1.5f, 1.0f, 2.5f};
    const float timers[] = {0.5f, 2.0f, 2.0f};
    for (int i = 0; i < 3; ++i)
    {
        m_Roads.UpdateColourView(steps[i]);
        EXPECT_FLOAT_EQ(m_Roads.m_fColourTimer, timers[i]) << i;
    }
    EXPECT_EQ(s_Picks, 0);
    // No view: the timer stands.
    m_Roads.SetRoadColorMode(-1);
    m_Roads.UpdateColourView(0.0f);
    m_Roads.UpdateColourView(5.0f);
    EXPECT_FLOAT_EQ(m_Roads.m_fColourTimer, 2.0f);
}

TEST_F(srdRoadManagerFrameTest, AStationProbesNoRoadFartherThan10000FromTheMouse)
{
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
    entBase* station = Station(3000.0f, 500.0f);
    m_Roads.SelectEntity(station);
    static P3f s_Ground;
    // The input bindings know the mouse: at (0, 0) until it moves.
    genModuleEvent events(nullptr);
    srdGetRoadHooks().m_PickScreenPoint = [](int32_t, int32_t, P3f& out) {
        out = s_Ground;
        return true;
    };
    m_Roads.m_bColourProbe = 1;
    m_Roads.SetRoadColorMode(0);
    m_Roads.UpdateColourView(0.0f);
    EXPECT_FLOAT_EQ(m_Roads.m_fColourTimer, 0.5f);
    const struct
    {
        P3f ground;
        uint32_t marked;
    } cases[] = {{P3f(5000.0f, 30000.0f, 0.0f), 0}, {P3f(5000.0f, -12000.0f, 0.0f), 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.marked);
        s_Ground = c.ground;
        m_Roads.UpdateColourView(1.0f);
        EXPECT_FLOAT_EQ(m_Roads.m_fColourTimer, 0.5f);
        EXPECT_EQ(MarkedSegments() > 0 ? 1u : 0u, c.marked);
    }
    m_Roads.ClearSegmentColours();
    EXPECT_EQ(MarkedSegments(), 0u);
    m_Roads.SelectEntity(nullptr);
}

TEST_F(srdRoadManagerFrameTest, TheSelectedEntityShowsTheMarkerOfItsCultureAndANeutralOneWithout)
{
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
    entBase* house = Make(entCLASS_BUILDING, "house", 0, 3000.0f, 800.0f);
    entRoadLink link;
    link.SetSegment(m_Roads.GetSegments()[0]);
    link.SetAccessPoint(P3f(3000.0f, 0.0f, 0.0f));
    house->SetRoadLink(link);
    static int32_t s_Culture = -1;
    srdGetRoadHooks().m_GetEntityCulture = [](const entBase*) { return s_Culture; };
    m_Roads.SelectEntity(house);
    const struct
    {
        int32_t culture;
        int32_t marker;
    } cases[] = {{-1, 6}, {2, 2}, {9, 6}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.culture);
        s_Culture = c.culture;
        EXPECT_EQ(m_Roads.PlaceAddressMarker(), c.marker);
        for (int32_t i = 0; i < srdRoadManager::ADDRESS_MARKERS; ++i)
            EXPECT_FLOAT_EQ(m_Roads.GetAddressMarker(i).z, i == c.marker ? 100.0f : -10000.0f) << i;
        EXPECT_FLOAT_EQ(m_Roads.GetAddressMarker(c.marker).x, 3000.0f);
    }
    // A decoration linked to the same road shows no marker.
    entBase* decor = Make(entCLASS_DECOR, "fountain", 0, 3000.0f, 800.0f);
    decor->SetRoadLink(link);
    m_Roads.SelectEntity(decor);
    s_Culture = 2;
    EXPECT_EQ(m_Roads.PlaceAddressMarker(), -1);
    for (int32_t i = 0; i < srdRoadManager::ADDRESS_MARKERS; ++i)
        EXPECT_FLOAT_EQ(m_Roads.GetAddressMarker(i).z, -10000.0f) << i;
    m_Roads.SelectEntity(nullptr);
    EXPECT_EQ(m_Roads.PlaceAddressMarker(), -1);
}

// The seven markers are actors of the sector graph, built at the first frame that has the graph, from the files
// the data folder holds; each stands at its marker's place.
TEST_F(srdRoadManagerFrameTest, TheMarkersAreActorsOfTheSectorGraphStandingAtTheirPlaces)
{
    EXPECT_EQ(m_Roads.PlaceAddressMarker(), -1);
    EXPECT_EQ(m_Roads.GetAddressMarkerActor(0), nullptr) << "no sector graph yet";
    cVirtualTable::Destroy();
    cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Game_data/Debug").c_str()));
    secGraphEngine* sectors = secGraphEngine::Create();
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
    entBase* house = Make(entCLASS_BUILDING, "house", 0, 3000.0f, 800.0f);
    entRoadLink link;
    link.SetSegment(m_Roads.GetSegments()[0]);
    link.SetAccessPoint(P3f(3000.0f, 0.0f, 0.0f));
    house->SetRoadLink(link);
    srdGetRoadHooks().m_GetEntityCulture = [](const entBase*) { return 4; };
    m_Roads.SelectEntity(house);
    EXPECT_EQ(m_Roads.PlaceAddressMarker(), 4);
    EXPECT_EQ(sectors->GetGraph()->GetNbSons(), uint32_t(srdRoadManager::ADDRESS_MARKERS));
    for (int32_t i = 0; i < srdRoadManager::ADDRESS_MARKERS; ++i)
    {
        const sgActor* actor = m_Roads.GetAddressMarkerActor(i);
        ASSERT_NE(actor, nullptr) << i;
        EXPECT_EQ(actor->GetLocalPosition(), m_Roads.GetAddressMarker(i)) << i;
    }
    EXPECT_STREQ(m_Roads.GetAddressMarkerActor(4)->GetName().c_str(), "AddressMarkerFringe#");
    EXPECT_FLOAT_EQ(m_Roads.GetAddressMarkerActor(4)->GetLocalPosition().z, 100.0f);
    m_Roads.SelectEntity(nullptr);
    m_Roads.PlaceAddressMarker();
    EXPECT_FLOAT_EQ(m_Roads.GetAddressMarkerActor(4)->GetLocalPosition().z, -10000.0f) << "hidden below the ground";
    m_Roads.DestroyAddressMarkerActors();
    EXPECT_EQ(sectors->GetGraph()->GetNbSons(), 0u);
    secGraphEngine::Destroy();
    cVirtualTable::Destroy();
}

TEST_F(srdRoadManagerFrameTest, TheAllDirtyFlagRebuildsEverySegmentsTrafficOnceAndAStepLeavesAFrameNothing)
{
    m_Roads.LateIgnite();
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(10000, -8000, 0), P3f(10000, 8000, 0)}, false, false, false);
    ASSERT_GE(m_Roads.GetSegments().size(), 3u);
    static std::vector<srdMeshSegment*> s_Rebuilt;
    s_Rebuilt.clear();
    srdGetRoadHooks().m_RebuildTrafficData = [](srdMeshSegment* segment) { s_Rebuilt.push_back(segment); };
    // The edits left every segment dirty: one pass rebuilds each once.
    m_Roads.StepNetwork();
    EXPECT_EQ(s_Rebuilt.size(), m_Roads.GetSegments().size());
    s_Rebuilt.clear();
    m_Roads.StepNetwork();
    EXPECT_TRUE(s_Rebuilt.empty());
    // As after a load: every segment again, once.
    s_Rebuilt.clear();
    m_Roads.m_bAllDirty = 1;
    m_Roads.StepNetwork();
    EXPECT_EQ(s_Rebuilt.size(), m_Roads.GetSegments().size());
    EXPECT_EQ(m_Roads.m_bAllDirty, 0);
}

// The heights of every profile point and crossroads of the network, in list order.
std::vector<float> Heights(const srdRoadManager& roads)
{
    std::vector<float> out;
    for (const srdMeshSegment* segment : roads.GetSegments())
    {
        for (const srdProfilePoint& p : segment->GetProfile())
            out.push_back(p.height);
        out.push_back(segment->GetTrimStart());
        out.push_back(segment->GetTrimEnd());
    }
    return out;
}

TEST_F(srdRoadManagerFrameTest, FramesOfDifferentLengthsOverTheSameStepsGiveTheSameHeights)
{
    // Two steps within one long frame, or one step in each of two short frames: the state work of an edit is
    // done by the step that follows it, before the next step reads the roads.
    m_Roads.LateIgnite();
    ASSERT_NE(m_Roads.GetRoadDraw(), nullptr);
    std::vector<float> results[2];
    for (int run = 0; run < 2; ++run)
    {
        m_Roads.Clear();
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
        m_Roads.StepNetwork();
        if (run == 1)
            m_Roads.Process();
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(10000, -8000, 0), P3f(10000, 8000, 0)}, false, false, false);
        m_Roads.StepNetwork();
        m_Roads.Process();
        results[run] = Heights(m_Roads);
        for (int32_t c = 0; c < m_Roads.GetRoadDraw()->GetCellCount(); ++c)
            EXPECT_EQ(m_Roads.GetRoadDraw()->GetCell(c)->m_bDirty, 0) << c;
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FALSE(results[0].empty());
}

} // namespace

namespace {

// The road manager reaches the terrain's pick and the entities' cultures itself, keeping a test's own entries.
TEST(srdRoadManagerLinks, TheGroundPickAndTheCulturesAreFilledAtIgniteAndEmptiedAtShutdown)
{
    vhKeptHooks kept;
    srdRoadHooks& hooks = srdGetRoadHooks();
    hooks.m_PickScreenPoint = nullptr;
    hooks.m_GetEntityCulture = [](const entBase*) { return 4; };
    {
        srdRoadManager roads;
        ASSERT_TRUE(roads.Ignite(""));
        ASSERT_TRUE(hooks.m_PickScreenPoint.IsFilled());
        P3f point(1.0f, 2.0f, 3.0f);
        EXPECT_FALSE(hooks.m_PickScreenPoint(10, 10, point)) << "no terrain";
        EXPECT_EQ(hooks.m_GetEntityCulture(nullptr), 4) << "the test's own";
        hooks.m_GetEntityCulture = nullptr;
        roads.Shutdown();
        EXPECT_FALSE(hooks.m_PickScreenPoint.IsFilled());
        ASSERT_TRUE(roads.Ignite(""));
        ASSERT_TRUE(hooks.m_GetEntityCulture.IsFilled());
        EXPECT_EQ(hooks.m_GetEntityCulture(nullptr), -1);
        roads.Shutdown();
        EXPECT_FALSE(hooks.m_GetEntityCulture.IsFilled());
    }
}

// A rebuild of the roads asks the terrain shader module to refresh its patches under the crossroads.
TEST(srdRoadManagerLinks, TheTerrainPatchesUnderTheRoadsAreAskedForAndRefreshed)
{
    vhKeptHooks kept;
    srdRoadHooks& hooks = srdGetRoadHooks();
    hooks.m_RequestPatchRefresh = nullptr;
    hooks.m_RefreshPendingPatches = nullptr;
    tcTerrainController terrain;
    terrain.Ignite("");
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    ASSERT_NE(shader, nullptr);
    srdRoadManager roads;
    ASSERT_TRUE(roads.Ignite(""));
    hooks.m_RequestPatchRefresh();
    EXPECT_TRUE(shader->IsRefreshPending());
    hooks.m_RefreshPendingPatches();
    EXPECT_FALSE(shader->IsRefreshPending());
    roads.Shutdown();
    EXPECT_FALSE(hooks.m_RequestPatchRefresh.IsFilled());
    EXPECT_FALSE(hooks.m_RefreshPendingPatches.IsFilled());
    terrain.Shutdown();
}

// What a step leaves of the roads and the ground: every profile height and trim, every point's height and
// values, and every raw height of the terrain.
struct StepState
{
    std::vector<float> m_Heights;
    std::vector<float> m_Values;
    std::vector<uint16_t> m_Raw;
    // The citizens' road-related frame steps run so far, and the road frames processed before this step.
    int32_t m_CitizenSteps = 0;
    int32_t m_FramesBefore = 0;
    bool operator==(const StepState&) const = default;
};

// Frames of the given length over steps of 25 ms (a fast game): each frame runs the steps that fall due in it
// (their commands, then the roads' state work through the city's step entry) and then the roads' Process. The
// commands lay a crossing in a hollow at step 4 and a road into it at step 5; a 33 ms frame holds both steps, a
// 16 ms one processes a frame between them. The state after every one of 8 steps is kept.
std::vector<StepState> RunSteps(int32_t frameMs)
{
    tcTerrainController terrain;
    terrain.Ignite("");
    tcMapDimensions d = terrain.GetDimensions();
    d.m_CellsX = d.m_CellsY = 64;
    d.m_CellSize = 800.0f;
    terrain.SetMapDimensions(d);
    terrain.GetHeightField()->Reset(64, 64, 5000.0f);
    // A hollow where the crossing will lie: its crossroads cut the ground around them down to their surface.
    terrain.GetHeightField()->GetHeights().At(30, 30) = 4600;
    std::vector<StepState> states;
    static int32_t s_CitizenSteps = 0;
    s_CitizenSteps = 0;
    srdGetRoadHooks().m_CitizenRoadStep = [] { ++s_CitizenSteps; };
    {
        srdRoadManager roads;
        roads.Ignite("");
        roads.LateIgnite();
        auto commands = [&](int32_t step) {
            if (step == 4)
            {
                roads.AddStraightRoad(PosingRoadPiece{P3f(8000, 24000, 0), P3f(40000, 24000, 0)}, false, false, false);
                roads.AddStraightRoad(PosingRoadPiece{P3f(24000, 8000, 0), P3f(24000, 40000, 0)}, false, false, false);
            }
            if (step == 5)
                roads.AddStraightRoad(PosingRoadPiece{P3f(12000, 12000, 0), P3f(24000, 24000, 0)}, false, false, false);
        };
        int32_t step = 0;
        int32_t frames = 0;
        for (int32_t time = 0; step < 8; time += frameMs, ++frames)
        {
            for (; step < 8 && step * 25 <= time; ++step)
            {
                commands(step);
                simGetCityHooks().m_StepRoads();
                StepState state;
                for (const srdMeshSegment* segment : roads.GetSegments())
                {
                    for (const srdProfilePoint& p : segment->GetProfile())
                        state.m_Heights.push_back(p.height);
                    state.m_Heights.push_back(segment->GetTrimStart());
                    state.m_Heights.push_back(segment->GetTrimEnd());
                }
                for (const srdRoadMeshPoint* point : roads.GetPoints())
                {
                    state.m_Heights.push_back(point->GetPosition().z);
                    for (int32_t kind = 0; kind < 5; ++kind)
                        for (int32_t culture = 0; culture < 6; ++culture)
                            state.m_Values.push_back(point->GetValue(culture, kind));
                }
                const qmArray2<uint16_t>& raw = terrain.GetHeightField()->GetHeights();
                state.m_Raw.assign(raw.GetData(), raw.GetData() + size_t(raw.GetWidth()) * raw.GetHeight());
                state.m_CitizenSteps = s_CitizenSteps;
                state.m_FramesBefore = frames;
                states.push_back(std::move(state));
            }
            roads.Process();
        }
        roads.Shutdown();
    }
    terrain.Shutdown();
    return states;
}

TEST(srdRoadManagerSteps, FramesOf16And33MillisecondsOverTheSameStepsGiveEqualHeightsAndValues)
{
    vhKeptHooks kept;
    const std::vector<StepState> short16 = RunSteps(16);
    const std::vector<StepState> long33 = RunSteps(33);
    ASSERT_EQ(short16.size(), 8u);
    ASSERT_EQ(long33.size(), 8u);
    for (size_t step = 0; step < 8; ++step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(short16[step].m_Heights, long33[step].m_Heights);
        EXPECT_EQ(short16[step].m_Values, long33[step].m_Values);
        EXPECT_EQ(short16[step].m_Raw, long33[step].m_Raw);
    }
    // The crossing's step lowered the ground under it, before the next step laid the road into it.
    EXPECT_NE(short16[3].m_Raw, short16[4].m_Raw);
    // The citizens' road-related frame step (their cosmetic traffic) ran once at the end of every road frame and
    // never in a step.
    for (size_t step = 0; step < 8; ++step)
    {
        EXPECT_EQ(short16[step].m_CitizenSteps, short16[step].m_FramesBefore) << step;
        EXPECT_EQ(long33[step].m_CitizenSteps, long33[step].m_FramesBefore) << step;
    }
    EXPECT_GT(short16[7].m_FramesBefore, long33[7].m_FramesBefore);
    EXPECT_FALSE(short16[5].m_Heights.empty());
}

// The road frame ends with the citizens' traffic: one traffic tick per Process of a running game, none in the
// simulation step's road work and none while paused; the entry is the road manager's from Ignite to Shutdown.
TEST(srdRoadManagerLinks, EachRoadFrameOfARunningGameTicksTheCitizensTrafficOnce)
{
    vhKeptHooks kept;
    srdGetRoadHooks().m_CitizenRoadStep = nullptr;
    genModuleChrono clock(nullptr);
    clock.SetSpeed(1, true); // as the game's start does: the clock starts paused
    simCitoyenManager citizens;
    cVirtualTable* table = cVirtualTable::Create();
    table->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
    ASSERT_TRUE(citizens.Init());
    cVirtualTable::Destroy();
    const simTrafficManager* traffic = citizens.GetTrafficManager();
    ASSERT_NE(traffic, nullptr);
    const int64_t start = traffic->GetTicks();
    {
        srdRoadManager roads;
        ASSERT_TRUE(roads.Ignite(""));
        EXPECT_TRUE(srdGetRoadHooks().m_CitizenRoadStep.IsFilled());
        roads.AddStraightRoad(PosingRoadPiece{P3f(8000, 8000, 0), P3f(30000, 8000, 0)}, false, false, false);
        clock.Advance(40);
        roads.Process();
        EXPECT_EQ(traffic->GetTicks() - start, 1);
        simGetCityHooks().m_StepRoads();
        EXPECT_EQ(traffic->GetTicks() - start, 1) << "the step does not move the traffic";
        roads.Process();
        EXPECT_EQ(traffic->GetTicks() - start, 2);
        clock.SetPaused(true);
        clock.Advance(40);
        roads.Process();
        EXPECT_EQ(traffic->GetTicks() - start, 2) << "paused, the city's pause step moves it";
        roads.Shutdown();
        EXPECT_FALSE(srdGetRoadHooks().m_CitizenRoadStep.IsFilled());
    }
}

TEST(srdRoadManagerLinks, TheRoadsLieOnTheTerrainsHeightFieldFromTheLateStartUntilShutdown)
{
    vhKeptHooks kept;
    ASSERT_EQ(srdRoadGround::Get(), nullptr);
    tcTerrainController terrain;
    terrain.Ignite("");
    tcMapDimensions d = terrain.GetDimensions();
    d.m_CellsX = d.m_CellsY = 64;
    d.m_CellSize = 800.0f;
    terrain.SetMapDimensions(d);
    terrain.GetHeightField()->Reset(64, 64, 5000.0f);
    {
        srdRoadManager roads;
        ASSERT_TRUE(roads.Ignite(""));
        EXPECT_EQ(srdRoadGround::Get(), nullptr) << "published at the late start only";
        ASSERT_TRUE(roads.LateIgnite());
        const srdRoadGround* ground = srdRoadGround::Get();
        ASSERT_NE(ground, nullptr);
        EXPECT_FLOAT_EQ(ground->GetHeight(20000.0f, 20000.0f), terrain.GetHeight(20000.0f, 20000.0f));
        EXPECT_EQ(ground->GetSamplesX(), 64);
        EXPECT_EQ(ground->GetRawHeight(3, 4), terrain.GetHeightField()->GetHeights().At(3, 4));
        // Outside the field nothing is read or written.
        EXPECT_EQ(ground->GetRawHeight(-1, 70), 0);
        // A road laid follows the terrain: its ends stand on the ground, lifted by the point lift.
        roads.AddStraightRoad(PosingRoadPiece{P3f(8000, 8000, 0), P3f(30000, 8000, 0)}, false, false, false);
        ASSERT_FALSE(roads.GetSegments().empty());
        const float lifted = terrain.GetHeight(8000.0f, 8000.0f) + roads.GetParameters().m_PointLift;
        EXPECT_GT(lifted, 1000.0f);
        EXPECT_NEAR(roads.GetSegments()[0]->GetStart()->GetPosition().z, lifted, 1.0f);
        for (const srdProfilePoint& p : roads.GetSegments()[0]->GetProfile())
            EXPECT_NEAR(p.height, terrain.GetHeight(8000.0f, 8000.0f) + roads.GetParameters().m_PointLift, 1.0f);
        roads.Shutdown();
        EXPECT_EQ(srdRoadGround::Get(), nullptr);
    }
    {
        // A ground published before (a test's) is kept, and stays published after the shutdown.
        srdTestGround own{65, 800.0f, 1.0f, [](float, float) { return 7.0f; }};
        srdRoadManager roads;
        ASSERT_TRUE(roads.Ignite(""));
        ASSERT_TRUE(roads.LateIgnite());
        EXPECT_EQ(srdRoadGround::Get(), &own);
        roads.Shutdown();
        EXPECT_EQ(srdRoadGround::Get(), &own);
    }
    terrain.Shutdown();
}

} // namespace
