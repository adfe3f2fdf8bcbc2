// simTrafficPavement: one pavement of a road segment's traffic: its walking and stopped pedestrians, the carpet
// links and the street scenes' spots on it.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "simTrafficObjectId.h"
#include "simTrafficPavementActor.h"
#include "simTrafficPedestrian.h"
#include "simTrafficSayneteSpot.h"

#include <cstdint>
#include <deque>
#include <map>

class qkRandom;
class qmMatrix;
class simTrafficCarpetSite;
class simTrafficGfxBank;
class simTrafficRoadSegment;

// Pavement coordinates: u along the pavement from its origin, v across it from 0 (road side) to the width
// (building side). Side 1 runs from the road's start point, side 0 from its end point; both lie (950 − width)
// out from the road's axis. Pedestrians walk both ways within the free part of the road (between the two
// crossroad areas), fade near the ends and where the pavement is interrupted, sidestep each other, the stopped
// ones, street furniture and the actors of street scenes, stop now and then, flee from or gather at street
// scenes and are drawn into ground-carpet scenes. The followed citizen's pedestrian is steered to its door.
// Every draw comes from the graphics bank's cosmetic stream. Pavements share one scratch array and are
// processed one at a time, on the main thread.
class simTrafficPavement
{
public:
    // A new pedestrian needs this much room at the entry.
    static constexpr float ENTRY_ROOM = 100.0f;
    // No stop within this distance of either road end.
    static constexpr float STOP_MARGIN = 900.0f;

    struct CarpetEntry
    {
        simTrafficCarpetSite* m_Carpet = nullptr;
        const void* m_Node = nullptr;
        float m_U = 0.0f;
    };

    simTrafficPavement();
    ~simTrafficPavement();
    simTrafficPavement(const simTrafficPavement&) = delete;
    simTrafficPavement& operator=(const simTrafficPavement&) = delete;

    void Init(simTrafficRoadSegment* segment, int32_t side);
    // Frees the carpet links (telling their sites) and has the street scenes remove their spots; the
    // pedestrians go too.
    void Clear();
    // Only the walking and stopped pedestrians go.
    void ClearPedestrians();
    // One pedestrian at the entry of a random walking direction; false when that entry is crowded. The
    // category counted is the one whose count drops when it leaves (-1: that of the identifier).
    bool AddPedestrian(TrafficObjectId id, int32_t counted = -1);
    // A pedestrian at (u, v) with a random speed; v −1 draws a random v (and it may join a carpet).
    void InsertPedestrian(TrafficObjectId id, float u, float v, int32_t counted = -1);
    void Process(simTrafficGfxBank& bank, float dt);
    // A walking pedestrian of the category (and of the model, unless −1) near the position (a distance along
    // the pavement) who walks toward it and is no bookmarked citizen; TRAFFIC_NONE when none.
    TrafficObjectId SelectSomeoneAsACitoyen(qkRandom& random, int32_t category, int32_t model, float position) const;
    // A walking pedestrian of the category within 500 of a distance along the pavement, on its way from there
    // toward growing u (forward) or the other way; TRAFFIC_NONE when none.
    TrafficObjectId PickWalkingPedestrian(qkRandom& random, int32_t category, bool forward, float from) const;
    bool HasPedestrian(TrafficObjectId id) const;
    // The pedestrian's u and its speed (0 for a stopped one); 0 and u untouched when it is not here.
    float GetPedestrianPlace(TrafficObjectId id, float& u) const;
    void AddCarpet(simTrafficCarpetSite* carpet, const void* node, float u);
    bool RemoveCarpet(simTrafficCarpetSite* carpet, const void* node);
    simTrafficSayneteSpot* AddSayneteSpot(const P3f& position, int32_t kind);
    void PlaceSayneteSpot(simTrafficSayneteSpot* spot) const;
    void RemoveSayneteSpot(simTrafficSayneteSpot* spot);
    P3f ToWorld(float u, float v) const;
    // The kind a pedestrian is drawn with: 2 child, 3 carrying packs, else 0 (service categories always 0).
    static int32_t KindOf(TrafficObjectId id);

    uint32_t GetPedestrianCount() const { return uint32_t(m_Pedestrians.size()); }
    const std::deque<simTrafficPedestrian>& GetPedestrians() const { return m_Pedestrians; }
    std::deque<simTrafficPedestrian>& GetPedestrians() { return m_Pedestrians; }
    const qkVector<simTrafficPavementActor*>& GetStopped() const { return m_Stopped; }
    const std::multimap<float, CarpetEntry>& GetCarpets() const { return m_Carpets; }
    const std::multimap<float, simTrafficSayneteSpot*>& GetSayneteSpots() const { return m_Spots; }
    int32_t GetSide() const { return m_Side; }
    float GetWidth() const { return m_Width; }
    const P3f& GetOrigin() const { return m_Origin; }
    const P3f& GetDirection() const { return m_Direction; }
    const P3f& GetSideVector() const { return m_SideVector; }
    // The walking range in pavement coordinates.
    float GetLow() const;
    float GetHigh() const;
    // A stopped record for the pedestrian at the angle; false (nothing changes) when it may not stop.
    bool Stop(const simTrafficPedestrian& p, float angle, qkRandom& random);

private:
    struct Scratch
    {
        uint8_t m_Blocked = 0;
        float m_Low = 0.0f;
        float m_High = 0.0f;
        void Block(float low, float high);
    };
    // A furniture item of this side in pavement coordinates, with its extents along and across.
    struct Furniture
    {
        float m_U = 0.0f;
        float m_V = 0.0f;
        float m_Along = 0.0f;
        float m_Across = 0.0f;
    };
    struct Interval
    {
        bool m_Set = false;
        float m_Low = 0.0f;
        float m_High = 0.0f;
    };

    void Resume(const simTrafficPavementActor& actor);
    float RoadDistance(float u) const;
    float EdgeOpacity(float u, float lo, float hi) const;
    void Avoid(size_t index, Interval& free);
    void Check(Scratch& record, Interval& free, float p, float windowLow, float windowHigh, float low, float high,
               float v) const;
    int32_t ReactToSaynetes(simTrafficPedestrian& p, qkRandom& random);
    bool CarpetAttraction(simTrafficPedestrian& p, float dt, qkRandom& random);
    void GoalSteering(simTrafficPedestrian& p, float dt, float lo, float hi, bool& stop, bool& arrived);
    void Frame(qmMatrix& out, bool backward, float u, float v) const;
    void ReadFurniture();
    void IndexStopped();

    simTrafficRoadSegment* m_Segment = nullptr;
    float m_Width = 0.0f;
    P3f m_Origin;
    P3f m_Direction = P3f(1.0f, 0.0f, 0.0f);
    P3f m_SideVector = P3f(0.0f, -1.0f, 0.0f);
    int32_t m_Side = 0;
    std::deque<simTrafficPedestrian> m_Pedestrians;
    qkVector<simTrafficPavementActor*> m_Stopped;
    std::multimap<float, CarpetEntry> m_Carpets;
    std::multimap<float, simTrafficSayneteSpot*> m_Spots;
    // The tick's furniture of this side, read once a tick.
    qkVector<Furniture> m_Furniture;
    // The stopped pedestrians of the tick's start in u order (their places in the stopped list beside); those
    // stopped during the tick follow them in the list, past the indexed count.
    struct StoppedKey
    {
        float m_U = 0.0f;
        uint32_t m_Index = 0;
    };
    qkVector<StoppedKey> m_StoppedOrder;
    size_t m_StoppedIndexed = 0;

    static qkVector<Scratch>* s_Scratch;
    static int32_t s_Live;
};
