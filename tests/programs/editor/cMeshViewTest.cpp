// Tests of the mesh viewer on the null device: the model found by its file name, the framing from its bounding
// box, one model at a time in the scene, the picture drawn once per Show and kept while the device is lost.
#include "cMeshView.h"
#include "cVirtualTable.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPicture.h"
#include "pfRenderSystem.h"
#include "proPrototypeController.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qpPropertyManager.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "shdBank.h"
#include "shdLoader.h"
#include "shdShader.h"
#include "stTreeNode.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class PlainShader : public shdShader
{
public:
    uint32_t Begin(qgRenderContext*) override { return 1; }
    bool RenderPass(uint32_t) const override { return true; }
};

class PlainLoader : public shdLoader
{
public:
    PlainLoader() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override { result.reset(new PlainShader); }
    bool Accepts(const qkString&) override { return false; }
};

// A data folder whose models lie elsewhere than their designs say, in the virtual file table; an engine on the
// null device; the prototypes' tree controller.
class cMeshViewTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("meshview"));
        const std::filesystem::path models = m_Temp.Path() / "Models" / "Elsewhere";
        std::filesystem::create_directories(models);
        for (const char* file : {"box4.tmsh", "box4.trdt", "box4.skin"})
            std::filesystem::copy_file(std::string(VH_FIXTURES_DIR) + "/mesh/" + file, models / file);
        for (const char* file : {"oak.spt", "oak_bark.tga", "oak_SelfMap.tga"})
            std::filesystem::copy_file(std::string(VH_DATA_DIR) + "/Trees/" + file, models / file);
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(m_Machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The box's material names a shader the test does not ship: a plain one stands for every name.
        shdBank::GetEngineBank()->AddLoader(boost::shared_ptr<shdLoader>(new PlainLoader));
        cVirtualTable::Create()->AddFolder(qkString(m_Temp.Path().string().c_str()));
        m_Prototypes = std::make_unique<proPrototypeController>();
        m_Prototypes->CreateTreeController();
    }
    void TearDown() override
    {
        m_Prototypes.reset();
        cVirtualTable::Destroy();
        m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    static size_t CountOfKind(const cMeshView& view, int32_t type)
    {
        size_t count = 0;
        sgNode* root = view.GetGraph()->GetRoot();
        for (uint32_t i = 0; i < root->GetNbSons(); ++i)
            count += root->GetSon(i)->GetType() == type ? 1 : 0;
        return count;
    }

    vhTempFolder m_Temp;
    pfNullMachine m_Machine = pfDefaultNullMachine();
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<proPrototypeController> m_Prototypes;
};

TEST_F(cMeshViewTest, AMeshIsFoundByItsFileNameAndFramedAlongTheDiagonalOfItsBox)
{
    cMeshView view;
    // Only the file name is looked up: the design's folder is not where the model lies.
    ASSERT_TRUE(view.ShowMesh(qkString("Models\\Houses\\box4.tmsh")));
    std::string file = view.GetFile().c_str();
    std::transform(file.begin(), file.end(), file.begin(), [](char c) { return char(std::tolower(c)); });
    EXPECT_NE(file.find("elsewhere"), std::string::npos) << file;
    ASSERT_NE(view.GetModelNode(), nullptr);
    // The box (-10, -10, 0) to (10, 10, 20): a diagonal of 34.64.
    view.GetModelNode()->SetLocalBoundingBox(-10.0f, -10.0f, 0.0f, 10.0f, 10.0f, 20.0f);
    EXPECT_TRUE(view.IsDirty());
    view.RenderAndPaint();
    EXPECT_FALSE(view.IsDirty());
    EXPECT_EQ(view.GetDrawCount(), 1u);
    const qgCamera& camera = view.GetCamera()->GetCamera();
    for (float coordinate : {camera.m_Eye.x, camera.m_Eye.y, camera.m_Eye.z})
        EXPECT_NEAR(coordinate, 34.641f, 0.001f);
    EXPECT_FLOAT_EQ(camera.m_Target.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_Up.z, 1.0f);
    EXPECT_NEAR(camera.m_Fov, 1.3962634f, 1e-6f);
    EXPECT_NEAR(camera.m_Aspect, 4.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.m_Near, 50.0f);
    EXPECT_FLOAT_EQ(camera.m_Far, 50000.0f);
    // The picture is the render texture's size; the next idle steps only show it.
    EXPECT_EQ(view.GetPicture().GetPictureWidth(), cMeshView::s_PictureWidth);
    EXPECT_EQ(view.GetPicture().GetPictureHeight(), cMeshView::s_PictureHeight);
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
}

TEST_F(cMeshViewTest, AMeshThenATreeLeavesOnlyTheTreeInTheScene)
{
    cMeshView view;
    ASSERT_TRUE(view.ShowMesh(qkString("box4.tmsh")));
    EXPECT_EQ(CountOfKind(view, sgNode::Type_Mesh), 1u);
    ASSERT_TRUE(view.ShowTree(qkString("Trees\\oak.spt"), 14.0f, 7));
    EXPECT_EQ(view.GetKind(), cMeshView::Kind::TREE);
    EXPECT_EQ(CountOfKind(view, sgNode::Type_Mesh), 0u);
    EXPECT_EQ(CountOfKind(view, sgNode::Type_SpeedTree), 1u);
    EXPECT_EQ(CountOfKind(view, sgNode::Type_Camera), 1u);
    EXPECT_EQ(CountOfKind(view, sgNode::Type_Light), 1u);
    EXPECT_EQ(view.GetGraph()->GetRoot()->GetNbSons(), 3u);
    auto* tree = dynamic_cast<stTreeNode*>(view.GetModelNode());
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->GetTree());
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
    // A name the table does not know: no model, nothing drawn.
    EXPECT_FALSE(view.ShowMesh(qkString("Models\\unknown.mesh")));
    EXPECT_EQ(view.GetModelNode(), nullptr);
    EXPECT_EQ(view.GetGraph()->GetRoot()->GetNbSons(), 2u);
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
}

TEST_F(cMeshViewTest, AShowWhileTheDeviceIsLostKeepsThePreviousPicture)
{
    cMeshView view;
    ASSERT_TRUE(view.ShowMesh(qkString("box4.tmsh")));
    view.RenderAndPaint();
    ASSERT_EQ(view.GetDrawCount(), 1u);
    const std::vector<uint32_t> before = view.GetPicture().GetPixels();
    ASSERT_EQ(before.size(), size_t(cMeshView::s_PictureWidth * cMeshView::s_PictureHeight));
    m_Machine.m_Control->m_CooperativeLevel = pfD3DERR_DEVICELOST;
    ASSERT_TRUE(view.ShowTree(qkString("oak.spt"), 14.0f, 7));
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
    EXPECT_FALSE(view.IsDirty());
    EXPECT_EQ(view.GetPicture().GetPixels(), before);
    // The missed draw is not retried once the device is back; the next Show draws.
    m_Machine.m_Control->m_CooperativeLevel = pfD3D_OK;
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
    ASSERT_TRUE(view.ShowMesh(qkString("box4.tmsh")));
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 2u);
}

} // namespace
