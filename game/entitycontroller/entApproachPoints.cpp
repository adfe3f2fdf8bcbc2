// entApproachPoints: the four points from which an entity is approached.
#include "entApproachPoints.h"

#include "entBase.h"

// Fills the list of four points on the first request that finds an owner; later calls return the
// size of that same list. Without an owner the answer is 0.
uint32_t entApproachPoints::GetPoints(uint32_t wanted)
{
    (void)wanted;
    if (m_Points.empty() && GetOwner() != nullptr)
    {
        const qmMatrix m = GetOwner()->GetMatrix();
        const P3f p = GetOwner()->GetPosition();
        const float xAxis[2] = {m.At(0, 0), m.At(0, 1)};
        const float yAxis[2] = {-m.At(1, 0), -m.At(1, 1)};
        const float signs[4][2] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}};
        for (const auto& s : signs)
        {
            entApproachPoint point;
            // For the signs (1, 0), an owner at (1000, 2000) and an X axis of (1, 0), the point is
            // (1700, 2000).
            point.x = p.x + DISTANCE * (s[0] * xAxis[0] + s[1] * yAxis[0]);
            point.y = p.y + DISTANCE * (s[0] * xAxis[1] + s[1] * yAxis[1]);
            point.z = p.z;
            m_Points.push_back(point);
        }
    }
    return static_cast<uint32_t>(m_Points.size());
}
