// motVectorCurve: evaluation of a vector curve.
#include "motVectorCurve.h"

bool motVectorCurve::Evaluate(P3f& out, float frame) const
{
    uint32_t lo = 0;
    uint32_t hi = 0;
    float f = 0.0f;
    // Locate picks the keys around the frame and the fraction between them. Equal indices mean one
    // key applies, and it is copied without blending.
    if (!Locate(frame, lo, hi, f))
        return false;
    if (lo == hi)
        out = P3f(m_Keys[lo].m_X, m_Keys[lo].m_Y, m_Keys[lo].m_Z);
    else
        Interpolate(out, m_Keys[lo], m_Keys[hi], f);
    return true;
}

void motVectorCurve::Interpolate(P3f& out, const motVectorKey& a, const motVectorKey& b, float f) const
{
    // With components 2 and 6, f = 0.25 gives 3.
    out = P3f(a.m_X + (b.m_X - a.m_X) * f, a.m_Y + (b.m_Y - a.m_Y) * f, a.m_Z + (b.m_Z - a.m_Z) * f);
}
