// Tests of the placement preview drawn on the GL device, headless through EGL and again in a window on Xvfb: seen
// from above, a ring of the roads' reach texture in the strip buffer is its colour along its middle and leaves the
// inside and the outside as they were, with or without the placement effects; a ghost placed in mode 0 shows its
// footprint's decal under it and its influence ring around it.
#include "cVirtualTable.h"
#include "entClassRegister.h"
#include "entPosing.h"
#include "entPosingRender.h"
#include "entTestSupport.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "shdFXBank.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
constexpr uint32_t s_Clear = 0xFF102030;
constexpr uint32_t s_Ring = 0xFF20E040;
// World x and y from 0 to 5000 across and up the picture (rings keep to the map, which starts at 0), z as depth.
constexpr float s_Half = 2500.0f;
const float s_TopView[16] = {1.0f / s_Half, 0, 0, 0, 0, 1.0f / s_Half, 0, 0, 0, 0, 1.0f / 10000.0f, 0, -1, -1, 0.5f, 1};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class entPosingRenderGLTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (a child of the Xvfb case below) draws into a window on the display it was given.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures").c_str()));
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
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
        entWorldTest::TearDown();
    }

    // The top view over the picture, cleared.
    void LookDown()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, s_TopView);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        const uint32_t px = uint32_t(x / (2.0f * s_Half) * float(s_Width));
        const uint32_t py = uint32_t((2.0f * s_Half - y) / (2.0f * s_Half) * float(s_Height));
        return pixels[size_t(py) * s_Width + px];
    }

    vhKeptHooks m_Hooks;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<entPosing> m_Posing;
    bool m_HadRender = false;
    std::string m_Render;
};

TEST_F(entPosingRenderGLTest, ARingIsItsColourAlongItsMiddleAndNothingInsideOrOutside)
{
    entPosingRender* render = m_Posing->GetRenderer();
    ASSERT_NE(render->GetRingBuffer(), nullptr);
    LookDown();
    // 2000 is 12 steps: the points at every 30 degrees lie on the circle.
    ASSERT_EQ(entPosingRender::GetRingSteps(2000.0f), 12u);
    render->DrawRing(P3f(s_Half, s_Half, 0.0f), 2000.0f, s_Ring);
    render->FlushRings();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_Width);

    const struct
    {
        float x, y;
        bool ring;
    } rows[] = {
        {2000.0f, 0.0f, true},  {-2000.0f, 0.0f, true},   {0.0f, 2000.0f, true},
        {0.0f, -2000.0f, true}, {1732.0f, 1000.0f, true}, {0.0f, 0.0f, false},
        {1000.0f, 0.0f, false}, {2300.0f, 0.0f, false},   {1800.0f, 1800.0f, false},
    };
    for (const auto& row : rows)
    {
        const uint32_t actual = At(pixels, s_Half + row.x, s_Half + row.y);
        EXPECT_TRUE(Near(actual, row.ring ? s_Ring : s_Clear, row.ring ? 12 : 2))
            << row.x << ", " << row.y << ": " << std::hex << actual;
    }
}

TEST_F(entPosingRenderGLTest, AGhostShowsItsFootprintsDecalUnderItAndItsInfluenceRingAroundIt)
{
    proPrototype* school = Prototype("school");
    school->m_InfluenceType = E_PROTO_INFLUENCE_TYPE_RADIUS;
    school->m_InfluenceRange = 2000.0f;
    school->m_InfluenceColor = qgColor(s_Ring);
    // A ghost of 800 x 400 about the picture's centre, placed in mode 0 and valid.
    entBase* ghost = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
    ghost->SetInWorld(false);
    ghost->SetGhost(true);
    ghost->SetPrototype(school, false);
    const float box[6] = {-400.0f, -200.0f, 0.0f, 400.0f, 200.0f, 300.0f};
    ghost->SetBoundingBox(box);
    ghost->SetPosition(s_Half, s_Half, 0.0f);
    m_Posing->m_Active = true;
    m_Posing->m_Mode = entPOSING_ENTITY;
    m_Posing->m_Moved = true;
    m_Posing->m_Valid = true;
    m_Posing->m_Prototype = school;
    m_Posing->SetGhostEntity(ghost);
    m_Posing->m_Position = P3f(s_Half, s_Half, 0.0f);
    m_Posing->GetRenderer()->SetFrameTime(0.0f);

    LookDown();
    m_Posing->Render();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_Width);
    ASSERT_EQ(height, s_Height);

    // The decal covers the footprint and nothing beyond it; the ring lies at its range.
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {300.0f, 150.0f}, {-300.0f, -150.0f}})
        EXPECT_FALSE(Near(At(pixels, s_Half + x, s_Half + y), s_Clear, 8)) << "decal at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{600.0f, 0.0f}, {0.0f, 400.0f}, {1200.0f, 1200.0f}, {2400.0f, 0.0f}})
        EXPECT_TRUE(Near(At(pixels, s_Half + x, s_Half + y), s_Clear, 2)) << "clear at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{2000.0f, 0.0f}, {-2000.0f, 0.0f}, {0.0f, 2000.0f}, {0.0f, -2000.0f}})
        EXPECT_TRUE(Near(At(pixels, s_Half + x, s_Half + y), s_Ring, 12)) << "ring at " << x << ", " << y;
}

// The decal drawn through Posing.fx shows the placement's state: green while it is valid (at the top of its pulse
// here), red when it is not.
TEST_F(entPosingRenderGLTest, AValidDecalIsGreenAndAnInvalidOneRed)
{
    // The effects of the data folder, found through the virtual file table (the cases above draw the plain states).
    cVirtualTable::Get()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Shader").c_str()));
    // The bank keeps the failed loads of the set-up until its unused entries go.
    shdFXBank::Get()->RemoveUnused();
    m_Posing->GetRenderer()->LoadEffects();
    ASSERT_NE(m_Posing->GetRenderer()->GetDecalShader(), nullptr) << "Posing.fx loads on the GL device";
    proPrototype* school = Prototype("school");
    for (const bool valid : {true, false})
    {
        SCOPED_TRACE(valid ? "valid" : "invalid");
        entBase* ghost = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
        ghost->SetInWorld(false);
        ghost->SetGhost(true);
        ghost->SetPrototype(school, false);
        const float box[6] = {-400.0f, -200.0f, 0.0f, 400.0f, 200.0f, 300.0f};
        ghost->SetBoundingBox(box);
        ghost->SetPosition(s_Half, s_Half, 0.0f);
        m_Posing->m_Active = true;
        m_Posing->m_Mode = entPOSING_ENTITY;
        m_Posing->m_Moved = true;
        m_Posing->m_Valid = valid;
        m_Posing->m_Prototype = school;
        m_Posing->SetGhostEntity(ghost);
        m_Posing->m_Position = P3f(s_Half, s_Half, 0.0f);
        m_Posing->GetRenderer()->SetFrameTime(0.0f);

        LookDown();
        m_Posing->Render();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        const uint32_t centre = At(pixels, s_Half, s_Half);
        const int red = int((centre >> 16) & 0xFF), green = int((centre >> 8) & 0xFF);
        const int clearRed = int((s_Clear >> 16) & 0xFF), clearGreen = int((s_Clear >> 8) & 0xFF);
        if (valid)
            EXPECT_GT(green - clearGreen, red - clearRed) << std::hex << centre;
        else
            EXPECT_GT(red - clearRed, green - clearGreen) << std::hex << centre;
        EXPECT_TRUE(Near(At(pixels, s_Half + 1200.0f, s_Half + 1200.0f), s_Clear, 2)) << "clear beyond the decal";
    }
}

// The same cases in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(entPosingRenderGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("entPosingRenderGLTest.*:uniSelectionSquareGLTest.*", 4));
}

} // namespace
