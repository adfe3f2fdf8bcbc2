// simTerritoryNode: a node of the territory puzzle, with its segments sorted by angle.
#include "simTerritoryNode.h"

#include <cmath>

float simTerritoryNode::AngleTo(float x, float y) const
{
    float angle = std::atan2(y - m_Position.y, x - m_Position.x);
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

int32_t simTerritoryNode::IndexOf(const simTerritorySegment* segment) const
{
    for (size_t i = 0; i < m_Segments.size(); ++i)
        if (m_Segments[i] == segment)
            return int32_t(i);
    return -1;
}
