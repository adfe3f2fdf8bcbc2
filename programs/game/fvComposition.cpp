// fvComposition: the programs' composition: the real controllers, and stand-ins for those not built yet.
#include "fvComposition.h"

#include "GameModeHooks.h"
#include "GraphicsOptionsHooks.h"
#include "SceneImportHooks.h"
#include "ShaderSetHooks.h"
#include "SoundHooks.h"
#include "TrafficMeshHooks.h"
#include "TreeHooks.h"
#include "VideoHooks.h"
#include "WaterDayEffectHooks.h"
#include "cLinkTable.h"
#include "entController.h"
#include "envEnvironmentController.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genGeneralController.h"
#include "genModuleInfo.h"
#include "genModuleScenario.h"
#include "genModuleScript.h"
#include "genModuleSound.h"
#include "gmoGameModeController.h"
#include "netNetworkModule.h"
#include "ovwOverlayWidgetController.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "secSectorController.h"
#include "simCity.h"
#include "simSimulationController.h"
#include "smoMobilierLMInfo.h"
#include "smoMobilierManager.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "tcTerrainController.h"
#include "uniUnitController.h"
#include "wdControllerBase.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"

#include <cstdio>
#include <memory>
#include <string>

bool fvStandInModule::Serialize(qkStreamIO& stream)
{
    cLinkTable* links = cLinkTable::Get();
    return links->SerializePointer(stream, this, cLinkKind::Module) && links->SerializeReference(stream, m_Partner) &&
           stream.Serialize(&m_Frames, 4, 1) == 1;
}

bool fvStandInModule::m_bLinkSituation()
{
    cLinkTable::Get()->LinkReference(m_Partner, cLinkKind::Module);
    return true;
}

namespace {

const char* s_Program = "Varnholm";
bool s_View = false;
bool s_Weather = true;
bool s_Loading = false;
// The map and the camera that the frame's view last opened on: a new map or a new camera opens again.
const void* s_ViewPlacedOver = nullptr;
const void* s_ViewPlacedFor = nullptr;

const char* const s_Names[wdCTRL_COUNT] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                           "environment", "gamemode", "prototype", "unit",    "simulation"};

fvStandInModule* s_Modules[wdCTRL_COUNT] = {};

// The frames the world has processed, counted by the environment stand-in, which runs after the general
// controller in every frame: the game clock reads (frames + 1) times the fixed frame time, so its first frame
// is one frame time long and every run of the same frames sees the same times.
uint64_t s_WorldFrames = 0;

class FrameStepClock : public qkClock
{
public:
    uint64_t GetTime() override { return (s_WorldFrames + 1) * uint64_t(fvSTAND_IN_FRAME_TIME); }
};

std::unique_ptr<qkClock> MakeFrameStepClock()
{
    return std::make_unique<FrameStepClock>();
}

// The world's environment controller, with the composition's frame duties beside the weather: a counting
// module (saved and loaded with the situation, so that a save and a load show its block and its relinked
// reference), the world's frames for the game clock, the camera of a view, and what the run did when the world
// ends. The weather module runs as the controller runs it.
class ComposedEnvironment : public envEnvironmentController
{
public:
    bool Ignite(const char* name) override
    {
        if (s_Weather)
            envEnvironmentController::Ignite(name);
        else
            wdControllerBase::Ignite(name);
        m_Module = std::make_unique<fvStandInModule>(this, std::string(s_Names[wdCTRL_ENVIRONMENT]) + "Demo");
        m_Module->Ignite("");
        s_Modules[wdCTRL_ENVIRONMENT] = m_Module.get();
        return true;
    }
    bool PostIgnite() override
    {
        fvEditorFrameWnd::SetDrawsViewItself(s_View);
        return true;
    }
    void Shutdown() override
    {
        // What the run did, told when the world ends: the frames the world processed and the city's steps.
        if (m_Module != nullptr)
        {
            std::printf("%s: the world ended after %u frames, the city after %u steps\n", s_Program, m_Module->m_Frames,
                        m_CitySteps);
            std::fflush(stdout);
            fvEditorFrameWnd::SetDrawsViewItself(false);
        }
        s_Modules[wdCTRL_ENVIRONMENT] = nullptr;
        if (m_Module != nullptr)
            m_Module->Shutdown();
        envEnvironmentController::Shutdown();
    }
    void Process() override
    {
        ++s_WorldFrames;
        // With a view the frame draws the world itself: once a load has ended, the world is shown (the game
        // mode's screen would show it), through the camera over the map.
        if (s_View)
        {
            if (!s_Loading && fvWorldInstance::IsWorldNotReady())
                fvWorldInstance::SetWorldNotReady(false);
            fvPlaceViewCamera();
        }
        // The city's steps so far (the game mode and its city end before this controller does).
        if (const simCity* city = simCity::Get())
            m_CitySteps = city->m_FrameCounter;
        m_Module->Process();
        envEnvironmentController::Process();
    }
    // A world reset leaves the weather as it is; the count starts again.
    void Reset() override { m_Module->Reset(); }

private:
    std::unique_ptr<fvStandInModule> m_Module;
    uint32_t m_CitySteps = 0;
};

} // namespace

// The program's composition. Every controller whose real class does not exist yet is a stand-in; the
// prototypes load the sample design set, and the game mode makes the city that the simulation runs.
void fvComposeWorld(const fvCompositionSettings& settings)
{
    s_ViewPlacedOver = nullptr;
    s_ViewPlacedFor = nullptr;
    s_Program = settings.m_Program != nullptr ? settings.m_Program : "Varnholm";
    s_View = settings.m_View;
    s_Weather = settings.m_Weather;
    s_Loading = false;
    wdProgramHooks& program = wdGetProgramHooks();
    // The game; the world editor answers true once it has composed its world.
    program.m_IsWorldEditor = [] { return false; };
    genGeneralController::Register();
    genGeneralController::SetClockMaker(MakeFrameStepClock);
    genModuleScript::SetProgramName(s_Program);
    genGeneralController::SetModuleCreator(genGeneralController::MODULE_NETWORK, netNetworkModule::Create);
    genGeneralController::SetModuleCreator(genGeneralController::MODULE_SOUND, genModuleSound::Create);
    genGeneralController::SetModuleCreator(genGeneralController::MODULE_SCENARIO, genModuleScenario::Create);
    genGeneralController::SetModuleCreator(genGeneralController::MODULE_INFO, genModuleInfo::Create);
    entController::Register();
    ovwOverlayWidgetController::Register();
    tcTerrainController::Register();
    secSectorController::Register();
    // The environment controller is the real one; the composition's adds its frame duties to it.
    program.m_CreateController[wdCTRL_ENVIRONMENT] = []() -> wdControllerBase* { return new ComposedEnvironment(); };
    gmoGameModeController::Register();
    proPrototypeController::Register();
    // The prototypes read their bridge patterns and light descriptions before the simulation controller exists.
    srdFillBridgePatternHooks();
    smoFillLightMapInfoHooks();
    uniUnitController::Register();
    simSimulationController::Register();
    FillShaderSetHooks();
    FillSoundHooks();
    FillGraphicsOptionsHooks();
    FillTreeHooks();
    FillVideoHooks();
    FillTrafficMeshHooks();
    FillWaterDayEffectHooks();
    FillSceneImportHooks();
    FillGameModeHooks();
    program.m_CreateRoadManager = [](wdControllerBase* controller) -> wdModuleBase* {
        return new srdRoadManager(controller);
    };
    program.m_CreateStreetFurniture = [](wdControllerBase* controller) -> wdModuleBase* {
        return new smoMobilierManager(controller);
    };
    // The loading screen stands always without a view; with one, while a situation loads (so that a load draws
    // it) and while the game mode's loading screen is up.
    wdGetGameModeHooks().m_IsLoadingScreenShown = [] { return !s_View || s_Loading || gmoIsLoadingScreenShown(); };
}

fvStandInModule* fvGetStandInModule(int kind)
{
    return kind >= 0 && kind < wdCTRL_COUNT ? s_Modules[kind] : nullptr;
}

bool fvStandInScriptsFailed()
{
    genModuleScript* scripts = genModuleScript::GetInstance();
    return scripts == nullptr || scripts->HasFailed();
}

void fvSetSituationLoading(bool loading)
{
    s_Loading = loading;
}

// The view of a frame is the camera module's current camera: over a map it has not seen yet, the camera opens
// south of the map's middle with a horizontal field of 60 degrees; then the camera's controller and actions
// move it (the wheel's zooms), and every frame draws what it sees, on the screen's shape. Without a camera
// module the frame keeps that opening view itself.
void fvPlaceViewCamera()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (terrain == nullptr || terrain->GetHeightField() == nullptr || engine == nullptr)
        return;
    const float x = terrain->GetWorldSizeX() / 2, y = terrain->GetWorldSizeY() / 2;
    const P3f target(x, y, terrain->GetHeight(x, y));
    const P3f eye = target + P3f(0.0f, -26000.0f, 22000.0f);
    const float fov = 1.0471976f;
    const int32_t width = fwkFrameWnd::GetScreenWidth(), height = fwkFrameWnd::GetScreenHeight();
    const float aspect = width > 0 && height > 0 ? float(width) / float(height) : 1024.0f / 768.0f;
    genCameraModule* module = genCameraModule::Get();
    genCameraEx* camera = module != nullptr ? module->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
    {
        qmMatrix view(true);
        view.LookAtRH(eye, target, P3f(0.0f, 0.0f, 1.0f));
        qmMatrix projection(true);
        projection.PerspectiveFovRH(fov, aspect, 100.0f, 400000.0f);
        engine->SetViewMatrix(view, true);
        engine->SetProjectionMatrix(projection, true);
        return;
    }
    if (s_ViewPlacedOver != terrain->GetHeightField() || s_ViewPlacedFor != camera)
    {
        camera->SetPosition(eye, true);
        camera->SetTarget(target, true);
        camera->SetValue(0, fov);
        camera->SetGoalFov(fov);
        s_ViewPlacedOver = terrain->GetHeightField();
        s_ViewPlacedFor = camera;
    }
    camera->SetValue(1, aspect);
    // The module's PrepareRender applies the camera after the frame's Process, so the picture shows the camera
    // where this frame's controller and actions left it; applied here too, the frame's Process reads the view.
    module->ApplyCurrentCamera();
}
