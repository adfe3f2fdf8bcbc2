// wdWorldHooks: the calls that the world's start, load and save make into the subsystems built on it.
#pragma once

#include <cstdint>

class qkFileZipDir;
class qgTextureLoader;
class qmMatrix;
class qmPlane;
class qoWidget;
class wdControllerBase;
struct fwkSoundSettings;

// The ten controllers of the game world, in the order the world creates them.
enum wdControllerKind
{
    wdCTRL_GENERAL,
    wdCTRL_ENTITY,
    wdCTRL_OVERLAY_WIDGET,
    wdCTRL_TERRAIN,
    wdCTRL_SECTOR,
    wdCTRL_ENVIRONMENT,
    wdCTRL_GAME_MODE,
    wdCTRL_PROTOTYPE,
    wdCTRL_UNIT,
    wdCTRL_SIMULATION,
    wdCTRL_COUNT,
};

// The game subsystems derive their controllers from the framework, so the framework cannot call them by
// name. Each subsystem puts its operation into this one program-wide table when it starts (and takes it
// out when it stops); the world calls what is there at the step where it belongs and skips what is not.
struct wdWorldHooks
{
    // World PostIgnite, after every controller's PostIgnite.
    void (*m_GiveWidgetsDefaultHandlers)() = nullptr; // the widget manager's default-handler pass
    void (*m_SetUpProfiler)() = nullptr;              // the profiler module's set-up
    void (*m_SelectSoundTrack)(int track) = nullptr;  // the sound module's track selection
    void (*m_SetSoundPlay)(bool on) = nullptr;        // the sound module's play switch

    // Preparation of a load.
    void (*m_SetSectorLoading)() = nullptr;                 // the sector graph module's loading flag
    void (*m_PrepareGameModeLoad)() = nullptr;              // the game-mode interface's preparation for loading
    void (*m_ShowLoadingProgress)(float percent) = nullptr; // the game-mode loading bar (clamped to 100)

    // The end of the link phase.
    void (*m_ConvertOldEntities)() = nullptr;          // the entity manager, for situations of version 7 or less
    void (*m_EntitiesPostLoad)() = nullptr;            // the entity manager's post-load pass
    void (*m_SetPathFindingLoaded)() = nullptr;        // the flag of the simulation's path-finding module
    void (*m_RefreshGraphicOptions)() = nullptr;       // shadows invalidated, graphics options refreshed
    void (*m_ClearLoadingScreenFlag)() = nullptr;      // the flag of the game-mode loading screen
    void (*m_ComputeAllActivitiesCulture)() = nullptr; // the simulation's activities of every culture
    void (*m_RefreshMapLayers)() = nullptr;            // the simulation's map layers
    void (*m_FinishCitizenLoad)() = nullptr;           // the citizen manager's last load step

    // The end of a save: the puppet manager's own save, whose result does not count.
    bool (*m_SavePuppets)(qkFileZipDir& archive) = nullptr;

    // The game world's controllers: each subsystem puts the maker of its controller here (a controller
    // without a maker is not created). The world deletes what the maker gave.
    wdControllerBase* (*m_CreateController[wdCTRL_COUNT])() = {};

    // The game world's start.
    void (*m_SetUpTexturePages)(const char* file, int width, int height, int maxTextures) = nullptr;
    void (*m_StartEventModule)() = nullptr;                                              // the input-event module
    int (*m_AddProfilerChannel)(const char* name, int r, int g, int b, int a) = nullptr; // an identifier
    int (*m_GetGameState)() = nullptr;            // the game-mode state (0 without the game-mode interface)
    void (*m_StartGameModeInterface)() = nullptr; // its start step, when the editor frame is created
    void (*m_EnterGame)() = nullptr;              // its in-game entry, once the game mode reaches state 2
    void (*m_ClockHookB)() = nullptr;             // the game clock module's HookB, right after that entry

    // The game world's frame steps, named by their role.
    void (*m_ClearTreeVisibleLists)() = nullptr; // the tree controller, in game-mode state 15
    void (*m_PrepareSectorRender)() = nullptr;   // the sector graph module's render preparation
    void (*m_PrepareSky)() = nullptr;            // the weather module's sky preparation
    bool (*m_IsTerrainShaderStepOn)() = nullptr; // the terrain's flag for its shader module's step
    void (*m_TerrainShaderStep)() = nullptr;
    void (*m_RenderRoads)() = nullptr;              // the simulation's road manager
    void (*m_UpdatePlacementHighlight)() = nullptr; // the entity controller's placement object
    void (*m_RenderWater)() = nullptr;              // the terrain's water module
    void (*m_RenderPrototypeExtra)() = nullptr;     // the prototype controller's extra render
    void (*m_RenderTerrainBorder)() = nullptr;      // the terrain's border module
    void (*m_WeatherEffects)() = nullptr;
    void (*m_EnvironmentPass)() = nullptr;  // the second environment pass
    void (*m_SectorPass)() = nullptr;       // the sector pass after the controllers
    void (*m_BeginPostEffects)() = nullptr; // the game shader set's post effects
    void (*m_EndPostEffects)() = nullptr;
    void (*m_EnvironmentLastPass)() = nullptr;          // the last environment pass
    void (*m_SetWeatherCaptureFlag)(bool on) = nullptr; // the weather flag cleared during captures
    bool (*m_IsWeatherCaptureFlagOn)() = nullptr;       // its value before a capture (on without the hook)
    bool (*m_IsWaterQualityHigh)() = nullptr;           // the graphics options
    void (*m_PrepareWater)() = nullptr;                 // the terrain's water preparation
    bool (*m_IsWaterVisible)() = nullptr;
    // The current camera's record: whether its graphics options ask for reflected terrain and buildings
    // (false without a record).
    bool (*m_GetCameraReflections)(bool& terrain, bool& buildings) = nullptr;
    // The plane of the terrain's water module (false without water: the ground plane z = 0 is taken).
    bool (*m_GetWaterPlane)(qmPlane& plane) = nullptr;
    void (*m_DrawSky)(const qmMatrix& view) = nullptr; // the environment's sky, seen with a view
    // The reflected camera (its view and the inverse of it) copied into the sector graph module.
    void (*m_SetSectorReflectionCamera)(const qmMatrix& view, const qmMatrix& inverse) = nullptr;
    void (*m_RenderTerrainReflection)() = nullptr;
    void (*m_RenderSectorReflection)() = nullptr;
    // The game shader-set loader's reflection texture (the reflection target's texture).
    void (*m_SetReflectionTexture)(const void* texture) = nullptr;
    void (*m_SetClockScreenShotFlag)(bool on) = nullptr; // the game clock, during tiled screenshots
    const char* (*m_GetPlayerProfileName)() = nullptr;   // the current player profile
    // The environment's ambient colour and sun light applied to the device (the terrain draws in it).
    void (*m_ApplyEnvironmentLighting)() = nullptr;
    // The network layer: whether a network session is open (no session without the hook). Commands that
    // change the map for one machine only, such as the terrain's reset, refuse to run in one.
    bool (*m_IsNetworkSession)() = nullptr;

    // The game world's load and save.
    void (*m_StopAllSounds)() = nullptr;
    void (*m_RemoveUnusedTextures)() = nullptr;
    bool (*m_IsCityUpdateOff)() = nullptr; // the debug toggle "City Update" is off
    // The overlay's snapshot: a picture of the size seen from the current camera, written to the file.
    bool (*m_RenderSnapshot)(const char* file, int width, int height) = nullptr;
    void (*m_ResetFloatingInfo)() = nullptr; // the unit controller's floating-information module

    // The loading screen.
    bool (*m_IsLoadingScreenShown)() = nullptr; // a modal screen or the game-mode loading screen is up
    void (*m_RefreshNetworkPlayers)() = nullptr;
    qoWidget* (*m_GetLoadingWidget)() = nullptr; // the game-mode interface's loading-screen widget
    void (*m_HideCursor)() = nullptr;            // the overlay widget controller's cursor object

    // The frame's static start-up and shutdown. Each texture loader maker gives a loader made with qkNEW,
    // which the engine's texture bank then owns.
    qgTextureLoader* (*m_CreateTerrainTextureLoader)() = nullptr; // the terrain's loader
    qgTextureLoader* (*m_CreateEngineTextureLoader)() = nullptr;  // the engine's own loader
    qgTextureLoader* (*m_CreateShaderSetLoader)() = nullptr;      // the game shader set's loader
    void (*m_SetUpShaderSetLoader)(qgTextureLoader& loader, float scale, bool on) = nullptr;
    // The sound engine made and started with the settings; false when it could not start, in which case it
    // is destroyed again and the program runs without sound.
    bool (*m_StartSoundEngine)(const fwkSoundSettings& settings) = nullptr;
    void (*m_StopSoundEngine)() = nullptr;       // shut down and destroyed
    void (*m_IgniteGraphicsOptions)() = nullptr; // made and ignited unless it exists
    // The resolution the graphics options hold, for a full-screen start.
    bool (*m_GetGraphicsResolution)(uint32_t& width, uint32_t& height) = nullptr;
    void (*m_StartVideo)() = nullptr;      // the video module made and initialised
    void (*m_PlayIntroVideos)() = nullptr; // its intro step (full screen only)
    void (*m_StopVideo)() = nullptr;       // stopped and destroyed

    // The overlay widget controller, beside the widget manager that the editor frame feeds directly.
    void (*m_StoreMousePosition)(int x, int y) = nullptr; // the controller's stored mouse position
    // The controller's cursor object follows the widget manager's mouse position once a frame, and may take
    // the window's set-cursor call.
    void (*m_SetCursorPosition)(float x, float y) = nullptr;
    bool (*m_CursorOnSetCursor)() = nullptr;
    bool (*m_HasModalWidgets)() = nullptr; // the controller's modal list is not empty
    // Whether a click may go through the modal widgets, with the widget under the cursor.
    bool (*m_ModalClickGoesThrough)(const void*& widgetUnderCursor) = nullptr;
    void (*m_ShowSystemCursor)(bool show) = nullptr;

    // The general controller's input-event module (buttons in its numbering: 0 left, 1 right, 2 middle).
    void (*m_EventButton)(int button, bool down) = nullptr;
    void (*m_EventDoubleClick)(int button) = nullptr;
    void (*m_EventKey)(uint16_t code, bool down) = nullptr;
    void (*m_EventKeyUp)(int code) = nullptr;
    void (*m_EventMousePosition)(int x, int y) = nullptr;
    void (*m_EventWheel)(int delta) = nullptr;
    void (*m_EventCursorUpdate)() = nullptr;
    // The focus of the 3-D view: gained clears the module's focus flag; lost clears its three pointer
    // flags, sets its four pointer values to 100 and sets the focus flag.
    void (*m_EventFocus)(bool focus) = nullptr;
};

// The program's one table; every entry is empty until a subsystem fills it.
wdWorldHooks& wdGetWorldHooks();
