// Tests of the sectors' sphere test against perspective and orthographic view volumes.
#include "secFrustumTest.h"
#include "qmFrustum.h"
#include "qmMatrix.h"

#include <gtest/gtest.h>

namespace {

// A camera at (0, -10, 0) looking at the origin with Z up: 90 degrees across, square, near 1, far 100.
qmFrustum Perspective()
{
    qmMatrix view;
    view.LookAtRH(P3f(0, -10, 0), P3f(0, 0, 0), P3f(0, 0, 1));
    qmMatrix projection;
    projection.PerspectiveFovRH(1.5707964f, 1.0f, 1.0f, 100.0f);
    qmFrustum frustum;
    frustum.FromMatrices(view, projection, false);
    return frustum;
}

struct Case
{
    P3f m_Centre;
    float m_Radius;
    bool m_Inside;
    const char* m_What;
};

TEST(secFrustumTest, SpheresAgainstAPerspectiveVolume)
{
    const qmFrustum frustum = Perspective();
    const Case cases[] = {
        {P3f(0, 0, 0), 0.5f, true, "in front, on the axis"},
        {P3f(0, -20, 0), 0.5f, false, "behind the camera"},
        {P3f(0, -9.6f, 0), 0.5f, false, "between the eye and the near face"},
        {P3f(0, -9.2f, 0), 0.5f, true, "reaching over the near face"},
        {P3f(0, 95, 0), 0.5f, false, "beyond the far face"},
        {P3f(0, 89.8f, 0), 0.5f, true, "reaching over the far face"},
        {P3f(15, 0, 0), 0.5f, false, "outside the right side"},
        {P3f(-15, 0, 0), 0.5f, false, "outside the left side"},
        {P3f(0, 0, 15), 0.5f, false, "above the top"},
        {P3f(10.2f, 0, 0), 0.5f, true, "straddling the right side"},
        {P3f(15, 0, 0), 5.0f, true, "a large sphere reaching in"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSphereInFrustum(frustum, c.m_Centre, c.m_Radius), c.m_Inside) << c.m_What;
}

TEST(secFrustumTest, OrthographicSidesPassThroughTheCorners)
{
    // A camera looking down +Y from the origin with a view 20 wide and 10 high.
    qmFrustum frustum;
    frustum.m_Eye = P3f(0, 0, 0);
    frustum.m_Direction = P3f(0, 1, 0);
    frustum.m_Near = 1.0f;
    frustum.m_Far = 50.0f;
    frustum.m_Side[0] = P3f(0, 0, 1);  // up
    frustum.m_Side[1] = P3f(0, 0, -1); // down
    frustum.m_Side[2] = P3f(1, 0, 0);  // right
    frustum.m_Side[3] = P3f(-1, 0, 0); // left
    frustum.m_Width = 10.0f;
    frustum.m_Height = 5.0f;
    frustum.ComputeOrthoCorners();
    const Case cases[] = {
        {P3f(0, 10, 0), 0.5f, true, "on the axis"},
        {P3f(9, 10, 4), 0.5f, true, "near the upper right corner"},
        {P3f(11, 10, 0), 0.5f, false, "right of the right side"},
        {P3f(-11, 10, 0), 0.5f, false, "left of the left side"},
        {P3f(0, 10, 6), 0.5f, false, "above the top"},
        {P3f(0, 10, -6), 0.5f, false, "below the bottom"},
        {P3f(10.3f, 10, 0), 0.5f, true, "straddling the right side"},
        {P3f(0, -1, 0), 0.5f, false, "behind the eye"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSphereInFrustum(frustum, c.m_Centre, c.m_Radius), c.m_Inside) << c.m_What;
}

} // namespace

// The limits along the view direction, set by hand so that the distances are exact: a sphere that touches
// a face counts as inside.
TEST(secFrustumTest, SpheresTouchingTheNearAndFarLimits)
{
    qmFrustum frustum;
    frustum.m_Eye = P3f(0, 0, 0);
    frustum.m_Direction = P3f(0, 1, 0);
    frustum.m_Near = 10.0f;
    frustum.m_Far = 100.0f;
    // Side normals that no sphere of these cases crosses.
    frustum.m_Side[0] = P3f(0, -1, 0);
    frustum.m_Side[1] = P3f(0, -1, 0);
    frustum.m_Side[2] = P3f(0, -1, 0);
    frustum.m_Side[3] = P3f(0, -1, 0);
    const Case cases[] = {
        {P3f(0, 8, 0), 2.0f, true, "at near - r"},
        {P3f(0, 7.5f, 0), 2.0f, false, "before near - r"},
        {P3f(0, 102, 0), 2.0f, true, "at far + r"},
        {P3f(0, 102.5f, 0), 2.0f, false, "beyond far + r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSphereInFrustum(frustum, c.m_Centre, c.m_Radius), c.m_Inside) << c.m_What;
}
