// simTrafficCrossroad: the traffic record of a road point: its light cycle and the cars crossing it.
#include "simTrafficCrossroad.h"

#include "simTrafficConnection.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficLane.h"
#include "simTrafficManager.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <functional>

// Runs the light cycle of a road point and carries the cars that are between two lanes there. The
// cycle's state is a current segment, a current lane and a timer; AdvanceLight moves the pair over
// the arriving lanes of each segment in turn, and SetLight writes the result into the lane itself,
// where the cars read it. Process advances the timer and the crossing cars each tick. A crossroad
// put to rest by StartResting must go through CatchUp before its lights are read or changed, which
// is what Wake asks of the owner.
int32_t simTrafficCrossroad::FirstArriving(const simTrafficRoadSegment& segment, const simTrafficRoadPoint* point)
{
    return segment.GetRoad() != nullptr && segment.GetRoad()->GetStartPoint() == point ? segment.GetLanesPerDirection()
                                                                                       : 0;
}

// The arriving lanes are the half-open range from FirstArriving to here: with 2 lanes a direction,
// lanes 2 and 3 arrive at the road's start point and lanes 0 and 1 at its other end.
int32_t simTrafficCrossroad::EndArriving(const simTrafficRoadSegment& segment, const simTrafficRoadPoint* point)
{
    const int32_t h = segment.GetLanesPerDirection();
    return segment.GetRoad() != nullptr && segment.GetRoad()->GetStartPoint() == point ? 2 * h : h;
}

simTrafficRoadSegment* simTrafficCrossroad::SegmentAt(int32_t index) const
{
    if (m_Point == nullptr || index < 0 || index >= m_Point->GetSegmentCount())
        return nullptr;
    simTrafficRoad* road = m_Point->GetSegment(index);
    return road != nullptr ? road->m_pTraffic : nullptr;
}

void simTrafficCrossroad::Bind(simTrafficRoadPoint* point)
{
    m_Point = point;
    m_CurrentSegment = 0;
    m_CurrentLane = 0;
    // When the first segment has no traffic record yet, the lane comes from the road's type: type
    // 4 starting here gives 4 % 3 + 1 = 2. A road that does not start here leaves lane 0.
    if (const simTrafficRoadSegment* first = SegmentAt(0))
        m_CurrentLane = FirstArriving(*first, point);
    else if (point != nullptr && point->GetSegmentCount() > 0 && point->GetSegment(0) != nullptr &&
             point->GetSegment(0)->GetStartPoint() == point)
        m_CurrentLane = point->GetSegment(0)->GetType() % 3 + 1;
}

// Does nothing when the current segment has no traffic or the lane is out of range, so the cycle
// can stand on such a position.
void simTrafficCrossroad::SetLight(int32_t value)
{
    simTrafficRoadSegment* segment = SegmentAt(m_CurrentSegment);
    if (segment != nullptr && m_CurrentLane >= 0 && m_CurrentLane < segment->GetLaneCount())
        segment->GetLane(m_CurrentLane).m_Light = value;
}

simTrafficRoadSegment* simTrafficCrossroad::AdvanceLight()
{
    // The red must be set before the position moves, because SetLight acts on the current segment
    // and lane.
    SetLight(simTrafficLane::RED);
    ++m_CurrentLane;
    simTrafficRoadSegment* segment = SegmentAt(m_CurrentSegment);
    // A segment without a traffic record is left after one step, which is why CyclePositions
    // counts it as 1.
    if (segment == nullptr || m_CurrentLane >= EndArriving(*segment, m_Point))
    {
        const int32_t count = m_Point->GetSegmentCount();
        m_CurrentSegment = count > 0 ? (m_CurrentSegment + 1) % count : 0;
        segment = SegmentAt(m_CurrentSegment);
        m_CurrentLane = segment != nullptr ? FirstArriving(*segment, m_Point) : 0;
    }
    SetLight(simTrafficLane::GREEN);
    return segment;
}

void simTrafficCrossroad::Process(simTrafficGfxBank& bank, float dt)
{
    m_Timer += dt;
    if (m_Point != nullptr && m_Point->IsCrossroad())
    {
        if (m_Timer > 5.0f)
        {
            simTrafficRoadSegment* segment = AdvanceLight();
            const bool queued = segment != nullptr && m_CurrentLane < segment->GetLaneCount() &&
                                segment->GetLane(m_CurrentLane).m_Queued > 0;
            // A lane with a queue gets a fresh period from 0. Otherwise the timer stays at 5, so
            // the next tick with a positive dt exceeds it and passes the green on.
            m_Timer = queued ? 0.0f : 5.0f;
        }
        else if (m_Timer > 4.0f)
            SetLight(simTrafficLane::AMBER);
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_CrossingCars.size(); ++i)
    {
        simTrafficCrossingCar car = m_CrossingCars[i];
        // Advance may let the car enter a lane whose road point is this one: work on a copy, keep it in order.
        if (car.Advance(bank, dt))
            m_CrossingCars[kept++] = car;
    }
    m_CrossingCars.resize(kept);
}

void simTrafficCrossroad::Wake()
{
    if (m_RestingSince >= 0 && m_Owner != nullptr)
        m_Owner->WakeCrossroad(this);
}

void simTrafficCrossroad::AddCrossingCar(TrafficObjectId id, const simTrafficConnection& connection, float entrySpeed)
{
    // The lights are caught up before the view test, so even a car that is not taken in ends the
    // rest.
    Wake();
    if (m_Point == nullptr || !simGetTrafficHooks().m_IsSphereInView(m_Point->GetPosition(), 0.0f))
        return;
    simTrafficCrossingCar car;
    car.m_T = 0.0f;
    // Only the address is kept: it points into a lane's connection list, so DropCarsOnLane has to
    // run before that list is rebuilt.
    car.m_Connection = &connection;
    car.m_LastPosition = connection.m_P0;
    car.m_Id = id;
    car.m_EntrySpeed = entrySpeed;
    m_CrossingCars.push_back(car);
}

simTrafficRoadSegment* simTrafficCrossroad::FindCarSegment(TrafficObjectId id) const
{
    for (const simTrafficCrossingCar& car : m_CrossingCars)
        if (car.m_Id == id && car.m_Connection != nullptr)
            return car.m_Connection->m_Target;
    return nullptr;
}

void simTrafficCrossroad::DropCarsOnLane(const qkVector<simTrafficConnection>& connections)
{
    if (connections.empty())
        return;
    const simTrafficConnection* first = connections.data();
    const simTrafficConnection* last = first + connections.size();
    // The total order of pointers: a car's connection may lie in any lane's list.
    const std::less<const simTrafficConnection*> before;
    size_t kept = 0;
    for (size_t i = 0; i < m_CrossingCars.size(); ++i)
    {
        const simTrafficConnection* c = m_CrossingCars[i].m_Connection;
        // Keeps the cars whose connection lies outside the range from first up to, but not
        // including, last.
        if (before(c, first) || !before(c, last))
            m_CrossingCars[kept++] = m_CrossingCars[i];
    }
    m_CrossingCars.resize(kept);
}

bool simTrafficCrossroad::OnCycle() const
{
    const int32_t count = m_Point != nullptr ? m_Point->GetSegmentCount() : 0;
    if (m_CurrentSegment < 0 || m_CurrentSegment >= count)
        return false;
    const simTrafficRoadSegment* segment = SegmentAt(m_CurrentSegment);
    if (segment == nullptr)
        return m_CurrentLane == 0;
    return m_CurrentLane >= FirstArriving(*segment, m_Point) && m_CurrentLane < EndArriving(*segment, m_Point);
}

int64_t simTrafficCrossroad::CyclePositions() const
{
    int64_t positions = 0;
    for (int32_t i = 0; i < m_Point->GetSegmentCount(); ++i)
    {
        const simTrafficRoadSegment* segment = SegmentAt(i);
        positions += segment != nullptr ? EndArriving(*segment, m_Point) - FirstArriving(*segment, m_Point) : 1;
    }
    return positions;
}

bool simTrafficCrossroad::StartResting(int64_t tick)
{
    // The exact comparison with 5 works because Process assigns that very value after passing a
    // lane without queue; a running green or amber does not match it.
    if (m_Owner == nullptr || m_Point == nullptr || !m_Point->IsCrossroad() || m_Timer != 5.0f ||
        !m_CrossingCars.empty() || !OnCycle())
        return false;
    // Nothing may wait or drive on an arriving lane: the next green lanes are passed after one tick each.
    for (int32_t i = 0; i < m_Point->GetSegmentCount(); ++i)
        if (const simTrafficRoadSegment* segment = SegmentAt(i))
            for (int32_t lane = FirstArriving(*segment, m_Point); lane < EndArriving(*segment, m_Point); ++lane)
                if (lane < segment->GetLaneCount() &&
                    (segment->GetLane(lane).m_Queued != 0 || !segment->GetLane(lane).m_Cars.empty()))
                    return false;
    m_RestingSince = tick;
    return true;
}

void simTrafficCrossroad::CatchUp(int64_t lastTick)
{
    if (m_RestingSince < 0)
        return;
    int64_t steps = lastTick - m_RestingSince;
    m_RestingSince = -1;
    if (steps <= 0 || m_Point == nullptr)
        return;
    // Every resting tick passes the green on by one position and leaves the timer at 5 s. After one whole turn
    // every lane of the cycle was set red once, so a turn plus the remainder leaves the lights as every tick.
    const int64_t positions = CyclePositions();
    // With 6 positions and 20 resting ticks, 6 + 20 % 6 = 8 steps are made instead of 20, and the
    // green ends on the same lane.
    if (positions > 0 && steps > positions)
        steps = positions + steps % positions;
    for (int64_t i = 0; i < steps; ++i)
        AdvanceLight();
}

void simTrafficCrossroad::Reset()
{
    Wake();
    m_CrossingCars.clear();
    m_CurrentSegment = 0;
    m_CurrentLane = 0;
    m_Timer = 0.0f;
}
