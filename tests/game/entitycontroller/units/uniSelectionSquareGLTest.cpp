// Tests of the selection band drawn on the GL device, headless through EGL and in a window on Xvfb (run by the
// placement pictures' Xvfb case): seen from above, the band around a selected building is the owner's colour at
// alpha 200 over what lies below, between the footprint and the outline 50 units outside it, and nothing is drawn
// inside or beyond.
#include "entTestSupport.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "uniSelectionSquare.h"
#include "uniUnitHooks.h"
#include "vhKeptHooks.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
constexpr uint32_t s_Clear = 0xFF102030;
constexpr uint32_t s_Owner = 0xFF20E040;
// World x and y from -500 to 500 across and up the picture, z as depth.
constexpr float s_Half = 500.0f;
const float s_TopView[16] = {1.0f / s_Half, 0, 0, 0, 0, 1.0f / s_Half, 0, 0, 0, 0, 1.0f / 10000.0f, 0, 0, 0, 0.5f, 1};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The owner's colour at alpha 200 over the clear colour.
uint32_t Blended()
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float src = float((s_Owner >> shift) & 0xFF), dst = float((s_Clear >> shift) & 0xFF);
        out |= uint32_t(std::lround((src * 200.0f + dst * 55.0f) / 255.0f)) << shift;
    }
    return out;
}

class uniSelectionSquareGLTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (a child of the placement pictures' Xvfb case) draws into a window on its display.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        uniGetUnitHooks().m_GetPlayerColour = [](int32_t) { return s_Owner; };
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_Width), int32_t(s_Height));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
        entWorldTest::TearDown();
    }

    // The pixel at the world point of the picture.
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        const uint32_t px = uint32_t((x + s_Half) / (2.0f * s_Half) * float(s_Width));
        const uint32_t py = uint32_t((s_Half - y) / (2.0f * s_Half) * float(s_Height));
        return pixels[size_t(py) * s_Width + px];
    }

    vhKeptHooks m_Hooks;
    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

TEST_F(uniSelectionSquareGLTest, TheBandIsTheOwnersColourBetweenTheFootprintAndItsOutline)
{
    entBase* building = Make(entCLASS_BUILDING, "villa", 0, 0.0f, 0.0f);
    const float box[6] = {-200.0f, -200.0f, 0.0f, 200.0f, 200.0f, 500.0f};
    building->SetBoundingBox(box);
    Prototype("villa")->m_ShowGabarit = true;

    uniSelectionSquare band;
    band.Init();
    ASSERT_NE(band.GetBuffer(), nullptr);
    band.SetSelectedEntity(building);
    ASSERT_EQ(band.GetVertexCount(), 10u);

    pfRenderDevice& device = m_Engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, s_TopView);
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
    band.Render();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_Width);
    ASSERT_EQ(height, s_Height);

    const uint32_t blended = Blended();
    const struct
    {
        float x, y;
        bool band;
    } rows[] = {
        {225.0f, 0.0f, true},   {-225.0f, 0.0f, true},    {0.0f, 225.0f, true},    {0.0f, -225.0f, true},
        {225.0f, 225.0f, true}, {0.0f, 0.0f, false},      {150.0f, 100.0f, false}, {320.0f, 0.0f, false},
        {0.0f, 400.0f, false},  {-300.0f, 300.0f, false},
    };
    for (const auto& row : rows)
    {
        const uint32_t actual = At(pixels, row.x, row.y);
        EXPECT_TRUE(Near(actual, row.band ? blended : s_Clear, 3))
            << row.x << ", " << row.y << ": " << std::hex << actual << " for " << (row.band ? blended : s_Clear);
    }
}

} // namespace
