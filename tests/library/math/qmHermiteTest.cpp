// Tests of the Hermite curves: their ends and tangents, and agreement with the same curve in Bézier form.
#include "qmHermite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The cubic Bézier curve with the control points that describe the same Hermite curve: p0, p0 + t0/3,
// p1 − t1/3, p1, evaluated by de Casteljau's construction, an independent way to the same points.
P3f Bezier(const P3f& p0, const P3f& t0, const P3f& p1, const P3f& t1, float s)
{
    const P3f c0 = p0;
    const P3f c1 = p0 + t0 * (1.0f / 3.0f);
    const P3f c2 = p1 - t1 * (1.0f / 3.0f);
    const P3f c3 = p1;
    auto lerp = [s](const P3f& a, const P3f& b) { return a + (b - a) * s; };
    const P3f d0 = lerp(c0, c1);
    const P3f d1 = lerp(c1, c2);
    const P3f d2 = lerp(c2, c3);
    return lerp(lerp(d0, d1), lerp(d1, d2));
}

struct HermiteCase
{
    P3f p0;
    P3f t0;
    P3f p1;
    P3f t1;
};

const HermiteCase s_Cases[] = {
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},                  // a straight line at constant speed
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                  // a point
    {{-300, 600, 5}, {1640, 0, 0}, {600, -300, 0}, {0, -1640, 2}}, // a kerb's quarter turn
    {{10, 20, 30}, {-50, 40, 7}, {-5, 3, 100}, {8, -90, -20}},
};

TEST(qmHermite, CurvesStartAndEndAtTheirPointsAndMatchTheBezierForm)
{
    for (const HermiteCase& c : s_Cases)
    {
        SCOPED_TRACE(testing::Message() << "from (" << c.p0.x << ", " << c.p0.y << ", " << c.p0.z << ")");
        const P3f start = qmVec3Hermite(c.p0, c.t0, c.p1, c.t1, 0.0f);
        const P3f end = qmVec3Hermite(c.p0, c.t0, c.p1, c.t1, 1.0f);
        EXPECT_EQ(start, c.p0);
        EXPECT_EQ(end, c.p1);
        for (int j = 0; j <= 8; ++j)
        {
            const float s = static_cast<float>(j) / 8.0f;
            const P3f a = qmVec3Hermite(c.p0, c.t0, c.p1, c.t1, s);
            const P3f b = Bezier(c.p0, c.t0, c.p1, c.t1, s);
            EXPECT_NEAR(a.x, b.x, 1e-3f) << "s " << s;
            EXPECT_NEAR(a.y, b.y, 1e-3f) << "s " << s;
            EXPECT_NEAR(a.z, b.z, 1e-3f) << "s " << s;
            // The 2-D curve is the 3-D one without its height.
            const P2f flat =
                qmVec2Hermite(P2f(c.p0.x, c.p0.y), P2f(c.t0.x, c.t0.y), P2f(c.p1.x, c.p1.y), P2f(c.t1.x, c.t1.y), s);
            EXPECT_EQ(flat.x, a.x);
            EXPECT_EQ(flat.y, a.y);
        }
    }
}

TEST(qmHermite, TheCurveLeavesAndArrivesAlongItsTangents)
{
    const P2f p0(0, 0);
    const P2f t0(300, 0);
    const P2f p1(100, 100);
    const P2f t1(0, 300);
    const float h = 1.0f / 1024.0f;
    const P2f leaving = (qmVec2Hermite(p0, t0, p1, t1, h) - p0) * (1.0f / h);
    const P2f arriving = (p1 - qmVec2Hermite(p0, t0, p1, t1, 1.0f - h)) * (1.0f / h);
    EXPECT_NEAR(leaving.x, 300.0f, 1.0f);
    EXPECT_NEAR(leaving.y, 0.0f, 1.0f);
    EXPECT_NEAR(arriving.x, 0.0f, 1.0f);
    EXPECT_NEAR(arriving.y, 300.0f, 1.0f);
    // The middle of a symmetric curve: the basis weights at 0.5 are 1/2, 1/8, 1/2 and −1/8.
    const P2f middle = qmVec2Hermite(p0, t0, p1, t1, 0.5f);
    EXPECT_FLOAT_EQ(middle.x, 0.5f * 0 + 0.125f * 300 + 0.5f * 100 - 0.125f * 0);
    EXPECT_FLOAT_EQ(middle.y, 0.5f * 0 + 0.125f * 0 + 0.5f * 100 - 0.125f * 300);
}

} // namespace
