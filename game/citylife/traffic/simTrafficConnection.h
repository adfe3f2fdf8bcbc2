// simTrafficConnection: one way across a road point from the exit of an arriving lane to the entry of a
// leaving lane.
#pragma once

#include "P3f.h"

#include <cstdint>

class simTrafficRoadSegment;

// The way is a cubic Hermite curve from the exit point P0 with tangent T0 to the entry point P1 with tangent
// T1 (tangents horizontal); its length is the horizontal distance from P0 to the middle point M of the two lane
// offsets at the point plus that from M to P1. The target lane is an index into the target segment's lanes;
// the entry position is where the car stands on it when it enters (signed as positions on that lane are).
struct simTrafficConnection
{
    P3f m_P0;
    P3f m_T0;
    int32_t m_TargetLane = 0;
    float m_EntryPosition = 0.0f;
    P3f m_P1;
    P3f m_T1;
    float m_Length = 0.0f;
    simTrafficRoadSegment* m_Target = nullptr;

    // Builds the way of this road (far point far, point q, the lateral offsets off1 and off2 of the arriving
    // and leaving lanes) onto the road of the target record, whose far point is far2; forward: the target
    // road leaves q from its start point; end: 1 when q is this road's end point, 0 its start point.
    void Build(const simTrafficRoadSegment& self, const P3f& far, const P3f& q, const P3f& far2, const P3f& off1,
               const P3f& off2, bool forward, simTrafficRoadSegment* target, int32_t end);
};
