// Tests of the game shader set's hooks in the sun's shadow pass on the null device: a bridge that a caster's
// draw queues is drawn into the shadow map in that pass, not left for the main pass's flush.
#include "ShaderSetHooks.h"

#include "P2f.h"
#include "pfRenderSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgShadowMapCtrl.h"
#include "qgTriMeshdata.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "sgMesh.h"
#include "shdContext.h"
#include "shdFXBank.h"
#include "shdQKBridge.h"
#include "shdQKLoader.h"
#include "shdStdmat.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// These are globals because the camera hook is a lambda without captures and the mesh's Draw has
// no way to reach the fixture. SetUp sets them anew for each test.
qgCamera s_SunPassCamera;
// Borrowed from the fixture's m_Bridge, which owns the bridge; it must be set before a casting box
// is drawn.
shdQKBridge* s_Bridge = nullptr;
uint32_t s_QueuedIn = 0;

// A casting box whose draw also draws a bridge through its shader, which queues the bridge in its batch.
class BridgeCastingMesh : public sgMesh
{
public:
    // Draws the box itself first, then notes the pass kind, so the test can tell in which pass the
    // bridge was queued. Begin() returning 0 means that the bridge has not been drawn at this
    // point.
    void Draw(qgRenderContext& context) override
    {
        sgMesh::Draw(context);
        s_QueuedIn = context.m_PassKind;
        EXPECT_EQ(s_Bridge->Begin(&context), 0u) << "queued, not drawn";
    }
};

class ShaderSetHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
        m_Engine = qgEngineDx::Create();
        // The null machine is chosen before InitDirect3D, and the bank below takes the device that
        // start-up provides.
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        m_Loader = std::make_unique<shdQKLoader>();
        m_Terrain = std::make_unique<tcTerrainController>();
        m_Controller.Ignite("");
        m_Module = secGraphModule::Get();
        ASSERT_NE(m_Module, nullptr);
        // The test's own general hooks are set after this call, so they stand whatever it has
        // filled.
        FillShaderSetHooks();

        s_SunPassCamera = qgCamera();
        s_SunPassCamera.m_Eye = P3f(5000, 5000, 20000);
        // The camera looks almost straight down on the box. The target is 1 unit off in y because
        // a view exactly along z would be parallel to the up vector and leave the camera's
        // sideways axis undefined.
        s_SunPassCamera.m_Target = P3f(5000, 5001, 3750);
        s_SunPassCamera.m_Up = P3f(0, 0, 1);
        s_SunPassCamera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
        // The matrices are worked out from the fields above, so this has to follow them.
        s_SunPassCamera.UpdateMatrices();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetCurrentCamera = []() -> qgCamera* { return &s_SunPassCamera; };
        general.m_GetParamType = [](int32_t) { return 2; };
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            // The eye is at z = 20000 and the box stands at 3750, a distance of 16250, so the
            // caster lies within this shadow distance.
            current.m_ShadowDistance = 20000.0f;
            current.m_Switches[0] = current.m_Switches[1] = current.m_Switches[2] = true;
            blend = 1.0f;
            return false;
        };

        // A bridge deck's quad, ten to a call.
        m_Data.m_Positions = {P3f(0, 0, 0), P3f(20, 0, 0), P3f(20, 6, 0), P3f(0, 6, 0)};
        m_Data.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
        m_Data.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
        m_Data.m_Indices = {0, 1, 2, 0, 2, 3};
        shdContext part;
        part.m_MeshData = part.m_MeshData2 = &m_Data;
        // The last vertex is inclusive and the end index exclusive: four corners give 3, and two
        // triangles of three indices give 6.
        part.m_LastVertex = 3;
        part.m_EndIndex = 6;
        part.m_InstanceCount = 10;
        // The bridge queues into batches that belong to the loader, so the loader has to outlive
        // it; TearDown resets the bridge first for that reason.
        m_Bridge = std::make_unique<shdQKBridge>(&m_Loader->GetBridgeBatches());
        ASSERT_TRUE(m_Bridge->Load(&m_Material, &part, qkString("Data/Texture/")));
        s_Bridge = m_Bridge.get();
        s_QueuedIn = 0;
        AddCastingBox(P3f(5000.0f, 5000.0f, 3750.0f));
    }
    void TearDown() override
    {
        m_Controller.Shutdown();
        m_Terrain.reset();
        s_Bridge = nullptr;
        m_Bridge.reset();
        m_Loader.reset();
        m_Bank.reset();
        // The engine is still null if SetUp stopped before creating it.
        if (m_Engine != nullptr)
            m_Engine->End3D();
        qgEngineDx::Destroy();
        qpPropertyManager::Stop();
        // Takes off the folder that SetUp pushed, which relies on the test leaving no other entry
        // behind it.
        qkGetSearchFolders().pop_back();
    }
    void AddCastingBox(const P3f& at)
    {
        // A cube of 200 units whose base is centred on the given position. The 36 indices below
        // make twelve triangles, two to a side.
        static const sgMesh::Vertex corners[8] = {{-100, -100, 0, 0xFFFF0000},   {100, -100, 0, 0xFFFF0000},
                                                  {100, 100, 0, 0xFFFF0000},     {-100, 100, 0, 0xFFFF0000},
                                                  {-100, -100, 200, 0xFF00FF00}, {100, -100, 200, 0xFF00FF00},
                                                  {100, 100, 200, 0xFF00FF00},   {-100, 100, 200, 0xFF00FF00}};
        static const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                           1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        box->SetLocalPosition(at.x, at.y, at.z);
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, BridgeCastingMesh);
        ASSERT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
        mesh->SetShadowCast(true);
        mesh->SetFather(box);
        // The graphic has no geometry of its own, so it takes over the mesh's sphere. Position and
        // sphere are both set before the insertion, as a quadtree files its entries by where they
        // lie.
        const qmSphere& sphere = mesh->GetBoundingSphere();
        box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        ASSERT_TRUE(m_Module->InsertInQuadTree(box));
    }

    // As the first member it is constructed before SetUp touches the hooks and destroyed after the
    // other members.
    vhKeptHooks m_KeptHooks;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    std::unique_ptr<shdQKLoader> m_Loader;
    std::unique_ptr<tcTerrainController> m_Terrain;
    secSectorController m_Controller;
    secGraphModule* m_Module = nullptr;
    qgTriMeshdata m_Data;
    shdStdmat m_Material;
    std::unique_ptr<shdQKBridge> m_Bridge;
};

} // namespace

TEST_F(ShaderSetHooksTest, ABridgeTheCastersQueueIsDrawnIntoTheSunsMapNotTheMainPass)
{
    // The counter keeps running from start-up on, so the test looks at differences and not at
    // totals.
    const uint32_t before = m_Engine->GetDeviceCounters().m_DrawCalls;
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 1u) << "the casting box, drawn by itself";
    EXPECT_EQ(s_QueuedIn, 8u) << "the bridge was queued in the shadow-casting pass";
    ASSERT_NE(m_Bridge->GetBatch(), nullptr);
    // An empty matrix list alone could also mean that nothing was queued; together with the pass
    // kind noted above and the drawn count below it shows that the bridge was queued and then
    // drawn.
    EXPECT_TRUE(m_Bridge->GetBatch()->m_Matrices.empty()) << "flushed in the sun's pass";
    EXPECT_EQ(m_Bridge->GetInstancing().GetDrawn(), 1u);
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls - before, 2u) << "the box, then the bridge's one batched call";
    // The pass kind was 8 while the casters drew, so this shows that the shadow pass puts the
    // context back to 1.
    EXPECT_EQ(m_Module->GetRenderContext().m_PassKind, 1u);

    // The main pass's flush has nothing of the sun's pass left to draw.
    const uint32_t main = m_Engine->GetDeviceCounters().m_DrawCalls;
    // A bridge still waiting in its batch would add a draw call here and make the counts differ.
    m_Loader->FlushInstanceBatches(m_Module->GetRenderContext());
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, main);
}
