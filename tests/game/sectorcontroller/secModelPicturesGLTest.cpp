// Pictures of sample models in the sector graph on the GL device: the villa and the fountain built by the graph
// builder from their scene files into sector graphic nodes, prepared as the prototypes' loader prepares them, put in
// the quad tree and drawn by the sector graph's render through the game shader set, each within 2 a channel of its
// expected picture; headless through EGL and again in a window on the test's own Xvfb.
// VH_SCENE_PICTURES names a folder to write the pictures drawn into instead.
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "mshMesh.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qkBoost.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "qpPropertyManager.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgGraphBuilder.h"
#include "sgMesh.h"
#include "sgNode.h"
#include "shdBank.h"
#include "shdQKLoader.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kModelWidth = 128;
constexpr uint32_t kModelHeight = 96;
constexpr uint32_t kModelClear = 0x304050u;

int ModelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// The meshes of the subtree that its walk shows (a level-of-detail node's shown choice only).
void ShownModelMeshes(sgNode* node, std::vector<sgMesh*>& out)
{
    if (node->GetType() == sgNode::Type_Mesh && !node->IsHidden())
        out.push_back(static_cast<sgMesh*>(node));
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        ShownModelMeshes(node->GetSon(i), out);
}

class secModelPicturesGLTest : public testing::Test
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
        m_Engine->SetWindowRect(0, 0, int32_t(kModelWidth), int32_t(kModelHeight));
        m_Engine->SetFullScreenSize(int32_t(kModelWidth), int32_t(kModelHeight));
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        m_Loader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdQKLoader);
        shdBank::GetEngineBank()->AddLoader(m_Loader);
        m_Sun.SetPosition(-3000.0f, -2000.0f, 5000.0f);
        m_Sun.SetDiffuse(0xFFFFFFFFu);
        m_Loader->GetSettings().m_LightMapFactor = 0.0f;
        const float direction[3] = {0.48f, 0.32f, -0.8f}, colour[3] = {1.0f, 1.0f, 1.0f},
                    ambient[3] = {0.3f, 0.3f, 0.3f};
        m_Loader->SetSunLight(direction, colour, ambient);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Instances = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgLightsAttribute);
        ASSERT_TRUE(m_Context.SetAttribute(m_Instances));
        m_Controller = std::make_unique<secSectorController>();
        m_Controller->Ignite("");
        ASSERT_NE(GetSecGraphModule(), nullptr);
    }
    void TearDown() override
    {
        if (m_Controller)
            m_Controller->Shutdown();
        m_Controller.reset();
        m_Context.SetNbAttributes(0);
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

    // The model built from its scene file in the sample folder into a sector graphic node of the sector graph,
    // lit, visible and its far levels hidden as the prototypes' loader leaves it, in the quad tree.
    secGraphicVH* Build(const char* name)
    {
        const std::string path = (fs::path(VH_DATA_DIR) / "Mesh" / "Samples" / name).string();
        secGraphicVH* node = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        sgGraphBuilder builder;
        EXPECT_TRUE(builder.BuildHierarchy(path.c_str(), node, GetSecGraphModule()->GetGraphEngine())) << name;
        secGraphicVH::PrepareMeshes(node, nullptr);
        secGraphModule::SetVisibleRecursive(node, true);
        secGraphicVH::ShowLevelMeshesL2(node, false);
        secGraphicVH::ShowLevelMeshesL3(node, false);
        qmSphere sphere;
        secGraphicVH::EncloseMeshSpheres(node, sphere);
        node->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        node->SetLocalPosition(P3f(20000.0f, 20000.0f, 0.0f));
        EXPECT_TRUE(GetSecGraphModule()->InsertInQuadTree(node));
        return node;
    }
    // Draws the model's shown meshes with the camera at the eye looking at the target, and holds the picture
    // against the expected one (or writes it to the folder asked for).
    void Picture(sgNode* model, P3f eye, P3f target, float far, const char* file)
    {
        // The model stands at (20000, 20000) in the map.
        const P3f place(20000.0f, 20000.0f, 0.0f);
        eye = eye + place;
        target = target + place;
        qmMatrix view, projection;
        view.LookAtRH(eye, target, P3f(0, 0, 1));
        projection.PerspectiveFovYRH(0.8f, float(kModelWidth) / float(kModelHeight), far * 0.01f, far);
        m_Engine->SetViewMatrix(view, true);
        m_Engine->SetProjectionMatrix(projection, true);
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetRenderState(139, 0xFF404040u); // AMBIENT
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kModelClear, 1.0f, 0);
        m_Engine->BeginScene();
        m_Engine->GetDispDev().ResetLights(false);
        m_Engine->GetDispDev().AddLight(&m_Sun, false);
        std::vector<sgMesh*> meshes;
        ShownModelMeshes(model, meshes);
        ASSERT_FALSE(meshes.empty());
        for (sgMesh* mesh : meshes)
            ASSERT_TRUE(mesh->GetMesh()) << mesh->GetName().c_str();
        GetSecGraphModule()->Render();
        m_Loader->FlushInstanceBatches(m_Context);
        m_Engine->EndScene();
        std::vector<uint32_t> drawn;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(drawn, width, height));
        ASSERT_EQ(width, kModelWidth);
        ASSERT_EQ(height, kModelHeight);
        for (uint32_t& pixel : drawn)
            pixel &= 0xFFFFFFu;
        if (const char* folder = std::getenv("VH_SCENE_PICTURES"))
        {
            EXPECT_TRUE(vhWriteBytes((fs::path(folder) / file).string(),
                                     vhMakeBmp24(kModelWidth, kModelHeight, [&drawn](uint32_t px, uint32_t py) {
                                         return drawn[size_t(py) * kModelWidth + px];
                                     })));
            return;
        }
        const std::string path = (fs::path(VH_FIXTURES_DIR) / "scene" / "pictures" / file).string();
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
        ASSERT_EQ(expectedWidth, kModelWidth) << path;
        ASSERT_EQ(expectedHeight, kModelHeight) << path;
        uint32_t wrong = 0, covered = 0;
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const int distance = ModelDistance(drawn[i], expected[i]);
            worst = std::max(worst, distance);
            wrong += distance > 2 ? 1 : 0;
            covered += ModelDistance(expected[i], kModelClear) > 8 ? 1 : 0;
        }
        EXPECT_GT(covered, kModelWidth * kModelHeight / 20) << "the model covers a part of the picture";
        EXPECT_EQ(wrong, 0u) << "the worst pixel is " << worst << " off";
    }

    const vhKeptSetting m_Render{"VH_RENDER"}, m_Window{"VH_WINDOW"};
    bool m_Searched = false;
    qgEngineDx* m_Engine = nullptr;
    boost::shared_ptr<shdQKLoader> m_Loader;
    lgtLightMdl m_Sun;
    qgRenderContext m_Context;
    boost::shared_ptr<qgLightsAttribute> m_Instances;
    std::unique_ptr<secSectorController> m_Controller;
};

} // namespace

TEST_F(secModelPicturesGLTest, TheVillaAndTheFountainMatchTheirPictures)
{
    {
        SCOPED_TRACE("villa");
        // Each picture shows its model alone: the one before leaves the quad tree.
        secGraphicVH* villa = Build("villa.sg");
        Picture(villa, P3f(2600.0f, -3800.0f, 1800.0f), P3f(0.0f, 0.0f, 400.0f), 20000.0f, "villa.bmp");
        secGraphQuadTree::Remove(villa);
        qkDELETE(villa);
    }
    {
        SCOPED_TRACE("fountain");
        secGraphicVH* fountain = Build("fountain.sg");
        Picture(fountain, P3f(500.0f, -700.0f, 450.0f), P3f(0.0f, 0.0f, 30.0f), 5000.0f, "fountain.bmp");
    }
}

// The same case in a window on an X server, run again in a child process.
TEST(secModelPicturesGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("secModelPicturesGLTest.*", 1));
}
