// appGameCommandsHooks: what the game commands ask of the in-game screen, which fills this table when it starts.
#pragma once

#include "qkHook.h"

// The in-game screen is built above the entities; it fills its entry at its start and empties it at its end.
// An empty entry is reported once and gives its default.
struct appGameCommandsHooks
{
    static constexpr const char* TABLE = "appGameCommandsHooks";

    // Writes the name into the save-name edit widget "EDIT_SAUVEGARDE" and saves the situation under it, in
    // the save folder; false when nothing was saved.
    qkHook<bool(const char* name)> m_SaveSituation{TABLE, "SaveSituation", false};
};

// The program's one table.
appGameCommandsHooks& appGetGameCommandsHooks();
