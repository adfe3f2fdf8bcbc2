// simTrafficConnection: one way across a road point: the Hermite curve from an arriving lane to a leaving one.
#include "simTrafficConnection.h"

#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <cmath>

namespace {

P3f Flat(const P3f& v)
{
    return P3f(v.x, v.y, 0.0f);
}

float FlatDistance(const P3f& a, const P3f& b)
{
    return Flat(a - b).Length();
}

} // namespace

void simTrafficConnection::Build(const simTrafficRoadSegment& self, const P3f& far, const P3f& q, const P3f& far2,
                                 const P3f& off1, const P3f& off2, bool forward, simTrafficRoadSegment* target,
                                 int32_t end)
{
    const simTrafficRoad* road = self.GetRoad();
    const simTrafficRoad* other = target != nullptr ? target->GetRoad() : nullptr;
    if (road == nullptr || other == nullptr)
        return;
    // A difference of length 0 stays as it is rather than becoming a division by zero.
    const P3f arriving = Flat(q - far);
    const P3f d1 = arriving.LengthSquared() > 0.0f ? arriving.Normalized() : arriving;
    const P3f leaving = Flat(far2 - q);
    const P3f d2 = leaving.LengthSquared() > 0.0f ? leaving.Normalized() : leaving;
    const P3f m = Flat(((q + off1) + (q + off2)) * 0.5f);
    P3f normal;
    if (end == 1)
        m_P0 = Flat(far + off1 + d1 * road->GetFreeEnd());
    else
        m_P0 = Flat(q + off1 - d1 * road->GetFreeStart());
    m_P0.z = road->GetHeightAtDistance(end == 1 ? road->GetLength() : 0.0f, normal) - 20.0f;
    const float a = forward ? other->GetFreeStart() : other->GetLength() - other->GetFreeEnd();
    m_P1 = Flat(q + off2 + d2 * a);
    m_P1.z = other->GetHeightAtDistance(forward ? 0.0f : other->GetLength(), normal) - 20.0f;
    const float entry = FlatDistance(m_P1, q + off2);
    m_EntryPosition = forward ? entry : -entry;
    // The tangent scale: 2.05 for a straight continuation, 1.35 for a turn of 135 degrees.
    const float cosA = std::cos(2.356194496154785f);
    const float k = (d1.Dot(d2) - cosA) / (1.0f - cosA) * 0.7f + 1.35f;
    m_T0 = Flat(d1 * (k * Flat(m - m_P0).Dot(d1)));
    m_T1 = Flat(d2 * (k * Flat(m_P1 - m).Dot(d2)));
    m_Length = FlatDistance(m_P0, m) + FlatDistance(m, m_P1);
    m_Target = target;
}
