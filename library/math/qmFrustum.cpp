// qmFrustum: the planes, the construction from matrices and the box culling of the view volume.
#include "qmFrustum.h"

#include "P4f.h"
#include "qmBox3f.h"
#include "qmMatrix.h"
#include "qmOrientedBox.h"

#include <cmath>

// Derives a view volume from camera matrices and tests boxes against it in two ways. FromMatrices
// carries the eight corners of clip space back to the world and takes the eye, the distances and
// the side normals from them. IsBoxVisible works on those values directly, whereas
// qmIsBoxInFrustumPlanes reads the stored planes, so ComputePlanes must run after each change of
// the volume and before that test.
void qmFrustum::ComputePlanes()
{
    for (int i = 0; i < 4; ++i)
    {
        m_Planes[i].m_Normal = m_Side[i];
        m_Planes[i].m_Distance = m_Side[i].Dot(m_Eye);
    }
    // With the eye at the origin, direction (0, 0, 1) and near 1, the plane is normal (0, 0, -1),
    // distance -1; a point at z 0.5 gives -0.5 + 1 = 0.5, which is outside.
    m_Planes[PLANE_NEAR].m_Normal = -m_Direction;
    m_Planes[PLANE_NEAR].m_Distance = (-m_Direction).Dot(m_Eye + m_Direction * m_Near);
    m_Planes[PLANE_FAR].m_Normal = m_Direction;
    m_Planes[PLANE_FAR].m_Distance = m_Direction.Dot(m_Eye + m_Direction * m_Far);
}

void qmFrustum::ComputeOrthoCorners()
{
    m_CornerA = m_Eye + m_Side[0] * m_Height + m_Side[2] * m_Width;
    m_CornerB = m_Eye + m_Side[1] * m_Height + m_Side[3] * m_Width;
}

void qmFrustum::FromMatrices(const qmMatrix& view, const qmMatrix& projection, bool orthographic)
{
    qmMatrix inverseView;
    inverseView.Inverse(view);
    m_Eye = inverseView.GetTranslation();
    qmMatrix inverseProjection;
    inverseProjection.Inverse(projection);

    P3f c[8];
    for (int i = 0; i < 8; ++i)
    {
        // Clip depth runs from 0 to 1, so corners 0 to 3 are the near face and 4 to 7 the far one.
        // Bit 0 picks right, bit 1 top: corner 6 is left, top, far.
        const P4f clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f, 1.0f);
        P4f p = qmTransformVector4(clip, inverseProjection);
        // The inverse projection can leave w other than 1, and the point must be divided by it
        // before the inverse view is applied.
        if (p.w != 0.0f)
        {
            p.x /= p.w;
            p.y /= p.w;
            p.z /= p.w;
        }
        c[i] = qmTransformPoint(P3f(p.x, p.y, p.z), inverseView);
    }

    const P3f nearCentre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    const P3f farCentre = (c[4] + c[5] + c[6] + c[7]) * 0.25f;
    m_Near = (nearCentre - m_Eye).Length();
    m_Far = (farCentre - m_Eye).Length();
    m_Direction = (farCentre - nearCentre).Normalized();

    // Top, bottom, left and right, in that order: each is the product of an edge along the depth
    // and an edge of the near face. IsBoxVisible relies on this order to choose the corner point.
    m_Side[0] = (c[3] - c[7]).Cross(c[3] - c[2]).Normalized();
    m_Side[1] = (c[0] - c[4]).Cross(c[0] - c[1]).Normalized();
    m_Side[2] = (c[2] - c[6]).Cross(c[2] - c[0]).Normalized();
    m_Side[3] = (c[1] - c[5]).Cross(c[1] - c[3]).Normalized();
    // The sides face outwards: a mirrored view (a reflection in the water) turns the corners' order, and with
    // it the products, inwards; they are turned back, each against a point inside the volume.
    const P3f inside = (nearCentre + farCentre) * 0.5f;
    // One corner lying on each side, in the order of m_Side.
    const P3f onSide[4] = {c[3], c[0], c[2], c[1]};
    for (int i = 0; i < 4; ++i)
        if ((inside - onSide[i]).Dot(m_Side[i]) > 0.0f)
            m_Side[i] = -m_Side[i];

    if (orthographic)
    {
        m_Width = (c[3] - c[2]).Length();
        m_Height = (c[0] - c[2]).Length();
        ComputeOrthoCorners();
    }
}

bool qmFrustum::IsBoxVisible(qmOrientedBox& box) const
{
    const P3f* corners = box.GetWorldCorners();
    // One bit per face: set while every corner so far lies outside that face.
    unsigned allOutside = 0x3F;
    // Stops early once no face is left that all the corners so far lie outside of.
    for (int i = 0; i < 8 && allOutside != 0; ++i)
    {
        const P3f& x = corners[i];
        const P3f r = x - m_Eye;
        const float along = r.Dot(m_Direction);
        unsigned outside = 0;
        if (along < m_Near)
            outside |= 1u << PLANE_NEAR;
        if (along > m_Far)
            outside |= 1u << PLANE_FAR;
        for (int side = 0; side < 4; ++side)
        {
            float value;
            // Perspective sides meet in the eye, so one offset serves all four. Parallel sides
            // share no such point, so top and left are measured from corner A, bottom and right
            // from corner B.
            if (m_Width <= 0.0f)
                value = r.Dot(m_Side[side]);
            else
                value = (x - ((side == 0 || side == 2) ? m_CornerA : m_CornerB)).Dot(m_Side[side]);
            if (value > 0.0f)
                outside |= 1u << side;
        }
        // A corner outside left and near gives 0x14, the next outside left only gives 0x04, and
        // 0x04 remains; one corner on the inner side of the left face then clears it.
        allOutside &= outside;
    }
    return allOutside == 0;
}

bool qmFrustum::IsAxisBoxVisible(const qmBox3f& box) const
{
    // Needs a name because IsBoxVisible takes a non-const reference, which a temporary cannot bind
    // to.
    qmOrientedBox placed(box, qmMatrix(true));
    return IsBoxVisible(placed);
}

bool qmIsBoxInFrustumPlanes(const qmBox3f& box, const qmFrustum& frustum)
{
    const P3f c = (box.m_Min + box.m_Max) * 0.5f;
    const P3f e = box.m_Max - c;
    for (const qmFrustumPlane& plane : frustum.m_Planes)
    {
        const P3f& n = plane.m_Normal;
        // The box's half extent along the normal plus the centre's depth behind the plane. With
        // normal (1, 0, 0), distance 5 and half extent 1, a centre at x 7 gives 1 - 2 = -1 and is
        // rejected; one at x 5.5 gives 0.5 and passes.
        const float s =
            e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z) + (plane.m_Distance - n.Dot(c));
        if (s < 0.0f)
            return false;
    }
    return true;
}
