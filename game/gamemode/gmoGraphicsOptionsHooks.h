// gmoGraphicsOptionsHooks: the calls the options screen makes into the graphics options module.
#pragma once

#include "qkHook.h"

#include <cstdint>

// The graphics options module fills this table when it starts and empties it when it goes. Options are
// numbered as the screen's groups: 0 level of detail, 1 geometry, 2 texture, 3 water, 4 shadows; levels are
// 0 HIGH, 1 MEDIUM, 2 LOW, 3 DISABLED.
struct gmoGraphicsOptionsHooks
{
    static constexpr const char* TABLE = "gmoGraphicsOptionsHooks";

    qkHook<int32_t(int32_t option)> m_GetLevel{TABLE, "GetLevel", 0};
    // Through the module's setter of the option, which limits it to the machine again.
    qkHook<void(int32_t option, int32_t level)> m_SetLevel{TABLE, "SetLevel"};
    // Memory short (system below 512 MB or display below 64 MB): only LOW geometry and textures.
    qkHook<bool()> m_IsMemoryShort{TABLE, "IsMemoryShort", false};
    qkHook<bool()> m_IsWaterSupported{TABLE, "IsWaterSupported", false};
    qkHook<bool()> m_IsShadowSupported{TABLE, "IsShadowSupported", false};
    // The chosen resolution, the offered ones by index, and the choice (not offered: the default one).
    qkHook<bool(uint32_t& width, uint32_t& height)> m_GetResolution{TABLE, "GetResolution", false};
    qkHook<uint32_t()> m_GetResolutionCount{TABLE, "GetResolutionCount", 0u};
    qkHook<bool(uint32_t index, uint32_t& width, uint32_t& height)> m_GetResolutionAt{TABLE, "GetResolutionAt", false};
    qkHook<void(uint32_t width, uint32_t height)> m_SetResolution{TABLE, "SetResolution"};
    // The levels rated for the machine, and the settings file written (false: not written).
    qkHook<void()> m_RestoreRatedLevels{TABLE, "RestoreRatedLevels"};
    qkHook<bool()> m_SaveSettings{TABLE, "SaveSettings", false};
    // A screenshot into the profile's folder, taken at the end of the frame (photo mode).
    qkHook<void()> m_RequestScreenshot{TABLE, "RequestScreenshot"};
};

// The program's one table.
gmoGraphicsOptionsHooks& gmoGetGraphicsOptionsHooks();
