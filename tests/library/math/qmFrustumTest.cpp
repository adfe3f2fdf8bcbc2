// Tests of the view volume: construction from matrices, planes, box culling, and the ray-triangle tests.
#include "qmFrustum.h"

#include "qmBox3f.h"
#include "qmMathTestSupport.h"
#include "qmOrientedBox.h"
#include "qmPlane.h"
#include "qmRay.h"
#include "qmTriangleEdges.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// A camera at (0, -50, 10) looking along +Y with Z up, 90 degrees wide, near 1 and far 100.
class qmPerspectiveFrustum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_View.LookAtRH(P3f(0, -50, 10), P3f(0, 0, 10), P3f(0, 0, 1));
        m_Projection.PerspectiveFovRH(float(M_PI / 2), 1.0f, 1.0f, 100.0f);
        m_Frustum.FromMatrices(m_View, m_Projection, false);
        m_Frustum.ComputePlanes();
    }

    qmMatrix m_View;
    qmMatrix m_Projection;
    qmFrustum m_Frustum;
};

TEST_F(qmPerspectiveFrustum, FromMatricesFindsEyeDirectionDistancesAndOutwardSides)
{
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Eye, P3f(0, -50, 10), 1e-4f));
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Direction, P3f(0, 1, 0), 1e-5f));
    EXPECT_NEAR(m_Frustum.m_Near, 1.0f, 1e-4f);
    EXPECT_NEAR(m_Frustum.m_Far, 100.0f, 1e-2f);
    const float h = float(M_SQRT1_2);
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Side[0], P3f(0, -h, h), 1e-4f));  // top
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Side[1], P3f(0, -h, -h), 1e-4f)); // bottom
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Side[2], P3f(-h, -h, 0), 1e-4f)); // left
    EXPECT_TRUE(qmVectorsNear(m_Frustum.m_Side[3], P3f(h, -h, 0), 1e-4f));  // right
    // A perspective fill leaves the width of a new frustum at 0.
    EXPECT_EQ(m_Frustum.m_Width, 0.0f);
}

TEST_F(qmPerspectiveFrustum, PlanesAndCullingAgreeWithProjectedPoints)
{
    const glm::mat4 clip = qmToGlm(m_Projection) * qmToGlm(m_View);
    qmTestRandom random;
    for (int i = 0; i < 500; ++i)
    {
        const P3f p(random.Uniform(-120, 120), random.Uniform(-60, 60), random.Uniform(-110, 130));
        const glm::vec4 c = clip * glm::vec4(qmToGlm(p), 1.0f);
        const bool insideByGlm = c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && c.z >= 0 && c.z <= c.w;
        bool insideByPlanes = true;
        for (const qmFrustumPlane& plane : m_Frustum.m_Planes)
            insideByPlanes = insideByPlanes && plane.m_Normal.Dot(p) - plane.m_Distance <= 0.0f;
        // Points close to a face may fall either way.
        const float margin = std::fmin(std::fmin(std::fabs(std::fabs(c.x) - c.w), std::fabs(std::fabs(c.y) - c.w)),
                                       std::fmin(std::fabs(c.z), std::fabs(c.z - c.w)));
        if (margin > 0.01f)
        {
            EXPECT_EQ(insideByPlanes, insideByGlm);
        }
        // A tiny box around a point is visible exactly when the point is inside.
        const qmBox3f box(p - P3f(0.001f, 0.001f, 0.001f), p + P3f(0.001f, 0.001f, 0.001f));
        if (margin > 0.01f)
        {
            EXPECT_EQ(m_Frustum.IsAxisBoxVisible(box), insideByGlm);
            EXPECT_EQ(qmIsBoxInFrustumPlanes(box, m_Frustum), insideByGlm);
        }
    }
}

TEST_F(qmPerspectiveFrustum, AViewMirroredThroughAPlaneKeepsItsSidesOutwards)
{
    // The view seen in water at z = 2: the view times the reflection through that plane.
    qmMatrix reflection;
    reflection.Reflect(qmPlane(0.0f, 0.0f, 1.0f, -2.0f));
    qmMatrix mirrored(false);
    mirrored.SetProduct(m_View, reflection);
    qmFrustum frustum;
    frustum.FromMatrices(mirrored, m_Projection, false);
    frustum.ComputePlanes();
    EXPECT_TRUE(qmVectorsNear(frustum.m_Eye, P3f(0, -50, -6), 1e-3f));
    const glm::mat4 clip = qmToGlm(m_Projection) * qmToGlm(mirrored);
    qmTestRandom random;
    uint32_t inside = 0;
    for (int i = 0; i < 500; ++i)
    {
        const P3f p(random.Uniform(-120, 120), random.Uniform(-60, 60), random.Uniform(-110, 130));
        const glm::vec4 c = clip * glm::vec4(qmToGlm(p), 1.0f);
        const bool insideByGlm = c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && c.z >= 0 && c.z <= c.w;
        const float margin = std::fmin(std::fmin(std::fabs(std::fabs(c.x) - c.w), std::fabs(std::fabs(c.y) - c.w)),
                                       std::fmin(std::fabs(c.z), std::fabs(c.z - c.w)));
        if (margin <= 0.01f)
            continue;
        inside += insideByGlm;
        const qmBox3f box(p - P3f(0.001f, 0.001f, 0.001f), p + P3f(0.001f, 0.001f, 0.001f));
        EXPECT_EQ(qmIsBoxInFrustumPlanes(box, frustum), insideByGlm);
    }
    EXPECT_GT(inside, 20u);
}

TEST_F(qmPerspectiveFrustum, BoxesStraddlingAFaceStayVisible)
{
    // Straddles the near face and the eye.
    const qmBox3f straddling(P3f(-1, -52, 9), P3f(1, -48, 11));
    EXPECT_TRUE(m_Frustum.IsAxisBoxVisible(straddling));
    EXPECT_TRUE(qmIsBoxInFrustumPlanes(straddling, m_Frustum));
    // Wholly behind the eye: outside the near face.
    const qmBox3f behind(P3f(-1, -60, 9), P3f(1, -55, 11));
    EXPECT_FALSE(m_Frustum.IsAxisBoxVisible(behind));
    EXPECT_FALSE(qmIsBoxInFrustumPlanes(behind, m_Frustum));
    // Wholly beyond the far face.
    const qmBox3f beyond(P3f(-1, 60, 9), P3f(1, 70, 11));
    EXPECT_FALSE(m_Frustum.IsAxisBoxVisible(beyond));
    // A long box that lies outside a different face at each end is kept (the test is conservative).
    const qmBox3f diagonal(P3f(-500, 10, 9), P3f(500, 11, 11));
    EXPECT_TRUE(m_Frustum.IsAxisBoxVisible(diagonal));
    // An oriented box placed into view by its matrix.
    qmMatrix place;
    place.SetTranslationMatrix(P3f(0, 100, 0));
    qmOrientedBox moved(behind, place);
    EXPECT_TRUE(m_Frustum.IsBoxVisible(moved));
}

TEST(qmFrustum, NewFrustumAndOrthographicFill)
{
    qmFrustum fresh;
    EXPECT_EQ(fresh.m_Width, 0.0f);
    EXPECT_EQ(fresh.m_Height, 0.0f);
    for (const qmFrustumPlane& plane : fresh.m_Planes)
    {
        EXPECT_EQ(plane.m_Normal, P3f(0, 0, 1));
        EXPECT_EQ(plane.m_Distance, 0.0f);
    }

    qmMatrix view;
    view.LookAtRH(P3f(0, 0, 100), P3f(0, 0, 0), P3f(0, 1, 0));
    const qmMatrix projection = qmFromGlm(glm::orthoRH_ZO(-20.0f, 20.0f, -10.0f, 10.0f, 1.0f, 200.0f));
    qmFrustum ortho;
    ortho.FromMatrices(view, projection, true);
    ortho.ComputePlanes();
    EXPECT_NEAR(ortho.m_Width, 40.0f, 1e-3f);
    EXPECT_NEAR(ortho.m_Height, 20.0f, 1e-3f);
    EXPECT_TRUE(qmVectorsNear(ortho.m_Direction, P3f(0, 0, -1), 1e-5f));
    // The corners lie the full width and height away from the eye, not half of them: the side planes of a
    // volume filled from matrices enclose twice the view, so boxes just outside the view are kept.
    EXPECT_TRUE(qmVectorsNear(ortho.m_CornerA, P3f(-40, 20, 100), 1e-3f));
    EXPECT_TRUE(qmVectorsNear(ortho.m_CornerB, P3f(40, -20, 100), 1e-3f));
    const qmBox3f inside(P3f(18, 8, 0), P3f(19, 9, 1));
    const qmBox3f justRight(P3f(21, 0, 0), P3f(22, 1, 1));
    const qmBox3f farRight(P3f(41, 0, 0), P3f(42, 1, 1));
    const qmBox3f farAbove(P3f(0, 21, 0), P3f(1, 22, 1));
    const qmBox3f behind(P3f(0, 0, 101), P3f(1, 1, 102));
    EXPECT_TRUE(ortho.IsAxisBoxVisible(inside));
    EXPECT_TRUE(ortho.IsAxisBoxVisible(justRight));
    EXPECT_FALSE(ortho.IsAxisBoxVisible(farRight));
    EXPECT_FALSE(ortho.IsAxisBoxVisible(farAbove));
    EXPECT_FALSE(ortho.IsAxisBoxVisible(behind));
}

TEST(qmRayTriangle, EdgeFormFacingAndBehind)
{
    const qmTriangleEdges facing(P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 1, 0));
    const qmTriangleEdges reversed(P3f(0, 0, 0), P3f(0, 1, 0), P3f(1, 0, 0));
    const qmRay down(P3f(0.25f, 0.25f, 5), P3f(0, 0, -1));
    const qmRay up(P3f(0.25f, 0.25f, 5), P3f(0, 0, 1)); // the triangle lies behind its origin
    EXPECT_TRUE(qmRayTriangleTest(down, facing));
    EXPECT_FALSE(qmRayTriangleTest(down, reversed));
    EXPECT_FALSE(qmRayTriangleTest(up, facing));
    EXPECT_TRUE(qmRayTriangleTest(up, reversed)); // behind the origin on the line still counts
    EXPECT_FALSE(qmRayTriangleTest(qmRay(P3f(0.75f, 0.75f, 5), P3f(0, 0, -1)), facing));

    P3f point;
    ASSERT_TRUE(qmRayTriangleHit(point, down, facing));
    EXPECT_TRUE(qmVectorsNear(point, P3f(0.25f, 0.25f, 0), 1e-6f));
    EXPECT_FALSE(qmRayTriangleHit(point, down, reversed));
    ASSERT_TRUE(qmRayTriangleHitTwoSided(point, down, reversed));
    EXPECT_TRUE(qmVectorsNear(point, P3f(0.25f, 0.25f, 0), 1e-6f));
    EXPECT_FALSE(qmRayTriangleHitTwoSided(point, qmRay(P3f(0.75f, 0.75f, 5), P3f(0, 0, -1)), reversed));
    // A ray in the triangle's plane: no determinant.
    EXPECT_FALSE(qmRayTriangleHitTwoSided(point, qmRay(P3f(-1, 0.2f, 0), P3f(1, 0, 0)), facing));
}

TEST(qmRayTriangle, ThreeVertexFormGivesPointAndNormalAhead)
{
    const P3f v0(0, 0, 0);
    const P3f v1(1, 0, 0);
    const P3f v2(0, 1, 0);
    P3f point;
    P3f normal;
    EXPECT_EQ(qmRayTriangleIntersect(point, v0, v1, v2, qmRay(P3f(0.25f, 0.25f, 5), P3f(0, 0, -1)), &normal), 1);
    EXPECT_TRUE(qmVectorsNear(point, P3f(0.25f, 0.25f, 0), 1e-5f));
    EXPECT_EQ(normal, P3f(0, 0, 1));
    EXPECT_EQ(qmRayTriangleIntersect(point, v0, v1, v2, qmRay(P3f(0.25f, 0.25f, 5), P3f(0, 0, -1)), nullptr), 1);
    // The plane behind the origin: 0.
    EXPECT_EQ(qmRayTriangleIntersect(point, v0, v1, v2, qmRay(P3f(0.25f, 0.25f, -5), P3f(0, 0, -1)), nullptr), 0);
    // Outside an edge: 0.
    EXPECT_EQ(qmRayTriangleIntersect(point, v0, v1, v2, qmRay(P3f(0.75f, 0.75f, 5), P3f(0, 0, -1)), nullptr), 0);
    // Seen from the other side the edges wind the other way: 0.
    EXPECT_EQ(qmRayTriangleIntersect(point, v0, v2, v1, qmRay(P3f(0.25f, 0.25f, 5), P3f(0, 0, -1)), nullptr), 0);
}

} // namespace
