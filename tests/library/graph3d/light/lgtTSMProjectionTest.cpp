// Tests of the trapezoidal shadow projection: its 2-D routines, the hull of a frustum seen end-on, the
// trapezoid matrix against a reference in doubles, and the frames that fall back to the identity.
#include "lgtTSMProjection.h"

#include "qmFrustum.h"
#include "qmMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using D2 = std::array<double, 2>;

// The 2-D routines, each on a small table.
TEST(lgtTSMGeometryTest, SideTestsIntersectionsAndFeet)
{
    const P2f square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct
    {
        P2f a, b;
        bool supporting;
    } lines[] = {
        {{0, 0}, {1, 0}, true},   // an edge
        {{0, 0}, {1, 1}, false},  // a diagonal
        {{0, -1}, {1, -1}, true}, // outside the square
        {{2, 0}, {0, 0}, true},   // along an edge past a corner: the corner on the line counts as non-positive,
        {{0, 0}, {2, 0}, false},  // so only the direction that leaves the square on the non-positive side holds
        {{0.5f, 0}, {0.5f, 1}, false},
    };
    for (const auto& row : lines)
    {
        SCOPED_TRACE(testing::Message() << row.a.x << "," << row.a.y << " " << row.b.x << "," << row.b.y);
        EXPECT_EQ(lgtTSMProjection::IsSupportingLine(row.a, row.b, square, 4), row.supporting);
    }
    // Points on the line count on the non-positive side: three collinear points and one above.
    const P2f collinear[] = {{0, 0}, {1, 0}, {2, 0}, {1, -1}};
    EXPECT_TRUE(lgtTSMProjection::IsSupportingLine({0, 0}, {1, 0}, collinear, 4));

    P2f out(7, 7);
    EXPECT_TRUE(lgtTSMProjection::Intersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    out = P2f(7, 7);
    EXPECT_FALSE(lgtTSMProjection::Intersect({0, 0}, {1, 0}, {0, 1}, {1, 1}, out));
    EXPECT_FALSE(lgtTSMProjection::Intersect({0, 0}, {0.001f, 0}, {0, 0}, {0, 0.01f}, out));
    EXPECT_EQ(out, P2f(7, 7));

    const P2f foot = lgtTSMProjection::Foot({1, 5}, {0, 0}, {4, 0});
    EXPECT_EQ(foot, P2f(1, 0));
    EXPECT_FLOAT_EQ(lgtTSMProjection::DistanceToLine({3, 4}, {0, 0}, {0, 1}), 3.0f);

    qmMatrix m(true);
    m[15] = 2.0f;
    const P2f halved = lgtTSMProjection::Project(P3f(4, 6, 1), m);
    EXPECT_EQ(halved, P2f(2, 3));
    m[15] = 0.0f;
    EXPECT_EQ(lgtTSMProjection::Project(P3f(4, 6, 1), m), P2f(4, 6));
}

// A frustum with whole-number corners seen along one of its edges: that edge's near and far corners fall on
// one point, which the hull lists once, with no zero-length edge and no edge twice.
TEST(lgtTSMProjectionTest, AnEdgeSeenEndOnGivesNoDuplicateHullPoint)
{
    qmFrustum frustum;
    frustum.m_Eye = P3f(0, 0, 0);
    frustum.m_Direction = P3f(0, 1, 0);
    frustum.m_Near = 1.0f;
    frustum.m_Far = 100.0f;
    frustum.m_Side[0] = P3f(-1, -1, 0);
    frustum.m_Side[1] = P3f(1, -1, 0);
    frustum.m_Side[2] = P3f(0, -1, -1);
    frustum.m_Side[3] = P3f(0, -1, 1);
    // x' = x + y, y' = y + z: the direction (-1, 1, -1) of the first edge vanishes.
    qmMatrix view(true);
    view[4] = 1.0f;
    view[5] = 1.0f;
    view[9] = 1.0f;
    view[10] = 0.0f;
    const qmMatrix projection(true);
    lgtTSMProjection tsm;
    qmMatrix out;
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        tsm.Compute(out, frustum, 4.0f, view, projection);
        const P2f* points = tsm.GetPoints();
        EXPECT_EQ(points[0], points[4]);
        EXPECT_EQ(points[0], P2f(0, 0));
        const auto& hull = tsm.GetHullPoints();
        for (size_t i = 0; i < hull.size(); ++i)
            for (size_t j = i + 1; j < hull.size(); ++j)
                EXPECT_FALSE(hull[i] == hull[j]) << i << " " << j;
        const auto& edges = tsm.GetHullEdges();
        EXPECT_FALSE(edges.empty());
        for (size_t i = 0; i < edges.size(); ++i)
        {
            EXPECT_GE((edges[i].m_To - edges[i].m_From).Length(), 0.0001f);
            for (size_t j = i + 1; j < edges.size(); ++j)
            {
                const bool same = edges[i].m_From == edges[j].m_From && edges[i].m_To == edges[j].m_To;
                const bool reverse = edges[i].m_From == edges[j].m_To && edges[i].m_To == edges[j].m_From;
                EXPECT_FALSE(same || reverse) << i << " " << j;
            }
        }
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(out[i]));
    }
}

D2 Sub(const D2& a, const D2& b)
{
    return {a[0] - b[0], a[1] - b[1]};
}
double Dot(const D2& a, const D2& b)
{
    return a[0] * b[0] + a[1] * b[1];
}
double Cross(const D2& a, const D2& b)
{
    return a[0] * b[1] - a[1] * b[0];
}
D2 Along(const D2& p, const D2& d, double t)
{
    return {p[0] + d[0] * t, p[1] + d[1] * t};
}
// The crossing of the line through p along d with the line through r along e.
D2 Meet(const D2& p, const D2& d, const D2& r, const D2& e)
{
    return Along(p, d, Cross(Sub(r, p), e) / Cross(d, e));
}

// A point of the world through the light's matrix, in doubles.
D2 LightPoint(const double* p, const qmMatrix& view, const qmMatrix& projection)
{
    double v[4] = {p[0], p[1], p[2], 1.0};
    for (const qmMatrix* m : {&view, &projection})
    {
        double w[4];
        for (int c = 0; c < 4; ++c)
            w[c] = v[0] * (*m)[c] + v[1] * (*m)[4 + c] + v[2] * (*m)[8 + c] + v[3] * (*m)[12 + c];
        for (int c = 0; c < 4; ++c)
            v[c] = w[c];
    }
    return {v[0] / v[3], v[1] / v[3]};
}

// The trapezoid of the method, computed in doubles by its geometry: the hull's extent along the centre line
// gives the top and base lines, the tangents from the projection centre the sides. Returns t1, t2, b1, b2 in
// the order the matrix sends to (1, 1), (-1, 1), (1, -1), (-1, -1).
std::array<D2, 4> ReferenceTrapezoid(const qmFrustum& f, float farDistance, const qmMatrix& view,
                                     const qmMatrix& projection, D2* corners)
{
    const P3f* s = f.m_Side;
    const P3f c[4] = {s[0].Cross(s[2]), s[0].Cross(s[3]), s[1].Cross(s[2]), s[1].Cross(s[3])};
    for (int i = 0; i < 4; ++i)
    {
        const double along =
            double(c[i].x) * f.m_Direction.x + double(c[i].y) * f.m_Direction.y + double(c[i].z) * f.m_Direction.z;
        for (int k = 0; k < 2; ++k)
        {
            const double t = (k == 0 ? double(f.m_Near) : double(farDistance)) / along;
            const double p[3] = {f.m_Eye.x + c[i].x * t, f.m_Eye.y + c[i].y * t, f.m_Eye.z + c[i].z * t};
            corners[k * 4 + i] = LightPoint(p, view, projection);
        }
    }
    auto centre = [&](double t) {
        const double p[3] = {f.m_Eye.x + f.m_Direction.x * t, f.m_Eye.y + f.m_Direction.y * t,
                             f.m_Eye.z + f.m_Direction.z * t};
        return LightPoint(p, view, projection);
    };
    const D2 nearCentre = centre(f.m_Near);
    const D2 farCentre = centre(farDistance);
    const D2 focus = centre(f.m_Near + 0.2 * (double(farDistance) - f.m_Near));
    D2 u = Sub(nearCentre, farCentre);
    const double length = std::sqrt(Dot(u, u));
    u = {u[0] / length, u[1] / length};
    double top = 0.0;
    double base = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        top = std::max(top, Dot(Sub(corners[i], nearCentre), u));
        base = std::min(base, Dot(Sub(corners[i], nearCentre), u));
    }
    const D2 across = {-u[1], u[0]};
    const D2 topFoot = Along(nearCentre, u, top);
    const D2 baseFoot = Along(nearCentre, u, base);
    const double lambda = top - base;
    const double delta = std::fabs(Dot(Sub(focus, topFoot), u));
    const double eta = lambda * delta * 0.94 / (lambda - 2.0 * delta + 0.06 * lambda);
    D2 toFocus = Sub(focus, nearCentre);
    const double focusLength = std::sqrt(Dot(toFocus, toFocus));
    const D2 q = Along(nearCentre, toFocus, -4.0 * eta / focusLength);
    // The tangents: the corners seen from q at the least and the greatest angle.
    D2 side1 = corners[0];
    D2 side2 = corners[0];
    for (int i = 1; i < 8; ++i)
    {
        if (Cross(Sub(side1, q), Sub(corners[i], q)) < 0.0)
            side1 = corners[i];
        if (Cross(Sub(side2, q), Sub(corners[i], q)) > 0.0)
            side2 = corners[i];
    }
    D2 t1 = Meet(q, Sub(side1, q), topFoot, across);
    D2 t2 = Meet(q, Sub(side2, q), topFoot, across);
    D2 b1 = Meet(q, Sub(side1, q), baseFoot, across);
    D2 b2 = Meet(q, Sub(side2, q), baseFoot, across);
    if (Cross(Sub(t2, t1), Sub(b1, t1)) < 0.0)
    {
        std::swap(t1, t2);
        std::swap(b1, b2);
    }
    return {t1, t2, b1, b2};
}

// A city camera and the sun: the matrix sends the trapezoid computed in doubles onto the map's square, to
// 1e-5, and every frustum corner inside it; the replacing far distance sets the far corners.
TEST(lgtTSMProjectionTest, TheTrapezoidGoesOntoTheWholeMap)
{
    struct Row
    {
        const char* name;
        P3f eye, at, sun;
        float farDistance;
    };
    const Row rows[] = {
        {"looking across the city", {0, 0, 60}, {300, 200, 0}, {-0.4f, -0.3f, -0.87f}, 900.0f},
        {"looking down steeply", {50, -20, 400}, {60, 40, 0}, {0.5f, 0.1f, -0.86f}, 1500.0f},
        {"low sun behind", {0, 0, 30}, {0, 500, 0}, {0.05f, 0.9f, -0.43f}, 600.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        qmMatrix cameraView;
        cameraView.LookAtRH(row.eye, row.at, P3f(0, 0, 1));
        qmMatrix cameraProjection;
        cameraProjection.PerspectiveFovYRH(0.9f, 4.0f / 3.0f, 1.0f, 5000.0f);
        qmFrustum frustum;
        frustum.FromMatrices(cameraView, cameraProjection, false);
        const P3f middle = row.eye + (row.at - row.eye) * 0.5f;
        qmMatrix lightView;
        lightView.LookAtRH(middle - row.sun * 3000.0f, middle, P3f(0, 1, 0));
        qmMatrix lightProjection;
        lightProjection.OrthoRH(4000.0f, 4000.0f, 1.0f, 8000.0f);

        lgtTSMProjection tsm;
        qmMatrix out;
        ASSERT_TRUE(tsm.Compute(out, frustum, row.farDistance, lightView, lightProjection));
        D2 corners[8];
        const std::array<D2, 4> trapezoid =
            ReferenceTrapezoid(frustum, row.farDistance, lightView, lightProjection, corners);
        double scale = 0.0;
        for (const D2& corner : corners)
            scale = std::max({scale, std::fabs(corner[0]), std::fabs(corner[1])});
        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_NEAR(tsm.GetPoints()[i].x, corners[i][0], 1e-5 * scale);
            EXPECT_NEAR(tsm.GetPoints()[i].y, corners[i][1], 1e-5 * scale);
        }
        auto map = [&](const D2& p) {
            double v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = p[0] * out[c] + p[1] * out[4 + c] + out[12 + c];
            return D2{v[0] / v[3], v[1] / v[3]};
        };
        const D2 square[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(k);
            const D2 mapped = map(trapezoid[k]);
            EXPECT_NEAR(mapped[0], square[k][0], 1e-5);
            EXPECT_NEAR(mapped[1], square[k][1], 1e-5);
        }
        for (const D2& corner : corners)
        {
            const D2 mapped = map(corner);
            EXPECT_LE(std::fabs(mapped[0]), 1.0 + 1e-5);
            EXPECT_LE(std::fabs(mapped[1]), 1.0 + 1e-5);
        }
        // Depth passes through untouched.
        EXPECT_FLOAT_EQ(out[10], 1.0f);
        EXPECT_FLOAT_EQ(out[2] + out[6] + out[14], 0.0f);
    }
}

// Frames the method does not cover give the identity.
TEST(lgtTSMProjectionTest, DegenerateFramesGiveTheIdentity)
{
    qmMatrix cameraView;
    cameraView.LookAtRH(P3f(0, 0, 60), P3f(300, 200, 0), P3f(0, 0, 1));
    qmMatrix cameraProjection;
    cameraProjection.PerspectiveFovYRH(0.9f, 4.0f / 3.0f, 1.0f, 5000.0f);
    qmFrustum good;
    good.FromMatrices(cameraView, cameraProjection, false);
    qmMatrix lightView;
    lightView.LookAtRH(P3f(1000, 1000, 3000), P3f(150, 100, 0), P3f(0, 1, 0));
    qmMatrix lightProjection;
    lightProjection.OrthoRH(4000.0f, 4000.0f, 1.0f, 8000.0f);
    struct Row
    {
        const char* name;
        qmFrustum frustum;
        float farDistance;
    };
    Row rows[] = {
        {"far distance equal to the near one: no trapezoid height", good, 1.0f},
        {"far distance not a number", good, std::numeric_limits<float>::quiet_NaN()},
        {"far distance infinite", good, std::numeric_limits<float>::infinity()},
        {"no view direction", good, 900.0f},
    };
    rows[3].frustum.m_Direction = P3f(0, 0, 0);
    lgtTSMProjection tsm;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        qmMatrix out;
        out[0] = 5.0f;
        EXPECT_FALSE(tsm.Compute(out, row.frustum, row.farDistance, lightView, lightProjection));
        const qmMatrix identity(true);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[i], identity[i]) << i;
    }
    // The same object builds the next good frame.
    qmMatrix out;
    EXPECT_TRUE(tsm.Compute(out, good, 900.0f, lightView, lightProjection));
}

} // namespace
