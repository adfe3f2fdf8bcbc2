// fvWorldInstance: creation of the ten controllers, the frame orders, the load and save of a situation.
#include "fvWorldInstance.h"

#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "qgEngineDx.h"
#include "qgProfilerDisplay.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgScreenshooter.h"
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
#include "wdEntityHooks.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"
#include "wdRenderHooks.h"
#include "wdSectorHooks.h"
#include "wdShaderHooks.h"
#include "wdSimulationHooks.h"
#include "wdSoundHooks.h"
#include "wdTerrainHooks.h"
#include "wdUnitHooks.h"
#include "wdWorkFolder.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Creates the world's controllers and drives them through frames, loads, saves and pictures.
// Ignite fills this shared table, indexed by kind, from the program's creation hooks; the order
// tables below then decide in which sequence a step visits it, and empty slots are skipped. Work
// that is not a controller's step goes through hook tables. In a frame Process comes first, then
// PrepareRenderAll, which also makes the water reflection, and then RenderScene. A load raises the
// not-ready flag, resets the controllers and lets the base class read the archive; a save adds a
// small picture after the base class's blocks.
wdControllerBase* s_Controllers[wdCTRL_COUNT] = {};
// While this is true RenderWorld returns at once and RenderScene leaves out the shadow pass. It
// starts true, and m_bLoadSituation raises it again before it resets the world, so a world that is
// being replaced is not drawn.
bool s_WorldNotReady = true;

// The progress shown after each controller is made; 0 leaves the screen as it is.
const int s_IgniteProgress[wdCTRL_COUNT] = {15, 25, 0, 60, 65, 75, 0, 80, 0, 0};

// All ten kinds are listed. A kind left out of this table would still be created and shut down,
// but its Process would not be called.
const wdControllerKind s_ProcessOrder[] = {wdCTRL_OVERLAY_WIDGET, wdCTRL_GENERAL, wdCTRL_GAME_MODE, wdCTRL_SIMULATION,
                                           wdCTRL_TERRAIN,        wdCTRL_SECTOR,  wdCTRL_PROTOTYPE, wdCTRL_UNIT,
                                           wdCTRL_ENVIRONMENT,    wdCTRL_ENTITY};
// The overlay widget controller is left out because PrepareRenderAll prepares it by itself at the
// end, in every game state.
const wdControllerKind s_PrepareOrder[] = {wdCTRL_GENERAL,   wdCTRL_TERRAIN,     wdCTRL_SECTOR,
                                           wdCTRL_PROTOTYPE, wdCTRL_UNIT,        wdCTRL_SIMULATION,
                                           wdCTRL_ENTITY,    wdCTRL_ENVIRONMENT, wdCTRL_GAME_MODE};
// The general controller is missing here, so Reset leaves its state as it is; the other nine are
// reset in this order.
const wdControllerKind s_ResetOrder[] = {wdCTRL_TERRAIN,        wdCTRL_ENTITY, wdCTRL_SIMULATION,
                                         wdCTRL_OVERLAY_WIDGET, wdCTRL_SECTOR, wdCTRL_ENVIRONMENT,
                                         wdCTRL_PROTOTYPE,      wdCTRL_UNIT,   wdCTRL_GAME_MODE};
// This list must name every kind, since Shutdown deletes just what it finds here. The general
// controller goes last, so it still exists while the others shut down.
const wdControllerKind s_ShutdownOrder[] = {
    wdCTRL_GAME_MODE, wdCTRL_ENVIRONMENT, wdCTRL_SIMULATION, wdCTRL_PROTOTYPE,      wdCTRL_UNIT,
    wdCTRL_ENTITY,    wdCTRL_SECTOR,      wdCTRL_TERRAIN,    wdCTRL_OVERLAY_WIDGET, wdCTRL_GENERAL};

// The name of an entry without content that m_bSaveSituation puts into the archive before anything
// else.
const char* const s_VersionEntry = "v0.1.0.40";
const char* const s_SnapshotName = "game_snap.bmp";

int WorldGameState()
{
    return wdGetGameModeHooks().m_GetGameState();
}

// The step is a plain function pointer, so the lambdas handed in can capture nothing. A kind whose
// controller was not created is passed over.
void ForEach(const wdControllerKind* order, size_t count, void (*step)(wdControllerBase&))
{
    for (size_t i = 0; i < count; ++i)
        if (wdControllerBase* controller = s_Controllers[order[i]])
            step(*controller);
}

// A step that belongs to every controller, in the order the world made them.
void ForAll(void (*step)(wdControllerBase&))
{
    for (wdControllerBase* controller : s_Controllers)
        if (controller != nullptr)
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
    // Direct3D keeps the major and minor shader version in the low word under a marker in the high
    // word, hence the mask: 0xFFFF0104 becomes 0x104, which is at least 0x101 and passes. Without
    // an engine the answer is false, and PrepareRenderAll then skips the early preparation and the
    // reflection.
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && (engine->GetPixelShaderVersion() & 0xFFFF) >= 0x101;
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
    wdGetOverlayHooks().m_HideCursor();
    if (qoWidget* widget = wdGetGameModeHooks().m_GetLoadingWidget())
        widget->SetColor(255, 0, 0, 0);
    // The offsets centre an area of 800 x 600: a screen of 1024 x 768 gives x = 112 and y = 84. On
    // a smaller screen they turn negative; 640 x 480 gives -80 and -60.
    const int32_t x = (fwkFrameWnd::GetScreenWidth() - 800) / 2;
    const int32_t y = (fwkFrameWnd::GetScreenHeight() - 600) / 2;
    engine->DrawLoadingPicture(x, y);
}

} // namespace

fvWorldInstance::fvWorldInstance() = default;

fvWorldInstance::~fvWorldInstance() = default;

wdControllerBase* fvWorldInstance::GetController(wdControllerKind kind)
{
    // The kind is used as an index, so the range is checked first. Null also means that the
    // controller has not been made yet, has no creation hook or is already shut down.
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

    // The slots are emptied before the first creation, so that a controller that asks for a later
    // one during its own Ignite gets null and not a leftover pointer.
    for (wdControllerBase*& controller : s_Controllers)
        controller = nullptr;
    for (int kind = 0; kind < wdCTRL_COUNT; ++kind)
    {
        if (const wdProgramHooks& program = wdGetProgramHooks(); program.m_CreateController[kind])
        {
            // The pointer is stored before the controller's Ignite runs, so GetController already
            // finds it, and those of lower kinds, from inside that call.
            s_Controllers[kind] = program.m_CreateController[kind]();
            if (s_Controllers[kind] != nullptr)
                s_Controllers[kind]->Ignite("");
        }
        // The progress depends on the kind alone, so the bar moves on even when a controller has
        // no creation hook.
        if (s_IgniteProgress[kind] != 0)
            fwkFrameWnd::ShowLoadingProgress(s_IgniteProgress[kind]);
    }

    qkINI* settings = fwkGetGlobalSettings();
    const int width = settings != nullptr ? settings->GetInt("Overlay", "PageTextureWidth", 2048) : 2048;
    const int height = settings != nullptr ? settings->GetInt("Overlay", "PageTextureHeight", 1024) : 1024;
    // This is a side length, but the hook receives it squared, as an area: the default of 200 is
    // passed as 40000. Zero or less passes an area of 0 together with an empty file name.
    const int maxTexture = settings != nullptr ? settings->GetInt("Overlay", "MaxTexture", 200) : 200;
    // A largest side of 0 puts no picture on the pages: then there are none, and no page file is written.
    wdGetOverlayHooks().m_SetUpTexturePages(maxTexture > 0 ? "../Data/Overlay/OverlayTexturePage.dat" : "", width,
                                            height, maxTexture > 0 ? maxTexture * maxTexture : 0);

    fwkFrameWnd::ShowLoadingProgress(90);
    fwkFrameWnd::ShowLoadingProgress(95);
    wdGetGeneralHooks().m_StartEventModule();

    // A row's position is its index in m_ProfilerChannels: 0 for preparing, 1 for processing, 2
    // for rendering. Reordering the rows changes what each index means.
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
        m_ProfilerChannels[i] = wdGetGeneralHooks().m_AddProfilerChannel(s_Channels[i].m_Name, c[0], c[1], c[2], c[3]);
    }

    // Every subsystem that exists has filled its table by now; what stays empty is said once, by number.
    int filled = 0;
    int total = 0;
    qkHookEntry::Count(filled, total);
    qkREPORT(wdMSG_INFO, "hooks: %d of %d filled", filled, total);
}

void fvWorldInstance::Shutdown()
{
    // Each controller is shut down, deleted and cleared from the table before the next one's turn.
    // A controller that shuts down later therefore gets null for one already gone, and a second
    // call finds nothing left to delete.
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
    // State 15 is the one in which PrepareRenderAll leaves out the controllers' ordinary
    // preparation. The visible lists are emptied before any controller processes.
    if (WorldGameState() == 15)
        ForAll([](wdControllerBase& c) { c.ClearVisibleLists(); });
    ForEach(s_ProcessOrder, std::size(s_ProcessOrder), [](wdControllerBase& c) { c.Process(); });
}

void fvWorldInstance::EndFrame()
{
    qgProfilerDisplay::EndFrame();
}

void fvWorldInstance::PrepareRenderAll()
{
    // The state is read once, so that all the choices below agree. State 4 leaves out the early
    // preparation and the reflection but runs the ordinary preparation; state 15 does the reverse
    // with the last two, keeping the reflection and dropping the ordinary preparation. Any other
    // state runs all of them, given the pixel shaders. The overlay's preparation is common to
    // every state.
    const int state = WorldGameState();
    if (HasPixelShaders11() && state != 4 && state != 15)
        ForAll([](wdControllerBase& c) { c.PrepareRenderEarly(); });
    if (HasPixelShaders11() && state != 4)
        RenderReflection();
    if (state != 15)
        ForEach(s_PrepareOrder, std::size(s_PrepareOrder), [](wdControllerBase& c) { c.PrepareRender(); });
    PrepareRenderOf(wdCTRL_OVERLAY_WIDGET);
}

bool fvWorldInstance::PrepareRenderBase()
{
    // A call is reported but still answered by the base class; the controllers' preparation is run
    // by PrepareRenderAll instead.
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
        // The cast matters: where char is signed, a byte from 0x80 up would be negative and fail
        // the last test. Such bytes are kept, so names with accented or multi-byte letters
        // survive.
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == ' ' || c >= 0x80;
        safe += keep ? static_cast<char>(c) : '_';
    }
    // Windows drops spaces at the end of a folder name, so they are removed here to keep the text
    // equal to the folder made. "a/b.c " becomes "a_b_c", and a name of spaces alone ends up empty
    // and is caught below. Different names may share a folder: "a.b" and "a/b" both give "a_b".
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
    // The shadow pass runs once here, ahead of either path, and is not repeated for the tiles of a
    // high-resolution picture.
    if (!s_WorldNotReady)
        wdGetSectorHooks().m_RenderSectorShadowPass();
    // The engine's request, or the one the graphics options raised (taken only with an engine to draw it).
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr ||
        !(engine->IsHighResScreenShotRequested() || wdGetGeneralHooks().m_TakeHighResolutionRequest()))
    {
        RenderWorld();
        return;
    }
    // The request is dropped before the screenshooter and camera are looked up, so when one of
    // them is missing the frame is drawn normally and the engine's request is not tried again on
    // the next frame.
    engine->ClearHighResScreenShotRequest();
    // The graphics options own the screenshooter; the tiles are cut from the current camera's view.
    qgScreenshooter* shooter = wdGetGeneralHooks().m_GetScreenshooter();
    const qgCameraMdl* camera = wdGetGeneralHooks().m_GetCameraModel();
    if (shooter == nullptr || camera == nullptr)
    {
        RenderWorld();
        return;
    }
    // The flag stays up until the end of the method. No path between returns early; a return added
    // there would have to lower the flag first.
    wdGetGeneralHooks().m_SetClockScreenShotFlag(true);
    qkINI* settings = fwkGetGlobalSettings();
    // A scale of zero or less is raised to 1 when it is passed to Start.
    const int scale = settings != nullptr ? settings->GetInt("SCREENSHOT_HIGHRES", "Scale", 6) : 6;

    const char* profile = wdGetGeneralHooks().m_GetPlayerProfileName();
    const std::string folder = std::string("..//ScreenShot//") + MakeSafeFolderName(profile).c_str();
    pfCreateFolder("..//ScreenShot");
    pfCreateFolder(folder.c_str());
    // The pictures are written to "./", so the current folder is switched for the length of the
    // capture. Both branches that follow a successful switch must go back to this one, because
    // other paths in the program, such as "../Data/Overlay", are relative to it.
    const std::string previous = pfGetCurrentFolder();
    if (!pfSetCurrentFolder(folder.c_str()))
        qkREPORT(wdMSG_WARNING, "[fvWorldInstance::RenderScene] can not enter %s",
                 pfDisplayPath(folder.c_str()).c_str());
    else if (shooter->Start("./", "Varnholm", scale > 0 ? static_cast<uint32_t>(scale) : 1))
    {
        // One frame a tile, drawn with the camera's projection narrowed to the tile; the picture is written
        // when the last tile is in. The camera gets its own projection back after.
        const qmMatrix projection = engine->GetProjectionMatrix();
        while (shooter->IsActive())
        {
            qgRenderTargetDx& target = engine->GetRenderTarget();
            const bool begun = target.Begin();
            // The tile's projection has to be set before the world is drawn, and the tile is
            // captured while the target is still begun. When Begin fails the tile is drawn all the
            // same, and just the matching End is left out.
            shooter->SetTileProjection(*camera, true);
            ClearColourAndDepth();
            RenderWorld();
            shooter->CaptureTile();
            if (begun)
                target.End();
            engine->SwapBuffers();
        }
        engine->SetProjectionMatrix(projection, true);
        pfSetCurrentFolder(previous.c_str());
    }
    else
        pfSetCurrentFolder(previous.c_str());
    wdGetGeneralHooks().m_SetClockScreenShotFlag(false);
}

// RenderWorld and RenderSnapshotScene share this part, so a pass added here shows up both on the
// screen and in the saved picture. The snapshot passes false to keep the placement highlight out
// of its picture.
void fvWorldInstance::RenderScenery(bool placementHighlight)
{
    wdGetEnvironmentHooks().m_PrepareSky();
    RenderOf(wdCTRL_TERRAIN);
    if (wdGetTerrainHooks().m_IsTerrainShaderStepOn())
        wdGetTerrainHooks().m_TerrainShaderStep();
    RenderOf(wdCTRL_PROTOTYPE);
    wdGetSimulationHooks().m_RenderRoads();
    if (placementHighlight)
        wdGetEntityHooks().m_UpdatePlacementHighlight();
    wdGetTerrainHooks().m_RenderWater();
    RenderOf(wdCTRL_SECTOR);
    ForAll([](wdControllerBase& c) { c.RenderShadows(); });
    wdGetTerrainHooks().m_RenderTerrainBorder();
}

void fvWorldInstance::RenderWorld()
{
    if (s_WorldNotReady)
        return;
    RenderScenery(true);
    for (wdControllerKind kind : {wdCTRL_UNIT, wdCTRL_SIMULATION, wdCTRL_GAME_MODE, wdCTRL_ENTITY, wdCTRL_GENERAL})
        RenderOf(kind);
    wdGetEnvironmentHooks().m_WeatherEffects();
    wdGetEnvironmentHooks().m_EnvironmentPass();
    ForAll([](wdControllerBase& c) { c.RenderLate(); });
    // The environment's last pass runs between the begin and the end of the post effects, so it
    // must stay inside this pair. RenderSnapshotScene runs the same pass without them.
    wdGetShaderHooks().m_BeginPostEffects();
    wdGetEnvironmentHooks().m_EnvironmentLastPass();
    wdGetShaderHooks().m_EndPostEffects();
    wdGetSectorHooks().m_DrawCutsceneOverlay();
}

void fvWorldInstance::RenderSnapshotScene()
{
    // This draws a reduced world: units, game mode, general controller, late passes, post effects
    // and the cutscene overlay are left out. Unlike RenderWorld it opens and closes the engine's
    // scene itself and does not look at the not-ready flag.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
        engine->BeginScene();
    RenderScenery(false);
    RenderOf(wdCTRL_SIMULATION);
    RenderOf(wdCTRL_ENTITY);
    wdGetEnvironmentHooks().m_WeatherEffects();
    wdGetEnvironmentHooks().m_EnvironmentLastPass();
    if (engine != nullptr)
        engine->EndScene();
}

bool fvWorldInstance::RenderSnapshot(const char* file, int width, int height, const float* eye, const float* target)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Width and height must each lie between 1 and 4096. Eye and target may be null; unless both
    // are given, the current view is used.
    if (engine == nullptr || !engine->IsStarted() || file == nullptr || width < 1 || height < 1 || width > 4096 ||
        height > 4096)
        return false;
    // Both matrices are kept because the drawing below replaces them on the engine, which goes on
    // to serve the ordinary view.
    const qmMatrix view = engine->GetViewMatrix();
    const qmMatrix projection = engine->GetProjectionMatrix();
    if (eye != nullptr && target != nullptr)
    {
        const P3f from(eye[0], eye[1], eye[2]);
        const P3f to(target[0], target[1], target[2]);
        const P3f direction = to - from;
        // Looking straight down the up axis, the picture's up is the world's y axis.
        const bool vertical = std::fabs(direction.x) < 1e-3f && std::fabs(direction.y) < 1e-3f;
        // Written as "not greater than zero" so that NaN coordinates are refused along with an eye
        // that equals its target. Nothing on the engine has changed yet, so returning here leaves
        // nothing to restore.
        if (!(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z > 0.0f))
            return false;
        qmMatrix look;
        look.LookAtRH(from, to, vertical ? P3f(0.0f, 1.0f, 0.0f) : P3f(0.0f, 0.0f, 1.0f));
        engine->SetViewMatrix(look, true);
    }
    // The camera's field of view across the picture's height, its width scaled to the picture's shape.
    qmMatrix shaped = projection;
    // Element (1, 1) scales the height and (0, 0) the width. For 320 x 240 the factor is 240 / 320
    // = 0.75, so a height scale of 2.0 gives a width scale of 1.5, and shapes are not stretched.
    shaped.At(0, 0) = projection.At(1, 1) * float(height) / float(width);
    engine->SetProjectionMatrix(shaped, true);
    qgRenderTargetDx picture(*engine, "Snapshot");
    picture.SetUp(uint32_t(width), uint32_t(height), engine->GetBackgroundColor());
    const bool begun = picture.Begin();
    ClearColourAndDepth();
    RenderSnapshotScene();
    if (begun)
        picture.End();
    // The matrices are put back before the result is checked, so a failed picture leaves the
    // engine's view and projection as they were too.
    engine->SetViewMatrix(view, true);
    engine->SetProjectionMatrix(projection, true);
    qgRenderTextureDx* texture = picture.GetRenderTexture();
    if (!begun || texture == nullptr)
        return false;
    // The picture the right way up and every pixel opaque, whatever alpha the world's drawing left in it.
    return texture->SaveOpaquePictureToFile(file);
}

bool fvWorldInstance::RenderCurrentSnapshot(const char* file, int width, int height, const float* eye,
                                            const float* target)
{
    // The signature is that of the snapshot hook m_bSaveSituation calls, so the world has to be
    // looked up here. The cast gives null when there is no current world or it is of another type,
    // and the answer is then false.
    fvWorldInstance* world = dynamic_cast<fvWorldInstance*>(wdWorldInstanceBase::GetCurrent());
    return world != nullptr && world->RenderSnapshot(file, width, height, eye, target);
}

void fvWorldInstance::RenderMinimalScene()
{
    wdGetEnvironmentHooks().m_PrepareSky();
    RenderOf(wdCTRL_PROTOTYPE);
    RenderOf(wdCTRL_SECTOR);
    RenderOf(wdCTRL_ENTITY);
}

void fvWorldInstance::RenderEnvironmentCapture()
{
    // The reflection is made first because the water drawn further down belongs to the same view.
    RenderReflection();
    PrepareRenderOf(wdCTRL_GENERAL);
    PrepareRenderOf(wdCTRL_TERRAIN);
    // The flag is remembered, switched off while the capture is drawn and put back at the end to
    // whatever it was, so a caller that had it off does not find it on.
    const bool weatherFlag = wdGetEnvironmentHooks().m_IsWeatherCaptureFlagOn();
    wdGetEnvironmentHooks().m_SetWeatherCaptureFlag(false);
    wdGetEnvironmentHooks().m_PrepareSky();
    RenderOf(wdCTRL_TERRAIN);
    wdGetTerrainHooks().m_RenderWater();
    RenderOf(wdCTRL_SECTOR);
    wdGetEnvironmentHooks().m_WeatherEffects();
    wdGetShaderHooks().m_BeginPostEffects();
    wdGetShaderHooks().m_EndPostEffects();
    wdGetEnvironmentHooks().m_EnvironmentLastPass();
    wdGetEnvironmentHooks().m_SetWeatherCaptureFlag(weatherFlag);
}

void fvWorldInstance::RenderReflection()
{
    qkPROBASE_SCOPE("WorldInstance RenderReflection");
    bool reflectTerrain = false;
    bool reflectBuildings = false;
    // When the camera gives no answer both choices are forced to false, whatever the call left in
    // them. The reflection is still made, but holds just the sky.
    if (!wdGetGeneralHooks().m_GetCameraReflections(reflectTerrain, reflectBuildings))
        reflectTerrain = reflectBuildings = false;
    if (!wdGetGeneralHooks().m_IsWaterQualityHigh())
        return;
    wdGetTerrainHooks().m_PrepareWater();
    qgEngineDx* engine = qgEngineDx::Get();
    // Visibility is asked after the water has been prepared. The returns up to here come before
    // BeginScene; one added below would have to end the target and the scene and restore the view.
    if (!wdGetTerrainHooks().m_IsWaterVisible() || engine == nullptr)
        return;
    engine->BeginScene();

    // The camera seen in the water: the current view after the reflection through the water plane.
    qmPlane plane;
    if (!wdGetTerrainHooks().m_GetWaterPlane(plane))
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
    wdGetEnvironmentHooks().m_DrawSky(reflectedView);
    // Applied to the device as well: the meshes' fixed-function draws take the device's view.
    engine->SetViewMatrix(reflectedView, true);
    // The clip plane is the water plane itself, so that geometry on its far side is not drawn into
    // the mirror picture. It is switched off again before the target ends, or it would cut the
    // later drawing as well.
    engine->SetClipPlane(0, plane);
    if (reflectTerrain)
        wdGetTerrainHooks().m_RenderTerrainReflection();
    if (reflectBuildings)
    {
        qkPROBASE_SCOPE("Reflection Buildings");
        wdGetSectorHooks().m_SetSectorReflectionCamera(reflectedView, inverse);
        engine->SetReflection(true);
        wdGetSectorHooks().m_RenderSectorReflection();
        engine->SetReflection(false);
    }
    engine->DisableClipPlanes();
    if (begun)
        target.End();
    // The texture is taken after the target has ended, so it is no longer being drawn to when the
    // shaders receive it. The shared pointer lets the shader side hold on to it.
    boost::shared_ptr<qgTextureDx> texture;
    target.GetSharedTexture(texture);
    wdGetShaderHooks().m_SetReflectionTexture(texture);
    engine->SetViewMatrix(view, true);
    engine->EndScene();
}

void fvWorldInstance::Reset()
{
    ForEach(s_ResetOrder, std::size(s_ResetOrder), [](wdControllerBase& c) { c.Reset(); });
}

void fvWorldInstance::DrawLoadingStep()
{
    // Both loading steps do nothing without an overlay controller or while no loading screen is
    // shown. Otherwise this draws and presents a whole picture by itself, without the frame's
    // usual steps.
    if (s_Controllers[wdCTRL_OVERLAY_WIDGET] == nullptr || !wdGetGameModeHooks().m_IsLoadingScreenShown())
        return;
    ClearColourAndDepth();
    wdGetGameModeHooks().m_RefreshNetworkPlayers();
    DrawCentredPicture();
    PrepareRenderOf(wdCTRL_OVERLAY_WIDGET);
    Present();
}

void fvWorldInstance::DrawLoadingEnd()
{
    if (s_Controllers[wdCTRL_OVERLAY_WIDGET] == nullptr || !wdGetGameModeHooks().m_IsLoadingScreenShown())
        return;
    // The shadow target is made ready once: begun, marked and cleared over a 2048 x 2048 viewport.
    qgEngineDx* engine = qgEngineDx::Get();
    qgRenderTargetDx* shadow = engine != nullptr ? &engine->GetShadowRenderTarget() : nullptr;
    bool begun = false;
    // Readiness is tested so that later calls skip this block; the target is marked ready even if
    // Begin failed.
    if (shadow != nullptr && !shadow->IsReady())
    {
        begun = shadow->Begin();
        shadow->MarkReady();
        engine->SetViewPort({0, 0, 2048, 2048, 0.0f, 1.0f});
    }
    // With the shadow target begun this clears that target; otherwise it clears the screen.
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
    // The mark is used up by the first call after a load, so the picture is drawn once. Presenting
    // it is left to the caller.
    if (!IsSituationJustLoaded())
        return;
    DrawCentredPicture();
    SetSituationJustLoaded(false);
}

bool fvWorldInstance::m_bLoadSituation(qkFileZipDir& archive)
{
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
        wdGetSoundHooks().m_StopAllSounds();
        wdGetSoundHooks().m_SetSoundPlay(false);
        // The flag goes up before the reset, so that the emptied world already counts as not
        // ready.
        s_WorldNotReady = true;
        Reset();
    }
    const bool result = wdWorldInstanceBase::m_bLoadSituation(archive);
    {
        qkPROBASE_SCOPE("Postloading");
        // Unused textures are removed after the load and not right after the reset, so that those
        // the new situation has taken up again need not be loaded twice.
        wdGetRenderHooks().m_RemoveUnusedTextures();
        wdGetSoundHooks().m_SelectSoundTrack(1002);
        wdGetSoundHooks().m_SetSoundPlay(true);
        if (wdGetSimulationHooks().m_IsCityUpdateOff())
            wdGetSimulationHooks().m_LinkAllEntities();
    }
    // A failed load passes through here as well: the profilers are stopped and sound is switched
    // on again before the result is looked at. An earlier return would leave them running.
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
        // Without this DrawLoadingPicture would treat the failed load as a finished one and draw
        // its picture.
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
    // The picture is an extra: without a situation name, a work folder or a filled hook, the save
    // goes on without it and its result does not change.
    if (!m_SituationName.IsEmpty())
    {
        wdWorkFolder* folder = wdWorkFolder::Get();
        bool (*render)(const char*, int, int, const float*, const float*) = wdGetOverlayHooks().m_RenderSnapshot.Get();
        if (folder != nullptr && render != nullptr)
        {
            snapshot = std::string(folder->GetPath().c_str()) + "/" + s_SnapshotName;
            pfFileInfo info;
            if (!pfGetFileInfo(folder->GetPath().c_str(), &info))
                pfCreateFolder(folder->GetPath().c_str());
            // Null for eye and target takes the picture from the current view. On failure the name
            // is cleared, which skips the adding and deleting below.
            if (!render(snapshot.c_str(), 320, 240, nullptr, nullptr))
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
        // The picture must be gone before this method returns: fvSaveSituationFile can add the
        // files of a work folder to the archive afterwards, and would otherwise pack the picture a
        // second time.
        if (!pfDeleteFile(snapshot.c_str()))
            qkREPORT(wdMSG_WARNING, "[fvWorldInstance::m_bSaveSituation] can not remove %s",
                     pfDisplayPath(snapshot.c_str()).c_str());
    }
    return result;
}

void ResetWorld()
{
    // Sounds are stopped before the world they belong to is reset, and the engine's banks are
    // flushed after it. The call also works with no world or no engine; those steps are then
    // skipped.
    wdGetSoundHooks().m_StopAllSounds();
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->Reset();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->FlushAllBank();
    wdGetUnitHooks().m_ResetFloatingInfo();
}
