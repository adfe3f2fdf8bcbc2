// Tests of the mesh node's load through the mesh bank and its draw through the shared mesh, on the null device.
#include "dispDev.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "shdBank.h"
#include "shdLoader.h"
#include "shdShader.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shader that notes the drawn object's settings its Begin is handed.
class SettingsShader : public shdShader
{
public:
    uint32_t Begin(qgRenderContext* context) override
    {
        s_Seen.push_back(context->m_LocalSettings);
        return 1;
    }
    bool RenderPass(uint32_t) const override { return true; }
    bool IsFixedFunction() const override { return s_FixedFunction; }
    static inline std::vector<const shdLocalShaderSettings*> s_Seen;
    static inline bool s_FixedFunction = true;
};

class SettingsLoader : public shdLoader
{
public:
    SettingsLoader() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override { result.reset(new SettingsShader); }
    bool Accepts(const qkString&) override { return false; }
};

class sgMeshLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        shdBank::GetEngineBank()->AddLoader(boost::shared_ptr<shdLoader>(new SettingsLoader));
        SettingsShader::s_Seen.clear();
        SettingsShader::s_FixedFunction = true;
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(sgMeshLoadTest, NodesOfOneFileShareTheBanksMeshAndTakeItsBounds)
{
    const qkString path((std::string(VH_FIXTURES_DIR) + "/mesh/two.tmsh").c_str());
    sgMesh first, second;
    ASSERT_TRUE(first.Load(path));
    ASSERT_TRUE(second.Load(path));
    EXPECT_STREQ(first.GetName().c_str(), "two");
    ASSERT_TRUE(first.GetMesh());
    EXPECT_EQ(first.GetMesh(), second.GetMesh());
    EXPECT_EQ(mshBank::GetEngineBank()->Find("two"), first.GetMesh());
    EXPECT_FLOAT_EQ(first.GetBoundingSphere().m_Radius, 1.6f);
    EXPECT_FLOAT_EQ(first.GetBoundingSphere().m_Center.x, 1.5f);
    EXPECT_TRUE(first.IsDrawable());
    EXPECT_EQ(first.GetPassMask(), 1u);
    EXPECT_FALSE(sgMesh().Load(qkString("")));

    // A mesh the last cull did not see is not drawn.
    first.GetLocalShaderSettings().m_Highlight = true;
    qgRenderContext context;
    first.SetVisible(false);
    first.Draw(context);
    EXPECT_TRUE(SettingsShader::s_Seen.empty());
    EXPECT_EQ(context.m_LocalSettings, nullptr);
    // The draw hands the node's own settings to the shaders and gives the context back as it was.
    first.SetVisible(true);
    first.Draw(context);
    ASSERT_EQ(SettingsShader::s_Seen.size(), 2u);
    EXPECT_EQ(SettingsShader::s_Seen[0], &first.GetLocalShaderSettings());
    EXPECT_EQ(context.m_LocalSettings, nullptr);
}

// The draw hands the node's lights to the device wrapper with the mesh's fixed-function flag: a mesh whose
// shaders draw through the fixed-function pipeline gets them switched on on the device, one drawn by shaders only
// in the wrapper's lists.
TEST_F(sgMeshLoadTest, TheDrawHandsTheLightsOnWithTheMeshsFixedFunctionFlag)
{
    const qkString path((std::string(VH_FIXTURES_DIR) + "/mesh/two.tmsh").c_str());
    for (const bool fixedFunction : {true, false})
    {
        SCOPED_TRACE(fixedFunction);
        mshBank::GetEngineBank()->RemoveUnused();
        SettingsShader::s_FixedFunction = fixedFunction;
        sgLight light;
        light.GetModel().SetType(lgtLightMdl::Directional);
        {
            sgMesh mesh;
            ASSERT_TRUE(mesh.Load(path));
            ASSERT_EQ(mesh.GetMesh()->IsFixedFunction(), fixedFunction);
            mesh.AddLight(&light, 1.0f);
            qgRenderContext context;
            // Unseen, it leaves the device lights alone.
            mesh.SetVisible(false);
            mesh.Draw(context);
            EXPECT_EQ(m_Engine->GetDispDev().GetLitLightCount(), 0u);
            mesh.SetVisible(true);
            mesh.Draw(context);
        }
        dispDev& device = m_Engine->GetDispDev();
        ASSERT_EQ(device.GetLitLightCount(), 1u);
        EXPECT_EQ(device.GetLitLight(0), &light.GetModel());
        const int32_t index = light.GetModel().GetDeviceLightIndex();
        ASSERT_GE(index, 0);
        EXPECT_EQ(m_Engine->GetDevice().GetLightEnable(uint32_t(index)), fixedFunction);
        device.ResetLights(true);
        device.ForgetLight(&light.GetModel());
    }
}

TEST(sgMeshLoad, WithoutAnEngineTheNodeKeepsTheNameOnly)
{
    sgMesh mesh;
    EXPECT_TRUE(mesh.Load(qkString("data\\house.tmsh")));
    EXPECT_STREQ(mesh.GetMeshFile().c_str(), "data\\house.tmsh");
    EXPECT_FALSE(mesh.GetMesh());
    EXPECT_FALSE(mesh.IsDrawable());
}

// The skinned box of the fixtures (four bones, one per quarter of its plan): its bones are named by its skin, a
// bone beyond the fourth is refused, and the palette holds each bound node's world matrix, the identity for a bone
// without a node.
TEST_F(sgMeshLoadTest, TheSkinnedBoxBindsItsFourBonesToNodes)
{
    sgMesh mesh;
    ASSERT_TRUE(mesh.Load(qkString((std::string(VH_FIXTURES_DIR) + "/mesh/box4.tmsh").c_str())));
    ASSERT_TRUE(mesh.IsSkinned());
    ASSERT_EQ(mesh.GetNbBones(), 4u);
    const char* names[] = {"Bone_SW", "Bone_SE", "Bone_NW", "Bone_NE"};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(mesh.GetBoneName(i).c_str(), names[i]);
    EXPECT_FLOAT_EQ(mesh.GetBoundingSphere().m_Center.z, 20.0f);

    sgNode root;
    sgNode* east = qkNEW(sgNode::s_MemCategory, sgNode);
    east->SetFather(&root);
    root.SetLocalPosition(P3f(100.0f, 0.0f, 0.0f));
    east->SetLocalPosition(P3f(20.0f, 20.0f, 5.0f));
    EXPECT_FALSE(mesh.SetBoneNode(4, east)) << "the box has four bones";
    EXPECT_TRUE(mesh.GetPalette().empty()) << "a refused bone sizes nothing";
    ASSERT_TRUE(mesh.SetBoneNode(3, east));
    EXPECT_EQ(mesh.GetBoneNode(3), east);
    EXPECT_EQ(mesh.GetBoneNode(0), nullptr);
    ASSERT_EQ(mesh.GetPalette().size(), 4u);
    mesh.UpdateBones();
    qmMatrix identity;
    identity.SetIdentity();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(mesh.GetPalette()[i].IsEqual(identity)) << "bone " << i << " has no node";
    EXPECT_TRUE(mesh.GetPalette()[3].IsEqual(east->GetWorldMatrix()));
    EXPECT_FLOAT_EQ(mesh.GetPalette()[3].GetTranslation().x, 120.0f);
}

// The meshes' own callbacks in every action set: the bone-name pass collects a mesh without a skin as a part of an
// actor's body and passes over a skinned one (whose bones are the parts), going on below both; the light clearing
// pass empties each mesh's light set.
TEST_F(sgMeshLoadTest, TheBonePassCollectsUnskinnedMeshesAndTheClearingPassEmptiesTheirLights)
{
    sgActionCtrl actions{49};
    EXPECT_EQ(actions.GetBoneNames().GetTypeCallback(sgNode::Type_Mesh), &sgMesh::ActionVisitUnskinned);
    EXPECT_EQ(actions.GetClearLightset().GetTypeCallback(sgNode::Type_Mesh), &sgMesh::ActionClearLight);
    sgGraphEngine engine(&actions);
    sgNode* body = qkNEW(sgNode::s_MemCategory, sgNode, "Body");
    body->SetFather(engine.GetRoot());
    sgMesh* skinned = qkNEW(sgNode::s_MemCategory, sgMesh);
    ASSERT_TRUE(skinned->Load(qkString((std::string(VH_FIXTURES_DIR) + "/mesh/box4.tmsh").c_str())));
    ASSERT_TRUE(skinned->IsSkinned());
    skinned->SetFather(body);
    sgMesh* below = qkNEW(sgNode::s_MemCategory, sgMesh);
    below->SetFather(skinned);
    sgMesh* plain = qkNEW(sgNode::s_MemCategory, sgMesh);
    plain->SetFather(body);
    ASSERT_FALSE(plain->IsSkinned());
    qkVector<sgNode*> parts;
    engine.CollectBones(parts, body);
    const qkVector<sgNode*> expected = {below, plain};
    EXPECT_EQ(parts, expected);

    sgLight light;
    for (sgMesh* mesh : {skinned, below, plain})
        mesh->AddLight(&light, 1.0f);
    plain->Hide(); // the clearing pass has no visibility test
    engine.ClearLightsets(body);
    for (const sgMesh* mesh : {skinned, below, plain})
        EXPECT_TRUE(mesh->GetLights().empty());
}
