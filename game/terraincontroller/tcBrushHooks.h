// tcBrushHooks: the calls the terrain brushes make into the entities, the prototypes, the simulation maps and
// the input events.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"

#include <cstdint>

class tcBrushModule;
struct tcBrushStroke;

// What a forest brush keeps of a tree prototype: its index in the prototype table, its footprint size and
// whether it floats on the water.
struct tcBrushTreeKind
{
    int32_t m_Index = -1;
    float m_Size = 0.0f;
    bool m_Floats = false;
};

// The handler of a key action and of a mouse action (the module given back).
using tcBrushAction = void (*)(tcBrushModule& module);

// The entity controller fills the world's entries at its Ignite (it links the terrain); the input-event module
// the action entries. While an entry is empty the brushes do without it: a stroke changes only the ground,
// a spot is never blocked, no action is bound.
struct tcBrushHooks
{
    static constexpr const char* TABLE = "tcBrushHooks";

    // The world edit of one stroke frame (entWorldEdit::ApplyBrushStroke); false when it was refused. Empty:
    // the brush module applies the ground's part itself.
    qkHook<bool(const tcBrushStroke& stroke)> m_ApplyStroke{TABLE, "ApplyStroke", false};
    // The tree prototype of a name (tree prototypes first, then buildings); false when none has it.
    qkHook<bool(const char* name, tcBrushTreeKind& out)> m_FindTreePrototype{TABLE, "FindTreePrototype", false};
    // False when a tree of the forests near the point lies within the radius plus half its own size.
    qkHook<bool(const P2f& point, float radius)> m_IsSpotFree{TABLE, "IsSpotFree", true};
    // Inside a building's or a housing block's footprint, or nearer than the distance to a road.
    qkHook<bool(const P2f& point, float roadDistance)> m_IsSpotBlocked{TABLE, "IsSpotBlocked", false};
    // The preview's ghost entity of the prototype at the point (index -1: none, the ghost removed).
    qkHook<void(int32_t prototypeIndex, const P3f& point)> m_ShowGhost{TABLE, "ShowGhost"};
    // The prototype controller's current forest set (it reloads the set's tree texture when it changed).
    qkHook<void(int32_t set)> m_SetForestSet{TABLE, "SetForestSet"};
    // Shows the simulation map of the name again.
    qkHook<void(const char* map)> m_ShowMap{TABLE, "ShowMap"};
    // The acting player of this machine.
    qkHook<int32_t()> m_GetCurrentPlayer{TABLE, "GetCurrentPlayer", 0};

    // The mouse position in screen pixels; false when none is known.
    qkHook<bool(int32_t& x, int32_t& y)> m_GetMousePosition{TABLE, "GetMousePosition", false};
};

// The program's one table.
tcBrushHooks& tcGetBrushHooks();
