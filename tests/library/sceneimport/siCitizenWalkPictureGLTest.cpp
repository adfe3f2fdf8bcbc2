// Picture test of a walking citizen on the GL device, headless through EGL and again in a window on Xvfb: the
// sample citizen built by the scene import, its skinned body posed by walk.anim at three times of its stride, seen
// from the side as its root travel carries it forward; each frame matches its expected picture within 2 a channel.
// With VH_ACTOR_PICTURES naming a folder, the frames drawn are written there as "citizen_walk_N.bmp" (how the
// expected pictures were made).
#include "motActorMotion.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActor.h"
#include "sgGraphBuilder.h"
#include "sgMesh.h"
#include "vhBmpFile.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_WalkClear = 0xFF8098B0u;
constexpr uint32_t s_WalkWidth = 160, s_WalkHeight = 160;
// The device's ambient colour (render state 139).
constexpr uint32_t s_WalkAmbient = 139;

int WalkChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Every mesh below the node, depth first.
void CollectMeshes(sgNode* node, std::vector<sgMesh*>& out)
{
    if (node->IsType(sgNode::Type_Mesh))
        out.push_back(static_cast<sgMesh*>(node));
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        CollectMeshes(node->GetSon(i), out);
}

class siCitizenWalkPictureGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_WalkWidth), int32_t(s_WalkHeight));
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        sgActor::SetSkeletonReader(&sgGraphBuilder::ReadSkeleton);
    }
    void TearDown() override
    {
        sgActor::SetSkeletonReader(nullptr);
        while (m_Street.GetNbSons() > 0)
        {
            sgNode* son = m_Street.GetSon(0);
            son->SetFather(nullptr);
            qkDELETE(son);
        }
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }
    // The citizen's meshes drawn in the main pass, lit by a white sun and a grey ambient, seen from its left side.
    std::vector<uint32_t> Draw(const std::vector<sgMesh*>& meshes)
    {
        qmMatrix view, projection;
        view.LookAtRH(P3f(-420.0f, -40.0f, 140.0f), P3f(0.0f, -40.0f, 90.0f), P3f(0.0f, 0.0f, 1.0f));
        projection.PerspectiveFovYRH(0.7f, 1.0f, 10.0f, 10000.0f);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
        pfRenderDevice& device = m_Engine->GetDevice();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_WalkClear, 1.0f, 0);
        m_Engine->BeginScene();
        pfD3DLIGHT9 sun;
        for (uint32_t i = 0; i < 4; ++i)
            sun.Diffuse[i] = 1.0f;
        sun.Direction[0] = 0.6f;
        sun.Direction[1] = 0.3f;
        sun.Direction[2] = -0.7f;
        device.SetLight(0, sun);
        device.LightEnable(0, true);
        device.SetRenderState(s_WalkAmbient, 0xFF404040u);
        qgRenderContext context;
        context.SetNbAttributes(qgRenderContext::AttributeKinds);
        context.m_PassKind = 1;
        for (sgMesh* mesh : meshes)
        {
            mesh->UpdateSkin();
            if (mesh->GetMesh())
                mesh->GetMesh()->Render(context, mesh->GetWorldMatrix());
        }
        m_Engine->EndScene();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, s_WalkWidth);
        EXPECT_EQ(height, s_WalkHeight);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        return pixels;
    }

    qgEngineDx* m_Engine = nullptr;
    sgNode m_Street{"Street"};
};

} // namespace

TEST_F(siCitizenWalkPictureGLTest, ACitizenWalkingThreeFramesOfItsStride)
{
    const std::filesystem::path samples = std::filesystem::path(VH_DATA_DIR) / "Mesh" / "Samples";
    sgActor* citizen = qkNEW(sgNode::s_MemCategory, sgActor, qkString((samples / "Civ_Sui_MW01.sg").string().c_str()),
                             nullptr, &m_Street, nullptr);
    ASSERT_NE(citizen->GetSkeletonRoot(), nullptr);
    boost::shared_ptr<motActorMotion> walk(new motActorMotion);
    ASSERT_TRUE(walk->Load(qkString((samples / "walk.anim").string().c_str())));
    citizen->SetMotion(walk);
    std::vector<sgMesh*> meshes;
    CollectMeshes(citizen, meshes);
    ASSERT_EQ(meshes.size(), 2u) << "the body and the hat";

    const int64_t times[3] = {0, 333, 667};
    float lastY = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        citizen->UpdateMotions(times[i]);
        m_Street.UpdateWorldMatrix();
        // The root travel carries the skeleton forward (-Y), 40 a third of the stride.
        const float y = citizen->GetSkeletonRoot()->GetWorldMatrix().GetTranslation().y;
        EXPECT_LT(y, lastY);
        EXPECT_NEAR(y, -40.0f * float(i), 1.0f);
        lastY = y;
        const std::vector<uint32_t> pixels = Draw(meshes);
        const std::string name = "citizen_walk_" + std::to_string(i) + ".bmp";
        if (const char* folder = std::getenv("VH_ACTOR_PICTURES"))
        {
            EXPECT_TRUE(vhWriteBytes(std::string(folder) + "/" + name,
                                     vhMakeBmp24(s_WalkWidth, s_WalkHeight, [&](uint32_t x, uint32_t y) {
                                         return pixels[size_t(y) * s_WalkWidth + x];
                                     })));
        }
        const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/actors/" + name;
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
        ASSERT_EQ(expectedWidth, s_WalkWidth) << path;
        ASSERT_EQ(expectedHeight, s_WalkHeight) << path;
        ASSERT_EQ(pixels.size(), expected.size());
        uint32_t mismatches = 0, drawn = 0;
        int worst = 0;
        for (size_t p = 0; p < expected.size(); ++p)
        {
            const int distance = WalkChannelDistance(pixels[p], expected[p]);
            worst = std::max(worst, distance);
            mismatches += distance > 2 ? 1 : 0;
            drawn += WalkChannelDistance(expected[p], s_WalkClear) > 8 ? 1 : 0;
        }
        EXPECT_GT(drawn, s_WalkWidth * s_WalkHeight / 40) << "the citizen is in the picture";
        EXPECT_EQ(mismatches, 0u) << "the worst pixel is " << worst << " off";
    }
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(siCitizenWalkPictureGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("siCitizenWalkPictureGLTest.*", 1));
}
