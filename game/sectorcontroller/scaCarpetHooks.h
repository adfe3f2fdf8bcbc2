// scaCarpetHooks: the calls the ground carpets make into the entities, the city, the saynetes and the input.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qgTextureDx;
class proPrototype;
class scaCarpetEntity;
class scaCarpetSurface;

// An entity carpet of the entity manager with the prototype of the entity that owns it.
struct scaEntityCarpetLink
{
    scaCarpetEntity* m_Carpet = nullptr;
    const proPrototype* m_Prototype = nullptr;
};

// The entities, the placement, the street furniture, the saynetes and the input-event module are
// built above the sectors; each fills its entries here when it starts and empties them when it stops. An
// empty entry is reported once and gives its default.
struct scaCarpetHooks
{
    static constexpr const char* TABLE = "scaCarpetHooks";

    // The entities: whether a pointer is a live entity (a saved reference may name anything), the kind test,
    // the prototype, the float value the placement reads, the back-pointer to a surface carpet, and every
    // entity carpet of the manager's entities with their prototypes.
    qkHook<bool(const void* object)> m_IsEntity{TABLE, "IsEntity", false};
    qkHook<bool(const entBase* entity, uint32_t kind)> m_IsEntityKind{TABLE, "IsEntityKind", false};
    qkHook<const proPrototype*(const entBase* entity)> m_GetEntityPrototype{TABLE, "GetEntityPrototype", nullptr};
    qkHook<float(const entBase* entity)> m_GetEntityValue{TABLE, "GetEntityValue", 0.0f};
    qkHook<void(entBase* entity, scaCarpetSurface* carpet)> m_SetSurfaceCarpet{TABLE, "SetSurfaceCarpet"};
    qkHook<void(qkVector<scaEntityCarpetLink>& out)> m_CollectEntityCarpets{TABLE, "CollectEntityCarpets"};
    // The entity manager's ground flattening: every terrain sample inside the polygon is lowered to at most
    // the height less 10 height-field units; centre and size give the carpet's bounding box.
    qkHook<void(const qkVector<P2f>& polygon, const P2f& centre, const P2f& size, float height)> m_FlattenGround{
        TABLE, "FlattenGround"};
    // The placement: mode 2 is the manual surface-carpet placement; the stop ends any placement mode.
    qkHook<void(int32_t mode)> m_StartPosing{TABLE, "StartPosing"};
    qkHook<void()> m_StopPosing{TABLE, "StopPosing"};
    // The street furniture's update request and the saynetes' refresh.
    qkHook<void()> m_RequestFurnitureUpdate{TABLE, "RequestFurnitureUpdate"};
    qkHook<void()> m_RefreshSaynetes{TABLE, "RefreshSaynetes"};
    // The roads, for the region builder: the road segments whose bounding rectangle meets the rectangle, a
    // segment's bounds (minx, miny, maxx, maxy), its edge k (0 to 3) oriented by the flag, the crossing of the
    // segment ab of a ray from origin along direction with one of its edges (the crossing point, the edge,
    // and as the carpets' crossing whether the edge's end lies off the left of the ray), and its surface
    // height at a point (false: the terrain's counts).
    qkHook<void(float minX, float minY, float maxX, float maxY, qkVector<const void*>& out)> m_GetRoadSegmentsInRect{
        TABLE, "GetRoadSegmentsInRect"};
    qkHook<void(const void* segment, float* bounds)> m_GetRoadSegmentBounds{TABLE, "GetRoadSegmentBounds"};
    qkHook<void(const void* segment, int32_t edge, P2f* ends, bool reversed)> m_GetRoadSegmentEdge{
        TABLE, "GetRoadSegmentEdge"};
    qkHook<bool(const void* segment, const P2f& origin, const P2f& direction, const P2f& a, const P2f& b, P2f& crossing,
                int32_t& edge, bool& side)>
        m_CrossRoadSegment{TABLE, "CrossRoadSegment", false};
    qkHook<bool(const void* segment, const P2f& point, float& height)> m_GetRoadHeightAt{TABLE, "GetRoadHeightAt",
                                                                                         false};
    // The placement: one object of the prototype placed at the point with the automatic carpet attached to
    // it, made at once inside the simulation step on every machine; and the graphics options' request to
    // redraw the shadows.
    qkHook<void(const proPrototype* prototype, const P3f& position, scaCarpetSurface* carpet)> m_PlaceCarpetObject{
        TABLE, "PlaceCarpetObject"};
    qkHook<void()> m_InvalidateShadows{TABLE, "InvalidateShadows"};
    // A segment's outline on the ground (its corners and its end nodes), at most ten points; the count.
    qkHook<int32_t(const void* segment, P2f* outline)> m_GetRoadSegmentOutline{TABLE, "GetRoadSegmentOutline", 0};
    // The street furniture's light map (null: none; its owner keeps it), and the terrain shader module's visibility of
    // a patch of 64 x 64 terrain cells this frame (every patch without a terrain shader).
    qkHook<qgTextureDx*()> m_GetFurnitureLightMap{TABLE, "GetFurnitureLightMap", nullptr};
    qkHook<bool(int32_t column, int32_t row)> m_IsTerrainPatchVisible{TABLE, "IsTerrainPatchVisible", true};
};

// The program's one table.
scaCarpetHooks& scaGetCarpetHooks();
