// scaCarpetRegionBuilder: the free piece of ground around a point, bounded by the nearest roads and carpets.
#pragma once

#include "scaCarpetRegion.h"

class scaCarpet;

// Sweeps rays around a seed and records the road edges and carpet edges they meet; consecutive boundaries that
// touch make one closed outline, and a gap between two that do not is looked behind by a sub-region, which the
// multi-level mode merges into the outline while the area and the shape allow. The result is the current
// region: its polygon, height and area.
class scaCarpetRegionBuilder
{
public:
    // The sweep's angle step (9 degrees: 40 rays a turn) and the reach of the rays.
    static constexpr float ANGLE_STEP = 6.28318530718f * 0.025f;
    static constexpr float REACH = 15000.0f;
    // The most sub-regions one TryGrow traces; beyond it the attempt fails.
    static constexpr int32_t MAX_REGIONS = 1024;

    // Builds the region around the seed into the current region; whether it is a valid carpet outline.
    bool TryGrow(const P2f& seed, float minArea, float maxArea, bool single);
    // Empties the region list, the current polygon, height and area.
    void Reset();
    // The nearest boundary along the ray from the roads and carpets gathered by TryGrow.
    void CastRay(const P2f& origin, const P2f& direction, scaCarpetRegionItem& item, P2f& hit) const;
    // The same against the caller's lists and square half-size; roads are road segments of the road hooks.
    static void CastRayInLists(const qkVector<const void*>& roads, const qkVector<scaCarpet*>& carpets, float halfSize,
                               const P2f& origin, const P2f& direction, scaCarpetRegionItem& item, P2f& hit);
    // The item's edge oriented by its side; a gap gives the gap ends of the region it names. False for an item
    // that has no edge.
    bool GetItemSegment(const scaCarpetRegionItem& item, P2f out[2]) const;
    // The height of the boundary at the point: a road's surface, a carpet's height, else the terrain's.
    float GetBoundaryHeight(const scaCarpetRegionItem& item, const P2f& point) const;
    // Appends the item unless it equals the last one.
    static void AddItem(scaCarpetRegion& region, const scaCarpetRegionItem& item);
    // Appends the point unless it lies within 1 unit in x and y of the last point or of the first one.
    static bool AddPoint(scaCarpetRegion& region, const P2f& point);
    // The outline of the region's items; final projects the ends of the gaps onto their neighbouring edges.
    bool BuildPolygon(scaCarpetRegion& region, bool final);

    // Lowers the number of sub-regions a TryGrow may trace (at most MAX_REGIONS), so that tests reach the limit
    // with a small map.
    void SetRegionLimitForTests(int32_t limit) { m_RegionLimit = limit < MAX_REGIONS ? limit : MAX_REGIONS; }
    int32_t GetRegionLimit() const { return m_RegionLimit; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    const scaCarpetRegion& GetCurrentRegion() const { return m_Current; }
    const qkVector<scaCarpetRegion>& GetRegions() const { return m_Regions; }

private:
    // The ray test with the segments' bounds given (four floats each), or asked of the roads when null.
    static void CastRayWithBounds(const qkVector<const void*>& roads, const float* roadBounds,
                                  const qkVector<scaCarpet*>& carpets, float halfSize, const P2f& origin,
                                  const P2f& direction, scaCarpetRegionItem& item, P2f& hit);
    void Trace(int32_t index, bool single);
    // Refines the corner of the gap between the region's previous item and the new one; the two boundary
    // points bound the gap.
    void RefineCorner(scaCarpetRegion& region, const scaCarpetRegionItem& next, P2f ends[2]);
    bool Touching(const scaCarpetRegionItem& a, const scaCarpetRegionItem& b) const;
    bool Adjacent(const scaCarpetRegionItem& a, const scaCarpetRegionItem& b) const;
    void CloseWithDescendants(int32_t index);
    bool HasLongGap(const scaCarpetRegion& region) const;
    bool Merge(int32_t gapPosition, const scaCarpetRegion& sub);
    bool BuildRegion(int32_t index, bool final);

    bool m_Active = false;
    qkVector<scaCarpetRegion> m_Regions;
    scaCarpetRegion m_Current;
    scaCarpetRegion m_Trial;
    bool m_Overflow = false;
    int32_t m_RegionLimit = MAX_REGIONS;
};
