// Tests of the quaternion helpers, the angle difference, the field-of-view conversion and the UV projection.
#include "qmQuaternion.h"

#include "qmMathFunc.h"
#include "qmMathTestSupport.h"
#include "qmMatrix.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

float QuatDistance(const P4f& a, const glm::quat& b)
{
    // q and -q are the same rotation.
    const float same = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) + std::fabs(a.w - b.w);
    const float opposite = std::fabs(a.x + b.x) + std::fabs(a.y + b.y) + std::fabs(a.z + b.z) + std::fabs(a.w + b.w);
    return std::fmin(same, opposite);
}

TEST(qmQuaternion, FromMatrixMatchesGlm)
{
    qmTestRandom random;
    for (int i = 0; i < 500; ++i)
    {
        qmMatrix m;
        // Angles near pi reach every branch of the conversion.
        m.RotationAxis(random.UnitVector(), random.Uniform(-3.14159f, 3.14159f));
        P4f q;
        qmQuaternionFromMatrix(q, m);
        EXPECT_LT(QuatDistance(q, glm::quat_cast(glm::mat3(qmToGlm(m)))), 1e-4f);
        qmMatrix back;
        back.RotationQuaternion(q);
        EXPECT_TRUE(qmMatricesNear(back, qmToGlm(m), 1e-5f));
    }
}

TEST(qmQuaternion, SlerpMatchesGlm)
{
    qmTestRandom random;
    for (int i = 0; i < 500; ++i)
    {
        const glm::quat a = glm::angleAxis(random.Uniform(-3.0f, 3.0f), qmToGlm(random.UnitVector()));
        const glm::quat b = glm::angleAxis(random.Uniform(-3.0f, 3.0f), qmToGlm(random.UnitVector()));
        const float t = random.Uniform(0.0f, 1.0f);
        P4f out;
        qmQuaternionSlerpShortest(out, P4f(a.x, a.y, a.z, a.w), P4f(b.x, b.y, b.z, b.w), t);
        EXPECT_LT(QuatDistance(out, glm::slerp(a, b, t)), 1e-4f);
    }
}

TEST(qmQuaternion, ShortestSlerpTakesTheShorterArc)
{
    // q2 and -q2 are the same rotation; halfway from the identity to a quarter turn is an eighth turn either way.
    const P4f identity(0, 0, 0, 1);
    const float s = std::sin(float(M_PI / 4));
    const P4f quarter(0, 0, s, std::cos(float(M_PI / 4)));
    P4f viaPositive;
    P4f viaNegative;
    qmQuaternionSlerpShortest(viaPositive, identity, quarter, 0.5f);
    qmQuaternionSlerpShortest(viaNegative, identity, -quarter, 0.5f);
    EXPECT_NEAR(viaPositive.z, std::sin(float(M_PI / 8)), 1e-6f);
    EXPECT_NEAR(viaNegative.z, viaPositive.z, 1e-6f);
    EXPECT_NEAR(viaNegative.w, viaPositive.w, 1e-6f);
}

TEST(qmAngleDiff, WrapsIntoHalfOpenRange)
{
    const float pi = 3.1415927f;
    struct Case
    {
        float a;
        float b;
        float expected;
    };
    const Case cases[] = {
        {0.0f, pi, -pi},               // pi itself is never returned
        {1.5f, 1.5f, 0.0f},            // no difference
        {0.0f, -pi / 2, -pi / 2},      // a negative difference stays
        {0.0f, pi / 2, pi / 2},        // a positive one too
        {0.0f, 3 * pi / 2, -pi / 2},   // beyond pi wraps backwards
        {0.0f, -3 * pi / 2, pi / 2},   // below -pi wraps forwards
        {0.0f, 5 * pi / 2, pi / 2},    // more than a full turn
        {0.0f, -7.0f, -7.0f + 2 * pi}, // less than minus a full turn
        {-pi, pi, 0.0f},               // a full turn is no turn
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qmAngleDiff(c.a, c.b), c.expected, 2e-6f) << c.a << " to " << c.b;
    qmTestRandom random;
    for (int i = 0; i < 1000; ++i)
    {
        const float r = qmAngleDiff(random.Uniform(-20.0f, 20.0f), random.Uniform(-20.0f, 20.0f));
        EXPECT_GE(r, -pi);
        EXPECT_LT(r, pi);
    }
}

TEST(qmMathFunc, FieldOfViewAndViewportUV)
{
    EXPECT_NEAR(qmFovXToFovY(float(M_PI / 2), 1.0f), float(M_PI / 2), 1e-6f);
    EXPECT_NEAR(qmFovXToFovY(float(M_PI / 2), 2.0f), 2.0f * std::atan(0.5f), 1e-6f);

    qmTestRandom random;
    qmMatrix view;
    view.LookAtRH(P3f(0, -50, 30), P3f(0, 0, 0), P3f(0, 0, 1));
    qmMatrix projection;
    projection.PerspectiveFovRH(1.2f, 4.0f / 3.0f, 1.0f, 1000.0f);
    for (int i = 0; i < 200; ++i)
    {
        const P3f p = random.Vector(20.0f);
        const P3f uv = qmWorldToViewportUV(view, projection, p);
        // glm's window coordinates run upwards on a unit viewport; ours run downwards.
        const glm::vec3 w = glm::projectZO(qmToGlm(p), qmToGlm(view), qmToGlm(projection), glm::vec4(0, 0, 1, 1));
        EXPECT_NEAR(uv.x, w.x, 1e-4f);
        EXPECT_NEAR(uv.y, 1.0f - w.y, 1e-4f);
        EXPECT_NEAR(uv.z, w.z, 1e-4f);
    }
}

} // namespace
