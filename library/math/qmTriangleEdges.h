// qmTriangleEdges: a triangle as its first vertex and its two edges from that vertex.
#pragma once

#include "P3f.h"

// The form in which precomputed mesh triangles are handed to the ray tests: the first vertex, the second
// vertex minus the first and the third vertex minus the first.
class qmTriangleEdges
{
public:
    qmTriangleEdges() = default;
    qmTriangleEdges(const P3f& v0, const P3f& v1, const P3f& v2) : m_Vertex(v0), m_Edge1(v1 - v0), m_Edge2(v2 - v0) {}

    P3f m_Vertex;
    P3f m_Edge1;
    P3f m_Edge2;
};
