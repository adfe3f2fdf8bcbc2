// appGameCommandsHooks: what the game commands ask of the in-game screen and the network log, which fill this table.
#pragma once

#include "qkHook.h"

// The in-game screen and the network module are built above the entities; each fills its entry at its start and
// empties it at its end.
// An empty entry is reported once and gives its default.
struct appGameCommandsHooks
{
    static constexpr const char* TABLE = "appGameCommandsHooks";

    // Writes the name into the save-name edit widget "EDIT_SAUVEGARDE" and saves the situation under it, in
    // the save folder; false when nothing was saved.
    qkHook<bool(const char* name)> m_SaveSituation{TABLE, "SaveSituation", false};
    // The network statistics log, timed and also to the debugger output: one line per command the executor
    // runs ("EXEC Command %d"). Filled by the network module.
    qkHook<void(const char* line)> m_LogNetwork{TABLE, "LogNetwork"};
};

// The program's one table.
appGameCommandsHooks& appGetGameCommandsHooks();
