// vhTrafficRoads: small road networks as the street traffic sees them, for its tests, fuzz target and benchmark.
#pragma once

#include "simTrafficCarpetSite.h"
#include "simTrafficRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

// A road point with its segments in the order they were joined.
class vhTrafficPoint : public simTrafficRoadPoint
{
public:
    explicit vhTrafficPoint(const P3f& position) : m_Position(position) {}
    const P3f& GetPosition() const override { return m_Position; }
    // This count also decides whether a vhTrafficRoad ending here is cut back by its trim.
    int32_t GetSegmentCount() const override { return int32_t(m_Segments.size()); }
    simTrafficRoad* GetSegment(int32_t index) const override { return m_Segments[size_t(index)]; }

    P3f m_Position;
    // Filled by vhTrafficNetwork::Road and not owned. A segment's index is its place in the order
    // of joining.
    std::vector<simTrafficRoad*> m_Segments;
};

// A straight flat road: its crossroad area reaches m_Trim into it at a point that joins two or more segments;
// the speed is vmax × (1.5 − 2 × density) clamped to [100, vmax].
class vhTrafficRoad : public simTrafficRoad
{
public:
    struct Building
    {
        P3f m_Position;
        // Indexed by culture, 0 to 5.
        uint32_t m_Citizens[6] = {0, 0, 0, 0, 0, 0};
    };

    // Only stores the ends. The road enters the points' segment lists in vhTrafficNetwork::Road,
    // so one built directly does not count as joined.
    vhTrafficRoad(vhTrafficPoint* a, vhTrafficPoint* b, int32_t type) : m_A(a), m_B(b), m_Type(type)
    {
        const P3f d = b->m_Position - a->m_Position;
        // The length is measured in the ground plane and z is left out: ends 300 and 400 apart in
        // x and y give 500. It is taken once, so moving a point later does not change it.
        m_Length = std::sqrt(d.x * d.x + d.y * d.y);
    }
    simTrafficRoadPoint* GetStartPoint() const override { return m_A; }
    simTrafficRoadPoint* GetEndPoint() const override { return m_B; }
    int32_t GetType() const override { return m_Type; }
    float GetLength() const override { return m_Length; }
    // The segment count is read at each call, so joining another road later moves the free start.
    // A road of 1000 between two joined points is free from 600 to 400, start beyond end; a free
    // stretch there needs a length above 1200.
    float GetFreeStart() const override { return m_A->GetSegmentCount() >= 2 ? std::min(m_Trim, m_Length) : 0.0f; }
    float GetFreeEnd() const override
    {
        return m_B->GetSegmentCount() >= 2 ? std::max(m_Length - m_Trim, 0.0f) : m_Length;
    }
    uint32_t GetUsers() const override
    {
        uint32_t n = 0;
        for (uint32_t u : m_CultureUsers)
            n += u;
        return n;
    }
    uint32_t GetCultureUsers(int32_t culture) const override
    {
        // A culture outside 0 to 5 gives 0 here, while GetLinkedBuildingCitizens indexes its array
        // unchecked.
        return culture >= 0 && culture < 6 ? m_CultureUsers[culture] : 0;
    }
    float GetTrafficWeight() const override { return m_Weight; }
    // The mask folds every index onto the two flags: 2 reads the first, 3 the second.
    bool GetGeneratorFlag(int32_t index) const override { return m_Generators[index & 1]; }
    float GetSpeed(int32_t, float density) const override
    {
        // With the default 1400, speed stays full up to density 0.25, is 700 at 0.5 and reaches
        // the floor of 100 before 0.75. m_MaxSpeed must not go below 100, since std::clamp needs
        // its bounds in order.
        return std::clamp(m_MaxSpeed * (1.5f - 2.0f * density), 100.0f, m_MaxSpeed);
    }
    float GetHeightAtDistance(float, P3f& normal) const override
    {
        // The start point's height holds for the whole road, whatever the distance and the end
        // point's z.
        normal = P3f(0.0f, 0.0f, 1.0f);
        return m_A->m_Position.z;
    }
    int32_t GetLinkedBuildingCount() const override { return int32_t(m_Buildings.size()); }
    P3f GetLinkedBuildingPosition(int32_t index) const override { return m_Buildings[size_t(index)].m_Position; }
    uint32_t GetLinkedBuildingCitizens(int32_t index, int32_t culture) const override
    {
        return m_Buildings[size_t(index)].m_Citizens[culture];
    }
    int32_t GetSpanCount() const override { return int32_t(m_Spans.size()); }
    void GetSpan(int32_t index, float& start, float& end, int32_t& kind) const override
    {
        start = m_Spans[size_t(index)].m_Start;
        end = m_Spans[size_t(index)].m_End;
        kind = m_Spans[size_t(index)].m_Kind;
    }
    int32_t GetFurnitureCount() const override { return int32_t(m_Furniture.size()); }
    void GetFurniture(int32_t index, P3f& position, int32_t& side, float& along, float& across) const override
    {
        const Furniture& f = m_Furniture[size_t(index)];
        position = f.m_Position;
        side = f.m_Side;
        along = f.m_Along;
        across = f.m_Across;
    }

    vhTrafficPoint* m_A;
    vhTrafficPoint* m_B;
    int32_t m_Type;
    float m_Length = 0.0f;
    float m_Trim = 600.0f;
    uint32_t m_CultureUsers[6] = {100, 100, 100, 100, 100, 100};
    float m_Weight = 1.0f;
    bool m_Generators[2] = {false, false};
    float m_MaxSpeed = 1400.0f;
    // Starts empty, as do the spans and the furniture; a test fills these lists directly, and the
    // getters hand out the entries as stored.
    std::vector<Building> m_Buildings;
    struct Span
    {
        float m_Start = 0.0f;
        float m_End = 0.0f;
        int32_t m_Kind = 0;
    };
    std::vector<Span> m_Spans;
    struct Furniture
    {
        P3f m_Position;
        int32_t m_Side = 0;
        float m_Along = 0.0f;
        float m_Across = 0.0f;
    };
    std::vector<Furniture> m_Furniture;
};

// A ground-carpet site whose link nodes are points; it takes every pedestrian offered unless told not to.
class vhTrafficCarpet : public simTrafficCarpetSite
{
public:
    // The node must be the address of a P3f itself; the cast from void* cannot notice another
    // type.
    P3f GetLinkPosition(const void* node) const override { return *static_cast<const P3f*>(node); }
    bool AddWalker(const void* node, TrafficObjectId id) override
    {
        // A refused walker leaves no trace in the lists.
        if (!m_Accepts)
            return false;
        // The two lists grow together, so entry i of m_WalkerNodes is the node where walker i was
        // added.
        m_Walkers.push_back(id);
        m_WalkerNodes.push_back(node);
        return true;
    }
    // Only notes the call, in order and with repeats; the segment is never read.
    void RemovePavementLink(simTrafficRoadSegment* segment) override { m_Unlinked.push_back(segment); }

    bool m_Accepts = true;
    std::vector<TrafficObjectId> m_Walkers;
    std::vector<const void*> m_WalkerNodes;
    std::vector<simTrafficRoadSegment*> m_Unlinked;
};

// The points and roads of a network; the named fixtures join roads of the length given at one point.
class vhTrafficNetwork
{
public:
    vhTrafficPoint* Point(float x, float y)
    {
        // A deque keeps its elements in place when it grows at the end, so the pointers given out
        // stay valid as more points are made.
        m_Points.emplace_back(P3f(x, y, 0.0f));
        return &m_Points.back();
    }
    vhTrafficRoad* Road(vhTrafficPoint* a, vhTrafficPoint* b, int32_t type = 0)
    {
        m_Roads.emplace_back(a, b, type);
        vhTrafficRoad* road = &m_Roads.back();
        // Joined at the start point first, then at the end point. A road from a point to itself
        // would be listed there twice.
        a->m_Segments.push_back(road);
        b->m_Segments.push_back(road);
        return road;
    }
    // One road with two dead ends.
    static void DeadEnd(vhTrafficNetwork& n, float length, int32_t type = 0)
    {
        // C++ does not fix which of the two points is made first, so reach them through the road's
        // m_A and m_B and not by their place in m_Points.
        n.Road(n.Point(0.0f, 0.0f), n.Point(length, 0.0f), type);
    }
    // Two roads of one type in a straight line.
    static void Straight(vhTrafficNetwork& n, float length, int32_t type = 0)
    {
        // Made first because both roads share it. With two segments it trims both roads, while the
        // outer ends stay untrimmed.
        vhTrafficPoint* middle = n.Point(length, 0.0f);
        n.Road(n.Point(0.0f, 0.0f), middle, type);
        n.Road(middle, n.Point(2.0f * length, 0.0f), type);
    }
    // Two roads at a right angle.
    static void Bend(vhTrafficNetwork& n, float length, int32_t type = 0)
    {
        vhTrafficPoint* corner = n.Point(length, 0.0f);
        n.Road(n.Point(0.0f, 0.0f), corner, type);
        n.Road(corner, n.Point(length, length), type);
    }
    // Three roads at one point.
    static void T(vhTrafficNetwork& n, float length, int32_t type = 0)
    {
        // The first road ends at the centre and the other two start there, so both directions of
        // arrival occur.
        vhTrafficPoint* centre = n.Point(0.0f, 0.0f);
        n.Road(n.Point(-length, 0.0f), centre, type);
        n.Road(centre, n.Point(length, 0.0f), type);
        n.Road(centre, n.Point(0.0f, length), type);
    }
    // Four roads at one point.
    static void X(vhTrafficNetwork& n, float length, int32_t type = 0)
    {
        // At the centre, segments 0 and 1 lie opposite each other along x, and 2 and 3 along y.
        vhTrafficPoint* centre = n.Point(0.0f, 0.0f);
        n.Road(n.Point(-length, 0.0f), centre, type);
        n.Road(centre, n.Point(length, 0.0f), type);
        n.Road(n.Point(0.0f, -length), centre, type);
        n.Road(centre, n.Point(0.0f, length), type);
    }
    // A square grid of cells × cells blocks of the length given.
    static void Grid(vhTrafficNetwork& n, int32_t cells, float length)
    {
        // Stored row by row with cells + 1 points a row: 2 cells give 9 points, and at(1, 2) is
        // entry 7.
        std::vector<vhTrafficPoint*> points;
        for (int32_t y = 0; y <= cells; ++y)
            for (int32_t x = 0; x <= cells; ++x)
                points.push_back(n.Point(float(x) * length, float(y) * length));
        auto at = [&](int32_t x, int32_t y) { return points[size_t(y * (cells + 1) + x)]; };
        for (int32_t y = 0; y <= cells; ++y)
            for (int32_t x = 0; x <= cells; ++x)
            {
                // Each point joins only its neighbours at x + 1 and y + 1, so no road is made
                // twice: 2 cells give 12 roads. The formulas spread types 0 to 3 over the grid.
                if (x < cells)
                    n.Road(at(x, y), at(x + 1, y), (x + y) % 4);
                if (y < cells)
                    n.Road(at(x, y), at(x, y + 1), (x * 3 + y) % 4);
            }
    }

    // Roads and points refer to each other by address, so a copied network would still point into
    // the first one.
    std::deque<vhTrafficPoint> m_Points;
    std::deque<vhTrafficRoad> m_Roads;
};
