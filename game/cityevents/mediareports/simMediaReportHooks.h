// simMediaReportHooks: the calls the media reports make into the game-mode interface and the media panel.
#pragma once

#include "qkHook.h"

#include <cstdint>

// Filled by the game-mode interface and the overlay's media report panel at their Ignite and emptied at their
// Shutdown; every default is the answer of a world without them (no suppression, no video, no panel).
struct simMediaReportHooks
{
    static constexpr const char* TABLE = "simMediaReportHooks";

    // Game-mode interface: while set, no report is requested.
    qkHook<bool()> m_IsSuppressed{TABLE, "IsSuppressed", false};
    // Media panel: whether its video plays, stopping it, hiding the panel, and the length of the current media in
    // milliseconds (a report ends only while it is above 0).
    qkHook<bool()> m_IsVideoPlaying{TABLE, "IsVideoPlaying", false};
    qkHook<void()> m_StopVideo{TABLE, "StopVideo"};
    qkHook<void()> m_HidePanel{TABLE, "HidePanel"};
    qkHook<int64_t()> m_GetMediaLength{TABLE, "GetMediaLength", int64_t(0)};
};

// The program's one table; made on its first use.
simMediaReportHooks& simGetMediaReportHooks();
