// genCameraWorldFill: the camera controllers' calls into the terrain, the frontier, the engine and the widgets.
#include "GameFrontiersModule.h"
#include "genCameraCommands.h"
#include "genCameraModule.h"
#include "genCameraWorldHooks.h"
#include "genModuleEvent.h"
#include "qgEngineDx.h"
#include "qmRay.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "tcTerrainController.h"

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

} // namespace

void genFillCameraWorldHooks()
{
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
    world.m_ClampToFrontier = [](P3f& centre) {
        const tcTerrainController* terrain = CameraTerrain();
        GameFrontiersModule* frontiers = terrain != nullptr ? terrain->GetFrontiersModule() : nullptr;
        if (frontiers == nullptr)
            return false;
        frontiers->ClampToCameraBand(centre);
        return true;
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
}

void genEmptyCameraWorldHooks()
{
    genGetCameraWorldHooks() = genCameraWorldHooks();
}
