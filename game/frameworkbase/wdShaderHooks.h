// wdShaderHooks: the calls the framework makes into the game shader set.
#pragma once

#include "qkHook.h"
#include "qkSharedRef.h"

class qgTextureDx;

// The game shader set fills this table when it is made and empties it when it goes: the post effects around
// the world's last passes and the texture of the water reflection.
struct wdShaderHooks
{
    static constexpr const char* TABLE = "wdShaderHooks";

    qkHook<void()> m_BeginPostEffects{TABLE, "BeginPostEffects"};
    qkHook<void()> m_EndPostEffects{TABLE, "EndPostEffects"};
    // The shader-set loader's reflection texture: the reflection target's texture with a count of its own (empty
    // while the target has no device texture).
    qkHook<void(const boost::shared_ptr<qgTextureDx>& texture)> m_SetReflectionTexture{TABLE, "SetReflectionTexture"};
};

// The program's one table.
wdShaderHooks& wdGetShaderHooks();
