// entOrientedRect: a 2-D rectangle given by a corner, two unit axes, a width and a height.
#pragma once

#include "P2f.h"

class srdMeshSegment;

// A rectangle of the ground plane: the corner, the unit axes along its width and its height, and the two
// sizes. The overlap tests of placement and of the road renderer use it; touching rectangles overlap.
class entOrientedRect
{
public:
    // The rectangle around the chord from a to b, not extended along it, reaching halfWidth to each side.
    void SetAlongChord(const P2f& a, const P2f& b, float halfWidth);
    // The axis-aligned rectangle of the given sizes centred on a point.
    void SetCentred(const P2f& centre, float width, float height);
    // Whether the two rectangles share a point (separating axes).
    bool Overlaps(const entOrientedRect& other) const;
    // The corner k (0 the corner, then around by the width axis, both axes, the height axis).
    P2f GetCorner(int k) const;
    // Whether the point lies inside or on the rectangle.
    bool Contains(const P2f& point) const;
    // Lowers every height sample inside the rectangle to at most the segment's flat height at the sample's
    // chord projection (landing = the terrain cell size) + offset; never raises. The terrain is told the
    // changed sample rectangle once; true when a sample changed.
    bool LowerTerrain(const srdMeshSegment& segment, float offset) const;

    P2f m_Corner;
    P2f m_AxisX{1.0f, 0.0f};
    P2f m_AxisY{0.0f, 1.0f};
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};
