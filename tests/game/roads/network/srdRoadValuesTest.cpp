// Tests of the values spread along roads: the flood from a point and its cost, competing sources, the preview of a
// selection, the climb to a source, the transport stations' reach, the district culture and the step-state record
// of the job reach.
#include "srdRoadManager.h"

#include "cSimParameters.h"
#include "entRoadQueries.h"
#include "entTestSupport.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A road manager over flat ground in a world of entities, with city parameters whose cost of travel is
// CoefTrafic / TMaxTrafic = 0.01. The roads reach the world's entities through their hooks table, filled as the
// entity controller fills it.
class srdRoadValuesTest : public entWorldTest
{
protected:
    srdRoadValuesTest() : m_Ground(192, 800.0f, 1.0f, [](float, float) { return 0.0f; })
    {
        entFillRoadQueries();
        m_Parameters.m_CoefTrafic = 1.0f;
        m_Parameters.m_TMaxTrafic = 100.0f;
        m_Parameters.m_TaxiStationDistance = 10000.0f;
        m_Parameters.m_DistrictCultureJobEmitDistance = 10000.0f;
    }

    // A chain of straight roads along x through the given x positions, each turned slightly so that the
    // edits keep every point; every segment takes the travel time given.
    std::vector<srdRoadMeshPoint*> Chain(const std::vector<float>& xs, float travelTime)
    {
        std::vector<srdRoadMeshPoint*> points;
        for (size_t i = 0; i + 1 < xs.size(); ++i)
        {
            const float y0 = (i % 2) == 0 ? 0.0f : 500.0f;
            const float y1 = (i % 2) == 0 ? 500.0f : 0.0f;
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(xs[i], y0, 0), P3f(xs[i + 1], y1, 0)}, false, false, false);
        }
        for (size_t i = 0; i < xs.size(); ++i)
            points.push_back(m_Roads.FindPointNear(P3f(xs[i], (i % 2) == 0 ? 0.0f : 500.0f, 0)));
        for (srdMeshSegment* s : m_Roads.GetSegments())
            srdFloodStamps::SetTravelTime(s->m_fTravelTime, travelTime);
        return points;
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    cSimParameters m_Parameters;
    srdRoadManager m_Roads;
};

TEST_F(srdRoadValuesTest, AFloodReachesAsFarAsItsValuePaysForTheTravelTime)
{
    // Segments of travel time 2500: a value of 100 pays 0.01 per unit, so it reaches 10000 of travel time.
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 10000, 20000, 30000, 40000, 50000, 60000}, 2500.0f);
    for (srdRoadMeshPoint* point : p)
        ASSERT_NE(point, nullptr);
    const int32_t index = 6 * 1 + 3;
    p[0]->m_afValues[index] = 100.0f; // the caller seeds the point itself
    m_Roads.TransmitPoint(p[0], 100.0f, 1234, index);
    const float expected[] = {0.0f, 75.0f, 50.0f, 25.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 1; i < p.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(p[i]->m_afValues[index], expected[i]);
        EXPECT_EQ(p[i]->m_anSources[index], expected[i] > 0.0f ? 1234 : 0);
        EXPECT_EQ(p[i]->m_fSpreadDistance, 0.0f); // reset after the flood
    }
    // A value of 0 or less is never spread.
    m_Roads.ResetValues(1, 3);
    m_Roads.TransmitPoint(p[0], 0.0f, 99, index);
    m_Roads.TransmitPoint(p[0], -5.0f, 99, index);
    for (srdRoadMeshPoint* point : p)
        EXPECT_EQ(point->m_anSources[index], 0);
}

TEST_F(srdRoadValuesTest, AWeakerSourceLeavesAStrongerOnesPointsAndDoesNotPassThem)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 10000, 20000, 30000}, 1000.0f);
    const int32_t index = 2;
    p[1]->m_afValues[index] = 100.0f;
    p[1]->m_anSources[index] = 7;
    m_Roads.TransmitPoint(p[1], 100.0f, 7, index);
    // Source 8 starts at p[3] with 95: p[2] already holds 90 from source 7, so 85 does not replace it.
    m_Roads.TransmitPoint(p[3], 95.0f, 8, index);
    EXPECT_FLOAT_EQ(p[2]->m_afValues[index], 90.0f);
    EXPECT_EQ(p[2]->m_anSources[index], 7);
    EXPECT_EQ(p[1]->m_anSources[index], 7);
    EXPECT_FLOAT_EQ(p[0]->m_afValues[index], 90.0f);
    EXPECT_EQ(p[0]->m_anSources[index], 7);
}

// The flood of a grid of roads of mixed travel times, where a point is often improved again while it waits,
// leaves what the plain flood leaves: the flood that queues a point at each improvement and turns it each time.
TEST_F(srdRoadValuesTest, AGridsFloodGivesWhatThePlainFloodGives)
{
    const int32_t side = 5;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j + 1 < side; ++j)
        {
            const float a = float(j) * 8000.0f;
            const float b = float(j + 1) * 8000.0f;
            const float c = float(i) * 8000.0f;
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(a, c, 0), P3f(b, c, 0)}, false, false, false);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(c, a, 0), P3f(c, b, 0)}, false, false, false);
        }
    uint32_t k = 0;
    for (srdMeshSegment* segment : m_Roads.GetSegments())
        srdFloodStamps::SetTravelTime(segment->m_fTravelTime, 300.0f + float((k++ * 2654435761u) % 1700u));
    std::vector<srdRoadMeshPoint*> points;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j)
            if (srdRoadMeshPoint* point = m_Roads.FindPointNear(P3f(float(i) * 8000.0f, float(j) * 8000.0f, 0)))
                if (std::find(points.begin(), points.end(), point) == points.end())
                    points.push_back(point);
    ASSERT_GE(points.size(), size_t(side * side));
    const int32_t index = 3;
    const float factor = m_Parameters.m_CoefTrafic / m_Parameters.m_TMaxTrafic;
    // The plain flood, on the same points.
    const auto plain = [&](srdRoadMeshPoint* start, float value, int32_t source) {
        std::vector<srdRoadMeshPoint*> flood{start};
        std::vector<srdRoadMeshPoint*> touched;
        for (size_t i = 0; i < flood.size(); ++i)
        {
            srdRoadMeshPoint* q = flood[i];
            for (srdMeshSegment* g : q->GetSegments())
            {
                srdRoadMeshPoint* e = g->GetOtherPoint(q);
                if (e == nullptr || e == q)
                    continue;
                const float cost = g->m_fTravelTime + q->m_fSpreadDistance;
                const float w = value - cost * factor;
                if (w > 0.0f && w > e->m_afValues[index])
                {
                    e->m_fSpreadDistance = cost;
                    e->m_afValues[index] = w;
                    e->m_anSources[index] = source;
                    flood.push_back(e);
                    touched.push_back(e);
                }
            }
        }
        for (srdRoadMeshPoint* e : touched)
            e->m_fSpreadDistance = 0.0f;
        start->m_fSpreadDistance = 0.0f;
    };
    struct Kept
    {
        float m_Value;
        int32_t m_Source;
    };
    // Three rounds: the grid as made, then with other travel times, then with a road more (the dense copy the
    // flood keeps of the graph must follow both).
    for (int32_t round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        if (round == 1)
            for (srdMeshSegment* segment : m_Roads.GetSegments())
                srdFloodStamps::SetTravelTime(segment->m_fTravelTime, 200.0f + float((k++ * 40503u) % 2100u));
        if (round == 2)
        {
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(-8000.0f, 500.0f, 0)}, false, false, false);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(-8000.0f, 500.0f, 0), P3f(0, 8000.0f * float(side - 1), 0)},
                                    false, false, false);
            for (srdMeshSegment* segment : m_Roads.GetSegments())
                if (segment->m_fTravelTime <= 0.0f || segment->m_fTravelTime > 2300.0f)
                    srdFloodStamps::SetTravelTime(segment->m_fTravelTime, 350.0f);
        }
        std::vector<Kept> expected;
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            m_Roads.ResetValues(0, 3);
            for (size_t s = 0; s < points.size(); s += 3)
            {
                const float value = 60.0f + float(s % 7) * 9.0f;
                points[s]->m_afValues[index] = std::max(points[s]->m_afValues[index], value);
                if (pass == 0)
                    plain(points[s], value, int32_t(s) + 1);
                else
                    m_Roads.TransmitPoint(points[s], value, int32_t(s) + 1, index);
            }
            for (size_t i = 0; i < points.size(); ++i)
            {
                const Kept kept{points[i]->m_afValues[index], points[i]->m_anSources[index]};
                if (pass == 0)
                {
                    expected.push_back(kept);
                    continue;
                }
                SCOPED_TRACE(i);
                EXPECT_EQ(kept.m_Value, expected[i].m_Value);
                EXPECT_EQ(kept.m_Source, expected[i].m_Source);
                EXPECT_EQ(points[i]->m_fSpreadDistance, 0.0f);
            }
        }
    }
}

// A preview spread kept in the flood's copy (TransmitPreviewToRead after the slot is cleared) shows at every door
// read what TransmitEntity's spread on the records shows, the next clearing leaves every record 0, and any other
// use of the slot, or a change of the network's shape, finds the records whole.
TEST_F(srdRoadValuesTest, APreviewSpreadKeptInTheFloodsCopyReadsAsTheRecordsSpread)
{
    const int32_t side = 4;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j + 1 < side; ++j)
        {
            const float a = float(j) * 8000.0f;
            const float b = float(j + 1) * 8000.0f;
            const float c = float(i) * 8000.0f;
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(a, c, 0), P3f(b, c, 0)}, false, false, false);
            m_Roads.AddStraightRoad(PosingRoadPiece{P3f(c, a, 0), P3f(c, b, 0)}, false, false, false);
        }
    uint32_t k = 0;
    for (srdMeshSegment* segment : m_Roads.GetSegments())
        srdFloodStamps::SetTravelTime(segment->m_fTravelTime, 300.0f + float((k++ * 2654435761u) % 1700u));
    const qkVector<srdMeshSegment*>& segments = m_Roads.GetSegments();
    ASSERT_GE(segments.size(), size_t(8));
    // Three buildings on three segments, a quarter of the way along: no job record, so each spreads 100.
    std::vector<entBase*> buildings;
    for (size_t n = 0; n < 3; ++n)
    {
        srdMeshSegment* segment = segments[(n * 5) % segments.size()];
        entBase* building = Make(entCLASS_BUILDING, "villa");
        entRoadLink link;
        link.SetSegment(segment);
        const P3f& a = segment->GetStart()->GetPosition();
        const P3f& b = segment->GetEnd()->GetPosition();
        link.SetAccessPoint(P3f(a.x + 0.25f * (b.x - a.x), a.y + 0.25f * (b.y - a.y), 0.0f));
        building->SetRoadLink(link);
        buildings.push_back(building);
    }
    const int32_t culture = 2;
    const int32_t index = 24 + culture;
    const qkVector<srdRoadMeshPoint*>& points = m_Roads.GetPoints();
    struct Kept
    {
        float m_Value;
        int32_t m_Source;
    };
    const auto row = [&] {
        std::vector<Kept> kept;
        for (const srdRoadMeshPoint* point : points)
            kept.push_back(Kept{point->m_afValues[index], point->m_anSources[index]});
        return kept;
    };
    for (entBase* building : buildings)
    {
        SCOPED_TRACE(building->GetGuid());
        m_Roads.ResetValues(4, culture);
        m_Roads.TransmitEntity(3, culture, building, true);
        const std::vector<Kept> expected = row();
        size_t reached = 0;
        for (const Kept& kept : expected)
            reached += kept.m_Value > 0.0f ? 1 : 0;
        EXPECT_GT(reached, points.size() / 2);
        m_Roads.ResetValues(4, culture);
        m_Roads.TransmitPreviewToRead(culture, building);
        // Until read, the spread waits in the copy: the records still hold 0.
        size_t waiting = 0;
        for (size_t i = 0; i < points.size(); ++i)
            waiting += points[i]->m_afValues[index] != expected[i].m_Value ? 1 : 0;
        EXPECT_EQ(waiting, reached);
        // Read at every segment's doors: each read writes its two points back, the rest waits in the copy.
        for (srdMeshSegment* segment : segments)
        {
            m_Roads.SettleValuesAt(index, segment);
            for (const srdRoadMeshPoint* end : {segment->GetStart(), segment->GetEnd()})
            {
                const size_t at = size_t(std::find(points.begin(), points.end(), end) - points.begin());
                ASSERT_LT(at, points.size());
                EXPECT_EQ(end->m_afValues[index], expected[at].m_Value);
                EXPECT_EQ(end->m_anSources[index], expected[at].m_Source);
            }
        }
        m_Roads.ResetValues(4, culture);
        for (const Kept& kept : row())
        {
            EXPECT_EQ(kept.m_Value, 0.0f);
            EXPECT_EQ(kept.m_Source, 0);
        }
        // Unread, then another use of the slot: the records are whole before it.
        m_Roads.TransmitPreviewToRead(culture, building);
        m_Roads.SettleFlood();
        const std::vector<Kept> settled = row();
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_EQ(settled[i].m_Value, expected[i].m_Value);
            EXPECT_EQ(settled[i].m_Source, expected[i].m_Source);
        }
        for (const srdRoadMeshPoint* point : points)
            EXPECT_EQ(point->m_fSpreadDistance, 0.0f);
    }
    // Another culture's spread of the same building and value, on the same copy, takes the first one's slots and
    // values: it reads as that culture's spread on the records.
    srdRoadManager::SetPreviewColumnCheck(false);
    for (const int32_t other : {3, 4})
    {
        SCOPED_TRACE(other);
        const int32_t at = 24 + other;
        m_Roads.ResetValues(4, other);
        m_Roads.TransmitEntity(3, other, buildings[1], true);
        std::vector<Kept> records;
        for (const srdRoadMeshPoint* point : points)
            records.push_back(Kept{point->m_afValues[at], point->m_anSources[at]});
        m_Roads.ResetValues(4, other);
        const uint64_t before = srdRoadManager::GetPreviewColumnCounts().m_Reused;
        m_Roads.TransmitPreviewToRead(other, buildings[1]);
        m_Roads.SettleFlood();
        EXPECT_EQ(srdRoadManager::GetPreviewColumnCounts().m_Reused, before + 1u);
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_EQ(points[i]->m_afValues[at], records[i].m_Value);
            EXPECT_EQ(points[i]->m_anSources[at], records[i].m_Source);
        }
    }
    // A shape change while the spread waits in the copy writes it back first.
    m_Roads.ResetValues(4, culture);
    m_Roads.TransmitEntity(3, culture, buildings[0], true);
    const std::vector<Kept> expected = row();
    m_Roads.ResetValues(4, culture);
    m_Roads.TransmitPreviewToRead(culture, buildings[0]);
    m_Roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(-8000.0f, 500.0f, 0)}, false, false, false);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(points[i]->m_afValues[index], expected[i].m_Value);
        EXPECT_EQ(points[i]->m_anSources[index], expected[i].m_Source);
    }
}

TEST_F(srdRoadValuesTest, SpreadFromALinkSeedsBothEndsByTheDistanceAlongTheSegment)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 10000, 20000}, 1000.0f);
    srdMeshSegment* s = p[0]->GetSegment(0);
    entRoadLink link;
    link.SetSegment(s);
    const P3f& a = p[0]->GetPosition();
    const P3f& b = p[1]->GetPosition();
    link.SetAccessPoint(P3f(a.x + 0.25f * (b.x - a.x), a.y + 0.25f * (b.y - a.y), 0.0f));
    m_Roads.SpreadFromLink(2, 1, 501, link, 50.0f);
    const int32_t index = 13;
    // A quarter of the segment costs 250 of travel time, three quarters 750, at 0.01 each.
    EXPECT_NEAR(p[0]->m_afValues[index], 47.5f, 1e-3f);
    EXPECT_NEAR(p[1]->m_afValues[index], 42.5f, 1e-3f);
    EXPECT_NEAR(p[2]->m_afValues[index], 32.5f, 1e-3f);
    EXPECT_EQ(p[2]->m_anSources[index], 501);
}

TEST_F(srdRoadValuesTest, SelectingAnUnbuiltEntityClearsThePreview)
{
    Chain({0, 10000}, 1000.0f);
    m_Roads.SetPreviewActive(true);
    EXPECT_EQ(m_Roads.GetPreviewState(), 0);
    entBase* ghost = Make(entCLASS_BUILDING, "villa");
    ghost->SetGhost(true);
    m_Roads.SelectEntity(ghost);
    EXPECT_EQ(m_Roads.GetPreviewState(), -1);
    EXPECT_EQ(m_Roads.GetSelectedEntity(), nullptr);
    m_Roads.SelectEntity(nullptr);
    EXPECT_EQ(m_Roads.GetPreviewState(), -1);
    // The placement's preview: its link and value mark it for the next frame, which spreads it once.
    srdMeshSegment* s = m_Roads.GetSegments()[0];
    entRoadLink link;
    link.SetSegment(s);
    link.SetAccessPoint(s->GetStart()->GetPosition());
    m_Roads.SetPreviewKind(3, -1);
    m_Roads.SetPreviewLink(link, 60.0f);
    EXPECT_TRUE(m_Roads.NeedsPreviewUpdate());
    m_Roads.UpdatePreview();
    EXPECT_FALSE(m_Roads.NeedsPreviewUpdate());
    EXPECT_FLOAT_EQ(s->GetStart()->m_afValues[24 + 3], 60.0f);
    EXPECT_FLOAT_EQ(s->GetEnd()->m_afValues[24 + 3], 50.0f);
}

TEST_F(srdRoadValuesTest, TheClimbFollowsRisingValuesToTheSourcesSegment)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 10000, 20000, 30000, 40000}, 1000.0f);
    srdMeshSegment* first = p[0]->GetSegment(0);
    srdMeshSegment* last = p[4]->GetSegment(0);
    entBase* home = Make(entCLASS_BUILDING, "house");
    entBase* work = Make(entCLASS_BUILDING, "school");
    entRoadLink homeLink;
    homeLink.SetSegment(first);
    homeLink.SetAccessPoint(p[0]->GetPosition());
    home->SetRoadLink(homeLink);
    entRoadLink workLink;
    workLink.SetSegment(last);
    workLink.SetAccessPoint(p[4]->GetPosition());
    work->SetRoadLink(workLink);
    m_Roads.TransmitEntity(0, 2, work, false);
    ASSERT_GT(p[1]->m_afValues[2], 0.0f);
    EXPECT_EQ(p[1]->m_anSources[2], static_cast<int32_t>(work->GetGuid()));
    srdRoadRouteRecord route;
    ASSERT_TRUE(m_Roads.FindSourceAlongRoads(0, 2, first, route, home, -1));
    EXPECT_EQ(route.m_pSource, work);
    ASSERT_EQ(route.m_Route.size(), 4u);
    EXPECT_EQ(route.m_Route.front(), first);
    EXPECT_EQ(route.m_Route.back(), last);
    EXPECT_NEAR(route.m_fTravelTime, 4000.0f, 1.0f);
    // A source of another kind is not found.
    srdRoadRouteRecord none;
    EXPECT_FALSE(m_Roads.FindSourceAlongRoads(1, 2, first, none, home, -1));
}

TEST_F(srdRoadValuesTest, AStationMarksItsShortSegmentAndItsFloodLeavesTheAttractionValues)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 6000, 20000}, 1000.0f);
    srdMeshSegment* own = p[0]->GetSegment(0);
    srdMeshSegment* next = p[2]->GetSegment(0);
    ASSERT_NE(own, next);
    Prototype("temple")->m_IsStationTaxi = true;
    entBase* station = Make(entCLASS_BUILDING, "temple", 0, 3000.0f, 250.0f);
    entRoadLink link;
    link.SetSegment(own);
    link.SetAccessPoint(P3f(3000.0f, 250.0f, 0.0f));
    station->SetRoadLink(link);
    own->LinkEntity(station);
    ASSERT_EQ(m_Manager.GetList(entLIST_TAXI_STATIONS).size(), 1u);
    // Attraction of kind 0 for cultures 0 to 2 shares no cell with the station reach.
    for (srdRoadMeshPoint* point : p)
        for (int32_t c = 0; c < 3; ++c)
            point->m_afValues[c] = 42.0f;

    m_Roads.RecomputeAll();
    EXPECT_TRUE(own->HasTaxiLine());
    EXPECT_FALSE(own->HasBusLine());
    for (srdRoadMeshPoint* point : p)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(point->m_afValues[c], 42.0f);
    const float half = own->GetLength() / 2.0f;
    EXPECT_NEAR(p[0]->m_afStationReach[0], 10000.0f - half, 1.0f);
    EXPECT_NEAR(p[1]->m_afStationReach[0], 10000.0f - half, 1.0f);
    EXPECT_EQ(p[2]->m_afStationReach[0], 0.0f); // the next segment is longer than what is left
    // The own segment, shorter than the reach, gives R − length / 2 to its neighbours.
    own->SetLine(0, 0);
    const P2f at(3000.0f, 250.0f);
    EXPECT_NEAR(m_Roads.ReachSegment(own, p[0], 0, &at), 10000.0f - half, 1e-2f);
    EXPECT_TRUE(own->HasTaxiLine());
    EXPECT_EQ(m_Roads.ReachSegment(own, p[0], 0, &at), 0.0f); // already marked
    own->UnlinkEntity(station); // the world deletes its entities without telling the roads
}

TEST_F(srdRoadValuesTest, TheDistrictFloodSpreadsResidentsAndTheSegmentsTakeTheirCulture)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 4000, 8000, 30000}, 1000.0f);
    srdMeshSegment* s = p[0]->GetSegment(0);
    entBase* house = Make(entCLASS_BUILDING, "house", 0, 1000.0f, 100.0f);
    entRoadLink link;
    link.SetSegment(s);
    link.SetAccessPoint(P3f(1000.0f, 100.0f, 0.0f));
    house->SetRoadLink(link);
    static qkVector<simCitoyen*> s_Residents;
    s_Residents.assign(4, nullptr);
    static const entBase* s_House = nullptr;
    s_House = house;
    simGetCitizenHooks().m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* {
        return e == s_House ? &s_Residents : nullptr;
    };
    simGetCitizenHooks().m_GetHouseCulture = [](const entBase* e) { return e == s_House ? 2 : -1; };
    srdGetRoadHooks().m_GetCultureRelation = [](int32_t a, int32_t b) { return a == b ? 0.0f : -2.0f; };
    for (srdRoadMeshPoint* point : p)
        point->m_afValues[6 + 2] = 33.0f; // attraction of kind 1 stays
    m_Roads.ComputeDistrictCulture();
    // Both ends of the house's segment count its residents; the next point gets the remainder's share.
    EXPECT_FLOAT_EQ(p[0]->m_afDistrict[2], 4.0f);
    const float atNext = 10000.0f - std::sqrt(3000.0f * 3000.0f + 400.0f * 400.0f);
    EXPECT_NEAR(p[1]->m_afDistrict[2], 4.0f, 1e-3f);
    const float remainder = atNext - p[1]->GetSegment(1)->GetLength();
    EXPECT_NEAR(p[2]->m_afDistrict[2], remainder * 4.0f / 10000.0f, 1e-3f);
    EXPECT_EQ(p[3]->m_afDistrict[2], 0.0f);
    EXPECT_EQ(p[2]->m_nDistrictSource, static_cast<int32_t>(house->GetGuid()));
    EXPECT_EQ(s->m_nCulture, 2);
    for (srdRoadMeshPoint* point : p)
        EXPECT_EQ(point->m_afValues[6 + 2], 33.0f);
}

TEST_F(srdRoadValuesTest, ThePassOverAllHousesGivesWhatEachHousesFloodAloneGives)
{
    // Houses of two cultures on four of the chain's segments, their floods overlapping.
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 4000, 8000, 12000, 16000, 20000}, 1000.0f);
    static std::vector<const entBase*> s_Houses;
    s_Houses.clear();
    static qkVector<simCitoyen*> s_Residents;
    s_Residents.assign(3, nullptr);
    for (int32_t i = 0; i < 4; ++i)
    {
        srdRoadMeshPoint* a = p[static_cast<size_t>(i)];
        srdMeshSegment* s = nullptr;
        for (int32_t k = 0; k < a->GetSegmentCount(); ++k)
            if (a->GetSegment(k)->GetOtherPoint(a) == p[static_cast<size_t>(i) + 1])
                s = a->GetSegment(k);
        ASSERT_NE(s, nullptr);
        const float x = 4000.0f * static_cast<float>(i) + 1500.0f;
        entBase* house = Make(entCLASS_BUILDING, "house", 0, x, 100.0f);
        entRoadLink link;
        link.SetSegment(s);
        link.SetAccessPoint(P3f(x, 100.0f, 0.0f));
        house->SetRoadLink(link);
        s_Houses.push_back(house);
    }
    auto isHouse = [](const entBase* e) { return std::find(s_Houses.begin(), s_Houses.end(), e) != s_Houses.end(); };
    static bool (*s_IsHouse)(const entBase*) = nullptr;
    s_IsHouse = isHouse;
    simGetCitizenHooks().m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* {
        return s_IsHouse(e) ? &s_Residents : nullptr;
    };
    simGetCitizenHooks().m_GetHouseCulture = [](const entBase* e) {
        return s_IsHouse(e)
                   ? static_cast<int32_t>(std::find(s_Houses.begin(), s_Houses.end(), e) - s_Houses.begin()) % 2
                   : -1;
    };
    m_Roads.ComputeDistrictCulture();
    std::vector<float> pass;
    for (srdRoadMeshPoint* point : p)
        pass.insert(pass.end(), point->m_afDistrict, point->m_afDistrict + 6);
    for (srdRoadMeshPoint* point : p)
        std::fill(point->m_afDistrict, point->m_afDistrict + 6, 0.0f);
    for (const entBase* house : s_Houses)
        m_Roads.DistrictFlood(const_cast<entBase*>(house));
    std::vector<float> alone;
    for (srdRoadMeshPoint* point : p)
        alone.insert(alone.end(), point->m_afDistrict, point->m_afDistrict + 6);
    EXPECT_EQ(pass, alone);
    EXPECT_GT(pass[6 * 2 + 0], 0.0f); // both cultures reach the middle point
    EXPECT_GT(pass[6 * 2 + 1], 0.0f);
    s_Houses.clear();
}

// The job reach's record: the work values and sources of every point come back after a load, and a record that
// does not fit the network changes nothing.
TEST_F(srdRoadValuesTest, TheJobReachRecordBringsBackTheWorkValuesAndRefusesOneThatDoesNotFit)
{
    const std::vector<srdRoadMeshPoint*> p = Chain({0, 10000, 20000}, 1000.0f);
    ASSERT_EQ(m_Roads.GetPoints().size(), 3u);
    auto set = [&](float base) {
        for (size_t i = 0; i < m_Roads.GetPoints().size(); ++i)
            for (int32_t c = 0; c < 6; ++c)
            {
                m_Roads.GetPoints()[i]->m_afValues[18 + c] = base + float(10 * i + c);
                m_Roads.GetPoints()[i]->m_anSources[18 + c] = int32_t(100 * i) + c + 1;
            }
    };
    set(40.0f);
    // A service value (kind 2) is not the record's: the load keeps what the network holds.
    p[0]->m_afValues[12] = 5.0f;
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(srdRoadManager::WriteJobReach(out));
    const std::vector<uint8_t> record(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    ASSERT_EQ(record.size(), 8u + 3u * 48u);

    auto read = [](const std::vector<uint8_t>& bytes) {
        qkStreamBin in;
        in.SetMode(qkSTREAM_MODE_WRITE);
        if (!bytes.empty())
            in.Write(bytes.data(), 1, uint32_t(bytes.size()));
        in.Seek(0, qkSEEK_SET);
        in.SetMode(qkSTREAM_MODE_READ);
        return srdRoadManager::ReadJobReach(in);
    };
    set(0.0f);
    p[0]->m_afValues[12] = 7.0f;
    ASSERT_TRUE(read(record));
    for (size_t i = 0; i < 3; ++i)
        for (int32_t c = 0; c < 6; ++c)
        {
            EXPECT_FLOAT_EQ(m_Roads.GetPoints()[i]->m_afValues[18 + c], 40.0f + float(10 * i + c));
            EXPECT_EQ(m_Roads.GetPoints()[i]->m_anSources[18 + c], int32_t(100 * i) + c + 1);
        }
    EXPECT_FLOAT_EQ(p[0]->m_afValues[12], 7.0f);

    auto with = [&](size_t at, uint32_t word) {
        std::vector<uint8_t> bytes = record;
        std::memcpy(&bytes[at], &word, 4);
        return bytes;
    };
    float nan = NAN;
    uint32_t nanWord = 0;
    std::memcpy(&nanWord, &nan, 4);
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } refused[] = {
        {"empty", {}},
        {"another version", with(0, 2)},
        {"a point more than the network", with(4, 4)},
        {"a point fewer than the network", with(4, 2)},
        {"cut short", std::vector<uint8_t>(record.begin(), record.end() - 4)},
        {"a byte too many",
         [&] {
             std::vector<uint8_t> bytes = record;
             bytes.push_back(0);
             return bytes;
         }()},
        {"a value not a number", with(8 + 48 + 4, nanWord)},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.m_Name);
        set(1.0f);
        EXPECT_FALSE(read(r.m_Bytes));
        EXPECT_FLOAT_EQ(m_Roads.GetPoints()[1]->m_afValues[18 + 1], 1.0f + 11.0f) << "nothing applied";
        EXPECT_EQ(m_Roads.GetPoints()[2]->m_anSources[18 + 5], 206);
    }
    // A record of no point (a network too large for one) keeps the values the load computed.
    set(2.0f);
    const std::vector<uint8_t> none = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(read(none));
    EXPECT_FLOAT_EQ(m_Roads.GetPoints()[2]->m_afValues[18 + 3], 2.0f + 23.0f);
}

} // namespace
