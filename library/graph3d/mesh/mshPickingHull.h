// mshPickingHull: a mesh's triangles kept ready for ray tests, for picking in the scene graph.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "qmTriangleEdges.h"

class qgTriMeshdata;
class qmRay;

// One record per whole triangle of the mesh data's index list: the first corner and the two edges from it.
// The ray tests accept hits on the whole line of the ray, in front of or behind its origin.
class mshPickingHull
{
public:
    // The triangles named by the indices, three at a time (an incomplete last triangle is ignored), at the
    // positions given; an index beyond the positions drops its triangle.
    mshPickingHull(const qkVector<P3f>& positions, const qgTriMeshdata& meshData);
    virtual ~mshPickingHull();

    // Whether the ray meets a triangle facing it (the first found).
    virtual bool HitTest(const qmRay& ray) const;
    // The hit point and the triangle's unnormalised normal E1 x E2: the first triangle hit in list order, or
    // with the nearest flag the nearest (the earlier of two at one distance); either facing with twoSided.
    virtual bool IntersectRay(P3f& hit, P3f& normal, const qmRay& ray, bool nearest, bool twoSided) const;

    uint32_t GetTriangleCount() const { return uint32_t(m_Triangles.size()); }
    const qmTriangleEdges& GetTriangle(uint32_t i) const { return m_Triangles[i]; }

private:
    qkVector<qmTriangleEdges> m_Triangles;
};
