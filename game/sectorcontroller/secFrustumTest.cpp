// secFrustumTest: a sphere against the near, far and side faces of a view volume.
#include "secFrustumTest.h"

#include "qmFrustum.h"
#include "qmMatrix.h"

bool IsSphereInFrustum(const qmFrustum& frustum, const P3f& centre, float radius)
{
    const P3f r = centre - frustum.m_Eye;
    const float along = r.Dot(frustum.m_Direction);
    if (along + radius < frustum.m_Near || along - radius > frustum.m_Far)
        return false;
    const bool orthographic = frustum.m_Width > 0.0f;
    for (int side = 0; side < 4; ++side)
    {
        // Sides 1 and 3 of an orthographic volume pass through corner A, sides 2 and 4 through corner B.
        const P3f origin = !orthographic ? frustum.m_Eye : (side % 2 == 0 ? frustum.m_CornerA : frustum.m_CornerB);
        if ((centre - origin).Dot(frustum.m_Side[side]) > radius)
            return false;
    }
    return true;
}

void secMakeViewVolume(qmFrustum& out, const qmMatrix& view, const qmMatrix& projection)
{
    const bool orthographic = projection.At(3, 3) == 1.0f;
    out.FromMatrices(view, projection, orthographic);
    out.ComputePlanes();
    if (!orthographic)
        return;
    for (int side = 0; side < 4; ++side)
        out.m_Planes[side].m_Distance = out.m_Side[side].Dot(side % 2 == 0 ? out.m_CornerA : out.m_CornerB);
}
