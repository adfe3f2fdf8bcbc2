// Tests of the tree controller's frame on the null device: what a normal, a shadow and a low-detail-only frame
// draw of the queued trees, the frame's constants, the composite texture and many models.
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgTextureCtrl.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"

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
        stCtrlSettings settings;
        settings.m_Mode = tech;
        m_Ctrl = std::make_unique<stCtrl>(settings);
        m_Ctrl->BuildBranchShader();
        m_Ctrl->BuildLeafShader();
        m_Ctrl->BuildLowDetailShader();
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

} // namespace
