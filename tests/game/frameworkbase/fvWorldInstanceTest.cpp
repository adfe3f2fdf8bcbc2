// Tests of the game world: the ten controllers in order, the frame orders, the save and load of a situation.
#include "fvWorldInstance.h"
#include "cLinkTable.h"
#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "pfFile.h"
#include "pfRenderSystem.h"
#include "qgCameraMdl.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgScreenshooter.h"
#include "qgTextureCtrl.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "qmMatrix.h"
#include "qmPlane.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "wdEntityHooks.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"
#include "wdRenderHooks.h"
#include "wdSectorHooks.h"
#include "wdShaderHooks.h"
#include "wdSimulationHooks.h"
#include "wdSoundHooks.h"
#include "wdTerrainHooks.h"
#include "wdTestWorld.h"
#include "wdUnitHooks.h"
#include "wdWorkFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a game world from ten logging controllers and checks which calls its start, frame,
// scenes, save, load, loading screen, reflection, screenshots and shutdown make, and in which
// order. The fixture installs the factories, ignites the world and shuts it down again. Hooks
// replaced by the tests write to the same log as the controllers or to static variables, so a
// typical test clears the log, makes one call and compares the entries. The index in this table is
// the controller's kind; the factories and the expected lists both rely on that.
const char* const s_Names[wdCTRL_COUNT] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                           "environment", "gamemode", "prototype", "unit",    "simulation"};

// A controller of the game world that logs its calls, the loading percentage when it is ignited, and owns
// one module that saves a payload and a reference to the first controller's module.
class fvTestController : public wdTestController
{
public:
    explicit fvTestController(const std::string& name) : wdTestController(name) {}
    // The percentage is logged before the base class is ignited, so the entry holds the progress
    // shown when this controller's turn came. The module's payload is named after the controller,
    // which gives each of the ten blocks of a save its own content.
    bool Ignite(const char* name) override
    {
        wdTestLog().push_back(m_Name + ".Ignite@" + std::to_string(fwkFrameWnd::GetLastPercent()));
        const bool result = wdTestController::Ignite(name);
        wdTestModule& module = Add(m_Name + "Module");
        module.m_Payload = m_Name + " payload";
        return result;
    }
    // The controller's own entry is written before its modules are shut down, so the order of the
    // ".Shutdown" entries is the order in which the world called the controllers.
    void Shutdown() override
    {
        Log("Shutdown");
        for (auto& module : m_Owned)
            module->Shutdown();
        wdTestController::Shutdown();
    }
    // The passes every controller may take part in; as in the game, the prototypes draw the shadows and
    // clear the trees' lists, and the sectors prepare their graph and draw their last pass.
    void RenderShadows() override { LogIf("prototype", "RenderShadows"); }
    void ClearVisibleLists() override { LogIf("prototype", "ClearVisibleLists"); }
    void PrepareRenderEarly() override { LogIf("sector", "PrepareRenderEarly"); }
    void RenderLate() override { LogIf("sector", "RenderLate"); }

private:
    // Only the named controller logs the pass. Calls that reach the other controllers leave no
    // entry, which keeps a pass to a single line in the expected lists.
    void LogIf(const char* name, const char* what)
    {
        if (m_Name == name)
            Log(what);
    }
};

// A template because the factory entries take no argument: each kind needs a function of its own
// that knows its name. The new object is handed over as a raw pointer, and nothing in the fixture
// deletes it.
template <int Kind> wdControllerBase* Make()
{
    return new fvTestController(s_Names[Kind]);
}

// Returns the controllers' names in log order: with ".Reset" the entry "terrain.Reset" gives
// "terrain". The dot in the suffix matters, since ".Render" then matches neither
// "sector.PrepareRender" nor "sector.RenderLate". The size test keeps the compare in range and
// drops an entry that is nothing but the suffix.
std::vector<std::string> Filter(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const std::string& entry : wdTestLog())
        if (entry.size() > suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            entry.find("Module.") == std::string::npos)
            out.push_back(entry.substr(0, entry.size() - suffix.size()));
    return out;
}

// Spells out an order given as kinds: {3, 1} becomes "terrain", "entity". The numbers are not
// checked and must be below wdCTRL_COUNT.
std::vector<std::string> Names(std::initializer_list<int> kinds)
{
    std::vector<std::string> out;
    for (int kind : kinds)
        out.push_back(s_Names[kind]);
    return out;
}

class fvWorldInstanceTest : public fwkFolderTest
{
protected:
    // Everything the world may use has to stand before Ignite: the factories it calls, the
    // game-state hook, the engine with its loading picture, the window mode and the link table.
    // The percentage is static and Ignite moves it on, so it is read directly before that call.
    // The not-ready flag is cleared last, because RenderScene draws nothing while it is up.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        wdTestLog().clear();
        // The index is a template argument and must be a constant, which is why the ten entries
        // are written out and not filled in a loop.
        wdGetProgramHooks().m_CreateController[0] = Make<0>;
        wdGetProgramHooks().m_CreateController[1] = Make<1>;
        wdGetProgramHooks().m_CreateController[2] = Make<2>;
        wdGetProgramHooks().m_CreateController[3] = Make<3>;
        wdGetProgramHooks().m_CreateController[4] = Make<4>;
        wdGetProgramHooks().m_CreateController[5] = Make<5>;
        wdGetProgramHooks().m_CreateController[6] = Make<6>;
        wdGetProgramHooks().m_CreateController[7] = Make<7>;
        wdGetProgramHooks().m_CreateController[8] = Make<8>;
        wdGetProgramHooks().m_CreateController[9] = Make<9>;
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        s_GameState = 0;
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(vhWriteBytes(PathOf("CID.bmp"), vhMakeBmp24(8, 6, [](uint32_t, uint32_t) { return 0x808080u; })));
        ASSERT_TRUE(m_Picture.Load(PathOf("CID.bmp").c_str()));
        m_Engine->SetLoadingPicture(&m_Picture);
        fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
        cLinkTable::Publish(&m_Links);
        m_PercentBefore = fwkFrameWnd::GetLastPercent();
        m_World.Ignite();
        fvWorldInstance::SetWorldNotReady(false);
    }
    void TearDown() override
    {
        // The world goes first, while the link table and the engine it was ignited with still
        // exist. After the shutdown test this is the second Shutdown of the same world, so
        // Shutdown has to bear being called again.
        m_World.Shutdown();
        cLinkTable::Publish(nullptr);
        qgEngineDx::Destroy();
        fwkFolderTest::TearDown();
    }

    // The cast holds because the fixture's factories make every controller an fvTestController.
    // After Shutdown the world returns null for each kind, so this must not be used any more then.
    fvTestController& Controller(wdControllerKind kind)
    {
        return *static_cast<fvTestController*>(fvWorldInstance::GetController(kind));
    }

    static inline int s_GameState = 0;
    // The loading percentage shown before the world's start: what an earlier load of the process left.
    int m_PercentBefore = 0;
    vhKeptHooks m_KeptHooks;
    qgImageClass m_Picture;
    qgEngineDx* m_Engine = nullptr;
    cLinkTable m_Links;
    fvWorldInstance m_World;
};

TEST_F(fvWorldInstanceTest, CreatesTheTenControllersInOrderWithTheLoadingProgress)
{
    // The world shows no progress before the first controller, which sees what was shown before.
    const std::vector<std::string> expected = {"general.Ignite@" + std::to_string(m_PercentBefore),
                                               "entity.Ignite@15",
                                               "overlay.Ignite@25",
                                               "terrain.Ignite@25",
                                               "sector.Ignite@60",
                                               "environment.Ignite@65",
                                               "gamemode.Ignite@75",
                                               "prototype.Ignite@75",
                                               "unit.Ignite@80",
                                               "simulation.Ignite@80"};
    std::vector<std::string> ignites;
    for (const std::string& entry : wdTestLog())
        if (entry.find(".Ignite@") != std::string::npos)
            ignites.push_back(entry);
    // An entry shows the progress reached when its controller is ignited, so equal neighbours mean
    // that nothing was added between them: overlay and terrain both see 25, gamemode and prototype
    // 75, unit and simulation 80. The last value, 95, is seen by no controller and is checked
    // separately.
    EXPECT_EQ(ignites, expected);
    EXPECT_EQ(fwkFrameWnd::GetLastPercent(), 95);
    EXPECT_EQ(m_World.GetControllers().size(), 10u);
    for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
        EXPECT_EQ(Controller(wdControllerKind(kind)).m_Name, s_Names[kind]);
}

TEST_F(fvWorldInstanceTest, ProcessRenderAndResetRunInTheirFixedOrders)
{
    wdTestLog().clear();
    m_World.Process();
    EXPECT_EQ(Filter(".Process"), Names({2, 0, 6, 9, 3, 4, 7, 8, 5, 1}));

    wdTestLog().clear();
    // Only nine controllers are reset: kind 0, the general one, is missing from the list. Tests
    // that count ".Reset" entries rely on this.
    m_World.Reset();
    EXPECT_EQ(Filter(".Reset"), Names({3, 1, 9, 2, 4, 5, 7, 8, 6}));

    wdTestLog().clear();
    // Eight controllers render; the overlay (2) and the environment (5) have no ".Render" entry in
    // a scene.
    m_World.RenderScene();
    EXPECT_EQ(Filter(".Render"), Names({3, 7, 4, 8, 9, 6, 1, 0}));

    wdTestLog().clear();
    // Here all ten take part, with the overlay last.
    m_World.PrepareRenderAll();
    EXPECT_EQ(Filter(".PrepareRender"), Names({0, 3, 4, 7, 8, 9, 1, 5, 6, 2}));
}

TEST_F(fvWorldInstanceTest, GameStatesNarrowThePreparationAndNotReadyDrawsNoScene)
{
    struct Case
    {
        // State 15 prepares the overlay alone, while state 4 still prepares all ten in the usual
        // order.
        int m_State;
        std::vector<std::string> m_Prepared;
    } cases[] = {{15, Names({2})}, {4, Names({0, 3, 4, 7, 8, 9, 1, 5, 6, 2})}};
    for (const Case& c : cases)
    {
        s_GameState = c.m_State;
        wdTestLog().clear();
        m_World.PrepareRenderAll();
        EXPECT_EQ(Filter(".PrepareRender"), c.m_Prepared) << c.m_State;
    }
    fvWorldInstance::SetWorldNotReady(true);
    wdTestLog().clear();
    m_World.RenderScene();
    EXPECT_TRUE(Filter(".Render").empty());
}

TEST_F(fvWorldInstanceTest, ShutdownTakesTheControllersDownInItsOrder)
{
    wdTestLog().clear();
    // The order is neither that of the creation nor its exact reverse: gamemode goes first and
    // general, created first, goes last. Any change to it has to be made in this list too.
    m_World.Shutdown();
    EXPECT_EQ(Filter(".Shutdown"), Names({6, 5, 9, 7, 8, 1, 4, 3, 2, 0}));
    for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
        EXPECT_EQ(fvWorldInstance::GetController(wdControllerKind(kind)), nullptr);
    EXPECT_EQ(wdWorldInstanceBase::GetCurrent(), nullptr);
}

TEST_F(fvWorldInstanceTest, SaveWritesTheVersionAndEveryBlockAndLoadRelinks)
{
    // A reference from one controller's module to another's is the hard case for a load, because
    // the target may be read at a different time than the module pointing to it. Before the load
    // the pointer is set to null and a payload is emptied, so the values expected afterwards can
    // come only from the archive.
    Controller(wdCTRL_ENTITY).m_Owned[0]->m_Partner = Controller(wdCTRL_GENERAL).m_Owned[0].get();
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip("city.vhs", "wb"));
        EXPECT_TRUE(m_World.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip("city.vhs", "rb"));
    archive.BuildEntryTable();
    EXPECT_TRUE(archive.HasFile("v0.1.0.40"));
    // No situation name was set in this test, and the archive holds no picture; the test of the
    // named save shows the other case.
    EXPECT_FALSE(archive.HasFile("game_snap.bmp"));
    for (const char* name : s_Names)
        EXPECT_TRUE(archive.HasFile((std::string(name) + "Module.situation.auto").c_str())) << name;

    Controller(wdCTRL_ENTITY).m_Owned[0]->m_Partner = nullptr;
    Controller(wdCTRL_TERRAIN).m_Owned[0]->m_Payload.clear();
    EXPECT_TRUE(m_World.m_bLoadSituation(archive));
    EXPECT_EQ(Controller(wdCTRL_ENTITY).m_Owned[0]->m_Partner, Controller(wdCTRL_GENERAL).m_Owned[0].get());
    EXPECT_EQ(Controller(wdCTRL_TERRAIN).m_Owned[0]->m_Payload, "terrain payload");
    // A successful load leaves the world marked as not ready, the state in which RenderScene calls
    // no controller's Render until the flag is cleared.
    EXPECT_TRUE(fvWorldInstance::IsWorldNotReady());
}

// After a load the texture manager forgets what only its table held: the render hooks that the frame's start-up
// fills are what the load's last step calls.
TEST_F(fvWorldInstanceTest, ALoadFlushesTheTexturesThatOnlyTheTableHeld)
{
    wdFillRenderHooks();
    ASSERT_TRUE(wdGetRenderHooks().m_RemoveUnusedTextures.IsFilled());
    qgTextureCtrl& textures = m_Engine->GetTextureCtrl();
    qgTextureCtrl::Texture material, dropped;
    textures.CreateTexture(material, "held_by_a_material", 8, 8, 10, 1, false);
    textures.CreateTexture(dropped, "held_by_nobody", 8, 8, 10, 1, false);
    ASSERT_TRUE(material);
    ASSERT_TRUE(dropped);
    // Gives up the test's own handle. The texture is still found below, so from here on the
    // manager's table is what keeps it.
    dropped.reset();
    ASSERT_TRUE(textures.Find("held_by_nobody"));
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip("city.vhs", "wb"));
        EXPECT_TRUE(m_World.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
    // Saving flushes nothing.
    EXPECT_TRUE(textures.Find("held_by_nobody"));
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip("city.vhs", "rb"));
    EXPECT_TRUE(m_World.m_bLoadSituation(archive));
    EXPECT_FALSE(textures.Find("held_by_nobody"));
    EXPECT_EQ(textures.Find("held_by_a_material"), material);

    // Emptied, the hook leaves the table as it is.
    wdEmptyRenderHooks();
    EXPECT_FALSE(wdGetRenderHooks().m_RemoveUnusedTextures.IsFilled());
    // Now this texture too is held by the table alone, the situation in which the other one
    // vanished in the first load. That it survives the second load proves that the flush comes
    // from the hook and not from the load itself.
    material.reset();
    archive.Close();
    ASSERT_TRUE(archive.OpenZip("city.vhs", "rb"));
    EXPECT_TRUE(m_World.m_bLoadSituation(archive));
    EXPECT_TRUE(textures.Find("held_by_a_material"));
}

TEST_F(fvWorldInstanceTest, AFailedLoadResetsTheWorldAndSaysSo)
{
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip("city.vhs", "wb"));
        EXPECT_TRUE(m_World.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
    // Set after the save, so the archive is complete and the failure comes from reading the
    // sector's block.
    Controller(wdCTRL_SECTOR).m_Owned[0]->m_Mode = wdTestModule::Mode::Fails;
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip("city.vhs", "rb"));
    wdTestLog().clear();
    EXPECT_FALSE(m_World.m_bLoadSituation(archive));
    // Reset runs before the load and once more after the failure.
    EXPECT_EQ(Filter(".Reset").size(), 18u);
    EXPECT_EQ(m_Reports.CountContaining("could not be loaded; the world is reset"), 1u);
    EXPECT_FALSE(wdWorldInstanceBase::IsSituationJustLoaded());
}

TEST_F(fvWorldInstanceTest, ANamedSaveTakesTheSnapshotFromTheWorkFolder)
{
    wdWorkFolder* folder = wdWorkFolder::Create();
    ASSERT_NE(folder, nullptr);
    static std::string s_Written;
    // Takes the place of the renderer: it writes the requested size as text, so the archived entry
    // itself tells that the save asked for 320 x 240. The lambda has no captures, hence the static
    // string for the path.
    wdGetOverlayHooks().m_RenderSnapshot = [](const char* file, int width, int height, const float*, const float*) {
        s_Written = file;
        std::FILE* out = std::fopen(file, "wb");
        std::fprintf(out, "BM%dx%d", width, height);
        std::fclose(out);
        return true;
    };
    // The name is what makes the save take a picture. The picture is first written to the work
    // folder, then copied into the archive, and the file itself is gone once the save has
    // returned.
    m_World.SetSituationName(qkToWideString(qkString("Save/P1/Town1.vhs")));
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip("town.vhs", "wb"));
        EXPECT_TRUE(m_World.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
    EXPECT_EQ(s_Written, std::string(folder->GetPath().c_str()) + "/game_snap.bmp");
    EXPECT_FALSE(std::filesystem::exists(s_Written));
    qkFileZipDir archive;
    ASSERT_TRUE(archive.OpenZip("town.vhs", "rb"));
    archive.BuildEntryTable();
    qkStreamBin picture;
    ASSERT_TRUE(archive.OpenEntry("game_snap.bmp", picture));
    // The length is passed along because the bytes of an entry need not end with a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture.GetBuffer()), picture.GetLength()), "BM320x240");
    wdWorkFolder::Destroy();
}

// The log entries of the hooks and of the controllers (the modules' entries left out).
std::vector<std::string> Steps()
{
    std::vector<std::string> out;
    for (const std::string& entry : wdTestLog())
        if (entry.find("Module.") == std::string::npos)
            out.push_back(entry);
    return out;
}

void LogEntry(const std::string& entry)
{
    wdTestLog().push_back(entry);
}

// Every step of the scenes logs its name.
void LogTheSceneSteps()
{
    // The entry tells whether the engine was inside a scene. RenderScene is called by these tests
    // with no scene open and logs "sky", while the snapshot opens a scene of its own first and
    // logs "sky in scene".
    wdGetEnvironmentHooks().m_PrepareSky = [] { LogEntry(qgEngineDx::Get()->IsInScene() ? "sky in scene" : "sky"); };
    wdGetTerrainHooks().m_IsTerrainShaderStepOn = [] { return true; };
    wdGetTerrainHooks().m_TerrainShaderStep = [] { LogEntry("terrain shader"); };
    wdGetSimulationHooks().m_RenderRoads = [] { LogEntry("roads"); };
    wdGetEntityHooks().m_UpdatePlacementHighlight = [] { LogEntry("highlight"); };
    wdGetTerrainHooks().m_RenderWater = [] { LogEntry("water"); };
    wdGetTerrainHooks().m_RenderTerrainBorder = [] { LogEntry("border"); };
    wdGetEnvironmentHooks().m_WeatherEffects = [] { LogEntry("weather"); };
    wdGetEnvironmentHooks().m_EnvironmentPass = [] { LogEntry("environment pass"); };
    wdGetShaderHooks().m_BeginPostEffects = [] { LogEntry("post begin"); };
    wdGetShaderHooks().m_EndPostEffects = [] { LogEntry("post end"); };
    wdGetEnvironmentHooks().m_EnvironmentLastPass = [] { LogEntry("last pass"); };
    // The water quality is the first thing the reflection asks for. The entry marks its place
    // among the steps, and the answer false ends it there, so none of its drawing mixes with the
    // log.
    wdGetGeneralHooks().m_IsWaterQualityHigh = [] {
        LogEntry("reflection");
        return false;
    };
}

using Lines = std::vector<std::string>;

TEST_F(fvWorldInstanceTest, PrepareRenderBaseReportsAndStillBroadcasts)
{
    // The report goes out under the core's "Failed" code (-1), whose handler is caught here.
    static std::vector<std::string> s_Failures;
    s_Failures.clear();
    const qkErrorHandler previous =
        qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", [](const qkErrorInfo& info) {
                                               s_Failures.push_back(info.m_Message);
                                               return false;
                                           }});
    wdTestLog().clear();
    m_World.PrepareRenderBase();
    // The error manager outlives the test, so the handler that was there before is put back under
    // the same code.
    qkErrorManager::Get()->SetHandler({0xFFFFFFFFu, "Failed", previous});
    EXPECT_EQ(s_Failures, (Lines{"Ne doit plus passer ici."}));
    EXPECT_EQ(Filter(".PrepareRender").size(), 10u);
}

TEST_F(fvWorldInstanceTest, TheWorldSceneDrawsTheControllersPassesAmongTheSubsystemsSteps)
{
    LogTheSceneSteps();
    wdTestLog().clear();
    m_World.RenderScene();
    // Shows where the subsystems' steps fall between the controllers' renders. The shadows come
    // after the sectors but before the border and the units, the sectors' late pass follows the
    // weather and the environment pass, and the environment's last pass stands between the begin
    // and the end of the post effects. No "reflection" entry appears, so the reflection is not
    // drawn by this call.
    EXPECT_EQ(Steps(), (Lines{"sky",
                              "terrain.Render",
                              "terrain shader",
                              "prototype.Render",
                              "roads",
                              "highlight",
                              "water",
                              "sector.Render",
                              "prototype.RenderShadows",
                              "border",
                              "unit.Render",
                              "simulation.Render",
                              "gamemode.Render",
                              "entity.Render",
                              "general.Render",
                              "weather",
                              "environment pass",
                              "sector.RenderLate",
                              "post begin",
                              "last pass",
                              "post end"}));
}

TEST_F(fvWorldInstanceTest, TheGameStatesChooseTheEarlyPreparationAndTheClearingOfTheVisibleLists)
{
    struct Case
    {
        int m_State;
        bool m_Early;   // the sectors prepare their graph before the reflection
        bool m_Cleared; // the trees forget their visible lists before Process
    } cases[] = {{0, true, false}, {13, true, false}, {4, false, false}, {15, false, true}};
    // Only asks whether the entry is there at all. That it also comes first is checked separately
    // with Steps().front(), because these two steps are useful only ahead of the rest.
    auto has = [](const char* entry) {
        const std::vector<std::string>& log = wdTestLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    };
    for (const Case& c : cases)
    {
        s_GameState = c.m_State;
        wdTestLog().clear();
        m_World.PrepareRenderAll();
        EXPECT_EQ(has("sector.PrepareRenderEarly"), c.m_Early) << c.m_State;
        if (c.m_Early)
        {
            EXPECT_EQ(Steps().front(), "sector.PrepareRenderEarly") << c.m_State;
        }
        wdTestLog().clear();
        m_World.Process();
        EXPECT_EQ(has("prototype.ClearVisibleLists"), c.m_Cleared) << c.m_State;
        if (c.m_Cleared)
        {
            EXPECT_EQ(Steps().front(), "prototype.ClearVisibleLists") << c.m_State;
        }
    }
    // Without pixel shaders 1.1 the sectors prepare nothing early.
    s_GameState = 0;
    m_Engine->SetPixelShaderVersion(0x100);
    wdTestLog().clear();
    m_World.PrepareRenderAll();
    EXPECT_FALSE(has("sector.PrepareRenderEarly"));
}

TEST_F(fvWorldInstanceTest, TheSnapshotMinimalAndCaptureScenesDrawTheirSteps)
{
    LogTheSceneSteps();
    static bool s_CaptureFlag = false;
    wdGetEnvironmentHooks().m_IsWeatherCaptureFlagOn = [] { return s_CaptureFlag; };
    // The setter logs but leaves s_CaptureFlag alone, so the getter goes on answering what the
    // test chose and the log shows exactly what the capture wrote.
    wdGetEnvironmentHooks().m_SetWeatherCaptureFlag = [](bool on) {
        LogEntry(on ? "capture flag on" : "capture flag off");
    };

    wdTestLog().clear();
    const uint32_t scenes = m_Engine->GetCounters().m_Scenes;
    m_World.RenderSnapshotScene();
    // The snapshot brackets itself with a scene and leaves out the placement highlight and half the renders.
    EXPECT_EQ(Steps(), (Lines{"sky in scene", "terrain.Render", "terrain shader", "prototype.Render", "roads", "water",
                              "sector.Render", "prototype.RenderShadows", "border", "simulation.Render",
                              "entity.Render", "weather", "last pass"}));
    // The snapshot opens exactly one scene and has closed it again when it returns.
    EXPECT_EQ(m_Engine->GetCounters().m_Scenes, scenes + 1);
    EXPECT_FALSE(m_Engine->IsInScene());

    wdTestLog().clear();
    m_World.RenderMinimalScene();
    EXPECT_EQ(Steps(), (Lines{"sky", "prototype.Render", "sector.Render", "entity.Render"}));

    // The capture puts the weather module's flag back as it found it.
    for (bool before : {false, true})
    {
        s_CaptureFlag = before;
        wdTestLog().clear();
        m_World.RenderEnvironmentCapture();
        // The flag is written as off at the start whatever it was, and the last entry restores the
        // value found: "on" only for the round with before true. Only the general controller and
        // the terrain are prepared. Unlike in the world scene, the last pass comes after the post
        // effects have ended, not between their begin and end.
        EXPECT_EQ(Steps(), (Lines{"reflection", "general.PrepareRender", "terrain.PrepareRender", "capture flag off",
                                  "sky", "terrain.Render", "water", "sector.Render", "weather", "post begin",
                                  "post end", "last pass", before ? "capture flag on" : "capture flag off"}))
            << before;
    }
}

TEST_F(fvWorldInstanceTest, ResetWorldStopsTheSoundsResetsAndFlushesTheBanks)
{
    wdGetSoundHooks().m_StopAllSounds = [] { LogEntry("sounds stopped"); };
    // The entry holds the flush count at the moment of the call. "after 1 flush" therefore proves
    // that the banks were flushed before the floating info was reset.
    wdGetUnitHooks().m_ResetFloatingInfo = [] {
        LogEntry("floating info after " + std::to_string(qgEngineDx::Get()->GetBankFlushCount()) + " flush");
    };
    wdTestLog().clear();
    const uint32_t flushes = m_Engine->GetBankFlushCount();
    // The expected text contains the number itself, so the count has to start at zero.
    ASSERT_EQ(flushes, 0u);
    ResetWorld();
    EXPECT_EQ(Steps(), (Lines{"sounds stopped", "terrain.Reset", "entity.Reset", "simulation.Reset", "overlay.Reset",
                              "sector.Reset", "environment.Reset", "prototype.Reset", "unit.Reset", "gamemode.Reset",
                              "floating info after 1 flush"}));
}

// What the reflection's steps saw of the engine.
struct fvReflectionSeen
{
    qmMatrix m_SkyView;
    const qgRenderTargetDx* m_SkyTarget = nullptr;
    uint32_t m_ClipPlanes = 0;
    qmMatrix m_TerrainView;
    P3f m_ReflectedEye;
    bool m_SectorReflection = false;
    boost::shared_ptr<qgTextureDx> m_Texture;
    // This flag and the next are input: the test sets them and the camera hook passes them to the
    // world. The fields above are what the hooks note down during the reflection.
    bool m_Terrain = false;
    bool m_Buildings = false;
};
// Static because the hooks capture nothing. It is made anew for each case, so a value seen in an
// earlier case can not satisfy a later one.
fvReflectionSeen s_Seen;

TEST_F(fvWorldInstanceTest, TheReflectionIsDrawnIntoAHalfSizeTargetSeenFromTheMirroredCamera)
{
    m_Engine->SetSize(1024, 768);
    m_Engine->SetViewPort({0, 0, 1024, 768, 0.0f, 1.0f});
    qmMatrix view;
    view.LookAtRH(P3f(0.0f, -50.0f, 30.0f), P3f(0.0f, 0.0f, 10.0f), P3f(0.0f, 0.0f, 1.0f));
    m_Engine->SetViewMatrix(view);

    wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return true; };
    wdGetTerrainHooks().m_PrepareWater = [] { LogEntry("water prepared"); };
    wdGetTerrainHooks().m_IsWaterVisible = [] { return true; };
    wdGetGeneralHooks().m_GetCameraReflections = [](bool& terrain, bool& buildings) {
        terrain = s_Seen.m_Terrain;
        buildings = s_Seen.m_Buildings;
        return true;
    };
    wdGetTerrainHooks().m_GetWaterPlane = [](qmPlane& plane) {
        // The plane is z - 10 = 0, water at height 10. The camera stands at (0, -50, 30), 20 above
        // it, so its mirror image stands 20 below, at 2 * 10 - 30 = -10, with x and y unchanged.
        // These are the numbers expected for the sky's camera and for the sectors' reflected eye.
        plane = qmPlane(0.0f, 0.0f, 1.0f, -10.0f);
        return true;
    };
    wdGetEnvironmentHooks().m_DrawSky = [](const qmMatrix& skyView) {
        LogEntry("sky");
        s_Seen.m_SkyView = skyView;
        s_Seen.m_SkyTarget = qgEngineDx::Get()->GetCurrentRenderTarget();
    };
    wdGetTerrainHooks().m_RenderTerrainReflection = [] {
        LogEntry("terrain");
        s_Seen.m_ClipPlanes = qgEngineDx::Get()->GetRenderState(qgEngineDx::RS_CLIPPLANEENABLE);
        s_Seen.m_TerrainView = qgEngineDx::Get()->GetViewMatrix();
    };
    wdGetSectorHooks().m_SetSectorReflectionCamera = [](const qmMatrix&, const qmMatrix& inverse) {
        LogEntry("sector camera");
        // The inverse of a view matrix leads from the camera back to the world, so its translation
        // is the position of the eye.
        s_Seen.m_ReflectedEye = inverse.GetTranslation();
    };
    wdGetSectorHooks().m_RenderSectorReflection = [] {
        LogEntry("sector");
        s_Seen.m_SectorReflection = qgEngineDx::Get()->IsReflection();
    };
    wdGetShaderHooks().m_SetReflectionTexture = [](const boost::shared_ptr<qgTextureDx>& texture) {
        LogEntry("texture");
        s_Seen.m_Texture = texture;
    };

    // The sky is drawn and the texture handed over in every case. The terrain and the buildings
    // each add their own steps independently, and the sectors get the mirrored camera before they
    // draw.
    const struct
    {
        bool m_Terrain;
        bool m_Buildings;
        Lines m_Steps;
    } cases[] = {
        {true, true, {"water prepared", "sky", "terrain", "sector camera", "sector", "texture"}},
        {false, true, {"water prepared", "sky", "sector camera", "sector", "texture"}},
        {true, false, {"water prepared", "sky", "terrain", "texture"}},
        {false, false, {"water prepared", "sky", "texture"}},
    };
    for (const auto& c : cases)
    {
        s_Seen = fvReflectionSeen();
        s_Seen.m_Terrain = c.m_Terrain;
        s_Seen.m_Buildings = c.m_Buildings;
        wdTestLog().clear();
        const uint32_t scenes = m_Engine->GetCounters().m_Scenes;
        m_World.RenderReflection();
        EXPECT_EQ(Steps(), c.m_Steps) << c.m_Terrain << c.m_Buildings;
        EXPECT_EQ(m_Engine->GetCounters().m_Scenes, scenes + 1);
        EXPECT_FALSE(m_Engine->IsInScene());

        // Asking with the same scale and clear colour has to return the very target the reflection
        // used, which the address comparison checks. Half of 1024 x 768 is 512 x 384.
        const qgRenderTargetDx& target = m_Engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu);
        EXPECT_EQ(s_Seen.m_SkyTarget, &target);
        EXPECT_EQ(target.GetWidth(), 512u);
        EXPECT_EQ(target.GetHeight(), 384u);
        EXPECT_EQ(target.GetClearColour(), 0xFF0000FFu);
        EXPECT_FALSE(target.IsBegun());
        // The loader is handed the target's own texture with a count of its own (none here: the engine is not
        // started, so the target makes no device texture).
        EXPECT_EQ(s_Seen.m_Texture.get(), static_cast<qgTextureDx*>(target.GetRenderTexture()));
        // The sky is seen from the camera mirrored in the water at height 10.
        qmMatrix mirrored;
        mirrored.Inverse(s_Seen.m_SkyView);
        EXPECT_NEAR(mirrored.GetTranslation().x, 0.0f, 1e-4f);
        EXPECT_NEAR(mirrored.GetTranslation().y, -50.0f, 1e-3f);
        EXPECT_NEAR(mirrored.GetTranslation().z, -10.0f, 1e-3f);
        if (c.m_Terrain)
        {
            // The state is a bit mask, so 1 means that clip plane 0 alone was on while the terrain
            // was drawn.
            EXPECT_EQ(s_Seen.m_ClipPlanes, 1u);
            EXPECT_TRUE(s_Seen.m_TerrainView.IsEqual(s_Seen.m_SkyView));
        }
        if (c.m_Buildings)
        {
            EXPECT_TRUE(s_Seen.m_SectorReflection);
            EXPECT_NEAR(s_Seen.m_ReflectedEye.z, -10.0f, 1e-3f);
        }
        // The camera, the clip plane, the flag, the render target and the viewport are put back.
        EXPECT_TRUE(m_Engine->GetViewMatrix().IsEqual(view));
        EXPECT_EQ(m_Engine->GetRenderState(qgEngineDx::RS_CLIPPLANEENABLE), 0u);
        EXPECT_FLOAT_EQ(m_Engine->GetClipPlane().w, -10.0f);
        EXPECT_FALSE(m_Engine->IsReflection());
        EXPECT_EQ(m_Engine->GetCurrentRenderTarget(), nullptr);
        EXPECT_EQ(m_Engine->GetDeviceViewPort().m_Width, 1024u);
    }
}

TEST_F(fvWorldInstanceTest, NoReflectionWithoutHighWaterQualityOrVisibleWater)
{
    static bool s_High = false;
    static bool s_Visible = false;
    wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return s_High; };
    wdGetTerrainHooks().m_PrepareWater = [] { LogEntry("water prepared"); };
    wdGetTerrainHooks().m_IsWaterVisible = [] { return s_Visible; };
    wdGetEnvironmentHooks().m_DrawSky = [](const qmMatrix&) { LogEntry("sky"); };
    wdGetTerrainHooks().m_RenderTerrainReflection = [] { LogEntry("terrain"); };
    wdGetGeneralHooks().m_GetCameraReflections = [](bool& terrain, bool& buildings) {
        // Sets both flags and returns the same true, which tells the caller that the camera has a
        // record.
        return terrain = buildings = true;
    };
    // The order of the questions shows here. With low quality nothing happens at all, not even the
    // water's preparation, while with high quality the water is prepared first and its visibility
    // then ends the reflection. In neither case is a scene opened.
    const struct
    {
        bool m_High;
        bool m_Visible;
        Lines m_Steps;
    } cases[] = {{false, true, {}}, {true, false, {"water prepared"}}};
    for (const auto& c : cases)
    {
        s_High = c.m_High;
        s_Visible = c.m_Visible;
        wdTestLog().clear();
        const uint32_t scenes = m_Engine->GetCounters().m_Scenes;
        m_World.RenderReflection();
        EXPECT_EQ(Steps(), c.m_Steps) << c.m_High;
        EXPECT_EQ(m_Engine->GetCounters().m_Scenes, scenes);
    }
    // A camera without a record asks for no reflected terrain.
    s_High = s_Visible = true;
    wdGetGeneralHooks().m_GetCameraReflections = nullptr;
    wdTestLog().clear();
    m_World.RenderReflection();
    // Without the camera hook the reflection is not given up: the sky is still drawn, and only the
    // terrain's step is missing.
    EXPECT_EQ(Steps(), (Lines{"water prepared", "sky"}));
}

// The loading screen's widget and what reached the hooks.
qoWidget* s_LoadingWidget = nullptr;
bool s_LoadingShown = true;

class fvLoadingScreenTest : public fvWorldInstanceTest
{
protected:
    void SetUp() override
    {
        fvWorldInstanceTest::SetUp();
        s_LoadingWidget = &m_Widget;
        s_LoadingShown = true;
        wdGetGameModeHooks().m_IsLoadingScreenShown = [] { return s_LoadingShown; };
        // The number of colour clears at the moment of the call goes into the entry, so the
        // expected text shows that the screen was cleared before the players were refreshed.
        wdGetGameModeHooks().m_RefreshNetworkPlayers = [] {
            LogEntry("players after " + std::to_string(qgEngineDx::Get()->GetCounters().m_ColourClears) + " clear");
        };
        wdGetOverlayHooks().m_HideCursor = [] { LogEntry("cursor hidden"); };
        wdGetGameModeHooks().m_GetLoadingWidget = [] { return s_LoadingWidget; };
        m_Engine->SetViewPort({0, 0, 1024, 768, 0.0f, 1.0f});
        // Emptied after the start-up of the base fixture, so that Pictures() lists only what the
        // test itself draws.
        m_Engine->ClearDrawList();
    }
    void TearDown() override
    {
        // The hook hands out this pointer to a member of the fixture, so it is cleared before the
        // base class takes the world down.
        s_LoadingWidget = nullptr;
        fvWorldInstanceTest::TearDown();
    }

    // The pictures drawn since the list was cleared, as "x,y".
    Lines Pictures() const
    {
        Lines out;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            if (draw.m_Kind == qgDrawRecord::Kind_Picture)
                out.push_back(std::to_string(int(draw.m_X)) + "," + std::to_string(int(draw.m_Y)));
        return out;
    }

    qoWidget m_Widget;
};

TEST_F(fvLoadingScreenTest, AStepClearsRefreshesThePlayersDrawsThePictureAndPresents)
{
    wdTestLog().clear();
    // A copy, not a reference, so the later comparisons measure against the values from before the
    // call.
    const qgEngineDx::Counters before = m_Engine->GetCounters();
    m_World.DrawLoadingStep();
    EXPECT_EQ(Steps(), (Lines{"players after " + std::to_string(before.m_ColourClears + 1) + " clear", "cursor hidden",
                              "overlay.PrepareRender"}));
    EXPECT_EQ(m_Widget.GetTextureState(0)->GetBackColor(), 0x00FF0000u);
    // Centred for an 800 x 600 picture on the 1024 x 768 screen.
    EXPECT_EQ(Pictures(), (Lines{"112,84"}));
    EXPECT_EQ(m_Engine->GetCounters().m_DepthClears, before.m_DepthClears + 1);
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, before.m_Presents + 1);
    // The loading screen never touches the shadow target.
    EXPECT_EQ(m_Engine->GetShadowRenderTarget().GetBeginCount(), 0u);

    // Without a loading picture the cursor and the widget are left as they are.
    m_Widget.SetColor(1, 2, 3, 4);
    m_Engine->SetLoadingPicture(nullptr);
    m_Engine->ClearDrawList();
    wdTestLog().clear();
    m_World.DrawLoadingStep();
    // The screen is still cleared and the players refreshed, now with the second clear of this
    // test. Only the cursor and the picture depend on there being a loading picture; the frame is
    // presented all the same.
    EXPECT_EQ(Steps(), (Lines{"players after " + std::to_string(before.m_ColourClears + 2) + " clear",
                              "overlay.PrepareRender"}));
    EXPECT_EQ(m_Widget.GetTextureState(0)->GetBackColor(), 0x04010203u);
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, before.m_Presents + 2);
}

TEST_F(fvLoadingScreenTest, NothingIsDrawnWhileTheLoadingScreenIsNotUp)
{
    s_LoadingShown = false;
    const qgEngineDx::Counters before = m_Engine->GetCounters();
    wdTestLog().clear();
    m_World.DrawLoadingStep();
    m_World.DrawLoadingEnd();
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(m_Engine->GetCounters().m_ColourClears, before.m_ColourClears);
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, before.m_Presents);
    EXPECT_EQ(m_Engine->GetShadowRenderTarget().GetBeginCount(), 0u);
}

TEST_F(fvLoadingScreenTest, TheEndMakesTheShadowTargetReadyOnceAndShowsNoPlayers)
{
    wdTestLog().clear();
    m_World.DrawLoadingEnd();
    const qgRenderTargetDx& shadow = m_Engine->GetShadowRenderTarget();
    // The first end clears inside the shadow target over 2048 x 2048, then ends it.
    EXPECT_EQ(m_Engine->GetLastClearTarget(), &shadow);
    EXPECT_EQ(m_Engine->GetLastClearViewPort().m_Width, 2048u);
    EXPECT_EQ(m_Engine->GetLastClearViewPort().m_Height, 2048u);
    EXPECT_TRUE(shadow.IsReady());
    EXPECT_FALSE(shadow.IsBegun());
    EXPECT_EQ(shadow.GetBeginCount(), 1u);
    EXPECT_EQ(shadow.GetEndCount(), 1u);
    EXPECT_EQ(m_Engine->GetCurrentRenderTarget(), nullptr);
    EXPECT_EQ(m_Engine->GetDeviceViewPort().m_Width, 1024u);
    // Unlike a step, the end has no "players" entry, so the network players are not refreshed by
    // it.
    EXPECT_EQ(Steps(), (Lines{"cursor hidden", "overlay.PrepareRender"}));
    EXPECT_EQ(m_Widget.GetTextureState(0)->GetBackColor(), 0x00FF0000u);
    EXPECT_EQ(Pictures(), (Lines{"112,84"}));

    // Later ends clear the screen and leave the shadow target alone.
    m_World.DrawLoadingEnd();
    EXPECT_EQ(shadow.GetBeginCount(), 1u);
    EXPECT_EQ(m_Engine->GetLastClearTarget(), nullptr);
    EXPECT_EQ(m_Engine->GetLastClearViewPort().m_Width, 1024u);
}

TEST_F(fvLoadingScreenTest, TheLoadingPictureIsDrawnOnceAfterALoad)
{
    fvWorldInstance::SetSituationJustLoaded(true);
    wdTestLog().clear();
    m_World.DrawLoadingPicture();
    // This call neither refreshes the players nor prepares the overlay as a step does; it only
    // hides the cursor and draws the picture.
    EXPECT_EQ(Steps(), (Lines{"cursor hidden"}));
    EXPECT_EQ(m_Widget.GetTextureState(0)->GetBackColor(), 0x00FF0000u);
    EXPECT_EQ(Pictures(), (Lines{"112,84"}));
    EXPECT_FALSE(fvWorldInstance::IsSituationJustLoaded());
    m_World.DrawLoadingPicture();
    // The list is not emptied between the two calls, so one picture in all means that the second
    // call drew nothing. The first call took the flag down, which is what makes the picture appear
    // once.
    EXPECT_EQ(Pictures().size(), 1u);
}

// What the tiled screenshot's frames saw.
Lines s_TileLog;

// The graphics options' screenshooter and the camera's model, as the general controller would hand them out.
qgScreenshooter* s_Shooter = nullptr;
qgCameraMdl* s_CameraModel = nullptr;

TEST_F(fvWorldInstanceTest, ATiledScreenshotDrawsEveryTileInTheProfilesFolder)
{
    // The screenshot folders are made beside the current folder: both stay inside the test's folder.
    std::filesystem::create_directories(m_Folder / "run");
    std::filesystem::current_path(m_Folder / "run");
    qkINI settings;
    // A scale of 2 cuts the view into 2 x 2 tiles, which gives the four centres, the four frames
    // in the log and the four presents expected below.
    settings.Parse("[SCREENSHOT_HIGHRES]\nScale=2\n", false);
    fwkSetGlobalSettings(&settings);
    qgScreenshooter shooter;
    qgCameraMdl camera;
    // A field of view of 90 degrees with aspect 1 makes the view reach from -1 to 1 on both axes
    // at distance 1, as tan(45 degrees) = 1. The centres of its quarters are therefore at plus and
    // minus 0.5, and z is -1 because the camera looks along negative z.
    camera.m_Fov = 1.5707964f;
    camera.m_Aspect = 1.0f;
    camera.m_Near = 1.0f;
    camera.m_Far = 100.0f;
    s_Shooter = &shooter;
    s_CameraModel = &camera;
    s_TileLog.clear();
    wdGetGeneralHooks().m_GetScreenshooter = [] { return s_Shooter; };
    wdGetGeneralHooks().m_GetCameraModel = []() -> const qgCameraMdl* { return s_CameraModel; };
    // A slash, two dots and another slash each become an underscore, so the folder is "Anna____x"
    // and the name can not lead out of the screenshot folder.
    wdGetGeneralHooks().m_GetPlayerProfileName = [] { return "Anna/../x"; };
    wdGetGeneralHooks().m_SetClockScreenShotFlag = [](bool on) { s_TileLog.push_back(on ? "clock on" : "clock off"); };
    wdGetEnvironmentHooks().m_PrepareSky = [] {
        const qgRenderTargetDx* target = qgEngineDx::Get()->GetCurrentRenderTarget();
        // The projection the tile is drawn with brings the centre of its quarter of the view to the middle.
        const P3f centres[4] = {P3f(-0.5f, 0.5f, -1.0f), P3f(0.5f, 0.5f, -1.0f), P3f(-0.5f, -0.5f, -1.0f),
                                P3f(0.5f, -0.5f, -1.0f)};
        const uint32_t tile = s_Shooter->GetTileIndex();
        const P3f middle = qmTransformPoint(centres[tile % 4], qgEngineDx::Get()->GetProjectionMatrix());
        const bool centred = std::fabs(middle.x) < 1e-5f && std::fabs(middle.y) < 1e-5f;
        s_TileLog.push_back(std::filesystem::current_path().filename().string() + " tile " + std::to_string(tile) +
                            (target == &qgEngineDx::Get()->GetRenderTarget() ? " in target" : "") +
                            (centred ? " centred" : ""));
    };
    m_Engine->RequestHighResScreenShot();
    const uint32_t presents = m_Engine->GetCounters().m_Presents;
    m_World.RenderScene();
    // The settings, the screenshooter and the camera are locals of this test. The global pointer
    // and the two hooks that hand them out are cleared before they go out of scope.
    fwkSetGlobalSettings(nullptr);
    wdGetGeneralHooks().m_GetScreenshooter = nullptr;
    wdGetGeneralHooks().m_GetCameraModel = nullptr;

    EXPECT_EQ(s_TileLog,
              (Lines{"clock on", "Anna____x tile 0 in target centred", "Anna____x tile 1 in target centred",
                     "Anna____x tile 2 in target centred", "Anna____x tile 3 in target centred", "clock off"}));
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder / "ScreenShot" / "Anna____x"));
    // The tiles were drawn with the profile's folder as the current one; afterwards the folder
    // from before has to be current again.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), m_Folder / "run"));
    EXPECT_FALSE(m_Engine->IsHighResScreenShotRequested());
    // Each tile is presented by the screenshot itself. A plain RenderScene presents nothing, as
    // the next test shows.
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, presents + 4);
    const qgRenderTargetDx& target = m_Engine->GetRenderTarget();
    EXPECT_EQ(target.GetBeginCount(), 4u);
    EXPECT_FALSE(target.IsBegun());
    // The picture of the four tiles was written in the profile's folder and the screenshooter is idle again; the
    // camera's own projection is back.
    EXPECT_FALSE(shooter.IsActive());
    uint32_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "ScreenShot" / "Anna____x"))
        pictures += entry.path().filename().string().rfind("Varnholm - ", 0) == 0 ? 1u : 0u;
    EXPECT_EQ(pictures, 1u);
    EXPECT_NE(std::string(shooter.GetFileName().c_str()).find("Varnholm - "), std::string::npos)
        << shooter.GetFileName().c_str();
    // The test never set a projection on the engine, so the one put back is compared with a newly
    // made matrix.
    EXPECT_TRUE(m_Engine->GetProjectionMatrix().IsEqual(qmMatrix()));
}

TEST_F(fvWorldInstanceTest, WithoutTheGraphicsOptionsScreenshooterTheFrameIsDrawnPlainly)
{
    s_TileLog.clear();
    wdGetGeneralHooks().m_SetClockScreenShotFlag = [](bool on) { s_TileLog.push_back(on ? "clock on" : "clock off"); };
    wdGetEnvironmentHooks().m_PrepareSky = [] { s_TileLog.push_back("frame"); };
    m_Engine->RequestHighResScreenShot();
    const uint32_t presents = m_Engine->GetCounters().m_Presents;
    m_World.RenderScene();
    // Without a screenshooter the request is dropped and not kept for a later frame: the scene is
    // drawn once, the clock is told nothing and nothing is presented.
    EXPECT_EQ(s_TileLog, (Lines{"frame"}));
    EXPECT_FALSE(m_Engine->IsHighResScreenShotRequested());
    EXPECT_EQ(m_Engine->GetCounters().m_Presents, presents);
}

TEST(fvWorldInstanceNames, ProfileNamesBecomeSafeFolderNames)
{
    // Dots, slashes, backslashes and colons each become one underscore: "../../etc" has six of
    // them before "etc" and so gets six underscores. The space at the end is dropped, and an empty
    // name becomes "_", so that there is always a folder name to use.
    const struct
    {
        const char* m_In;
        const char* m_Out;
    } cases[] = {{"Anna", "Anna"}, {"../../etc", "______etc"}, {"a/b\\c", "a_b_c"}, {"", "_"}, {"x:y ", "x_y"}};
    for (const auto& c : cases)
        EXPECT_STREQ(fvWorldInstance::MakeSafeFolderName(c.m_In).c_str(), c.m_Out) << c.m_In;
}

} // namespace

TEST_F(fvWorldInstanceTest, TheSnapshotDrawsTheSceneFromTheEyeIntoAnOffscreenPictureAndWritesItAsAJpeg)
{
    const std::string file = PathOf("snapshot.jpg");
    const float eye[3] = {1000.0f, -2000.0f, 1500.0f};
    const float target[3] = {1000.0f, 0.0f, 0.0f};
    // Without a started engine nothing is drawn or written.
    EXPECT_FALSE(m_World.RenderSnapshot(file.c_str(), 256, 256, eye, target));
    pfNullMachine machine = pfDefaultNullMachine();
    m_Engine->UseNullMachine(machine);
    ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    m_Engine->SetBackgroundColor(0xFF3060C0u);
    qmMatrix camera;
    camera.LookAtRH(P3f(0.0f, 0.0f, 5000.0f), P3f(10.0f, 10.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f));
    // Differs from the eye of the snapshots, so that the comparison in the loop shows whether the
    // snapshot put the camera back.
    m_Engine->SetViewMatrix(camera, true);
    qmMatrix projection;
    projection.PerspectiveFovYRH(0.8f, 4.0f / 3.0f, 10.0f, 100000.0f);
    m_Engine->SetProjectionMatrix(projection, true);
    // What the last pass of the snapshot scene sees: the eye, the picture's shape and where it draws.
    static P3f s_Eye;
    static float s_Aspect = 0.0f;
    static const void* s_Target = nullptr;
    wdGetEnvironmentHooks().m_EnvironmentLastPass = [] {
        const qgEngineDx* engine = qgEngineDx::Get();
        s_Eye = engine->GetInverseViewMatrix().GetTranslation();
        // In a perspective matrix the vertical scale is cot(fov / 2) and the horizontal one is the
        // same value divided by the aspect, so the quotient is the aspect whatever the field of
        // view.
        s_Aspect = engine->GetProjectionMatrix().At(1, 1) / engine->GetProjectionMatrix().At(0, 0);
        s_Target = engine->GetCurrentRenderTarget();
    };
    // The aspect has to follow the size of the picture and not the engine's projection, which is 4
    // : 3: the square picture expects 1. A width of 0 and a height of 5000 are both refused before
    // any file is written.
    const struct
    {
        bool m_Eye;
        int m_Width;
        int m_Height;
        bool m_Written;
        P3f m_SeenFrom;
        float m_Aspect;
    } cases[] = {
        {true, 256, 256, true, P3f(eye[0], eye[1], eye[2]), 1.0f},
        // Without eye and target the current camera looks.
        {false, 320, 240, true, P3f(0.0f, 0.0f, 5000.0f), 320.0f / 240.0f},
        {true, 0, 256, false, P3f(), 0.0f},
        {true, 256, 5000, false, P3f(), 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Width);
        // Removed before each call, so that a file found afterwards was written by this very case;
        // removing a file that is not there is no error.
        std::filesystem::remove(file);
        s_Target = nullptr;
        EXPECT_EQ(m_World.RenderSnapshot(file.c_str(), c.m_Width, c.m_Height, c.m_Eye ? eye : nullptr,
                                         c.m_Eye ? target : nullptr),
                  c.m_Written);
        // The engine's camera and target come back as they were.
        EXPECT_EQ(std::memcmp(m_Engine->GetViewMatrix().GetElements(), camera.GetElements(), 64), 0);
        // The 64 bytes are the 16 floats of the matrix. Comparing them bit for bit demands that
        // the old matrix itself returns, not one computed back with rounding errors.
        EXPECT_EQ(std::memcmp(m_Engine->GetProjectionMatrix().GetElements(), projection.GetElements(), 64), 0);
        EXPECT_EQ(m_Engine->GetCurrentRenderTarget(), nullptr);
        if (!c.m_Written)
        {
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        EXPECT_NEAR(s_Eye.x, c.m_SeenFrom.x, 0.5f);
        EXPECT_NEAR(s_Eye.y, c.m_SeenFrom.y, 0.5f);
        EXPECT_NEAR(s_Eye.z, c.m_SeenFrom.z, 0.5f);
        EXPECT_NEAR(s_Aspect, c.m_Aspect, 1e-4f);
        EXPECT_NE(s_Target, nullptr) << "drawn offscreen";
        // The null device draws nothing: a flat picture of the background colour, as a JPEG of the size.
        qgImageClass picture;
        ASSERT_TRUE(picture.Load(file.c_str()));
        EXPECT_EQ(picture.GetWidth(), uint32_t(c.m_Width));
        EXPECT_EQ(picture.GetHeight(), uint32_t(c.m_Height));
        ASSERT_EQ(picture.GetColorType(), qgImageClass::PixelFormat_24);
        const uint8_t* middle = picture.GetRow(uint32_t(c.m_Height) / 2) + 3 * (c.m_Width / 2);
        // The rows of the 24-bit picture hold blue, green and red in this order, so the background
        // 0xFF3060C0 is expected as C0, 60, 30. JPEG loses a little precision, hence the tolerance
        // of 3.
        EXPECT_NEAR(middle[0], 0xC0, 3);
        EXPECT_NEAR(middle[1], 0x60, 3);
        EXPECT_NEAR(middle[2], 0x30, 3);
        // A JPEG file starts with the marker FF D8, and FF opens the marker that follows it.
        const std::vector<uint8_t> start = {0xFF, 0xD8, 0xFF};
        std::vector<uint8_t> head(3);
        std::FILE* in = std::fopen(file.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(std::fread(head.data(), 1, 3, in), 3u);
        std::fclose(in);
        EXPECT_EQ(head, start) << "a JPEG file";
    }
    // Looking straight down and at the eye itself.
    const float above[3] = {1000.0f, 0.0f, 3000.0f};
    EXPECT_TRUE(m_World.RenderSnapshot(file.c_str(), 64, 64, above, target));
    EXPECT_FALSE(m_World.RenderSnapshot(file.c_str(), 64, 64, target, target));
    // The overlay's entry draws the current world's snapshot.
    EXPECT_TRUE(fvWorldInstance::RenderCurrentSnapshot(file.c_str(), 64, 64, eye, target));
}
