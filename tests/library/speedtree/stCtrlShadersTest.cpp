// Tests of the tree controller's shaders on the null device: the passes each shadow technique builds, the
// programs that pixel shaders 1.1 bring, the leaf blend, the per-tree shadow constant of rendering path 0, and
// the FAST technique's shadow sprites, 200 to a draw.
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgShadowMapCtrl.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdPixelShader.h"
#include "shdShader.h"
#include "shdStateSet.h"
#include "shdVertexShader.h"
#include "stShadowSpriteCtrl.h"
#include "stTreeEngineFixture.h"
#include "stTreeInstanceData.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t PixelShaders11 = 0xFFFF0101u;

class stCtrlShadersTest : public stTreeEngineFixture
{
protected:
    void Build(stEShadowTech tech, uint32_t pixelShaderVersion, bool renderPath0 = true)
    {
        m_Engine->SetPixelShaderVersion(pixelShaderVersion);
        m_Engine->GetShadowMapCtrl().SetRenderingPath(renderPath0 ? qgEShadowMapRenderingPath_FLOAT_SURFACE
                                                                  : qgEShadowMapRenderingPath_DEPTH_BUFFER);
        // The record builds the three shaders with the engine running.
        const stShadowConfig shadow{tech, 128, 128};
        stCtrlInit init;
        init.m_Shadow = &shadow;
        m_Ctrl = std::make_unique<stCtrl>(init);
        ASSERT_NE(m_Ctrl->GetBranchShader(), nullptr);
        ASSERT_NE(m_Ctrl->GetLeafShader(), nullptr);
    }
    // A render state the pass sets: its entry, or the device wrapper's default that it keeps.
    static constexpr uint32_t Default = 0xDEFAu;
    static uint32_t State(const shdPass& pass, uint32_t state)
    {
        for (const shdStateSet::RenderEntry& e : pass.GetStateSet().GetRenderStates())
            if (e.m_State == state)
                return e.m_Value;
        return dispDev::GetDefaultImage().m_Render[state];
    }
    static uint32_t StageState(const shdPass& pass, uint32_t stage, uint32_t state)
    {
        for (const shdStateSet::StageEntry& e : pass.GetStateSet().GetTextureStageStates())
            if (e.m_Stage == stage && e.m_State == state)
                return e.m_Value;
        return Default;
    }
};

} // namespace

TEST_F(stCtrlShadersTest, EachTechniqueBuildsItsShadowPasses)
{
    struct Case
    {
        stEShadowTech m_Tech;
        uint32_t m_BranchPasses, m_LeafPasses;
        bool m_Sprites;
    } const cases[] = {
        {stEShadowTech_NONE, 1, 1, false},
        {stEShadowTech_FAST, 2, 1, true},
        {stEShadowTech_ACCURATE, 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.m_Tech));
        Build(c.m_Tech, PixelShaders11);
        EXPECT_EQ(m_Ctrl->GetBranchShader()->GetNbPasses(), c.m_BranchPasses);
        EXPECT_EQ(m_Ctrl->GetLeafShader()->GetNbPasses(), c.m_LeafPasses);
        EXPECT_EQ(m_Ctrl->GetShadowSpriteCtrl() != nullptr, c.m_Sprites);
        const shdPass& branch = *m_Ctrl->GetBranchShader()->GetPass(0);
        EXPECT_EQ(State(branch, 28), 1u) << "fog";
        EXPECT_EQ(State(branch, 25), 7u) << "greater or equal";
        EXPECT_EQ(State(branch, 22), 2u) << "clockwise culling";
        const shdPass& leaf = *m_Ctrl->GetLeafShader()->GetPass(0);
        EXPECT_EQ(State(leaf, 25), 5u) << "greater";
        EXPECT_EQ(State(leaf, 22), 1u) << "no culling";
        for (shdShader* shader : {m_Ctrl->GetBranchShader().get(), m_Ctrl->GetLeafShader().get()})
            if (shader->GetNbPasses() == 2)
            {
                const shdPass& shadow = *shader->GetPass(1);
                EXPECT_EQ(State(shadow, 24), 4u);
                EXPECT_EQ(State(shadow, 25), 5u);
                ASSERT_NE(shadow.GetPixelShader(), nullptr);
                EXPECT_EQ(shadow.GetPixelShader()->GetName(), "stShadowMapPixelShader");
                EXPECT_NE(shadow.GetPixelShader()->GetDeviceShader(), nullptr) << "the ps.2.0 text assembles";
                EXPECT_NE(shadow.GetVertexShader(), nullptr) << "the vertex program of the normal pass";
            }
    }
    // Changing the technique later changes neither the shaders nor the batcher.
    Build(stEShadowTech_NONE, PixelShaders11);
    m_Ctrl->SetShadowTech(stEShadowTech_FAST);
    EXPECT_EQ(m_Ctrl->GetBranchShader()->GetNbPasses(), 1u);
    EXPECT_EQ(m_Ctrl->GetShadowSpriteCtrl(), nullptr);
}

TEST_F(stCtrlShadersTest, ProgramsComeWithPixelShaders11Only)
{
    Build(stEShadowTech_ACCURATE, PixelShaders11);
    const shdPass& branch = *m_Ctrl->GetBranchShader()->GetPass(0);
    const shdPass& leaf = *m_Ctrl->GetLeafShader()->GetPass(0);
    ASSERT_NE(branch.GetVertexShader(), nullptr);
    EXPECT_NE(branch.GetVertexShader()->GetDeviceShader(), nullptr) << "the branch program assembles";
    ASSERT_NE(leaf.GetVertexShader(), nullptr);
    EXPECT_NE(leaf.GetVertexShader()->GetDeviceShader(), nullptr) << "the leaf program assembles";
    ASSERT_NE(leaf.GetPixelShader(), nullptr);
    EXPECT_EQ(leaf.GetPixelShader()->GetName(), "LeavesPixelShader");
    EXPECT_NE(leaf.GetPixelShader()->GetDeviceShader(), nullptr);
    ASSERT_FALSE(leaf.GetPixelShader()->GetConstants().empty()) << "the leaf blend is loaded";

    Build(stEShadowTech_ACCURATE, 0);
    for (shdShader* shader : {m_Ctrl->GetBranchShader().get(), m_Ctrl->GetLeafShader().get()})
        for (uint32_t p = 0; p < shader->GetNbPasses(); ++p)
        {
            EXPECT_EQ(shader->GetPass(p)->GetVertexShader(), nullptr) << p;
        }
    EXPECT_EQ(m_Ctrl->GetLeafShader()->GetPass(0)->GetPixelShader(), nullptr) << "no leaf blend without programs";
    // Stage 0 reads coordinate set 0 untransformed (the defaults, or entries of 0).
    for (uint32_t state : {11u, 24u})
    {
        const uint32_t value = StageState(*m_Ctrl->GetBranchShader()->GetPass(0), 0, state);
        EXPECT_TRUE(value == 0u || value == Default) << state << ": " << value;
    }

    // Off rendering path 0 the shadow passes run no pixel program.
    Build(stEShadowTech_ACCURATE, PixelShaders11, false);
    EXPECT_EQ(m_Ctrl->GetBranchShader()->GetPass(1)->GetPixelShader(), nullptr);
    EXPECT_EQ(m_Ctrl->GetLeafShader()->GetPass(1)->GetPixelShader(), nullptr);
}

TEST_F(stCtrlShadersTest, TheLeafBlendFollowsTheSmoothCurve)
{
    Build(stEShadowTech_NONE, PixelShaders11);
    struct Case
    {
        float m_Set, m_Loaded;
    } const cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.25f, 0.15625f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Set);
        m_Ctrl->SetLeafBlend(c.m_Set);
        const auto& constants = m_Ctrl->GetLeafShader()->GetPass(0)->GetPixelShader()->GetConstants();
        ASSERT_FALSE(constants.empty());
        for (float v : constants[0])
            EXPECT_FLOAT_EQ(v, c.m_Loaded);
        EXPECT_EQ(m_Ctrl->GetLeafBlend(), c.m_Set);
    }
    // A leaf shader built again loads the blend kept, not the curve applied twice.
    m_Ctrl->BuildLeafShader();
    EXPECT_FLOAT_EQ(m_Ctrl->GetLeafShader()->GetPass(0)->GetPixelShader()->GetConstants()[0][0], 0.15625f);
}

TEST_F(stCtrlShadersTest, TheShadowConstantIsTheSquaredDistanceOnPath0Only)
{
    const float eye[3] = {1.0f, 2.0f, 3.0f}, tree[3] = {4.0f, 6.0f, 3.0f};
    const float marker[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_FLOAT_SURFACE);
    m_Engine->GetDevice().SetShaderConstantF(true, 1, marker, 1);
    stCtrl::SetupATIShadowConstants(false, eye, tree);
    EXPECT_EQ(m_Engine->GetDevice().GetShaderConstantF(true, 1)[0], -1.0f) << "not in a normal pass";
    stCtrl::SetupATIShadowConstants(true, eye, tree);
    EXPECT_EQ(m_Engine->GetDevice().GetShaderConstantF(true, 1)[3], 25.0f);
    m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_DEPTH_BUFFER);
    m_Engine->GetDevice().SetShaderConstantF(true, 1, marker, 1);
    stCtrl::SetupATIShadowConstants(true, eye, tree);
    EXPECT_EQ(m_Engine->GetDevice().GetShaderConstantF(true, 1)[0], -1.0f) << "not on path 1";
}

// The sprites of the FAST technique: 200 to a draw of 400 triangles, the 201st in a draw of its own.
TEST_F(stCtrlShadersTest, ShadowSpritesDrawTwoHundredToACall)
{
    Build(stEShadowTech_FAST, PixelShaders11);
    stShadowSpriteCtrl& sprites = *m_Ctrl->GetShadowSpriteCtrl();
    ASSERT_NE(sprites.GetVertexBuffer(), nullptr);
    EXPECT_EQ(sprites.GetVertexBuffer()->GetVertexCount(), 2400u);
    EXPECT_EQ(sprites.GetVertexBuffer()->GetStride(), 20u);
    const float box[6] = {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 4.0f};
    const float at[3] = {0.0f, 0.0f, 0.0f};
    struct Case
    {
        uint32_t m_Sprites, m_Draws, m_Triangles;
    } const cases[] = {{200, 1, 400}, {201, 2, 402}, {0, 0, 0}, {400, 2, 800}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Sprites);
        const uint32_t draws = Draws(), triangles = Primitives();
        sprites.Begin();
        for (uint32_t i = 0; i < c.m_Sprites; ++i)
            sprites.AddSprite(at, box);
        sprites.Unlock();
        sprites.Flush();
        EXPECT_EQ(Draws() - draws, c.m_Draws);
        EXPECT_EQ(Primitives() - triangles, c.m_Triangles);
    }
}

// A sprite faces the camera: with an identity view and time 0 its corners lie in the box's middle plane, half
// its width to either side and half its height up and down.
TEST_F(stCtrlShadersTest, ASpriteSpansItsFoliageBoxFacingTheCamera)
{
    Build(stEShadowTech_FAST, PixelShaders11);
    stShadowSpriteCtrl& sprites = *m_Ctrl->GetShadowSpriteCtrl();
    qmMatrix identity;
    identity.SetIdentity();
    m_Engine->SetViewMatrix(identity);
    sprites.SetTime(0.0f);
    sprites.Begin();
    const float box[6] = {-2.0f, -1.0f, 0.0f, 2.0f, 1.0f, 6.0f};
    const float at[3] = {10.0f, 20.0f, 30.0f};
    sprites.AddSprite(at, box);
    const uint8_t* bytes = sprites.GetVertexBuffer()->GetLockedVertices(0, 6);
    ASSERT_NE(bytes, nullptr);
    float v[6][5];
    std::memcpy(v, bytes, sizeof(v));
    sprites.Unlock();
    const float* r = sprites.GetOrientation();
    const float* u = sprites.GetOrientation() + 4;
    // Bottom-left: centre (10, 20, 33) - 3 up - 2 right, texture (0, 1); top-right at (1, 0).
    for (int a = 0; a < 3; ++a)
    {
        const float centre[3] = {10.0f, 20.0f, 33.0f};
        EXPECT_NEAR(v[0][a], centre[a] - 3.0f * u[a] - 2.0f * r[a], 1e-4f) << a;
        EXPECT_NEAR(v[5][a], centre[a] + 3.0f * u[a] + 2.0f * r[a], 1e-4f) << a;
    }
    EXPECT_EQ(v[0][3], 0.0f);
    EXPECT_EQ(v[0][4], 1.0f);
    EXPECT_EQ(v[5][3], 1.0f);
    EXPECT_EQ(v[5][4], 0.0f);
    // Time sways the sprites about the world's y axis by at most 6 degrees.
    sprites.SetTime(3.14159265f);
    sprites.Begin();
    sprites.Unlock();
    EXPECT_NEAR(std::asin(-sprites.GetOrientation()[2]), 0.10471976f, 1e-4f);
}

// The leaves of a full-detail shadow pass with FAST: one sprite a tree from the model's silhouette; a model
// without one casts no leaf shadow.
TEST_F(stCtrlShadersTest, LeafSpritesNeedASilhouette)
{
    Build(stEShadowTech_FAST, PixelShaders11);
    LoadModel("oak.spt", 1400.0f, 11, false);
    Place(3, false);
    uint32_t draws = Draws();
    m_Ctrl->RenderLeafSprites(m_List);
    EXPECT_EQ(Draws(), draws) << "no silhouette";
    LoadModel("oak.spt", 1400.0f, 11, true);
    ASSERT_NE(m_Model->GetRenderData()->m_SilhouetteTexture, nullptr) << "the sample oak has its self-shadow map";
    m_Trees.clear();
    m_List.clear();
    Place(3, false);
    draws = Draws();
    const uint32_t triangles = Primitives();
    m_Ctrl->RenderLeafSprites(m_List);
    EXPECT_EQ(Draws(), draws + 1);
    EXPECT_EQ(Primitives(), triangles + 6);
}
