// lgtTSMProjection: the trapezoidal shadow-map transform that gives the area near the viewer more texels.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qmFrustum;

// Computes, once a frame, the matrix that follows a light's view and projection and maps the trapezoid
// enclosing the view frustum's image in light space onto the whole shadow map. The object is reused from
// frame to frame; its vectors keep their room. Where the trapezoid cannot be built (parallel lines, no side
// line, a zero denominator, a result that is not finite) the matrix is the identity for that frame.
class lgtTSMProjection
{
public:
    // A segment of the light-space hull: x0, y0, x1, y1.
    struct Segment
    {
        P2f m_From;
        P2f m_To;
    };

    lgtTSMProjection();
    virtual ~lgtTSMProjection();

    // out := the trapezoid matrix of the frustum, with its far distance replaced, seen through light view ×
    // light projection; true when the trapezoid was built, false when out is the identity.
    bool Compute(qmMatrix& out, const qmFrustum& frustum, float farDistance, const qmMatrix& lightView,
                 const qmMatrix& lightProjection);

    // The hull of the last computation: its edges (each listed once) and its distinct points.
    const qkVector<Segment>& GetHullEdges() const { return m_HullEdges; }
    const qkVector<P2f>& GetHullPoints() const { return m_HullPoints; }
    // The eight frustum corners, then the near- and far-plane centres, in light space.
    const P2f* GetPoints() const { return m_Points; }

    // The 2-D routines.
    // Whether every point but those equal to a or b lies on one side of the line (a, b); a point on the
    // line counts on the non-positive side.
    static bool IsSupportingLine(const P2f& a, const P2f& b, const P2f* points, uint32_t count);
    // The crossing of the lines (p0, p1) and (p2, p3); false, leaving out as it was, when they are parallel
    // (the determinant of their directions below 0.0001 in absolute value).
    static bool Intersect(const P2f& p0, const P2f& p1, const P2f& p2, const P2f& p3, P2f& out);
    // The foot of p on the line (a, b), and the distance from p to it.
    static P2f Foot(const P2f& p, const P2f& a, const P2f& b);
    static float DistanceToLine(const P2f& p, const P2f& a, const P2f& b);
    // p transformed by m, x and y divided by w unless w is 0.
    static P2f Project(const P3f& p, const qmMatrix& m);

    static constexpr float ProjectionDistanceFactor = 4.0f;
    static constexpr float TopEdgeScale = 1.0f;

private:
    bool Build(qmMatrix& out, const qmFrustum& frustum, float farDistance, const qmMatrix& lightMatrix);
    void BuildHull();
    void FindTopAndBase();

    qkVector<Segment> m_HullEdges;
    qkVector<P2f> m_HullPoints;
    P2f m_Points[10];
    P2f m_CentreDirection;
    P2f m_Focus;
    P2f m_ProjectionCentre;
    // Each a foot on the centre line and a point one unit along the line.
    Segment m_TopLine;
    Segment m_BaseLine;
    Segment m_Side1;
    Segment m_Side2;
};
