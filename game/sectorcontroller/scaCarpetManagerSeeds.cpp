// scaCarpetManager: the seeds of automatic carpets beside new buildings and roads.
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"

#include "proPrototype.h"
#include "qkRandom.h"
#include "qmGeometry2D.h"
#include "scaCarpet.h"
#include "scaCarpetDesc.h"
#include "scaCarpetSurface.h"
#include "scaMotifCarpetManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Seeds stand this far outside the side they follow; the neighbours are looked for this far around.
constexpr float SEED_OFFSET = 50.0f;
constexpr float SEED_REACH = 8000.0f;
// Size of the outline buffer in IsPointBlocked and the cap on the point count read from it.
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

// Walks the chosen sides, spreads points along them just outside the quad and queues a seed for
// those that no road or carpet covers. The carpets themselves come later, from UpdateAutoCarpets.
void scaCarpetManager::AddSeedsAlongEdges(const P2f corners[4], bool road)
{
    // The middle of the diagonal, which is the centre of a rectangle; the search square reaches
    // SEED_REACH from it in both axes.
    const P2f centre = (corners[0] + corners[2]) * 0.5f;
    const float minX = centre.x - SEED_REACH;
    const float minY = centre.y - SEED_REACH;
    const float maxX = centre.x + SEED_REACH;
    const float maxY = centre.y + SEED_REACH;
    // This member is a scratch list shared with UpdateAutoCarpets, so segments of an earlier query
    // are cleared first.
    m_SeedRoads.clear();
    scaGetCarpetHooks().m_GetRoadSegmentsInRect(minX, minY, maxX, maxY, m_SeedRoads);
    const qkVector<scaCarpet*>& carpets = GetCarpetsInRect(minX, minY, maxX, maxY);
    // A building's four sides; a road's two long sides.
    static constexpr int32_t BUILDING_EDGES[4] = {0, 1, 2, 3};
    // Side e runs from corner e to corner e + 1, so these are corners 1 to 2 and 3 to 0.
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
        // The two kinds step off opposite sides of the direction: for d = (1, 0) a building's seed
        // moves by (0, -50) and a road's by (0, 50). The corners of a building and of a road
        // therefore have to wind in opposite ways for both to land outside.
        const P2f offset = road ? P2f(-d.y, d.x) * SEED_OFFSET : P2f(d.y, -d.x) * SEED_OFFSET;
        // One seed for each whole 1000 units, at least one. A side of 3500 gives n = 3 and a step
        // of 875.
        const int32_t n = std::max(1, int32_t(std::floor(length * 0.001f)));
        const float step = length / float(n + 1);
        for (int32_t j = 0; j < n; ++j)
        {
            // With that step of 875 a road's seeds stand at 437.5, 1312.5 and 2187.5 along the
            // side, a building's at 0.5, 875.5 and 1750.5, so the first one of a building is right
            // by its corner.
            const float t = road ? (float(j) + 0.5f) * step : float(j) * step + 0.5f;
            const P2f p = start + d * t + offset;
            if (IsPointBlocked(p, m_SeedRoads, carpets))
                continue;
            scaCarpetSeed seed;
            seed.m_X = p.x;
            seed.m_Y = p.y;
            // UpdateAutoCarpets counts this down and tries the seed once it reaches zero.
            seed.m_Timer = m_Parameters.m_TimerUpdateAutoCarpet;
            m_Seeds.push_back(seed);
        }
    }
}

// Whether the point lies in a road segment's outline or in a carpet. Just the given lists are
// looked at, so they have to cover the point's surroundings.
bool scaCarpetManager::IsPointBlocked(const P2f& point, const qkVector<const void*>& roads,
                                      const qkVector<scaCarpet*>& carpets)
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    for (const void* segment : roads)
    {
        float b[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        hooks.m_GetRoadSegmentBounds(segment, b);
        // The bounds are min x, min y, max x, max y; this cheap test spares fetching the outline
        // of segments that lie elsewhere.
        if (point.x < b[0] || point.y < b[1] || point.x > b[2] || point.y > b[3])
            continue;
        P2f outline[MAX_OUTLINE];
        // Capped so that the point test reads no further than the local array.
        const int32_t count = std::min(hooks.m_GetRoadSegmentOutline(segment, outline), MAX_OUTLINE);
        if (count >= 3 && IsPointInPointList(outline, count, point, false))
            return true;
    }
    for (const scaCarpet* carpet : carpets)
        if (carpet->Contains(point))
            return true;
    return false;
}

// Counts the seeds down and turns the first ripe one that works into a carpet. At most one carpet
// is made in a call; the seeds behind it wait for the next call.
void scaCarpetManager::UpdateAutoCarpets(float stepSeconds)
{
    // Written as a negation so that a NaN step is refused too.
    if (!(stepSeconds > 0.0f))
        return;
    // The index moves on just for seeds that stay; after an erase the next seed has slid into
    // position i.
    for (size_t i = 0; i < m_Seeds.size();)
    {
        scaCarpetSeed& seed = m_Seeds[i];
        seed.m_Timer -= stepSeconds;
        if (seed.m_Timer > 0.0f)
        {
            ++i;
            continue;
        }
        const P2f point(seed.m_X, seed.m_Y);
        // The player is placing a carpet over the seed: it waits.
        const qkVector<P2f>& placing = m_ManualBuilder.GetCurrentRegion().m_Polygon;
        if (m_ManualBuilder.IsActive() && IsPointInPointList(placing.data(), int32_t(placing.size()), point, false))
        {
            // The timer stays at or below zero, so the seed is tried again on the next call.
            ++i;
            continue;
        }
        m_SeedRoads.clear();
        const float minX = point.x - SEED_REACH;
        const float minY = point.y - SEED_REACH;
        const float maxX = point.x + SEED_REACH;
        const float maxY = point.y + SEED_REACH;
        scaGetCarpetHooks().m_GetRoadSegmentsInRect(minX, minY, maxX, maxY, m_SeedRoads);
        // Roads and carpets may have appeared since the seed was queued, so the point is tested
        // again before the costly sweep. Either failure drops the seed for good. The last argument
        // limits the builder to the root region, without looking behind gaps.
        if (IsPointBlocked(point, m_SeedRoads, GetCarpetsInRect(minX, minY, maxX, maxY)) ||
            !m_AutoBuilder.TryGrow(point, m_Parameters.m_MinAutoCarpetArea, m_Parameters.m_MaxAutoCarpetArea, true))
        {
            m_Seeds.erase(m_Seeds.begin() + ptrdiff_t(i));
            continue;
        }
        scaCarpetDesc desc;
        desc.m_Polygon = m_AutoBuilder.GetCurrentRegion().m_Polygon;
        desc.m_Height = m_AutoBuilder.GetCurrentRegion().m_Height;
        // Kept when no prototype is drawn.
        desc.m_Type = E_SCA_Carpet_AllAm_1;
        const proPrototype* prototype = nullptr;
        const qkVector<proPrototype*>& prototypes = m_Parameters.m_AutoPrototypes;
        // The empty check also protects the modulo from a division by zero.
        if (!prototypes.empty())
            prototype = prototypes[size_t(qkGetCurrentRandom().Next()) % prototypes.size()];
        // Set again for each carpet, so that the name given for an earlier one does not linger.
        if (scaMotifCarpetManager* motifs = scaMotifCarpetManager::Get())
            motifs->SetMotif(prototype != nullptr && prototype->m_IsCarpetMotif ? prototype->GetName().c_str() : "");
        if (prototype != nullptr)
            desc.m_Type = GetDressingType(prototype);
        scaCarpetSurface* carpet = AddSurfaceCarpet(desc);
        // AddSurfaceCarpet may yield no carpet, and then there is no centroid to place the object
        // at.
        if (prototype != nullptr && carpet != nullptr)
        {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            carpet->GetCentroid(x, y, z);
            scaGetCarpetHooks().m_PlaceCarpetObject(prototype, P3f(x, y, z), carpet);
            scaGetCarpetHooks().m_InvalidateShadows();
        }
        // The seed is used up whether or not a carpet came of it.
        m_Seeds.erase(m_Seeds.begin() + ptrdiff_t(i));
        return;
    }
}
