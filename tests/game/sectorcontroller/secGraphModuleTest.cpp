// Tests of the sector graph module: its start, the scene loads, the reset, the situation steps, the camera
// context, the cull switch, and the draw of a city's grid of boxes against a brute-force sphere test.
#include "secGraphModule.h"
#include "sayAnchorHooks.h"

#include "coDebugMenu.h"
#include "genCameraModule.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderAttribute.h"
#include "qgRenderContext.h"
#include "qkStreamBin.h"
#include "secBuildingVH.h"
#include "secEnvironmentHooks.h"
#include "secFrustumTest.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secLifeController.h"
#include "secSectorController.h"
#include "secSimulationHooks.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "vhKeptHooks.h"
#include "wdProgramHooks.h"
#include "wdSectorHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Filled by RecordBuild in call order. It is static because the builder is a plain function with
// no access to the fixture, so it outlives a test and SetUp has to empty it.
std::vector<std::string> s_Built;
int s_Lightings = 0;

// Replaces the hierarchy builder: it notes the file name and builds nothing. It always answers
// true, so a false from LoadScene can't have come from here.
bool RecordBuild(const qkString& file, sgNode*, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    s_Built.push_back(file.c_str());
    return true;
}

// A node whose kind test answers the kind it is made with.
class GraphKindNode : public sgNode
{
public:
    explicit GraphKindNode(int32_t kind) : m_Kind(kind) {}
    // Falls back to the base test, so the node still counts as an ordinary sgNode as well as
    // answering its made-up kind.
    bool IsType(int32_t type) const override { return type == m_Kind || sgNode::IsType(type); }

private:
    int32_t m_Kind;
};

// Starts a sector controller for each test and takes the module it creates. No engine is created
// here: tests that count draw calls or set the engine's matrices create and destroy their own.
class secGraphModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Built.clear();
        m_Controller.Ignite("");
        m_Module = GetSecGraphModule();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_Module
        // without checking it again.
        ASSERT_NE(m_Module, nullptr);
    }
    void TearDown() override
    {
        // The controller stops first, while the test's settings still stand. The cull switch and
        // the builder are static and would otherwise carry over into the next test.
        m_Controller.Shutdown();
        secGraphModule::SetCullSwitch(false);
        secGraphicVH::SetHierarchyBuilder(nullptr);
    }

    // Declared before the controller, so it is constructed first and destroyed last: the
    // controller's whole life lies inside it.
    vhKeptHooks m_KeptHooks;
    secSectorController m_Controller;
    secGraphModule* m_Module = nullptr;
};

} // namespace

TEST_F(secGraphModuleTest, IgniteBuildsTheTreeThePassesTheAttributesAndTheSun)
{
    EXPECT_EQ(m_Module->GetSceneName(), qkString(" "));
    EXPECT_FALSE(m_Module->IsSceneLoadPending());
    ASSERT_NE(m_Module->GetQuadRoot(), nullptr);
    // The default map has 24 patches per side: 341 squares.
    EXPECT_EQ(m_Module->GetQuadRoot()->CountNodes(), 341u);
    // The tree hangs under the module's graph, as does the sun below, so a walk from the graph's
    // root reaches both.
    EXPECT_EQ(m_Module->GetQuadRoot()->GetFather(), m_Module->GetGraph());
    EXPECT_EQ(m_Controller.GetQuadLeafCount() > 0, true);
    ASSERT_NE(m_Module->GetSunLight(), nullptr);
    EXPECT_EQ(m_Module->GetSunLight()->GetFather(), m_Module->GetGraph());

    const sgPassList& passes = m_Module->GetPassList();
    // Fatal on purpose: the lines below index three entries, and the order of the kinds 1, 2, 4 is
    // part of what is checked.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].m_Kind, 1u);
    EXPECT_FALSE(passes[0].m_Flag);
    EXPECT_NE(passes[0].m_Listener, nullptr);
    EXPECT_EQ(passes[1].m_Kind, 2u);
    EXPECT_TRUE(passes[1].m_Flag);
    EXPECT_EQ(passes[1].m_Listener, nullptr);
    EXPECT_EQ(passes[2].m_Kind, 4u);
    EXPECT_FALSE(passes[2].m_Flag);

    qgRenderContext& context = m_Module->GetRenderContext();
    ASSERT_EQ(context.GetNbAttributes(), 14u);
    for (uint32_t kind = 0; kind < 14; ++kind)
    {
        // Slots 4 and 13 stay empty, so 12 of the 14 slots hold an attribute. Code that asks for
        // either of these kinds gets null.
        const bool empty = kind == 4 || kind == 13;
        qgRenderAttribute* attribute = context.GetAttribute(kind);
        EXPECT_EQ(attribute == nullptr, empty) << kind;
        if (attribute != nullptr)
        {
            // An attribute's slot number is its kind. Looking one up by kind relies on this, so an
            // attribute placed in another slot would be found under the wrong kind.
            EXPECT_EQ(attribute->GetKind(), int32_t(kind));
        }
    }
    EXPECT_EQ(context.m_CullMode, 2u);
}

TEST_F(secGraphModuleTest, TheSaynetesAskWhetherAGraphicPassedTheLastCull)
{
    sayAnchorHooks& hooks = sayGetAnchorHooks();
    // Calling an empty hook is not an option, so the test stops here if the module did not fill
    // it.
    ASSERT_TRUE(hooks.m_IsInView);
    // This graphic is in no quad tree and no pass has run, so the answers below depend on its own
    // visible and hidden flags alone. A new graphic counts as in view.
    secGraphicVH graphic;
    EXPECT_TRUE(hooks.m_IsInView(&graphic));
    graphic.SetVisible(false);
    EXPECT_FALSE(hooks.m_IsInView(&graphic)) << "not visible";
    graphic.SetVisible(true);
    // Visible is set back to true first, so only the hidden flag can cause the next false. Either
    // flag is enough to take a graphic out of view.
    graphic.Hide();
    EXPECT_FALSE(hooks.m_IsInView(&graphic)) << "hidden";
    // A plain sgNode is refused although nothing hid it: the hook answers true for sector
    // graphics, and false for other nodes and for null.
    sgNode plain;
    EXPECT_FALSE(hooks.m_IsInView(&plain)) << "no graphic";
    EXPECT_FALSE(hooks.m_IsInView(nullptr));
    m_Controller.Shutdown();
    EXPECT_FALSE(hooks.m_IsInView) << "emptied when the module stops";
    // Started again so that TearDown shuts down a running controller. m_Module was taken from the
    // first start and is not used after this point.
    m_Controller.Ignite("");
}

TEST_F(secGraphModuleTest, TheBlankSceneNameLoadsTheSnowGarden)
{
    // With the recorder in place no scene file has to exist; the test looks at which names reach
    // the builder.
    secGraphicVH::SetHierarchyBuilder(&RecordBuild);
    EXPECT_TRUE(m_Module->LoadScene(qkString(" ")));
    EXPECT_TRUE(m_Module->LoadScene(qkString("../Data/_Scene/Harbour.sg")));
    // Refused before the builder is called: the list expected at the end has no entry for the
    // empty name. A name of one blank is different and stands for a default scene.
    EXPECT_FALSE(m_Module->LoadScene(qkString("")));
    // A request is served by the next Process, once.
    m_Module->RequestSceneLoad(qkString(" "));
    EXPECT_TRUE(m_Module->IsSceneLoadPending());
    m_Module->Process();
    m_Module->Process();
    EXPECT_FALSE(m_Module->IsSceneLoadPending());
    // The first two entries come from the direct loads, the third from the request. The second
    // Process adds nothing, because the first one cleared the pending request.
    const std::vector<std::string> expected = {"../Data/_Scene/SnowGarden.sg", "../Data/_Scene/Harbour.sg",
                                               "../Data/_Scene/SnowGarden.sg"};
    EXPECT_EQ(s_Built, expected);
}

TEST_F(secGraphModuleTest, ResetDropsTheDoodadQuadsAndOldTreesAndKeepsTheRestInOrder)
{
    sgNode* graph = m_Module->GetGraph();
    // The plain nodes go in before and after the three that must disappear, so the test sees both
    // that they survive and that their order is kept.
    sgNode* first = qkNEW(sgNode::s_MemCategory, sgNode, "first");
    first->SetFather(graph);
    // The kinds 33, 29 and 30 are what Reset removes. The pointers are not kept, since the nodes
    // are gone after the reset.
    qkNEW(sgNode::s_MemCategory, GraphKindNode, 33)->SetFather(graph);
    qkNEW(sgNode::s_MemCategory, GraphKindNode, 29)->SetFather(graph);
    qkNEW(sgNode::s_MemCategory, GraphKindNode, 30)->SetFather(graph);
    sgNode* last = qkNEW(sgNode::s_MemCategory, sgNode, "last");
    last->SetFather(graph);
    m_Module->Reset();
    std::vector<const sgNode*> sons;
    for (uint32_t i = 0; i < graph->GetNbSons(); ++i)
        if (graph->GetSon(i)->GetType() != sgNode::Type_SectorQuadTree)
            sons.push_back(graph->GetSon(i));
    // The ambient life's plane and flocks hang under the root from the controller's start and stay.
    std::vector<const sgNode*> expected = {m_Module->GetSunLight()};
    // The life controller is optional here. When it runs, its plane comes first and then its
    // flocks, in the order in which they were hung under the root.
    if (secLifeController* life = secLifeController::Get())
    {
        expected.push_back(life->GetPlane().m_Node);
        for (int32_t i = 0; i < secLifeController::FLOCK_COUNT; ++i)
            expected.push_back(life->GetFlock(i).m_Node);
    }
    expected.push_back(first);
    expected.push_back(last);
    // Compares pointers in order, so a son that was deleted and made again, moved or left over
    // fails the test. The quad tree was left out of the list and is checked by its father below.
    EXPECT_EQ(sons, expected);
    EXPECT_EQ(m_Module->GetQuadRoot()->GetFather(), graph);
}

TEST_F(secGraphModuleTest, SerializeWritesNothingAndAReadResetsTheGraph)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // Cleared first, so that the flag found set afterwards can only come from the write. A write
    // returns false, sets this flag and leaves the stream at length 0.
    m_Module->ClearNoSituationData();
    EXPECT_FALSE(m_Module->Serialize(stream));
    EXPECT_TRUE(m_Module->HasNoSituationData());
    EXPECT_EQ(stream.GetLength(), 0u);

    // The counter runs on across trees, so the test compares a difference instead of a fixed
    // value.
    const uint32_t counter = secGraphQuadTree::GetNameCounter();
    stream.SetMode(qkSTREAM_MODE_READ);
    m_Module->Serialize(stream);
    // Each square built takes one name. A rise of 341, the size of the whole tree, shows that the
    // read built a complete new tree even though the stream holds no data.
    EXPECT_EQ(secGraphQuadTree::GetNameCounter(), counter + 341);
}

TEST_F(secGraphModuleTest, TheCullSwitchTurnsFaceCullingOffInTheMainPass)
{
    m_Module->Render();
    EXPECT_EQ(m_Module->GetRenderContext().m_CullMode, 2u);
    secGraphModule::SetCullSwitch(true);
    m_Module->Render();
    EXPECT_EQ(m_Module->GetRenderContext().m_CullMode, 0u);
    // The third render shows that the mode is set anew in each main pass: 2, then 0 with the
    // switch on, then 2 again. A mode set only once would stay at 0.
    secGraphModule::SetCullSwitch(false);
    m_Module->Render();
    EXPECT_EQ(m_Module->GetRenderContext().m_CullMode, 2u);
}

TEST_F(secGraphModuleTest, TheLodCameraKeepsItsCameraWithoutOneAndAlwaysTakesTheEye)
{
    // Never handed to the graph module, yet the eye position checked below is the one set here.
    // The LOD camera's eye therefore comes from the current camera module and not from the
    // qgCamera argument.
    genCameraModule cameras(nullptr);
    cameras.SetCurrentCameraPosition(P3f(10, 20, 30));
    qgCamera camera;
    camera.m_Eye = P3f(0, 0, 1000);
    camera.m_Target = P3f(1000, 0, 0);
    camera.m_Up = P3f(0, 0, 1);
    camera.SetFovDegrees(60.0f);
    camera.m_Near = 50.0f;
    m_Module->SetLodCamera(secLodCamera::MODE_REFLECTION, &camera);
    // A reference, so the checks after each later SetLodCamera call read the new state.
    const secLodCamera& lod = m_Module->GetLodCamera();
    EXPECT_EQ(lod.m_Mode, 2);
    EXPECT_EQ(lod.m_Camera, &camera);
    // Half the height of the view at the near plane: tan(30 degrees) * 50, about 28.87. The 60
    // degrees set above are the full angle, hence the 30.
    EXPECT_FLOAT_EQ(lod.m_ViewScale, std::tan(30.0f * 3.14159265f / 180.0f) * 50.0f);
    EXPECT_EQ(lod.m_CameraPosition.z, 1000.0f);
    // Looking down by 45 degrees, the view's upper edge is 15 degrees below the horizon.
    EXPECT_NEAR(lod.m_ViewPitch, 15.0f * 3.14159265f / 180.0f, 1e-4f);
    EXPECT_EQ(lod.m_EyePosition.y, 20.0f);

    cameras.SetCurrentCameraPosition(P3f(1, 2, 3));
    // Without a camera the mode, the pointer and the eye change, while the camera position and the
    // pitch keep their last values: z stays 1000 and the pitch 15 degrees, but the eye moves to
    // (1, 2, 3).
    m_Module->SetLodCamera(secLodCamera::MODE_ORDINARY, nullptr);
    EXPECT_EQ(lod.m_Mode, 1);
    EXPECT_EQ(lod.m_Camera, nullptr);
    EXPECT_EQ(lod.m_CameraPosition.z, 1000.0f);
    EXPECT_NEAR(lod.m_ViewPitch, 15.0f * 3.14159265f / 180.0f, 1e-4f);
    EXPECT_EQ(lod.m_EyePosition.z, 3.0f);

    // Looking above the horizon, the pitch is 0.
    camera.m_Target = P3f(1000, 0, 1000);
    m_Module->SetLodCamera(secLodCamera::MODE_REFLECTION, &camera);
    // The pitch is the view axis's angle below the horizon less half the field of view. Before it
    // was 45 - 30 = 15 degrees; now it would be -45 - 30 = -75, and it is held at 0.
    EXPECT_EQ(lod.m_ViewPitch, 0.0f);
}

TEST_F(secGraphModuleTest, LoadedMeshesAreLitByTheSun)
{
    sgMesh mesh;
    secGraphicVH::PrepareMeshes(&mesh, nullptr);
    ASSERT_EQ(mesh.GetLights().size(), 1u);
    EXPECT_EQ(mesh.GetLights()[0].m_Light, m_Module->GetSunLight());
    // The second PrepareMeshes must rebuild the mesh's light list and not add to it. With no sun
    // the list ends up empty, so the mesh does not hold on to a deleted light.
    m_Module->DeleteSunLight();
    EXPECT_EQ(m_Module->GetSunLight(), nullptr);
    secGraphicVH::PrepareMeshes(&mesh, nullptr);
    EXPECT_TRUE(mesh.GetLights().empty());
}

// A 40 x 40 grid of boxes over the map, drawn through the engine's null device from a camera above one corner:
// the boxes drawn are exactly those whose sphere the brute-force test finds in the view.
TEST_F(secGraphModuleTest, TheGridOfBoxesDrawnIsTheOneABruteForceSphereTestFinds)
{
    s_Lightings = 0;
    secGetEnvironmentHooks().m_SetSceneLighting = [](qgRenderContext&) { ++s_Lightings; };
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    // A box 200 wide and 200 high standing on its origin. The 36 indices make 12 triangles, two
    // for each of the six sides.
    const sgMesh::Vertex corners[8] = {{-100, -100, 0, 0xFFFF0000},   {100, -100, 0, 0xFFFF0000},
                                       {100, 100, 0, 0xFFFF0000},     {-100, 100, 0, 0xFFFF0000},
                                       {-100, -100, 200, 0xFF00FF00}, {100, -100, 200, 0xFF00FF00},
                                       {100, 100, 200, 0xFF00FF00},   {-100, 100, 200, 0xFF00FF00}};
    const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    std::vector<secGraphicVH*> boxes;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 40; ++column)
        {
            secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            // Box centres run from 1900 to 1900 + 3800 * 39 = 150100 on both axes, one box every
            // 3800 units.
            box->SetLocalPosition(1900.0f + 3800.0f * float(column), 1900.0f + 3800.0f * float(row), 3750.0f);
            sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
            ASSERT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
            mesh->SetFather(box);
            const qmSphere& sphere = mesh->GetBoundingSphere();
            // The graphic takes its mesh's own sphere, and the mesh sits at the graphic's origin.
            // Culling by graphic and culling by mesh then agree, which the comparison of the
            // counts needs.
            box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
            ASSERT_TRUE(m_Module->InsertInQuadTree(box));
            boxes.push_back(box);
        }
    EXPECT_EQ(m_Module->GetObjectCount(), 1600u) << "the scene's objects are those its quad tree holds";

    struct View
    {
        const char* what;
        P3f eye, target;
    } views[] = {{"over a corner", P3f(-5000, -5000, 20000), P3f(30000, 30000, 3750)},
                 {"along a street", P3f(76000, 100, 5000), P3f(76000, 150000, 3750)},
                 {"from above the middle", P3f(76000, 76000, 60000), P3f(76001, 76000, 3750)}};
    for (const View& view : views)
    {
        qgCamera camera;
        camera.m_Eye = view.eye;
        camera.m_Target = view.target;
        camera.m_Up = P3f(0, 0, 1);
        camera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
        camera.UpdateMatrices();
        // Render is given no camera: it takes the view from the engine's matrices. They must be
        // set before the call and match the volume built below.
        engine->SetViewMatrix(camera.m_View);
        engine->SetProjectionMatrix(camera.m_Projection);
        qmFrustum volume;
        volume.FromMatrices(camera.m_View, camera.m_Projection, false);
        // The planes have to be computed from the matrices before any sphere is tested against the
        // volume.
        volume.ComputePlanes();
        uint32_t expected = 0;
        for (const secGraphicVH* box : boxes)
        {
            // The sphere as the father sees it, with the box's position applied. The box's own
            // sphere lies around its origin and would put all 1600 boxes in the same place.
            const qmSphere sphere = box->GetFatherBoundingSphere();
            expected += IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius) ? 1u : 0u;
        }

        // The device's counter keeps running over all the views, so each pass is measured as a
        // difference. Each box has one mesh and costs one draw call, so calls and boxes can be
        // compared directly.
        const uint32_t before = engine->GetDevice().GetCounters().m_DrawCalls;
        m_Module->Render();
        const uint32_t drawn = engine->GetDevice().GetCounters().m_DrawCalls - before;
        EXPECT_EQ(drawn, expected) << view.what;
        EXPECT_EQ(m_Module->GetGraphEngine()->GetDrawnCount(), expected) << view.what;
        EXPECT_EQ(m_Module->GetVisibleCount(), expected) << view.what;
        // This check and the next keep the comparison meaningful: a view that sees no box, or all
        // 1600, would pass even if culling did nothing useful.
        EXPECT_GT(expected, 0u) << view.what;
        EXPECT_LT(expected, 1600u) << view.what;

        // The reflection pass draws the same boxes from the volume the world hands it.
        ASSERT_TRUE(wdGetSectorHooks().m_SetSectorReflectionCamera);
        // The unmirrored view is passed for both arguments, so the reflection sees the same volume
        // and the count expected from the ordinary pass still holds.
        wdGetSectorHooks().m_SetSectorReflectionCamera(camera.m_View, camera.m_View);
        const uint32_t beforeReflection = engine->GetDevice().GetCounters().m_DrawCalls;
        wdGetSectorHooks().m_RenderSectorReflection();
        EXPECT_EQ(engine->GetDevice().GetCounters().m_DrawCalls - beforeReflection, expected) << view.what;
        EXPECT_EQ(m_Module->GetLodCamera().m_Mode, secLodCamera::MODE_REFLECTION);
    }
    // Straight down through an orthographic projection: the squares beside the eye's lines are seen too.
    {
        qmMatrix view;
        // The up vector is the y axis because the camera looks straight down: with z as up, it
        // would be parallel to the view direction and LookAtRH could not form a basis.
        view.LookAtRH(P3f(36000, 42000, 50000), P3f(36000, 42000, 0), P3f(0, 1, 0));
        qmMatrix projection;
        projection.OrthoRH(32000.0f, 24000.0f, 100.0f, 100000.0f);
        engine->SetViewMatrix(view);
        engine->SetProjectionMatrix(projection);
        qmFrustum volume;
        // The volume is made by the sector code's own helper here and not by hand as above, and
        // the brute-force test then runs on that volume.
        secMakeViewVolume(volume, view, projection);
        EXPECT_GT(volume.m_Width, 0.0f);
        uint32_t expected = 0;
        for (const secGraphicVH* box : boxes)
        {
            const qmSphere sphere = box->GetFatherBoundingSphere();
            expected += IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius) ? 1u : 0u;
        }
        m_Module->Render();
        // About 9 x 7 boxes lie under the window.
        EXPECT_EQ(m_Module->GetGraphEngine()->GetDrawnCount(), expected);
        EXPECT_GE(expected, 56u);
    }
    // The ordinary pass began in each of the seven draws (three views, each also reflected, and the view from
    // above), handing the scene's lighting to the shaders each time.
    EXPECT_EQ(s_Lightings, 7);
    qgEngineDx::Destroy();
}

namespace {

int s_SectorChanges = 0;

// Looks from the eye at the target through the engine's view and projection.
void Look(qgEngineDx& engine, const P3f& eye, const P3f& target)
{
    qgCamera camera;
    camera.m_Eye = eye;
    camera.m_Target = target;
    camera.m_Up = P3f(0, 0, 1);
    camera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
    // Fills m_View and m_Projection from the values set above, so it must come before the two are
    // handed to the engine.
    camera.UpdateMatrices();
    engine.SetViewMatrix(camera.m_View);
    engine.SetProjectionMatrix(camera.m_Projection);
}

} // namespace

TEST_F(secGraphModuleTest, TheStreetScenesAreToldOnlyWhenTheSectorsInViewChange)
{
    s_SectorChanges = 0;
    // Counts notifications and takes no arguments. The sectors themselves are read from the module
    // after each frame.
    secGetSimulationHooks().m_OnVisibleSectorsChanged = [] { ++s_SectorChanges; };
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_NE(engine, nullptr);
    // A box every 7,600 units of a 20 x 20 grid.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
        {
            // These graphics have no mesh, so nothing is drawn for them. Their spheres are enough
            // for the cull to find the squares they lie in.
            secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
            box->SetLocalPosition(3800.0f + 7600.0f * float(column), 3800.0f + 7600.0f * float(row), 100.0f);
            box->SetBoundingSphere(0.0f, 0.0f, 0.0f, 150.0f);
            ASSERT_TRUE(m_Module->InsertInQuadTree(box));
        }
    const P3f corner(-5000, -5000, 20000), cornerTarget(30000, 30000, 100);
    const P3f street(76000, 100, 5000), streetTarget(76000, 150000, 100);
    const struct
    {
        const char* m_What;
        P3f m_Eye;
        P3f m_Target;
        bool m_Rebuild;
        // The running total after the frame, not the changes in that frame. Held views repeat the
        // number before them, and the frames depend on their order.
        int m_Changes;
    } frames[] = {
        {"the first pass after the build", corner, cornerTarget, false, 1},
        {"the same view", corner, cornerTarget, false, 1},
        {"the same view again", corner, cornerTarget, false, 1},
        {"another view", street, streetTarget, false, 2},
        {"the view held", street, streetTarget, false, 2},
        {"back to the corner", corner, cornerTarget, false, 3},
        {"the same view over a rebuilt tree", corner, cornerTarget, true, 4},
        {"held over the rebuilt tree", corner, cornerTarget, false, 4},
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.m_What);
        // The rebuild comes before the render. The new tree's squares are other objects, so the
        // same view over them counts as a change: the total goes from 3 to 4, then stays there
        // while the view is held.
        if (frame.m_Rebuild)
            m_Module->RebuildQuadTree();
        Look(*engine, frame.m_Eye, frame.m_Target);
        m_Module->Render();
        EXPECT_EQ(s_SectorChanges, frame.m_Changes);
        const qkVector<const secGraphQuadTree*>& sectors = m_Module->GetVisibleSectors();
        // Without this an empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(sectors.empty());
        for (const secGraphQuadTree* leaf : sectors)
            EXPECT_TRUE(leaf->IsLeaf() && leaf->IsVisible() && !leaf->IsHidden());
        EXPECT_LT(sectors.size(), m_Module->GetQuadRoot()->CountNodes());
    }
    qgEngineDx::Destroy();
}

namespace {

bool s_IsEditor = false;

bool IsEditor()
{
    // Read at each call, so the hook is filled once and the loop just changes the flag.
    return s_IsEditor;
}

} // namespace

// Outside the editor the module offers Hide Mobilier and the scene graph's two traces, all off at start.
TEST(secGraphModule, TheHideMobilierToggleIsOfferedOutsideTheEditorOnly)
{
    vhKeptHooks kept;
    wdGetProgramHooks().m_IsWorldEditor = &IsEditor;
    for (bool editor : {true, false})
    {
        // Set before Ignite, because the toggles are already counted right after the controller
        // starts.
        s_IsEditor = editor;
        // The menu exists before the controller starts, so there is something to add the toggles
        // to. It also outlives the controller, which is declared later and so destroyed first.
        coDebugMenu menu(nullptr, nullptr);
        secSectorController controller;
        controller.Ignite("");
        EXPECT_EQ(menu.GetToggleCount(), editor ? 0u : 3u) << editor;
        EXPECT_FALSE(secGraphModule::s_HideMobilier);
        EXPECT_FALSE(*sgGraphEngine::GetCullTraceSwitch());
        EXPECT_FALSE(*sgGraphEngine::GetPickTraceSwitch());
        controller.Shutdown();
    }
}

// The graphics options' change refreshes the buildings' levels once for every entry that is 0.
TEST_F(secGraphModuleTest, ChangedGraphicsOptionsRefreshTheBuildingsForEachZeroEntry)
{
    for (int i = 0; i < 3; ++i)
    {
        secBuildingVH* building = qkNEW(sgNode::s_MemCategory, secBuildingVH);
        building->SetLocalPosition(1000.0f + 2000.0f * float(i), 1000.0f, 3750.0f);
        building->SetBoundingSphere(0, 0, 0, 100.0f);
        ASSERT_TRUE(m_Module->InsertInQuadTree(building));
    }
    const int32_t values[4] = {0, 1, 0, 2};
    m_Module->OnOptionsChanged(values, 4);
    // Two of the four entries are 0 and three buildings stand in the tree: 2 * 3 = 6. The entries
    // 1 and 2 refresh nothing.
    EXPECT_EQ(m_Module->GetLastRefreshCount(), 6u);
    const int32_t none[2] = {1, 1};
    m_Module->OnOptionsChanged(none, 2);
    // The count belongs to the last call alone: it falls back from 6 to 0 and is not added up.
    EXPECT_EQ(m_Module->GetLastRefreshCount(), 0u);
    // A null array with a count of 3 is accepted, and none of the three entries is read.
    m_Module->OnOptionsChanged(nullptr, 3);
    EXPECT_EQ(m_Module->GetLastRefreshCount(), 0u);
}

// The sun does not emit on the device, casts the shadow and starts changed.
TEST_F(secGraphModuleTest, TheSunCastsTheShadowWithoutEmittingOnTheDevice)
{
    ASSERT_NE(m_Module->GetSunLight(), nullptr);
    const lgtLightMdl& sun = m_Module->GetSunLight()->GetModel();
    EXPECT_FALSE(sun.IsEmitting());
    EXPECT_TRUE(sun.IsCastingShadow());
    EXPECT_TRUE(sun.IsChanged());
    EXPECT_EQ(sun.GetType(), lgtLightMdl::Directional);
}

namespace {
// Static because the hook's lambdas capture nothing. Two tests share it, and each overwrites all
// three values when it renders.
float s_TreeLight[3] = {};
} // namespace

// After the main pass the tree renderer gets the sun model's direction, normalised and negated.
TEST_F(secGraphModuleTest, TheTreesTakeTheSunModelsDirectionNegated)
{
    secGetEnvironmentHooks().m_SetTreeLightDirection = [](const float direction[3]) {
        for (int i = 0; i < 3; ++i)
            s_TreeLight[i] = direction[i];
    };
    // The length is 5, so the normalised direction is (0, 0.6, -0.8) and its negation (0, -0.6,
    // 0.8). A vector that is not of unit length shows that the module normalises it. This test
    // fills no day effect, so the model's own direction counts.
    m_Module->GetSunLight()->GetModel().SetDirection(0.0f, 3.0f, -4.0f);
    m_Module->Render();
    EXPECT_FLOAT_EQ(s_TreeLight[0], 0.0f);
    EXPECT_FLOAT_EQ(s_TreeLight[1], -0.6f);
    EXPECT_FLOAT_EQ(s_TreeLight[2], 0.8f);
}

// With the weather's day effect the sun's model shines along the day's sun whether or not the shadow pass ran,
// and the trees take that direction, negated.
TEST_F(secGraphModuleTest, TheTreesTakeTheDaysSunWithoutTheShadowPass)
{
    secGetEnvironmentHooks().m_SetTreeLightDirection = [](const float direction[3]) {
        for (int i = 0; i < 3; ++i)
            s_TreeLight[i] = direction[i];
    };
    secGetEnvironmentHooks().m_GetDayEffect = [](secDayEffectValues& day) {
        // Already of unit length (0.36 + 0.64 = 1), so the expected values are these with the sign
        // turned.
        day.m_SunDirection[0] = 0.6f;
        day.m_SunDirection[1] = 0.0f;
        day.m_SunDirection[2] = -0.8f;
        return true;
    };
    // Only the main pass runs; RenderShadowPass is not called. The sun's model therefore has to
    // take over the day's direction within Render itself.
    m_Module->Render();
    secGetEnvironmentHooks().m_GetDayEffect = nullptr;
    EXPECT_NEAR(s_TreeLight[0], -0.6f, 1e-5f);
    EXPECT_NEAR(s_TreeLight[1], 0.0f, 1e-5f);
    EXPECT_NEAR(s_TreeLight[2], 0.8f, 1e-5f);
    float model[3];
    // Reads the model back: its z is -0.8 while the trees got 0.8. The negation is applied to what
    // the trees receive and not to the model.
    m_Module->GetSunLight()->GetModel().GetDirection(model);
    EXPECT_NEAR(model[2], -0.8f, 1e-5f) << "the model itself shines along the day's sun";
}
