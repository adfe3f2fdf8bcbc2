// simMapHooks: the calls the simulation maps make into the building colouring and the terrain's shader.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgTextureDx;

// Filled by the building colouring overlay and the terrain shader module at their Ignite and emptied at their
// Shutdown; every entry does nothing by default.
struct simMapHooks
{
    static constexpr const char* TABLE = "simMapHooks";

    // Tints every entity of the city by the value of the map of that identifier where it stands.
    qkHook<void(int32_t id)> m_ColourEntitiesByMap{TABLE, "ColourEntitiesByMap"};
    // Shows a map's overlay texture on the terrain (null: the terrain's map display off).
    qkHook<void(qgTextureDx* texture)> m_ShowMapTexture{TABLE, "ShowMapTexture"};
    // The Land map's alpha texture, for the terrain's land texture slot.
    qkHook<void(qgTextureDx* texture)> m_SetLandAlphaTexture{TABLE, "SetLandAlphaTexture"};
};

// The program's one table.
simMapHooks& simGetMapHooks();
