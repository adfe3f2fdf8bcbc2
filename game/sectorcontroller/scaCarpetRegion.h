// scaCarpetRegion: one sweep of the carpet region builder and the boundary items its outline is made of.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

// What a ray of the sweep met: a road segment's edge, a carpet's edge, nothing, not yet anything, or the gap
// that a sub-region fills (then the edge is the sub-region's index).
enum E_SCA_RegionItem : int32_t
{
    E_SCA_RegionItem_Road = 0,
    E_SCA_RegionItem_Carpet = 1,
    E_SCA_RegionItem_Nothing = 2,
    E_SCA_RegionItem_Unset = 3,
    E_SCA_RegionItem_Gap = 4,
};

struct scaCarpetRegionItem
{
    int32_t m_Kind = E_SCA_RegionItem_Unset;
    int32_t m_Edge = 0;
    // The road segment or the carpet.
    const void* m_Object = nullptr;
    // Which way the ray crossed the edge.
    bool m_Side = false;

    bool IsSet() const { return m_Kind != E_SCA_RegionItem_Unset; }
    // Same kind, object and edge.
    bool SameBoundary(const scaCarpetRegionItem& o) const
    {
        return m_Kind == o.m_Kind && m_Object == o.m_Object && m_Edge == o.m_Edge;
    }
    // Same boundary crossed the same way.
    bool operator==(const scaCarpetRegionItem& o) const { return SameBoundary(o) && m_Side == o.m_Side; }
};

// One sweep of rays from a seed over an angle range: what the rays met in sweep order, and the outline made
// of it. The root covers a full turn; a sub-region looks behind a gap of its parent.
struct scaCarpetRegion
{
    P2f m_Seed;
    scaCarpetRegionItem m_StartItem;
    scaCarpetRegionItem m_FirstItem;
    float m_StartAngle = 0.0f;
    float m_EndAngle = 0.0f;
    scaCarpetRegionItem m_CurrentItem;
    scaCarpetRegionItem m_PreviousItem;
    float m_Angle = 0.0f;
    float m_PreviousAngle = 0.0f;
    P2f m_PreviousPoint;
    P2f m_CurrentPoint;
    P2f m_Corner;
    bool m_Closed = false;
    P2f m_GapEnds[2];
    float m_Height = 0.0f;
    // Square metres.
    float m_Area = 0.0f;
    int32_t m_Index = 0;
    int32_t m_ParentIndex = 0;
    int32_t m_Level = 0;
    qkVector<scaCarpetRegionItem> m_Items;
    qkVector<P2f> m_Polygon;
};
