// simTrafficPavement: one pavement of a road segment's traffic: its walking pedestrians and carpet spots.
#include "simTrafficPavement.h"

#include "qmMatrix.h"
#include "simTrafficGfxBank.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>

// Moves the pedestrians of one side of a road and hands each one's placement to the graphics bank.
// AddPedestrian and Insert put walkers in the list, and Process advances them, drops those past
// the end and lowers the segment's count for them. Init must have given a segment, or Process does
// nothing. The carpets are a separate list that Process and Clear leave alone.
void simTrafficPavement::Init(simTrafficRoadSegment* segment, int32_t side)
{
    m_Segment = segment;
    m_Side = side;
    Clear();
}

void simTrafficPavement::Clear()
{
    m_Walkers.clear();
}

bool simTrafficPavement::AddPedestrian(TrafficObjectId id, int32_t counted, int32_t kind)
{
    if (id == TRAFFIC_NONE)
        return false;
    // One walker short of 150 blocks the entry; at a speed of 100 it is free again after 1.5 units
    // of dt.
    for (const Walker& w : m_Walkers)
        if (w.m_X < ENTRY_ROOM)
            return false;
    Walker walker;
    walker.m_Id = id;
    walker.m_X = 0.0f;
    walker.m_Lateral = WIDTH * 0.5f;
    walker.m_Kind = kind;
    walker.m_Counted = counted;
    m_Walkers.push_back(walker);
    return true;
}

// Unlike AddPedestrian this asks for no room at the entry and takes any x; a walker placed beyond
// the road's length leaves at the next Process.
void simTrafficPavement::Insert(TrafficObjectId id, int32_t counted, float x, float lateral)
{
    if (id == TRAFFIC_NONE)
        return;
    Walker walker;
    walker.m_Id = id;
    walker.m_X = x;
    walker.m_Lateral = std::clamp(lateral, 0.0f, WIDTH);
    walker.m_Counted = counted;
    m_Walkers.push_back(walker);
}

void simTrafficPavement::Process(simTrafficGfxBank& bank, float dt)
{
    const simTrafficRoad* road = m_Segment != nullptr ? m_Segment->GetRoad() : nullptr;
    if (road == nullptr || road->GetStartPoint() == nullptr || road->GetEndPoint() == nullptr)
        return;
    const float length = road->GetLength();
    const P3f start = road->GetStartPoint()->GetPosition();
    const P3f end = road->GetEndPoint()->GetPosition();
    P3f u = P3f(end.x - start.x, end.y - start.y, 0.0f).Normalized();
    // A zero direction is replaced by the X axis, so that the side and walking axes never vanish.
    if (u.LengthSquared() == 0.0f)
        u = P3f(1.0f, 0.0f, 0.0f);
    // Side 1 lies at (u.y, −u.x) from the axis and walks from the start point; side 0 the other way.
    const P3f out = m_Side == 1 ? P3f(u.y, -u.x, 0.0f) : P3f(-u.y, u.x, 0.0f);
    const P3f along = m_Side == 1 ? u : -u;
    const P3f anchor = m_Side == 1 ? start : end;
    const int32_t type = road->GetType();
    // Distance from the road's axis to the pavement's inner edge: types 0, 1 and 2 give 300, 600
    // and 900, and type 3 gives 300 + 300 = 600.
    const float edge = 300.0f * float(type % 3 + 1) + (type == 3 ? 300.0f : 0.0f);
    size_t kept = 0;
    for (size_t i = 0; i < m_Walkers.size(); ++i)
    {
        Walker w = m_Walkers[i];
        w.m_X += WALK_SPEED * dt;
        // Written as a negation so that a NaN distance also makes the walker leave.
        if (!(w.m_X <= length))
        {
            const int32_t category = w.m_Counted;
            // A category out of range is taken from count 0, and the unsigned count stops at zero
            // instead of wrapping.
            uint32_t& count =
                m_Segment
                    ->m_PedestriansCurrent[m_Side][category >= 0 && category < TRAFFIC_CATEGORY_COUNT ? category : 0];
            count = count > 0 ? count - 1 : 0;
            continue;
        }
        m_Walkers[kept++] = w;
        // Heights are asked by distance from the start point: on side 0 of a road 1000 long, a
        // walker at 200 is at 800.
        const float d = m_Side == 1 ? w.m_X : length - w.m_X;
        P3f normal(0.0f, 0.0f, 1.0f);
        const float height = road->GetHeightAtDistance(d, normal);
        P3f position = anchor + along * w.m_X + out * (edge + w.m_Lateral);
        position.z = height;
        qmMatrix transform;
        // The height's normal is not used, so pedestrians stand upright on slopes.
        transform.SetAxes(out, -along, P3f(0.0f, 0.0f, 1.0f), position);
        // Within 300 of either end the pedestrian fades.
        const float opacity = std::clamp(std::min(w.m_X, length - w.m_X) / 300.0f, 0.0f, 1.0f);
        bank.AddPedestrian(w.m_Id, transform, opacity, w.m_Kind);
    }
    // The kept walkers were moved to the front in their old order; this cuts off the leftover
    // tail.
    m_Walkers.resize(kept);
}

bool simTrafficPavement::HasObject(TrafficObjectId id) const
{
    for (const Walker& w : m_Walkers)
        if (w.m_Id == id)
            return true;
    return false;
}

void simTrafficPavement::AddCarpet(const void* carpet, float u)
{
    m_Carpets.push_back(CarpetEntry{carpet, u});
}

bool simTrafficPavement::RemoveCarpet(const void* carpet)
{
    // Only the first match goes, so a carpet added twice must be removed twice.
    for (size_t i = 0; i < m_Carpets.size(); ++i)
        if (m_Carpets[i].m_Carpet == carpet)
        {
            m_Carpets.erase(m_Carpets.begin() + long(i));
            return true;
        }
    return false;
}
