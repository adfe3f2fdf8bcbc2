// qmBox3f: corners, growth, transformation and the stream form of the axis-aligned box.
#include "qmBox3f.h"

#include "qkStreamIO.h"
#include "qmMatrix.h"

#include <algorithm>

// Works from the two stored corners alone: growth takes the smaller and the larger value axis by
// axis, and the eight corners are picked from them before a matrix is applied. A default box grown
// by points keeps the origin inside, since it starts there.
void qmBox3f::AddPoint(const P3f& p)
{
    m_Min = P3f(std::min(m_Min.x, p.x), std::min(m_Min.y, p.y), std::min(m_Min.z, p.z));
    m_Max = P3f(std::max(m_Max.x, p.x), std::max(m_Max.y, p.y), std::max(m_Max.z, p.z));
}

void qmBox3f::GetCorners(P3f corners[8]) const
{
    // Corner 5 is binary 101: x and z from the maximum, y from the minimum.
    for (int i = 0; i < 8; ++i)
        corners[i] = P3f((i & 4) ? m_Max.x : m_Min.x, (i & 2) ? m_Max.y : m_Min.y, (i & 1) ? m_Max.z : m_Min.z);
}

void qmBox3f::GetTransformedCorners(const qmMatrix& m, P3f corners[8]) const
{
    GetCorners(corners);
    for (int i = 0; i < 8; ++i)
        corners[i] = qmTransformPoint(corners[i], m);
}

qmBox3f qmBox3f::Transform(const qmMatrix& m) const
{
    return qmBox3f(qmTransformPoint(m_Min, m), qmTransformPoint(m_Max, m));
}

bool qmBox3f::Serialize(qkStreamIO& stream)
{
    stream.Serialize(&m_Min, 12, 1);
    stream.Serialize(&m_Max, 12, 1);
    return true;
}
