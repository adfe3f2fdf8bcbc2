// secGraphModule: the sector graph module's life, quad tree, scene loads, camera context and draws.
#include "secGraphModule.h"

#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgLightsAttribute.h"
#include "qgListAttribute.h"
#include "qgMatrixAttribute.h"
#include "qgNodeAttribute.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "sayAnchorHooks.h"
#include "secActionReflectionCulling.h"
#include "secBuildingVH.h"
#include "secCloudShadowSource.h"
#include "secCutsceneFX.h"
#include "secEnvironmentHooks.h"
#include "secFrustumTest.h"
#include "secGeneralHooks.h"
#include "secGraphEngine.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secSectorController.h"
#include "secShadowFitter.h"
#include "secSimulationHooks.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgPriorityList.h"
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"
#include "tcTerrainController.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <cmath>

namespace {

secGraphModule* s_CurrentGraphModule = nullptr;

// The map measures the quad tree is built over: the terrain's, or a default map's while there is no terrain.
tcMapDimensions MapDimensions()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetDimensions() : tcMapDimensions();
}

P3f CurrentCameraPosition()
{
    const genCameraModule* camera = genCameraModule::Get();
    return camera != nullptr ? camera->GetCurrentCameraPosition() : P3f(0.0f, 0.0f, 0.0f);
}

// The nodes of a subtree, its root among them.
uint32_t CountNodes(const sgNode* node)
{
    uint32_t count = 1;
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        count += CountNodes(node->GetSon(i));
    return count;
}

// Room beyond the objects for the quad tree's own squares in the culling walk's lists.
constexpr uint32_t s_QuadSlack = 1024;

// The quad nodes of a tree, and the objects that hang in them.
void CollectObjects(sgNode* node, qkVector<sgNode*>& objects)
{
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
    {
        sgNode* son = node->GetSon(i);
        if (son->GetType() == sgNode::Type_SectorQuadTree)
            CollectObjects(son, objects);
        else
            objects.push_back(son);
    }
}

template <class T, class... Args> boost::shared_ptr<qgRenderAttribute> MakeAttribute(Args&&... args)
{
    return boost::shared_ptr<qgRenderAttribute>(qkNEW(7, T, std::forward<Args>(args)...),
                                                [](qgRenderAttribute* attribute) { qkDELETE(attribute); });
}

} // namespace

struct secGraphModule::KeptAttributes
{
    boost::shared_ptr<qgRenderAttribute> m_Attribute3;
    boost::shared_ptr<qgRenderAttribute> m_Attribute2;
};

bool secGraphModule::s_HideMobilier = false;
bool secGraphModule::s_CullSwitch = false;

// Forwards the passes' begin and end to the module: those of the engine's render passes and those of the list
// the reflection draws.
class secGraphModule::PassListener : public sgPassListener, public sgRenderPassListener
{
public:
    explicit PassListener(secGraphModule& module) : m_Module(module) {}
    uint32_t OnPassBegin(qgRenderContext& context, uint32_t passKind) override
    {
        return m_Module.OnPassBegin(context, passKind);
    }
    void OnPassEnd(qgRenderContext& context, uint32_t passKind) override { m_Module.OnPassEnd(context, passKind); }
    void Begin(uint32_t passKind) override { m_Module.OnPassBegin(*m_Module.m_RenderContext, passKind); }
    void End(uint32_t passKind) override { m_Module.OnPassEnd(*m_Module.m_RenderContext, passKind); }

private:
    secGraphModule& m_Module;
};

secGraphModule::secGraphModule(wdControllerBase* controller)
    : wdModuleBase(controller), m_KeptAttributes(qkNEW(7, KeptAttributes)), m_RenderContext(qkNEW(7, qgRenderContext)),
      m_OtherViewList(qkNEW(sgNode::s_MemCategory, sgPriorityList))
{
    s_CurrentGraphModule = this;
}

secGraphModule::~secGraphModule()
{
    secCloudShadowSource::Disconnect();
    qkDELETE(m_RenderContext);
    qkDELETE(m_KeptAttributes);
    qkDELETE(m_OtherViewList);
    if (m_PassListener != nullptr)
    {
        DetachPassListener();
        qkDELETE(m_PassListener);
    }
    if (m_ReflectionCulling != nullptr)
        qkDELETE(m_ReflectionCulling);
    if (m_LightCamera != nullptr)
        qkDELETE(m_LightCamera);
    if (m_LastFit != nullptr)
        qkDELETE(m_LastFit);
    if (s_CurrentGraphModule == this)
        s_CurrentGraphModule = nullptr;
}

secGraphModule* secGraphModule::Get()
{
    return s_CurrentGraphModule;
}

uint32_t secGraphModule::GetObjectCount() const
{
    return m_QuadRoot != nullptr ? uint32_t(m_QuadRoot->GetObjectCount()) : 0u;
}

namespace {

// Whether the node passed the last cull: a graphic that is not hidden and that the cull marked visible.
bool IsNodeInView(const sgNode* node)
{
    return node != nullptr && !node->IsHidden() && node->IsType(sgNode::Type_Graphic) &&
           static_cast<const sgGraphic*>(node)->IsVisible();
}

} // namespace

bool secGraphModule::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddView2Toggle("Graphique", "Hide Mobilier", &s_HideMobilier, nullptr);
            // The scene graph's developer traces, off at start.
            menu->AddView2Toggle("Graphique", "Cull Trace", sgGraphEngine::GetCullTraceSwitch(), nullptr);
            menu->AddView2Toggle("Graphique", "Pick Trace", sgGraphEngine::GetPickTraceSwitch(), nullptr);
        }
    m_SceneName = " ";
    m_SceneLoadPending = false;

    const secGraphEngine* sector = secGraphEngine::Create();
    m_Actions = sector->GetActionController();
    // The saynetes' ground anchors ask whether their parts are in view.
    sayGetAnchorHooks().m_IsInView = &IsNodeInView;
    m_Engine = sector->GetEngine();
    m_Graph = sector->GetGraph();
    secGraphicVH::SetGraphEngine(m_Engine);

    m_LodCamera = secLodCamera();
    RebuildQuadTree();

    if (m_PassListener == nullptr)
        m_PassListener = qkNEW(7, PassListener, *this);
    m_PassList.clear();
    m_PassList.push_back({1, false, m_PassListener});
    m_PassList.push_back({2, true, nullptr});
    m_PassList.push_back({4, false, nullptr});
    // The engine's three default passes draw the frame; the first one begins the ordinary view.
    m_Engine->GetRenderPasses()[0].m_Listener = m_PassListener;

    AttachAttributes();

    m_SunLight = qkNEW(sgNode::s_MemCategory, sgLight);
    m_SunLight->SetName("secSunLight");
    m_SunLight->GetModel().SetType(lgtLightMdl::Directional);
    // The sun lights through the game's shaders, not the device, and casts the shadow; its model is new.
    m_SunLight->GetModel().SetEmit(false);
    m_SunLight->GetModel().SetCastShadow(true);
    m_SunLight->SetFather(m_Graph);

    if (m_ReflectionCulling == nullptr)
    {
        // The reflection's own walk, in which street furniture and particles never show.
        m_ReflectionCulling = qkNEW(7, secActionReflectionCulling, m_Engine);
    }

    secGraphicVH::LoadLodDistances();
    if (m_CutsceneFX == nullptr)
    {
        m_CutsceneFX = qkNEW(7, secCutsceneFX);
        m_CutsceneFX->LoadSettings(fwkGetGlobalSettings());
    }
    secCloudShadowSource::Connect();
    return true;
}

void secGraphModule::AttachAttributes()
{
    m_RenderContext->SetNbAttributes(qgRenderContext::AttributeKinds);
    m_KeptAttributes->m_Attribute3 = MakeAttribute<qgNodeAttribute>();
    m_KeptAttributes->m_Attribute2 = MakeAttribute<qgListAttribute>();
    m_RenderContext->SetAttribute(MakeAttribute<qgShadowAttribute>());
    m_RenderContext->SetAttribute(m_KeptAttributes->m_Attribute3);
    m_RenderContext->SetAttribute(m_KeptAttributes->m_Attribute2);
    // The performance view's six settings; its draw-call count starts at one call.
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewEnable>());
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewBatchSize>());
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewDrawCount>(1));
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewOptimalSize>());
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewDeltaTexture>());
    m_RenderContext->SetAttribute(MakeAttribute<shdPerfViewWireframe>());
    m_RenderContext->SetAttribute(MakeAttribute<qgLightsAttribute>());
    m_RenderContext->SetAttribute(MakeAttribute<qgMatrixAttribute>());
    boost::shared_ptr<qgRenderAttribute> pointer = MakeAttribute<qgPointerAttribute>();
    static_cast<qgPointerAttribute*>(pointer.get())->m_Pointer = nullptr;
    m_RenderContext->SetAttribute(pointer);
}

bool secGraphModule::Shutdown()
{
    const bool result = wdModuleBase::Shutdown();
    sayGetAnchorHooks().m_IsInView = nullptr;
    secCloudShadowSource::Disconnect();
    qkDELETE(m_CutsceneFX);
    m_CutsceneFX = nullptr;
    // The engine's root holds the quad tree and the sun: both go with it.
    m_QuadRoot = nullptr;
    m_VisibleSectors.clear();
    m_SectorsStale = true;
    m_SunLight = nullptr;
    if (secGraphicVH::GetGraphEngine() == m_Engine)
        secGraphicVH::SetGraphEngine(nullptr);
    secGraphEngine::Destroy();
    m_Actions = nullptr;
    m_Engine = nullptr;
    m_InsertedNodes = 0;
    m_ReservedNodes = 0;
    m_Graph = nullptr;
    m_LodCamera = secLodCamera();
    if (m_ReflectionCulling != nullptr)
    {
        qkDELETE(m_ReflectionCulling);
        m_ReflectionCulling = nullptr;
    }
    if (m_PassListener != nullptr)
    {
        DetachPassListener();
        qkDELETE(m_PassListener);
        m_PassListener = nullptr;
    }
    m_PassList.clear();
    m_RenderContext->SetNbAttributes(0);
    m_KeptAttributes->m_Attribute3.reset();
    m_KeptAttributes->m_Attribute2.reset();
    return result;
}

void secGraphModule::Reset()
{
    if (m_Graph == nullptr)
        return;
    qkVector<sgNode*> sons;
    while (m_Graph->GetNbSons() > 0)
    {
        sgNode* son = m_Graph->GetSon(0);
        son->SetFather(nullptr);
        sons.push_back(son);
    }
    for (sgNode* son : sons)
    {
        // Kind tests 29 and 33 (the doodad quads) and 30: a quad node answers none of them.
        if (son->IsType(29) || son->IsType(sgNode::Type_DoodadQuad) || son->IsType(sgNode::Type_SectorQuadTree))
            qkDELETE(son);
        else
            son->SetFather(m_Graph);
    }
    RebuildQuadTree();
}

void secGraphModule::Process()
{
    m_Loading = false;
    if (m_CutsceneFX != nullptr)
    {
        const genModuleChrono* chrono = genModuleChrono::Get();
        m_CutsceneFX->Advance(chrono != nullptr ? chrono->GetRealFrameTime() : 0);
    }
    if (m_SceneLoadPending)
    {
        m_SceneLoadPending = false;
        LoadScene(m_SceneName);
    }
}

bool secGraphModule::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        Reset();
    // The base marks the module as one without situation data: the controller's save writes no block for it
    // and does not count it as a failure.
    return wdModuleBase::Serialize(stream);
}

bool secGraphModule::SerializeLate(qkStreamIO& stream)
{
    return Serialize(stream);
}

void secGraphModule::OnEvent(int32_t code, int32_t, int32_t)
{
    if (code == EVENT_REBUILD_QUAD_TREE)
        RebuildQuadTree();
}

void secGraphModule::OnOptionsChanged(const int32_t* values, uint32_t count)
{
    m_LastRefreshCount = 0;
    if (m_Engine == nullptr || values == nullptr)
        return;
    qkVector<sgNode*> buildings;
    m_Engine->RunTypeCallbacks(sgNode::Type_SectorBuilding, buildings, m_Graph);
    for (uint32_t i = 0; i < count; ++i)
        if (values[i] == 0)
            for (sgNode* building : buildings)
            {
                static_cast<secBuildingVH*>(building)->RefreshLevels();
                ++m_LastRefreshCount;
            }
}

int32_t secGraphModule::ComputeQuadDepth(uint32_t patchesPerSide)
{
    if (patchesPerSide == 0)
        return 0;
    const double depth = std::log(double(patchesPerSide)) / std::log(2.0) + 0.01;
    return int32_t(depth);
}

void secGraphModule::RebuildQuadTree()
{
    if (m_Graph == nullptr)
        return;
    secGraphQuadTree* old = m_QuadRoot;
    m_QuadRoot = qkNEW(sgNode::s_MemCategory, secGraphQuadTree);
    PrepareQuadTree();
    if (old == nullptr)
        return;
    // The objects are the scene graph's, not the tree's: they move to the new tree before the old one goes.
    qkVector<sgNode*> objects;
    CollectObjects(old, objects);
    for (sgNode* object : objects)
        if (!m_QuadRoot->Insert(object))
            object->SetFather(m_Graph);
    qkDELETE(old);
}

void secGraphModule::PrepareQuadTree()
{
    if (m_QuadRoot == nullptr || m_Graph == nullptr)
        return;
    // The kept leaves belong to the tree that goes.
    m_VisibleSectors.clear();
    m_SectorsStale = true;
    m_QuadRoot->SetFather(m_Graph);
    const tcMapDimensions map = MapDimensions();
    const int32_t depth = ComputeQuadDepth(map.m_PatchesX);
    const float width = float(map.m_CellsX) * map.m_CellSize;
    const float height = float(map.m_CellsY) * map.m_CellSize;
    if (secSectorController* controller = secSectorController::Get())
        controller->ClearQuadLeaves();
    m_QuadRoot->Build(depth, -3200.0f, -3200.0f, width + 3200.0f, height + 3200.0f, 0.0f, height);
}

void secGraphModule::UpdateVisibleSectors()
{
    m_SectorScratch.clear();
    if (m_QuadRoot != nullptr)
        m_QuadRoot->CollectVisibleLeaves(m_SectorScratch);
    if (!m_SectorsStale && m_SectorScratch == m_VisibleSectors)
        return;
    m_SectorsStale = false;
    m_VisibleSectors.swap(m_SectorScratch);
    secGetSimulationHooks().m_OnVisibleSectorsChanged();
}

bool secGraphModule::InsertInQuadTree(sgNode* node)
{
    if (m_QuadRoot == nullptr || !m_QuadRoot->Insert(node))
        return false;
    // The frame's lists are made room for as objects arrive (doubling), not in the frame that first sees them.
    m_InsertedNodes += CountNodes(node);
    if (m_Engine != nullptr && m_InsertedNodes + s_QuadSlack > m_ReservedNodes)
    {
        m_ReservedNodes = std::max(m_InsertedNodes + s_QuadSlack, 2 * m_ReservedNodes);
        m_Engine->Reserve(m_ReservedNodes);
        m_OtherViewList->Reserve(m_ReservedNodes);
    }
    return true;
}

bool secGraphModule::LoadScene(const qkString& name)
{
    if (m_Graph == nullptr || name.IsEmpty())
        return false;
    const qkString file = name == qkString(" ") ? qkString(DEFAULT_SCENE) : name;
    secGraphicVH::HierarchyBuilder builder = secGraphicVH::GetHierarchyBuilder();
    if (builder == nullptr || !builder(file, m_Graph, m_Engine, 0, nullptr))
    {
        qkREPORT(qkERR_FAILED, "Unable to load <%s>.", file.c_str());
        return false;
    }
    return true;
}

void secGraphModule::RequestSceneLoad(const qkString& name)
{
    m_SceneName = name;
    m_SceneLoadPending = true;
}

void secGraphModule::DeleteSunLight()
{
    if (m_SunLight != nullptr)
        qkDELETE(m_SunLight);
    m_SunLight = nullptr;
}

void secGraphModule::SetLodCamera(int32_t mode, qgCamera* camera)
{
    m_LodCamera.m_Mode = mode;
    m_LodCamera.m_Camera = camera;
    if (camera != nullptr)
    {
        const float halfFov = camera->m_Fov * 0.5f;
        m_LodCamera.m_ViewScale =
            camera->m_Ortho ? camera->m_OrthoDistance * 0.6666667f : std::tan(halfFov) * camera->m_Near;
        m_LodCamera.m_CameraPosition = camera->m_Eye;
        if (mode == secLodCamera::MODE_REFLECTION)
        {
            P3f d = camera->m_Target - camera->m_Eye;
            d = d.Normalized();
            const P3f up = camera->GetUp();
            P3f v = d + up * std::tan(halfFov);
            v = v.Normalized();
            const float pitch = std::asin(-v.z);
            m_LodCamera.m_ViewPitch = pitch < 0.0f ? 0.0f : pitch;
        }
    }
    m_LodCamera.m_EyePosition = CurrentCameraPosition();
}

void secGraphModule::SetVisibleRecursive(sgNode* node, bool visible)
{
    if (node == nullptr)
        return;
    if (node->IsType(sgNode::Type_Graphic))
        static_cast<sgGraphic*>(node)->SetVisible(visible);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        SetVisibleRecursive(node->GetSon(i), visible);
}

void secGraphModule::DetachPassListener()
{
    if (m_Engine == nullptr || secGraphEngine::Get() == nullptr)
        return;
    for (sgRenderPass& pass : m_Engine->GetRenderPasses())
        if (pass.m_Listener == m_PassListener)
            pass.m_Listener = nullptr;
}

void secGraphModule::Render()
{
    if (m_Engine == nullptr)
        return;
    qkPROBASE_SCOPE("secGraphModule::Render");
    secShadowOptions options;
    if (secGetGeneralHooks().m_GetShadowOptions(options) && options.m_Debug)
    {
        DrawShadowDebug();
        secGetGeneralHooks().m_RequestLookAtMarker();
    }
    // The camera module keeps the context for the views it draws; the main view is the ordinary one.
    SetLodCamera(secLodCamera::MODE_ORDINARY, secGetGeneralHooks().m_GetCurrentCamera());
    m_RenderContext->m_Eye = CurrentCameraPosition();
    m_RenderContext->m_CullMode = s_CullSwitch ? 0u : 2u;
    // The view volume the graphics options keep (frozen while their camera is fixed), else the one of what the
    // engine draws: its current view and projection.
    qmFrustum culling;
    if (secGetGeneralHooks().m_GetCullingVolume(culling))
        m_Engine->SetViewVolume(culling);
    else if (const qgEngineDx* engine = qgEngineDx::Get())
    {
        qmFrustum volume;
        secMakeViewVolume(volume, engine->GetViewMatrix(), engine->GetProjectionMatrix());
        m_Engine->SetViewVolume(volume);
    }
    m_Engine->FrustumCull(m_Engine->GetViewVolume(), nullptr);
    m_VisibleCount = m_Engine->Render(*m_RenderContext, nullptr);
    UpdateVisibleSectors();
    if (m_SunLight != nullptr)
    {
        // The direction of the sun's light model, which shines along the day's sun: the shadow pass aims it so
        // only when it runs, and the model left alone lit the trees from the side. Without a day effect the model
        // keeps the direction it was given.
        secDayEffectValues day;
        if (secGetEnvironmentHooks().m_GetDayEffect(day))
            m_SunLight->GetModel().SetDirection(day.m_SunDirection[0], day.m_SunDirection[1], day.m_SunDirection[2]);
        float model[3];
        m_SunLight->GetModel().GetDirection(model);
        P3f direction(model[0], model[1], model[2]);
        direction = direction.Length() > 0.0f ? direction.Normalized() : P3f(0.0f, 0.0f, -1.0f);
        const float negated[3] = {-direction.x, -direction.y, -direction.z};
        secGetEnvironmentHooks().m_SetTreeLightDirection(negated);
    }
}

void secGraphModule::RenderReflection()
{
    if (m_Engine == nullptr || m_ReflectionCulling == nullptr)
        return;
    SetLodCamera(secLodCamera::MODE_REFLECTION, secGetGeneralHooks().m_GetCurrentCamera());
    // The reflection's own cull into the module's list, drawn (then emptied) in the engine's three passes.
    m_ReflectionCulling->Run(m_ReflectionVolume, *m_OtherViewList, m_Graph);
    m_Engine->Render(*m_RenderContext, m_Engine->GetRenderPasses(), *m_OtherViewList, m_Graph);
    secGetEnvironmentHooks().m_EndTreeReflection();
}

uint32_t secGraphModule::OnPassBegin(qgRenderContext& context, uint32_t passKind)
{
    if (passKind == 1)
    {
        secGetEnvironmentHooks().m_SetSceneLighting(*m_RenderContext);
        secGetEnvironmentHooks().m_BeginTreeFrame();
    }
    (void)context;
    return passKind;
}

void secGraphModule::OnPassEnd(qgRenderContext&, uint32_t) {}
