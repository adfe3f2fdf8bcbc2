// wdPrototypeHooks: the calls the subsystems beneath the prototypes make into the prototype controller.
#pragma once

#include "qkHook.h"

class proPrototype;

// The prototype controller fills this table at Ignite and empties it at Shutdown. The simulation, whose records
// the prototypes carry and which therefore lies beneath them, asks it for the prototypes it names.
struct wdPrototypeHooks
{
    static constexpr const char* TABLE = "wdPrototypeHooks";

    // Whether a prototype of that name is loaded (the tree prototypes, then the buildings).
    qkHook<bool(const char* name)> m_HasPrototype{TABLE, "HasPrototype", false};
    // The loaded prototype of that name, or null (the culture buildings of cultures.ini).
    qkHook<proPrototype*(const char* name)> m_FindPrototype{TABLE, "FindPrototype", nullptr};
};

// The program's one table.
wdPrototypeHooks& wdGetPrototypeHooks();
