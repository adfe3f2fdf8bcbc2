// Pictures of the game shader set's sample meshes loaded through the engine's mesh bank on the GL device: twenty
// lamp posts queued ten to a batch and drawn in two calls, two people skinned on the card and posed by a test
// skeleton, two cars of one batch with their additive head lamps beside a bridge, water reflecting boxes, and water
// reflecting boxes through the game's reflection camera, each within 2 a channel of its expected picture; headless
// through EGL and again in a window on the test's own Xvfb.
// VH_GAME_PICTURES names a folder to write the pictures drawn into instead.
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgMatrixAttribute.h"
#include "qgRenderContext.h"
#include "qgRenderTargetDx.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "qmPlane.h"
#include "qpPropertyManager.h"
#include "shdBank.h"
#include "shdQKLoader.h"
#include "shdQKPeople.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kGameWidth = 128;
constexpr uint32_t kGameHeight = 96;
constexpr uint32_t kGameClear = 0x304050u;

int GameDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

qmMatrix GamePlace(float x, float y, float z)
{
    qmMatrix m;
    m.SetTranslationMatrix(P3f(x, y, z));
    return m;
}

class mshGameShaderPicturesGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        qkGetSearchFolders().push_back(qkString(fs::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Searched = true;
        ASSERT_NE(qpPropertyManager::Start(true), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(kGameWidth), int32_t(kGameHeight));
        m_Engine->SetFullScreenSize(int32_t(kGameWidth), int32_t(kGameHeight));
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        m_Loader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdQKLoader);
        shdBank::GetEngineBank()->AddLoader(m_Loader);
        // The sun high to the left of the camera, white.
        m_Sun.SetPosition(-3000.0f, -2000.0f, 5000.0f);
        m_Sun.SetDiffuse(0xFFFFFFFFu);
        // No street-furniture light map darkens these pictures; the sun's vectors are the sector renderer's, as it
        // writes them every frame (the direction stored negated).
        m_Loader->GetSettings().m_LightMapFactor = 0.0f;
        const float direction[3] = {0.48f, 0.32f, -0.8f}, colour[3] = {1.0f, 1.0f, 1.0f},
                    ambient[3] = {0.3f, 0.3f, 0.3f};
        m_Loader->SetSunLight(direction, colour, ambient);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        // The instance attribute that the batch flush hands each batch's lists through, as the sectors' context
        // carries it.
        m_Instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        ASSERT_TRUE(m_Context.SetAttribute(m_Instances));
    }
    void TearDown() override
    {
        m_Context.SetNbAttributes(0);
        m_Meshes.clear();
        if (m_Engine != nullptr && m_Engine->IsStarted())
        {
            m_Engine->GetDispDev().ResetLights(false);
            m_Engine->End3D();
        }
        m_Loader.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        qpPropertyManager::Stop();
        if (m_Searched)
            qkGetSearchFolders().pop_back();
    }

    mshMesh* Load(const char* name, uint32_t instances)
    {
        const std::string path = (fs::path(VH_DATA_DIR) / "Mesh" / "Samples" / name).string();
        mshLoadParams params;
        params.m_Path = path.c_str();
        params.m_InstanceCount = instances;
        mshBank::Ref mesh = mshBank::GetEngineBank()->GetMesh(path.c_str(), params);
        EXPECT_TRUE(mesh) << name;
        if (!mesh)
            return nullptr;
        m_Meshes.push_back(mesh);
        return mesh.get();
    }
    // The camera at the eye, looking at the target, the picture 0.8 radians high.
    void Camera(const P3f& eye, const P3f& target, float far)
    {
        qmMatrix view, projection;
        view.LookAtRH(eye, target, P3f(0, 0, 1));
        projection.PerspectiveFovYRH(0.8f, float(kGameWidth) / float(kGameHeight), far * 0.01f, far);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
    }
    void BeginPicture()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetRenderState(139, 0xFF404040u); // AMBIENT
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kGameClear, 1.0f, 0);
        m_Engine->BeginScene();
        m_Engine->GetDispDev().ResetLights(false);
        m_Engine->GetDispDev().AddLight(&m_Sun, false);
    }
    uint32_t DrawCalls() const { return m_Engine->GetDeviceCounters().m_DrawCalls; }
    // Ends the picture and holds it against the expected one (or writes it to the folder asked for).
    void EndPicture(const char* file)
    {
        m_Engine->EndScene();
        std::vector<uint32_t> drawn;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(drawn, width, height));
        ASSERT_EQ(width, kGameWidth);
        ASSERT_EQ(height, kGameHeight);
        for (uint32_t& pixel : drawn)
            pixel &= 0xFFFFFFu;
        if (const char* folder = std::getenv("VH_GAME_PICTURES"))
        {
            EXPECT_TRUE(vhWriteBytes((fs::path(folder) / file).string(),
                                     vhMakeBmp24(kGameWidth, kGameHeight, [&drawn](uint32_t px, uint32_t py) {
                                         return drawn[size_t(py) * kGameWidth + px];
                                     })));
            return;
        }
        const std::string path = (fs::path(VH_FIXTURES_DIR) / "mesh" / "pictures" / file).string();
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
        ASSERT_EQ(expectedWidth, kGameWidth) << path;
        ASSERT_EQ(expectedHeight, kGameHeight) << path;
        uint32_t wrong = 0, covered = 0;
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const int distance = GameDistance(drawn[i], expected[i]);
            worst = std::max(worst, distance);
            wrong += distance > 2 ? 1 : 0;
            covered += GameDistance(expected[i], kGameClear) > 8 ? 1 : 0;
        }
        EXPECT_GT(covered, kGameWidth * kGameHeight / 100) << "the meshes cover a part of the picture";
        EXPECT_EQ(wrong, 0u) << "the worst pixel is " << worst << " off";
    }

    const vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    bool m_Searched = false;
    qgEngineDx* m_Engine = nullptr;
    boost::shared_ptr<shdQKLoader> m_Loader;
    lgtLightMdl m_Sun;
    qgRenderContext m_Context;
    boost::shared_ptr<qgLightsAttribute> m_Instances;
    std::vector<mshBank::Ref> m_Meshes;
};

} // namespace

TEST_F(mshGameShaderPicturesGLTest, LampsPeopleCarsABridgeAndWaterMatchTheirPictures)
{
    // Twenty lamp posts of a part of ten copies: every draw queues, the flush draws two batches.
    {
        SCOPED_TRACE("lamps");
        mshMesh* lamp = Load("game_qklamp.tmsh", 10);
        ASSERT_NE(lamp, nullptr);
        Camera(P3f(24.0f, -50.0f, 45.0f), P3f(24.0f, 18.0f, 10.0f), 300.0f);
        BeginPicture();
        m_Context.m_PassKind = 1;
        const uint32_t before = DrawCalls();
        for (int i = 0; i < 20; ++i)
            lamp->Render(m_Context, GamePlace(float(i % 5) * 12.0f, float(i / 5) * 12.0f, 0.0f));
        EXPECT_EQ(DrawCalls(), before) << "queued, not drawn";
        m_Loader->FlushInstanceBatches(m_Context);
        EXPECT_EQ(DrawCalls() - before, 2u) << "two batches of ten";
        EndPicture("game_lamps.bmp");
    }
    // People of 45 and 10 bones bent by their skeletons, skinned on the card: three pieces and one.
    {
        SCOPED_TRACE("people");
        mshMesh* tall = Load("game_qkpeople45.tmsh", 1);
        mshMesh* small = Load("game_qkpeople10.tmsh", 1);
        ASSERT_TRUE(tall != nullptr && small != nullptr);
        const auto* tallShader = dynamic_cast<const shdQKPeople*>(tall->GetShaders()[0].get());
        ASSERT_NE(tallShader, nullptr);
        EXPECT_EQ(tallShader->GetSkinning().GetPieceCount(), 3u);
        ASSERT_NE(tallShader->GetDiffuseTexture(), nullptr) << "the plaster texture";
        EXPECT_FALSE(tall->IsDeformedOnCPU()) << "the card skins the person";
        // Each bone turned a little about y against the one below, from the person's place up.
        auto skeleton = [](uint32_t bones, float angle, const qmMatrix& place) {
            qkVector<qmMatrix> matrices(bones);
            qmMatrix turn;
            turn.SetIdentity();
            turn.GetElements()[0] = std::cos(angle);
            turn.GetElements()[2] = -std::sin(angle);
            turn.GetElements()[8] = std::sin(angle);
            turn.GetElements()[10] = std::cos(angle);
            for (uint32_t b = 0; b < bones; ++b)
            {
                qmMatrix up = GamePlace(0.0f, 0.0f, b == 0 ? 0.0f : 4.0f);
                qmMatrix step;
                step.SetProduct(up, turn);
                matrices[b].SetProduct(b == 0 ? place : matrices[b - 1], b == 0 ? qmMatrix(true) : step);
            }
            return matrices;
        };
        const qmMatrix tallPlace = GamePlace(-40.0f, 0.0f, 0.0f), smallPlace = GamePlace(30.0f, 0.0f, 0.0f);
        const qkVector<qmMatrix> tallBones = skeleton(45, 0.015f, tallPlace),
                                 smallBones = skeleton(10, 0.08f, smallPlace);
        tall->SetBoneSource(&tallBones);
        small->SetBoneSource(&smallBones);
        Camera(P3f(5.0f, -290.0f, 90.0f), P3f(5.0f, 0.0f, 88.0f), 600.0f);
        BeginPicture();
        m_Context.m_PassKind = 2;
        const uint32_t before = DrawCalls();
        tall->Render(m_Context, tallPlace);
        small->Render(m_Context, smallPlace);
        EXPECT_EQ(DrawCalls() - before, 4u) << "a call a piece";
        EndPicture("game_people.bmp");
        tall->SetBoneSource(nullptr);
        small->SetBoneSource(nullptr);
    }
    // Two cars of one batch (a part of four copies), their head lamps added in, beside a bridge.
    {
        SCOPED_TRACE("cars and a bridge");
        mshMesh* car = Load("game_qkcar2.tmsh", 4);
        mshMesh* bridge = Load("game_qkbridge.tmsh", 10);
        ASSERT_TRUE(car != nullptr && bridge != nullptr);
        Camera(P3f(-40.0f, -70.0f, 50.0f), P3f(5.0f, 5.0f, 5.0f), 400.0f);
        BeginPicture();
        m_Context.m_PassKind = 1;
        bridge->Render(m_Context, GamePlace(0.0f, 30.0f, 0.0f));
        m_Loader->FlushInstanceBatches(m_Context);
        qkVector<qmMatrix> cars = {GamePlace(-12.0f, -8.0f, 0.0f), GamePlace(14.0f, -14.0f, 0.0f)};
        m_Instances->m_Matrices = &cars;
        m_Context.m_PassKind = 2;
        const uint32_t before = DrawCalls();
        car->Render(m_Context, qmMatrix(true));
        EXPECT_EQ(DrawCalls() - before, 2u) << "the body and the lamps, each one call for both cars";
        m_Instances->m_Matrices = nullptr;
        EndPicture("game_cars_bridge.bmp");
    }
    // The water quad reflecting the boxes drawn into the reflection target.
    {
        SCOPED_TRACE("water");
        mshMesh* water = Load("game_qkwaterquad.tmsh", 1);
        mshMesh* red = Load("box_red.tmsh", 1);
        mshMesh* blue = Load("box_blue.tmsh", 1);
        ASSERT_TRUE(water != nullptr && red != nullptr && blue != nullptr);
        Camera(P3f(0.0f, -120.0f, 60.0f), P3f(0.0f, 0.0f, 0.0f), 500.0f);
        qgRenderTargetDx& reflection = m_Engine->GetScaledRenderTarget(0.5f, 0xFF203060u);
        ASSERT_TRUE(reflection.Begin());
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF203060u, 1.0f, 0);
        m_Context.m_PassKind = 1;
        red->Render(m_Context, GamePlace(-25.0f, 10.0f, 0.0f));
        blue->Render(m_Context, GamePlace(25.0f, 10.0f, 0.0f));
        reflection.End();
        boost::shared_ptr<qgTextureDx> mirror;
        reflection.GetSharedTexture(mirror);
        m_Loader->SetReflectionTexture(mirror);
        BeginPicture();
        m_Context.m_PassKind = 2;
        water->Render(m_Context, qmMatrix(true));
        EndPicture("game_water.bmp");
        m_Loader->SetReflectionTexture(boost::shared_ptr<qgTextureDx>());
    }
}

// The water seen by the game's camera reflects two boxes standing on it as the world's reflection pass draws
// them: the current view reflected through the water plane, clipped at the plane, into the half-size reflection
// target; the surface projects that picture back through its own view ("UVProj", turned the right way round by the
// surface's reflection attribute), so each box stands over its own upside-down image.
TEST_F(mshGameShaderPicturesGLTest, TheWaterReflectsBoxesSeenByTheGameReflectionCamera)
{
    mshMesh* water = Load("game_qkwaterquad.tmsh", 1);
    mshMesh* red = Load("box_red.tmsh", 1);
    mshMesh* blue = Load("box_blue.tmsh", 1);
    ASSERT_TRUE(water != nullptr && red != nullptr && blue != nullptr);
    Camera(P3f(0.0f, -140.0f, 50.0f), P3f(0.0f, 0.0f, 0.0f), 500.0f);
    const qmMatrix view = m_Engine->GetViewMatrix();
    const qmPlane plane(0.0f, 0.0f, 1.0f, 0.0f);
    qmMatrix reflection;
    reflection.Reflect(plane);
    qmMatrix reflectedView(false);
    reflectedView.SetProduct(view, reflection);
    const qmMatrix redAt = GamePlace(-24.0f, 25.0f, 0.0f), blueAt = GamePlace(24.0f, 25.0f, 0.0f);

    // The reflection is a scene of its own in the frame's light, as the world draws it before the main pass.
    m_Engine->GetDevice().SetRenderState(139, 0xFF404040u); // AMBIENT
    m_Engine->BeginScene();
    m_Engine->GetDispDev().ResetLights(false);
    m_Engine->GetDispDev().AddLight(&m_Sun, false);
    qgRenderTargetDx& target = m_Engine->GetScaledRenderTarget(0.5f, 0xFF203060u);
    ASSERT_TRUE(target.Begin());
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF203060u, 1.0f, 0);
    m_Engine->SetViewMatrix(reflectedView, true);
    m_Engine->SetClipPlane(0, plane);
    m_Engine->SetReflection(true);
    m_Context.m_PassKind = 1;
    red->Render(m_Context, redAt);
    blue->Render(m_Context, blueAt);
    m_Engine->SetReflection(false);
    m_Engine->DisableClipPlanes();
    target.End();
    boost::shared_ptr<qgTextureDx> mirror;
    target.GetSharedTexture(mirror);
    m_Loader->SetReflectionTexture(mirror);
    m_Engine->SetViewMatrix(view, true);
    m_Engine->EndScene();

    BeginPicture();
    m_Context.m_PassKind = 1;
    red->Render(m_Context, redAt);
    blue->Render(m_Context, blueAt);
    // The water surface's reflection attribute, as the game's surface draws with it: the shader's texture
    // projection mirrors the columns, the attribute turns them back (u becomes 1 - u).
    boost::shared_ptr<qgMatrixAttribute> columns = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgMatrixAttribute);
    columns->m_Matrix.GetElements()[0] = -1.0f;
    columns->m_Matrix.GetElements()[12] = 1.0f;
    ASSERT_TRUE(m_Context.SetAttribute(columns));
    m_Context.m_PassKind = 2;
    water->Render(m_Context, qmMatrix(true));
    ASSERT_TRUE(m_Context.SetAttribute(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgMatrixAttribute)));
    EndPicture("game_water_reflected.bmp");
    m_Loader->SetReflectionTexture(boost::shared_ptr<qgTextureDx>());
}

// The same case in a window on an X server, run again in a child process.
TEST(mshGameShaderPicturesGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("mshGameShaderPicturesGLTest.*", 2));
}
