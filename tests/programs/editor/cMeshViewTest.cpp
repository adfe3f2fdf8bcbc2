// Tests of the mesh viewer on the null device: the model found by its file name, the framing from its bounding
// box, one model at a time in the scene, the picture drawn once per Show and kept while the device is lost, an
// actor lit by the viewer's light and moving with the motion named as its model.
#include "cMeshView.h"
#include "SceneImportHooks.h"
#include "cVirtualTable.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPicture.h"
#include "pfRenderSystem.h"
#include "proPrototypeController.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qpPropertyManager.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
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
#include <vector>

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
        // The television helicopter: an actor whose motion turns its rotors; a citizen: an actor without one.
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(std::string(VH_DATA_DIR) + "/Mesh/Samples"))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Veh_Helico_TV_All", 0) == 0 || name.rfind("Civ_All_MW01", 0) == 0 ||
                name.rfind("Civ_Body", 0) == 0 || name.rfind("Civ_Hat", 0) == 0 || name.rfind("box_", 0) == 0)
                std::filesystem::copy_file(entry.path(), models / name);
        }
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
    // Every mesh below the node, depth first.
    static void CollectMeshes(sgNode* node, std::vector<sgMesh*>& meshes)
    {
        if (node->IsType(sgNode::Type_Mesh))
            meshes.push_back(static_cast<sgMesh*>(node));
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            CollectMeshes(node->GetSon(i), meshes);
    }
    static sgNode* FindNode(sgNode* node, const std::string& name)
    {
        if (std::string(node->GetName().c_str()) == name)
            return node;
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            if (sgNode* found = FindNode(node->GetSon(i), name))
                return found;
        return nullptr;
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

TEST_F(cMeshViewTest, AnActorIsLitByTheViewersLightAndPlaysTheMotionNamedAsItsModel)
{
    // The scene import reads the actors' skeletons and meshes, as at the program's start.
    FillSceneImportHooks();
    uint64_t now = 1000;
    cMeshView view;
    view.SetTimeSource([&now] { return now; });
    ASSERT_TRUE(view.ShowActor(qkString("Vehicles\\Veh_Helico_TV_All.sg")));
    ASSERT_EQ(view.GetKind(), cMeshView::Kind::ACTOR);
    auto* actor = dynamic_cast<sgActor*>(view.GetModelNode());
    ASSERT_NE(actor, nullptr);
    std::vector<sgMesh*> meshes;
    CollectMeshes(actor, meshes);
    ASSERT_FALSE(meshes.empty());
    sgLight* light = nullptr;
    sgNode* root = view.GetGraph()->GetRoot();
    for (uint32_t i = 0; i < root->GetNbSons(); ++i)
        if (root->GetSon(i)->GetType() == sgNode::Type_Light)
            light = static_cast<sgLight*>(root->GetSon(i));
    ASSERT_NE(light, nullptr);
    for (sgMesh* mesh : meshes)
    {
        ASSERT_EQ(mesh->GetLights().size(), 1u) << mesh->GetName().c_str();
        EXPECT_EQ(mesh->GetLights()[0].m_Light, light);
        EXPECT_FLOAT_EQ(mesh->GetLights()[0].m_Weight, 1.0f);
    }
    // The motion plays from the Show; a moving actor is drawn at every idle step, in the pose of its time.
    ASSERT_TRUE(view.IsMoving());
    EXPECT_EQ(actor->GetMotionStartTime(), 1000);
    sgNode* rotor = FindNode(actor, "Veh_Helico_TV_All_rotor");
    ASSERT_NE(rotor, nullptr);
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 1u);
    const qmMatrix first = rotor->GetLocalMatrix();
    now += 100;
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 2u);
    EXPECT_NEAR(actor->GetMotionTime(), 100.0f, 0.5f);
    const qmMatrix second = rotor->GetLocalMatrix();
    float change = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            change = std::max(change, std::fabs(first.At(r, c) - second.At(r, c)));
    EXPECT_GT(change, 0.1f) << "the rotor does not turn";

    // A citizen has no motion of its own name: lit too, drawn once.
    ASSERT_TRUE(view.ShowActor(qkString("Civ_All_MW01.sg")));
    EXPECT_FALSE(view.IsMoving());
    meshes.clear();
    CollectMeshes(view.GetModelNode(), meshes);
    ASSERT_FALSE(meshes.empty());
    for (sgMesh* mesh : meshes)
        EXPECT_EQ(mesh->GetLights().size(), 1u);
    view.RenderAndPaint();
    view.RenderAndPaint();
    EXPECT_EQ(view.GetDrawCount(), 3u);
    sgActor::SetSkeletonReader(nullptr);
    secGraphicVH::SetHierarchyBuilder(nullptr);
}

} // namespace
