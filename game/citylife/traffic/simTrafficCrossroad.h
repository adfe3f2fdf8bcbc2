// simTrafficCrossroad: the traffic record of a road point: its light cycle and the cars crossing it.
#pragma once

#include "qkVector.h"
#include "simTrafficCrossingCar.h"

#include <cstdint>

class simTrafficGfxBank;
class simTrafficManager;
class simTrafficRoadPoint;
class simTrafficRoadSegment;
struct simTrafficConnection;

// At a point that joins three or more segments, each arriving lane in turn has green for 4 s and amber for
// 1 s (a lane without queue is passed after one tick); nothing is green for the first 5 s. The cars that left a
// lane towards the point cross it along their connection's curve and enter their next lane.
//
// A crossroad of a manager whose lights only pass from one empty lane to the next (no car on an arriving lane,
// no queue, none crossing) rests: the manager stops processing it and counts the ticks, and the lights are
// brought to where those ticks would have left them as soon as a car comes near, a crossing starts or the
// roads change. A resting cycle returns to its start after as many ticks as it has positions, so the catch-up
// takes at most two turns of the cycle, whatever the time it rested.
class simTrafficCrossroad
{
public:
    void Bind(simTrafficRoadPoint* point);
    void Process(simTrafficGfxBank& bank, float dt);
    void AddCrossingCar(TrafficObjectId id, const simTrafficConnection& connection, float entrySpeed);
    simTrafficRoadSegment* FindCarSegment(TrafficObjectId id) const;
    // Drops every crossing car on a connection of the lane (its connections are about to be rebuilt).
    void DropCarsOnLane(const qkVector<simTrafficConnection>& connections);
    // Drops the crossing cars and resets the light cycle (a segment at the point is detached).
    void Reset();

    // The manager that processes it, and its place in the manager's list.
    void SetOwner(simTrafficManager* owner, int32_t index)
    {
        m_Owner = owner;
        m_Index = index;
    }
    int32_t GetIndex() const { return m_Index; }
    bool IsResting() const { return m_RestingSince >= 0; }
    // After the tick's processing: whether it rests from this tick on (only with an owner, a positive tick
    // time and the conditions above).
    bool StartResting(int64_t tick);
    // The lights as the ticks up to lastTick would have left them; it no longer rests.
    void CatchUp(int64_t lastTick);
    // Asks the owner for the catch-up when it rests (a car is about to read its lights).
    void Wake();

    simTrafficRoadPoint* GetPoint() const { return m_Point; }
    const qkVector<simTrafficCrossingCar>& GetCrossingCars() const { return m_CrossingCars; }
    int32_t GetCurrentSegment() const { return m_CurrentSegment; }
    int32_t GetCurrentLane() const { return m_CurrentLane; }
    float GetTimer() const { return m_Timer; }

private:
    // The first lane of a segment at the point that arrives there, and the end of its arriving lanes.
    static int32_t FirstArriving(const simTrafficRoadSegment& segment, const simTrafficRoadPoint* point);
    static int32_t EndArriving(const simTrafficRoadSegment& segment, const simTrafficRoadPoint* point);
    simTrafficRoadSegment* SegmentAt(int32_t index) const;
    void SetLight(int32_t value);
    // The current lane's red, the next arriving lane's green (the next segment's first when the segment has no
    // more); the segment of the new current lane.
    simTrafficRoadSegment* AdvanceLight();
    // Whether the current lane is an arriving lane of the current segment; the number of positions of the cycle.
    bool OnCycle() const;
    int64_t CyclePositions() const;

    simTrafficRoadPoint* m_Point = nullptr;
    qkVector<simTrafficCrossingCar> m_CrossingCars;
    int32_t m_CurrentSegment = 0;
    int32_t m_CurrentLane = 0;
    float m_Timer = 0.0f;
    simTrafficManager* m_Owner = nullptr;
    int32_t m_Index = -1;
    int64_t m_RestingSince = -1;
};
