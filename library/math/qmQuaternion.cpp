// qmQuaternion: quaternions from matrices and spherical interpolation.
#include "qmQuaternion.h"

#include "qmMatrix.h"

#include <cmath>

void qmQuaternionFromMatrix(P4f& out, const qmMatrix& m)
{
    // Row-vector matrix: element (r, c) is m[4r + c]. The largest of the four squared components is taken
    // from the diagonal first, so that the division is by the largest value.
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        out = P4f((m[6] - m[9]) / s, (m[8] - m[2]) / s, (m[1] - m[4]) / s, 0.25f * s);
    }
    else if (m[0] > m[5] && m[0] > m[10])
    {
        const float s = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f;
        out = P4f(0.25f * s, (m[1] + m[4]) / s, (m[2] + m[8]) / s, (m[6] - m[9]) / s);
    }
    else if (m[5] > m[10])
    {
        const float s = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f;
        out = P4f((m[1] + m[4]) / s, 0.25f * s, (m[6] + m[9]) / s, (m[8] - m[2]) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f;
        out = P4f((m[2] + m[8]) / s, (m[6] + m[9]) / s, 0.25f * s, (m[1] - m[4]) / s);
    }
}

void qmQuaternionSlerp(P4f& out, const P4f& q1, const P4f& q2, float t)
{
    float cosine = q1.Dot(q2);
    float sign = 1.0f;
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        sign = -1.0f;
    }
    float a = 1.0f - t;
    float b = t;
    // Close quaternions interpolate linearly: the sine of a tiny angle would only add rounding.
    if (1.0f - cosine > 0.001f)
    {
        const float theta = std::acos(cosine);
        const float sine = std::sin(theta);
        a = std::sin((1.0f - t) * theta) / sine;
        b = std::sin(t * theta) / sine;
    }
    out = q1 * a + q2 * (b * sign);
}

void qmQuaternionSlerpShortest(P4f& out, const P4f& q1, const P4f& q2, float t)
{
    const P4f sum = q1 + q2;
    const P4f difference = q1 - q2;
    const P4f other = sum.Dot(sum) < difference.Dot(difference) ? -q2 : q2;
    qmQuaternionSlerp(out, q1, other, t);
}
