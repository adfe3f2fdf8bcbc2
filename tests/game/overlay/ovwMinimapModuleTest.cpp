// Tests of the minimap: its settings and their bad values, the map frame and the clicks at its corners, a map of
// size 0, the flashes' pulse and the sixteen a frame holds, the camera's area bent to the ground and clipped to
// the map, and the refresh that PROCESS_ACTIVATE stops during play but not at a reset.
#include "ovwMinimapModule.h"
#include "genModuleChrono.h"
#include "ovwOverlaySceneList.h"
#include "ovwOverlayWidgetController.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkINI.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdGameModeHooks.h"
#include "wdMinimapHooks.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

void ReadIni(const std::string& text, vhTempFolder& folder, qkINI& ini)
{
    EXPECT_TRUE(folder.Make("ovwMinimapIni"));
    const std::string path = (folder.Path() / "DefaultGlobal.INI").string();
    std::ofstream(path) << text;
    EXPECT_TRUE(ini.Load(path.c_str(), false, false));
}

} // namespace

// Missing keys give the defaults; a channel outside 0 to 255 or a negative interval is reported and the
// default taken.
TEST(ovwMinimapModule, TheSettingsKeepTheirRanges)
{
    const struct
    {
        const char* m_Text;
        int64_t m_Interval;
        bool m_Active;
        uint8_t m_FarRed;
        uint8_t m_NearBlue;
        uint32_t m_Border;
    } cases[] = {
        {"[OVW_MINIMAP]\n", 5000, true, 128, 255, 0xFFFFFFFFu},
        {"[OVW_MINIMAP]\nUPDATE_TIME_IF_CHANGE = 250\nPROCESS_ACTIVATE = 0\nCOLOR_CAMERA_R_MAX = 10\n"
         "COLOR_CAMERA_B_MIN = 20\nCOLOR_CAMERA_BORDER = 255 0 0\n",
         250, false, 10, 20, 0xFFFF0000u},
        {"[OVW_MINIMAP]\nUPDATE_TIME_IF_CHANGE = -3\nCOLOR_CAMERA_R_MAX = 300\nCOLOR_CAMERA_B_MIN = -1\n", 5000, true,
         128, 255, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        vhTempFolder folder;
        qkINI ini;
        ReadIni(c.m_Text, folder, ini);
        const ovwMinimapModule::Settings settings = ovwMinimapModule::ReadSettings(&ini);
        EXPECT_EQ(settings.m_UpdateInterval, c.m_Interval);
        EXPECT_EQ(settings.m_ProcessActive, c.m_Active);
        EXPECT_EQ(settings.m_Far[2], c.m_FarRed);
        EXPECT_EQ(settings.m_Near[0], c.m_NearBlue);
        EXPECT_EQ(settings.m_Border, c.m_Border);
    }
}

// The widget's bottom-left corner is map point (0, 0) and its top-right corner the map's size; points outside
// the widget, and every point of a map of size 0, are not on the map.
TEST(ovwMinimapModule, TheCornersOfTheWidgetAreTheMapsCorners)
{
    const ovwMinimapModule::Frame frame = ovwMinimapModule::MakeFrame(800.0f, 560.0f, 200.0f, 200.0f);
    const struct
    {
        float m_X, m_Y, m_MapWidth, m_MapHeight;
        bool m_On;
        float m_MapX, m_MapY;
    } cases[] = {
        {800.0f, 760.0f, 4096.0f, 8192.0f, true, 0.0f, 0.0f},
        {1000.0f, 560.0f, 4096.0f, 8192.0f, true, 4096.0f, 8192.0f},
        {900.0f, 660.0f, 4096.0f, 8192.0f, true, 2048.0f, 4096.0f},
        {799.0f, 700.0f, 4096.0f, 8192.0f, false, 0, 0},
        {900.0f, 761.0f, 4096.0f, 8192.0f, false, 0, 0},
        {900.0f, 660.0f, 0.0f, 0.0f, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_X) + ", " + std::to_string(c.m_Y));
        ovwMinimapModule::Point map;
        ASSERT_EQ(ovwMinimapModule::ScreenToMap(frame, c.m_MapWidth, c.m_MapHeight, c.m_X, c.m_Y, map), c.m_On);
        if (!c.m_On)
            continue;
        EXPECT_NEAR(map.m_X, c.m_MapX, 0.01f);
        EXPECT_NEAR(map.m_Y, c.m_MapY, 0.01f);
        const ovwMinimapModule::Point back =
            ovwMinimapModule::MapToScreen(frame, c.m_MapWidth, c.m_MapHeight, map.m_X, map.m_Y);
        EXPECT_NEAR(back.m_X, c.m_X, 0.01f);
        EXPECT_NEAR(back.m_Y, c.m_Y, 0.01f);
    }
}

// A flash of time 0.45 has phase 0.5, radius 30000 and alpha 180; the phase is at least 0.1.
TEST(ovwMinimapModule, AFlashPulsesOverNineTenthsOfASecond)
{
    const struct
    {
        float m_Time, m_Phase, m_Radius;
        uint8_t m_Alpha;
    } cases[] = {{0.45f, 0.5f, 30000.0f, 180}, {0.0f, 0.1f, 6000.0f, 241}, {1.35f, 0.5f, 30000.0f, 180}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Time);
        float phase = 0.0f, radius = 0.0f;
        uint8_t alpha = 0;
        ovwMinimapModule::FlashShape(c.m_Time, phase, radius, alpha);
        EXPECT_NEAR(phase, c.m_Phase, 1e-4f);
        EXPECT_NEAR(radius, c.m_Radius, 5.0f);
        EXPECT_EQ(alpha, c.m_Alpha);
    }
}

// Seventeen flashes: sixteen fill the hundred-vertex buffer (96 vertices) and advance, the seventeenth waits;
// an inactive flash is removed; every vertex lies on the widget, clamped to the map.
TEST(ovwMinimapModule, SixteenFlashesADrawAndTheOthersWait)
{
    const ovwMinimapModule::Frame frame = ovwMinimapModule::MakeFrame(0.0f, 0.0f, 256.0f, 256.0f);
    std::vector<ovwMinimapModule::Flash> flashes(18);
    for (size_t i = 0; i < flashes.size(); ++i)
    {
        flashes[i].m_X = 1000.0f * float(i);
        flashes[i].m_Y = 500.0f;
        flashes[i].m_Time = 0.45f;
    }
    flashes[3].m_Active = 0;
    ovwMinimapModule::FlashVertex vertices[ovwMinimapModule::FLASH_VERTICES] = {};
    const uint32_t count = ovwMinimapModule::BuildFlashes(flashes, frame, 65536.0f, 65536.0f, 0.2f, 0.1f, vertices);
    EXPECT_EQ(count, 96u);
    ASSERT_EQ(flashes.size(), 17u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(flashes[i].m_Time, 0.55f, 1e-5f) << i;
    EXPECT_NEAR(flashes[16].m_Time, 0.45f, 1e-5f) << "the seventeenth waits";
    for (uint32_t i = 0; i < count; ++i)
    {
        EXPECT_GE(vertices[i].m_X, 0.0f);
        EXPECT_LE(vertices[i].m_X, 256.0f);
        EXPECT_GE(vertices[i].m_Y, 0.0f);
        EXPECT_LE(vertices[i].m_Y, 256.0f);
        EXPECT_EQ(vertices[i].m_Colour, 0xB4FF0000u);
        EXPECT_FLOAT_EQ(vertices[i].m_Z, 0.2f);
    }
    // The first flash lies at x = 0: its square is clamped at the map's edge, its texture follows (u 0.5).
    EXPECT_FLOAT_EQ(vertices[0].m_U, 0.5f);
}

// A camera looking at the horizon bends its upper rays down to -0.01: a very deep area, clipped to the map; the
// far colour share grows from the near edge to the far one.
TEST(ovwMinimapModule, TheCameraAreaIsBentToTheGroundAndClippedToTheMap)
{
    const float eye[3] = {2000.0f, 2000.0f, 3000.0f};
    const float flat[3] = {2000.0f, 12000.0f, 3000.0f};
    const float up[3] = {0.0f, 0.0f, 1.0f};
    ovwMinimapModule::Point ground[4];
    ovwMinimapModule::CameraGround(eye, flat, up, 1.0471976f, 1.3333334f, 0.0f, ground);
    // The far corners: bent down to -0.01, they reach 3000 / 0.01 = 300000 ahead.
    EXPECT_GT(ground[0].m_Y, 100000.0f);
    EXPECT_GT(ground[1].m_Y, 100000.0f);
    EXPECT_LT(ground[2].m_Y, ground[0].m_Y);
    const std::vector<ovwMinimapModule::Point> clipped =
        ovwMinimapModule::ClipToMap({ground[0], ground[1], ground[2], ground[3]}, 8192.0f, 8192.0f);
    ASSERT_GE(clipped.size(), 3u);
    for (const ovwMinimapModule::Point& p : clipped)
    {
        EXPECT_GE(p.m_X, -0.01f);
        EXPECT_LE(p.m_X, 8192.01f);
        EXPECT_GE(p.m_Y, -0.01f);
        EXPECT_LE(p.m_Y, 8192.01f);
    }
    EXPECT_NEAR(ovwMinimapModule::FarShare(ground, ground[2]), 0.0f, 1e-4f);
    EXPECT_NEAR(ovwMinimapModule::FarShare(ground, ground[0]), 1.0f, 1e-3f);
    // A camera looking straight down sees a rectangle around the point under it.
    const float down[3] = {2000.0f, 2001.0f, 0.0f};
    ovwMinimapModule::CameraGround(eye, down, up, 1.0471976f, 1.0f, 0.0f, ground);
    for (const ovwMinimapModule::Point& p : ground)
    {
        EXPECT_NEAR(std::fabs(p.m_X - 2000.0f), 3000.0f * 0.57735f, 20.0f);
        EXPECT_NEAR(std::fabs(p.m_Y - 2000.0f), 3000.0f * 0.57735f, 20.0f);
    }
}

namespace {

uint32_t s_CellsX = 64;
uint64_t s_Now = 1000;

class ovwMinimapClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_Now; }
};
bool s_PictureChanged = false;

class ovwMinimapWidgetTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("ovwMinimap"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[WID_MINIMAP]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 800 560 200 200\nZPRIORITY = 0.4\nVISIBLE = 1\n";
        qoRegisterWidgetCreators();
        s_CellsX = 64;
        s_PictureChanged = false;
        wdGetTerrainHooks().m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
            x = s_CellsX;
            y = 32;
            size = 64.0f;
            return true;
        };
        wdGetMinimapHooks().m_UpdateMinimapTexture = [] { return s_PictureChanged; };
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        s_Now = 1000;
        m_Clock.SetClock(std::make_unique<ovwMinimapClock>());
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Minimap = m_Controller->GetMinimap();
        ASSERT_NE(m_Minimap, nullptr);
        ASSERT_NE(m_Minimap->GetWidget(), nullptr);
    }
    void TearDown() override
    {
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
    }

    vhTempFolder m_Folder;
    genModuleChrono m_Clock{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwMinimapModule* m_Minimap = nullptr;
};

} // namespace

// The widget's size and the terrain's give the frame; a changed picture refreshes the map size during play only
// while PROCESS_ACTIVATE is on; a reset refreshes it in any case and drops the flashes.
TEST_F(ovwMinimapWidgetTest, TheMapSizeFollowsTheTerrain)
{
    EXPECT_FLOAT_EQ(m_Minimap->GetMapWidth(), 4096.0f);
    EXPECT_FLOAT_EQ(m_Minimap->GetMapHeight(), 2048.0f);
    EXPECT_FLOAT_EQ(m_Minimap->GetFrame().m_OriginX, 800.0f);
    EXPECT_FLOAT_EQ(m_Minimap->GetFrame().m_OriginY, 760.0f);
    // The quad's corners: top-left (0, 1) at the widget's top-left, depth z x 0.9.
    EXPECT_FLOAT_EQ(m_Minimap->GetQuad()[0], 800.0f);
    EXPECT_FLOAT_EQ(m_Minimap->GetQuad()[1], 560.0f);
    EXPECT_NEAR(m_Minimap->GetQuad()[2], m_Minimap->GetWidget()->GetZPriority() * 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(m_Minimap->GetQuad()[5], 1.0f);

    s_CellsX = 128;
    s_PictureChanged = true;
    s_Now += 6000;
    m_Minimap->Process();
    EXPECT_FLOAT_EQ(m_Minimap->GetMapWidth(), 8192.0f) << "refreshed after the interval";

    const_cast<ovwMinimapModule::Settings&>(m_Minimap->GetSettings()).m_ProcessActive = false;
    s_CellsX = 16;
    s_Now += 6000;
    m_Minimap->Process();
    EXPECT_FLOAT_EQ(m_Minimap->GetMapWidth(), 8192.0f) << "PROCESS_ACTIVATE false: no refresh during play";
    m_Minimap->AddFlash(10.0f, 10.0f);
    m_Controller->Reset();
    EXPECT_FLOAT_EQ(m_Minimap->GetMapWidth(), 1024.0f) << "a reset refreshes";
    EXPECT_TRUE(m_Minimap->GetFlashes().empty());
}

// A terrain of no cells gives a map of size 0: nothing is drawn and a click anywhere is ignored.
TEST_F(ovwMinimapWidgetTest, AMapOfSizeZeroIgnoresClicks)
{
    s_CellsX = 0;
    m_Controller->Reset();
    EXPECT_FLOAT_EQ(m_Minimap->GetMapWidth(), 0.0f);
    m_Controller->SetMousePosition(900, 660);
    EXPECT_TRUE(ovwMinimapModule::OnClick(m_Minimap->GetWidget(), 0, nullptr));
    wdGetMinimapHooks().m_HasMinimapTextures = [] { return true; };
    m_Minimap->AddFlash(10.0f, 10.0f);
    m_Minimap->Draw();
    EXPECT_EQ(m_Minimap->GetFlashVertexCount(), 0u);
    EXPECT_TRUE(m_Minimap->GetCameraArea().empty());
}

// A draw puts, in order, the map picture, the flashes and last the map frontiers' lines, these at the widget's Z
// priority x 0.8: in front of the camera area (x 0.85), behind the flashes (x 0.25).
TEST_F(ovwMinimapWidgetTest, TheFrontiersLinesAreDrawnLastBetweenTheFlashesAndTheCameraArea)
{
    static std::vector<std::string> s_Calls;
    static float s_Depth = 0.0f;
    s_Calls.clear();
    s_Depth = 0.0f;
    wdMinimapHooks& hooks = wdGetMinimapHooks();
    hooks.m_HasMinimapTextures = [] { return true; };
    hooks.m_DrawMinimapQuad = [](const float*) { s_Calls.push_back("map"); };
    hooks.m_DrawMinimapFlashes = [](const void*, uint32_t) { s_Calls.push_back("flashes"); };
    hooks.m_DrawMinimapFrontiers = [](float depth) {
        s_Calls.push_back("frontiers");
        s_Depth = depth;
    };
    m_Minimap->AddFlash(100.0f, 100.0f);
    m_Minimap->Draw();
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"map", "flashes", "frontiers"}));
    EXPECT_NEAR(s_Depth, m_Minimap->GetWidget()->GetZPriority() * 0.8f, 1e-6f);

    // A map of size 0 draws none of them.
    s_Calls.clear();
    s_CellsX = 0;
    m_Controller->Reset();
    m_Minimap->Draw();
    EXPECT_TRUE(s_Calls.empty());
}

// The screens' resources kept in the overlay's scene list go when the main screen hides: the list is emptied and
// the engine's banks flushed once; with nothing listed the banks are left alone.
TEST_F(ovwMinimapWidgetTest, ReleasingTheResourcesEmptiesTheSceneListAndFlushesTheBanksOnce)
{
    qgEngineDx* engine = qgEngineDx::Create();
    ovwOverlaySceneList* list = m_Controller->GetSceneList();
    ASSERT_NE(list, nullptr);
    const uint32_t flushes = engine->GetBankFlushCount();
    ovwMinimapModule::ReleaseResources();
    EXPECT_EQ(engine->GetBankFlushCount(), flushes) << "nothing listed";
    boost::shared_ptr<int> kept(new int(3));
    list->Add(kept);
    list->m_KeptSecond = 1;
    ovwMinimapModule::ReleaseResources();
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(list->m_KeptSecond, 0);
    EXPECT_EQ(engine->GetBankFlushCount(), flushes + 1);
}
