// Picture test of the billboards on the GL device, headless through EGL and again in a window on Xvfb: 100
// billboards loaded from their settings files, half additive and half alpha-blended, at distances from the camera
// that span their fade, matching the expected picture within 2 a channel. With VH_BILLBOARD_PICTURES naming a
// folder, the picture drawn is written there as "billboards_fading.bmp" (how the expected picture was made).
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgBillboardCtrl.h"
#include "qgBillboardSettings.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkFile.h"
#include "qmMatrix.h"
#include "sgBillboard.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Clear = 0xFF203040;

class qgBillboardPictureGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 160, 120);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        ASSERT_TRUE(m_Folder.Make("qgBillboardPictureGLTest"));
    }
    void TearDown() override
    {
        m_Nodes.clear();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // "<name>.bb" beside the scene file "<name>.ase", its picture in "Textures".
    std::string Settings(const char* name, int32_t kind, uint32_t colour, const char* alpha)
    {
        std::filesystem::create_directories(m_Folder.Path() / "Textures");
        const std::string picture = std::string(name) + ".bmp";
        EXPECT_TRUE(vhWriteBytes((m_Folder.Path() / "Textures" / picture).string(),
                                 vhMakeBmp24(16, 16, [colour](uint32_t, uint32_t) { return colour; })));
        qgBillboardSettings settings;
        settings.m_BlendKind = kind;
        settings.m_Size = 60.0f;
        settings.m_FadeStart = 1000.0f;
        settings.m_FadeEnd = 4000.0f;
        settings.m_TextureName = picture.c_str();
        if (alpha != nullptr)
        {
            // Opaque in the middle, clear at the rim.
            EXPECT_TRUE(vhWriteBytes((m_Folder.Path() / "Textures" / alpha).string(),
                                     vhMakeBmp24(16, 16, [](uint32_t x, uint32_t y) {
                                         const int dx = int(x) - 8, dy = int(y) - 8;
                                         return dx * dx + dy * dy < 40 ? 0xFFFFFFu : 0x404040u;
                                     })));
            settings.m_AlphaTextureName = alpha;
        }
        qkFile file((m_Folder.Path() / (std::string(name) + ".bb")).string().c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(settings.Serialize(file));
        file.Close();
        return (m_Folder.Path() / (std::string(name) + ".ase")).string();
    }
    static int Distance(uint32_t a, uint32_t b)
    {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::vector<std::unique_ptr<sgBillboard>> m_Nodes;
};

} // namespace

TEST_F(qgBillboardPictureGLTest, AHundredBillboardsOfBothKindsFadeWithTheirDistance)
{
    const std::string additive = Settings("beacon", 1, 0xC06020u, nullptr);
    const std::string blended = Settings("glow", 2, 0x40C0E0u, "glow_a.bmp");
    // Ten rows of ten, from 600 to 5100 units before the camera: the near rows whole, the far ones gone.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
        {
            auto node = std::make_unique<sgBillboard>();
            ASSERT_TRUE(node->LoadSettings(qkString((column % 2 == 0 ? additive : blended).c_str())));
            node->SetLocalPosition(-450.0f * float(row + 2) / 5.0f +
                                       0.2f * float(column) * 450.0f * float(row + 2) / 5.0f,
                                   100.0f + 500.0f * float(row), -40.0f * float(row) + 80.0f);
            node->UpdateWorldMatrixFrom(nullptr);
            m_Nodes.push_back(std::move(node));
        }
    qmMatrix view, projection;
    view.LookAtRH(P3f(0.0f, -500.0f, 0.0f), P3f(0.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f));
    projection.PerspectiveFovYRH(0.9f, 160.0f / 120.0f, 10.0f, 10000.0f);
    m_Engine->SetViewMatrix(view, true);
    m_Engine->SetProjectionMatrix(projection, true);
    // The blended billboards are fogged: a linear fog far beyond them, of the clear colour.
    pfRenderDevice& device = m_Engine->GetDevice();
    const float fogStart = 20000.0f, fogEnd = 30000.0f;
    uint32_t startBits = 0, endBits = 0;
    std::memcpy(&startBits, &fogStart, 4);
    std::memcpy(&endBits, &fogEnd, 4);
    device.SetRenderState(34, s_Clear);
    device.SetRenderState(35, 3);
    device.SetRenderState(140, 3);
    device.SetRenderState(36, startBits);
    device.SetRenderState(37, endBits);
    m_Engine->BeginScene();
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
    // The blended pass, then the additive one, as the graph's passes draw them.
    for (uint32_t kind : {2u, 4u})
    {
        qgRenderContext context;
        context.m_PassKind = kind;
        qgBillboardCtrl::OpenPass(context);
        for (const auto& node : m_Nodes)
            if ((node->GetPassMask() & kind) != 0)
                node->Draw(context);
        qgBillboardCtrl::ClosePass(context);
    }
    m_Engine->EndScene();
    // Both kinds fade: the nearest row of each at full level, the farthest gone.
    EXPECT_EQ(m_Nodes[0]->m_Colour, 0x01FFFFFFu);
    EXPECT_EQ(m_Nodes[1]->m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(m_Nodes[99]->m_Colour, 0u);
    EXPECT_EQ(m_Nodes[98]->m_Colour, 0x01000000u);

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    if (const char* folder = std::getenv("VH_BILLBOARD_PICTURES"))
    {
        EXPECT_TRUE(vhWriteBytes(
            std::string(folder) + "/billboards_fading.bmp",
            vhMakeBmp24(width, height, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; })));
    }
    const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/billboard/billboards_fading.bmp";
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
    ASSERT_EQ(expectedWidth, width) << path;
    ASSERT_EQ(expectedHeight, height) << path;
    uint32_t mismatches = 0, drawn = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int distance = Distance(pixels[i], expected[i]);
        worst = std::max(worst, distance);
        mismatches += distance > 2 ? 1 : 0;
        drawn += Distance(expected[i], s_Clear) > 8 ? 1 : 0;
    }
    EXPECT_GT(drawn, width * height / 20) << "the billboards cover a good part of the picture";
    EXPECT_EQ(mismatches, 0u) << "the worst pixel is " << worst << " off";
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qgBillboardPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qgBillboardPictureGLTest.*", 1));
}
