// secCullCall: calls a culling callback of the sectors with an action and a priority list of its own.
#pragma once

#include "qmFrustum.h"
#include "sgActionCulling.h"
#include "sgActionDepthSort.h"
#include "sgPriorityList.h"

inline bool CallCull(sgActionCulling::Callback callback, sgNode* node, const qmFrustum& volume)
{
    sgActionCulling action(64);
    sgPriorityList list;
    return callback(node, volume, action, list);
}

// Calls a depth-sort callback of the sectors with an eye at the origin and an action of its own.
inline bool CallSort(sgActionDepthSort::Callback callback, float& depth, sgNode* node)
{
    sgActionDepthSort action(64);
    return callback(depth, node, P3f(), action);
}
