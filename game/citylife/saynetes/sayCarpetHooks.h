// sayCarpetHooks: what the ground-carpet walkers ask of the carpets and the roads, which are built above them.
#pragma once

#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class sgNode;
class simTrafficRoad;

// A ground carpet's walk network as the carpet supplies it: its path points, which of them are entrances, the
// neighbour indices of each point and the carpet's objects (scene nodes). The carpet is known only by address.
struct sayCarpetNetwork
{
    qkVector<P3f> m_Points;
    qkVector<uint8_t> m_Entrances;
    qkVector<qkVector<int32_t>> m_Neighbours;
    qkVector<sgNode*> m_Objects;
};

// Filled by the subsystem named beside each entry at its start and emptied when it stops; every default is the
// answer of a world without carpets or roads.
struct sayCarpetHooks
{
    static constexpr const char* TABLE = "sayCarpetHooks";

    // The carpets: every ground carpet updated, those whose bounding rectangle meets the visible ground area of
    // the sectors.
    qkHook<void(qkVector<const void*>& out)> m_GetVisibleCarpets{TABLE, "GetVisibleCarpets"};
    // The carpets: a carpet's walk network; false when it has none.
    qkHook<bool(const void* carpet, sayCarpetNetwork& out)> m_GetWalkNetwork{TABLE, "GetWalkNetwork", false};
    // The roads: the segment nearest to a point and its distance; null without a segment.
    qkHook<simTrafficRoad*(const P3f& point, float& distance)> m_FindNearestRoad{TABLE, "FindNearestRoad", nullptr};
};

// The program's one table.
sayCarpetHooks& sayGetCarpetHooks();
