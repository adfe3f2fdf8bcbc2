// Tests of the light set's ranking and of the lights it hands the device wrapper at each draw, on the null device.
#include "sgLightSet.h"
#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qmSphere.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// One light of a table row. The rows fill it by position, so the order of the fields matters: {2,
// true, true, false, true} is a light of score 2 that emits, casts a shadow, has no texture and is
// active.
struct LightCase
{
    float m_Score;
    bool m_Emit;
    bool m_Shadow;
    bool m_Textured;
    bool m_Active;
};

// Gives each test a fresh engine on the null machine and a store of lights that stay alive while
// sets and the device point at them.
class sgLightSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        // Begin3D runs only if InitDirect3D succeeded. A failure here is fatal, so the test's body
        // is not run, but gtest still calls TearDown.
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        // The lights go while the engine still exists. Left to the fixture's destructor, they
        // would be destroyed after the engine.
        m_Lights.clear();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    sgLight& MakeLight(const LightCase& c)
    {
        // A deque keeps references to its elements valid when it grows at the end, so the light
        // returned here can be held while more are made. A vector could move the earlier ones.
        sgLight& light = m_Lights.emplace_back();
        light.GetModel().SetType(lgtLightMdl::Directional);
        light.GetModel().SetEmit(c.m_Emit);
        light.GetModel().SetCastShadow(c.m_Shadow);
        if (c.m_Textured)
            light.GetModel().SetTextureName(qkString("spot.dds"));
        light.m_Active = c.m_Active ? 1 : 0;
        return light;
    }
    dispDev& Device() { return m_Engine->GetDispDev(); }
    qgEngineDx* m_Engine = nullptr;
    std::deque<sgLight> m_Lights;
};

constexpr LightCase Plain(float score)
{
    return {score, true, false, false, true};
}

} // namespace

// The context of the sector module allows 4 plain lights, 4 with a projector texture and 1 shadow caster.
TEST_F(sgLightSetTest, TheDeviceTakesTheRankedActiveLightsWithinTheContextsLimits)
{
    // In the textured row the five textured lights compete for four places, so index 4 (score 5)
    // drops out. The two plain lights have places of their own and follow by score: index 6 (score
    // 2), then 5 (score 1). In the two-caster row index 1 is over the caster limit and is not lit
    // either, though a plain place is still free.
    const struct
    {
        const char* m_Name;
        std::vector<LightCase> m_Lights;
        uint32_t m_PassKind;
        std::vector<uint32_t> m_Lit;     // indices into m_Lights, in the device wrapper's order
        std::vector<uint32_t> m_Casters; // the same for the shadow casters
    } cases[] = {
        {"empty set", {}, 1, {}, {}},
        {"six plain lights, the four highest",
         {Plain(1), Plain(2), Plain(3), Plain(4), Plain(5), Plain(6)},
         1,
         {5, 4, 3, 2},
         {}},
        {"two shadow casters, the higher only",
         {Plain(1), {2, true, true, false, true}, {3, true, true, false, true}, Plain(4)},
         1,
         {3, 2, 0},
         {2}},
        {"a caster that does not emit", {{1, false, true, false, true}, Plain(2)}, 1, {1}, {0}},
        {"an inactive light is skipped", {Plain(1), {2, true, false, false, false}}, 1, {0}, {}},
        {"textured lights count apart",
         {{9, true, false, true, true},
          {8, true, false, true, true},
          {7, true, false, true, true},
          {6, true, false, true, true},
          {5, true, false, true, true},
          Plain(1),
          Plain(2)},
         1,
         {0, 1, 2, 3, 6, 5},
         {}},
        {"a light neither emitting nor casting passes", {{1, false, false, false, true}}, 1, {}, {}},
        {"outside the main pass the set keeps its order", {Plain(1), Plain(2)}, 2, {0, 1}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The set and the models below hold bare pointers into this list, so both are built anew
        // for each row once the last row's lights are gone.
        m_Lights.clear();
        sgLightSet set;
        std::vector<lgtLightMdl*> models;
        for (const LightCase& l : c.m_Lights)
        {
            sgLight& light = MakeLight(l);
            set.Add(l.m_Score, &light);
            models.push_back(&light.GetModel());
        }
        qgRenderContext context;
        context.m_PassKind = c.m_PassKind;
        set.UpdateRenderDevice(context, false);
        // The counts are asserted, not just expected, because the loops below index the device's
        // lists by the expected size.
        ASSERT_EQ(Device().GetLitLightCount(), c.m_Lit.size());
        for (uint32_t i = 0; i < c.m_Lit.size(); ++i)
            EXPECT_EQ(Device().GetLitLight(i), models[c.m_Lit[i]]) << i;
        ASSERT_EQ(Device().GetShadowCasterCount(), c.m_Casters.size());
        for (uint32_t i = 0; i < c.m_Casters.size(); ++i)
            EXPECT_EQ(Device().GetShadowCaster(i), models[c.m_Casters[i]]) << i;
        // Ranking in pass 1 clears the mark. In another pass the set is not sorted and so stays
        // dirty for a later main pass.
        EXPECT_EQ(set.IsDirty(), c.m_PassKind != 1);
        // The device's lists name models that live inside the lights, so it has to let go of them
        // before the next row destroys those lights.
        Device().ResetLights(true);
        for (lgtLightMdl* model : models)
            Device().ForgetLight(model);
    }
}

TEST_F(sgLightSetTest, TheShadowCastingPassLeavesTheDeviceLightsAsTheyAre)
{
    sgLightSet lit, other;
    lit.Add(1.0f, &MakeLight(Plain(1)));
    other.Add(2.0f, &MakeLight(Plain(2)));
    qgRenderContext context;
    lit.UpdateRenderDevice(context, true);
    // With this kind the second set must neither replace the light listed by the first nor be
    // ranked, hence the dirty mark checked at the end.
    context.m_PassKind = 8;
    other.UpdateRenderDevice(context, true);
    ASSERT_EQ(Device().GetLitLightCount(), 1u);
    EXPECT_EQ(Device().GetLitLight(0), &m_Lights[0].GetModel());
    EXPECT_TRUE(other.IsDirty());
}

// The fixed-function flag: the lights are switched on on the device itself (and the ones switched on before are
// switched off at the next draw); without it they only join the wrapper's lists, which the shaders read.
TEST_F(sgLightSetTest, TheFixedFunctionFlagSwitchesTheLightsOnTheDevice)
{
    for (const bool fixedFunction : {true, false})
    {
        SCOPED_TRACE(fixedFunction);
        sgLight& light = MakeLight(Plain(1));
        sgLightSet set, empty;
        set.Add(1.0f, &light);
        qgRenderContext context;
        set.UpdateRenderDevice(context, fixedFunction);
        ASSERT_EQ(Device().GetLitLightCount(), 1u);
        // The index is assigned with or without the flag; only the enabled state differs. It is
        // checked for being negative before the casts to unsigned below.
        const int32_t index = light.GetModel().GetDeviceLightIndex();
        ASSERT_GE(index, 0);
        EXPECT_EQ(m_Engine->GetDevice().GetLightEnable(uint32_t(index)), fixedFunction);
        // Drawing with an empty set empties the wrapper's list and switches off the light the
        // previous draw switched on. Without the flag it was never on.
        empty.UpdateRenderDevice(context, fixedFunction);
        EXPECT_EQ(Device().GetLitLightCount(), 0u);
        EXPECT_FALSE(m_Engine->GetDevice().GetLightEnable(uint32_t(index)));
    }
}

TEST(sgLightSet, ChangesMarkItDirtyAndTheSortRanksHighestFirst)
{
    sgLight a, b, c;
    sgLightSet set;
    EXPECT_FALSE(set.IsDirty());
    set.Add(1.0f, &a);
    set.Add(3.0f, &b);
    set.Add(2.0f, &c);
    EXPECT_TRUE(set.IsDirty());
    set.Sort();
    ASSERT_EQ(set.GetEntries().size(), 3u);
    EXPECT_EQ(set.GetEntries()[0].m_Light, &b);
    EXPECT_EQ(set.GetEntries()[1].m_Light, &c);
    EXPECT_EQ(set.GetEntries()[2].m_Light, &a);
    // Without an engine a draw ranks the set and touches nothing else.
    qgRenderContext context;
    // Clearing first leaves a single entry, and the Add makes the set dirty, so the clean state
    // after the draw comes from the draw itself.
    set.Clear();
    set.Add(1.0f, &a);
    set.UpdateRenderDevice(context, true);
    EXPECT_FALSE(set.IsDirty());
    set.Clear();
    EXPECT_TRUE(set.IsDirty());
    EXPECT_TRUE(set.GetEntries().empty());
}

// Preparing scores each active light of the list for the sphere and keeps those above 0, in the list's order.
TEST(sgLightSet, PrepareKeepsTheActiveLightsThatReachTheSphere)
{
    sgLight near, far, black, inactive, unlimited;
    sgNode plain;
    for (sgLight* light : {&near, &far, &black, &inactive})
    {
        light->SetUseAttenuation(true);
        light->SetRange(100.0f);
    }
    far.SetLocalPosition(P3f(1000.0f, 0.0f, 0.0f));
    black.SetDiffuse(0xFF000000);
    inactive.m_Active = 0;
    unlimited.SetMultiplier(0.5f);
    // The plain node and the null entry must be passed over without a score.
    const qkVector<sgNode*> lights = {&far, &near, &plain, &black, nullptr, &inactive, &unlimited};
    sgLightSet set;
    // The sphere's nearest point to the light at the origin is 60 - 10 = 50 away, so a range of
    // 100 gives 1 - 50/100 = 0.5. The far light is 1000 - 60 - 10 = 930 away, out of range. The
    // unlimited one gets its 0.5 from the multiplier alone.
    set.Prepare(lights, qmSphere(P3f(60.0f, 0.0f, 0.0f), 10.0f));
    ASSERT_EQ(set.GetEntries().size(), 2u);
    EXPECT_EQ(set.GetEntries()[0].m_Light, &near);
    EXPECT_NEAR(set.GetEntries()[0].m_Weight, 0.5f, 1e-5f);
    EXPECT_EQ(set.GetEntries()[1].m_Light, &unlimited);
    EXPECT_NEAR(set.GetEntries()[1].m_Weight, 0.5f, 1e-5f);
    // Preparing does not rank: the set stays dirty until a draw sorts it.
    EXPECT_TRUE(set.IsDirty());
}

// The engine's light-set pass gives every mesh of the subtree the lights of the subtree that reach it.
TEST(sgLightSet, TheEnginesPassPreparesTheMeshesFromTheLightList)
{
    // Declared before the engine, which is given its address, so that it is destroyed after it.
    sgActionCtrl actions{49};
    sgGraphEngine engine{&actions};
    sgNode* root = engine.GetRoot();
    sgLight* lamp = qkNEW(sgNode::s_MemCategory, sgLight);
    lamp->SetFather(root);
    lamp->SetUseAttenuation(true);
    lamp->SetRange(100.0f);
    sgLight* off = qkNEW(sgNode::s_MemCategory, sgLight);
    off->SetFather(root);
    off->m_Active = 0;
    sgMesh* nearMesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    nearMesh->SetFather(root);
    nearMesh->SetBoundingSphere(0, 0, 0, 10);
    nearMesh->SetLocalPosition(P3f(60.0f, 0.0f, 0.0f));
    sgMesh* farMesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    // As a son of nearMesh it stands at 60 + 500 = 560 in the world, far beyond the lamp's range.
    // It also shows that the pass goes on below a mesh.
    farMesh->SetFather(nearMesh);
    farMesh->SetBoundingSphere(0, 0, 0, 10);
    farMesh->SetLocalPosition(P3f(500.0f, 0.0f, 0.0f));
    // A light added by hand goes at the next preparation.
    farMesh->AddLight(off, 1.0f);
    farMesh->UpdateWorldMatrix();
    engine.PrepareLightsets();
    ASSERT_EQ(nearMesh->GetLights().size(), 1u);
    EXPECT_EQ(nearMesh->GetLights()[0].m_Light, lamp);
    EXPECT_NEAR(nearMesh->GetLights()[0].m_Weight, 0.5f, 1e-5f);
    // Empty for two reasons: the lamp does not reach this mesh, and the inactive light added by
    // hand was dropped.
    EXPECT_TRUE(farMesh->GetLights().empty());
    engine.ClearLightsets();
    EXPECT_TRUE(nearMesh->GetLights().empty());
}
