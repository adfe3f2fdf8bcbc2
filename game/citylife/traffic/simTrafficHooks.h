// simTrafficHooks: what the street traffic asks of subsystems that are not linked to it or not built yet.
#pragma once

#include "P3f.h"
#include "qkHook.h"
#include "simTrafficObjectId.h"

#include <cstdint>

class qgRenderContext;
class qmMatrix;
class simCitizenIdentity;
class simTrafficRoad;
class sgNode;
class simTrafficRoadSegment;
class srdMeshSegment;

// Filled by the subsystem named beside each entry at its start and emptied when it stops.
struct simTrafficHooks
{
    static constexpr const char* TABLE = "simTrafficHooks";

    // The sectors: whether a sphere lies in the current camera's view volume; while empty nothing is in view.
    qkHook<bool(const P3f& centre, float radius)> m_IsSphereInView{TABLE, "IsSphereInView", false};
    // The simulation maps: the value of a layer (0 land, 1 safety, 2 novelty, 3 education, 4 luxury, 5 health,
    // 6 procurement) at a ground point.
    qkHook<float(int32_t layer, float x, float y)> m_GetLayerValue{TABLE, "GetLayerValue", 0.0f};
    // The citizen selection and bookmarks: whether an identifier stands for the followed or a bookmarked
    // citizen (such objects are never culled nor dropped at a lane entry).
    qkHook<bool(TrafficObjectId id)> m_IsFollowed{TABLE, "IsFollowed", false};
    // The citizen selection: the followed citizen's path as road segments, at most max of them; the count.
    qkHook<int32_t(const simTrafficRoad** out, int32_t max)> m_GetFollowedPath{TABLE, "GetFollowedPath", 0};
    // The citizen selection and bookmarks: the identity of the followed or a bookmarked citizen that a pedestrian
    // stands for, null for any other; the pavement steers that pedestrian to the identity's activity door and
    // keeps its goal flag and lost time there.
    qkHook<simCitizenIdentity*(TrafficObjectId id)> m_GetFollowedIdentity{TABLE, "GetFollowedIdentity", nullptr};
    // The roads: the traffic record of a road mesh segment, null without one.
    qkHook<simTrafficRoadSegment*(srdMeshSegment* segment)> m_GetSegmentTraffic{TABLE, "GetSegmentTraffic", nullptr};
    // The sound module's traffic hooks: the tick's start, each processed segment, each registered car and
    // pedestrian. The traffic calls them only when they are filled.
    qkHook<void()> m_SoundTick{TABLE, "SoundTick"};
    qkHook<void(simTrafficRoadSegment* segment)> m_SoundSegment{TABLE, "SoundSegment"};
    qkHook<void(TrafficObjectId id, const qmMatrix& transform)> m_SoundCar{TABLE, "SoundCar"};
    qkHook<void(TrafficObjectId id, const qmMatrix& transform)> m_SoundPedestrian{TABLE, "SoundPedestrian"};
    // The meshes: loads a car mesh file with the load option (10, 5 or 2 by detail level); null when it fails.
    qkHook<const void*(const char* file, int32_t option)> m_LoadCarMesh{TABLE, "LoadCarMesh", nullptr};
    // The meshes: draws a mesh that LoadCarMesh gave, once, in the context, whose instance attribute (kind 6)
    // holds the transforms and values of every car drawn with it.
    qkHook<void(const void* mesh, qgRenderContext& context)> m_DrawCarMesh{TABLE, "DrawCarMesh"};
    // The graphics options: the detail level 0, 1 or 2.
    qkHook<int32_t()> m_GetDetailLevel{TABLE, "GetDetailLevel", 0};
    // The lights of the people's meshes: the environment's light for lit scene objects and the sectors' scene
    // light (the sun); null when there is none.
    qkHook<sgNode*()> m_GetObjectLight{TABLE, "GetObjectLight", nullptr};
    qkHook<sgNode*()> m_GetSceneLight{TABLE, "GetSceneLight", nullptr};
};

// The program's one table.
simTrafficHooks& simGetTrafficHooks();
