// The camera's footprint band on the GL device, headless through EGL and again in a window on the test's own
// Xvfb: a view from high above a grey ground, the band of a nearer view laid over it. Inside the nearer view's
// footprint the frame keeps its grey; outside, the band darkens it by its alpha, half at first, a quarter after a
// quarter of a second, nothing once the half second has run out.
#include "genCameraFootprint.h"
#include "genCameraFootprintDraw.h"
#include "genCameraWorldHooks.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qmMatrix.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_View = 256;
constexpr uint32_t s_Grey = 0xFF808080u;

class genCameraFootprintDrawGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        // "Data/Shader/..." is found under the data folder's parent, as under the program folder.
        m_Folders = qkGetSearchFolders().size();
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_View), int32_t(s_View));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        // The entry as the general controller fills it.
        genGetCameraWorldHooks().m_DrawFootprint = [](const float* points, const uint32_t* colours,
                                                      const uint16_t* indices) {
            genCameraFootprintDraw::Get().Draw(points, colours, indices);
        };
    }
    void TearDown() override
    {
        genGetCameraWorldHooks().m_DrawFootprint = nullptr;
        genCameraFootprintDraw::Shutdown();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        qkGetSearchFolders().resize(m_Folders);
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // One frame from the eye given, cleared grey, with the band drawn when it still fades; the pixels read back.
    std::vector<uint32_t> Frame(genCameraFootprint& band, float seconds)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.BeginScene();
        const pfD3DVIEWPORT9 viewport{0, 0, s_View, s_View, 0.0f, 1.0f};
        device.SetViewport(viewport);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Grey, 1.0f, 0);
        qmMatrix view(true);
        view.LookAtRH(m_Eye, m_Target, P3f(0.0f, 0.0f, 1.0f));
        qmMatrix projection(true);
        projection.PerspectiveFovRH(1.0471976f, 1.0f, 100.0f, 200000.0f);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
        m_Engine->ClearDrawList();
        band.Render(seconds);
        device.EndScene();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_GE(width, s_View);
        m_Width = width;
        device.Present(nullptr, nullptr, nullptr);
        return pixels;
    }
    uint32_t Green(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) const
    {
        return (pixels[size_t(y) * m_Width + x] >> 8) & 0xFF;
    }

    qgEngineDx* m_Engine = nullptr;
    uint32_t m_Width = 0;
    size_t m_Folders = 0;
    bool m_HadRender = false;
    std::string m_Render;
    // The frame's view: from far south and high above the middle of the ground.
    P3f m_Eye{0.0f, -20000.0f, 30000.0f};
    P3f m_Target{0.0f, 0.0f, 0.0f};
};

} // namespace

TEST_F(genCameraFootprintDrawGLTest, TheBandDarkensAroundTheNearerViewAndFadesInHalfASecond)
{
    // The band of a view from ten times nearer, as a zoom in builds it.
    genCameraFootprint band;
    band.Build(P3f(0.0f, -2000.0f, 3000.0f), m_Target, 1.0471976f, 1.0f);
    const struct
    {
        float m_Seconds;    // the frame's real time before the band is drawn
        uint32_t m_Outside; // the corner's green: 128 less the band's share
        bool m_Drawn;
    } rows[] = {
        {0.0f, 64, true},   // alpha 128: about half of the grey is left
        {0.25f, 96, true},  // alpha 64 after a quarter of a second
        {0.25f, 128, false} // run out: nothing drawn
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Seconds);
        const bool fading = band.GetFadeTime() - row.m_Seconds > 0.0f;
        ASSERT_EQ(fading, row.m_Drawn);
        const std::vector<uint32_t> pixels = Frame(band, row.m_Seconds);
        ASSERT_FALSE(pixels.empty());
        // The middle lies inside the nearer view's footprint; the corners far outside it.
        EXPECT_NEAR(int(Green(pixels, s_View / 2, s_View / 2)), 128, 2);
        for (const auto& [x, y] : {std::pair{4u, 4u}, {s_View - 5, 4u}, {4u, s_View - 5}, {s_View - 5, s_View - 5}})
            EXPECT_NEAR(int(Green(pixels, x, y)), int(row.m_Outside), 3) << x << ", " << y;
        // The draw is recorded with the strip's ten points.
        int32_t recorded = 0;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == qgDrawRecord::Kind_Buffer && record.m_Text == "footprint")
            {
                ++recorded;
                EXPECT_EQ(record.m_Points.size(), 10u);
                EXPECT_EQ(record.m_Count, 8u);
            }
        EXPECT_EQ(recorded, row.m_Drawn ? 1 : 0);
    }
    EXPECT_TRUE(genCameraFootprintDraw::Get().IsMade());
}

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(genCameraFootprintDrawGLXvfbTest, TheSameBandPassesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("genCameraFootprintDrawGLTest.*", 1));
}
