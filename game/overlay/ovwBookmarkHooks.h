// ovwBookmarkHooks: the calls the bookmark overlay makes into the subsystems above the overlay.
#pragma once

#include "qkHook.h"

// Filled by the subsystem named beside each entry at its Ignite and emptied at its Shutdown; every default is the
// answer of a game without it.
struct ovwBookmarkHooks
{
    static constexpr const char* TABLE = "ovwBookmarkHooks";

    // The entities: the current placement is dropped (a bookmark button acts while a building is being placed).
    qkHook<void()> m_LeavePlacement{TABLE, "LeavePlacement"};
};

// The program's one table; made on its first use.
ovwBookmarkHooks& ovwGetBookmarkHooks();
