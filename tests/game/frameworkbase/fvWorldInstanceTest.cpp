// Tests of the game world: the ten controllers in order, the frame orders, the save and load of a situation.
#include "fvWorldInstance.h"
#include "cLinkTable.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "vhBmpFile.h"
#include "wdTestWorld.h"
#include "wdWorkFolder.h"

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const s_Names[wdCTRL_COUNT] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                           "environment", "gamemode", "prototype", "unit",    "simulation"};

// A controller of the game world that logs its calls, the loading percentage when it is ignited, and owns
// one module that saves a payload and a reference to the first controller's module.
class fvTestController : public wdTestController
{
public:
    explicit fvTestController(const std::string& name) : wdTestController(name) {}
    bool Ignite(const char* name) override
    {
        wdTestLog().push_back(m_Name + ".Ignite@" + std::to_string(fwkFrameWnd::GetLastPercent()));
        const bool result = wdTestController::Ignite(name);
        wdTestModule& module = Add(m_Name + "Module");
        module.m_Payload = m_Name + " payload";
        return result;
    }
    void Shutdown() override
    {
        Log("Shutdown");
        for (auto& module : m_Owned)
            module->Shutdown();
        wdTestController::Shutdown();
    }
};

template <int Kind> wdControllerBase* Make()
{
    return new fvTestController(s_Names[Kind]);
}

std::vector<std::string> Filter(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const std::string& entry : wdTestLog())
        if (entry.size() > suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            entry.find("Module.") == std::string::npos)
            out.push_back(entry.substr(0, entry.size() - suffix.size()));
    return out;
}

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
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        wdTestLog().clear();
        m_Saved = wdGetWorldHooks();
        wdWorldHooks& hooks = wdGetWorldHooks();
        hooks.m_CreateController[0] = Make<0>;
        hooks.m_CreateController[1] = Make<1>;
        hooks.m_CreateController[2] = Make<2>;
        hooks.m_CreateController[3] = Make<3>;
        hooks.m_CreateController[4] = Make<4>;
        hooks.m_CreateController[5] = Make<5>;
        hooks.m_CreateController[6] = Make<6>;
        hooks.m_CreateController[7] = Make<7>;
        hooks.m_CreateController[8] = Make<8>;
        hooks.m_CreateController[9] = Make<9>;
        hooks.m_GetGameState = [] { return s_GameState; };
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
        m_World.Shutdown();
        cLinkTable::Publish(nullptr);
        qgEngineDx::Destroy();
        wdGetWorldHooks() = m_Saved;
        fwkFolderTest::TearDown();
    }

    fvTestController& Controller(wdControllerKind kind)
    {
        return *static_cast<fvTestController*>(fvWorldInstance::GetController(kind));
    }

    static inline int s_GameState = 0;
    // The loading percentage shown before the world's start: what an earlier load of the process left.
    int m_PercentBefore = 0;
    wdWorldHooks m_Saved;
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
    m_World.Reset();
    EXPECT_EQ(Filter(".Reset"), Names({3, 1, 9, 2, 4, 5, 7, 8, 6}));

    wdTestLog().clear();
    m_World.RenderScene();
    EXPECT_EQ(Filter(".Render"), Names({3, 7, 4, 8, 9, 6, 1, 0}));

    wdTestLog().clear();
    m_World.PrepareRenderAll();
    EXPECT_EQ(Filter(".PrepareRender"), Names({0, 3, 4, 7, 8, 9, 1, 5, 6, 2}));
}

TEST_F(fvWorldInstanceTest, GameStatesNarrowThePreparationAndNotReadyDrawsNoScene)
{
    struct Case
    {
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
    m_World.Shutdown();
    EXPECT_EQ(Filter(".Shutdown"), Names({6, 5, 9, 7, 8, 1, 4, 3, 2, 0}));
    for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
        EXPECT_EQ(fvWorldInstance::GetController(wdControllerKind(kind)), nullptr);
    EXPECT_EQ(wdWorldInstanceBase::GetCurrent(), nullptr);
}

TEST_F(fvWorldInstanceTest, SaveWritesTheVersionAndEveryBlockAndLoadRelinks)
{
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
    EXPECT_FALSE(archive.HasFile("game_snap.bmp"));
    for (const char* name : s_Names)
        EXPECT_TRUE(archive.HasFile((std::string(name) + "Module.situation.auto").c_str())) << name;

    Controller(wdCTRL_ENTITY).m_Owned[0]->m_Partner = nullptr;
    Controller(wdCTRL_TERRAIN).m_Owned[0]->m_Payload.clear();
    EXPECT_TRUE(m_World.m_bLoadSituation(archive));
    EXPECT_EQ(Controller(wdCTRL_ENTITY).m_Owned[0]->m_Partner, Controller(wdCTRL_GENERAL).m_Owned[0].get());
    EXPECT_EQ(Controller(wdCTRL_TERRAIN).m_Owned[0]->m_Payload, "terrain payload");
    EXPECT_TRUE(fvWorldInstance::IsWorldNotReady());
}

TEST_F(fvWorldInstanceTest, AFailedLoadResetsTheWorldAndSaysSo)
{
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip("city.vhs", "wb"));
        EXPECT_TRUE(m_World.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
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
    wdGetWorldHooks().m_RenderSnapshot = [](const char* file, int width, int height) {
        s_Written = file;
        std::FILE* out = std::fopen(file, "wb");
        std::fprintf(out, "BM%dx%d", width, height);
        std::fclose(out);
        return true;
    };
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
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture.GetBuffer()), picture.GetLength()), "BM320x240");
    wdWorkFolder::Destroy();
}

TEST(fvWorldInstanceNames, ProfileNamesBecomeSafeFolderNames)
{
    const struct
    {
        const char* m_In;
        const char* m_Out;
    } cases[] = {{"Anna", "Anna"}, {"../../etc", "______etc"}, {"a/b\\c", "a_b_c"}, {"", "_"}, {"x:y ", "x_y"}};
    for (const auto& c : cases)
        EXPECT_STREQ(fvWorldInstance::MakeSafeFolderName(c.m_In).c_str(), c.m_Out) << c.m_In;
}

} // namespace
