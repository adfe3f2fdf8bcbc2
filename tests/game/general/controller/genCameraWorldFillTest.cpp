// Tests of what the other subsystems read of the current camera through their tables: the render camera, the
// reflections and tree distance of its set, and the roads' decal depth bias across a blend.
#include "../genCameraTestWorld.h"
#include "genCameraCommands.h"
#include "proGeneralHooks.h"
#include "srdRoadHooks.h"
#include "wdGeneralHooks.h"

namespace {

class genCameraWorldFillTest : public genCameraModuleFixture
{
protected:
    void SetUp() override
    {
        genCameraModuleFixture::SetUp();
        genFillCameraWorldHooks();
        // The test world's own terrain over the real one's entries.
        genCameraTestWorld::Fill();
    }
    void TearDown() override
    {
        genEmptyCameraWorldHooks();
        genCameraModuleFixture::TearDown();
    }
};

TEST_F(genCameraWorldFillTest, TheDecalsBiasFollowsTheBlendFromThePreviousSet)
{
    Shape(GCM_CAMERA_GAME, 5000.0f);
    Shape(GCM_CAMERA_NEIGHBOUR, 1000.0f);
    Set(GCM_CAMERA_GAME).m_RoadDecalZNearBias = 0.1f;
    Set(GCM_CAMERA_GAME).m_RoadDecalZFarBias = 30.0f;
    Set(GCM_CAMERA_NEIGHBOUR).m_RoadDecalZNearBias = 0.5f;
    Set(GCM_CAMERA_NEIGHBOUR).m_RoadDecalZFarBias = 10.0f;
    Arrive(GCM_CAMERA_GAME);
    m_Controller->SetParams(&Set(GCM_CAMERA_NEIGHBOUR));
    struct Row
    {
        float m_EyeAboveGround;
        float m_Transition;
    };
    for (const Row& row : {Row{4900.0f, 0.0f}, Row{4000.0f, 0.25f}, Row{2000.0f, 0.75f}, Row{1000.0f, 1.0f}})
    {
        P3f eye = m_Camera->GetPosition();
        eye.z = m_Controller->GetClearance() + row.m_EyeAboveGround;
        m_Camera->SetPosition(eye, true);
        m_Controller->Update(*m_Camera, 0.0f);
        srdDecalDepthBias bias;
        ASSERT_TRUE(srdGetRoadHooks().m_GetDecalDepthBias(bias));
        EXPECT_FLOAT_EQ(bias.m_PreviousNear, 0.1f);
        EXPECT_FLOAT_EQ(bias.m_PreviousFar, 30.0f);
        EXPECT_FLOAT_EQ(bias.m_CurrentNear, 0.5f);
        EXPECT_FLOAT_EQ(bias.m_CurrentFar, 10.0f);
        EXPECT_FLOAT_EQ(bias.m_Transition, row.m_Transition) << row.m_EyeAboveGround;
    }
    // After a load there is no previous set: the current one on both sides.
    m_Controller->TakeLoadedType(GCM_CAMERA_NEIGHBOUR);
    srdDecalDepthBias bias;
    ASSERT_TRUE(srdGetRoadHooks().m_GetDecalDepthBias(bias));
    EXPECT_FLOAT_EQ(bias.m_PreviousNear, 0.5f);
    EXPECT_FLOAT_EQ(bias.m_Transition, 1.0f);
}

TEST_F(genCameraWorldFillTest, TheRenderCameraReflectionsAndTreeDistanceAreTheCurrentSets)
{
    EXPECT_EQ(wdGetGeneralHooks().m_GetCameraModel(), &m_Module.GetCurrentCamera()->GetRenderCamera());
    Set(GCM_CAMERA_STREET).m_High.m_TreeLODDistance = 1234.0f;
    Set(GCM_CAMERA_STREET).m_High.m_LandscapeReflection = 1;
    Set(GCM_CAMERA_STREET).m_High.m_BuildingReflection = 0;
    Arrive(GCM_CAMERA_STREET);
    float distance = 0.0f;
    ASSERT_TRUE(proGetGeneralHooks().m_GetTreeLodDistance(&distance));
    EXPECT_FLOAT_EQ(distance, 1234.0f);
    bool terrain = false, buildings = true;
    ASSERT_TRUE(wdGetGeneralHooks().m_GetCameraReflections(terrain, buildings));
    EXPECT_TRUE(terrain);
    EXPECT_FALSE(buildings);
    m_Module.SetControlledCamera(nullptr);
    EXPECT_FALSE(proGetGeneralHooks().m_GetTreeLodDistance(&distance));
}

} // namespace
