// fvWorldInstance: creation of the ten controllers, the frame orders, the load and save of a situation.
#include "fvWorldInstance.h"

#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "pfFile.h"
#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"
#include "qkErrorManager.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qmMatrix.h"
#include "qmPlane.h"
#include "qoWidget.h"
#include "wdControllerBase.h"
#include "wdMessageCodes.h"
#include "wdWorkFolder.h"

#include <cstring>
#include <string>

namespace {

wdControllerBase* s_Controllers[wdCTRL_COUNT] = {};
bool s_WorldNotReady = true;

// The progress shown after each controller is made; 0 leaves the screen as it is.
const int s_IgniteProgress[wdCTRL_COUNT] = {15, 25, 0, 60, 65, 75, 0, 80, 0, 0};

const wdControllerKind s_ProcessOrder[] = {wdCTRL_OVERLAY_WIDGET, wdCTRL_GENERAL, wdCTRL_GAME_MODE, wdCTRL_SIMULATION,
                                           wdCTRL_TERRAIN,        wdCTRL_SECTOR,  wdCTRL_PROTOTYPE, wdCTRL_UNIT,
                                           wdCTRL_ENVIRONMENT,    wdCTRL_ENTITY};
const wdControllerKind s_PrepareOrder[] = {wdCTRL_GENERAL,   wdCTRL_TERRAIN,     wdCTRL_SECTOR,
                                           wdCTRL_PROTOTYPE, wdCTRL_UNIT,        wdCTRL_SIMULATION,
                                           wdCTRL_ENTITY,    wdCTRL_ENVIRONMENT, wdCTRL_GAME_MODE};
const wdControllerKind s_ResetOrder[] = {wdCTRL_TERRAIN,        wdCTRL_ENTITY, wdCTRL_SIMULATION,
                                         wdCTRL_OVERLAY_WIDGET, wdCTRL_SECTOR, wdCTRL_ENVIRONMENT,
                                         wdCTRL_PROTOTYPE,      wdCTRL_UNIT,   wdCTRL_GAME_MODE};
const wdControllerKind s_ShutdownOrder[] = {
    wdCTRL_GAME_MODE, wdCTRL_ENVIRONMENT, wdCTRL_SIMULATION, wdCTRL_PROTOTYPE,      wdCTRL_UNIT,
    wdCTRL_ENTITY,    wdCTRL_SECTOR,      wdCTRL_TERRAIN,    wdCTRL_OVERLAY_WIDGET, wdCTRL_GENERAL};

const char* const s_VersionEntry = "v0.1.0.40";
const char* const s_SnapshotName = "game_snap.bmp";

template <class Hook, class... Args> void Call(Hook hook, Args... args)
{
    if (hook != nullptr)
        hook(args...);
}

template <class Hook> bool Ask(Hook hook, bool otherwise)
{
    return hook != nullptr ? hook() : otherwise;
}

int GameState()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    return hooks.m_GetGameState != nullptr ? hooks.m_GetGameState() : 0;
}

void ForEach(const wdControllerKind* order, size_t count, void (*step)(wdControllerBase&))
{
    for (size_t i = 0; i < count; ++i)
        if (wdControllerBase* controller = s_Controllers[order[i]])
            step(*controller);
}

void RenderOf(wdControllerKind kind)
{
    if (wdControllerBase* controller = s_Controllers[kind])
        controller->Render();
}

void PrepareRenderOf(wdControllerKind kind)
{
    if (wdControllerBase* controller = s_Controllers[kind])
        controller->PrepareRender();
}

bool HasPixelShaders11()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= 0x101;
}

void Present()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SwapBuffers();
}

void ClearColourAndDepth()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        engine->ClearColor();
        engine->ClearZBuffer(1.0f);
    }
}

// The loading picture, centred on the screen, with the cursor hidden and the loading widget turned
// transparent red.
void DrawCentredPicture()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->HasLoadingPicture())
        return;
    const wdWorldHooks& hooks = wdGetWorldHooks();
    Call(hooks.m_HideCursor);
    if (qoWidget* widget = hooks.m_GetLoadingWidget != nullptr ? hooks.m_GetLoadingWidget() : nullptr)
        widget->SetColor(255, 0, 0, 0);
    const int32_t x = (fwkFrameWnd::GetScreenWidth() - 800) / 2;
    const int32_t y = (fwkFrameWnd::GetScreenHeight() - 600) / 2;
    engine->DrawLoadingPicture(x, y);
}

} // namespace

fvWorldInstance::fvWorldInstance() = default;

fvWorldInstance::~fvWorldInstance() = default;

wdControllerBase* fvWorldInstance::GetController(wdControllerKind kind)
{
    return kind >= 0 && kind < wdCTRL_COUNT ? s_Controllers[kind] : nullptr;
}

bool fvWorldInstance::IsWorldNotReady()
{
    return s_WorldNotReady;
}

void fvWorldInstance::SetWorldNotReady(bool notReady)
{
    s_WorldNotReady = notReady;
}

void fvWorldInstance::Ignite()
{
    qkErrorManager::Get()->SetLogToFile(false);
    wdWorldInstanceBase::Ignite();

    const wdWorldHooks& hooks = wdGetWorldHooks();
    for (wdControllerBase*& controller : s_Controllers)
        controller = nullptr;
    for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
    {
        if (hooks.m_CreateController[kind] != nullptr)
        {
            s_Controllers[kind] = hooks.m_CreateController[kind]();
            if (s_Controllers[kind] != nullptr)
                s_Controllers[kind]->Ignite("");
        }
        if (s_IgniteProgress[kind] != 0)
            fwkFrameWnd::ShowLoadingProgress(s_IgniteProgress[kind]);
    }

    qkINI* settings = fwkGetGlobalSettings();
    const int width = settings != nullptr ? settings->GetInt("Overlay", "PageTextureWidth", 2048) : 2048;
    const int height = settings != nullptr ? settings->GetInt("Overlay", "PageTextureHeight", 1024) : 1024;
    const int maxTexture = settings != nullptr ? settings->GetInt("Overlay", "MaxTexture", 200) : 200;
    Call(hooks.m_SetUpTexturePages, "../Data/Overlay/OverlayTexturePage.dat", width, height, maxTexture * maxTexture);

    fwkFrameWnd::ShowLoadingProgress(90);
    fwkFrameWnd::ShowLoadingProgress(95);
    Call(hooks.m_StartEventModule);

    static const struct
    {
        const char* m_Name;
        int m_Colour[4];
    } s_Channels[3] = {{"Tous : PrepareRender", {0, 0, 255, 255}},
                       {"Tous : Process", {255, 0, 0, 255}},
                       {"Tous : Render", {255, 0, 255, 255}}};
    for (int i = 0; i < 3; ++i)
    {
        const int* c = s_Channels[i].m_Colour;
        m_ProfilerChannels[i] = hooks.m_AddProfilerChannel != nullptr
                                    ? hooks.m_AddProfilerChannel(s_Channels[i].m_Name, c[0], c[1], c[2], c[3])
                                    : 0;
    }
}

void fvWorldInstance::Shutdown()
{
    for (wdControllerKind kind : s_ShutdownOrder)
    {
        if (wdControllerBase* controller = s_Controllers[kind])
        {
            controller->Shutdown();
            delete controller;
            s_Controllers[kind] = nullptr;
        }
    }
    wdWorldInstanceBase::Shutdown();
}

void fvWorldInstance::Process()
{
    if (GameState() == 15)
        Call(wdGetWorldHooks().m_ClearTreeVisibleLists);
    ForEach(s_ProcessOrder, std::size(s_ProcessOrder), [](wdControllerBase& c) { c.Process(); });
}

void fvWorldInstance::PrepareRenderAll()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    const int state = GameState();
    if (HasPixelShaders11() && state != 4 && state != 15)
        Call(hooks.m_PrepareSectorRender);
    if (HasPixelShaders11() && state != 4)
        RenderReflection();
    if (state != 15)
        ForEach(s_PrepareOrder, std::size(s_PrepareOrder), [](wdControllerBase& c) { c.PrepareRender(); });
    PrepareRenderOf(wdCTRL_OVERLAY_WIDGET);
}

bool fvWorldInstance::PrepareRenderBase()
{
    qkREPORT(static_cast<uint32_t>(-1), "Ne doit plus passer ici.");
    return wdWorldInstanceBase::PrepareRender();
}

qkString fvWorldInstance::MakeSafeFolderName(const char* profileName)
{
    // Only letters, digits, '-', '_' and ' ' stay; separators, dots and control characters become '_',
    // so that a profile name can neither climb out of the screenshot folder nor name a device.
    std::string safe;
    for (const char* p = profileName != nullptr ? profileName : ""; *p != '\0'; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == ' ' || c >= 0x80;
        safe += keep ? static_cast<char>(c) : '_';
    }
    while (!safe.empty() && safe.back() == ' ')
        safe.pop_back();
    // An empty name becomes "_" (appended rather than assigned, which GCC's optimiser misreads as an
    // overlapping copy).
    if (safe.empty())
        safe.push_back('_');
    return qkString(safe.c_str());
}

void fvWorldInstance::RenderScene()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsHighResScreenShotRequested())
    {
        RenderWorld();
        return;
    }
    const wdWorldHooks& hooks = wdGetWorldHooks();
    engine->ClearHighResScreenShotRequest();
    Call(hooks.m_SetClockScreenShotFlag, true);
    qkINI* settings = fwkGetGlobalSettings();
    const int scale = settings != nullptr ? settings->GetInt("SCREENSHOT_HIGHRES", "Scale", 6) : 6;

    const char* profile = hooks.m_GetPlayerProfileName != nullptr ? hooks.m_GetPlayerProfileName() : "";
    const std::string folder = std::string("..//ScreenShot//") + MakeSafeFolderName(profile).c_str();
    pfCreateFolder("..//ScreenShot");
    pfCreateFolder(folder.c_str());
    const std::string previous = pfGetCurrentFolder();
    if (!pfSetCurrentFolder(folder.c_str()))
        qkREPORT(wdMSG_WARNING, "[fvWorldInstance::RenderScene] can not enter %s", folder.c_str());
    else
    {
        qgScreenShotDx& shot = engine->GetScreenShot();
        shot.Start("./", "Varnholm", scale > 0 ? static_cast<uint32_t>(scale) : 1);
        // Each tile is drawn with the camera's projection narrowed to it; the camera gets its own back after.
        const qmMatrix projection = engine->GetProjectionMatrix();
        while (shot.HasTilesLeft())
        {
            qgRenderTargetDx& target = engine->GetRenderTarget();
            const bool begun = target.Begin();
            engine->SetProjectionMatrix(shot.GetTileProjection(projection));
            shot.SetView(engine->GetViewMatrix(), engine->GetProjectionMatrix());
            ClearColourAndDepth();
            RenderWorld();
            shot.NextTile();
            if (begun)
                target.End();
            engine->SwapBuffers();
        }
        engine->SetProjectionMatrix(projection);
        pfSetCurrentFolder(previous.c_str());
    }
    Call(hooks.m_SetClockScreenShotFlag, false);
}

void fvWorldInstance::RenderScenery(bool placementHighlight)
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    Call(hooks.m_PrepareSky);
    RenderOf(wdCTRL_TERRAIN);
    if (Ask(hooks.m_IsTerrainShaderStepOn, false))
        Call(hooks.m_TerrainShaderStep);
    RenderOf(wdCTRL_PROTOTYPE);
    Call(hooks.m_RenderRoads);
    if (placementHighlight)
        Call(hooks.m_UpdatePlacementHighlight);
    Call(hooks.m_RenderWater);
    RenderOf(wdCTRL_SECTOR);
    Call(hooks.m_RenderPrototypeExtra);
    Call(hooks.m_RenderTerrainBorder);
}

void fvWorldInstance::RenderWorld()
{
    if (s_WorldNotReady)
        return;
    const wdWorldHooks& hooks = wdGetWorldHooks();
    RenderScenery(true);
    for (wdControllerKind kind : {wdCTRL_UNIT, wdCTRL_SIMULATION, wdCTRL_GAME_MODE, wdCTRL_ENTITY, wdCTRL_GENERAL})
        RenderOf(kind);
    Call(hooks.m_WeatherEffects);
    Call(hooks.m_EnvironmentPass);
    Call(hooks.m_SectorPass);
    Call(hooks.m_BeginPostEffects);
    Call(hooks.m_EnvironmentLastPass);
    Call(hooks.m_EndPostEffects);
}

void fvWorldInstance::RenderSnapshotScene()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->BeginScene();
    RenderScenery(false);
    RenderOf(wdCTRL_SIMULATION);
    RenderOf(wdCTRL_ENTITY);
    Call(hooks.m_WeatherEffects);
    Call(hooks.m_EnvironmentLastPass);
    if (engine != nullptr)
        engine->EndScene();
}

void fvWorldInstance::RenderMinimalScene()
{
    Call(wdGetWorldHooks().m_PrepareSky);
    RenderOf(wdCTRL_PROTOTYPE);
    RenderOf(wdCTRL_SECTOR);
    RenderOf(wdCTRL_ENTITY);
}

void fvWorldInstance::RenderEnvironmentCapture()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    RenderReflection();
    PrepareRenderOf(wdCTRL_GENERAL);
    PrepareRenderOf(wdCTRL_TERRAIN);
    const bool weatherFlag = Ask(hooks.m_IsWeatherCaptureFlagOn, true);
    Call(hooks.m_SetWeatherCaptureFlag, false);
    Call(hooks.m_PrepareSky);
    RenderOf(wdCTRL_TERRAIN);
    Call(hooks.m_RenderWater);
    RenderOf(wdCTRL_SECTOR);
    Call(hooks.m_WeatherEffects);
    Call(hooks.m_BeginPostEffects);
    Call(hooks.m_EndPostEffects);
    Call(hooks.m_EnvironmentLastPass);
    Call(hooks.m_SetWeatherCaptureFlag, weatherFlag);
}

void fvWorldInstance::RenderReflection()
{
    qkPROBASE_SCOPE("WorldInstance RenderReflection");
    const wdWorldHooks& hooks = wdGetWorldHooks();
    bool reflectTerrain = false;
    bool reflectBuildings = false;
    if (hooks.m_GetCameraReflections == nullptr || !hooks.m_GetCameraReflections(reflectTerrain, reflectBuildings))
        reflectTerrain = reflectBuildings = false;
    if (!Ask(hooks.m_IsWaterQualityHigh, false))
        return;
    Call(hooks.m_PrepareWater);
    qgEngineDx* engine = qgEngineDx::Get();
    if (!Ask(hooks.m_IsWaterVisible, false) || engine == nullptr)
        return;
    engine->BeginScene();

    // The camera seen in the water: the current view after the reflection through the water plane.
    qmPlane plane;
    if (hooks.m_GetWaterPlane == nullptr || !hooks.m_GetWaterPlane(plane))
        plane = qmPlane();
    const qmMatrix view = engine->GetViewMatrix();
    qmMatrix reflection;
    reflection.Reflect(plane);
    qmMatrix reflectedView(false);
    reflectedView.SetProduct(view, reflection);
    qmMatrix inverse;
    inverse.Inverse(reflectedView);

    qgRenderTargetDx& target = engine->GetScaledRenderTarget(0.5f, 0xFF0000FFu);
    const bool begun = target.Begin();
    Call(hooks.m_DrawSky, reflectedView);
    engine->SetViewMatrix(reflectedView);
    engine->SetClipPlane(0, plane);
    if (reflectTerrain)
        Call(hooks.m_RenderTerrainReflection);
    if (reflectBuildings)
    {
        qkPROBASE_SCOPE("Reflection Buildings");
        Call(hooks.m_SetSectorReflectionCamera, reflectedView, inverse);
        engine->SetReflection(true);
        Call(hooks.m_RenderSectorReflection);
        engine->SetReflection(false);
    }
    engine->DisableClipPlanes();
    if (begun)
        target.End();
    Call(hooks.m_SetReflectionTexture, target.GetTexture());
    engine->SetViewMatrix(view);
    engine->EndScene();
}

void fvWorldInstance::Reset()
{
    ForEach(s_ResetOrder, std::size(s_ResetOrder), [](wdControllerBase& c) { c.Reset(); });
}

void fvWorldInstance::DrawLoadingStep()
{
    if (s_Controllers[wdCTRL_OVERLAY_WIDGET] == nullptr || !Ask(wdGetWorldHooks().m_IsLoadingScreenShown, false))
        return;
    ClearColourAndDepth();
    Call(wdGetWorldHooks().m_RefreshNetworkPlayers);
    DrawCentredPicture();
    PrepareRenderOf(wdCTRL_OVERLAY_WIDGET);
    Present();
}

void fvWorldInstance::DrawLoadingEnd()
{
    if (s_Controllers[wdCTRL_OVERLAY_WIDGET] == nullptr || !Ask(wdGetWorldHooks().m_IsLoadingScreenShown, false))
        return;
    // The shadow target is made ready once: begun, marked and cleared over a 2048 x 2048 viewport.
    qgEngineDx* engine = qgEngineDx::Get();
    qgRenderTargetDx* shadow = engine != nullptr ? &engine->GetShadowRenderTarget() : nullptr;
    bool begun = false;
    if (shadow != nullptr && !shadow->IsReady())
    {
        begun = shadow->Begin();
        shadow->MarkReady();
        engine->SetViewPort({0, 0, 2048, 2048, 0.0f, 1.0f});
    }
    ClearColourAndDepth();
    // Ending the target gives the screen its own viewport back.
    if (begun)
        shadow->End();
    DrawCentredPicture();
    PrepareRenderOf(wdCTRL_OVERLAY_WIDGET);
    Present();
}

void fvWorldInstance::DrawLoadingPicture()
{
    if (!IsSituationJustLoaded())
        return;
    DrawCentredPicture();
    SetSituationJustLoaded(false);
}

bool fvWorldInstance::m_bLoadSituation(qkFileZipDir& archive)
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        engine->RequestProfilerStart();
        engine->ApplyProfilerRequests();
    }
    fwkFrameWnd::ProfileRequestStart(true);
    fwkFrameWnd::ProfileApplyRequests();
    {
        qkPROBASE_SCOPE("Preloading");
        Call(hooks.m_StopAllSounds);
        Call(hooks.m_SetSoundPlay, false);
        s_WorldNotReady = true;
        Reset();
    }
    const bool result = wdWorldInstanceBase::m_bLoadSituation(archive);
    {
        qkPROBASE_SCOPE("Postloading");
        Call(hooks.m_RemoveUnusedTextures);
        Call(hooks.m_SelectSoundTrack, 1002);
        Call(hooks.m_SetSoundPlay, true);
        if (Ask(hooks.m_IsCityUpdateOff, false))
            Call(hooks.m_EntitiesPostLoad);
    }
    if (engine != nullptr)
    {
        engine->RequestProfilerStop();
        engine->ApplyProfilerRequests();
    }
    fwkFrameWnd::ProfileRequestStop(true);
    fwkFrameWnd::ProfileApplyRequests();
    if (!result)
    {
        // Half-read blocks must not be shown or saved again as if they were the city.
        Reset();
        SetSituationJustLoaded(false);
        qkREPORT(wdMSG_ERROR,
                 "[fvWorldInstance::m_bLoadSituation] the situation could not be loaded; the world is reset");
    }
    return result;
}

bool fvWorldInstance::m_bSaveSituation(qkFileZipDir& archive)
{
    qkStreamBin empty;
    archive.AddFile(s_VersionEntry, empty, 0, true);

    // The picture is made in the situation work folder, never in a folder of the player's.
    std::string snapshot;
    if (!m_SituationName.IsEmpty())
    {
        wdWorkFolder* folder = wdWorkFolder::Get();
        bool (*render)(const char*, int, int) = wdGetWorldHooks().m_RenderSnapshot;
        if (folder != nullptr && render != nullptr)
        {
            snapshot = std::string(folder->GetPath().c_str()) + "/" + s_SnapshotName;
            pfFileInfo info;
            if (!pfGetFileInfo(folder->GetPath().c_str(), &info))
                pfCreateFolder(folder->GetPath().c_str());
            if (!render(snapshot.c_str(), 320, 240))
                snapshot.clear();
        }
    }
    const bool result = wdWorldInstanceBase::m_bSaveSituation(archive);
    if (!snapshot.empty())
    {
        qkStreamBin picture;
        pfFileInfo info;
        if (pfGetFileInfo(snapshot.c_str(), &info) && picture.Open(snapshot.c_str()))
            archive.AddFile(s_SnapshotName, picture, picture.GetLength(), false);
        if (!pfDeleteFile(snapshot.c_str()))
            qkREPORT(wdMSG_WARNING, "[fvWorldInstance::m_bSaveSituation] can not remove %s", snapshot.c_str());
    }
    return result;
}

void ResetWorld()
{
    const wdWorldHooks& hooks = wdGetWorldHooks();
    Call(hooks.m_StopAllSounds);
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->Reset();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->FlushAllBank();
    Call(hooks.m_ResetFloatingInfo);
}
