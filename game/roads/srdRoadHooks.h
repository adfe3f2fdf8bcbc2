// srdRoadHooks: what the roads ask of subsystems that are not linked to them.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class sgNode;
class srdMeshSegment;
class srdRoadMeshPoint;

// The decal depth offsets of the camera: the near and far plane shifts ("Road/RoadDecal_ZNearBias",
// "Road/RoadDecal_ZFarBias") of the current camera parameter set and of the one before the last change of camera
// type (the current one when there is none), and how far the transition between them has gone (0 to 1).
struct srdDecalDepthBias
{
    float m_CurrentNear = 0.0f;
    float m_CurrentFar = 0.0f;
    float m_PreviousNear = 0.0f;
    float m_PreviousFar = 0.0f;
    float m_Transition = 1.0f;
};

// The lists of entities the roads walk: every entity, the workplaces, the taxi, bus and metro stations, and the
// buildings of the three activity kinds.
enum srdEntityList : int32_t
{
    srdENTITIES_ALL,
    srdENTITIES_WORKPLACES,
    srdENTITIES_TAXI_STATIONS,
    srdENTITIES_BUS_STATIONS,
    srdENTITIES_METRO_STATIONS,
    srdENTITIES_ACTIVITY0,
    srdENTITIES_ACTIVITY1,
    srdENTITIES_ACTIVITY2,
};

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
    // The camera controllers: the decal depth offsets of the current and the previous camera parameter set
    // (false: none, both offsets 0).
    qkHook<bool(srdDecalDepthBias& out)> m_GetDecalDepthBias{TABLE, "GetDecalDepthBias", false};
    // The graphics options: the texture quality option (0 high, 1 medium, 2 low).
    qkHook<int32_t()> m_GetTextureQuality{TABLE, "GetTextureQuality", 0};
    // The terrain shader module: asks for the patches changed under the crossroads to be refreshed, and
    // refreshes the pending ones after the roads' update.
    qkHook<void()> m_RequestPatchRefresh{TABLE, "RequestPatchRefresh"};
    qkHook<void()> m_RefreshPendingPatches{TABLE, "RefreshPendingPatches"};
    // The traffic manager rebuilds a changed segment's traffic data; the street furniture places its furniture;
    // the citizen manager's road-related frame step, last in the roads' Process of every frame: its traffic and
    // street scenes move on by the frame's game time (cosmetic work, so per frame and not per step; the time is
    // its own clock's).
    qkHook<void(srdMeshSegment* segment)> m_RebuildTrafficData{TABLE, "RebuildTrafficData"};
    qkHook<void(srdMeshSegment* segment)> m_PlaceFurniture{TABLE, "PlaceFurniture"};
    qkHook<void()> m_CitizenRoadStep{TABLE, "CitizenRoadStep"};
    // The entities: the culture of an entity (-1 none), which chooses its address marker.
    qkHook<int32_t(const entBase* entity)> m_GetEntityCulture{TABLE, "GetEntityCulture", -1};
    // The entity manager: one of its lists (null while it is empty: the roads walk no entity), and the entity of
    // an identifier (null: none).
    qkHook<const qkVector<entBase*>*(srdEntityList list)> m_GetEntities{TABLE, "GetEntities", nullptr};
    qkHook<entBase*(uint32_t identifier)> m_FindEntity{TABLE, "FindEntity", nullptr};
    // The cultures' relation of a towards b (negative: enemies), which decides a segment's dominant culture;
    // while it is empty every pair is neutral (0).
    qkHook<float(int32_t a, int32_t b)> m_GetCultureRelation{TABLE, "GetCultureRelation", 0.0f};
};

// The program's one table.
srdRoadHooks& srdGetRoadHooks();
