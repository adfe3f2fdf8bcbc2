// Tests of the street scenes: Street.ini and the sample scenes, the spot rules along a road, the visibility by
// camera, the requests, the three searches and the controller's managers.
#include "sayBuildingManager.h"

#include "coDebugMenu.h"
#include "genCameraModule.h"
#include "genScriptCurrentEntity.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sayCarpetManager.h"
#include "sayCastActor.h"
#include "sayCastingManager.h"
#include "sayCommonManager.h"
#include "saySaynete.h"
#include "saySayneteController.h"
#include "sayStreetHooks.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "simCitizenHooks.h"
#include "simTourismHooks.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficRoadSegment.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>

namespace {

// A building beside a road from (0, 0) to (length, 0) at distance t, 500 to the side.
struct FakeHouse
{
    float m_T = 3000.0f;
    float m_Length = 10000.0f;
    float m_Rise = 0.0f;
    int32_t m_Type = 0;
    bool m_Profile = false;
    bool m_Visible = true;
    bool m_RoofScene = false;
    qkVector<sgNode*> m_RoofDummies;
    sayHousingState m_State;
    // The pointer only serves as an identity: no entBase exists behind it. The hooks turn it back
    // with Of before they read anything, so code under test must reach a building's data through
    // the hooks.
    entBase* Entity() { return reinterpret_cast<entBase*>(this); }
    static FakeHouse* Of(const entBase* e) { return reinterpret_cast<FakeHouse*>(const_cast<entBase*>(e)); }
};

// The hooks are lambdas without captures, so they find the houses through this shared list. It
// outlives each test and holds plain pointers to houses on a test's stack, which is why SetUp
// empties it first.
std::vector<FakeHouse*>& Houses()
{
    static std::vector<FakeHouse*> s_Houses;
    return s_Houses;
}

class sayBuildingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Houses().clear();
        sayStreetHooks& h = sayGetStreetHooks();
        // Houses are appended in list order and hidden ones are left out. That order is what the
        // manager sees, so tests steer it by the order in which they fill the list.
        h.m_GetVisibleBuildings = [](qkVector<entBase*>& out) {
            for (FakeHouse* house : Houses())
                if (house->m_Visible)
                    out.push_back(house->Entity());
        };
        h.m_GetPosition = [](const entBase* e, float* p) {
            const FakeHouse* house = FakeHouse::Of(e);
            // Along the (possibly rising) road, 500 to its left.
            const float c = std::cos(std::atan2(house->m_Rise, house->m_Length));
            // For a flat road c is 1 and the house lies at x = t. On a rising road x shrinks by
            // the cosine of the slope and z grows with t, in step with the end point that the road
            // hook gives.
            p[0] = house->m_T * c;
            p[1] = 500.0f;
            p[2] = house->m_T * house->m_Rise / house->m_Length;
            return true;
        };
        h.m_GetRoad = [](const entBase* e, sayStreetRoad& road) {
            const FakeHouse* house = FakeHouse::Of(e);
            const float c = std::cos(std::atan2(house->m_Rise, house->m_Length));
            road.m_B[0] = house->m_Length * c;
            road.m_B[2] = house->m_Rise;
            road.m_Length = house->m_Length;
            road.m_Type = house->m_Type;
            road.m_HeightProfile = house->m_Profile;
            road.m_Pavement = true;
            return true;
        };
        // The expected shifts in the tests come from this width: 600 / 6 = 100 and 600 / 3 = 200.
        h.m_GetRoadWidth = [] { return 600.0f; };
        // A road with a height profile climbs 5 in 100 along its length; a flat one lies at 0.
        h.m_GetRoadHeight = [](const entBase* e, float t) { return FakeHouse::Of(e)->m_Profile ? 0.05f * t : 0.0f; };
        h.m_GetRoofScene = [](const entBase* e, qkVector<sgNode*>& dummies) {
            const FakeHouse* house = FakeHouse::Of(e);
            dummies = house->m_RoofDummies;
            return house->m_RoofScene;
        };
        // The state is filled in either case, but a negative culture makes the hook report that
        // there is no housing.
        h.m_GetHousing = [](const entBase* e, sayHousingState& state) {
            state = FakeHouse::Of(e)->m_State;
            return state.m_Culture >= 0;
        };
        SetCamera(GCM_CAMERA_STREET);
        // The manager gets a random source of its own with a fixed seed, so the choices of scenes
        // repeat from run to run.
        m_Manager.SetRandom(m_Random);
    }
    void SetCamera(E_GCM_CameraParam kind)
    {
        const E_GCM_CameraParam kinds[4] = {GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME, kind};
        m_Camera.SetParamTypes(kinds, 4);
        m_Camera.SetCurrentCameraType(kind);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Folder.Path() / name, std::ios::binary) << text;
    }
    // A scene file of that condition whose actors carry the cultures' words.
    void Scene(const std::string& name, const std::string& actors, const std::string& condition)
    {
        // The condition goes last, so an empty string leaves its section without a key and gives a
        // scene with no condition. Each such scene uses the choreography c, so a c.cho has to be
        // in the folder before the load.
        Write(name + ".say", "[CASTING]\n" + actors + "[CHOREGRAPHY]\nChoregraphy = c\n[CONDITION]\n" + condition);
    }
    // Casts the fixture's manager in the engine with the sample casting file.
    void Cast(sgGraphEngine& engine)
    {
        ASSERT_TRUE(m_Casting.Load(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/_casting.ini").c_str())));
        m_Manager.SetCasting(&m_Casting, &engine);
    }
    // Shows the houses and lets the manager make their spots (the check waits one update for the render).
    void ShowHouses()
    {
        m_Manager.InvalidateVisibility();
        m_Manager.Update(0.1f);
        m_Manager.Update(0.1f);
    }
    // Requests the scene at the house and updates until its spot plays.
    sayBuildingSpot& PlayAt(FakeHouse& house, const char* scene)
    {
        // The house must already have a spot, since FindSpot's result is used without a test: call
        // ShowHouses first. The request is a kept one, and up to 20 updates of 0.25, five seconds
        // in all, let the delay between scenes run out.
        m_Manager.PlayByName(scene, house.Entity(), true, false);
        for (int i = 0; i < 20 && m_Manager.FindSpot(house.Entity())->m_Scene == nullptr; ++i)
            m_Manager.Update(0.25f);
        return *m_Manager.FindSpot(house.Entity());
    }
    bool LoadFolder()
    {
        // Writes a choreography one second long, so scenes end quickly. A test that needs a longer
        // one writes its own c.cho and calls Load itself, because this function would overwrite
        // the file.
        Write("c.cho", "[A]\nActor = 0\nType = cds\nAnimName = WALK_NEU\nStartTime = 0\nEndTime = 1\n");
        return m_Manager.Load(qkString((m_Folder.Path().string() + "/").c_str()));
    }

    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder{};
    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{11};
    sayCastingManager m_Casting;
    // Declared last, so it is destroyed first, while the casting, the random source and the camera
    // above still exist. An engine made inside a test does not outlive it in this way, so such
    // tests call Reset before they end.
    sayBuildingManager m_Manager;
};

} // namespace

TEST_F(sayBuildingManagerTest, TheSampleScenesAndTheControllersManagers)
{
    sgGraphEngine engine;
    saySayneteController controller;
    controller.Init(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/").c_str()));
    ASSERT_EQ(controller.GetManagerCount(), 3u);
    // The carpets' manager, then the buildings' side (roofs, then streets).
    EXPECT_EQ(&controller.GetManager(0), static_cast<saySayneteManager*>(controller.GetCarpetManager()));
    EXPECT_EQ(&controller.GetManager(1), static_cast<saySayneteManager*>(controller.GetRoofManager()));
    EXPECT_EQ(&controller.GetManager(2), static_cast<saySayneteManager*>(controller.GetStreetManager()));
    EXPECT_EQ(controller.GetCarpetManager()->GetTypeCount(), 2u);
    EXPECT_FLOAT_EQ(controller.GetCarpetManager()->GetWalkerRatio(), 0.5f);
    EXPECT_EQ(controller.GetRoofManager()->GetTypeCount(), 1u);
    const sayBuildingManager& street = *controller.GetStreetManager();
    ASSERT_EQ(street.GetSceneCount(), 6u);
    EXPECT_STREQ(street.GetSceneNames()[5].c_str(), "streetGangLord");
    EXPECT_EQ(street.GetDelay(), 2.0f);
    // Scenes 2 to 4 of the sample folder have a different kind of condition each: a need, a
    // conflict and a culture pair.
    EXPECT_EQ(street.GetScene(2).m_ConditionKind, saySayneteDscr::CONDITION_NEED);
    EXPECT_EQ(street.GetScene(2).m_ConditionA, 2);
    EXPECT_EQ(street.GetScene(3).m_ConditionKind, saySayneteDscr::CONDITION_CONFLICT);
    EXPECT_EQ(street.GetScene(4).m_ConditionKind, saySayneteDscr::CONDITION_CULTURE_PAIR);
    // The fixture's own manager exists before the controller makes this one, so Get() gives the
    // one made last.
    EXPECT_EQ(sayBuildingManager::Get(), &street);
}

TEST_F(sayBuildingManagerTest, FolderPartsAreRefusedAndTenThousandKeysRead)
{
    ASSERT_TRUE(m_Folder.Make("street-keys"));
    // Keys 0 and 1 hold folder parts, key 2 names a real scene, and the 9997 that follow name
    // files that do not exist. One scene is left, and it gets index 0: indices count the scenes
    // read, not the keys.
    std::string ini = "[STREET]\nDelay = 0.5\nSaynete0 = ..\\..\\x\nSaynete1 = a/b\nSaynete2 = good\n";
    for (int i = 3; i < 10000; ++i)
        ini += "Saynete" + std::to_string(i) + " = missing" + std::to_string(i) + "\n";
    Write("Street.ini", ini);
    Scene("good", "Actor0 = bobo_man\n", "Besoin = health\n");
    ASSERT_TRUE(LoadFolder());
    ASSERT_EQ(m_Manager.GetSceneCount(), 1u);
    EXPECT_STREQ(m_Manager.GetSceneNames()[0].c_str(), "good");
    EXPECT_EQ(m_Manager.GetDelay(), 0.5f);
    sayBuildingManager empty;
    EXPECT_FALSE(empty.Load(qkString("/nonexistent/")));
    // A folder without the file makes Load fail, and the delay stays at its default of 2 seconds.
    EXPECT_EQ(empty.GetDelay(), 2.0f);
}

TEST_F(sayBuildingManagerTest, ADelayThatIsNoTimeInSecondsKeepsTheDefault)
{
    ASSERT_TRUE(m_Folder.Make("street-delay"));
    const struct
    {
        // 1e40 is beyond the range of a float, so it falls back like inf. Zero is a proper delay
        // and is taken. Text without a number, such as "idle", also reads as 0 and does not bring
        // the default back.
        const char* m_Text;
        float m_Delay;
    } cases[] = {{"nan", 2.0f},  {"inf", 2.0f}, {"-inf", 2.0f}, {"1e40", 2.0f},
                 {"-0.5", 2.0f}, {"0", 0.0f},   {"7.5", 7.5f},  {"idle", 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        Write("Street.ini", std::string("[STREET]\nDelay = ") + c.m_Text + "\n");
        // A new manager for each text, as a delay taken from an earlier row could otherwise pass
        // for the default. The file names no scene, and Load still succeeds.
        sayBuildingManager manager;
        ASSERT_TRUE(manager.Load(qkString((m_Folder.Path().string() + "/").c_str())));
        EXPECT_EQ(manager.GetDelay(), c.m_Delay);
    }
}

TEST_F(sayBuildingManagerTest, SpotsAndScenesNeedRoomAlongTheRoad)
{
    // On a road of 10000 the room runs from 2000 to 8000, both ends included. Type 2 gets nothing
    // even at the middle, and type 3 with a height profile gets a dummy but no scene. The slopes
    // of 1.9 and 3 degrees lie on either side of the limit for a scene.
    const struct
    {
        float m_T;
        float m_Rise;
        int32_t m_Type;
        bool m_Profile;
        bool m_Plays;
        bool m_Dummy;
    } cases[] = {
        {2000.0f, 0.0f, 0, false, true, true},
        {1999.0f, 0.0f, 0, false, false, false},
        {8000.0f, 0.0f, 1, false, true, true},
        {8001.0f, 0.0f, 1, false, false, false},
        {5000.0f, 0.0f, 2, false, false, false},
        {5000.0f, 0.0f, 3, true, false, true},
        // A 3-degree slope: no scene by CanPlayAt, but the spot gets its dummy.
        {5000.0f, 10000.0f * std::tan(3.0f / 57.295776f), 0, false, false, true},
        {5000.0f, 10000.0f * std::tan(1.9f / 57.295776f), 0, false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_T);
        FakeHouse house;
        house.m_T = c.m_T;
        house.m_Rise = c.m_Rise;
        house.m_Type = c.m_Type;
        house.m_Profile = c.m_Profile;
        Houses() = {&house};
        EXPECT_EQ(m_Manager.CanPlayAt(house.Entity()), c.m_Plays);
        m_Manager.CheckVisibility();
        ASSERT_EQ(m_Manager.GetSpots().size(), 1u);
        EXPECT_EQ(m_Manager.GetSpots()[0]->m_HasDummy, c.m_Dummy);
        // Position is checked on flat roads only, where x is simply the distance t. On a slope the
        // house's x is shorter than t.
        if (c.m_Dummy && c.m_Rise == 0.0f)
        {
            // Moved towards the building by (type + 1) w / 6, or w / 3 for type 3.
            const float shift = c.m_Type == 3 ? 200.0f : float(c.m_Type + 1) * 100.0f;
            EXPECT_NEAR(m_Manager.GetSpots()[0]->m_Position[1], shift, 1e-3f);
            EXPECT_NEAR(m_Manager.GetSpots()[0]->m_Position[0], c.m_T, 1e-2f);
            // At the road's height there + 10.
            EXPECT_EQ(m_Manager.GetSpots()[0]->m_Position[2], c.m_Profile ? 0.05f * c.m_T + 10.0f : 10.0f);
        }
        // The manager must drop its spot before the house leaves scope at the end of this pass,
        // since the spot holds the house's address.
        Houses().clear();
        m_Manager.CheckVisibility();
        EXPECT_TRUE(m_Manager.GetSpots().empty());
    }
}

// The plain rule the matching replaces: each spot searches the candidates left and takes the first of its
// building out of them.
static void PlainMatch(const qkVector<entBase*>& spots, qkVector<entBase*> candidates, qkVector<uint8_t>& stays,
                       qkVector<entBase*>& untaken)
{
    // Each candidate can serve one spot only, because it is erased once found. Spots {0, 0, 0}
    // against candidates {0} give stays 1, 0, 0 and nothing untaken. The candidates come in by
    // value so that the caller's list is left whole, and the rest keeps its order.
    stays.clear();
    for (entBase* building : spots)
    {
        auto found = std::find(candidates.begin(), candidates.end(), building);
        stays.push_back(found != candidates.end() ? 1 : 0);
        if (found != candidates.end())
            candidates.erase(found);
    }
    untaken = candidates;
}

TEST(sayBuildingManagerMatchTest, TheMatchingGivesThePlainSearchsAnswers)
{
    // The houses serve only as twelve distinct addresses. MatchCandidates is called without a
    // manager, so no hook or fixture is needed here.
    FakeHouse houses[12];
    auto list = [&](std::initializer_list<int> at) {
        qkVector<entBase*> out;
        for (int i : at)
            out.push_back(houses[i].Entity());
        return out;
    };
    const struct
    {
        qkVector<entBase*> m_Spots;
        qkVector<entBase*> m_Candidates;
    } cases[] = {
        {{}, {}},
        {{}, list({0, 1, 2})},
        {list({0, 1, 2}), {}},
        {list({0, 1, 2}), list({0, 1, 2})},
        {list({0, 1, 2}), list({0, 1, 2, 3, 4})},
        {list({0, 1, 2, 3}), list({0, 2, 3, 5})},
        {list({3, 2, 1, 0}), list({0, 1, 2, 3})},
        {list({0, 1, 1, 2}), list({1, 0, 1, 1, 2, 2})},
        {list({0, 0, 0}), list({0})},
        {list({4, 0, 4}), list({0, 4, 1, 4, 4})},
        // A building comes into view before the others, or leaves from between them.
        {list({1, 2, 3}), list({0, 1, 2, 3})},
        {list({0, 1, 2, 3}), list({0, 2, 3})},
        // A building between that comes again in the common end.
        {list({5, 1, 2}), list({1, 2})},
        {list({1, 2}), list({2, 1, 2})},
    };
    // The same four lists are used for every case, so results left from the case before must be
    // cleared by the matching itself.
    qkVector<uint8_t> stays;
    qkVector<entBase*> untaken;
    qkVector<uint8_t> plainStays;
    qkVector<entBase*> plainUntaken;
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(c);
        sayBuildingManager::MatchCandidates(cases[c].m_Spots, cases[c].m_Candidates, stays, untaken);
        PlainMatch(cases[c].m_Spots, cases[c].m_Candidates, plainStays, plainUntaken);
        EXPECT_EQ(stays, plainStays);
        EXPECT_EQ(untaken, plainUntaken);
    }
    // Lists drawn at random from a few buildings, so that repeats, shared prefixes and reorders all come up.
    std::mt19937 draw(160);
    for (int round = 0; round < 2000; ++round)
    {
        SCOPED_TRACE(round);
        qkVector<entBase*> spots;
        qkVector<entBase*> candidates;
        // A shared start of up to five buildings, a random middle on each side and a shared end of
        // up to five. The same building may be drawn in several of these parts, which makes
        // repeats common.
        const int common = int(draw() % 6);
        for (int i = 0; i < common; ++i)
        {
            entBase* building = houses[draw() % 12].Entity();
            spots.push_back(building);
            candidates.push_back(building);
        }
        // Now and then more between the common start and end than are searched plainly.
        const uint32_t between = round % 4 == 0 ? 40 : 8;
        // The draw stands in the loop's first clause, so it is made once and fixes the number of
        // passes. Every fourth round allows up to 39 buildings here, the others up to 7.
        for (uint32_t i = draw() % between; i > 0; --i)
            spots.push_back(houses[draw() % 12].Entity());
        for (uint32_t i = draw() % between; i > 0; --i)
            candidates.push_back(houses[draw() % 12].Entity());
        for (uint32_t i = draw() % 6; i > 0; --i)
        {
            entBase* building = houses[draw() % 12].Entity();
            spots.push_back(building);
            candidates.push_back(building);
        }
        sayBuildingManager::MatchCandidates(spots, candidates, stays, untaken);
        PlainMatch(spots, candidates, plainStays, plainUntaken);
        ASSERT_EQ(stays, plainStays);
        ASSERT_EQ(untaken, plainUntaken);
    }
}

TEST_F(sayBuildingManagerTest, EachVisibilityCheckKeepsTheSpotsInThePlainSearchsOrder)
{
    FakeHouse houses[10];
    for (int i = 0; i < 10; ++i)
    {
        // Distances from 2000 to 6500 give every house room along its road.
        houses[i].m_T = 2000.0f + 500.0f * float(i);
        Houses().push_back(&houses[i]);
    }
    // Each step sets which houses are seen and in what order the buildings' list holds them.
    const std::vector<std::vector<int>> steps = {
        {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 3, 4, 5, 6}, {6, 5, 4, 3, 1, 0}, {2, 7, 8, 0}, {}, {9, 8, 1},
    };
    // A model of the manager's list, carried from step to step: spots that stay keep their order,
    // new ones follow in the order seen. After the reversed fourth step the list is still 0, 1, 3,
    // 4, 5, 6; the fifth, {2, 7, 8, 0}, leaves 0, 2, 7, 8.
    qkVector<entBase*> expected;
    for (size_t s = 0; s < steps.size(); ++s)
    {
        SCOPED_TRACE(s);
        Houses().clear();
        qkVector<entBase*> candidates;
        for (int i : steps[s])
        {
            Houses().push_back(&houses[i]);
            candidates.push_back(houses[i].Entity());
        }
        // The spots that stay must be the same records, not new ones.
        std::vector<const sayBuildingSpot*> before;
        // Taken before the check, to compare addresses afterwards. A spot carries its playing
        // scene, so making a new record for a building that stays in view would lose that scene.
        for (const auto& spot : m_Manager.GetSpots())
            before.push_back(spot.get());
        m_Manager.CheckVisibility();
        qkVector<uint8_t> plainStays;
        qkVector<entBase*> plainUntaken;
        PlainMatch(expected, candidates, plainStays, plainUntaken);
        qkVector<entBase*> next;
        std::vector<const sayBuildingSpot*> kept;
        for (size_t i = 0; i < expected.size(); ++i)
            if (plainStays[i] != 0)
            {
                next.push_back(expected[i]);
                kept.push_back(before[i]);
            }
        next.insert(next.end(), plainUntaken.begin(), plainUntaken.end());
        expected = next;
        // A fatal check, because the loops below index the spots up to these sizes.
        ASSERT_EQ(m_Manager.GetSpots().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(m_Manager.GetSpots()[i]->m_Building, expected[i]) << i;
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(m_Manager.GetSpots()[i].get(), kept[i]) << i;
    }
}

TEST_F(sayBuildingManagerTest, FarBuildingsGetNoSpotUnderTheFreeCamera)
{
    simTrafficManager::ResetSettings();
    FakeHouse near;
    FakeHouse far;
    far.m_T = 9000.0f;
    far.m_Length = 40000.0f;
    Houses() = {&near, &far};
    m_Camera.SetCurrentCameraPosition(P3f(3000.0f, -9000.0f, 5000.0f));
    // The target does not count, only the eye.
    m_Camera.SetCurrentCameraTarget(P3f(9000.0f, 500.0f, 0.0f));
    far.m_T = 20000.0f;
    // The eye is about 10700 from the near house and about 20100 from the far one, so the free
    // camera's limit must lie between the two. The far house stands at the middle of a road of
    // 40000, so a lack of room cannot be what removes it.
    SetCamera(GCM_CAMERA_FREE);
    m_Manager.CheckVisibility();
    ASSERT_EQ(m_Manager.GetSpots().size(), 1u);
    EXPECT_EQ(m_Manager.GetSpots()[0]->m_Building, near.Entity());
    // The street camera has no such limit: the same eye and the same houses now give two spots.
    SetCamera(GCM_CAMERA_STREET);
    m_Manager.CheckVisibility();
    EXPECT_EQ(m_Manager.GetSpots().size(), 2u);
    // The game camera and the neighbour view show no scenes.
    SetCamera(GCM_CAMERA_GAME);
    m_Manager.CheckVisibility();
    EXPECT_TRUE(m_Manager.GetSpots().empty());
}

TEST_F(sayBuildingManagerTest, RequestsReplaceEachOtherAndTheConflictSearchTriesTheGivenOrderFirst)
{
    ASSERT_TRUE(m_Folder.Make("street-requests"));
    Write("Street.ini", "[STREET]\nSaynete0 = a\nSaynete1 = b\nSaynete2 = c21\nSaynete3 = c12\n");
    Scene("a", "Actor0 = bobo_man\n", "Besoin = health\n");
    Scene("b", "Actor0 = suit_woman\nActor1 = allam_man\n", "");
    Scene("c21", "Actor0 = allam_man\nActor1 = allam_man\nActor2 = preppy\n", "ConflictLevel = 12\n");
    Scene("c12", "Actor0 = preppy\nActor1 = preppy\nActor2 = allam_man\n", "ConflictLevel = 11\n");
    ASSERT_TRUE(LoadFolder());
    ASSERT_EQ(m_Manager.GetSceneCount(), 4u);
    FakeHouse house;
    // "A" finds the scene named "a", so case does not matter in a scene's name.
    EXPECT_EQ(m_Manager.PlayByName("A", house.Entity(), true, false), 0);
    EXPECT_EQ(m_Manager.PlayByName("b", house.Entity(), false, false), 1);
    // Both requests were for the same house, so the second took the place of the first. The 1
    // returned for it is the number that RemoveRequest takes further down.
    ASSERT_EQ(m_Manager.GetRequests().size(), 1u);
    EXPECT_EQ(m_Manager.GetRequests()[0]->m_Scene, &m_Manager.GetScene(1));
    // An unknown or an empty name gives -1.
    EXPECT_EQ(m_Manager.PlayByName("nothing", house.Entity(), true, false), -1);
    EXPECT_EQ(m_Manager.PlayByName("", house.Entity(), true, false), -1);
    m_Manager.RemoveRequest(1, false);
    EXPECT_TRUE(m_Manager.GetRequests().empty());
    // The gang lords ask through the tourism hooks while the manager lives.
    simGetTourismHooks().m_PlayStreetScene(house.Entity(), "b", true);
    ASSERT_EQ(m_Manager.GetRequests().size(), 1u);
    EXPECT_TRUE(m_Manager.GetRequests()[0]->m_Keep);
    EXPECT_TRUE(simGetTourismHooks().m_CanPlayStreetScene(house.Entity()));
    m_Manager.RemoveRequest(m_Manager.GetRequests()[0]->m_Id, false);

    // Level 12 exists only as (2, 1); level 11 as (1, 2).
    EXPECT_EQ(m_Manager.FindConflictSaynete(1, 2, 12), &m_Manager.GetScene(2));
    // Swapping the cultures changes only which order is tried first. Level 12 has a scene in one
    // order alone, so both calls end at the same one, and level 13 has none in either order.
    EXPECT_EQ(m_Manager.FindConflictSaynete(2, 1, 12), &m_Manager.GetScene(2));
    EXPECT_EQ(m_Manager.FindConflictSaynete(1, 2, 11), &m_Manager.GetScene(3));
    EXPECT_EQ(m_Manager.FindConflictSaynete(1, 2, 13), nullptr);
    EXPECT_EQ(m_Manager.FindPairSaynete(2, 0), &m_Manager.GetScene(1));
    // This call and the next differ only in the second argument; with false the need scene is not
    // given.
    EXPECT_EQ(m_Manager.FindNeedSaynete(1, true, 5, false), &m_Manager.GetScene(0));
    EXPECT_EQ(m_Manager.FindNeedSaynete(1, false, 5, false), nullptr);

    // A housing in conflict with its enemy culture gets the conflict scene, the enemy's culture first.
    house.m_State.m_Culture = 2;
    house.m_State.m_Conflict = 12;
    house.m_State.m_Enemy = 1;
    // A spot made by hand, with nothing but its building set, is enough for the choice. No
    // visibility check is needed for it.
    sayBuildingSpot spot;
    spot.m_Building = house.Entity();
    // Stands in for the simulation's random source during the choice. Its state must still be the
    // seed 5 afterwards: choosing a scene may not draw from it, or what is on screen would alter
    // the simulation. The earlier source is put back because this one is local.
    qkRandom simulation(5);
    qkRandom* before = qkSetCurrentRandom(&simulation);
    EXPECT_EQ(m_Manager.ChooseStreetSaynete(spot), &m_Manager.GetScene(2));
    qkSetCurrentRandom(before);
    EXPECT_EQ(simulation.GetState(), 5u);
    // A request wins over every choice; a building on fire chooses nothing.
    m_Manager.PlayByName("a", house.Entity(), true, false);
    EXPECT_EQ(m_Manager.ChooseStreetSaynete(spot), &m_Manager.GetScene(0));
    m_Manager.RemoveRequest(m_Manager.GetRequests()[0]->m_Id, false);
    // The request was removed first, so that the null below comes from the fire and not from a mix
    // of the two rules.
    house.m_State.m_OnFire = true;
    EXPECT_EQ(m_Manager.ChooseStreetSaynete(spot), nullptr);
}

TEST_F(sayBuildingManagerTest, AKeptRequestReplaysAndAnUnkeptOneGoesWhenItsSceneEnds)
{
    ASSERT_TRUE(m_Folder.Make("street-play"));
    Write("Street.ini", "[STREET]\nDelay = 1\nSaynete0 = a\n");
    Scene("a", "Actor0 = bobo_man\n", "Besoin = health\n");
    ASSERT_TRUE(LoadFolder());
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/_casting.ini").c_str())));
    m_Manager.SetCasting(&casting, &engine);
    FakeHouse kept;
    FakeHouse once;
    once.m_T = 6000.0f;
    Houses() = {&kept, &once};
    m_Manager.InvalidateVisibility();
    m_Manager.Update(0.1f);
    EXPECT_TRUE(m_Manager.GetSpots().empty()) << "the check waits one update for the render's marks";
    m_Manager.Update(0.1f);
    ASSERT_EQ(m_Manager.GetSpots().size(), 2u);
    // The third argument is the keep flag: true for this house, false for the other. After the run
    // only this house's request may be left.
    m_Manager.PlayByName("a", kept.Entity(), true, false);
    m_Manager.PlayByName("a", once.Entity(), false, false);
    int32_t starts = 0;
    for (int i = 0; i < 100; ++i)
    {
        // Counts the changes from idle to playing across one update. In 100 updates of 0.25, 25
        // seconds, a scene of one second with a delay of one second has time for far more than the
        // three starts asked for.
        const bool idle = m_Manager.FindSpot(kept.Entity())->m_Scene == nullptr;
        m_Manager.Update(0.25f);
        starts += idle && m_Manager.FindSpot(kept.Entity())->m_Scene != nullptr ? 1 : 0;
    }
    EXPECT_GE(starts, 3) << "the kept request plays again after each end";
    ASSERT_EQ(m_Manager.GetRequests().size(), 1u);
    EXPECT_EQ(m_Manager.GetRequests()[0]->m_Entity, kept.Entity());
    // Under the game camera nothing is updated.
    SetCamera(GCM_CAMERA_GAME);
    // Even a step of five seconds, longer than the scene, must leave the number of scenes as it
    // was under this camera.
    const uint32_t running = m_Manager.GetSayneteCount();
    m_Manager.Update(5.0f);
    EXPECT_EQ(m_Manager.GetSayneteCount(), running);
    // The engine and the casting are local and go before the fixture's manager, so the scenes made
    // from them have to end here.
    m_Manager.Reset();
    EXPECT_EQ(m_Manager.GetSayneteCount(), 0u);
}

TEST_F(sayBuildingManagerTest, APlayingSceneHoldsASpotOnThePavementOfItsSideThatFollowsItsBehaviour)
{
    ASSERT_TRUE(m_Folder.Make("street-spot"));
    Write("Street.ini", "[STREET]\nDelay = 1\nSaynete0 = a\n");
    Scene("a", "Actor0 = bobo_man\n", "Besoin = health\n");
    // Thirty seconds, so that the scene is still playing through all the checks on its spot.
    // LoadFolder would put the one-second version back, hence the direct Load.
    Write("c.cho", "[A]\nActor = 0\nType = cds\nAnimName = WALK_NEU\nStartTime = 0\nEndTime = 30\n");
    ASSERT_TRUE(m_Manager.Load(qkString((m_Folder.Path().string() + "/").c_str())));
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/_casting.ini").c_str())));
    m_Manager.SetCasting(&casting, &engine);
    // The road of the fake houses, with its traffic; every door opens on it.
    static vhTrafficNetwork* s_Net = nullptr;
    vhTrafficNetwork net;
    // The hooks below cannot capture the local network, so they reach it through this static
    // pointer.
    s_Net = &net;
    vhTrafficNetwork::DeadEnd(net, 10000.0f);
    simTrafficManager traffic;
    traffic.AddSegment(&net.m_Roads[0]);
    // The road's address is passed off as a segment and is only compared, never read as one. This
    // hook and the next must use the same address, as the second turns it back into the road's
    // traffic record.
    simGetCitizenHooks().m_GetDoor = [](const entBase*, float& x, float& y, srdMeshSegment*& segment) {
        x = y = 0.0f;
        segment = reinterpret_cast<srdMeshSegment*>(&s_Net->m_Roads[0]);
        return true;
    };
    simGetTrafficHooks().m_GetSegmentTraffic = [](srdMeshSegment* segment) {
        return segment == reinterpret_cast<srdMeshSegment*>(&s_Net->m_Roads[0]) ? s_Net->m_Roads[0].m_pTraffic
                                                                                : nullptr;
    };
    // Read only after AddSegment, with the road already in the traffic.
    simTrafficRoadSegment& record = *net.m_Roads[0].m_pTraffic;
    FakeHouse house;
    Houses() = {&house};
    m_Manager.InvalidateVisibility();
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    m_Manager.PlayByName("a", house.Entity(), true, false);
    for (int i = 0; i < 20 && m_Manager.FindSpot(house.Entity())->m_Scene == nullptr; ++i)
        m_Manager.Update(0.25f);
    sayBuildingSpot& spot = *m_Manager.FindSpot(house.Entity());
    ASSERT_NE(spot.m_Scene, nullptr);
    // The dummy lies 100 to the houses' side (y > 0): the pavement of side 0.
    ASSERT_EQ(record.GetPavement(0).GetSayneteSpots().size(), 1u);
    EXPECT_TRUE(record.GetPavement(1).GetSayneteSpots().empty());
    simTrafficSayneteSpot* placed = record.GetPavement(0).GetSayneteSpots().begin()->second;
    EXPECT_EQ(placed, spot.m_PavementSpot);
    // The manager signs as the owner of the spot. That is how a pavement that is cleared can reach
    // it, and why its own pointer becomes null further down.
    EXPECT_EQ(placed->m_Owner, static_cast<simTrafficSpotOwner*>(&m_Manager));
    ASSERT_NE(placed->m_Actors, nullptr);
    EXPECT_EQ(placed->m_Actors->size(), spot.m_Scene->GetActorCount());
    EXPECT_FLOAT_EQ(placed->m_Placed.x, 3000.0f);
    EXPECT_FLOAT_EQ(placed->m_Placed.y, 100.0f);
    // Kept as the base for the later check: the behaviour's first coordinate is added along the
    // pavement to where the spot began, while the second is taken as the sideways offset.
    const float u = placed->m_U;
    // The spot takes the scene's behaviour, distance and position at the next update.
    spot.m_Scene->SetBehavior(simTrafficSayneteSpot::REPELS);
    spot.m_Scene->SetBehaviorDist(900.0f);
    spot.m_Scene->SetBehaviorPos(100.0f, 50.0f);
    m_Manager.Update(0.1f);
    // The spot is changed in place. A new record at each update would leave the address noted
    // above out of date.
    ASSERT_EQ(spot.m_PavementSpot, placed);
    EXPECT_EQ(placed->m_Kind, simTrafficSayneteSpot::REPELS);
    EXPECT_FLOAT_EQ(placed->m_Radius, 900.0f);
    EXPECT_FLOAT_EQ(placed->m_U, u + 100.0f);
    EXPECT_FLOAT_EQ(placed->m_OffsetV, 50.0f);
    // A pavement that goes asks the scene for its spot; the scene plays on.
    record.GetPavement(0).Clear();
    EXPECT_TRUE(record.GetPavement(0).GetSayneteSpots().empty());
    // The spot belongs to the pavement, so the manager must forget the pointer as soon as the
    // pavement drops it, although its scene goes on.
    EXPECT_EQ(spot.m_PavementSpot, nullptr);
    EXPECT_NE(spot.m_Scene, nullptr);
    // A scene that stops takes its spot with it.
    m_Manager.StopAt(house.Entity());
    m_Manager.PlayByName("a", house.Entity(), true, false);
    for (int i = 0; i < 20 && m_Manager.FindSpot(house.Entity())->m_Scene == nullptr; ++i)
        m_Manager.Update(0.25f);
    // Stopped and played again, the scene puts one new spot on the pavement that was cleared
    // before.
    ASSERT_EQ(record.GetPavement(0).GetSayneteSpots().size(), 1u);
    m_Manager.Reset();
    EXPECT_TRUE(record.GetPavement(0).GetSayneteSpots().empty());
    // Clearing the whole traffic takes the spot of a playing scene too.
    m_Manager.InvalidateVisibility();
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    m_Manager.PlayByName("a", house.Entity(), true, false);
    for (int i = 0; i < 20 && m_Manager.FindSpot(house.Entity())->m_Scene == nullptr; ++i)
        m_Manager.Update(0.25f);
    // Fatal, because the null expected after the traffic is cleared would prove nothing if no spot
    // had been placed.
    ASSERT_NE(m_Manager.FindSpot(house.Entity())->m_PavementSpot, nullptr);
    traffic.Clear();
    EXPECT_EQ(m_Manager.FindSpot(house.Entity())->m_PavementSpot, nullptr);
    // The scenes go before the engine and the casting they were cast in.
    m_Manager.Reset();
}

TEST_F(sayBuildingManagerTest, ThePlaySketchGroupPlaysTheChosenSceneKeptAtTheSelectedBuilding)
{
    coDebugMenu menu(nullptr, nullptr);
    ASSERT_TRUE(m_Folder.Make("street-sketch"));
    Write("Street.ini", "[STREET]\nSaynete0 = a\nSaynete1 = unreadable\nSaynete2 = b\n");
    Scene("a", "Actor0 = bobo_man\n", "Besoin = health\n");
    Scene("b", "Actor0 = suit_woman\nActor1 = allam_man\n", "");
    // The menu exists before the scenes are loaded, and its count is read first, so this is the
    // command number of the first choice that the load adds.
    const uint32_t first = coDEBUG_FIRST_TOGGLE_ID + menu.GetToggleCount();
    ASSERT_TRUE(LoadFolder());
    // One choice per scene read: the unreadable one has none.
    ASSERT_EQ(menu.GetToggleCount(), 2u);
    static FakeHouse* s_Selected = nullptr;
    FakeHouse house;
    sayGetStreetHooks().m_GetSelectedBuilding = [] { return s_Selected != nullptr ? s_Selected->Entity() : nullptr; };
    // Without a selected building the choice plays nothing.
    EXPECT_TRUE(menu.OnCommand(first + 1));
    EXPECT_TRUE(m_Manager.GetRequests().empty());
    s_Selected = &house;
    // Choices count the scenes that could be read, like the manager's indices. Scene b is
    // therefore choice 1 and scene 1, although its key is Saynete2.
    const struct
    {
        uint32_t m_Choice;
        uint32_t m_Scene;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Choice);
        EXPECT_TRUE(menu.OnCommand(first + c.m_Choice));
        // The request replaces the earlier one and is kept.
        ASSERT_EQ(m_Manager.GetRequests().size(), 1u);
        EXPECT_EQ(m_Manager.GetRequests()[0]->m_Entity, house.Entity());
        EXPECT_EQ(m_Manager.GetRequests()[0]->m_Scene, &m_Manager.GetScene(c.m_Scene));
        EXPECT_TRUE(m_Manager.GetRequests()[0]->m_Keep);
    }
    // The static pointer outlives the house, so it is cleared before the house goes.
    s_Selected = nullptr;
}

TEST_F(sayBuildingManagerTest, TheStreetDummyHangsUnderTheSceneRootFacingTheBuildingAndCarriesTheScene)
{
    ASSERT_TRUE(m_Folder.Make("street-dummy"));
    Write("Street.ini", "[STREET]\nDelay = 1\nSaynete0 = street\nSaynete1 = side\n");
    Scene("street", "Actor0 = bobo_man\n", "Besoin = health\n");
    Write("side.say", "[SIDE]\nRoadSide = 1\n[CASTING]\nActor0 = bobo_man\n[CHOREGRAPHY]\nChoregraphy = c\n");
    Write("c.cho", "[A]\nActor = 0\nType = cds\nAnimName = WALK_NEU\nStartTime = 0\nEndTime = 30\n");
    ASSERT_TRUE(m_Manager.Load(qkString((m_Folder.Path().string() + "/").c_str())));
    sgGraphEngine engine;
    Cast(engine);
    FakeHouse house;
    Houses() = {&house};
    ShowHouses();
    sayBuildingSpot* spot = m_Manager.FindSpot(house.Entity());
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(spot->m_Dummy, nullptr);
    EXPECT_STREQ(spot->m_Dummy->GetName().c_str(), "DUM_SAY_STREET");
    EXPECT_EQ(spot->m_Dummy->GetFather(), engine.GetRoot());
    // x towards the building (the road runs along x, the house lies at y = 500), z up, at the spot.
    const qmMatrix world = spot->m_Dummy->GetWorldMatrix();
    // Four rows: the dummy's x, y and z axes in world terms, then its position. Its x axis is
    // world +y, its y axis is world -x, and it stands at t = 3000, shifted by 600 / 6 = 100 and
    // raised by 10.
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3000, 100, 10, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(world.GetElements()[i], expected[i], 1e-4f) << i;
    // The spot keeps a copy of the matrix beside the node, and the two have to agree.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(spot->m_DummyMatrix.GetElements()[i], expected[i], 1e-4f) << i;
    // A scene that keeps to the road side moves a sixth of the road's width (600) towards the building.
    const struct
    {
        const char* m_Scene;
        float m_Offset;
    } cases[] = {{"street", 0.0f}, {"side", 100.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Scene);
        // PlayAt stops updating as soon as the spot has a scene, so one still playing from the row
        // before would be returned in place of the new one.
        m_Manager.StopAt(house.Entity());
        sayBuildingSpot& playing = PlayAt(house, c.m_Scene);
        ASSERT_NE(playing.m_Scene, nullptr);
        EXPECT_EQ(playing.m_Scene->GetRootNode()->GetFather(), playing.m_Dummy);
        const P3f at = playing.m_Scene->GetRootNode()->GetWorldPosition();
        EXPECT_NEAR(at.x, 3000.0f, 1e-3f);
        EXPECT_NEAR(at.y, 100.0f + c.m_Offset, 1e-3f);
    }
    // The building goes: its spot, its dummy and its scene go with it.
    m_Manager.OnEntityRemoved(house.Entity(), true);
    // Removal works without a visibility check, although the house is still in the list that the
    // hook returns.
    EXPECT_EQ(m_Manager.FindSpot(house.Entity()), nullptr);
    EXPECT_EQ(m_Manager.GetSayneteCount(), 0u);
    // Searching from the root shows that the dummy has left the graph, and not just that the spot
    // has forgotten it.
    EXPECT_EQ(engine.GetRoot()->FindNode("DUM_SAY_STREET"), nullptr);
    m_Manager.Reset();
}

TEST_F(sayBuildingManagerTest, OnARoadWithAHeightProfileTheActorsWalkAtTheRoadsHeightPlusTen)
{
    ASSERT_TRUE(m_Folder.Make("street-height"));
    Write("Street.ini", "[STREET]\nDelay = 1\nSaynete0 = a\n");
    Scene("a", "Actor0 = bobo_man\n", "Besoin = health\n");
    // The actor walks 1000 along the dummy's y axis, which runs against the road's direction.
    Write("c.cho", "[A]\nActor = 0\nType = translation\nStartTime = 0\nEndTime = 10\nStartPos = 0 0 0\n"
                   "EndPos = 0 1000 0\n");
    ASSERT_TRUE(m_Manager.Load(qkString((m_Folder.Path().string() + "/").c_str())));
    sgGraphEngine engine;
    Cast(engine);
    const struct
    {
        bool m_Profile;
        float m_DummyZ;
    } cases[] = {{true, 0.05f * 5000.0f + 10.0f}, {false, 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Profile);
        FakeHouse house;
        house.m_T = 5000.0f;
        // Type 3 without a profile as well, so that the two rows differ in nothing but the road's
        // height.
        house.m_Type = 3;
        house.m_Profile = c.m_Profile;
        Houses() = {&house};
        ShowHouses();
        sayBuildingSpot& spot = PlayAt(house, "a");
        ASSERT_NE(spot.m_Scene, nullptr);
        EXPECT_EQ(spot.m_FollowsRoadHeight, c.m_Profile);
        // At t = 5000 the road is 0.05 * 5000 = 250 high, so the dummy lies at 260. Under x = 4000
        // it is 200 high, which is 60 below the dummy. On the flat road the answer is -10, the
        // road itself.
        EXPECT_FLOAT_EQ(spot.m_Position[2], c.m_DummyZ);
        // The height service: the road's height under a point, relative to the dummy's.
        EXPECT_NEAR(spot.GetRelativeHeight(4000.0f, 123.0f), c.m_Profile ? 200.0f - 260.0f : -10.0f, 1e-3f);
        // Four of the walk's ten seconds, about 400 units. The dummy's y axis is world -x, so x
        // falls from 5000, and at x = 4600 the actor should stand at 230 + 10 = 240.
        for (int i = 0; i < 8; ++i)
        {
            m_Manager.Update(0.5f);
            const P3f actor = spot.m_Scene->GetActor(0).m_Node->GetWorldPosition();
            SCOPED_TRACE(actor.x);
            EXPECT_LT(actor.x, 5000.0f);
            // Raised to the road with a profile; on the flat road the scene's ground is the dummy's.
            EXPECT_NEAR(actor.z, c.m_Profile ? 0.05f * actor.x + 10.0f : 10.0f, 1e-2f);
        }
        // The next row makes a new house, so the spot of this one is dropped while its address is
        // still good.
        Houses().clear();
        m_Manager.CheckVisibility();
    }
    m_Manager.Reset();
}

TEST_F(sayBuildingManagerTest, EachSpotStartsRoofScenesOnItsBuildingsFreeRoofDummiesAndReleasesThem)
{
    const qkString saynetes((std::string(VH_DATA_DIR) + "/Saynete/").c_str());
    sgGraphEngine engine;
    Cast(engine);
    sayCommonManager roof;
    // The roof manager is set up apart from the controller: its folder and types first, then the
    // casting, then it is handed to the street manager.
    roof.SetFolder(saynetes);
    ASSERT_TRUE(roof.LoadTypes(saynetes + "Roof.ini"));
    roof.SetCasting(&m_Casting, &engine);
    m_Manager.SetRoofManager(&roof);
    // The house's graph: two roof dummies and a node that is none.
    sgNode* graph = qkNEW(sgNode::s_MemCategory, sgNode, "house");
    graph->SetFather(engine.GetRoot());
    sgNode* dummies[] = {qkNEW(sgNode::s_MemCategory, sgNode, "DUM_SAY_Roof01"),
                         qkNEW(sgNode::s_MemCategory, sgNode, "DUM_SAY_Roof02")};
    for (sgNode* dummy : dummies)
        dummy->SetFather(graph);
    FakeHouse house;
    house.m_RoofDummies = {dummies[0], dummies[1]};
    FakeHouse other;
    other.m_T = 6000.0f;
    Houses() = {&house, &other};
    ShowHouses();
    // Each spot registers a site, even the second house, which has no roof dummies.
    ASSERT_EQ(roof.GetSiteCount(), 2u);
    EXPECT_EQ(roof.GetSayneteCount(), 0u) << "no roof scene without the building's roof-scene flag";
    house.m_RoofScene = true;
    entBase* kept = genScriptCurrentEntity::Get();
    // Two dummies, so the count goes 1, 2 and then stays at 2. The updates of 0.01 are short
    // enough that no running scene should end in between.
    const struct
    {
        uint32_t m_Running;
    } steps[] = {{1}, {2}, {2}};
    for (const auto& step : steps)
    {
        m_Manager.Update(0.01f);
        // One more on a free dummy each update, none on an occupied one.
        EXPECT_EQ(roof.GetSayneteCount(), step.m_Running);
    }
    // One son each shows that the two scenes hang under different dummies and were not both put
    // under the first.
    EXPECT_EQ(dummies[0]->GetNbSons(), 1u);
    EXPECT_EQ(dummies[1]->GetNbSons(), 1u);
    EXPECT_EQ(genScriptCurrentEntity::Get(), kept) << "the formulas' entity is put back";
    // The building leaves the view: its site and its roof scenes go, the other spot's site stays.
    house.m_Visible = false;
    m_Manager.CheckVisibility();
    EXPECT_EQ(roof.GetSayneteCount(), 0u);
    EXPECT_EQ(roof.GetSiteCount(), 1u);
    EXPECT_EQ(dummies[0]->GetNbSons(), 0u);
    m_Manager.Reset();
    EXPECT_EQ(roof.GetSiteCount(), 0u);
    // Deleted last, once no roof scene hangs under its dummies any more.
    qkDELETE(graph);
}

TEST_F(sayBuildingManagerTest, TheControllerHandsEveryRunningActorToTheBankAndDrawsItsSpotsOnlyInDebug)
{
    qgEngineDx draws;
    sgGraphEngine engine;
    saySayneteController controller;
    controller.Init(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/").c_str()));
    sayCommonManager& roof = *controller.GetRoofManager();
    ASSERT_GE(roof.GetTypeCount(), 1u);
    const saySayneteDscr& description = *roof.GetType(0).m_Descriptions[0];
    // Two scenes from one description, so the collection has to go through all of a manager's
    // scenes. The first one's actors come first in the bank, which the index 0 below relies on.
    saySaynete* first = roof.CreateSaynete(description, nullptr);
    saySaynete* second = roof.CreateSaynete(description, nullptr);
    ASSERT_GE(first->GetActorCount(), 1u);
    simTrafficGfxBank bank;
    for (int round = 0; round < 2; ++round)
    {
        // Emptied before each render: the count does not grow.
        controller.CollectActors(bank);
        ASSERT_EQ(bank.GetSceneActorCount(), first->GetActorCount() + second->GetActorCount());
    }
    EXPECT_EQ(bank.GetSceneActor(0).m_Node, first->GetActor(0).m_Node);
    // Only an actor that has faded in is drawn.
    first->GetActor(0).m_Weight = 1.0f;
    controller.CollectActors(bank);
    bank.Render(0, 0);
    // Other actors may be in the bank too. With only one of them at weight 1, exactly one mesh may
    // appear, and its name must be that actor's.
    int32_t meshes = 0;
    for (const qgDrawRecord& record : draws.GetDrawList())
        if (record.m_Kind == qgDrawRecord::Kind_Mesh)
        {
            ++meshes;
            EXPECT_STREQ(record.m_Text.c_str(), first->GetActor(0).m_Node->GetName().c_str());
        }
    EXPECT_EQ(meshes, 1);

    // The street spots are drawn while the saynete debug display is on.
    sayBuildingManager& street = *controller.GetStreetManager();
    // The controller's street manager is a different one from the fixture's, so it needs the
    // random source as well. The hooks and the camera set in SetUp are shared and serve both.
    street.SetRandom(m_Random);
    FakeHouse house;
    Houses() = {&house};
    street.CheckVisibility();
    ASSERT_EQ(street.GetSpots().size(), 1u);
    const struct
    {
        bool m_On;
        bool m_Draws;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        // The list is emptied before each pass, so what it holds afterwards comes from this
        // DebugDraw alone.
        draws.ClearDrawList();
        saySayneteController::SetDebugDisplay(c.m_On);
        controller.DebugDraw();
        EXPECT_EQ(!draws.GetDrawList().empty(), c.m_Draws) << c.m_On;
    }
    // The switch is static and would stay on for later tests.
    saySayneteController::SetDebugDisplay(false);
    controller.Reset();
}
