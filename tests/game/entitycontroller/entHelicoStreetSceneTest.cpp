// Tests of the helicopters' street scenes through the entries the entity controller fills: the police, SWAT and
// firemen scenes become kept requests of the street scene manager, stopping one removes it, and without a manager
// no scene plays.
#include "entHelicoHooks.h"
#include "entTourismLink.h"
#include "genCameraModule.h"
#include "qkRandom.h"
#include "sayBuildingManager.h"
#include "sayStreetHooks.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A house beside a road from (0, 0) to (length, 0) at distance t along it, 500 to its side.
struct SceneHouse
{
    float m_T = 3000.0f;
    float m_Length = 10000.0f;
    sayHousingState m_State;
    entBase* Entity() { return reinterpret_cast<entBase*>(this); }
    static const SceneHouse* Of(const entBase* e) { return reinterpret_cast<const SceneHouse*>(e); }
};

class entHelicoStreetSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("helico-scenes"));
        sayStreetHooks& h = sayGetStreetHooks();
        h.m_GetPosition = [](const entBase* e, float* p) {
            p[0] = SceneHouse::Of(e)->m_T;
            p[1] = 500.0f;
            p[2] = 0.0f;
            return true;
        };
        h.m_GetRoad = [](const entBase* e, sayStreetRoad& road) {
            road.m_B[0] = SceneHouse::Of(e)->m_Length;
            road.m_Length = SceneHouse::Of(e)->m_Length;
            road.m_Pavement = true;
            return true;
        };
        h.m_GetHousing = [](const entBase* e, sayHousingState& state) {
            state = SceneHouse::Of(e)->m_State;
            return state.m_Culture >= 0;
        };
        // Empty entries: the filling takes them.
        entHelicoHooks& helicopters = entGetHelicoHooks();
        helicopters.m_CanPlayStreetScene = nullptr;
        helicopters.m_StartPoliceScene = nullptr;
        helicopters.m_StartNamedScene = nullptr;
        helicopters.m_StopStreetScene = nullptr;
        entTourismLink::Fill();
        m_House.m_State.m_Culture = 1;
        m_House.m_State.m_Enemy = 2;
    }
    void TearDown() override { entTourismLink::Empty(); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Folder.Path() / name, std::ios::binary) << text;
    }
    // The street scenes: a firemen scene and the conflict scenes of cultures 1 and 2 at levels 11 and 13.
    void LoadScenes(sayBuildingManager& manager)
    {
        Write("c.cho", "[A]\nActor = 0\nType = cds\nAnimName = WALK_NEU\nStartTime = 0\nEndTime = 1\n");
        const std::string play = "[CHOREGRAPHY]\nChoregraphy = c\n[CONDITION]\n";
        Write("street_Pompier.say", "[CASTING]\nActor0 = bobo_man\n" + play);
        // The actors' words give the two cultures of a conflict scene.
        const std::string fighters = "[CASTING]\nActor0 = preppy\nActor1 = preppy\nActor2 = allam_man\n";
        Write("fight.say", fighters + play + "ConflictLevel = 11\n");
        Write("gunfight.say", fighters + play + "ConflictLevel = 13\n");
        Write("Street.ini", "[STREET]\nSaynete0 = street_Pompier\nSaynete1 = fight\nSaynete2 = gunfight\n");
        manager.SetRandom(m_Random);
        ASSERT_TRUE(manager.Load(qkString((m_Folder.Path().string() + "/").c_str())));
        ASSERT_EQ(manager.GetSceneCount(), 3u);
    }

    // The tables are made before the hooks are kept, so that the fixture's filling goes back when it ends.
    sayStreetHooks& m_StreetHooks = sayGetStreetHooks();
    entHelicoHooks& m_HelicoHooks = entGetHelicoHooks();
    vhKeptHooks m_KeptHooks;
    vhTempFolder m_Folder{};
    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{5};
    SceneHouse m_House;
};

} // namespace

TEST_F(entHelicoStreetSceneTest, TheHelicoptersScenesAreKeptRequestsOfTheStreetManager)
{
    sayBuildingManager manager;
    LoadScenes(manager);
    entHelicoHooks& hooks = entGetHelicoHooks();
    struct Case
    {
        const char* m_What;
        int32_t m_Conflict;
        int32_t m_Kind;  // 0 police, 1 SWAT, 2 firemen
        int32_t m_Scene; // the scene requested, -1 none
    };
    const Case cases[] = {
        {"police at a fight", 1, 0, 1},
        {"police at a gunfight: no police scene", 3, 0, -1},
        {"SWAT at a gunfight", 3, 1, 2},
        {"SWAT at a fight: no SWAT scene", 1, 1, -1},
        {"firemen, whatever the conflict", 0, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        m_House.m_State.m_Conflict = c.m_Conflict;
        ASSERT_TRUE(hooks.m_CanPlayStreetScene(m_House.Entity()));
        const int32_t id = c.m_Kind == 2 ? hooks.m_StartNamedScene(m_House.Entity(), "street_Pompier")
                                         : hooks.m_StartPoliceScene(m_House.Entity(), c.m_Kind == 1);
        if (c.m_Scene < 0)
        {
            EXPECT_EQ(id, -1);
            EXPECT_TRUE(manager.GetRequests().empty());
            continue;
        }
        ASSERT_GE(id, 0);
        ASSERT_EQ(manager.GetRequests().size(), 1u);
        const sayStreetRequest& request = *manager.GetRequests()[0];
        EXPECT_EQ(request.m_Id, id);
        EXPECT_EQ(request.m_Entity, m_House.Entity());
        EXPECT_EQ(request.m_Scene, &manager.GetScene(uint32_t(c.m_Scene)));
        EXPECT_TRUE(request.m_Keep) << "the scene plays again while the helicopter stays";
        hooks.m_StopStreetScene(id);
        EXPECT_TRUE(manager.GetRequests().empty());
    }
    EXPECT_EQ(hooks.m_StartNamedScene(m_House.Entity(), "street_Unknown"), -1);
    hooks.m_StopStreetScene(12345); // an id the manager never gave changes nothing
    EXPECT_TRUE(manager.GetRequests().empty());
}

TEST_F(entHelicoStreetSceneTest, NoSceneAtTheRoadsEndsAndNoneWithoutAManager)
{
    {
        sayBuildingManager manager;
        LoadScenes(manager);
        m_House.m_T = 1500.0f;
        EXPECT_FALSE(entGetHelicoHooks().m_CanPlayStreetScene(m_House.Entity())) << "within 2000 of the road's end";
        m_House.m_T = 3000.0f;
        EXPECT_TRUE(entGetHelicoHooks().m_CanPlayStreetScene(m_House.Entity()));
    }
    EXPECT_FALSE(entGetHelicoHooks().m_CanPlayStreetScene(m_House.Entity()));
    EXPECT_EQ(entGetHelicoHooks().m_StartNamedScene(m_House.Entity(), "street_Pompier"), -1);
    EXPECT_EQ(entGetHelicoHooks().m_StartPoliceScene(m_House.Entity(), false), -1);
    entGetHelicoHooks().m_StopStreetScene(0);
}
