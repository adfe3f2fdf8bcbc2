// fvComposition: the programs' composition: the real controllers, and stand-ins for those not built yet.
#include "fvComposition.h"

#include "ShaderSetHooks.h"
#include "SoundHooks.h"
#include "cLinkTable.h"
#include "entController.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "fwkFrameWnd.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "gmoGameModeController.h"
#include "ovwOverlayWidgetController.h"
#include "pfFile.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "qoOverlayScript.h"
#include "qscReport.h"
#include "qscRuntime.h"
#include "qseEditorHost.h"
#include "qseMain.h"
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
bool s_Loading = false;

const char* const s_Names[wdCTRL_COUNT] = {"general",     "entity",   "overlay",   "terrain", "sector",
                                           "environment", "gamemode", "prototype", "unit",    "simulation"};

fvStandInModule* s_Modules[wdCTRL_COUNT] = {};

// The script project of the data folder; its lines name the scripts relative to the data folder.
const char* const s_DataFolder = "../DATA";
const char* const s_ScriptProject = "scripts\\game.spj";
const int32_t s_FrameTime = fvSTAND_IN_FRAME_TIME;

// The script of the two message lines, compiled after the project, and its process.
const char* const s_ConsoleScript = "scripts\\console.scp";
// Stands in for the general controller's script module: at its start it loads the script project through
// the script editor, as the game does whether the editor window is shown or not; once the world is built it
// runs InitGame, and then the scripts' processes once a frame.
class StandInScriptModule : public wdModuleBase
{
public:
    explicit StandInScriptModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    const char* GetName() override { return "scriptDemo"; }

    bool Ignite(const char* name) override
    {
        wdModuleBase::Ignite(name);
        m_Runtime = &qscInit();
        // The scripts call the widget functions too (the console script's PrintConsole among them).
        qoOverlayScript::RegisterFunctions(m_Runtime->m_Functions);
        // And the city's: the date, the objectives and the events.
        simCity::RegisterScriptFunctions(m_Runtime->m_Functions);
        // The editor stays hidden: its headless host answers boxes by the message box's policy.
        qseMain::Create(*m_Runtime, &m_Host);
        const std::string programFolder = pfGetCurrentFolder();
        if (!pfSetCurrentFolder(s_DataFolder))
        {
            std::fprintf(stderr, "%s: cannot enter the data folder %s\n", s_Program, s_DataFolder);
            m_Failed = true;
            return true;
        }
        qseMain::OpenProject(s_ScriptProject);
        const bool console = m_Runtime->m_Compiler.Compile(s_ConsoleScript);
        pfSetCurrentFolder(programFolder.c_str());
        if (!console)
            std::fprintf(stderr, "%s: the script %s did not compile\n", s_Program, s_ConsoleScript);
        const uint32_t files = qseMain::Get()->GetList(qseLIST_FILES).GetRowCount();
        const qkVString& failed = m_Runtime->m_BreakPoints.GetFailedFiles();
        for (const qkString& file : failed)
            std::fprintf(stderr, "%s: the script %s did not compile\n", s_Program, qscShownPath(file.c_str()).c_str());
        m_Failed = files == 0 || !failed.empty() || !console;
        std::printf("%s: the script project %s compiled %u files%s\n", s_Program, s_ScriptProject, files,
                    m_Failed ? " with errors" : "");
        return true;
    }
    // Runs InitGame once: the world and its prototypes exist by now.
    void Start()
    {
        if (m_Runtime == nullptr)
            return;
        qscScriptRunner& runner = m_Runtime->m_Runner;
        const int32_t function = runner.FindFunctionByTypeNames("InitGame", qkVString());
        if (function < 0 || !m_Runtime->m_Functions.IsScriptFunction(function))
        {
            std::fprintf(stderr, "%s: the scripts have no function InitGame ()\n", s_Program);
            m_Failed = true;
            return;
        }
        runner.ExecFunction(function);
        std::fflush(stdout);
        const int32_t lines = runner.FindFunctionByTypeNames("ConsoleLines", qkVString());
        if (lines < 0 || runner.AddLatent(lines) == 0)
        {
            std::fprintf(stderr, "%s: the scripts have no process ConsoleLines ()\n", s_Program);
            m_Failed = true;
        }
    }
    void Process() override
    {
        if (m_Runtime == nullptr)
            return;
        m_Runtime->m_Runner.RunLatents(m_Frame * s_FrameTime);
        ++m_Frame;
    }
    bool Shutdown() override
    {
        if (m_Runtime != nullptr)
        {
            std::fflush(stdout);
            qseMain::Destroy();
            qseMain::ClearHooks();
            qscShutdown();
            m_Runtime = nullptr;
        }
        return wdModuleBase::Shutdown();
    }
    // Whether the module failed to start its scripts, or a script run ended on a fault of the interpreter
    // (told on the error output once, when it is first seen).
    bool HasFailed()
    {
        if (m_Runtime != nullptr && !m_FaultTold && m_Runtime->m_Runner.GetFailedRunCount() > 0)
        {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: a script run ended on an error: %s\n", s_Program,
                         m_Runtime->m_Runner.GetLastFailure().c_str());
            m_FaultTold = true;
        }
        return m_Failed || m_FaultTold;
    }

private:
    qseEditorHost m_Host;
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Frame = 0;
    bool m_Failed = false;
    bool m_FaultTold = false;
};

StandInScriptModule* s_Scripts = nullptr;
// A controller of the demo world with its one module; the general one also holds the script module.
class StandInController : public wdControllerBase
{
public:
    explicit StandInController(int kind) : m_Kind(kind) {}
    bool Ignite(const char* name) override
    {
        wdControllerBase::Ignite(name);
        m_Module = std::make_unique<fvStandInModule>(this, std::string(s_Names[m_Kind]) + "Demo");
        m_Module->Ignite("");
        s_Modules[m_Kind] = m_Module.get();
        // The demo's game mode always shows its loading screen, so that a load draws it.
        if (m_Kind == wdCTRL_GAME_MODE)
            wdGetGameModeHooks().m_IsLoadingScreenShown = [] { return !s_View || s_Loading; };
        if (m_Kind == wdCTRL_GENERAL)
        {
            // The current camera that the roads and the traffic read, with the view of the 3-D view.
            if (s_View)
            {
                m_Camera = std::make_unique<genCameraModule>(this);
                m_Camera->Ignite("");
            }
            // The game clock, which the frame loop advances by the fixed frame time.
            m_Chrono = std::make_unique<genModuleChrono>(this);
            m_Chrono->Ignite("");
            m_Scripts = std::make_unique<StandInScriptModule>(this);
            m_Scripts->Ignite("");
            s_Scripts = m_Scripts.get();
        }
        return true;
    }
    bool PostIgnite() override
    {
        if (m_Kind == wdCTRL_GENERAL)
            fvEditorFrameWnd::SetDrawsViewItself(s_View);
        if (m_Scripts != nullptr)
            m_Scripts->Start();
        return true;
    }
    void Shutdown() override
    {
        // What the run did, told when the world ends: the frames the world processed and the city's steps.
        if (m_Kind == wdCTRL_GENERAL && m_Module != nullptr)
        {
            std::printf("%s: the world ended after %u frames, the city after %u steps\n", s_Program, m_Module->m_Frames,
                        m_CitySteps);
            std::fflush(stdout);
        }
        s_Modules[m_Kind] = nullptr;
        if (m_Scripts != nullptr)
        {
            s_Scripts = nullptr;
            m_Scripts->Shutdown();
        }
        if (m_Module != nullptr)
            m_Module->Shutdown();
        if (m_Chrono != nullptr)
            m_Chrono->Shutdown();
        if (m_Camera != nullptr)
            m_Camera->Shutdown();
        if (m_Kind == wdCTRL_GAME_MODE)
            wdGetGameModeHooks().m_IsLoadingScreenShown = nullptr;
        if (m_Kind == wdCTRL_GENERAL)
            fvEditorFrameWnd::SetDrawsViewItself(false);
        wdControllerBase::Shutdown();
    }
    void Process() override
    {
        // With a view the frame draws the world itself: once a load has ended, the world is shown (the game
        // mode's screen would show it), through the camera over the map.
        if (m_Kind == wdCTRL_GENERAL && s_View)
        {
            if (!s_Loading && fvWorldInstance::IsWorldNotReady())
                fvWorldInstance::SetWorldNotReady(false);
            fvPlaceViewCamera();
        }
        m_Module->Process();
        // The city's steps so far (the simulation ends before this controller does).
        if (const simCity* city = simCity::Get(); city != nullptr && m_Kind == wdCTRL_GENERAL)
            m_CitySteps = city->m_FrameCounter;
        if (m_Chrono != nullptr)
            m_Chrono->Advance(s_FrameTime);
        if (m_Scripts != nullptr)
            m_Scripts->Process();
    }
    void Reset() override { m_Module->Reset(); }

private:
    int m_Kind;
    std::unique_ptr<fvStandInModule> m_Module;
    std::unique_ptr<StandInScriptModule> m_Scripts;
    std::unique_ptr<genModuleChrono> m_Chrono;
    std::unique_ptr<genCameraModule> m_Camera;
    uint32_t m_CitySteps = 0;
};

template <int Kind> wdControllerBase* Make()
{
    return new StandInController(Kind);
}

} // namespace

// The program's composition. Every controller whose real class does not exist yet is a stand-in; the
// prototypes load the sample design set, and the game mode makes the city that the simulation runs.
void fvComposeWorld(const fvCompositionSettings& settings)
{
    s_Program = settings.m_Program != nullptr ? settings.m_Program : "Varnholm";
    s_View = settings.m_View;
    s_Loading = false;
    wdProgramHooks& program = wdGetProgramHooks();
    program.m_CreateController[wdCTRL_GENERAL] = Make<wdCTRL_GENERAL>;
    entController::Register();
    ovwOverlayWidgetController::Register();
    tcTerrainController::Register();
    secSectorController::Register();
    program.m_CreateController[wdCTRL_ENVIRONMENT] = Make<wdCTRL_ENVIRONMENT>;
    gmoGameModeController::Register();
    proPrototypeController::Register();
    // The prototypes read their bridge patterns and light descriptions before the simulation controller exists.
    srdFillBridgePatternHooks();
    smoFillLightMapInfoHooks();
    uniUnitController::Register();
    simSimulationController::Register();
    FillShaderSetHooks();
    FillSoundHooks();
    program.m_CreateRoadManager = [](wdControllerBase* controller) -> wdModuleBase* {
        return new srdRoadManager(controller);
    };
    program.m_CreateStreetFurniture = [](wdControllerBase* controller) -> wdModuleBase* {
        return new smoMobilierManager(controller);
    };
    // The loading screen stands always, or with a view while a situation loads, so that a load draws it; the
    // game mode's own loading screen comes with the game-mode interface.
    wdGetGameModeHooks().m_IsLoadingScreenShown = [] { return !s_View || s_Loading; };
}

fvStandInModule* fvGetStandInModule(int kind)
{
    return kind >= 0 && kind < wdCTRL_COUNT ? s_Modules[kind] : nullptr;
}

bool fvStandInScriptsFailed()
{
    return s_Scripts == nullptr || s_Scripts->HasFailed();
}

void fvSetSituationLoading(bool loading)
{
    s_Loading = loading;
}

// The camera of a view, with a horizontal field of 60 degrees on the screen's shape; given to the engine and
// the camera module before every frame, as a camera controller would.
void fvPlaceViewCamera()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (terrain == nullptr || terrain->GetHeightField() == nullptr || engine == nullptr)
        return;
    const float x = terrain->GetWorldSizeX() / 2, y = terrain->GetWorldSizeY() / 2;
    const P3f target(x, y, terrain->GetHeight(x, y));
    const P3f eye = target + P3f(0.0f, -26000.0f, 22000.0f);
    qmMatrix view(true);
    view.LookAtRH(eye, target, P3f(0.0f, 0.0f, 1.0f));
    qmMatrix projection(true);
    const int32_t width = fwkFrameWnd::GetScreenWidth(), height = fwkFrameWnd::GetScreenHeight();
    const float aspect = width > 0 && height > 0 ? float(width) / float(height) : 1024.0f / 768.0f;
    projection.PerspectiveFovRH(1.0471976f, aspect, 100.0f, 400000.0f);
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
    if (genCameraModule* camera = genCameraModule::Get())
    {
        camera->SetCurrentCameraPosition(eye);
        camera->SetCurrentCameraTarget(target);
        camera->SetView(view, projection);
    }
}
