// wdProgramHooks: the services that each program's composition puts in place before the world starts.
#pragma once

#include "qkHook.h"
#include "wdControllerKind.h"

#include <cstdint>

class shdLoader;
class wdControllerBase;
class wdModuleBase;
struct fwkSoundSettings;

// The framework starts the frame and the world without knowing which program it runs in. Each program's one
// composition function fills this table before the frame's static start-up: the makers of the controllers it
// has, the texture loaders, the sound engine, the graphics options and the video.
struct wdProgramHooks
{
    static constexpr const char* TABLE = "wdProgramHooks";

    // The game world's controllers: a controller without a maker is not created. The world deletes what the
    // maker gave.
    qkHook<wdControllerBase*()> m_CreateController[wdCTRL_COUNT] = {
        {TABLE, "CreateController[general]"},  {TABLE, "CreateController[entity]"},
        {TABLE, "CreateController[overlay]"},  {TABLE, "CreateController[terrain]"},
        {TABLE, "CreateController[sector]"},   {TABLE, "CreateController[environment]"},
        {TABLE, "CreateController[gamemode]"}, {TABLE, "CreateController[prototype]"},
        {TABLE, "CreateController[unit]"},     {TABLE, "CreateController[simulation]"},
    };

    // The simulation controller's road and street-furniture modules (slots 7 and 8), which the roads' library,
    // built on the simulation, defines: the program makes them for the controller (none: the slot stays empty).
    qkHook<wdModuleBase*(wdControllerBase* controller)> m_CreateRoadManager{TABLE, "CreateRoadManager", nullptr};
    qkHook<wdModuleBase*(wdControllerBase* controller)> m_CreateStreetFurniture{TABLE, "CreateStreetFurniture",
                                                                                nullptr};

    // The frame's static start-up and shutdown. The shader bank's loaders come in this order: the water
    // surface's (the terrain's), the composite loader (the frame's own), the game shader set's. Each maker gives
    // a loader made with qkNEW, which the shader bank then owns (none: no loader).
    qkHook<shdLoader*()> m_CreateTerrainTextureLoader{TABLE, "CreateTerrainTextureLoader", nullptr};
    qkHook<shdLoader*()> m_CreateShaderSetLoader{TABLE, "CreateShaderSetLoader", nullptr};
    qkHook<void(shdLoader& loader, float scale, bool on)> m_SetUpShaderSetLoader{TABLE, "SetUpShaderSetLoader"};
    // The sound engine made and started with the settings; false when it could not start, in which case it
    // is destroyed again and the program runs without sound.
    qkHook<bool(const fwkSoundSettings& settings)> m_StartSoundEngine{TABLE, "StartSoundEngine", false};
    qkHook<void()> m_StopSoundEngine{TABLE, "StopSoundEngine"};             // shut down and destroyed
    qkHook<void()> m_IgniteGraphicsOptions{TABLE, "IgniteGraphicsOptions"}; // made and ignited unless it exists
    qkHook<void()> m_StopGraphicsOptions{TABLE, "StopGraphicsOptions"};     // its tables emptied, destroyed
    // The resolution the graphics options hold, for a full-screen start (false: the requested one).
    qkHook<bool(uint32_t& width, uint32_t& height)> m_GetGraphicsResolution{TABLE, "GetGraphicsResolution", false};
    qkHook<void()> m_StartVideo{TABLE, "StartVideo"};           // the video module made and initialised
    qkHook<void()> m_PlayIntroVideos{TABLE, "PlayIntroVideos"}; // its intro step (full screen only)
    qkHook<void()> m_StopVideo{TABLE, "StopVideo"};             // stopped and destroyed
    // Once the device is up: the benchmark's system information is created, registered as a library
    // singleton and filled, unless it exists already.
    qkHook<void()> m_CreateSystemInfo{TABLE, "CreateSystemInfo"};

    // Whether the program is the world editor (false: the game). The editor's save screen also offers its
    // edit-map button.
    qkHook<bool()> m_IsWorldEditor{TABLE, "IsWorldEditor", false};
    // Whether a map is being edited: set by a save made with the edit-map button, cleared by a validated load
    // (the game mode's save screen answers; false without it).
    qkHook<bool()> m_IsEditMap{TABLE, "IsEditMap", false};
};

// The program's one table.
wdProgramHooks& wdGetProgramHooks();
