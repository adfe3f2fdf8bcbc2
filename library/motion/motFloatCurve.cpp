// motFloatCurve: evaluation of a float curve.
#include "motFloatCurve.h"

// Finds the keys around a frame and blends their values linearly.
bool motFloatCurve::Evaluate(float& out, float frame) const
{
    uint32_t lo = 0;
    uint32_t hi = 0;
    float f = 0.0f;
    if (!Locate(frame, lo, hi, f))
        return false;
    // Equal indices mean a single key, with nothing to blend.
    if (lo == hi)
        out = m_Keys[lo].m_Value;
    else
        Interpolate(out, m_Keys[lo], m_Keys[hi], f);
    return true;
}

void motFloatCurve::Interpolate(float& out, const motFloatKey& a, const motFloatKey& b, float f) const
{
    // Values 2 and 6 at weight 0.25 give 3.
    out = a.m_Value + (b.m_Value - a.m_Value) * f;
}
