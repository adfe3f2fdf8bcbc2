// Pictures of the sample meshes in the performance view on the GL device, headless through EGL and again in a
// window on the test's own Xvfb: three samples loaded through the engine's mesh bank, each sub-mesh's buffers
// drawn through the view's override shader as an effect shader hands them over, in each view mode, each within
// 2 a channel of its expected picture. VH_MESH_PICTURES names a folder to write the pictures drawn into instead.
#include "mshBank.h"
#include "mshMesh.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qmMatrix.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewShader.h"
#include "shdPerfViewWireframe.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window, the full-screen size, the frame read back and the stored pictures all share this
// size; the test stops if either picture differs from it.
constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 96;
// Written as 0xRRGGBB without alpha; the Clear call puts the opaque top byte on.
constexpr uint32_t kClear = 0x203040u;

// One loaded mesh with the matrix that puts it in its place in the row.
struct Placed
{
    mshBank::Ref m_Mesh;
    qmMatrix m_World;
};

// One row of the table below: the picture's file name and the switches copied into the view's
// attributes before drawing. Each row turns on one of the first four switches; m_Filled is set
// only together with m_Wire.
struct Mode
{
    const char* m_Picture;
    bool m_DrawCount, m_Optimal, m_Delta, m_Wire, m_Filled;
};

// Each view mode: by draw calls (the samples' one sub-mesh each paints green, with white wires on top), the
// optimal size's and the default delta's colour-coded textures, filled and bare wireframe.
const Mode s_Modes[] = {
    {"perfview_drawcount.bmp", true, false, false, false, false},
    {"perfview_optimal.bmp", false, true, false, false, false},
    {"perfview_delta.bmp", false, false, true, false, false},
    {"perfview_filledwire.bmp", false, false, false, true, true},
    {"perfview_wire.bmp", false, false, false, true, false},
};

// Largest difference over the three low bytes; the top byte is ignored. 0x203040 against 0x223041
// differs by 2, 0 and 1, so the result is 2. The channels become int before the subtraction, as an
// unsigned difference would wrap around instead of going negative.
int Distance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

class mshPerfViewPicturesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The variables are set before the engine is created and initialised. A child run keeps
        // the VH_WINDOW it was started with, since forcing headless there would take away the
        // window it is meant to test.
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(kWidth), int32_t(kHeight));
        m_Engine->SetFullScreenSize(int32_t(kWidth), int32_t(kHeight));
        // The order counts: the render system is asked for its name only after both start-up calls
        // succeeded. A device other than "gl" is treated like a failed start, so the pictures are
        // not compared against another renderer.
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            // The child exists only to draw in a window, so a missing context fails there instead
            // of being skipped. Both ways out of SetUp keep the test body from running, but
            // TearDown still runs.
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
    }
    void TearDown() override
    {
        // The mesh references are dropped while the engine still exists; left to the fixture's
        // destructor, they would go only after Destroy.
        m_Meshes.clear();
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    // Members are built before SetUp and destroyed after TearDown, so these two span every change
    // made to the variables.
    const vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    qgEngineDx* m_Engine = nullptr;
    std::vector<Placed> m_Meshes;
};

} // namespace

TEST_F(mshPerfViewPicturesGLTest, TheSampleMeshesInEachViewModeMatchTheirPictures)
{
    qgEngineDx* engine = m_Engine;
    {
        // Three samples in a row along x, the camera before them, looking down a little.
        const fs::path samples = fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
        std::vector<Placed>& meshes = m_Meshes;
        // x is where the next mesh's left side goes, right is where the last one ended. Widths of
        // 2, 1 and 3 start at 0, 2.4 and 3.6, which leaves right at 6.6: the gap after a mesh is a
        // fifth of its width.
        float x = 0.0f, right = 0.0f;
        for (const char* name : {"box_red.tmsh", "grid_green.tmsh", "game_qkcar.tmsh"})
        {
            SCOPED_TRACE(name);
            const std::string path = (samples / name).string();
            // m_Path points into the string above, which therefore has to live until GetMesh
            // returns.
            mshLoadParams params;
            params.m_Path = path.c_str();
            Placed placed;
            placed.m_Mesh = mshBank::GetEngineBank()->GetMesh(path.c_str(), params);
            ASSERT_TRUE(placed.m_Mesh);
            // Without shaders the drawing loop below would run zero times and leave the mesh out
            // without a word.
            ASSERT_FALSE(placed.m_Mesh->GetShaders().empty());
            const qmBox3f& box = placed.m_Mesh->GetBoundingBox();
            // Moves the box's left side to x and centres the box on zero in y and z, wherever the
            // mesh's own origin lies.
            placed.m_World.SetTranslationMatrix(
                P3f(x - box.m_Min.x, -(box.m_Min.y + box.m_Max.y) * 0.5f, -(box.m_Min.z + box.m_Max.z) * 0.5f));
            right = x + box.m_Max.x - box.m_Min.x;
            x += (box.m_Max.x - box.m_Min.x) * 1.2f;
            meshes.push_back(placed);
        }
        const float middle = right / 2.0f;
        qmMatrix view, projection;
        // Camera and clip planes scale with the row, so the samples' units do not matter. The eye
        // is about 1.25 times the row's length from its middle; 0.8 radians of height at 4:3 then
        // shows about 1.4 times that length, which leaves a margin at both ends.
        view.LookAtRH(P3f(middle, -right * 1.1f, right * 0.6f), P3f(middle, 0.0f, 0.0f), P3f(0, 0, 1));
        projection.PerspectiveFovYRH(0.8f, float(kWidth) / float(kHeight), right * 0.05f, right * 10.0f);
        engine->SetViewMatrix(view, true);
        engine->SetProjectionMatrix(projection, true);

        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // The context takes shared ownership of the attributes; the plain pointers stay here so
        // that each mode can change the settings in place.
        auto* enable = new shdPerfViewEnable;
        auto* count = new shdPerfViewDrawCount(1);
        auto* optimal = new shdPerfViewOptimalSize;
        auto* delta = new shdPerfViewDeltaTexture;
        auto* wire = new shdPerfViewWireframe;
        context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(enable));
        context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(count));
        context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(optimal));
        context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(delta));
        context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(wire));
        enable->m_Enabled = true;

        const char* folder = std::getenv("VH_MESH_PICTURES");
        pfRenderDevice& device = engine->GetDevice();
        for (const Mode& mode : s_Modes)
        {
            SCOPED_TRACE(mode.m_Picture);
            // All five switches are written for every mode, so nothing carries over from the row
            // before.
            count->m_Mode = mode.m_DrawCount;
            optimal->m_Mode = mode.m_Optimal;
            delta->m_Mode = mode.m_Delta;
            wire->m_Enabled = mode.m_Wire;
            wire->m_Filled = mode.m_Filled;
            // Depth is cleared along with colour, or the depths left by the previous mode could
            // reject this mode's pixels.
            device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kClear, 1.0f, 0);
            engine->BeginScene();
            for (const Placed& placed : meshes)
            {
                engine->SetWorldMatrix(placed.m_World, true);
                // As the mesh counts its draws for the view, and an effect shader gives its buffers to the
                // override's passes: each pass set up, the sub-mesh drawn once in it.
                count->m_Count = int32_t(placed.m_Mesh->GetShaders().size());
                for (const boost::shared_ptr<shdShader>& own : placed.m_Mesh->GetShaders())
                {
                    shdPerfViewShader shader;
                    // The shader takes its settings from the context, so this comes after the
                    // mode's switches and m_Count are set.
                    shader.ApplySettings(context);
                    ASSERT_TRUE(shader.IsActive());
                    const uint32_t passes = shader.Begin(&context);
                    ASSERT_GE(passes, 1u);
                    for (uint32_t pass = 0; pass < passes; ++pass)
                    {
                        ASSERT_TRUE(shader.RenderPass(pass));
                        // The mesh's own shader only issues the draw here; its own passes are not
                        // begun, so the state set by RenderPass stays in force.
                        own->Draw(0);
                    }
                    shader.End();
                }
            }
            engine->EndScene();
            std::vector<uint32_t> drawn;
            uint32_t width = 0, height = 0;
            ASSERT_TRUE(engine->ReadBackBuffer(drawn, width, height));
            ASSERT_EQ(width, kWidth);
            ASSERT_EQ(height, kHeight);
            // Leaves 0xRRGGBB, the same form as kClear.
            for (uint32_t& pixel : drawn)
                pixel &= 0xFFFFFFu;
            // With a folder given, nothing is compared: the run writes a picture for each mode and
            // goes on to the next.
            if (folder != nullptr)
            {
                EXPECT_TRUE(vhWriteBytes((fs::path(folder) / mode.m_Picture).string(),
                                         vhMakeBmp24(kWidth, kHeight, [&drawn](uint32_t px, uint32_t py) {
                                             // Rows lie one after another: pixel (5, 2) is entry 2
                                             // * 128 + 5 = 261.
                                             return drawn[size_t(py) * kWidth + px];
                                         })));
                continue;
            }
            const std::string path = (fs::path(VH_FIXTURES_DIR) / "mesh" / "pictures" / mode.m_Picture).string();
            uint32_t expectedWidth = 0, expectedHeight = 0;
            const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
            // The loop below uses one index for both pictures, so their sizes have to agree before
            // it starts.
            ASSERT_EQ(expectedWidth, kWidth) << path;
            ASSERT_EQ(expectedHeight, kHeight) << path;
            uint32_t wrong = 0, covered = 0;
            int worst = 0;
            for (size_t i = 0; i < expected.size(); ++i)
            {
                const int distance = Distance(drawn[i], expected[i]);
                worst = std::max(worst, distance);
                wrong += distance > 2 ? 1 : 0;
                // Counts on the expected picture, not the drawn one. More than 12288 / 20 = 614
                // pixels have to stand out from the background, or an empty stored picture would
                // match an empty frame.
                covered += Distance(expected[i], kClear) > 8 ? 1 : 0;
            }
            EXPECT_GT(covered, kWidth * kHeight / 20) << "the meshes cover a good part of the picture";
            EXPECT_EQ(wrong, 0u) << "the worst pixel is " << worst << " off";
        }
        // The attributes are released here, so the plain pointers above must not be used after
        // this.
        context.SetNbAttributes(0);
    }
}

// The same case in a window on an X server, run again in a child process.
TEST(mshPerfViewPicturesGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    // Keeps a child from starting a child of its own.
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    // The filter names the fixture's suite, which does not match this test's own suite.
    EXPECT_TRUE(vhXvfbRerun::Run("mshPerfViewPicturesGLTest.*", 1));
}
