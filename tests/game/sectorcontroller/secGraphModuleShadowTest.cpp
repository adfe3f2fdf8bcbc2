// Tests of the sector graph module's shadow pass on the engine's null device: the shadows setting, the shadow
// attribute's flags and light matrices, the casters drawn into the map, the distance of 0 and the shader set;
// what the module hands the ground's cloud shadows.
#include "secGraphModule.h"

#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgRenderTargetDx.h"
#include "qgShadowAttribute.h"
#include "qgShadowMap.h"
#include "qgShadowMapCtrl.h"
#include "qkMem.h"
#include "secCloudShadowSource.h"
#include "secEnvironmentHooks.h"
#include "secGeneralHooks.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "secShadowFitter.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgPriorityList.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

qgCamera s_ShadowCamera;
float s_Distance = 20000.0f;
bool s_Switches[3] = {true, true, true};
int32_t s_ShadowParamType = 2;
uint32_t s_ShaderSetDraws = 0;
uint32_t s_ShaderSetPassKind = 0;

// Street furniture or a bridge as the casters' draws queue it, and as a flush draws it: the pass kind it was
// queued in, then the pass kind and the viewport's width at the flush (1022 inside the sun's map).
struct QueuedPiece
{
    uint32_t m_QueuedIn = 0;
    uint32_t m_DrawnIn = 0;
    uint32_t m_ViewportWidth = 0;
};
std::vector<QueuedPiece> s_Queued;
std::vector<QueuedPiece> s_Drawn;

// A casting mesh whose every draw also queues a piece, as a graphic drawn through the furniture shader does.
class QueueingMesh : public sgMesh
{
public:
    void Draw(qgRenderContext& context) override
    {
        sgMesh::Draw(context);
        QueuedPiece piece;
        piece.m_QueuedIn = context.m_PassKind;
        s_Queued.push_back(piece);
    }
};

// The batch flush of a shader set: every piece queued so far is drawn now.
void FlushQueuedPieces(qgRenderContext& context)
{
    pfD3DVIEWPORT9 viewport{};
    qgEngineDx::Get()->GetDevice().GetViewport(viewport);
    for (QueuedPiece piece : s_Queued)
    {
        piece.m_DrawnIn = context.m_PassKind;
        piece.m_ViewportWidth = viewport.Width;
        s_Drawn.push_back(piece);
    }
    s_Queued.clear();
}

class secGraphModuleShadowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Terrain = std::make_unique<tcTerrainController>();
        m_Controller.Ignite("");
        m_Module = secGraphModule::Get();
        ASSERT_NE(m_Module, nullptr);

        s_ShadowCamera = qgCamera();
        s_ShadowCamera.m_Eye = P3f(5000, 5000, 20000);
        s_ShadowCamera.m_Target = P3f(5000, 5001, 3750);
        s_ShadowCamera.m_Up = P3f(0, 0, 1);
        s_ShadowCamera.SetProjection(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 100.0f, 300000.0f);
        s_ShadowCamera.UpdateMatrices();
        s_Distance = 20000.0f;
        s_Switches[0] = s_Switches[1] = s_Switches[2] = true;
        s_ShadowParamType = 2;
        s_ShaderSetDraws = 0;
        s_Queued.clear();
        s_Drawn.clear();
        secGeneralHooks& general = secGetGeneralHooks();
        general.m_GetShadowsOn = [] { return true; };
        general.m_GetCurrentCamera = []() -> qgCamera* { return &s_ShadowCamera; };
        general.m_GetParamType = [](int32_t) { return s_ShadowParamType; };
        general.m_GetCameraShadowSettings = [](secCameraShadowSettings& current, secCameraShadowSettings&,
                                               float& blend) {
            current.m_ShadowDistance = s_Distance;
            for (int i = 0; i < 3; ++i)
                current.m_Switches[i] = s_Switches[i];
            current.m_ShadowMapValues[0] = 0.001f;
            current.m_ShadowMapValues[1] = 0.002f;
            blend = 1.0f;
            return false; // no previous settings: the current ones
        };
        // Six boxes under the camera, the first three casting.
        for (int i = 0; i < 6; ++i)
            AddBox(P3f(2000.0f + 1200.0f * float(i), 5000.0f, 3750.0f), i < 3);
    }
    void TearDown() override
    {
        m_Controller.Shutdown();
        m_Terrain.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    void AddBox(const P3f& at, bool casts, bool queues = false)
    {
        static const sgMesh::Vertex corners[8] = {{-100, -100, 0, 0xFFFF0000},   {100, -100, 0, 0xFFFF0000},
                                                  {100, 100, 0, 0xFFFF0000},     {-100, 100, 0, 0xFFFF0000},
                                                  {-100, -100, 200, 0xFF00FF00}, {100, -100, 200, 0xFF00FF00},
                                                  {100, 100, 200, 0xFF00FF00},   {-100, 100, 200, 0xFF00FF00}};
        static const uint16_t faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                           1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
        secGraphicVH* box = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        box->SetLocalPosition(at.x, at.y, at.z);
        sgMesh* mesh = queues ? qkNEW(sgNode::s_MemCategory, QueueingMesh) : qkNEW(sgNode::s_MemCategory, sgMesh);
        ASSERT_TRUE(mesh->SetGeometry(corners, 8, faces, 36));
        mesh->SetShadowCast(casts);
        mesh->SetFather(box);
        const qmSphere& sphere = mesh->GetBoundingSphere();
        box->SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
        ASSERT_TRUE(m_Module->InsertInQuadTree(box));
    }
    qgShadowAttribute& Shadow()
    {
        return *static_cast<qgShadowAttribute*>(m_Module->GetRenderContext().GetAttribute(qgShadowAttribute::Kind));
    }
    // The map the last pass drew (empty when none was drawn).
    const boost::shared_ptr<qgShadowMap>& LastMap() { return m_Engine->GetShadowMapCtrl().GetLastMap(); }

    vhKeptHooks m_KeptHooks;
    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<tcTerrainController> m_Terrain;
    secSectorController m_Controller;
    secGraphModule* m_Module = nullptr;
};

} // namespace

TEST_F(secGraphModuleShadowTest, TheCastersUnderTheViewAreDrawnIntoTheMapFromTheSun)
{
    const qmMatrix view = m_Engine->GetViewMatrix();
    const uint32_t before = m_Engine->GetDevice().GetCounters().m_DrawCalls;
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 3u) << "the three casting boxes, never the others";
    EXPECT_EQ(m_Engine->GetDevice().GetCounters().m_DrawCalls - before, 3u);
    EXPECT_EQ(m_Module->GetRenderContext().m_PassKind, 1u);
    EXPECT_TRUE(m_Engine->GetViewMatrix().IsEqual(view)) << "the view drawn next keeps its matrices";
    ASSERT_TRUE(LastMap());
    EXPECT_EQ(LastMap()->GetSize(), (std::pair<uint32_t, uint32_t>{1024, 1024}));
    EXPECT_TRUE(LastMap()->IsInUse()) << "taken for this frame";
    EXPECT_EQ(m_Engine->GetShadowMapCtrl().GetShadowMapCount(), 1u);
    EXPECT_EQ(m_Module->GetSunLight()->GetModel().GetShadowMapRef(), LastMap());
    // The pass culls from the sun into the module's own list and empties it: the view's list and the volume
    // the interface asks what is in view are left to the main pass.
    EXPECT_EQ(m_Module->GetOtherViewList().GetLength(), 0u);
    EXPECT_EQ(m_Module->GetGraphEngine()->GetPriorityList().GetLength(), 0u);
    EXPECT_EQ(m_Module->GetGraphEngine()->GetLastCullVolume(), nullptr);
    // The next frame takes the same map again.
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Engine->GetShadowMapCtrl().GetShadowMapCount(), 1u);
    EXPECT_FLOAT_EQ(m_Engine->GetShadowMapCtrl().GetReceiveBias(), 0.001f);

    // The attribute carries the light camera's matrices and the map; the light keeps the map.
    qgShadowAttribute& shadow = Shadow();
    EXPECT_TRUE(shadow.GetCastShadow());
    EXPECT_TRUE(shadow.GetReceiveShadow());
    EXPECT_TRUE(shadow.m_Flag3);
    const qgCamera* light = m_Module->GetLightCamera();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(shadow.m_Matrices[1].IsEqual(light->m_View));
    EXPECT_TRUE(shadow.m_Matrices[0].IsEqual(light->m_Projection));
    EXPECT_EQ(m_Module->GetSunLight()->GetModel().GetShadowMap(), m_Engine->GetShadowMapCtrl().GetTexture());
    // The light stands 40000 above the fitted centre and looks at it.
    const secShadowFitter* fit = m_Module->GetLastShadowFit();
    ASSERT_NE(fit, nullptr);
    EXPECT_NEAR(light->m_Eye.z - fit->GetCentre().z, 40000.0f, 1.0f);
    EXPECT_TRUE(light->m_Ortho);
}

TEST_F(secGraphModuleShadowTest, ACasterIsDrawnOnlyWhenItsOwnSphereIsInTheSunsVolume)
{
    // A sector graphic under the camera whose casting mesh lies far beyond the sun's volume: the graphic is
    // accepted, its mesh is culled by its own sphere and not drawn.
    secGraphicVH* graphic = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    graphic->SetLocalPosition(5000.0f, 5000.0f, 3750.0f);
    graphic->SetBoundingSphere(0, 0, 0, 1000.0f);
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    const sgMesh::Vertex triangle[3] = {{0, 0, 0, 0xFFFFFFFF}, {100, 0, 0, 0xFFFFFFFF}, {0, 100, 0, 0xFFFFFFFF}};
    const uint16_t indices[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetGeometry(triangle, 3, indices, 3));
    mesh->SetShadowCast(true);
    mesh->SetLocalPosition(130000.0f, 130000.0f, 0.0f);
    mesh->SetFather(graphic);
    ASSERT_TRUE(m_Module->InsertInQuadTree(graphic));
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 3u) << "the three casting boxes only";
    EXPECT_TRUE(graphic->IsVisible());
    EXPECT_FALSE(mesh->IsVisible());
}

TEST_F(secGraphModuleShadowTest, NoShadowsNoReceiverOrADistanceOfZeroDrawNoCasters)
{
    // The shadows setting off: the attribute neither casts nor receives, and no map is begun.
    secGetGeneralHooks().m_GetShadowsOn = [] { return false; };
    m_Module->RenderShadowPass();
    EXPECT_FALSE(Shadow().GetCastShadow());
    EXPECT_FALSE(Shadow().GetReceiveShadow());
    EXPECT_FALSE(LastMap());
    secGetGeneralHooks().m_GetShadowsOn = [] { return true; };

    // The camera entry 4 of type 3, or no switch set: nothing receives, nothing is drawn.
    s_ShadowParamType = 3;
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 0u);
    EXPECT_FALSE(Shadow().GetReceiveShadow());
    s_ShadowParamType = 2;
    s_Switches[0] = s_Switches[1] = s_Switches[2] = false;
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 0u);
    s_Switches[0] = s_Switches[1] = s_Switches[2] = true;

    // A distance of 0: nothing is fitted, no caster drawn, the texture matrix the identity.
    s_Distance = 0.0f;
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 0u);
    EXPECT_TRUE(m_Module->GetShadowTextureMatrix().IsEqual(qmMatrix()));
    // A camera under the terrain's land level has no shadow distance either.
    s_Distance = 20000.0f;
    s_ShadowCamera.m_Eye = P3f(5000, 5000, 3000);
    s_ShadowCamera.m_Target = P3f(5000, 5001, 0);
    m_Module->RenderShadowPass();
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 0u);
}

TEST_F(secGraphModuleShadowTest, TheGameShaderSetDrawsTheCastersWhenItIsThere)
{
    secGetEnvironmentHooks().m_DrawShadowCasters = [](qgRenderContext& context) {
        ++s_ShaderSetDraws;
        s_ShaderSetPassKind = context.m_PassKind;
        return true;
    };
    m_Module->RenderShadowPass();
    EXPECT_EQ(s_ShaderSetDraws, 1u);
    EXPECT_EQ(s_ShaderSetPassKind, 8u);
    EXPECT_EQ(m_Module->GetShadowCasterCount(), 0u);
    // Without the third switch the shader set is not asked.
    s_Switches[2] = false;
    m_Module->RenderShadowPass();
    EXPECT_EQ(s_ShaderSetDraws, 1u);
}

TEST_F(secGraphModuleShadowTest, WhatTheCastersQueueIsFlushedIntoTheMapAfterTheyAreDrawn)
{
    AddBox(P3f(5000.0f, 5600.0f, 3750.0f), true, true);
    const struct
    {
        bool m_ShaderSetDraws; // the shader set draws the casters itself
        bool m_Flushed;        // the flush is filled (a shader set is there)
        bool m_Switch;         // the third shadow switch
        uint32_t m_Casters;    // the casting graphics the module draws itself
        size_t m_Drawn;        // pieces drawn into the map
        size_t m_Waiting;      // pieces left for the next flush
    } cases[] = {
        {false, true, true, 4, 1, 0},
        {true, true, true, 0, 0, 0},
        {false, false, true, 4, 0, 1}, // no shader set: nothing flushes, nothing breaks
        {false, true, false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shader set draws " << c.m_ShaderSetDraws << ", flush " << c.m_Flushed
                                        << ", switch " << c.m_Switch);
        s_Queued.clear();
        s_Drawn.clear();
        s_Switches[2] = c.m_Switch;
        secEnvironmentHooks& environment = secGetEnvironmentHooks();
        if (c.m_ShaderSetDraws)
            environment.m_DrawShadowCasters = [](qgRenderContext&) { return true; };
        else
            environment.m_DrawShadowCasters = nullptr;
        if (c.m_Flushed)
            environment.m_FlushShadowCasters = FlushQueuedPieces;
        else
            environment.m_FlushShadowCasters = nullptr;
        m_Module->RenderShadowPass();
        EXPECT_EQ(m_Module->GetShadowCasterCount(), c.m_Casters);
        ASSERT_EQ(s_Drawn.size(), c.m_Drawn);
        EXPECT_EQ(s_Queued.size(), c.m_Waiting);
        for (const QueuedPiece& piece : s_Drawn)
        {
            EXPECT_EQ(piece.m_QueuedIn, 8u) << "queued in the shadow-casting pass";
            EXPECT_EQ(piece.m_DrawnIn, 8u) << "drawn in the same pass, not the main one";
            EXPECT_EQ(piece.m_ViewportWidth, 1022u) << "drawn while the map is being drawn";
        }
    }
    s_Switches[2] = true;
}

TEST_F(secGraphModuleShadowTest, TheGroundsCloudShadowsTakeTheShadowMapTheSunAndTheWeather)
{
    tcTerrainShaderHooks& hooks = tcGetTerrainShaderHooks();
    ASSERT_TRUE(hooks.m_GetCloudShadowInputs.IsFilled()) << "filled while the module runs";
    secEnvironmentHooks& environment = secGetEnvironmentHooks();
    environment.m_GetDayEffect = [](secDayEffectValues& day) {
        day.m_Shadow = 0.3f;
        day.m_Cloud = 0.25f;
        day.m_Ambient = 0xFF102030u;
        day.m_Diffuse = 0xFFC0B0A0u;
        day.m_Intensity = 1.5f;
        return true;
    };
    environment.m_GetCloudLayers = [](secCloudLayers& clouds) {
        clouds.m_Offset[0][0] = 0.1f;
        clouds.m_Offset[0][1] = 0.2f;
        clouds.m_Offset[1][0] = 0.3f;
        clouds.m_Offset[1][1] = 0.4f;
        clouds.m_Scale = 0.005f;
        return true;
    };
    static qgTextureDx* s_Clouds[2] = {reinterpret_cast<qgTextureDx*>(0x10), reinterpret_cast<qgTextureDx*>(0x20)};
    environment.m_GetCloudTexture = [](uint32_t layer) { return layer < 2 ? s_Clouds[layer] : nullptr; };

    // Before the first shadow pass the attribute has no map: the pass would draw nothing.
    tcCloudShadowInputs before;
    ASSERT_TRUE(hooks.m_GetCloudShadowInputs(before));
    EXPECT_TRUE(before.m_AttributeEnabled);
    EXPECT_FALSE(before.m_HasShadowMap);
    EXPECT_EQ(before.m_ShadowTexture, nullptr);

    m_Module->RenderShadowPass();
    tcCloudShadowInputs inputs;
    ASSERT_TRUE(hooks.m_GetCloudShadowInputs(inputs));
    EXPECT_FALSE(inputs.m_SectorSwitch1);
    EXPECT_TRUE(inputs.m_SectorSwitch2);
    EXPECT_TRUE(inputs.m_ShadowOption) << "no graphics options: the pass runs";
    EXPECT_EQ(inputs.m_RenderPath, 1);
    EXPECT_FLOAT_EQ(inputs.m_DepthBias, 0.001f) << "the camera record's receive bias";
    EXPECT_EQ(inputs.m_Capability33, m_Engine->HasTextureFormat(33));
    EXPECT_EQ(inputs.m_Attribute, &Shadow());
    EXPECT_TRUE(inputs.m_HasShadowMap);
    EXPECT_EQ(inputs.m_ShadowTexture, m_Engine->GetShadowMapCtrl().GetTexture());
    const qgCamera* light = m_Module->GetLightCamera();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(inputs.m_UVMatrices[0].IsEqual(light->m_Projection));
    EXPECT_TRUE(inputs.m_UVMatrices[1].IsEqual(light->m_View));
    EXPECT_TRUE(inputs.m_LightTransform.IsEqual(m_Module->GetShadowTextureMatrix()));
    EXPECT_EQ(inputs.m_SunLight, &m_Module->GetSunLight()->GetModel());
    EXPECT_FLOAT_EQ(inputs.m_ShadowAlpha, 0.3f);
    EXPECT_FLOAT_EQ(inputs.m_CloudAlpha, 0.25f);
    EXPECT_EQ(inputs.m_SunAmbient, 0xFF102030u);
    EXPECT_EQ(inputs.m_SunDiffuse, 0xFFC0B0A0u);
    EXPECT_FLOAT_EQ(inputs.m_SunIntensity, 1.5f);
    EXPECT_FLOAT_EQ(inputs.m_CloudOffset[1][0], 0.3f);
    EXPECT_FLOAT_EQ(inputs.m_CloudOffset[0][1], 0.2f);
    EXPECT_FLOAT_EQ(inputs.m_CloudScale, 0.005f);
    EXPECT_EQ(inputs.m_CloudTexture[0], s_Clouds[0]);
    EXPECT_EQ(inputs.m_CloudTexture[1], s_Clouds[1]);

    m_Module->SetGroundShadowSwitch(0, true);
    m_Module->SetGroundShadowSwitch(1, false);
    m_Module->SetGroundShadowSwitch(2, true);
    ASSERT_TRUE(hooks.m_GetCloudShadowInputs(inputs));
    EXPECT_TRUE(inputs.m_SectorSwitch1);
    EXPECT_FALSE(inputs.m_SectorSwitch2);
    EXPECT_FALSE(m_Module->GetGroundShadowSwitch(2));
    m_Module->SetGroundShadowSwitch(0, false);
    m_Module->SetGroundShadowSwitch(1, true);

    // The graphics options' shadow level decides: only HIGH (the word 0) lets the ground receive the shadows.
    secGeneralHooks& general = secGetGeneralHooks();
    static int32_t s_Level = 0;
    general.m_GetShadowLevel = []() -> int32_t { return s_Level; };
    const struct
    {
        int32_t m_Level;
        bool m_Received;
    } levels[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const auto& level : levels)
    {
        SCOPED_TRACE(testing::Message() << "shadow level " << level.m_Level);
        s_Level = level.m_Level;
        ASSERT_TRUE(hooks.m_GetCloudShadowInputs(inputs));
        EXPECT_EQ(inputs.m_ShadowOption, level.m_Received);
    }
    general.m_GetShadowLevel = nullptr;

    // Without shadow mapping the path is 2, and the pass is never reached.
    m_Engine->GetShadowMapCtrl().SetEnabled(false);
    ASSERT_TRUE(hooks.m_GetCloudShadowInputs(inputs));
    EXPECT_EQ(inputs.m_RenderPath, 2);
    m_Engine->GetShadowMapCtrl().SetEnabled(true);

    // Another filler is left alone; the module's own is taken out.
    hooks.m_GetCloudShadowInputs = [](tcCloudShadowInputs&) { return false; };
    secCloudShadowSource::Disconnect();
    EXPECT_TRUE(hooks.m_GetCloudShadowInputs.IsFilled());
    secCloudShadowSource::Connect();
    secCloudShadowSource::Disconnect();
    EXPECT_FALSE(hooks.m_GetCloudShadowInputs.IsFilled());
}
