// simBuildingColorHooks: the calls the building colouring overlay makes into the entities, the information
// display, the roads, the ground carpets and the in-game interface.
#pragma once

#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qkUniString;

// The entities are built on the simulation, so the overlay tints them, reads their state and places its icons
// through these entries. The entity controller fills them at its Ignite (the floating display and the roads
// with it) and empties them at its Shutdown; every default is the answer of a town without buildings.
struct simBuildingColorHooks
{
    static constexpr const char* TABLE = "simBuildingColorHooks";

    // The entity's colour operation (its ground carpet too with the carpet flag) and its reset.
    qkHook<void(entBase* entity, uint32_t colour, bool carpet)> m_SetColour{TABLE, "SetColour"};
    qkHook<void(entBase* entity)> m_ResetColour{TABLE, "ResetColour"};
    // A building on fire; an entity marked for removal.
    qkHook<bool(const entBase* entity)> m_IsBurning{TABLE, "IsBurning", false};
    qkHook<bool(const entBase* entity)> m_IsMarkedForRemoval{TABLE, "IsMarkedForRemoval", false};
    // The entity's position and the height of its bounding box; false without a graphic.
    qkHook<bool(const entBase* entity, P3f& position, float& height)> m_GetPlacement{TABLE, "GetPlacement", false};
    // A house's conflict value and stage; false for another entity.
    qkHook<bool(const entBase* house, float& value, int32_t& stage)> m_GetConflict{TABLE, "GetConflict", false};
    // The reserved culture of an empty house and the game time its reservation ends; false without one.
    qkHook<bool(const entBase* house, int32_t& culture, int64_t& end)> m_GetReservation{TABLE, "GetReservation", false};
    // Kinds: a service building, a hotel; the entity's culture (-1 none).
    qkHook<bool(const entBase* entity)> m_IsServiceBuilding{TABLE, "IsServiceBuilding", false};
    qkHook<bool(const entBase* entity)> m_IsHotel{TABLE, "IsHotel", false};
    qkHook<int32_t(const entBase* entity)> m_GetEntityCulture{TABLE, "GetEntityCulture", -1};
    // The prototype produces electricity or treats waste (any of its four monthly figures above 0).
    qkHook<bool(const entBase* entity)> m_IsUtilityBuilding{TABLE, "IsUtilityBuilding", false};
    // The entity manager's list of entities whose prototype has a culture emitter.
    qkHook<void(qkVector<entBase*>& out)> m_ListCultureEmitters{TABLE, "ListCultureEmitters"};
    // The carpet manager's carpets and the entity each names (null when none); a carpet's colour.
    qkHook<void(qkVector<void*>& carpets, qkVector<entBase*>& entities)> m_ListCarpets{TABLE, "ListCarpets"};
    qkHook<void(void* carpet, uint32_t colour)> m_SetCarpetColour{TABLE, "SetCarpetColour"};

    // The floating information display: an icon item (first and second icon, normal and small, -1 none), a label
    // item (at the display's default offsets, or at the two given), and emptying its three lists.
    qkHook<void(const P3f& position, int32_t first, int32_t second, int32_t firstSmall, int32_t secondSmall,
                int32_t kind)>
        m_AddIcon{TABLE, "AddIcon"};
    qkHook<void(const qkUniString& text, const P3f& position, uint32_t colour, int32_t icon, int32_t iconSmall,
                int32_t kind, const float* offsets)>
        m_AddLabel{TABLE, "AddLabel"};
    qkHook<void()> m_ClearDisplay{TABLE, "ClearDisplay"};
    // The road manager's colour mode (-1 none, 4 cultures, 5 alarms).
    qkHook<void(int32_t mode)> m_SetRoadColorMode{TABLE, "SetRoadColorMode"};
    // The in-game screen is told whether the overlay is on.
    qkHook<void(bool on)> m_ShowOverlayState{TABLE, "ShowOverlayState"};
};

// The program's one table; made on its first use.
simBuildingColorHooks& simGetBuildingColorHooks();
