// simTrafficManager: the street traffic of the city: its settings, segments, crossroads and tick.
#include "simTrafficManager.h"

#include "genCameraModule.h"
#include "qkINI.h"
#include "qmRay.h"
#include "simCarShop.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>

namespace {

// Set by each constructor, so the manager built last is the one Get returns; null before the
// first.
simTrafficManager* s_Manager = nullptr;

} // namespace

// The settings are one function-local object shared by the whole process, built at the first call.
// They outlive any manager, so values read for one stay in force for the next until ResetSettings.
simTrafficManager::Settings& simTrafficManager::GetSettings()
{
    static Settings s_Settings;
    return s_Settings;
}

void simTrafficManager::ResetSettings()
{
    GetSettings() = Settings();
}

// Each current value is passed in as the default for its key, so a second file read without
// ResetSettings builds on the first rather than on the built-in values.
void simTrafficManager::ReadTrafficIni(qkINI& ini)
{
    Settings& s = GetSettings();
    const int32_t gfx = ini.GetInt("TRAFFIC", "GfxFactor", int32_t(s.m_GfxFactor));
    // The setting is unsigned: without this test a −1 in the file would turn into 4294967295. Zero
    // and negative values both give 0.
    s.m_GfxFactor = gfx > 0 ? uint32_t(gfx) : 0u;
    s.m_SimFactorDay = ini.GetFloat("TRAFFIC", "SimFactorDay", s.m_SimFactorDay);
    s.m_SimFactorNight = ini.GetFloat("TRAFFIC", "SimFactorNight", s.m_SimFactorNight);
    s.m_VehicleLength = ini.GetFloat("TRAFFIC", "VehicleLength", s.m_VehicleLength);
    s.m_ServiceRatio = ini.GetFloat("TRAFFIC", "ServiceRatio", s.m_ServiceRatio);
    s.m_DemographyFactorDay = ini.GetFloat("PAVEMENT", "DemographyFactorDay", s.m_DemographyFactorDay);
    s.m_DemographyFactorNight = ini.GetFloat("PAVEMENT", "DemographyFactorNight", s.m_DemographyFactorNight);
    s.m_DemographyFactorService = ini.GetFloat("PAVEMENT", "DemographyFactorService", s.m_DemographyFactorService);
    s.m_KidRatio = ini.GetFloat("PAVEMENT", "KidRatio", s.m_KidRatio);
    s.m_PackRatio = ini.GetFloat("PAVEMENT", "PackRatio", s.m_PackRatio);
    s.m_ActorViewDist = ini.GetFloat("LOD", "ActorViewDist", s.m_ActorViewDist);
    s.m_CarViewDist = ini.GetFloat("LOD", "CarViewDist", s.m_CarViewDist);
}

simTrafficManager::simTrafficManager() : m_CarShop(new simCarShop()), m_Bank(new simTrafficGfxBank())
{
    s_Manager = this;
}

// The segments and crossroads go first, while the bank still exists. The bank is deleted before
// the car shop because Init handed it a reference to that shop.
simTrafficManager::~simTrafficManager()
{
    Clear();
    delete m_Bank;
    delete m_CarShop;
    // A manager built later has already replaced the pointer, and destroying the older one must
    // not unpublish it.
    if (s_Manager == this)
        s_Manager = nullptr;
}

simTrafficManager* simTrafficManager::Get()
{
    return s_Manager;
}

// The car shop is loaded before the bank receives it. Without a traffic file the shared settings
// stay as they are.
void simTrafficManager::Init(qkINI& cultures, qkINI* traffic)
{
    m_CarShop->Load(cultures);
    m_Bank->Init(*m_CarShop);
    if (traffic != nullptr)
        ReadTrafficIni(*traffic);
}

simTrafficCrossroad* simTrafficManager::FindCrossroad(const simTrafficRoadPoint* point) const
{
    const auto found = m_CrossroadOf.find(point);
    return found != m_CrossroadOf.end() ? found->second : nullptr;
}

// Returns the point's crossroad, making it on first request. The index given to SetOwner is the
// list's size before the push, which is the place the new entry takes. m_Resting grows along with
// m_Crossroads, since both are read with the same index. The map entry exists before Bind runs, so
// a lookup of the point from then on finds this crossroad.
simTrafficCrossroad* simTrafficManager::GetCrossroad(simTrafficRoadPoint* point)
{
    if (point == nullptr)
        return nullptr;
    if (simTrafficCrossroad* found = FindCrossroad(point))
        return found;
    simTrafficCrossroad* crossroad = new simTrafficCrossroad();
    crossroad->SetOwner(this, int32_t(m_Crossroads.size()));
    m_Crossroads.push_back(crossroad);
    m_Resting.push_back(0);
    m_CrossroadOf[point] = crossroad;
    crossroad->Bind(point);
    return crossroad;
}

// Restores the rule that a crossroad's index is its place in m_Crossroads. It clears every resting
// flag without touching m_RestingCount, so the caller has to run WakeAllCrossroads first, or the
// count would no longer match the flags.
void simTrafficManager::RenumberCrossroads()
{
    m_Resting.assign(m_Crossroads.size(), 0);
    for (size_t i = 0; i < m_Crossroads.size(); ++i)
        m_Crossroads[i]->SetOwner(this, int32_t(i));
}

size_t simTrafficManager::CountResting() const
{
    return m_RestingCount;
}

// Brings one resting crossroad up to the last finished tick so that it can be changed or read as
// if it had never rested. The flag and the count change only when the stored index still names
// this crossroad and its flag is set, which keeps the count from dropping twice for one rest.
void simTrafficManager::WakeCrossroad(simTrafficCrossroad* crossroad)
{
    if (crossroad == nullptr || !crossroad->IsResting())
        return;
    crossroad->CatchUp(m_Ticks);
    const int32_t index = crossroad->GetIndex();
    if (index >= 0 && size_t(index) < m_Resting.size() && m_Crossroads[size_t(index)] == crossroad &&
        m_Resting[size_t(index)] != 0)
    {
        m_Resting[size_t(index)] = 0;
        --m_RestingCount;
    }
}

// Called before segments or crossroads are added or removed, so that the resting ones catch up
// under the layout they rested in.
void simTrafficManager::WakeAllCrossroads()
{
    if (m_RestingCount == 0)
        return;
    m_RestingCount = 0;
    for (size_t i = 0; i < m_Crossroads.size(); ++i)
        if (m_Resting[i] != 0)
        {
            m_Crossroads[i]->CatchUp(m_Ticks);
            m_Resting[i] = 0;
        }
}

// The set rejects duplicates and the vector keeps the order of marking, so the next tick's work
// does not depend on pointer addresses. Both must be changed together.
void simTrafficManager::MarkDirty(simTrafficCrossroad* crossroad)
{
    if (crossroad != nullptr && m_Dirty.insert(crossroad).second)
        m_DirtyCrossroads.push_back(crossroad);
}

// New segments wait in m_Joining instead of entering m_InView directly, because Process may be
// walking that list at the time. m_Listed is 1 while a segment is in either list, so a second call
// does nothing.
void simTrafficManager::ListInView(simTrafficRoadSegment* segment)
{
    if (segment == nullptr || segment->m_Listed != 0 || segment->m_Owner != this)
        return;
    segment->m_Listed = 1;
    m_Joining.push_back(segment);
}

// Keeps m_InView sorted by segment index, which the search in Process relies on. With 2, 5, 9 in
// view and 7, 3 joining, the joiners are sorted to 3, 7, appended, and merged to 2, 3, 5, 7, 9.
void simTrafficManager::MergeJoining()
{
    if (m_Joining.empty())
        return;
    auto byIndex = [](const simTrafficRoadSegment* a, const simTrafficRoadSegment* b) {
        return a->m_Index < b->m_Index;
    };
    std::sort(m_Joining.begin(), m_Joining.end(), byIndex);
    const size_t middle = m_InView.size();
    m_InView.insert(m_InView.end(), m_Joining.begin(), m_Joining.end());
    std::inplace_merge(m_InView.begin(), m_InView.begin() + long(middle), m_InView.end(), byIndex);
    m_Joining.clear();
}

// m_Listed does not tell which of the two lists holds the segment, so both are searched.
void simTrafficManager::ForgetInView(simTrafficRoadSegment* segment)
{
    if (segment->m_Listed == 0)
        return;
    segment->m_Listed = 0;
    m_InView.erase(std::remove(m_InView.begin(), m_InView.end(), segment), m_InView.end());
    m_Joining.erase(std::remove(m_Joining.begin(), m_Joining.end(), segment), m_Joining.end());
}

// The new segment takes the next free index, and its end crossroads are found or created. Its
// lanes are not finished here: both ends are marked dirty, and the next Process calls PostInit on
// the segments that meet there.
simTrafficRoadSegment* simTrafficManager::AddSegment(simTrafficRoad* road)
{
    if (road == nullptr)
        return nullptr;
    WakeAllCrossroads();
    simTrafficRoadSegment* segment = new simTrafficRoadSegment();
    segment->m_Owner = this;
    segment->m_Index = uint32_t(m_Segments.size());
    m_Segments.push_back(segment);
    simTrafficCrossroad* start = GetCrossroad(road->GetStartPoint());
    simTrafficCrossroad* end = GetCrossroad(road->GetEndPoint());
    segment->Init(road, start, end);
    // The first lane of a point's cycle depends on its first segment, which may have had no record before.
    if (start != nullptr && start->GetPoint() != nullptr)
        start->Bind(start->GetPoint());
    if (end != nullptr && end->GetPoint() != nullptr)
        end->Bind(end->GetPoint());
    MarkDirty(start);
    MarkDirty(end);
    return segment;
}

// Removes the first segment that belongs to the road; an unknown road only wakes the crossroads.
// The deletion comes last because the steps before it still read the segment, its list flag and
// its crossroads.
void simTrafficManager::RemoveSegment(simTrafficRoad* road)
{
    WakeAllCrossroads();
    for (size_t i = 0; i < m_Segments.size(); ++i)
        if (m_Segments[i]->GetRoad() == road)
        {
            simTrafficRoadSegment* segment = m_Segments[i];
            segment->SetRemoving(true);
            segment->Detach();
            ForgetInView(segment);
            m_Segments.erase(m_Segments.begin() + long(i));
            // Closing the gap keeps index and place equal: when 2 is removed from 0 to 4, the old
            // 3 and 4 become 2 and 3. Their relative order is unchanged, so m_InView stays sorted.
            for (size_t j = i; j < m_Segments.size(); ++j)
                m_Segments[j]->m_Index = uint32_t(j);
            // The points' remaining segments connect anew at the next tick.
            MarkDirty(segment->GetStartCrossroad());
            MarkDirty(segment->GetEndCrossroad());
            delete segment;
            return;
        }
}

// Drops every reference the manager and its segments hold to the crossroad before deleting it. The
// dirty list matters as much as the main one, since the next Process would otherwise follow a
// dangling pointer.
void simTrafficManager::RemoveNode(const simTrafficRoadPoint* point)
{
    simTrafficCrossroad* crossroad = FindCrossroad(point);
    if (crossroad == nullptr)
        return;
    WakeAllCrossroads();
    for (simTrafficRoadSegment* segment : m_Segments)
        segment->ForgetCrossroad(crossroad);
    m_DirtyCrossroads.erase(std::remove(m_DirtyCrossroads.begin(), m_DirtyCrossroads.end(), crossroad),
                            m_DirtyCrossroads.end());
    m_Dirty.erase(crossroad);
    m_CrossroadOf.erase(point);
    m_Crossroads.erase(std::remove(m_Crossroads.begin(), m_Crossroads.end(), crossroad), m_Crossroads.end());
    RenumberCrossroads();
    delete crossroad;
}

simTrafficRoadSegment* simTrafficManager::FindPedestrianHolder(TrafficObjectId id) const
{
    // The active count is tested first, which spares the object search on segments without
    // pedestrians.
    for (simTrafficRoadSegment* segment : m_Segments)
        if (segment->m_PedestriansActive != 0 && segment->HasObject(id))
            return segment;
    return nullptr;
}

bool simTrafficManager::PickActor(float x, float y, float width, float height)
{
    TrafficObjectId id = TRAFFIC_NONE;
    P3f position;
    return PickActorAt(x, y, width, height, id, position);
}

// Writes id and position only when it returns true. A camera of another kind, or one that gives no
// ray, leaves the bank's earlier pick alone, whereas a ray that hits nothing clears it.
bool simTrafficManager::PickActorAt(float x, float y, float width, float height, TrafficObjectId& id, P3f& position)
{
    const genCameraModule* camera = genCameraModule::Get();
    if (camera == nullptr)
        return false;
    const E_GCM_CameraParam kind = camera->GetCurrentCameraType();
    if (kind != GCM_CAMERA_STREET && kind != GCM_CAMERA_UP)
        return false;
    qmRay ray;
    if (!camera->GetWorldRay(x, y, width, height, ray) || !m_Bank->Pick(ray.m_Origin, ray.m_Direction))
        return false;
    id = m_Bank->GetPickedId();
    position = m_Bank->GetPickedPosition();
    return true;
}

void simTrafficManager::Clear()
{
    for (simTrafficRoadSegment* segment : m_Segments)
    {
        // The road may already point at another record, so its link is cut only when it still
        // names this segment.
        if (segment->GetRoad() != nullptr && segment->GetRoad()->m_pTraffic == segment)
            segment->GetRoad()->m_pTraffic = nullptr;
        // The carpet sites and street scenes that hold links and spots on its pavements forget them.
        segment->GetPavement(0).Clear();
        segment->GetPavement(1).Clear();
        delete segment;
    }
    m_Segments.clear();
    m_InView.clear();
    m_Joining.clear();
    for (simTrafficCrossroad* crossroad : m_Crossroads)
        delete crossroad;
    m_Crossroads.clear();
    m_Resting.clear();
    m_RestingCount = 0;
    m_DirtyCrossroads.clear();
    m_Dirty.clear();
    m_CrossroadOf.clear();
}

// Runs one tick in a fixed order: rebuild dirty lanes, start the bank's frame, process the
// segments, prune the list, then process the crossroads.
void simTrafficManager::Process(float dt)
{
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (hooks.m_SoundTick.IsFilled())
        hooks.m_SoundTick();
    // A tick without time, or one that rebuilds lanes, works on every crossroad as it stands.
    if (!(dt > 0.0f) || !m_DirtyCrossroads.empty())
        WakeAllCrossroads();
    // A road whose two ends are both dirty gets PostInit twice in this loop.
    for (simTrafficCrossroad* crossroad : m_DirtyCrossroads)
    {
        const simTrafficRoadPoint* point = crossroad->GetPoint();
        if (point == nullptr)
            continue;
        for (int32_t i = 0; i < point->GetSegmentCount(); ++i)
        {
            simTrafficRoad* road = point->GetSegment(i);
            if (road != nullptr && road->m_pTraffic != nullptr)
                road->m_pTraffic->PostInit();
        }
    }
    // The set is emptied with the list: an entry left in it would make MarkDirty ignore that
    // crossroad from then on.
    m_DirtyCrossroads.clear();
    m_Dirty.clear();
    m_Bank->BeginFrame();
    // Only the segments with work: any other would neither change nor draw.
    MergeJoining();
    if (m_WalkEverySegment)
        for (simTrafficRoadSegment* segment : m_Segments)
        {
            segment->Process(*m_Bank, dt);
            segment->Evaluate(*m_Bank, false);
        }
    // Walks by index and reads the size anew each round, because segments inserted below can
    // reallocate the list and lengthen it.
    for (size_t k = 0; !m_WalkEverySegment && k < m_InView.size(); ++k)
    {
        simTrafficRoadSegment* segment = m_InView[k];
        m_Processing = int64_t(segment->m_Index);
        segment->Process(*m_Bank, dt);
        segment->Evaluate(*m_Bank, false);
        // A segment that joined during the tick and comes later in the list is processed in this tick, as a
        // walk over every segment would; an earlier one waits for the next tick.
        if (!m_Joining.empty())
        {
            qkVector<simTrafficRoadSegment*> waiting;
            for (simTrafficRoadSegment* joined : m_Joining)
            {
                // With segment 5 in progress, a joining 3 waits while a joining 8 is inserted
                // further on and reached in this same walk.
                if (int64_t(joined->m_Index) <= m_Processing)
                {
                    waiting.push_back(joined);
                    continue;
                }
                const auto at = std::lower_bound(m_InView.begin() + long(k) + 1, m_InView.end(), joined,
                                                 [](const simTrafficRoadSegment* a, const simTrafficRoadSegment* b) {
                                                     return a->m_Index < b->m_Index;
                                                 });
                m_InView.insert(at, joined);
            }
            // Those that wait keep m_Listed at 1, so they cannot be queued twice, and MergeJoining
            // takes them in at the next tick.
            m_Joining.swap(waiting);
        }
    }
    m_Processing = -1;
    // Those left without work leave the list until their cell comes into view or they are forced again.
    size_t kept = 0;
    // Compacts the list in place, keeping its order. Clearing the flag of a dropped segment is
    // what lets ListInView accept it again.
    for (simTrafficRoadSegment* segment : m_InView)
    {
        if (segment->NeedsProcess())
            m_InView[kept++] = segment;
        else
            segment->m_Listed = 0;
    }
    m_InView.resize(kept);
    // The number of the tick in progress. m_Ticks itself moves on only after the loop, so until
    // then it names the last finished tick, the one that woken crossroads catch up to.
    const int64_t tick = m_Ticks + 1;
    for (size_t i = 0; i < m_Crossroads.size(); ++i)
    {
        if (m_Resting[i] != 0)
            continue;
        m_Crossroads[i]->Process(*m_Bank, dt);
        // A tick without time never puts a crossroad to rest. Flag and count are raised together,
        // as the wake methods lower them together.
        if (dt > 0.0f && m_Crossroads[i]->StartResting(tick))
        {
            m_Resting[i] = 1;
            ++m_RestingCount;
        }
    }
    m_Ticks = tick;
}

void simTrafficManager::Render()
{
    m_Bank->Render();
}

// The actor is ignored: the mark depends only on the point and the two axes.
void simTrafficManager::ReceiveShadow(const sgNode* /*actor*/, const P3f& position, const P3f& axisX, const P3f& axisY)
{
    m_Bank->AddShadow(position, axisX, axisY);
}
