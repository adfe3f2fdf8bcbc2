// sayAnchorHooks: what the saynetes' ground anchors ask of the scene graph and the scene import.
#pragma once

#include "qkHook.h"

class sgNode;

// The sector graph module fills the view test when it starts and empties it when it stops; the game program's
// scene import fills the skeleton entry. Empty, no part is in view and none has a skeleton, so no ground
// anchor is visited.
struct sayAnchorHooks
{
    static constexpr const char* TABLE = "sayAnchorHooks";

    // Whether the node passed the renderer's last view-culling test.
    qkHook<bool(const sgNode* node)> m_IsInView{TABLE, "IsInView", false};
    // The root of the skinned actor's skeleton below the node, null when it has none.
    qkHook<sgNode*(const sgNode* node)> m_GetSkeleton{TABLE, "GetSkeleton", nullptr};
};

// The program's one table.
sayAnchorHooks& sayGetAnchorHooks();
