// simTrafficCrossroad: the traffic record of a road point: its light cycle and the cars crossing it.
#pragma once

#include "qkVector.h"
#include "simTrafficCrossingCar.h"

#include <cstdint>

class simTrafficGfxBank;
class simTrafficRoadPoint;
class simTrafficRoadSegment;
struct simTrafficConnection;

// At a point that joins three or more segments, each arriving lane in turn has green for 4 s and amber for
// 1 s (a lane without queue is passed after one tick); nothing is green for the first 5 s. The cars that left a
// lane towards the point cross it along their connection's curve and enter their next lane.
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

    simTrafficRoadPoint* m_Point = nullptr;
    qkVector<simTrafficCrossingCar> m_CrossingCars;
    int32_t m_CurrentSegment = 0;
    int32_t m_CurrentLane = 0;
    float m_Timer = 0.0f;
};
