// simTrafficManager: the street traffic of the city: its settings, its segments and crossroads, the car shop
// and the graphics bank, as far as the traffic tick needs them.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "simTrafficObjectId.h"
#include "simTrafficShadowReceiver.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class qkINI;
class simCarShop;
class simTrafficCrossroad;
class simTrafficGfxBank;
class simTrafficRoad;
class simTrafficRoadPoint;
class simTrafficRoadSegment;

// The traffic manager, created by the citizen manager: one traffic record per road segment, one crossroad
// record per road point that ends a segment, the car shop and the graphics bank, and the process-wide
// traffic settings that the debug menu of the simulation controller changes. The road manager's calls, the
// picking and the pedestrian lookups come with the traffic manager's own work.
class simTrafficManager : public simTrafficShadowReceiver
{
public:
    // The traffic settings (sections "TRAFFIC", "PAVEMENT" and "LOD" of traffic.ini); the defaults hold until
    // the file is read.
    struct Settings
    {
        uint32_t m_GfxFactor = 1;
        float m_SimFactorDay = 0.01f;
        float m_SimFactorNight = 0.005f;
        float m_VehicleLength = 500.0f;
        float m_ServiceRatio = 0.2f;
        // Section "PAVEMENT".
        float m_DemographyFactorDay = 10.0f;
        float m_DemographyFactorNight = 2.0f;
        float m_DemographyFactorService = 0.2f;
        float m_KidRatio = 0.05f;
        float m_PackRatio = 0.0f;
        // Section "LOD".
        float m_ActorViewDist = 10000.0f;
        float m_CarViewDist = 20000.0f;
    };

    // The program's settings.
    static Settings& GetSettings();
    // Back to the defaults (tests, and a new start).
    static void ResetSettings();
    // Reads the settings of a traffic.ini; a missing key keeps the current value.
    static void ReadTrafficIni(qkINI& ini);

    simTrafficManager();
    ~simTrafficManager();
    simTrafficManager(const simTrafficManager&) = delete;
    simTrafficManager& operator=(const simTrafficManager&) = delete;

    static simTrafficManager* Get();

    // The car shop from the culture file, the graphics bank over it, then the settings file when there is one.
    void Init(qkINI& cultures, qkINI* traffic);
    // A traffic record for a road segment, with the crossroad records of its two points (made when missing);
    // both points wait for the next tick's post-initialisation.
    simTrafficRoadSegment* AddSegment(simTrafficRoad* road);
    // The segment's record detaches and goes; nothing for a segment without one.
    void RemoveSegment(simTrafficRoad* road);
    // The point's crossroad record goes: the segments that end at it forget it, it leaves the changed points.
    void RemoveNode(const simTrafficRoadPoint* point);
    void Clear();
    // One tick: the changed points' segments post-initialised, the bank's frame begun, every segment with
    // work processed and evaluated (in list order), every crossroad processed. The segments with work are kept
    // in a list that follows the view: a segment joins it when its draw cell comes into view or a citizen
    // selection forces it, and leaves it at the tick after which it has no work left, so a tick costs what is
    // in view, not the whole city.
    void Process(float dt);
    void Render();
    // A street-scene actor's shadow: the pedestrians' ground mark laid along the axes, drawn with the next Render.
    void ReceiveShadow(const sgNode* actor, const P3f& position, const P3f& axisX, const P3f& axisY) override;

    // The first segment (in list order) with pedestrians that holds the pedestrian; null when none does.
    simTrafficRoadSegment* FindPedestrianHolder(TrafficObjectId id) const;
    // The pedestrian under a screen point of a viewport of the size given, only under the street camera
    // (kind 0) and the camera looking up (kind 10): the ray through the point, resolved by the graphics bank.
    bool PickActor(float x, float y, float width, float height);
    bool PickActorAt(float x, float y, float width, float height, TrafficObjectId& id, P3f& position);

    // The segments the last tick kept for the next, in list order (those that joined since are not among them
    // yet).
    const qkVector<simTrafficRoadSegment*>& GetSegmentsInView() const { return m_InView; }
    // The walk over every segment that the list stands in for, kept to compare the two (off by default).
    void SetWalkEverySegment(bool on) { m_WalkEverySegment = on; }
    // A segment came into view or was forced: the next tick processes it (and a tick that is running, when
    // the segment comes after the one it is at).
    void ListInView(simTrafficRoadSegment* segment);

    simCarShop& GetCarShop() { return *m_CarShop; }
    simTrafficGfxBank& GetBank() { return *m_Bank; }
    const qkVector<simTrafficRoadSegment*>& GetSegments() const { return m_Segments; }
    const qkVector<simTrafficCrossroad*>& GetCrossroads() const { return m_Crossroads; }
    const qkVector<simTrafficCrossroad*>& GetDirtyCrossroads() const { return m_DirtyCrossroads; }
    simTrafficCrossroad* FindCrossroad(const simTrafficRoadPoint* point) const;

    // The ticks processed; the crossroads resting now. A resting crossroad is woken, its lights caught up with
    // the ticks processed, when a car comes near it, and every one before the roads or the tick time change.
    int64_t GetTicks() const { return m_Ticks; }
    size_t CountResting() const;
    void WakeCrossroad(simTrafficCrossroad* crossroad);
    void WakeAllCrossroads();

private:
    simTrafficCrossroad* GetCrossroad(simTrafficRoadPoint* point);
    void MarkDirty(simTrafficCrossroad* crossroad);
    void RenumberCrossroads();
    void MergeJoining();
    void ForgetInView(simTrafficRoadSegment* segment);

    qkVector<simTrafficRoadSegment*> m_Segments;
    // The segments with work, ordered by their place in m_Segments; those that joined since, in any order.
    qkVector<simTrafficRoadSegment*> m_InView;
    qkVector<simTrafficRoadSegment*> m_Joining;
    // While a tick runs: the place in m_Segments of the segment it processes (-1 outside a tick).
    int64_t m_Processing = -1;
    bool m_WalkEverySegment = false;
    simCarShop* m_CarShop;
    simTrafficGfxBank* m_Bank;
    qkVector<simTrafficCrossroad*> m_Crossroads;
    // The crossroads whose segments still need their post-initialisation, in insertion order, once each (a
    // point's record is looked up in this list, never ordered by its address).
    qkVector<simTrafficCrossroad*> m_DirtyCrossroads;
    // The lookups behind the two lists, so that a city of many segments loads in linear time.
    std::unordered_map<const simTrafficRoadPoint*, simTrafficCrossroad*> m_CrossroadOf;
    std::unordered_set<const simTrafficCrossroad*> m_Dirty;
    // One flag a crossroad, in the list's order: set while it rests (the tick skips it without reading it).
    qkVector<uint8_t> m_Resting;
    size_t m_RestingCount = 0;
    int64_t m_Ticks = 0;
};
