// secSectorController: the sector controller's modules, steps, situation, events and hooks.
#include "secSectorController.h"

#include "proSectorHooks.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkString.h"
#include "qmFrustum.h"
#include "qmGeometry2D.h"
#include "qmMatrix.h"
#include "qmOverlayDraw.h"
#include "scaCarpet.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaMotifCarpetManager.h"
#include "secBuildingVH.h"
#include "secCutsceneFX.h"
#include "secFadeAlphaVH.h"
#include "secFireParticleController.h"
#include "secFrustumTest.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "secLifeController.h"
#include "sgLight.h"
#include "simTerritoryHooks.h"
#include "simTrafficHooks.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"
#include "wdControllerKind.h"
#include "wdProgramHooks.h"
#include "wdSectorHooks.h"

namespace {

// Builds the sector modules, passes the world's steps on to them and lets other libraries call
// into the sectors through hook tables. Register offers Create to the world; Ignite makes the
// modules, ignites them and fills the hooks, and Shutdown undoes this in the reverse order. The
// hooks hold plain functions, so they reach the sectors through the pointers below or a module's
// own Get, looked up anew at each call. Most of them answer with null, false or a neutral value
// when their module is absent, because a caller cannot know whether the sectors are running.
secSectorController* s_Controller = nullptr;
scaCarpetManager* s_CarpetManager = nullptr;
secGraphModule* s_GraphModule = nullptr;
scaMotifCarpetManager* s_MotifManager = nullptr;
secFireParticleController* s_FireController = nullptr;

// The hooks' functions.
void SetSectorLoading()
{
    if (secGraphModule* module = secGraphModule::Get())
        module->SetLoading(true);
}

void SetSectorReflectionCamera(const qmMatrix& view, const qmMatrix&)
{
    // Both lookups are needed: the module owns the volume to fill, and the engine supplies the
    // projection.
    secGraphModule* module = secGraphModule::Get();
    const qgEngineDx* engine = qgEngineDx::Get();
    if (module == nullptr || engine == nullptr)
        return;
    // The hook's second matrix is ignored: the volume joins the reflection's view with the
    // engine's current projection. It is written straight into the module's own reflection volume,
    // so nothing has to be handed back.
    secMakeViewVolume(module->GetReflectionVolume(), view, engine->GetProjectionMatrix());
}

void RenderSectorReflection()
{
    // The reflection goes through the controller, so each module gets its turn to draw; the shadow
    // pass below goes to the graph module alone.
    if (s_Controller != nullptr)
        s_Controller->RenderReflection();
}

void RenderSectorShadowPass()
{
    if (secGraphModule* module = secGraphModule::Get())
        module->RenderShadowPass();
}

// The graph module's cutscene overlay over the whole screen.
void DrawCutsceneOverlay()
{
    secCutsceneFX* overlay = secCutsceneFX::Get();
    const qgEngineDx* engine = qgEngineDx::Get();
    if (overlay != nullptr && engine != nullptr)
        overlay->Draw(engine->GetWidth(), engine->GetHeight());
}

bool FadeAlphaHasLevel(const sgNode& group, int32_t level)
{
    // The type is compared first, because the static cast is valid only for a fade-alpha node; a
    // group of another type answers false without being cast.
    return group.GetType() == sgNode::Type_SectorFadeAlpha &&
           static_cast<const secFadeAlphaVH&>(group).HasFlags(uint32_t(level));
}

// The group hangs under the entity's graph, whose world matrix places it: its sphere sits at its own origin.
sgNode* CreateFadeAlphaGroup(int32_t level, const qmMatrix&)
{
    return secFadeAlphaVH::Create(uint32_t(level), P3f(0.0f, 0.0f, 0.0f));
}

bool IsGraphicLarge(const sgNode& graphic)
{
    // The test takes a pointer to a mutable node, hence the cast; the hook's promise of a const
    // graphic holds only as long as that test changes nothing.
    return secFadeAlphaVH::IsBigMobilier(const_cast<sgNode*>(&graphic));
}

// After its parts changed a building sorts its level groups again and collects its street furniture.
void RefreshBuilding(sgNode& building)
{
    // Callers may pass a graphic of another type; it is left as it is, and the cast below relies
    // on this check.
    if (building.GetType() != sgNode::Type_SectorBuilding)
        return;
    secBuildingVH& graphic = static_cast<secBuildingVH&>(building);
    graphic.RefreshLevels();
    graphic.CollectFadeSons();
}

sgNode* GraphRoot()
{
    // Null means that there is no graph module, or that the module has no graph at the moment;
    // callers have to allow for both.
    const secGraphModule* graph = secGraphModule::Get();
    return graph != nullptr ? graph->GetGraph() : nullptr;
}

sgActionCtrl* GraphActions()
{
    const secGraphModule* graph = secGraphModule::Get();
    return graph != nullptr ? graph->GetActionController() : nullptr;
}

bool InsertInQuadTree(sgNode* node)
{
    secGraphModule* graph = secGraphModule::Get();
    // False also covers a missing graph module, so a caller knows that the node is not in the
    // tree.
    return graph != nullptr && graph->InsertInQuadTree(node);
}

void RemoveFromQuadTree(sgNode* node)
{
    // Removal is a static call that needs no graph module, unlike the insertion above, so a node
    // can still be taken out when the module is gone.
    secGraphQuadTree::Remove(node);
}

// A carpet-type word of a design file: a number is the type itself, a name is looked up among the carpet types.
int32_t CarpetCodeOf(const qkString& word)
{
    uint32_t position = 0;
    int32_t code = 0;
    // The number has to fill the whole word. With "12" the position reaches the length 2 and the
    // code is 12; a word such as "12abc", whose number ends before the word does, is looked up as
    // a name.
    if (word.qkParseNextInt(code, position) && position == word.GetLength())
        return code;
    return scaCarpetManager::ParseCarpetType(word.c_str());
}

void ReadCarpetParameters()
{
    if (s_CarpetManager != nullptr)
        s_CarpetManager->LoadParameters();
}

// Whether a carpet whose box meets the bounds overlaps the polygon (its own outline, or its four corners).
bool IsCarpetOverlapping(const qmRect2f& bounds, const qkVector<P2f>& polygon)
{
    // Fewer than three points enclose no area, so nothing can overlap them.
    if (s_CarpetManager == nullptr || polygon.size() < 3)
        return false;
    qkVector<P2f> outline;
    // The manager's rectangle query narrows the carpets down first; only those it returns go
    // through the costlier outline test.
    for (const scaCarpet* carpet :
         s_CarpetManager->GetCarpetsInRect(bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax))
    {
        // One vector serves all the carpets of the loop, so it must be emptied before each outline
        // is copied in, or the points of the previous carpet would join the next one.
        outline.clear();
        for (uint32_t i = 0; i < carpet->GetPointCount(); ++i)
            outline.push_back(carpet->GetPoint(i));
        const int32_t a = int32_t(outline.size()), b = int32_t(polygon.size());
        // The test is made both ways round, so the answer does not depend on which outline is
        // passed first. The first hit ends the search.
        if (qmIsPolygonCrossingPolygon(outline.data(), a, polygon.data(), b, false, false) ||
            qmIsPolygonCrossingPolygon(polygon.data(), b, outline.data(), a, false, false))
            return true;
    }
    return false;
}

// The terrain shader module's visibility of a 64 x 64 patch in its last visibility step (true without one).
bool IsTerrainPatchVisible(int32_t column, int32_t row)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    const tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    // A missing terrain controller leaves the shader pointer null as well, so both cases end in
    // "visible" and carpets are not held back for want of a terrain.
    return shader == nullptr || shader->IsPatchVisibleAt(column, row);
}

// The street traffic's view test: the sphere against the view volume the engine draws with (nothing in view
// before the engine runs).
bool IsSphereInEngineView(const P3f& centre, float radius)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    qmFrustum volume;
    // The volume is built again on each call from the engine's current matrices. It therefore
    // follows the camera without any update step, at the price of a matrix job per sphere tested.
    secMakeViewVolume(volume, engine->GetViewMatrix(), engine->GetProjectionMatrix());
    return IsSphereInFrustum(volume, centre, radius);
}

// The people's meshes are lit by the scene's sun.
sgNode* SceneLight()
{
    const secGraphModule* graph = secGraphModule::Get();
    return graph != nullptr ? graph->GetSunLight() : nullptr;
}

} // namespace

secGraphModule* GetSecGraphModule()
{
    return s_GraphModule;
}

scaCarpetManager* GetScaCarpetManager()
{
    return s_CarpetManager;
}

scaMotifCarpetManager* GetScaMotifCarpetManager()
{
    return s_MotifManager;
}

secFireParticleController* GetSecFireParticleController()
{
    return s_FireController;
}

secSectorController::secSectorController() : m_Leaves(100, false, false)
{
    // The newest controller takes over the program-wide pointer, whichever one held it before.
    s_Controller = this;
}

secSectorController::~secSectorController()
{
    m_Leaves.Clear();
    // Only the published controller withdraws the pointer; destroying an older one must not hide a
    // newer one that has since replaced it.
    if (s_Controller == this)
        s_Controller = nullptr;
}

secSectorController* secSectorController::Get()
{
    return s_Controller;
}

wdControllerBase* secSectorController::Create()
{
    // The world deletes its controllers with delete.
    return new secSectorController;
}

void secSectorController::Register()
{
    // This only stores the maker; no controller exists until the entry is called.
    wdGetProgramHooks().m_CreateController[wdCTRL_SECTOR] = &secSectorController::Create;
}

bool secSectorController::Ignite(const char* name)
{
    // The base gets an empty name; the real one goes to the modules below.
    wdControllerBase::Ignite("");
    // Each module is made once and, except for the life module, kept twice: under its own type for
    // the getters and hooks, and in the array for the steps. The life module is reached only
    // through the array.
    s_CarpetManager = qkNEW(7, scaCarpetManager, this);
    m_ModuleArray[MODULE_CARPETS] = s_CarpetManager;
    s_GraphModule = qkNEW(7, secGraphModule, this);
    m_ModuleArray[MODULE_GRAPH] = s_GraphModule;
    s_MotifManager = qkNEW(7, scaMotifCarpetManager, this);
    m_ModuleArray[MODULE_MOTIFS] = s_MotifManager;
    s_FireController = qkNEW(7, secFireParticleController, this);
    m_ModuleArray[MODULE_FIRE] = s_FireController;
    m_ModuleArray[MODULE_LIFE] = qkNEW(7, secLifeController, this);
    // All five modules exist before the first one is ignited, so a module's Ignite can already
    // find the others through the program-wide getters. Joining creation and ignition in one loop
    // would take that away.
    for (wdModuleBase* module : m_ModuleArray)
        module->Ignite(name);
    // The hooks come last, so that no outside call reaches a module that has not been ignited.
    FillHooks();
    return true;
}

bool secSectorController::PostIgnite()
{
    // Of the five modules only the carpet manager has work to do in this second start step.
    if (s_CarpetManager != nullptr)
        s_CarpetManager->PostIgnite();
    return true;
}

void secSectorController::Shutdown()
{
    // The hooks are emptied before anything stops, so other libraries can no longer call into
    // modules that are being taken down.
    ClearHooks();
    // Stopping and freeing are two separate loops: each module shuts down while the others still
    // exist, and only then is the first one deleted.
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->Shutdown();
    // The loop variable is a reference to the slot, so setting it to null clears the array itself.
    // The null checks in the step methods then turn any later step into a no-op.
    for (wdModuleBase*& module : m_ModuleArray)
    {
        if (module != nullptr)
            qkDELETE(module);
        module = nullptr;
    }
    m_Leaves.Clear();
    wdControllerBase::Shutdown();
}

void secSectorController::Reset()
{
    // The null checks here and in the other steps let the world call them before Ignite and after
    // Shutdown, when the array holds no modules.
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->Reset();
}

void secSectorController::Process()
{
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->Process();
}

void secSectorController::RenderReflection()
{
    // Besides being a step of the controller, this is what the world's reflection hook ends up
    // calling.
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->RenderReflection();
}

bool secSectorController::PrepareRender()
{
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->PrepareRender();
    return true;
}

void secSectorController::Render()
{
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->Render();
}

bool secSectorController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkPROBASE_SCOPE("Sector_load");
    // The graph is reset before the base reads the archive, so that what it holds of the previous
    // situation does not mix with the new one. Doing it afterwards would throw away what was just
    // loaded. The other modules get no reset here.
    if (m_ModuleArray[MODULE_GRAPH] != nullptr)
        m_ModuleArray[MODULE_GRAPH]->Reset();
    return wdControllerBase::m_bLoadSituation(archive);
}

bool secSectorController::m_bLinkSituation()
{
    qkPROBASE_SCOPE("secSectorController::m_bLinkSituation");
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->m_bLinkSituation();
    return true;
}

void secSectorController::OnFrameMessage(int id, int type, int data)
{
    // The cast is valid because Ignite puts a secGraphModule into this slot and nothing else is
    // stored there.
    if (id == secGraphModule::EVENT_REBUILD_QUAD_TREE && m_ModuleArray[MODULE_GRAPH] != nullptr)
        static_cast<secGraphModule*>(m_ModuleArray[MODULE_GRAPH])->OnEvent(id, type, data);
}

void secSectorController::HookB()
{
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->HookB();
}

void secSectorController::HookC(int value)
{
    for (wdModuleBase* module : m_ModuleArray)
        if (module != nullptr)
            module->HookC(value);
}

bool secSectorController::GetGroundHeight(const float& x, const float& y, float& out) const
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    // Without a terrain the height is 0 and the answer is still true, so a caller cannot tell
    // missing terrain from ground at height 0 by the result.
    out = terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
    return true;
}

bool secSectorController::RegisterQuadLeaf(uint32_t cellId, sgNode* leaf)
{
    return m_Leaves.Register(cellId, leaf);
}

void secSectorController::ClearQuadLeaves()
{
    m_Leaves.Clear();
}

// Each entry set here needs its counterpart in ClearHooks; otherwise the table would keep pointing
// into the sectors after Shutdown. Entries without a check replace whatever was there.
void secSectorController::FillHooks()
{
    wdSectorHooks& world = wdGetSectorHooks();
    world.m_SetSectorLoading = &SetSectorLoading;
    world.m_SetSectorReflectionCamera = &SetSectorReflectionCamera;
    world.m_RenderSectorReflection = &RenderSectorReflection;
    world.m_RenderSectorShadowPass = &RenderSectorShadowPass;
    world.m_DrawCutsceneOverlay = &DrawCutsceneOverlay;
    proSectorHooks& prototypes = proGetSectorHooks();
    prototypes.m_FadeAlphaHasLevel = &FadeAlphaHasLevel;
    prototypes.m_CreateFadeAlphaGroup = &CreateFadeAlphaGroup;
    prototypes.m_IsGraphicLarge = &IsGraphicLarge;
    prototypes.m_RefreshBuilding = &RefreshBuilding;
    prototypes.m_LoadGraphicObject = &secGraphicVH::LoadGraphicGroup;
    prototypes.m_GetGraphRoot = &GraphRoot;
    prototypes.m_GetGraphActions = &GraphActions;
    prototypes.m_InsertInQuadTree = &InsertInQuadTree;
    prototypes.m_RemoveFromQuadTree = &RemoveFromQuadTree;
    prototypes.m_CarpetCodeOf = &CarpetCodeOf;
    prototypes.m_ReadCarpetParameters = &ReadCarpetParameters;
    simGetTerritoryHooks().m_IsCarpetOverlapping = &IsCarpetOverlapping;
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = &IsSphereInFrustum;
    // The two traffic hooks are filled only when empty, so a function that another owner put there
    // earlier stays in force.
    if (!simGetTrafficHooks().m_IsSphereInView.IsFilled())
        simGetTrafficHooks().m_IsSphereInView = &IsSphereInEngineView;
    if (!simGetTrafficHooks().m_GetSceneLight.IsFilled())
        simGetTrafficHooks().m_GetSceneLight = &SceneLight;
    scaGetCarpetHooks().m_IsTerrainPatchVisible = &IsTerrainPatchVisible;
}

void secSectorController::ClearHooks()
{
    wdSectorHooks& world = wdGetSectorHooks();
    world.m_SetSectorLoading = nullptr;
    world.m_SetSectorReflectionCamera = nullptr;
    world.m_RenderSectorReflection = nullptr;
    world.m_RenderSectorShadowPass = nullptr;
    world.m_DrawCutsceneOverlay = nullptr;
    proSectorHooks& prototypes = proGetSectorHooks();
    prototypes.m_FadeAlphaHasLevel = nullptr;
    prototypes.m_CreateFadeAlphaGroup = nullptr;
    prototypes.m_IsGraphicLarge = nullptr;
    prototypes.m_RefreshBuilding = nullptr;
    prototypes.m_LoadGraphicObject = nullptr;
    prototypes.m_GetGraphRoot = nullptr;
    prototypes.m_GetGraphActions = nullptr;
    prototypes.m_InsertInQuadTree = nullptr;
    prototypes.m_RemoveFromQuadTree = nullptr;
    prototypes.m_CarpetCodeOf = nullptr;
    prototypes.m_ReadCarpetParameters = nullptr;
    simGetTerritoryHooks().m_IsCarpetOverlapping = nullptr;
    qmGetOverlayDrawHooks().m_IsSphereInFrustum = nullptr;
    // Only this file's own function is taken back. If another owner had filled the hook before
    // Ignite, FillHooks left it alone, the comparison fails here, and it survives the shutdown
    // too.
    if (simGetTrafficHooks().m_IsSphereInView.Get() == &IsSphereInEngineView)
        simGetTrafficHooks().m_IsSphereInView = nullptr;
    if (simGetTrafficHooks().m_GetSceneLight.Get() == &SceneLight)
        simGetTrafficHooks().m_GetSceneLight = nullptr;
    scaGetCarpetHooks().m_IsTerrainPatchVisible = nullptr;
}
