// simMapHooks: the calls the simulation maps make into the building colouring, the terrain's shader and the
// entities' event lists.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;
class qgTextureDx;

// Filled by the building colouring overlay, the terrain shader module and the entities at their Ignite and emptied at
// their Shutdown; every entry does nothing by default.
struct simMapHooks
{
    static constexpr const char* TABLE = "simMapHooks";

    // Tints every entity of the city by the value of the map of that identifier where it stands.
    qkHook<void(int32_t id)> m_ColourEntitiesByMap{TABLE, "ColourEntitiesByMap"};
    // Shows a map's overlay texture on the terrain (null: the terrain's map display off).
    qkHook<void(qgTextureDx* texture)> m_ShowMapTexture{TABLE, "ShowMapTexture"};
    // The event-table index of an entity's first event (its event list's first entry), -1 for none.
    qkHook<int32_t(const entBase* entity)> m_GetFirstEvent{TABLE, "GetFirstEvent", -1};
    // The Land map's alpha texture, for the terrain's land texture slot.
    qkHook<void(qgTextureDx* texture)> m_SetLandAlphaTexture{TABLE, "SetLandAlphaTexture"};
};

// The program's one table.
simMapHooks& simGetMapHooks();
