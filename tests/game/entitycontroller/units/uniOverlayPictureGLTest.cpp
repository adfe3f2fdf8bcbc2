// Test of what the player sees while placing a building next to a selected one, drawn on the GL device headless
// through EGL and again in a window on Xvfb: seen from above a flat ground, the ghost of a service building shows
// its footprint's decal and its influence ring, and the selected building its owner's band; the picture matches
// the expected one within a tolerance. With VH_OVERLAY_PICTURES naming a folder the picture drawn is written
// there as "ghost_ring_band.bmp" (how the expected picture was made).
#include "cVirtualTable.h"
#include "entPosing.h"
#include "entPosingRender.h"
#include "entTestSupport.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkString.h"
#include "srdTestGround.h"
#include "uniSelectionSquare.h"
#include "uniUnitHooks.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
constexpr uint32_t s_Clear = 0xFF000000;
constexpr uint32_t s_GroundLight = 0xFF5C7E3C;
constexpr uint32_t s_GroundDark = 0xFF4E6E34;
constexpr uint32_t s_Ring = 0xFFF0C020;
constexpr uint32_t s_Owner = 0xFF3080F0;
// The map: 41 x 41 samples 100 apart, flat at height 0; the picture shows it whole, x across and y up.
constexpr int32_t s_Samples = 41;
constexpr float s_Cell = 100.0f;
constexpr float s_Half = 2000.0f;
// Looking down: world x and y from 0 to 4000 across and up the picture, the higher the nearer.
const float s_TopView[16] = {1.0f / s_Half, 0, 0, 0, 0, 1.0f / s_Half, 0, 0, 0, 0, -1.0f / 10000.0f, 0, -1, -1,
                             0.5f,          1};
// The ghost (600 x 400, influence range 1600) and the selected building (500 x 500), apart.
constexpr float s_GhostX = 1700.0f, s_GhostY = 2300.0f, s_Range = 1600.0f;
constexpr float s_BuildingX = 3400.0f, s_BuildingY = 700.0f;
// A pixel matches when each channel is within this of the expected one; a few pixels along edges may differ.
constexpr int s_Tolerance = 6;
constexpr uint32_t s_AllowedMismatches = 24;

int ChannelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

class uniOverlayPictureGLTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (the child of the Xvfb case below) draws into a window on the display it was given.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        uniGetUnitHooks().m_GetPlayerColour = [](int32_t) { return s_Owner; };
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        cVirtualTable::Create()->AddFolder(qkString((std::string(vhTestPath("VH_DATA_DIR")) + "/Textures").c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_Width), int32_t(s_Height));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        m_Posing = std::make_unique<entPosing>();
        m_Posing->GetRenderer()->LoadEffects();
    }
    void TearDown() override
    {
        m_Posing.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        entWorldTest::TearDown();
    }

    // The ground as tiles of 500 in two greens, written into the depth buffer at its height.
    void DrawGround()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, s_TopView);
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        const float tile = 500.0f;
        for (uint32_t dark = 0; dark < 2; ++dark)
        {
            std::vector<P3f> points;
            for (int32_t row = 0; row < 8; ++row)
                for (int32_t column = 0; column < 8; ++column)
                {
                    if (uint32_t((row + column) % 2) != dark)
                        continue;
                    const float x0 = float(column) * tile, y0 = float(row) * tile, x1 = x0 + tile, y1 = y0 + tile;
                    for (const P3f& p : {P3f(x0, y0, 0), P3f(x1, y0, 0), P3f(x1, y1, 0), P3f(x0, y0, 0), P3f(x1, y1, 0),
                                         P3f(x0, y1, 0)})
                        points.push_back(p);
                }
            m_Engine->GetShape3D().DrawTriangles(points, dark != 0 ? s_GroundDark : s_GroundLight);
        }
    }

    // The ghost of the school, a service of influence range 1600, being placed in mode 0 and valid.
    void PlaceGhost()
    {
        proPrototype* school = Prototype("school");
        school->m_InfluenceType = E_PROTO_INFLUENCE_TYPE_RADIUS;
        school->m_InfluenceRange = s_Range;
        school->m_InfluenceColor = qgColor(s_Ring);
        entBase* ghost = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
        ghost->SetInWorld(false);
        ghost->SetGhost(true);
        ghost->SetPrototype(school, false);
        const float box[6] = {-300.0f, -200.0f, 0.0f, 300.0f, 200.0f, 300.0f};
        ghost->SetBoundingBox(box);
        ghost->SetPosition(s_GhostX, s_GhostY, 0.0f);
        m_Posing->m_Active = true;
        m_Posing->m_Mode = entPOSING_ENTITY;
        m_Posing->m_Moved = true;
        m_Posing->m_Valid = true;
        m_Posing->m_Prototype = school;
        m_Posing->SetGhostEntity(ghost);
        m_Posing->m_Position = P3f(s_GhostX, s_GhostY, 0.0f);
        m_Posing->GetRenderer()->SetFrameTime(0.0f);
    }

    vhKeptHooks m_Hooks;
    vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    srdTestGround m_Ground{s_Samples, s_Cell, 1.0f, [](float, float) { return 0.0f; }};
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<entPosing> m_Posing;
};

TEST_F(uniOverlayPictureGLTest, AGhostWithItsRingAndASelectedBuildingsBandMatchTheirPicture)
{
    // The villa, selected, whose prototype shows its band.
    entBase* building = Make(entCLASS_BUILDING, "villa", 0, s_BuildingX, s_BuildingY);
    const float box[6] = {-250.0f, -250.0f, 0.0f, 250.0f, 250.0f, 400.0f};
    building->SetBoundingBox(box);
    Prototype("villa")->m_ShowGabarit = true;
    uniSelectionSquare band;
    band.Init();
    band.SetSelectedEntity(building);
    ASSERT_EQ(band.GetVertexCount(), 10u);
    PlaceGhost();

    DrawGround();
    m_Posing->Render();
    band.Render();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_Width);
    ASSERT_EQ(height, s_Height);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    if (const char* folder = std::getenv("VH_OVERLAY_PICTURES"))
    {
        const auto colourOf = [&pixels](uint32_t x, uint32_t y) { return pixels[size_t(y) * s_Width + x]; };
        EXPECT_TRUE(
            vhWriteBytes(std::string(folder) + "/ghost_ring_band.bmp", vhMakeBmp24(s_Width, s_Height, colourOf)));
    }

    const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/overlay/ghost_ring_band.bmp";
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
    ASSERT_EQ(expectedWidth, s_Width) << path;
    ASSERT_EQ(expectedHeight, s_Height) << path;
    uint32_t mismatches = 0, drawn = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int distance = ChannelDistance(pixels[i], expected[i]);
        worst = std::max(worst, distance);
        mismatches += distance > s_Tolerance;
        drawn += ChannelDistance(expected[i], s_GroundLight) > 12 && ChannelDistance(expected[i], s_GroundDark) > 12;
    }
    // The decal, the ring and the band cover a good part of the picture, and it is the expected one.
    EXPECT_GT(drawn, s_Width * s_Height / 40);
    EXPECT_LE(mismatches, s_AllowedMismatches) << "the worst pixel is " << worst << " off";

    // Where each lies: the ring at its range, the decal under the ghost, the band around the building, and the
    // ground left as it was between them.
    auto at = [&pixels](float x, float y) {
        const uint32_t px = uint32_t(x / (2.0f * s_Half) * float(s_Width));
        const uint32_t py = uint32_t((2.0f * s_Half - y) / (2.0f * s_Half) * float(s_Height));
        return pixels[size_t(py) * s_Width + px];
    };
    // The ring's corners lie on the circle, every tenth of a turn for this range.
    ASSERT_EQ(entPosingRender::GetRingSteps(s_Range), 10u);
    for (int corner : {0, 1, 5, 6, 8})
    {
        const float angle = 6.2831853f * float(corner) / 10.0f;
        const uint32_t actual = at(s_GhostX + s_Range * std::cos(angle), s_GhostY + s_Range * std::sin(angle));
        EXPECT_LE(ChannelDistance(actual, s_Ring & 0xFFFFFFu), 16)
            << "ring at corner " << corner << ": " << std::hex << actual;
    }
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {200.0f, 120.0f}, {-200.0f, -120.0f}})
        EXPECT_GT(ChannelDistance(at(s_GhostX + x, s_GhostY + y), s_GroundLight), 12) << "decal at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{275.0f, 0.0f}, {-275.0f, 0.0f}, {0.0f, 275.0f}, {0.0f, -275.0f}})
    {
        const uint32_t actual = at(s_BuildingX + x, s_BuildingY + y);
        EXPECT_LE(ChannelDistance(actual, s_Owner & 0xFFFFFFu), 64) << "band at " << x << ", " << y;
        EXPECT_GT(ChannelDistance(actual, s_Owner & 0xFFFFFFu), 4) << "the band lets the ground show through";
    }
    for (const auto& [x, y] :
         {std::pair{s_BuildingX, s_BuildingY}, {s_GhostX + 800.0f, s_GhostY}, {s_GhostX, s_GhostY + 1000.0f}})
    {
        const uint32_t actual = at(x, y);
        EXPECT_TRUE(ChannelDistance(actual, s_GroundLight & 0xFFFFFFu) <= 2 ||
                    ChannelDistance(actual, s_GroundDark & 0xFFFFFFu) <= 2)
            << "ground at " << x << ", " << y << ": " << std::hex << actual;
    }
}

// The same picture in the engine's window on an X server: the case again in a child process that takes the
// display and the windowed mode from its settings.
TEST(uniOverlayPictureXvfbTest, TheSamePictureMatchesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("uniOverlayPictureGLTest.*", 1));
}

} // namespace
