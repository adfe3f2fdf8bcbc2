// genCameraWorldFill: the camera controllers' calls into the terrain, the frontier, the engine and the widgets.
#include "GameFrontiersModule.h"
#include "entBase.h"
#include "genCameraCommands.h"
#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "genCameraFootprintDraw.h"
#include "genCameraModule.h"
#include "genCameraWorldHooks.h"
#include "genModuleEvent.h"
#include "proGeneralHooks.h"
#include "qgEngineDx.h"
#include "qmRay.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "sayCarpetManager.h"
#include "saySayneteController.h"
#include "scaCarpetManager.h"
#include "secGeneralHooks.h"
#include "sgNode.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "tcTerrainController.h"
#include "uniUnitHooks.h"
#include "wdGeneralHooks.h"

#include <cstring>

namespace {

// The terrain with a height field, or null.
const tcTerrainController* CameraTerrain()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->GetHeightField() != nullptr ? terrain : nullptr;
}

bool ViewportSize(int32_t& width, int32_t& height)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || engine->GetWidth() == 0 || engine->GetHeight() == 0)
        return false;
    width = int32_t(engine->GetWidth());
    height = int32_t(engine->GetHeight());
    return true;
}

// The parameter set of the controlled camera's controller, or null.
const genCameraParams* CurrentSet()
{
    const genCameraModule* cameras = genCameraModule::Get();
    const genCameraControllerEx* controller = cameras != nullptr ? cameras->GetControlledController() : nullptr;
    return controller != nullptr ? controller->GetParams() : nullptr;
}

// A set's shadow record: the shadow distance (its frustum length), the three shadow switches of its graph
// options at the graphics options' level, and its two shadow-map values (the receive bias, then the cast bias).
void ShadowSettingsOf(const genCameraParams& set, secCameraShadowSettings& out)
{
    const genCameraOptionGraph& options = set.GetGraphOptions();
    out.m_ShadowDistance = set.m_ShadowFrustumLength;
    out.m_Switches[0] = options.UseBuildingShadow();
    out.m_Switches[1] = options.UseSpeedTreeShadow();
    out.m_Switches[2] = options.UseMobilierShadow();
    out.m_ShadowMapValues[0] = set.m_ShadowZBias;
    out.m_ShadowMapValues[1] = set.m_ShadowDistanceBias;
}

} // namespace

void genFillCameraWorldHooks()
{
    // What the other subsystems read of the current camera: its render camera (the tiled screenshots), its
    // set's reflections and tree distance by the graphics options' level, and the roads' decal depth bias of
    // the set in force and the one before it, across the blend.
    wdGetGeneralHooks().m_GetCameraModel = []() -> const qgCameraMdl* {
        const genCameraModule* cameras = genCameraModule::Get();
        const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        return camera != nullptr ? &camera->GetRenderCamera() : nullptr;
    };
    wdGetGeneralHooks().m_GetCameraReflections = [](bool& terrain, bool& buildings) {
        const genCameraParams* set = CurrentSet();
        if (set == nullptr)
            return false;
        terrain = set->GetGraphOptions().UseLandscapeReflection();
        buildings = set->GetGraphOptions().UseBuildingReflection();
        return true;
    };
    proGetGeneralHooks().m_GetTreeLodDistance = [](float* out) {
        const genCameraParams* set = CurrentSet();
        if (set == nullptr || out == nullptr)
            return false;
        *out = set->GetGraphOptions().GetTreeLODDistance();
        return true;
    };
    srdGetRoadHooks().m_GetDecalDepthBias = [](srdDecalDepthBias& out) {
        const genCameraModule* cameras = genCameraModule::Get();
        const genCameraControllerEx* controller = cameras != nullptr ? cameras->GetControlledController() : nullptr;
        const genCameraParams* current = controller != nullptr ? controller->GetParams() : nullptr;
        if (current == nullptr)
            return false;
        const genCameraParams* previous =
            controller->GetPreviousParams() != nullptr ? controller->GetPreviousParams() : current;
        out.m_CurrentNear = current->m_RoadDecalZNearBias;
        out.m_CurrentFar = current->m_RoadDecalZFarBias;
        out.m_PreviousNear = previous->m_RoadDecalZNearBias;
        out.m_PreviousFar = previous->m_RoadDecalZFarBias;
        out.m_Transition = controller->GetBlend();
        return true;
    };
    // The sectors' LOD camera and the sun's pass: the current camera's render camera (the view the frame draws)
    // and the shadow records of the controller's set and the one before it, across the blend.
    secGetGeneralHooks().m_GetCurrentCamera = []() -> qgCamera* {
        genCameraModule* cameras = genCameraModule::Get();
        genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        return camera != nullptr ? &camera->GetRenderCamera() : nullptr;
    };
    secGetGeneralHooks().m_GetCameraShadowSettings = [](secCameraShadowSettings& current,
                                                        secCameraShadowSettings& previous, float& blend) {
        const genCameraModule* cameras = genCameraModule::Get();
        const genCameraControllerEx* controller = cameras != nullptr ? cameras->GetControlledController() : nullptr;
        const genCameraParams* set = controller != nullptr ? controller->GetParams() : nullptr;
        if (set == nullptr)
            return false;
        ShadowSettingsOf(*set, current);
        ShadowSettingsOf(controller->GetPreviousParams() != nullptr ? *controller->GetPreviousParams() : *set,
                         previous);
        blend = controller->GetBlend();
        return true;
    };
    genCameraWorldHooks& world = genGetCameraWorldHooks();
    world.m_GetBaseHeight = [] {
        const tcTerrainController* terrain = CameraTerrain();
        return terrain != nullptr ? terrain->GetBaseHeight() : 0.0f;
    };
    world.m_GetMapSize = [](float& width, float& depth) {
        const tcTerrainController* terrain = CameraTerrain();
        if (terrain == nullptr)
            return false;
        const float cell = tcTerrainController::GetDefaultCellSize();
        width = terrain->GetWorldSizeX() - cell;
        depth = terrain->GetWorldSizeY() - cell;
        return width > 0.0f && depth > 0.0f;
    };
    world.m_IsInsideMap = [](float x, float y) {
        const tcTerrainController* terrain = CameraTerrain();
        return terrain != nullptr && x >= 0.0f && y >= 0.0f && x <= terrain->GetWorldSizeX() &&
               y <= terrain->GetWorldSizeY();
    };
    world.m_GetTerrainHeight = [](float x, float y) {
        const tcTerrainController* terrain = CameraTerrain();
        return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
    };
    world.m_GetWaterLevel = [](float& level) {
        const tcTerrainController* terrain = CameraTerrain();
        if (terrain == nullptr || terrain->GetWaterModule() == nullptr)
            return false;
        level = terrain->GetWaterHeight();
        return true;
    };
    world.m_GetRoadHeight = [](float x, float y, float& height) {
        const srdRoadManager* roads = srdRoadManager::Get();
        return roads != nullptr && roads->GetRoadHeightAt(P2f(x, y), height);
    };
    world.m_GetCarpetHeight = [](float x, float y, float& height) {
        scaCarpetManager* carpets = scaCarpetManager::Get();
        return carpets != nullptr && carpets->GetCarpetHeightAt(P2f(x, y), height);
    };
    world.m_ClampToFrontier = [](P3f& centre) {
        const tcTerrainController* terrain = CameraTerrain();
        GameFrontiersModule* frontiers = terrain != nullptr ? terrain->GetFrontiersModule() : nullptr;
        if (frontiers == nullptr)
            return false;
        frontiers->ClampToCameraBand(centre);
        return true;
    };
    // Every clamp of the view tells the saynetes' common managers (the roofs' and the ground carpets') that the
    // view moves; the carpets' manager looks for the carpets in view again.
    world.m_TellViewMoves = [] {
        saySayneteController* saynetes = saySayneteController::Get();
        if (saynetes == nullptr)
            return;
        if (sayCommonManager* roof = saynetes->GetRoofManager())
            roof->OnViewChanged();
        if (sayCarpetManager* carpets = saynetes->GetCarpetManager())
            carpets->OnViewChanged();
    };
    // The mapped view's placement writes its bands whether or not the map's heights are in yet.
    world.m_SetPanningLimits = [](float north, float east, float south, float west) {
        tcTerrainController* terrain = tcTerrainController::Get();
        if (GameFrontiersModule* frontiers = terrain != nullptr ? terrain->GetFrontiersModule() : nullptr)
            frontiers->SetPanningLimits(north, east, south, west);
    };
    world.m_GetViewport = ViewportSize;
    world.m_GetCursorPosition = [](int32_t& x, int32_t& y) {
        const genModuleEvent* event = genModuleEvent::Get();
        if (event == nullptr)
            return false;
        event->GetMousePosition(x, y);
        return true;
    };
    world.m_IsCursorOverView = [] {
        const qoWidgetManager* manager = qoWidgetManager::Get();
        const qoWidget* widget = manager != nullptr ? manager->GetHoveredWidget() : nullptr;
        const char* name = widget != nullptr ? widget->GetName().c_str() : nullptr;
        return name != nullptr && (std::strcmp(name, "INGAMESCREEN") == 0 || std::strcmp(name, "CAMERASCREEN") == 0);
    };
    world.m_PickTerrain = [](int32_t x, int32_t y, P3f& point) {
        const tcTerrainController* terrain = CameraTerrain();
        const genCameraModule* cameras = genCameraModule::Get();
        int32_t width = 0, height = 0;
        if (terrain == nullptr || cameras == nullptr || !ViewportSize(width, height))
            return false;
        qmRay ray;
        if (!cameras->GetWorldRay(float(x), float(y), float(width), float(height), ray))
            return false;
        bool water = false;
        return terrain->RayCastTerrainAndWater(ray, point, water);
    };
    // The elastic zoom's pick: the object the selection would pick under the screen point (the sectors' nearest
    // mesh in view along the camera's ray), at its entity's position, else at its node's.
    world.m_PickObject = [](int32_t x, int32_t y, P3f& point) {
        const genCameraModule* cameras = genCameraModule::Get();
        int32_t width = 0, height = 0;
        qmRay ray;
        if (cameras == nullptr || !ViewportSize(width, height) ||
            !cameras->GetWorldRay(float(x), float(y), float(width), float(height), ray))
            return false;
        const sgNode* node = uniGetUnitHooks().m_PickSceneNode(ray.m_Origin, ray.m_Direction);
        if (node == nullptr)
            return false;
        const entBase* entity = entBase::GetEntityOfNode(node);
        point = entity != nullptr ? entity->GetPosition() : node->GetWorldPosition();
        return true;
    };
    world.m_DrawFootprint = [](const float* points, const uint32_t* colours, const uint16_t* indices) {
        genCameraFootprintDraw::Get().Draw(points, colours, indices);
    };
    // The sectors' debug display of the shadow fit marks the look-at point the camera turns about.
    secGetGeneralHooks().m_RequestLookAtMarker = [] {
        if (genCameraModule* cameras = genCameraModule::Get())
            cameras->SetLookAtMarker();
    };
}

void genEmptyCameraWorldHooks()
{
    wdGetGeneralHooks().m_GetCameraModel = nullptr;
    wdGetGeneralHooks().m_GetCameraReflections = nullptr;
    proGetGeneralHooks().m_GetTreeLodDistance = nullptr;
    srdGetRoadHooks().m_GetDecalDepthBias = nullptr;
    secGetGeneralHooks().m_GetCurrentCamera = nullptr;
    secGetGeneralHooks().m_GetCameraShadowSettings = nullptr;
    secGetGeneralHooks().m_RequestLookAtMarker = nullptr;
    genGetCameraWorldHooks() = genCameraWorldHooks();
    // The band's buffers and effect go while the engine they were made on still stands.
    genCameraFootprintDraw::Shutdown();
}
