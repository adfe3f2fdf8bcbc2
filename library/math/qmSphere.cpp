// qmSphere: containment, growth, transformation and the stream form of the bounding sphere.
#include "qmSphere.h"

#include "qkStreamIO.h"
#include "qmMatrix.h"

#include <algorithm>
#include <cstdint>

bool qmSphere::IsEmpty() const
{
    return m_Center.x == 0.0f && m_Center.y == 0.0f && m_Center.z == 0.0f && m_Radius == 0.0f;
}

bool qmSphere::IsInside(const qmSphere& other) const
{
    return (other.m_Center - m_Center).Length() + m_Radius <= other.m_Radius;
}

bool qmSphere::ContainsPoint(const P3f& p) const
{
    return (p - m_Center).Length() <= m_Radius;
}

void qmSphere::Enclose(const qmSphere& other)
{
    if (other.IsInside(*this))
        return;
    // The line through the two centres has no direction when they coincide, and for a sphere lying within
    // the other the end points below would leave part of the other outside: both cases take the other.
    if (IsEmpty() || IsInside(other))
    {
        *this = other;
        return;
    }
    const P3f d = (other.m_Center - m_Center).Normalized();
    const P3f p = m_Center - d * m_Radius;
    const P3f q = other.m_Center + d * other.m_Radius;
    m_Center = (p + q) * 0.5f;
    m_Radius = (p - m_Center).Length();
}

qmSphere qmSphere::Transform(const qmMatrix& m) const
{
    const P3f center = qmTransformPoint(m_Center, m);
    const P3f ends[3] = {P3f(m_Radius, 0.0f, 0.0f), P3f(0.0f, m_Radius, 0.0f), P3f(0.0f, 0.0f, m_Radius)};
    float radius = 0.0f;
    for (const P3f& end : ends)
        radius = std::max(radius, (qmTransformPoint(m_Center + end, m) - center).Length());
    return qmSphere(center, radius);
}

bool qmSphere::Serialize(qkStreamIO& stream)
{
    uint32_t version = 100;
    stream.Serialize(&version, 4, 1);
    stream.Serialize(&m_Center, 12, 1);
    return stream.Serialize(&m_Radius, 4, 1) == 1;
}
