// wdWorldHooks: the calls that the world's start, load and save make into the subsystems built on it.
#pragma once

class qkFileZipDir;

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
};

// The program's one table; every entry is empty until a subsystem fills it.
wdWorldHooks& wdGetWorldHooks();
