// qmFrustum: the view volume used for culling (eye, direction, distances, side normals and planes).
#pragma once

#include "P3f.h"

class qmBox3f;
class qmMatrix;
class qmOrientedBox;

// One stored plane of the frustum: a point x lies outside when normal · x - distance > 0.
struct qmFrustumPlane
{
    P3f m_Normal = P3f(0.0f, 0.0f, 1.0f);
    float m_Distance = 0.0f;
};

// The view volume of a camera. A width above 0 marks an orthographic volume, whose side planes pass through
// the two corner points; otherwise the volume is a perspective one whose side planes pass through the eye.
// The side normals and the stored planes point out of the volume. A new frustum is all zero but for its
// planes, which start at the ground plane.
class qmFrustum
{
public:
    enum
    {
        PLANE_NEAR = 4,
        PLANE_FAR = 5,
        PLANE_COUNT = 6,
    };

    // Fills the six planes: the four sides through the eye, then the near and the far face.
    void ComputePlanes();
    // cornerA = eye + side1 · height + side3 · width; cornerB = eye + side2 · height + side4 · width.
    void ComputeOrthoCorners();
    // Eye, direction, near, far and the side normals from a view and a projection matrix; with the flag
    // also width, height and the corners. The stored planes are left for ComputePlanes.
    void FromMatrices(const qmMatrix& view, const qmMatrix& projection, bool orthographic);
    // False only when all eight world corners of the box lie outside one and the same face.
    bool IsBoxVisible(qmOrientedBox& box) const;
    bool IsAxisBoxVisible(const qmBox3f& box) const;

    P3f m_Eye;
    P3f m_Direction;
    float m_Near = 0.0f;
    float m_Far = 0.0f;
    P3f m_Side[4];
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    P3f m_CornerA;
    P3f m_CornerB;
    qmFrustumPlane m_Planes[PLANE_COUNT];
};

// False as soon as the box lies entirely on the outer side of one of the six stored planes.
bool qmIsBoxInFrustumPlanes(const qmBox3f& box, const qmFrustum& frustum);
