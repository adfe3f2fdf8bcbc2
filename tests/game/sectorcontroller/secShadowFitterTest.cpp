// Tests of the sun's shadow fitting: the shadow distance by the camera's slope, the view volume's far corners
// pulled in over the terrain, and the light placed over the centre of the view.
#include "secShadowFitter.h"

#include "lgtLightMdl.h"
#include "qgCamera.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

struct DistanceCase
{
    const char* m_What;
    P3f m_Eye;
    P3f m_Target;
    float m_Reference;
    float m_Expected;
};

qgCamera MakeCamera(const P3f& eye, const P3f& target, float farZ)
{
    qgCamera camera;
    camera.m_Eye = eye;
    camera.m_Target = target;
    camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    camera.m_Fov = 1.0f;
    camera.m_Aspect = 1.0f;
    camera.m_Near = 10.0f;
    camera.m_Far = farZ;
    camera.UpdateMatrices();
    return camera;
}

secShadowFitter::Ground FlatGround(float side, float height)
{
    secShadowFitter::Ground ground;
    ground.m_Width = side;
    ground.m_Depth = side;
    ground.m_Height = [height](float, float) { return height; };
    return ground;
}

} // namespace

TEST(secShadowFitterTest, TheShadowDistanceFollowsTheHeightAndTheSlopeOfTheView)
{
    const DistanceCase cases[] = {
        // Straight down: min(5 x max(h, 10000), height above the reference) x 1.25.
        {"down, low", P3f(0, 0, 8000), P3f(0, 0, 0), 0.0f, 8000.0f * 1.25f},
        {"down, high", P3f(0, 0, 100000), P3f(0, 0, 0), 0.0f, 100000.0f * 1.25f},
        {"down, close to the target", P3f(0, 0, 300000), P3f(0, 0, 296000), 0.0f, 5.0f * 10000.0f * 1.25f},
        {"down, reference", P3f(0, 0, 20000), P3f(0, 0, 0), 5000.0f, 15000.0f * 1.25f},
        // At the horizon the divisor is clamped at 0.25.
        {"horizon", P3f(0, 0, 8000), P3f(1000, 0, 8000), 0.0f, 8000.0f / 0.25f * 1.25f},
        {"upwards", P3f(0, 0, 8000), P3f(1000, 0, 9000), 0.0f, 8000.0f / 0.25f * 1.25f},
        // No terrain to measure from, and a camera under the reference height: no shadows.
        {"no reference", P3f(0, 0, 8000), P3f(0, 0, 0), FLT_MAX, 0.0f},
        {"under the reference", P3f(0, 0, 3000), P3f(0, 0, 0), 3750.0f, 0.0f},
    };
    for (const DistanceCase& c : cases)
        EXPECT_FLOAT_EQ(secShadowDistance(c.m_Eye, c.m_Target, c.m_Reference, 1.25f), c.m_Expected) << c.m_What;
}

TEST(secShadowFitterTest, TheCornersOfTheViewVolumeComeBackThroughTheInverseMatrices)
{
    const qgCamera camera = MakeCamera(P3f(0, 0, 100), P3f(100, 0, 100), 1000.0f);
    P3f corners[8];
    secViewVolumeCorners(camera.m_View, camera.m_Projection, corners);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i].x, 10.0f, 0.01f) << i;
        EXPECT_NEAR(corners[i + 4].x, 1000.0f, 0.5f) << i;
    }
    // Near corners in the clip box's order: x -1 then 1 (the view's right points to -y here).
    EXPECT_LT(corners[0].z, 100.0f);
    EXPECT_GT(corners[2].z, 100.0f);
}

TEST(secShadowFitterTest, FarCornersStopWhereTheViewLeavesTheWidenedTerrainOrMeetsTheGround)
{
    // Looking along x from the middle of a 10000 map, the far plane 200000 away: the walk stops before the
    // terrain's edge plus 20000.
    secShadowFitter fitter(FlatGround(10000.0f, -1.0e6f));
    lgtLightMdl light;
    const qgCamera camera = MakeCamera(P3f(5000, 5000, 1000), P3f(6000, 5000, 1000), 200000.0f);
    fitter.Fit(light, camera, P3f(0, 0, -1), 1000.0f);
    for (uint32_t i = 4; i < 8; ++i)
    {
        EXPECT_LT(fitter.GetCorner(i).x, 30000.0f) << i;
        EXPECT_GT(fitter.GetCorner(i).x, 30000.0f - 2.0f * secShadowFitter::STEP) << i;
    }
    // A camera looking down at the ground stops where the ground is met.
    secShadowFitter ground(FlatGround(10000.0f, 0.0f));
    const qgCamera down = MakeCamera(P3f(5000, 5000, 3000), P3f(5000, 5010, 0), 200000.0f);
    ground.Fit(light, down, P3f(0, 0, -1), 1000.0f);
    for (uint32_t i = 4; i < 8; ++i)
        EXPECT_GE(ground.GetCorner(i).z, 0.0f) << i;
    // A far corner inside the terrain and above it stays as it is.
    secShadowFitter inside(FlatGround(100000.0f, -1.0e6f));
    const qgCamera near = MakeCamera(P3f(5000, 5000, 1000), P3f(6000, 5000, 1000), 2000.0f);
    inside.Fit(light, near, P3f(0, 0, -1), 1000.0f);
    P3f corners[8];
    secViewVolumeCorners(near.m_View, near.m_Projection, corners);
    EXPECT_NEAR(inside.GetCorner(4).x, corners[4].x, 0.01f);
}

TEST(secShadowFitterTest, TheLightLooksAtTheCentreFromAtLeastFortyThousandAway)
{
    secShadowFitter fitter(FlatGround(10000.0f, 0.0f));
    lgtLightMdl light;
    const qgCamera camera = MakeCamera(P3f(0, 0, 5000), P3f(1000, 0, 5000), 50000.0f);
    const P3f sun = P3f(1, 0, -1).Normalized();
    // A small distance: the light still stands 40000 from the centre.
    fitter.Fit(light, camera, sun, 1000.0f);
    const float r = 1000.0f * 1.0f * 0.5f * 1.25f;
    EXPECT_NEAR(fitter.GetCentre().x, r, 0.01f);
    const P3f position(light.GetWorldPosition()[0], light.GetWorldPosition()[1], light.GetWorldPosition()[2]);
    EXPECT_NEAR((position - fitter.GetCentre()).Length(), 40000.0f, 0.1f);
    EXPECT_NEAR(light.GetShadowTarget().x, r, 0.01f);
    EXPECT_FLOAT_EQ(light.GetProjectionSize(), r * 1.5f);
    EXPECT_FLOAT_EQ(light.GetNearDistance(), 100.0f);
    // 1.1 x 2000 is raised to 2500, past the light's step back to 40000 (38000 more than twice the distance):
    // the volume reaches past the centre, which a far distance of 2500 from a light 40000 away never did.
    EXPECT_FLOAT_EQ(light.GetFarDistance(), 2500.0f + 38000.0f);
    EXPECT_GT(light.GetFarDistance(), (position - fitter.GetCentre()).Length());
    // A large distance: twice the distance away, the far distance 1.1 x twice the distance.
    fitter.Fit(light, camera, sun, 30000.0f);
    const P3f far(light.GetWorldPosition()[0], light.GetWorldPosition()[1], light.GetWorldPosition()[2]);
    EXPECT_NEAR((far - fitter.GetCentre()).Length(), 60000.0f, 0.5f);
    EXPECT_NEAR(light.GetFarDistance(), 66000.0f, 0.5f);
    EXPECT_TRUE(light.IsChanged());
}

TEST(secShadowFitterTest, TheLightsCameraAndTextureMatrixMapTheTargetToTheMapsMiddle)
{
    lgtLightMdl light;
    light.SetPosition(0.0f, 0.0f, 40000.0f);
    light.SetShadowTarget(P3f(0.0f, 0.0f, 0.0f));
    light.SetProjectionSize(2000.0f);
    light.SetNearFar(100.0f, 80000.0f);
    qgCamera camera;
    camera.SetFromLight(light);
    EXPECT_TRUE(camera.m_Ortho);
    qmMatrix texture;
    light.ComputeShadowTextureMatrix(camera.m_View, 2000.0f, texture);
    const P3f middle = qmTransformPoint(P3f(0, 0, 0), texture);
    EXPECT_NEAR(middle.x, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.5f, 1e-5f);
    // A point half the square off along x lands on the map's edge.
    const P3f edge = qmTransformPoint(P3f(1000, 0, 0), texture);
    EXPECT_NEAR(std::fabs(edge.x - 0.5f) + std::fabs(edge.y - 0.5f), 0.5f, 1e-4f);
}
