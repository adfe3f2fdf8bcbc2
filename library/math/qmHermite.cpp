// qmHermite: the cubic Hermite curves.
#include "qmHermite.h"

namespace {

// The four basis weights at s.
struct HermiteWeights
{
    float h00;
    float h10;
    float h01;
    float h11;
};

// The result holds for any s, which is not clamped. h00 + h01 is 1 throughout, so shifting both
// end points shifts the whole curve equally. At s = 0.5 the weights are 0.5, 0.125, 0.5 and
// -0.125: the midpoint of the ends plus an eighth of t0 - t1.
HermiteWeights WeightsAt(float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    HermiteWeights w;
    w.h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    w.h10 = s3 - 2.0f * s2 + s;
    w.h01 = -2.0f * s3 + 3.0f * s2;
    w.h11 = s3 - s2;
    return w;
}

} // namespace

P2f qmVec2Hermite(const P2f& p0, const P2f& t0, const P2f& p1, const P2f& t1, float s)
{
    const HermiteWeights w = WeightsAt(s);
    return P2f(w.h00 * p0.x + w.h10 * t0.x + w.h01 * p1.x + w.h11 * t1.x,
               w.h00 * p0.y + w.h10 * t0.y + w.h01 * p1.y + w.h11 * t1.y);
}

P3f qmVec3Hermite(const P3f& p0, const P3f& t0, const P3f& p1, const P3f& t1, float s)
{
    const HermiteWeights w = WeightsAt(s);
    return P3f(w.h00 * p0.x + w.h10 * t0.x + w.h01 * p1.x + w.h11 * t1.x,
               w.h00 * p0.y + w.h10 * t0.y + w.h01 * p1.y + w.h11 * t1.y,
               w.h00 * p0.z + w.h10 * t0.z + w.h01 * p1.z + w.h11 * t1.z);
}
