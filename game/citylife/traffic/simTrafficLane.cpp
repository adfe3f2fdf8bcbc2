// simTrafficLane: one lane of a road segment's traffic: the choice of its ways out.
#include "simTrafficLane.h"

#include "qkRandom.h"
#include "simTrafficHooks.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

// A random start and one lap round the list find the first usable way: with 4 connections and a
// draw of 6, the order is 2, 3, 0, 1. A usable way that follows unusable ones is therefore chosen
// more often. An empty list returns before anything is drawn from the stream.
int32_t simTrafficLane::ChooseConnection(qkRandom& random, int32_t category) const
{
    if (m_Connections.empty())
        return -1;
    const int32_t count = int32_t(m_Connections.size());
    const int32_t first = random.Next() % count;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t index = (first + i) % count;
        const simTrafficRoadSegment* target = m_Connections[size_t(index)].m_Target;
        if (target == nullptr || target->GetRoad() == nullptr || category < 0 || category > 5)
            continue;
        if (target->GetRoad()->GetCultureUsers(category) != 0)
            return index;
    }
    return -1;
}

// Finds the road's first place in the path and looks for a connection to the entry before it, then
// to the one after. For a path A, B, C and road B, a way to A wins and C is the fallback; for A
// only B is tried.
int32_t simTrafficLane::ChooseConnectionOnPath(const simTrafficRoad* road) const
{
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (!hooks.m_GetFollowedPath.IsFilled())
        return -1;
    const simTrafficRoad* path[256];
    const int32_t count = hooks.m_GetFollowedPath(path, 256);
    int32_t at = -1;
    for (int32_t i = 0; i < count && i < 256; ++i)
        if (path[i] == road)
        {
            at = i;
            break;
        }
    if (at < 0)
        return -1;
    // Gives the lowest connection index whose target lies on the wanted road.
    auto find = [&](const simTrafficRoad* wanted) {
        for (size_t k = 0; k < m_Connections.size(); ++k)
            if (m_Connections[k].m_Target != nullptr && m_Connections[k].m_Target->GetRoad() == wanted)
                return int32_t(k);
        return -1;
    };
    if (at > 0)
    {
        const int32_t index = find(path[at - 1]);
        if (index >= 0)
            return index;
    }
    if (at + 1 < count && at + 1 < 256)
        return find(path[at + 1]);
    return -1;
}
