// Picture test of a dummy's marker and two billboards on the GL device, headless through EGL and again in a window
// on Xvfb: the marker's box and axes in the main pass, then the billboards in their passes, matching the expected
// picture within 2 a channel. With VH_BILLBOARD_PICTURES naming a folder, the picture drawn is written there as
// "marker_and_billboards.bmp" (how the expected picture was made).
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgBillboardCtrl.h"
#include "qgBillboardSettings.h"
#include "qgDummyAttribute.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qmMatrix.h"
#include "sgBillboard.h"
#include "sgDummy.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The clear colour serves twice: as the background of the scene, and as the value a pixel must
// differ from to count as drawn.
constexpr uint32_t s_MarkerClear = 0xFF102030;

// The largest difference among the three low bytes of two colours. For 0x102030 and 0x13202F the
// differences are 1, 0 and 3, so the result is 3. The top byte is left out, so a colour with alpha
// can be compared with a 24-bit one.
int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

class sgMarkerPictureGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The environment is set before the engine is created, so the choice of renderer and
        // window is in place for its whole start-up.
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 160, 120);
        // The name is checked too, because a start-up that succeeds on another renderer would draw
        // a picture this test is not meant to judge.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            // GoogleTest does not count a skip as a failure, so the child, which is run for its
            // window, has to fail here instead.
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        ASSERT_TRUE(m_Folder.Make("sgMarkerPictureGLTest"));
    }
    // GoogleTest calls this even after SetUp has skipped or failed, so it also cleans up after a
    // start that got only part of the way.
    void TearDown() override
    {
        // The nodes hold textures, so they go while the engine still exists; as a fixture member
        // the vector would otherwise outlive it.
        m_Billboards.clear();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // "<name>.bb" beside the scene file "<name>.ase", its picture in "Textures".
    std::string Settings(const char* name, int32_t kind, uint32_t colour)
    {
        std::filesystem::create_directories(m_Folder.Path() / "Textures");
        const std::string picture = std::string(name) + ".bmp";
        EXPECT_TRUE(vhWriteBytes((m_Folder.Path() / "Textures" / picture).string(),
                                 vhMakeBmp24(16, 16, [colour](uint32_t, uint32_t) { return colour; })));
        qgBillboardSettings settings;
        settings.m_BlendKind = kind;
        settings.m_Size = 40.0f;
        // The bare file name is stored: the loader looks in "Textures" itself and refuses names
        // that lead out of it.
        settings.m_TextureName = picture.c_str();
        qkFile file((m_Folder.Path() / (std::string(name) + ".bb")).string().c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(settings.Serialize(file));
        // Closed before returning, so the settings are complete on disk when LoadSettings opens
        // them.
        file.Close();
        // No ".ase" file is written; LoadSettings only derives the path of the ".bb" from this
        // name.
        return (m_Folder.Path() / (std::string(name) + ".ase")).string();
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    // Held by pointer because each node's billboard record points at the world matrix inside its
    // node, which must not move when the vector grows.
    std::vector<std::unique_ptr<sgBillboard>> m_Billboards;
};

} // namespace

TEST_F(sgMarkerPictureGLTest, ADummysMarkerAndTwoBillboards)
{
    sgDummy dummy;
    qmMatrix place;
    place.RotationZ(0.5f);
    place.SetTranslation(P3f(-60.0f, 0.0f, 0.0f));
    dummy.SetLocalMatrix(place);
    const std::string lamp = Settings("lamp", 1, 0xE08020u);
    const std::string glow = Settings("glow", 2, 0x30C0F0u);
    for (int i = 0; i < 2; ++i)
    {
        auto node = std::make_unique<sgBillboard>();
        ASSERT_TRUE(node->LoadSettings(qkString((i == 0 ? lamp : glow).c_str())));
        // The lamp stands at (30, 0, 0) and the glow at (100, 0, 20), both to the right of the
        // marker at x -60.
        node->SetLocalPosition(30.0f + 70.0f * float(i), 0.0f, 20.0f * float(i));
        // No culling walk runs here to refresh the world matrices, so it is done by hand after the
        // position is set.
        node->UpdateWorldMatrixFrom(nullptr);
        m_Billboards.push_back(std::move(node));
    }
    qmMatrix view, projection;
    view.LookAtRH(P3f(0.0f, -300.0f, 60.0f), P3f(0.0f, 0.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f));
    projection.PerspectiveFovYRH(0.9f, 160.0f / 120.0f, 10.0f, 10000.0f);
    m_Engine->SetViewMatrix(view, true);
    m_Engine->SetProjectionMatrix(projection, true);
    m_Engine->BeginScene();
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_MarkerClear, 1.0f, 0);
    {
        // The main pass with the markers shown at size 20.
        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        context.m_PassKind = 1;
        boost::shared_ptr<qgDummyAttribute> marker(new qgDummyAttribute);
        marker->m_Show = true;
        marker->m_Size = 20.0f;
        ASSERT_TRUE(context.SetAttribute(marker));
        dummy.DrawMarker(context);
    }
    // Pass 2 takes the alpha-blended glow and pass 4 the additive lamp, so they are drawn in the
    // opposite order to their creation.
    for (uint32_t kind : {2u, 4u})
    {
        qgRenderContext context;
        context.m_PassKind = kind;
        qgBillboardCtrl::OpenPass(context);
        for (const auto& node : m_Billboards)
            if ((node->GetPassMask() & kind) != 0)
                node->Draw(context);
        qgBillboardCtrl::ClosePass(context);
    }
    m_Engine->EndScene();

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    // Written before the comparison, so the picture is there to look at even when the checks below
    // fail.
    if (const char* folder = std::getenv("VH_BILLBOARD_PICTURES"))
    {
        EXPECT_TRUE(vhWriteBytes(
            std::string(folder) + "/marker_and_billboards.bmp",
            vhMakeBmp24(width, height, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; })));
    }
    const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/billboard/marker_and_billboards.bmp";
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
    // The sizes must agree before the loop, which indexes the drawn pixels by the length of the
    // expected picture.
    ASSERT_EQ(expectedWidth, width) << path;
    ASSERT_EQ(expectedHeight, height) << path;
    uint32_t mismatches = 0, red = 0, drawn = 0;
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int distance = ChannelDistance(pixels[i], expected[i]);
        worst = std::max(worst, distance);
        mismatches += distance > 2 ? 1 : 0;
        // Counted on the expected picture, not the drawn one, so a blank expected picture cannot
        // pass by matching a blank drawing.
        drawn += ChannelDistance(expected[i], s_MarkerClear) > 8 ? 1 : 0;
        red += expected[i] == 0xFF0000u ? 1 : 0;
    }
    // At 160 by 120 this asks for more than 384 pixels.
    EXPECT_GT(drawn, width * height / 50) << "the marker and the billboards are in the picture";
    EXPECT_GT(red, 0u) << "the marker's X axis is drawn";
    EXPECT_EQ(mismatches, 0u) << "the worst pixel is " << worst << " off";
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(sgMarkerPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    // The filter does not match this suite's own name, so the child runs the picture case without
    // starting another child.
    EXPECT_TRUE(vhXvfbRerun::Run("sgMarkerPictureGLTest.*", 1));
}
