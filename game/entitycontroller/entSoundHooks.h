// entSoundHooks: the entities' calls into the game sound module, which runs their ambient sounds.
#pragma once

#include "qkHook.h"

class entBase;

// The game sound module lies above the entities and fills this table at its Ignite: an entity placed in the
// world or moved hands itself over so that its prototype's ambient sounds follow it, and an entity that goes
// takes them away before it is deleted.
struct entSoundHooks
{
    static constexpr const char* TABLE = "entSoundHooks";

    qkHook<void(const entBase* entity)> m_AddEntityEmitters{TABLE, "AddEntityEmitters"};
    qkHook<void(const entBase* entity)> m_RemoveEntityEmitters{TABLE, "RemoveEntityEmitters"};
};

// The program's one table.
entSoundHooks& entGetSoundHooks();
