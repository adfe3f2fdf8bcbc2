// motRotationCurve: evaluation of a rotation curve.
#include "motRotationCurve.h"

#include "qmQuaternion.h"

// Finds the keys around the frame through the base's Locate, then copies a single key or blends
// two.
bool motRotationCurve::Evaluate(P4f& out, float frame) const
{
    uint32_t lo = 0;
    uint32_t hi = 0;
    float f = 0.0f;
    if (!Locate(frame, lo, hi, f))
        return false;
    // Equal indices mean that one key gives the rotation alone, so its stored values go out
    // without interpolation.
    if (lo == hi)
        out = P4f(m_Keys[lo].m_X, m_Keys[lo].m_Y, m_Keys[lo].m_Z, m_Keys[lo].m_W);
    else
        Interpolate(out, m_Keys[lo], m_Keys[hi], f);
    return true;
}

void motRotationCurve::Interpolate(P4f& out, const motRotationKey& a, const motRotationKey& b, float f) const
{
    qmQuaternionSlerpShortest(out, P4f(a.m_X, a.m_Y, a.m_Z, a.m_W), P4f(b.m_X, b.m_Y, b.m_Z, b.m_W), f);
}
