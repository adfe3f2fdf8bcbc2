// Tests of the tree controller's frame on the null device: what a normal, a shadow and a low-detail-only frame
// draw of the queued trees, the frame's constants, the composite texture and many models.
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgTextureCtrl.h"
#include "qkPath.h"
#include "sgActionCtrl.h"
#include "sgActionCulling.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"
#include "stTreeNode.h"

#include <cstdio>

namespace {

class stCtrlRenderTest : public stTreeEngineFixture
{
protected:
    void SetUp() override
    {
        stTreeEngineFixture::SetUp();
        m_Oak = Data("oak.spt");
    }
    void TearDown() override
    {
        m_Placed.clear();
        pfTreeRuntime::SetTime(0.0f);
        stTreeEngineFixture::TearDown();
    }
    static qkString Data(const char* file) { return (std::string(VH_DATA_DIR) + "/Trees/" + file).c_str(); }
    // A controller with the three shaders, the technique given.
    void Build(stEShadowTech tech)
    {
        // The record builds the three shaders with the engine running.
        const stShadowConfig shadow{tech, 128, 128};
        stCtrlInit init;
        init.m_Shadow = &shadow;
        m_Ctrl = std::make_unique<stCtrl>(init);
    }
    // A tree of the file at the distance along y from the eye at the origin (the identity view), queued.
    stTree* Queue(const qkString& file, float distance, int32_t seed = 11)
    {
        boost::shared_ptr<stTree> tree = m_Ctrl->GetTree(file, 12.0f, seed);
        EXPECT_NE(tree, nullptr);
        if (tree == nullptr)
            return nullptr;
        tree->SetTreePosition(0.0f, distance, 0.0f);
        m_Ctrl->AddVisibleTree(tree.get());
        m_Placed.push_back(tree);
        return tree.get();
    }
    uint32_t DrawsOf(bool shadow, bool lowDetailOnly, uint32_t* queued = nullptr)
    {
        const uint32_t before = Draws();
        const uint32_t n = m_Ctrl->Render(1, shadow, lowDetailOnly);
        if (queued != nullptr)
            *queued = n;
        return Draws() - before;
    }

    qkString m_Oak;
    std::vector<boost::shared_ptr<stTree>> m_Placed;
};

TEST_F(stCtrlRenderTest, ADisabledControllerDrawsNothing)
{
    Build(stEShadowTech_ACCURATE);
    Queue(m_Oak, 10.0f);
    m_Ctrl->SetEnable(false);
    uint32_t queued = 7;
    EXPECT_EQ(DrawsOf(false, false, &queued), 0u);
    EXPECT_EQ(queued, 0u);
    m_Ctrl->SetEnable(true);
    EXPECT_GT(DrawsOf(false, false, &queued), 0u);
    EXPECT_EQ(queued, 1u);
}

// Near trees in full detail, far ones as billboards; each pass draws only what its technique casts.
TEST_F(stCtrlRenderTest, WhatEachPassDraws)
{
    struct Case
    {
        stEShadowTech m_Tech;
        bool m_Shadow;
        bool m_LowDetailOnly;
        float m_Distance;
        bool m_Draws;
    };
    const Case cases[] = {
        {stEShadowTech_NONE, false, false, 10.0f, true},    {stEShadowTech_NONE, false, false, 5000.0f, true},
        {stEShadowTech_NONE, true, false, 10.0f, false},    {stEShadowTech_NONE, true, false, 5000.0f, true},
        {stEShadowTech_ACCURATE, true, false, 10.0f, true}, {stEShadowTech_FAST, true, false, 10.0f, true},
        {stEShadowTech_ACCURATE, true, true, 10.0f, true},  {stEShadowTech_NONE, false, true, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "technique " << c.m_Tech << " shadow " << c.m_Shadow << " low detail "
                                        << c.m_LowDetailOnly << " at " << c.m_Distance);
        Build(c.m_Tech);
        stTree* tree = Queue(m_Oak, c.m_Distance);
        uint32_t queued = 0;
        const uint32_t draws = DrawsOf(c.m_Shadow, c.m_LowDetailOnly, &queued);
        EXPECT_EQ(queued, 1u);
        EXPECT_EQ(draws > 0, c.m_Draws) << draws;
        if (c.m_LowDetailOnly)
            EXPECT_TRUE(tree->IsBillboard()) << "low detail only forces billboards";
        else
            EXPECT_EQ(tree->IsBillboard(), c.m_Distance > 1000.0f);
        m_Placed.clear();
    }
}

TEST_F(stCtrlRenderTest, TheFrameLoadsTheCameraWindAndRestoresTheAmbient)
{
    Build(stEShadowTech_NONE);
    m_Ctrl->SetTime(1500.0f);
    Queue(m_Oak, 10.0f);
    m_Engine->SetRenderState(139, 0xFF102030u);
    qmMatrix projection(true);
    projection[0] = 2.0f;
    m_Engine->SetProjectionMatrix(projection, false);
    m_Ctrl->Render(1, false, false);
    EXPECT_EQ(m_Engine->GetRenderState(139), 0xFF102030u);
    const pfRenderDevice& device = m_Engine->GetDevice();
    EXPECT_FLOAT_EQ(device.GetShaderConstantF(false, 0)[0], 2.0f) << "view × projection, transposed";
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetShaderConstantF(false, 58 + i / 4)[i % 4], m_Ctrl->GetWindMatrix(1)[i]) << i;
    EXPECT_EQ(m_Engine->GetDispDev().GetLitLightCount(), 0u) << "the device lights are reset after the frame";
}

// More models than the first 1,024 visible lists (the fuzz corpus's smallest tree, one model a seed): every
// list is queued and drawn.
TEST_F(stCtrlRenderTest, ManyModelsQueueAndDraw)
{
    Build(stEShadowTech_NONE);
    const qkString minimal =
        (std::filesystem::path(VH_DATA_DIR).parent_path() / "fuzz" / "corpus" / "treedesc" / "minimal.spt")
            .string()
            .c_str();
    const uint32_t models = 1100;
    for (uint32_t i = 0; i < models; ++i)
        Queue(minimal, i % 2 == 0 ? 10.0f : 5000.0f, int32_t(i));
    ASSERT_EQ(m_Ctrl->GetCachedModelCount(), models);
    uint32_t queued = 0;
    const uint32_t draws = DrawsOf(false, false, &queued);
    EXPECT_EQ(queued, models);
    // Each full-detail model draws its own parts; the billboards are one batch a model.
    EXPECT_GE(draws, models);
    m_Ctrl->ClearVisibleLists();
    EXPECT_EQ(DrawsOf(false, false, &queued), 0u);
    EXPECT_EQ(queued, 0u);
}

TEST_F(stCtrlRenderTest, TheCompositeInOtherCaseKeepsTheModelsAndAnEmptyNameNothing)
{
    Build(stEShadowTech_NONE);
    const qkString composite = Data("Composite_city_tree.tga");
    m_Ctrl->SetCompositeTexture(Data(""), composite);
    ASSERT_TRUE(m_Ctrl->GetCompositeTexture());
    Queue(m_Oak, 10.0f);
    const uint32_t generation = m_Ctrl->GetGeneration();
    qkString other = composite;
    other.MakeLower();
    m_Ctrl->SetCompositeTexture(Data(""), other);
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 1u);
    EXPECT_EQ(m_Ctrl->GetGeneration(), generation);
    EXPECT_TRUE(m_Ctrl->GetCompositeTexture());
    m_Ctrl->SetCompositeTexture(qkString("elsewhere"), qkString());
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 1u);
    EXPECT_STREQ(m_Ctrl->GetCompositePath().c_str(), Data("").c_str());
    // Another file releases the trees.
    m_Ctrl->SetCompositeTexture(Data(""), Data("oak_bark.tga"));
    EXPECT_EQ(m_Ctrl->GetCachedModelCount(), 0u);
    EXPECT_NE(m_Ctrl->GetGeneration(), generation);
}

// The construction record: the technique of the shadow configuration (the silhouettes' size only with FAST),
// the tree nodes registered with the action set, the composite from its path and its folder, and the three
// shaders while an engine runs.
TEST_F(stCtrlRenderTest, TheRecordBuildsTheController)
{
    const stShadowConfig fast{stEShadowTech_FAST, 64, 32};
    const stShadowConfig accurate{stEShadowTech_ACCURATE, 128, 128};
    struct Case
    {
        const stShadowConfig* m_Shadow;
        bool m_Actions, m_Composite, m_Engine;
        stEShadowTech m_Tech;
        int32_t m_Width, m_Height;
    } const cases[] = {
        {nullptr, false, false, true, stEShadowTech_NONE, 0, 0},
        {&fast, true, true, true, stEShadowTech_FAST, 64, 32},
        {&accurate, true, false, true, stEShadowTech_ACCURATE, 0, 0},
        {&fast, false, true, false, stEShadowTech_FAST, 64, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(int(c.m_Tech)) + (c.m_Engine ? " with an engine" : " without an engine"));
        if (!c.m_Engine)
        {
            m_Ctrl.reset();
            m_Bank.reset();
            m_Engine->End3D();
            qgEngineDx::Destroy();
            m_Engine = nullptr;
        }
        sgActionCtrl actions(64);
        stCtrlInit init;
        init.m_Actions = c.m_Actions ? &actions : nullptr;
        if (c.m_Composite)
            init.m_CompositePath = Data("Composite_city_tree.tga");
        init.m_Shadow = c.m_Shadow;
        m_Ctrl = std::make_unique<stCtrl>(init);
        EXPECT_EQ(m_Ctrl->GetShadowTech(), c.m_Tech);
        EXPECT_EQ(m_Ctrl->GetSpriteSize()[0], c.m_Width);
        EXPECT_EQ(m_Ctrl->GetSpriteSize()[1], c.m_Height);
        EXPECT_EQ(m_Ctrl->GetShadowSpriteCtrl() != nullptr, c.m_Tech == stEShadowTech_FAST);
        EXPECT_EQ(actions.GetCulling().GetTypeCallback(23) == &stTreeNode::SpeedTreeCullCallback, c.m_Actions);
        EXPECT_STREQ(m_Ctrl->GetCompositeName().c_str(), init.m_CompositePath.c_str());
        qkString folder;
        if (c.m_Composite)
            qkGetDirectory(folder, init.m_CompositePath);
        EXPECT_STREQ(m_Ctrl->GetCompositePath().c_str(), folder.c_str());
        EXPECT_EQ(bool(m_Ctrl->GetCompositeTexture()), c.m_Composite && c.m_Engine);
        EXPECT_EQ(m_Ctrl->GetBranchShader() != nullptr, c.m_Engine);
        EXPECT_EQ(m_Ctrl->GetLeafShader() != nullptr, c.m_Engine);
        EXPECT_EQ(m_Ctrl->GetLowDetailShader() != nullptr, c.m_Engine);
        // The light is handed on as the controller is built.
        EXPECT_FLOAT_EQ(m_Ctrl->GetLightDirection()[0], 0.707f);
    }
    m_Ctrl.reset();
}

} // namespace
