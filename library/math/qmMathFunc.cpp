// qmMathFunc: angle wrapping, field-of-view conversion and the projection of a point to viewport UV.
#include "qmMathFunc.h"

#include "qmMatrix.h"

#include <cmath>

float qmAngleDiff(float a, float b)
{
    const float fullTurn = 6.2831855f;
    const float halfTurn = 3.1415927f;
    float r = b - a;
    const float k = std::trunc(r / fullTurn);
    // Both branches bring r into the range 0 to one full turn, and the last step shifts the upper
    // half down. For b - a = -7, k is -1, r becomes 5.566 and the result is -0.717.
    if (r > 0.0f)
        r = r - k * fullTurn;
    else if (r < 0.0f)
        r = r + (1.0f - k) * fullTurn;
    if (r >= halfTurn)
        r = r - fullTurn;
    return r;
}

float qmFovXToFovY(float fovX, float aspect)
{
    return 2.0f * std::atan(std::tan(fovX * 0.5f) / aspect);
}

P3f qmWorldToViewportUV(const qmMatrix& view, const qmMatrix& projection, const P3f& point)
{
    P4f p = qmTransformVector4(qmTransformVector4(P4f(point.x, point.y, point.z, 1.0f), view), projection);
    // A point with w = 0 has no finite projection and keeps its undivided coordinates.
    if (p.w != 0.0f)
    {
        p.x /= p.w;
        p.y /= p.w;
        p.z /= p.w;
    }
    // Clip y points up but v runs down, so y = 1 gives v = 0.
    return P3f((p.x + 1.0f) * 0.5f, 1.0f - (p.y + 1.0f) * 0.5f, p.z);
}
