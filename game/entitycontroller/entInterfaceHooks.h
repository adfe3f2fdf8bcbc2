// entInterfaceHooks: what the entities ask of the selection, the information display and the terrain.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;

// The unit controller (selection and information display), the game-mode interface and the terrain are built
// above the entities; each fills its entries here when it starts and empties them at its shutdown. An empty
// entry is reported once and gives its default.
struct entInterfaceHooks
{
    static constexpr const char* TABLE = "entInterfaceHooks";

    // The selection: whether the entity is the selected one; forgetting it (its pointer target and the
    // selection itself); selecting an entity.
    qkHook<bool(const entBase*)> m_IsSelected{TABLE, "IsSelected", false};
    qkHook<void(entBase*)> m_Unselect{TABLE, "Unselect"};
    qkHook<void(entBase*)> m_Select{TABLE, "Select"};
    // The information display: a model shown over an entity (a label handle, null when none), its removal,
    // the re-stacking of an entity's labels, a floating value with its colour bytes (blue, green, red, alpha)
    // and forgetting an entity.
    qkHook<void*(entBase*, const char*)> m_AttachGraphicOverEntity{TABLE, "AttachGraphicOverEntity", nullptr};
    qkHook<void(void*)> m_RemoveLabel3D{TABLE, "RemoveLabel3D"};
    qkHook<void(entBase*)> m_PlaceLabels{TABLE, "PlaceLabels"};
    qkHook<void(entBase*, float, uint32_t)> m_AddFloatingValue{TABLE, "AddFloatingValue"};
    qkHook<void(entBase*)> m_ForgetEntity{TABLE, "ForgetEntity"};
    // The construction panel recomputes which of its items are available.
    qkHook<void()> m_RefreshConstructionPanel{TABLE, "RefreshConstructionPanel"};
    // The flag of the in-game screen that offers the repair of a destroyed entity.
    qkHook<bool()> m_IsRepairOfferedWhenDestroyed{TABLE, "IsRepairOfferedWhenDestroyed", false};
    // The terrain: its height at a point and its reference level (the low ground that a sight reaches).
    qkHook<float(float, float)> m_GetTerrainHeight{TABLE, "GetTerrainHeight", 0.0f};
    qkHook<float()> m_GetTerrainReferenceLevel{TABLE, "GetTerrainReferenceLevel", 0.0f};
};

// The program's one table.
entInterfaceHooks& entGetInterfaceHooks();
