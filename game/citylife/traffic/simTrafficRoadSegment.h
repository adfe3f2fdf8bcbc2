// simTrafficRoadSegment: the traffic of one road segment: its lanes with their cars, its two pavements, the
// targets of cars and pedestrians per category and the tick that moves them.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "simTrafficObjectId.h"
#include "simTrafficPavement.h"

#include <cstdint>

class entBase;
class simTrafficCarpetSite;
class simTrafficCrossroad;
class simTrafficGfxBank;
class simTrafficLane;
class simTrafficManager;
class simTrafficRoad;
class simTrafficRoadPoint;
struct simTrafficConnection;

// A count from a formula over the settings: 0 for a value that is not positive (or not a number), cut at
// 100,000.
uint32_t simTrafficCount(float value);

// Traffic is cosmetic and local: only segments in view (or forced by a citizen selection) are processed; cars
// and pedestrians appear and vanish at the edges of the view; nothing is saved. A road of type t has
// h = t mod 3 + 1 lanes a direction: lanes 0 .. h−1 run from the start point to the end point, h .. 2h−1 run
// back. The record reads its settings from the traffic manager's settings; a vehicle length of 0 or less (or
// not a number) gives no slots; counts computed from the settings are cut to 0 .. 100,000, so that no file
// value makes a conversion overflow.
class simTrafficRoadSegment
{
public:
    simTrafficRoadSegment();
    ~simTrafficRoadSegment();
    simTrafficRoadSegment(const simTrafficRoadSegment&) = delete;
    simTrafficRoadSegment& operator=(const simTrafficRoadSegment&) = delete;

    void Init(simTrafficRoad* road, simTrafficCrossroad* start, simTrafficCrossroad* end);
    // Rebuilds the connections at both ends; crossing cars on the rebuilt connections are dropped first.
    void PostInit();
    void BuildConnections(int32_t end);
    void Process(simTrafficGfxBank& bank, float dt);
    void Evaluate(simTrafficGfxBank& bank, bool night);
    void EvaluateTraffic(simTrafficGfxBank& bank, bool night);
    void EvaluateDemography(simTrafficGfxBank& bank, bool night);
    void FillLanes(simTrafficGfxBank& bank, bool night);
    void FillPavements(simTrafficGfxBank& bank);
    bool AddOneCar(simTrafficGfxBank& bank, int32_t category);
    bool AddOnePedestrian(simTrafficGfxBank& bank, int32_t category, int32_t side);
    TrafficObjectId SelectCarAsACitoyen(simTrafficGfxBank& bank, int32_t category, float position, int32_t directions);
    // A pedestrian of the category (and model, unless −1) walking by on the building's door side near its door;
    // an empty pavement there is filled first, and the segment is then processed even out of view.
    TrafficObjectId SelectSomeoneAsACitoyen(simTrafficGfxBank& bank, const entBase* building, int32_t category,
                                            int32_t model);
    // A pedestrian of the category walking from a point of a side's pavement (a distance along that pavement)
    // toward the segment's end (direction 1) or its start (2); TRAFFIC_NONE when none.
    TrafficObjectId PickWalkingPedestrian(simTrafficGfxBank& bank, int32_t category, int32_t direction, float from,
                                          int32_t side);
    // The side (1, 0) and pavement place of a pedestrian on the segment's pavements: its u, and its walking
    // direction along the pavement (+1, or -1 walking back); -1 when neither pavement holds it.
    int32_t GetPedestrianPlacement(TrafficObjectId id, float& u, int32_t& direction);
    TrafficObjectId ChooseWeightedPedestrian(simTrafficGfxBank& bank, int32_t side);
    bool HasObject(TrafficObjectId id) const;
    simTrafficPavement& PickPavement(const P3f& point);
    float DistanceAlong(const P3f& point) const;
    void AddPedestrianAt(TrafficObjectId id, const P3f& point, int32_t side);
    // Registers a ground-carpet site's link node on the pavement of the node's side; the side.
    int32_t AddCarpet(simTrafficCarpetSite* carpet, const void* node);
    bool RemoveCarpet(simTrafficCarpetSite* carpet, const void* node);
    void EnterLane(TrafficObjectId id, const simTrafficConnection& connection, simTrafficGfxBank& bank);
    void ForgetNeighbour(const simTrafficRoadSegment* removed);
    void Detach();
    // The crossroad record of an end point goes: the segment no longer refers to it.
    void ForgetCrossroad(const simTrafficCrossroad* crossroad);
    // Whether the segment is being removed (its neighbours then skip it when it detaches).
    void SetRemoving(bool removing) { m_Removing = removing; }

    // The car target of a culture (0 .. 5).
    uint32_t GetCarTarget(bool night, int32_t culture) const;
    // The number of cars on all lanes.
    uint32_t CountCars() const;

    simTrafficRoad* GetRoad() const { return m_Road; }
    int32_t GetLanesPerDirection() const { return m_H; }
    int32_t GetLaneCount() const { return int32_t(m_Lanes.size()); }
    simTrafficLane& GetLane(int32_t index) const { return *m_Lanes[size_t(index)]; }
    simTrafficCrossroad* GetStartCrossroad() const { return m_Start; }
    simTrafficCrossroad* GetEndCrossroad() const { return m_End; }
    simTrafficPavement& GetPavement(int32_t side) { return m_Pavements[side & 1]; }
    float GetMeanSpeed() const { return m_MeanSpeed; }
    float GetDensity() const { return m_Density; }
    uint32_t GetSlotsPerLane() const { return m_SlotsPerLane; }
    float GetCarSpacing() const { return m_CarSpacing; }
    // The lane's end and stop line, measured from its entry point.
    float GetLaneEnd(int32_t lane) const;

    float m_Density = 0.0f;
    uint32_t m_PedestriansFromBuildings[2] = {0, 0};
    uint32_t m_PedestriansCurrent[2][TRAFFIC_CATEGORY_COUNT] = {};
    uint32_t m_CarsCurrent[TRAFFIC_CATEGORY_COUNT] = {};
    uint32_t m_PedestriansTarget[2][TRAFFIC_CATEGORY_COUNT] = {};
    uint32_t m_CarsTarget[TRAFFIC_CATEGORY_COUNT] = {};
    // Set each frame by the road drawing when the segment's draw cell is in view; a segment that comes into
    // view joins its manager's segments in view.
    void SetInVisibleCell(uint8_t visible);
    uint8_t IsInVisibleCell() const { return m_InVisibleCell; }
    // Whether a tick has work on the segment: its draw cell in view, in view at the last tick, or forced by a
    // citizen selection. A tick does nothing to any other segment.
    bool NeedsProcess() const { return m_InVisibleCell != 0 || m_Visible != 0 || m_Forced != 0; }
    int32_t m_VisibleEnds = 0;
    uint8_t m_Visible = 0;
    uint8_t m_PedestriansActive = 0;
    uint8_t m_Forced = 0;

private:
    friend class simTrafficManager;

    bool IsVisible();
    // Processed even out of view; the manager lists it.
    void Force();
    void ProcessCars(simTrafficLane& lane, int32_t index, simTrafficGfxBank& bank, const P3f& anchor,
                     const qmMatrix& frame, float step, float blockDistance);
    void AddCarAt(simTrafficGfxBank& bank, uint32_t slot, int32_t lane);
    // The first culture (from a random one, cycling) whose target differs from its current count, or the
    // random one when none differs.
    int32_t ChooseFillCulture(simTrafficGfxBank& bank, const uint32_t* target, const uint32_t* current) const;
    void ComputeSlots();
    P3f StartPosition() const;
    P3f EndPosition() const;
    simTrafficCrossroad* CrossroadAt(const simTrafficRoadPoint* point) const;
    void DropCrossingCarsOn(int32_t lane);
    float LayerAtStart(int32_t layer) const;

    simTrafficRoad* m_Road = nullptr;
    // The manager that made the record, the record's place in its list and whether it is among the manager's
    // segments in view (or about to join them).
    simTrafficManager* m_Owner = nullptr;
    uint32_t m_Index = 0;
    uint8_t m_Listed = 0;
    uint8_t m_InVisibleCell = 0;
    uint32_t m_SlotsPerLane = 0;
    float m_CarSpacing = 500.0f;
    qkVector<simTrafficLane*> m_Lanes;
    simTrafficCrossroad* m_Start = nullptr;
    simTrafficCrossroad* m_End = nullptr;
    simTrafficPavement m_Pavements[2];
    float m_MeanSpeed = 0.0f;
    int32_t m_H = 1;
    bool m_Removing = false;
};
