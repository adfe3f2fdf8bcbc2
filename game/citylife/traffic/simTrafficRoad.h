// simTrafficRoad: what the street traffic reads of a road segment and of a road point.
#pragma once

#include "P3f.h"

#include <cstdint>

class simTrafficRoadPoint;
class simTrafficRoadSegment;

// The road segment as the traffic sees it. The roads are built above the simulation, which cannot reach their
// classes: the road segment implements this view of itself, and the traffic keeps nothing of the road but a
// pointer to it. Positions are world units, x and y horizontal, z up.
class simTrafficRoad
{
public:
    virtual ~simTrafficRoad() = default;

    virtual simTrafficRoadPoint* GetStartPoint() const = 0;
    virtual simTrafficRoadPoint* GetEndPoint() const = 0;
    // The type word: h = type mod 3 + 1 lanes a direction; type 2 has no pavements, type 3 a central reserve.
    virtual int32_t GetType() const = 0;
    virtual float GetLength() const = 0;
    // The distance from the start point where the start crossroad's area ends, and where the end one begins.
    virtual float GetFreeStart() const = 0;
    virtual float GetFreeEnd() const = 0;
    // The citizens whose routes use the segment, in all and of one culture (0 .. 5).
    virtual uint32_t GetUsers() const = 0;
    virtual uint32_t GetCultureUsers(int32_t culture) const = 0;
    virtual float GetTrafficWeight() const = 0;
    // The two traffic-generator flags (0: category 10, 1: category 11).
    virtual bool GetGeneratorFlag(int32_t index) const = 0;
    // The road's speed (world units a second) of a road type under a density.
    virtual float GetSpeed(int32_t type, float density) const = 0;
    // The surface height at a distance from the start point, and the surface normal there.
    virtual float GetHeightAtDistance(float distance, P3f& normal) const = 0;
    // The buildings linked to the segment: their positions and their citizens of a culture.
    virtual int32_t GetLinkedBuildingCount() const = 0;
    virtual P3f GetLinkedBuildingPosition(int32_t index) const = 0;
    virtual uint32_t GetLinkedBuildingCitizens(int32_t index, int32_t culture) const = 0;
    // The road's span list, in order along it: span i's start and end distances from the start point and its
    // kind (kind 1 interrupts the pavements). None unless the road has spans.
    virtual int32_t GetSpanCount() const { return 0; }
    virtual void GetSpan(int32_t index, float& start, float& end, int32_t& kind) const
    {
        (void)index;
        start = end = 0.0f;
        kind = 0;
    }
    // The street furniture of the road: an item's world position, its side index (0 or 1) and its furniture
    // object's two extents, along the road and across it. None unless the road has furniture.
    virtual int32_t GetFurnitureCount() const { return 0; }
    virtual void GetFurniture(int32_t index, P3f& position, int32_t& side, float& along, float& across) const
    {
        (void)index;
        position = P3f();
        side = 0;
        along = across = 0.0f;
    }

    // The traffic record of the segment, set by its Init and cleared by its Detach.
    simTrafficRoadSegment* m_pTraffic = nullptr;
};

// A road point: its position and the road segments that meet there, in the point's order.
class simTrafficRoadPoint
{
public:
    virtual ~simTrafficRoadPoint() = default;

    virtual const P3f& GetPosition() const = 0;
    virtual int32_t GetSegmentCount() const = 0;
    virtual simTrafficRoad* GetSegment(int32_t index) const = 0;

    // Whether the point joins at least three segments.
    bool IsCrossroad() const { return GetSegmentCount() >= 3; }
};
