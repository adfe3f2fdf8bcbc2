// srdRoadHooks: what the roads ask of subsystems that are not linked to them.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"

#include <cstdint>

class sgNode;
class srdMeshSegment;
class srdRoadMeshPoint;

// Filled by the subsystem named beside each entry at its start and emptied when it stops.
struct srdRoadHooks
{
    static constexpr const char* TABLE = "srdRoadHooks";

    // The traffic simulation: the speed (world units per second) of a road of a type under a traffic load;
    // while it is empty a segment's travel time is 0.
    qkHook<float(int32_t type, float load)> m_GetRoadSpeed{TABLE, "GetRoadSpeed", 0.0f};
    // The traffic manager: forgets a segment or a point that goes, drops a changed segment's traffic data.
    qkHook<void(srdMeshSegment* segment)> m_ForgetTrafficSegment{TABLE, "ForgetTrafficSegment"};
    qkHook<void(srdRoadMeshPoint* point)> m_ForgetTrafficPoint{TABLE, "ForgetTrafficPoint"};
    qkHook<void(srdMeshSegment* segment)> m_DropTrafficData{TABLE, "DropTrafficData"};
    // The street furniture: removes a segment's furniture (made again by the next road frame).
    qkHook<void(srdMeshSegment* segment)> m_RemoveFurniture{TABLE, "RemoveFurniture"};
    // The simulation's map manager: forgets a segment it holds.
    qkHook<void(srdMeshSegment* segment)> m_ForgetMapSegment{TABLE, "ForgetMapSegment"};
    // The citizen manager: a segment changed, or was removed.
    qkHook<void(srdMeshSegment* segment, bool removed)> m_SegmentChanged{TABLE, "SegmentChanged"};
    // The entity manager: offers a new segment to every entity without an access road.
    qkHook<void(srdMeshSegment* segment)> m_OfferSegment{TABLE, "OfferSegment"};
    // The carpet manager: seeds roadside ground carpets along the quad (corners in order).
    qkHook<void(const P2f* quad)> m_SeedCarpets{TABLE, "SeedCarpets"};
    // The scoring module: the largest bridge value and the sum of the bridge values.
    qkHook<void(float largest, float sum)> m_SetBridgeObjectives{TABLE, "SetBridgeObjectives"};
    // The values spread along roads: recomputes them after an edit.
    qkHook<void()> m_RecomputeValues{TABLE, "RecomputeValues"};
    // The terrain: the ground point under a screen point, false when the pick misses.
    qkHook<bool(int32_t x, int32_t y, P3f& out)> m_PickScreenPoint{TABLE, "PickScreenPoint", false};
    // The sectors: a bridge chunk node goes into the sector quad tree with its bounding sphere and box, and
    // leaves it before it is destroyed (the road manager fills both with the sector graph module's tree).
    qkHook<void(sgNode* node, const P3f& centre, float radius, const P3f& boxMin, const P3f& boxMax)>
        m_InsertInQuadTree{TABLE, "InsertInQuadTree"};
    qkHook<void(sgNode* node)> m_RemoveFromQuadTree{TABLE, "RemoveFromQuadTree"};
};

// The program's one table.
srdRoadHooks& srdGetRoadHooks();
