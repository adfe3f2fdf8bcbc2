// uniTestWorld: a small world for the unit controller's tests: entities, roads, carpets, the placement object and
// the unit controller over the null device, with a camera that looks straight down.
#pragma once

#include "cVirtualTable.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entTestGround.h"
#include "entTestSupport.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "scaCarpetDesc.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "srdRoadManager.h"
#include "uniSelectionModule.h"
#include "uniUnitController.h"
#include "uniUnitHooks.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "wdControllerBase.h"
#include "wdGameModeHooks.h"

#include <memory>
#include <string>
#include <vector>

// What the interface was asked, as the hooks of the test give it.
struct uniSeen
{
    // The records are static because the hooks that fill them are lambdas without captures. They
    // outlive each test, so SetUp has to reset every one of them.
    static inline std::vector<std::string> s_Messages;
    static inline std::vector<std::string> s_Decorations;
    // The node that the scene pick answers whatever the ray is; null stands for no hit.
    static inline sgNode* s_SceneHit = nullptr;
    static inline bool s_Demolition = false;
    static inline bool s_FreePlay = false;
    static inline int s_GameState = 13;
    static inline bool s_Colouring[2] = {false, false};
    // Counts the calls of m_ShowSelection whatever entity they pass, a null one included.
    static inline int s_PanelsShown = 0;
};

// The world fakes the parts around the unit controller through hooks and keeps the roads, carpets
// and controller real. SetUp resets uniSeen, creates the engine, fills the hooks and then starts
// the carpets and the units; TearDown undoes this with the units first. Tests place things with
// Building, Road and Carpet and reach the module under test through m_Selection.
class uniTestWorld : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        uniSeen::s_Messages.clear();
        uniSeen::s_Decorations.clear();
        uniSeen::s_SceneHit = nullptr;
        uniSeen::s_Demolition = false;
        uniSeen::s_FreePlay = false;
        uniSeen::s_GameState = 13;
        uniSeen::s_Colouring[0] = uniSeen::s_Colouring[1] = false;
        uniSeen::s_PanelsShown = 0;
        m_Engine = qgEngineDx::Create();
        cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Fonte").c_str()));
        entPosingHooks& posing = entGetPosingHooks();
        // The camera looks straight down: a screen pixel is 100 world units.
        posing.m_PickScreenPoint = [](int32_t x, int32_t y, P3f& out) {
            // Pixel (50, 50) becomes (5000, 5000, 0). A negative coordinate still writes the point
            // but returns false, which is how a test points at no ground.
            out = P3f(float(x) * 100.0f, float(y) * 100.0f, 0.0f);
            return x >= 0 && y >= 0;
        };
        // Stores the key and not a translated text, so tests compare with names such as
        // WID_BUILDING_IN_FIRE.
        posing.m_ShowConstructionText = [](const char* key) { uniSeen::s_Messages.push_back(key); };
        posing.m_GetText = [](const char*) { return u"Cost"; };
        wdGetGameModeHooks().m_GetGameState = [] { return uniSeen::s_GameState; };
        uniUnitHooks& units = uniGetUnitHooks();
        units.m_PickSceneNode = [](const P3f&, const P3f&) { return uniSeen::s_SceneHit; };
        units.m_IsDemolitionMode = [] { return uniSeen::s_Demolition; };
        units.m_IsFreePlay = [] { return uniSeen::s_FreePlay; };
        // The mask keeps any index within the two slots of the array.
        units.m_GetBuildingColouringEnable = [](int32_t index) { return uniSeen::s_Colouring[index & 1]; };
        units.m_SetBuildingColouringEnable = [](int32_t index, bool on) { uniSeen::s_Colouring[index & 1] = on; };
        units.m_ShowSelection = [](entBase*) { ++uniSeen::s_PanelsShown; };
        units.m_SetActiveDecorationSet = [](const char* name) { uniSeen::s_Decorations.push_back(name); };
        // Player 0 gets 0xFF111111, player 1 0xFF222222 and so on. Up to player 14 the product
        // stays within the lower three bytes and leaves the alpha alone.
        units.m_GetPlayerColour = [](int32_t player) { return 0xFF000000u | uint32_t(player + 1) * 0x111111u; };
        m_Posing = std::make_unique<entPosing>();
        m_Carpets = std::make_unique<scaCarpetManager>(&m_Sectors);
        m_Carpets->Ignite("");
        m_Carpets->PostIgnite();
        // A failure here ends SetUp at once with m_Selection still null, and the test framework
        // then skips the test body.
        ASSERT_TRUE(m_Units.Ignite(""));
        m_Selection = uniSelectionModule::Get();
    }
    void TearDown() override
    {
        // The units go down first, while the carpets, the roads and the placement object they work
        // with still exist. The engine and the base follow last.
        m_Units.Shutdown();
        m_Carpets->Shutdown();
        m_Carpets.reset();
        m_Roads.DestroyAll(false);
        m_Posing.reset();
        m_Manager.Reset();
        cVirtualTable::Destroy();
        qgEngineDx::Destroy();
        entWorldTest::TearDown();
    }

    // A building of the prototype, owned by the player, 400 x 400 about the point, that can be inspected.
    entBase* Building(const char* prototype, float x, float y, int32_t player = 0)
    {
        entBase* entity = Make(entCLASS_BUILDING, prototype, player, x, y);
        // Lower corner, then upper corner, relative to the entity: a building at x 5000 covers
        // 4800 to 5200.
        const float box[6] = {-200.0f, -200.0f, 0.0f, 200.0f, 200.0f, 500.0f};
        entity->SetBoundingBox(box);
        // Both flags sit on the prototype, which all its buildings share. A test that clears one
        // must do so after its last Building call for that prototype, or it is turned on again.
        entity->GetPrototype()->m_ShowInfos = true;
        entity->GetPrototype()->m_ShowGabarit = true;
        return entity;
    }

    srdMeshSegment* Road(float x0, float y0, float x1, float y1)
    {
        m_Roads.AddStraightRoad({P3f(x0, y0, 0.0f), P3f(x1, y1, 0.0f)}, false, false, false);
        // Answers the last segment in the list, and null only when there is no segment at all.
        return m_Roads.GetSegments().empty() ? nullptr : m_Roads.GetSegments().back();
    }

    // A surface carpet of the polygon at height 80, belonging to the entity when one is given.
    scaCarpetSurface* Carpet(const qkVector<P2f>& polygon, entBase* owner = nullptr)
    {
        scaCarpetDesc desc;
        desc.m_Polygon = polygon;
        desc.m_Height = 80.0f;
        scaCarpetSurface* carpet = m_Carpets->AddSurfaceCarpet(desc);
        if (carpet != nullptr && owner != nullptr)
        {
            // The link is set in both directions: from the carpet to its owner, and from the owner
            // to the carpet.
            carpet->SetOwner(owner);
            owner->SetGroundCarpet(static_cast<scaCarpet*>(carpet));
        }
        return carpet;
    }
    // The square of the side whose lower corner is the point.
    static qkVector<P2f> Square(float x, float y, float side)
    {
        // Clockwise with y pointing up: (10000, 10000) with side 2000 goes on to (10000, 12000),
        // (12000, 12000) and (12000, 10000).
        return {P2f(x, y), P2f(x, y + side), P2f(x + side, y + side), P2f(x + side, y)};
    }

    // Declared first, so it is built before and destroyed after the other members here, around all
    // the hooks that SetUp fills.
    vhKeptHooks m_KeptHooks;
    entTestGround m_Ground{64, 100.0f};
    qgEngineDx* m_Engine = nullptr;
    srdRoadManager m_Roads;
    wdControllerBase m_Sectors;
    // Holds a pointer to m_Sectors, which is declared earlier and therefore outlives it.
    std::unique_ptr<scaCarpetManager> m_Carpets;
    std::unique_ptr<entPosing> m_Posing;
    uniUnitController m_Units;
    // Borrowed from the module itself after the units have started, and not deleted here.
    uniSelectionModule* m_Selection = nullptr;
};
