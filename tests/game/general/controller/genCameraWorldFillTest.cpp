// Tests of what the other subsystems read of the current camera through their tables: the render camera, the
// reflections, tree distance and shadow records of its set, and the roads' decal depth bias across a blend.
#include "../genCameraTestWorld.h"
#include "GameFrontiersModule.h"
#include "entBase.h"
#include "genCameraCommands.h"
#include "genCameraFootprintDraw.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "proGeneralHooks.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgScreenMessages.h"
#include "qkFileSystem.h"
#include "qmMatrix.h"
#include "qmRay.h"
#include "sayCarpetManager.h"
#include "saySayneteController.h"
#include "secGeneralHooks.h"
#include "sgNode.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simRuleHooks.h"
#include "srdRoadHooks.h"
#include "tcTerrainController.h"
#include "uniUnitHooks.h"
#include "vhFontFile.h"
#include "vhTestPath.h"
#include "wdGeneralHooks.h"

#include <filesystem>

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

TEST_F(genCameraWorldFillTest, TheMapViewWritesTheFrontiersBandsAndKeepsItsCentreInsideThem)
{
    tcTerrainController terrain;
    ASSERT_TRUE(terrain.Ignite(""));
    GameFrontiersModule* frontiers = terrain.GetFrontiersModule();
    ASSERT_NE(frontiers, nullptr);
    // The test world's map is 64000 a side on a screen of 1024 x 768.
    Arrive(GCM_CAMERA_MAPPY);
    const float across = 64000.0f / (1024.0f / 768.0f) * (0.5f - 220.0f / 768.0f) * 0.8f;
    const float along = (0.5f - 270.0f / 1024.0f) * 0.8f * 64000.0f;
    EXPECT_FLOAT_EQ(frontiers->m_MappedViewSizes[0], across);
    EXPECT_FLOAT_EQ(frontiers->m_MappedViewSizes[1], along);
    EXPECT_FLOAT_EQ(frontiers->m_MappedViewSizes[2], across);
    EXPECT_FLOAT_EQ(frontiers->m_MappedViewSizes[3], along);
    // The mapped view's band is those sizes: a corner point moves in by them.
    m_Module.SetCurrentCameraType(GCM_CAMERA_MAPPY);
    P3f corner(0.0f, 0.0f, 0.0f);
    frontiers->ClampToCameraBand(corner);
    EXPECT_FLOAT_EQ(corner.x, along);
    EXPECT_FLOAT_EQ(corner.y, across);
    terrain.Shutdown();
}

TEST_F(genCameraWorldFillTest, AClampOfTheViewTellsTheCarpetScenesWhichLookAgainUnderTheUpCamera)
{
    saySayneteController saynetes;
    saynetes.Init(nullptr, qkString(m_FolderText.c_str()));
    sayCarpetManager* carpets = saynetes.GetCarpetManager();
    ASSERT_NE(carpets, nullptr);
    // Arriving at the up camera clamps the view: over a parameter list whose street entry is another camera,
    // the carpets ask for a refresh.
    ASSERT_NE(m_Module.GetParamType(3), GCM_CAMERA_UP);
    EXPECT_FALSE(carpets->IsRefreshPending());
    Arrive(GCM_CAMERA_UP);
    EXPECT_TRUE(carpets->IsRefreshPending()) << "the clamp told the carpets the view moves";
    // Under another camera the next clamp asks for nothing.
    Arrive(GCM_CAMERA_GAME);
    EXPECT_FALSE(carpets->IsRefreshPending());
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

TEST_F(genCameraWorldFillTest, TheShadowRecordsFollowTheBlendFromThePreviousSet)
{
    Shape(GCM_CAMERA_GAME, 5000.0f);
    Shape(GCM_CAMERA_NEIGHBOUR, 1000.0f);
    genCameraParams& game = Set(GCM_CAMERA_GAME);
    game.m_ShadowFrustumLength = 60000.0f;
    game.m_ShadowZBias = -0.004f;
    game.m_ShadowDistanceBias = 1.02f;
    genCameraParams& neighbour = Set(GCM_CAMERA_NEIGHBOUR);
    neighbour.m_ShadowFrustumLength = 20000.0f;
    neighbour.m_ShadowZBias = -0.001f;
    neighbour.m_ShadowDistanceBias = 1.005f;
    neighbour.m_High.m_BuildingShadow = 1;
    neighbour.m_High.m_SpeedTreeShadow = 0;
    neighbour.m_High.m_MobilierShadow = 1;
    Arrive(GCM_CAMERA_GAME);
    m_Controller->SetParams(&neighbour);
    P3f eye = m_Camera->GetPosition();
    eye.z = m_Controller->GetClearance() + 2000.0f;
    m_Camera->SetPosition(eye, true);
    m_Controller->Update(*m_Camera, 0.0f);
    secCameraShadowSettings current, previous;
    float blend = -1.0f;
    ASSERT_TRUE(secGetGeneralHooks().m_GetCameraShadowSettings(current, previous, blend));
    EXPECT_FLOAT_EQ(blend, 0.75f);
    EXPECT_FLOAT_EQ(current.m_ShadowDistance, 20000.0f);
    EXPECT_FLOAT_EQ(previous.m_ShadowDistance, 60000.0f);
    EXPECT_FLOAT_EQ(current.m_ShadowMapValues[0], -0.001f);
    EXPECT_FLOAT_EQ(current.m_ShadowMapValues[1], 1.005f);
    EXPECT_FLOAT_EQ(previous.m_ShadowMapValues[0], -0.004f);
    EXPECT_TRUE(current.m_Switches[0]);
    EXPECT_FALSE(current.m_Switches[1]);
    EXPECT_TRUE(current.m_Switches[2]);
    // Below the graphics options' highest shadow level no switch is on.
    genCameraOptionGraph::SetShadowLevelReader([] { return 1; });
    ASSERT_TRUE(secGetGeneralHooks().m_GetCameraShadowSettings(current, previous, blend));
    genCameraOptionGraph::SetShadowLevelReader(nullptr);
    EXPECT_FALSE(current.m_Switches[0] || current.m_Switches[1] || current.m_Switches[2]);
    // Without a controlled camera the records are not given.
    m_Module.SetControlledCamera(nullptr);
    EXPECT_FALSE(secGetGeneralHooks().m_GetCameraShadowSettings(current, previous, blend));
}

TEST_F(genCameraWorldFillTest, TheSectorsCameraIsTheCurrentOneWithTheViewAFrameGives)
{
    qgCamera* camera = secGetGeneralHooks().m_GetCurrentCamera();
    ASSERT_EQ(camera, &m_Module.GetCurrentCamera()->GetRenderCamera());
    // A frame that places its own view (the simulation runner's) puts it in the camera the sectors read.
    const P3f eye(500.0f, -800.0f, 1000.0f), target(500.0f, 200.0f, 0.0f);
    qmMatrix view(true);
    view.LookAtRH(eye, target, P3f(0.0f, 0.0f, 1.0f));
    qmMatrix projection(true);
    projection.PerspectiveFovRH(1.0f, 1.5f, 10.0f, 1000.0f);
    m_Module.SetCurrentCameraPosition(eye);
    m_Module.SetCurrentCameraTarget(target);
    m_Module.SetView(view, projection);
    EXPECT_EQ(camera->m_Eye, eye);
    EXPECT_EQ(camera->m_Target, target);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(camera->m_View.GetElements()[i], view.GetElements()[i]) << i;
        EXPECT_FLOAT_EQ(camera->m_Projection.GetElements()[i], projection.GetElements()[i]) << i;
    }
    m_Module.SetCurrentCameraByName("2ndVP_Camera");
    EXPECT_EQ(secGetGeneralHooks().m_GetCurrentCamera(), &m_Module.FindCamera("2ndVP_Camera")->GetRenderCamera());
}

// The camera's own drawing on the null device: the footprint band through the filled entry and its effect,
// and the look-at marker the sectors' debug display asks for.
class genCameraWorldDrawTest : public genCameraWorldFillTest
{
protected:
    void SetUp() override
    {
        genCameraWorldFillTest::SetUp();
        m_Folders = qkGetSearchFolders().size();
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        m_Engine->SetWindowRect(0, 0, 1024, 768);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // The real band drawer over the test world's counting one.
        genGetCameraWorldHooks().m_DrawFootprint = RealDrawFootprint();
    }
    void TearDown() override
    {
        uniGetUnitHooks().m_PickSceneNode = nullptr;
        genEmptyCameraWorldHooks();
        qgEngineDx::Destroy();
        qkGetSearchFolders().resize(m_Folders);
        genCameraWorldFillTest::TearDown();
    }
    // The entry as the general controller fills it (the test world's Fill put its counter there).
    static decltype(genCameraWorldHooks::m_DrawFootprint) RealDrawFootprint()
    {
        genCameraWorldHooks kept = genGetCameraWorldHooks();
        genFillCameraWorldHooks();
        auto real = genGetCameraWorldHooks().m_DrawFootprint;
        genGetCameraWorldHooks() = kept;
        return real;
    }
    std::vector<const qgDrawRecord*> Drawn(qgDrawRecord::Kind kind, const char* text = nullptr) const
    {
        std::vector<const qgDrawRecord*> found;
        for (const qgDrawRecord& record : m_Engine->GetDrawList())
            if (record.m_Kind == kind && (text == nullptr || record.m_Text == text))
                found.push_back(&record);
        return found;
    }

    qgEngineDx* m_Engine = nullptr;
    size_t m_Folders = 0;
};

TEST_F(genCameraWorldDrawTest, AZoomDrawsTheBandWithItsEffectUntilItHasFaded)
{
    Shape(GCM_CAMERA_GAME, 5000.0f);
    Shape(GCM_CAMERA_NEIGHBOUR, 1000.0f);
    Arrive(GCM_CAMERA_GAME);
    m_Module.Render();
    EXPECT_TRUE(Drawn(qgDrawRecord::Kind_Buffer, "footprint").empty()) << "no band before a zoom";
    m_Controller->ZoomIn(*m_Camera);
    const genCameraFootprint& band = m_Controller->GetFootprint();
    // Frames of 0.1 s (the test world's clock): alpha 0.4 x 256, 0.3 x 256, 0.2 x 256, 0.1 x 256, then nothing
    // once the half second has run out.
    for (uint32_t frame = 1; frame <= 4; ++frame)
    {
        SCOPED_TRACE(frame);
        m_Engine->ClearDrawList();
        m_Module.Render();
        const std::vector<const qgDrawRecord*> drawn = Drawn(qgDrawRecord::Kind_Buffer, "footprint");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->m_Count, 8u);
        EXPECT_EQ(drawn[0]->m_Colour >> 24, uint32_t((0.5f - 0.1f * float(frame)) * 256.0f));
        EXPECT_EQ(drawn[0]->m_Colour & 0xFFFFFFu, 0u) << "black";
        // The strip in index order: inner 0, outer 0, ... inner 3, outer 3, then inner 0 and outer 0 again.
        ASSERT_EQ(drawn[0]->m_Points.size(), 10u);
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(drawn[0]->m_Points[size_t(i)], band.GetPoint(i % 8)) << i;
    }
    m_Module.Render();
    m_Engine->ClearDrawList();
    m_Module.Render();
    EXPECT_TRUE(Drawn(qgDrawRecord::Kind_Buffer, "footprint").empty());
    EXPECT_FLOAT_EQ(band.GetFadeTime(), 0.0f);
    EXPECT_TRUE(genCameraFootprintDraw::Get().IsMade());
}

TEST_F(genCameraWorldDrawTest, TheSectorsDebugDisplayMarksTheLookAtPointForOneFrame)
{
    m_Module.PrepareRender();
    m_Module.Render();
    EXPECT_TRUE(Drawn(qgDrawRecord::Kind_Mesh, "sphere").empty());
    secGetGeneralHooks().m_RequestLookAtMarker();
    m_Module.PrepareRender();
    m_Engine->ClearDrawList();
    m_Module.Render();
    const std::vector<const qgDrawRecord*> drawn = Drawn(qgDrawRecord::Kind_Mesh, "sphere");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->m_Colour, 0xFF0000FFu) << "blue, opaque";
    EXPECT_FALSE(drawn[0]->m_Filled) << "flat, not lit";
    // A sphere of radius 1000 (the unit sphere scaled) about the current look-at point.
    ASSERT_EQ(drawn[0]->m_Points.size(), 1u);
    EXPECT_EQ(drawn[0]->m_Points[0], m_Module.GetCurrentCameraTarget());
    float world[16] = {};
    m_Engine->GetDevice().GetTransform(pfD3DTS_WORLD, world);
    for (int i : {0, 5, 10})
        EXPECT_FLOAT_EQ(world[i], 1000.0f) << i;
    // The request was one frame's.
    m_Engine->ClearDrawList();
    m_Module.PrepareRender();
    m_Module.Render();
    EXPECT_TRUE(Drawn(qgDrawRecord::Kind_Mesh, "sphere").empty());
}

TEST_F(genCameraWorldDrawTest, TheElasticZoomsPickIsTheObjectTheSelectionWouldPick)
{
    static sgNode* s_Hit = nullptr;
    static P3f s_Origin, s_Direction;
    uniGetUnitHooks().m_PickSceneNode = [](const P3f& origin, const P3f& direction) {
        s_Origin = origin, s_Direction = direction;
        return s_Hit;
    };
    sgNode node("picked");
    node.SetLocalPosition(P3f(25000.0f, 18000.0f, 300.0f));
    P3f point(1.0f, 2.0f, 3.0f);
    s_Hit = nullptr;
    EXPECT_FALSE(genGetCameraWorldHooks().m_PickObject(512, 384, point)) << "nothing under the point";
    EXPECT_EQ(point, P3f(1.0f, 2.0f, 3.0f));
    s_Hit = &node;
    ASSERT_TRUE(genGetCameraWorldHooks().m_PickObject(512, 384, point));
    EXPECT_EQ(point, P3f(25000.0f, 18000.0f, 300.0f)) << "a node of no entity: its own position";
    // The ray is the camera's through the screen point.
    qmRay ray;
    ASSERT_TRUE(m_Module.GetWorldRay(512.0f, 384.0f, 1024.0f, 768.0f, ray));
    EXPECT_EQ(s_Origin, ray.m_Origin);
    EXPECT_EQ(s_Direction, ray.m_Direction);
    s_Hit = nullptr;
}

} // namespace

TEST_F(genCameraWorldDrawTest, TheSimulationsMessagesAndDebugDrawingsReachTheEngine)
{
    const std::string fontPath = m_FolderText + "debug.fnt";
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(fontPath));
    qgFontDx* font = qgFontDx::Create(fontPath.c_str(), 32, 1, 3);
    ASSERT_NE(font, nullptr);
    m_Engine->SetDebugFont(font);
    genFillRenderDebugHooks();

    // The scheduler's trace line goes into the engine's message lines for its two seconds.
    qgScreenMessages* messages = qgScreenMessages::Get();
    ASSERT_NE(messages, nullptr);
    simGetCityHooks().m_ShowScreenMessage("Func:Test Count:1 FrameID:7", 2000);
    const uint32_t slot =
        (messages->GetWriteIndex() + qgScreenMessages::s_LineCount - 1) % qgScreenMessages::s_LineCount;
    EXPECT_STREQ(messages->GetLine(slot).c_str(), "Func:Test Count:1 FrameID:7");
    const int64_t left = messages->GetExpiry(slot) - messages->Now();
    EXPECT_GT(left, 1000);
    EXPECT_LE(left, 2000);

    // The residence builder's debug point: a flat sphere of its radius and colour.
    m_Engine->ClearDrawList();
    simGetRuleHooks().m_DrawDebugSphere(100.0f, 200.0f, 300.0f, 100.0f, 0xFFFFFF00u);
    std::vector<const qgDrawRecord*> spheres = Drawn(qgDrawRecord::Kind_Mesh, "sphere");
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0]->m_Colour, 0xFFFFFF00u);
    EXPECT_FALSE(spheres[0]->m_Filled);
    ASSERT_EQ(spheres[0]->m_Points.size(), 1u);
    EXPECT_EQ(spheres[0]->m_Points[0], P3f(100.0f, 200.0f, 300.0f));

    // The blocked-citizens notice in the debug font at its screen place.
    simGetCitizenHooks().m_DrawDebugText(150, 150, "AB", 0xFFFFFF00u);
    std::vector<const qgDrawRecord*> texts = Drawn(qgDrawRecord::Kind_Text, "AB");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->m_X, 150.0f);
    EXPECT_FLOAT_EQ(texts[0]->m_Y, 150.0f);
    EXPECT_EQ(texts[0]->m_Colour, 0xFFFFFF00u);
    EXPECT_EQ(texts[0]->m_Font, font);

    // A path's label stands over its building's screen point, raised by the pixels asked; none behind the eye.
    const P3f eye(500.0f, -800.0f, 1000.0f), target(500.0f, 200.0f, 0.0f);
    qmMatrix view(true);
    view.LookAtRH(eye, target, P3f(0.0f, 0.0f, 1.0f));
    qmMatrix projection(true);
    projection.PerspectiveFovRH(1.0f, 1024.0f / 768.0f, 10.0f, 10000.0f);
    m_Module.SetView(view, projection);
    entBase building;
    building.SetPosition(500.0f, 200.0f, 0.0f);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_Module.ProjectToScreen(building.GetPosition(), 1024.0f, 768.0f, x, y));
    m_Engine->ClearDrawList();
    simGetCitizenHooks().m_DrawLabelAtBuilding(&building, "BA", 120);
    texts = Drawn(qgDrawRecord::Kind_Text, "BA");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0]->m_X, x);
    EXPECT_FLOAT_EQ(texts[0]->m_Y, y - 120.0f);
    building.SetPosition(500.0f, -5000.0f, 0.0f);
    m_Engine->ClearDrawList();
    simGetCitizenHooks().m_DrawLabelAtBuilding(&building, "BA", 120);
    EXPECT_TRUE(Drawn(qgDrawRecord::Kind_Text, "BA").empty());

    genEmptyRenderDebugHooks();
    EXPECT_FALSE(simGetCityHooks().m_ShowScreenMessage.IsFilled());
    EXPECT_FALSE(simGetCitizenHooks().m_DrawLabelAtBuilding.IsFilled());
}
