// scaCarpetManager: the seeds of automatic carpets beside new buildings and roads.
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"

#include "qmGeometry2D.h"
#include "scaCarpet.h"

#include <algorithm>
#include <cmath>

namespace {

// Seeds stand this far outside the side they follow; the neighbours are looked for this far around.
constexpr float SEED_OFFSET = 50.0f;
constexpr float SEED_REACH = 8000.0f;
constexpr int32_t MAX_OUTLINE = 10;

} // namespace

void scaCarpetManager::AddSeedsAroundBuilding(const P2f corners[4])
{
    AddSeedsAlongEdges(corners, false);
}

void scaCarpetManager::AddSeedsAlongRoad(const P2f corners[4])
{
    AddSeedsAlongEdges(corners, true);
}

void scaCarpetManager::AddSeedsAlongEdges(const P2f corners[4], bool road)
{
    const P2f centre = (corners[0] + corners[2]) * 0.5f;
    const float minX = centre.x - SEED_REACH;
    const float minY = centre.y - SEED_REACH;
    const float maxX = centre.x + SEED_REACH;
    const float maxY = centre.y + SEED_REACH;
    m_SeedRoads.clear();
    scaGetCarpetHooks().m_GetRoadSegmentsInRect(minX, minY, maxX, maxY, m_SeedRoads);
    const qkVector<scaCarpet*>& carpets = GetCarpetsInRect(minX, minY, maxX, maxY);
    // A building's four sides; a road's two long sides.
    static constexpr int32_t BUILDING_EDGES[4] = {0, 1, 2, 3};
    static constexpr int32_t ROAD_EDGES[2] = {1, 3};
    const int32_t* edges = road ? ROAD_EDGES : BUILDING_EDGES;
    const int32_t edgeCount = road ? 2 : 4;
    for (int32_t e = 0; e < edgeCount; ++e)
    {
        const P2f& start = corners[edges[e]];
        const P2f& end = corners[(edges[e] + 1) % 4];
        const float length = (end - start).Length();
        // A side without length has no direction to follow.
        if (!(length > 0.0f) || !std::isfinite(length))
            continue;
        const P2f d = (end - start) * (1.0f / length);
        const P2f offset = road ? P2f(-d.y, d.x) * SEED_OFFSET : P2f(d.y, -d.x) * SEED_OFFSET;
        const int32_t n = std::max(1, int32_t(std::floor(length * 0.001f)));
        const float step = length / float(n + 1);
        for (int32_t j = 0; j < n; ++j)
        {
            const float t = road ? (float(j) + 0.5f) * step : float(j) * step + 0.5f;
            const P2f p = start + d * t + offset;
            if (IsPointBlocked(p, m_SeedRoads, carpets))
                continue;
            scaCarpetSeed seed;
            seed.m_X = p.x;
            seed.m_Y = p.y;
            seed.m_Timer = m_Parameters.m_TimerUpdateAutoCarpet;
            m_Seeds.push_back(seed);
        }
    }
}

bool scaCarpetManager::IsPointBlocked(const P2f& point, const qkVector<const void*>& roads,
                                      const qkVector<scaCarpet*>& carpets)
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    for (const void* segment : roads)
    {
        float b[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        hooks.m_GetRoadSegmentBounds(segment, b);
        if (point.x < b[0] || point.y < b[1] || point.x > b[2] || point.y > b[3])
            continue;
        P2f outline[MAX_OUTLINE];
        const int32_t count = std::min(hooks.m_GetRoadSegmentOutline(segment, outline), MAX_OUTLINE);
        if (count >= 3 && IsPointInPointList(outline, count, point, false))
            return true;
    }
    for (const scaCarpet* carpet : carpets)
        if (carpet->Contains(point))
            return true;
    return false;
}
