// srdRoadManager: the road network module: its lifecycle, settings, piece sampling and queries. The edits are
// in srdRoadManagerEdit.cpp.
#include "srdRoadManager.h"

#include "entBase.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qmGeometry2D.h"
#include "sayCarpetHooks.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secSectorController.h"
#include "sgGraphic.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simMapManagerModule.h"
#include "simScoringModule.h"
#include "simSelectionHooks.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdTerrainGround.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cmath>

namespace {

srdRoadManager* s_Instance = nullptr;
// The ground published at the late start while the terrain runs.
srdTerrainGround s_TerrainGround;

// A bridge chunk takes its bounds and hangs in the sector quad tree, when the sectors run.
void InsertBridgeChunk(sgNode* node, const P3f& centre, float radius, const P3f& boxMin, const P3f& boxMax)
{
    if (node == nullptr || !node->IsType(sgNode::Type_Graphic))
        return;
    sgGraphic* graphic = static_cast<sgGraphic*>(node);
    graphic->SetBoundingSphere(centre.x, centre.y, centre.z, radius);
    graphic->SetLocalBoundingBox(boxMin.x, boxMin.y, boxMin.z, boxMax.x, boxMax.y, boxMax.z);
    if (secGraphModule* graph = GetSecGraphModule())
        graph->InsertInQuadTree(node);
}

void RemoveBridgeChunk(sgNode* node)
{
    secGraphQuadTree::Remove(node);
}

// The citizens' paths over a segment that changed or went are recomputed.
void TellCitizens(srdMeshSegment* segment, bool removed)
{
    simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizens == nullptr || segment == nullptr)
        return;
    if (removed)
        citizens->OnRoadSegmentRemoved(segment);
    else
        citizens->OnRoadSegmentChanged(segment);
}

// The terrain's ground point under a screen point, for the colour view's probe and the road picks.
bool PickTerrainPoint(int32_t x, int32_t y, P3f& out)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->PickScreenPoint(x, y, out);
}

// The terrain shader module marks its patches under the changed crossroads for a refresh, and refreshes the
// pending ones once the roads are rebuilt.
tcTerrainShaderModule* TerrainShader()
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetShaderModule() : nullptr;
}

void RequestPatchRefresh()
{
    if (tcTerrainShaderModule* shader = TerrainShader())
        shader->RequestPatchRefresh();
}

void RefreshPendingPatches()
{
    if (tcTerrainShaderModule* shader = TerrainShader())
        shader->RefreshPendingPatches();
}

// The entity's culture (a house's, a workplace's dominant one, an activity's), which chooses its address marker.
int32_t EntityCulture(const entBase* entity)
{
    return simGetEntityCulture(const_cast<entBase*>(entity));
}

// The squared 2-D distance from the position to the chord a–b, t clamped to [0, 1]; a chord without length
// is its start.
float ChordDistanceSquared(const P3f& p, const P3f& a, const P3f& b, float& t)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    const P3f* to = nullptr;
    if (!(t > 0.0f))
    {
        t = 0.0f;
        to = &a;
    }
    else if (t >= 1.0f)
    {
        t = 1.0f;
        to = &b;
    }
    if (to != nullptr)
    {
        const float ex = p.x - to->x;
        const float ey = p.y - to->y;
        return ex * ex + ey * ey;
    }
    const float ex = p.x - (a.x + t * dx);
    const float ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

P3f Along(const P3f& a, const P3f& b, float t)
{
    return P3f(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// The values along roads after an edit, and the culture-activity refresh of the simulation's scheduler.
void RecomputeValuesOfInstance()
{
    if (s_Instance != nullptr)
        s_Instance->RecomputeAll();
}

// The bridge totals go to the scoring's bridge objectives.
void SetBridgeObjectives(float largest, float sum)
{
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateBridges(largest, sum);
}

void RefreshCultureActivity(int32_t kind, int32_t culture)
{
    if (s_Instance != nullptr)
        s_Instance->RecomputeKind(kind, culture);
}

// The simulation step's state work of the roads: it changes simulated state, so it runs once per step, never per
// frame.
void StepRoads()
{
    if (s_Instance != nullptr)
        s_Instance->StepNetwork();
}

// The citizens' road-related frame step, the last of the roads' Process: their traffic and street scenes move on
// by the frame's game time. It is cosmetic, so it follows the frames, not the steps.
void AdvanceCitizenTraffic()
{
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        citizens->AdvanceTraffic();
}

// The citizens' traffic on a segment: one car more (delta > 0) or fewer per unit of delta.
void AddSegmentTraffic(srdMeshSegment* segment, int32_t culture, int32_t delta)
{
    if (segment == nullptr || delta == 0)
        return;
    if (delta > 0)
        segment->AddTraffic(static_cast<uint32_t>(delta), culture);
    else
        segment->RemoveTraffic(static_cast<uint32_t>(-static_cast<int64_t>(delta)), culture);
}

void ClearAllSegmentTraffic()
{
    if (s_Instance == nullptr)
        return;
    for (srdMeshSegment* segment : s_Instance->GetSegments())
    {
        segment->ClearTraffic();
        segment->RecomputeTraffic();
    }
}

float GetRoadUpkeep()
{
    return s_Instance != nullptr ? s_Instance->GetUpkeepTotal() : 0.0f;
}

// The job path: the workplace's raw job satisfaction for the culture is spread alone (the preview row), and
// the home's road climbs it.
bool ComputeJobPath(entBase* home, entBase* workplace, int32_t culture, qkVector<srdMeshSegment*>& path)
{
    path.clear();
    if (s_Instance == nullptr || home == nullptr || workplace == nullptr || culture < 0 || culture > 5)
        return false;
    srdMeshSegment* from = home->GetRoadSegment();
    srdMeshSegment* to = workplace->GetRoadSegment();
    if (from == nullptr || to == nullptr)
        return false;
    s_Instance->ResetValues(4, culture);
    s_Instance->TransmitEntity(3, culture, workplace, true);
    s_Instance->FollowValuesToSegment(path, from, to, 24 + culture, home, workplace);
    return true;
}

// The traffic manager's side of the road edits: a segment or a point that goes takes its traffic record with it,
// a changed segment drops its record and the next road frame makes it again.
void ForgetTrafficSegment(srdMeshSegment* segment)
{
    if (simTrafficManager* traffic = simTrafficManager::Get())
        if (segment != nullptr && segment->m_pTraffic != nullptr)
            traffic->RemoveSegment(segment);
}

// The simulation's map manager holds the road segment of the building its formulas evaluate: a segment that goes
// is no longer read there.
void ForgetMapSegment(srdMeshSegment* segment)
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->ForgetRoadSegment(segment);
}

void ForgetTrafficPoint(srdRoadMeshPoint* point)
{
    if (simTrafficManager* traffic = simTrafficManager::Get())
        if (point != nullptr)
            traffic->RemoveNode(point);
}

// The followed citizen's place along a segment: the plan distance of a point's projection on the chord, which
// is the segment's centre line, and its length.
bool ProjectOnCentreLine(srdMeshSegment* segment, float x, float y, float& distance, float& length)
{
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return false;
    distance = segment->Project(P2f(x, y));
    length = segment->GetLength();
    return true;
}

// The traffic record of a segment, as the pavements, identities and selection look it up.
simTrafficRoadSegment* SegmentTraffic(srdMeshSegment* segment)
{
    return segment != nullptr ? segment->m_pTraffic : nullptr;
}

// The segment nearest to a carpet's entrance, for the ground-carpet walkers.
simTrafficRoad* NearestRoad(const P3f& point, float& distance)
{
    srdMeshSegment* segment = nullptr;
    P3f nearest;
    distance = s_Instance != nullptr ? s_Instance->GetNearestSegment(segment, nearest, point, false) : 0.0f;
    return segment;
}

void RebuildTrafficData(srdMeshSegment* segment)
{
    simTrafficManager* traffic = simTrafficManager::Get();
    if (traffic == nullptr || segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return;
    if (segment->m_pTraffic != nullptr)
        traffic->RemoveSegment(segment);
    traffic->AddSegment(segment);
}

} // namespace

srdRoadManager::srdRoadManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_Grid.m_Scale = m_Parameters.m_RoadScale;
    for (P3f& marker : m_AddressMarkers)
        marker = P3f(0.0f, 0.0f, -10000.0f);
    srdRoadParameters::Publish(&m_Parameters);
    s_Instance = this;
}

srdRoadManager::~srdRoadManager()
{
    DestroyAddressMarkerActors();
    delete m_pRoadDraw;
    m_pRoadDraw = nullptr;
    Clear();
    if (srdRoadGround::Get() == &s_TerrainGround)
        srdRoadGround::Publish(nullptr);
    if (&srdRoadParameters::GetActive() == &m_Parameters)
        srdRoadParameters::Publish(nullptr);
    if (s_Instance == this)
        s_Instance = nullptr;
}

srdRoadManager* srdRoadManager::Get()
{
    return s_Instance;
}

bool srdRoadManager::Ignite(const char* name)
{
    (void)name;
    wdModuleBase::Ignite("");
    ReadSettings(nullptr);
    if (m_pRoadDraw == nullptr)
        m_pRoadDraw = new srdRoadDraw;
    srdRoadHooks& hooks = srdGetRoadHooks();
    hooks.m_InsertInQuadTree = InsertBridgeChunk;
    hooks.m_RemoveFromQuadTree = RemoveBridgeChunk;
    hooks.m_SegmentChanged = TellCitizens;
    hooks.m_RecomputeValues = RecomputeValuesOfInstance;
    hooks.m_GetRoadSpeed = srdRoadSpeed;
    hooks.m_SetBridgeObjectives = SetBridgeObjectives;
    hooks.m_ForgetTrafficSegment = ForgetTrafficSegment;
    hooks.m_ForgetTrafficPoint = ForgetTrafficPoint;
    hooks.m_ForgetMapSegment = ForgetMapSegment;
    hooks.m_DropTrafficData = ForgetTrafficSegment;
    hooks.m_RebuildTrafficData = RebuildTrafficData;
    if (!simGetSelectionHooks().m_ProjectOnCentreLine.IsFilled())
        simGetSelectionHooks().m_ProjectOnCentreLine = ProjectOnCentreLine;
    if (!simGetTrafficHooks().m_GetSegmentTraffic.IsFilled())
        simGetTrafficHooks().m_GetSegmentTraffic = SegmentTraffic;
    if (!sayGetCarpetHooks().m_FindNearestRoad.IsFilled())
        sayGetCarpetHooks().m_FindNearestRoad = NearestRoad;
    // A test's own ground pick and cultures are kept.
    if (!hooks.m_PickScreenPoint.IsFilled())
        hooks.m_PickScreenPoint = PickTerrainPoint;
    if (!hooks.m_GetEntityCulture.IsFilled())
        hooks.m_GetEntityCulture = EntityCulture;
    if (!hooks.m_CitizenRoadStep.IsFilled())
        hooks.m_CitizenRoadStep = AdvanceCitizenTraffic;
    if (!hooks.m_RequestPatchRefresh.IsFilled())
    {
        hooks.m_RequestPatchRefresh = RequestPatchRefresh;
        hooks.m_RefreshPendingPatches = RefreshPendingPatches;
    }
    simGetCityHooks().m_RefreshCultureActivity = RefreshCultureActivity;
    simGetCityHooks().m_StepRoads = StepRoads;
    RegisterDebugMenu();
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_AddSegmentTraffic = AddSegmentTraffic;
    citizens.m_ClearAllSegmentTraffic = ClearAllSegmentTraffic;
    citizens.m_GetRoadUpkeep = GetRoadUpkeep;
    citizens.m_ComputeJobPath = ComputeJobPath;
    return true;
}

bool srdRoadManager::LateIgnite()
{
    // The roads (and the forests) lie on the terrain's height field once every controller has started, unless a
    // ground was published already (a test's).
    if (srdRoadGround::Get() == nullptr && tcTerrainController::Get() != nullptr)
        srdRoadGround::Publish(&s_TerrainGround);
    if (m_pRoadDraw == nullptr)
        m_pRoadDraw = new srdRoadDraw;
    m_pRoadDraw->Init();
    return true;
}

bool srdRoadManager::Shutdown()
{
    srdRoadHooks& hooks = srdGetRoadHooks();
    hooks.m_InsertInQuadTree = nullptr;
    hooks.m_RemoveFromQuadTree = nullptr;
    hooks.m_SegmentChanged = nullptr;
    hooks.m_RecomputeValues = nullptr;
    hooks.m_GetRoadSpeed = nullptr;
    hooks.m_SetBridgeObjectives = nullptr;
    hooks.m_ForgetTrafficSegment = nullptr;
    hooks.m_ForgetTrafficPoint = nullptr;
    hooks.m_ForgetMapSegment = nullptr;
    hooks.m_DropTrafficData = nullptr;
    hooks.m_RebuildTrafficData = nullptr;
    if (simGetSelectionHooks().m_ProjectOnCentreLine.Get() == &ProjectOnCentreLine)
        simGetSelectionHooks().m_ProjectOnCentreLine = nullptr;
    if (simGetTrafficHooks().m_GetSegmentTraffic.Get() == &SegmentTraffic)
        simGetTrafficHooks().m_GetSegmentTraffic = nullptr;
    if (sayGetCarpetHooks().m_FindNearestRoad.Get() == &NearestRoad)
        sayGetCarpetHooks().m_FindNearestRoad = nullptr;
    if (hooks.m_PickScreenPoint.Get() == &PickTerrainPoint)
        hooks.m_PickScreenPoint = nullptr;
    if (hooks.m_GetEntityCulture.Get() == &EntityCulture)
        hooks.m_GetEntityCulture = nullptr;
    if (hooks.m_CitizenRoadStep.Get() == &AdvanceCitizenTraffic)
        hooks.m_CitizenRoadStep = nullptr;
    if (hooks.m_RequestPatchRefresh.Get() == &RequestPatchRefresh)
    {
        hooks.m_RequestPatchRefresh = nullptr;
        hooks.m_RefreshPendingPatches = nullptr;
    }
    simGetCityHooks().m_RefreshCultureActivity = nullptr;
    simGetCityHooks().m_StepRoads = nullptr;
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_AddSegmentTraffic = nullptr;
    citizens.m_ClearAllSegmentTraffic = nullptr;
    citizens.m_GetRoadUpkeep = nullptr;
    citizens.m_ComputeJobPath = nullptr;
    delete m_pRoadDraw;
    m_pRoadDraw = nullptr;
    Clear();
    if (srdRoadGround::Get() == &s_TerrainGround)
        srdRoadGround::Publish(nullptr);
    return wdModuleBase::Shutdown();
}

void srdRoadManager::Reset()
{
    Clear();
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->ResetGrid();
    m_pCurrentSegment = nullptr;
}

void srdRoadManager::Clear()
{
    // A preview slot kept in the flood's copy is written back while its points are still there.
    SettleFlood();
    // The renderer's cells would keep pointers to what goes: their lists go first.
    if (m_pRoadDraw != nullptr && m_pRoadDraw->GetCellCount() != 0)
        m_pRoadDraw->ResetGrid();
    // The whole network goes: so does its traffic, whose records point at the segments and points.
    if (simTrafficManager* traffic = simTrafficManager::Get())
        if (!m_Segments.empty() || !m_Points.empty())
            traffic->Clear();
    // Every segment goes: the buildings forget their roads without looking for another, and the street furniture
    // of each segment goes with it (both would keep pointers to deleted segments otherwise).
    for (qkVector<srdMeshSegment*>* list : {&m_Segments, &m_Orphans})
        for (srdMeshSegment* segment : *list)
        {
            segment->ReleaseEntities();
            if (segment->m_pFurniture != nullptr)
                srdGetRoadHooks().m_RemoveFurniture(segment);
        }
    for (srdRoadMeshPoint* point : m_Points)
        delete point;
    for (srdMeshSegment* segment : m_Segments)
        delete segment;
    for (srdMeshSegment* segment : m_Orphans)
        delete segment;
    m_Points.clear();
    m_Segments.clear();
    m_Orphans.clear();
    m_bPackedValid = false;
    m_Touched.clear();
    m_Results.clear();
    m_Crossings.clear();
    m_FloodList.clear();
    m_pCurrentSegment = nullptr;
    m_nNextPointSerial = 1;
    m_nNextSegmentSerial = 1;
}

void srdRoadManager::ReadSettings(qkINI* settings)
{
    qkINI* ini = settings != nullptr ? settings : fwkGetGlobalSettings();
    if (ini == nullptr)
        return;
    m_Parameters.ReadCosts(*ini);
    m_InfluenceColour = ini->GetColor("ROAD_DEFAULT", "InfluenceColor");
}

void srdRoadManager::SampleSubPieceProfile(srdRoadSubPiece& piece) const
{
    piece.m_Profile.clear();
    const float length = piece.GetLength();
    const float step = m_Parameters.m_SubdivisionStep;
    const float quotient = length / step;
    // Pieces are shorter than the map; the bound only keeps a damaged length from filling the memory.
    if (!(quotient >= 2.0f) || quotient > 1.0e6f)
        return;
    const int32_t n = static_cast<int32_t>(quotient);
    const float dx = (piece.m_End.x - piece.m_Start.x) / length;
    const float dy = (piece.m_End.y - piece.m_Start.y) / length;
    const srdRoadGround* ground = srdRoadGround::Get();
    piece.m_Profile.reserve(static_cast<size_t>(n - 1));
    for (int32_t i = 1; i < n; ++i)
    {
        const float distance = static_cast<float>(i) * length / static_cast<float>(n);
        const float x = piece.m_Start.x + dx * distance;
        const float y = piece.m_Start.y + dy * distance;
        const float terrain = ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
        piece.m_Profile.push_back(srdProfilePoint{terrain + m_Parameters.m_PointLift, distance});
    }
    srdThinProfile(piece.m_Profile, piece.m_Start.z, piece.m_End.z, length);
}

// Queries.

const qkVector<srdRoadManager::PackedSegment>& srdRoadManager::GetPacked() const
{
    if (m_bPackedValid)
        return m_Packed;
    m_Packed.clear();
    m_Packed.reserve(m_Segments.size());
    for (srdMeshSegment* segment : m_Segments)
    {
        const P3f& a = segment->GetStart()->GetPosition();
        const P3f& b = segment->GetEnd()->GetPosition();
        const float* r = segment->GetBounds();
        m_Packed.push_back(PackedSegment{a.x,
                                         a.y,
                                         a.z,
                                         b.x,
                                         b.y,
                                         b.z,
                                         {r[0], r[1], r[2], r[3]},
                                         segment,
                                         segment->IsBridge(),
                                         segment->GetStart() == segment->GetEnd()});
    }
    m_bPackedValid = true;
    return m_Packed;
}

srdRoadMeshPoint* srdRoadManager::FindPointNear(const P3f& position) const
{
    const float tolerance = m_Parameters.m_PointTolerance;
    for (size_t i = m_Points.size(); i-- > 0;)
    {
        const P3f& p = m_Points[i]->GetPosition();
        if (std::fabs(p.x - position.x) < tolerance && std::fabs(p.y - position.y) < tolerance)
            return m_Points[i];
    }
    return nullptr;
}

srdRoadMeshPoint* srdRoadManager::FindOrCreatePoint(const P3f& position, bool snap)
{
    if (srdRoadMeshPoint* found = FindPointNear(position))
        return found;
    P3f at = position;
    if (snap)
    {
        const srdRoadGround* ground = srdRoadGround::Get();
        at.z = ground != nullptr ? ground->GetHeight(at.x, at.y) : 0.0f;
    }
    at.z += m_Parameters.m_PointLift;
    srdRoadMeshPoint* point = new srdRoadMeshPoint;
    point->SetPosition(at);
    point->m_nSerial = m_nNextPointSerial++;
    m_Points.push_back(point);
    return point;
}

bool srdRoadManager::PointsEqual(const P3f& a, const P3f& b) const
{
    const float tolerance = m_Parameters.m_PointTolerance;
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

float srdRoadManager::GetNearestSegment(srdMeshSegment*& segment, P3f& nearest, const P3f& position,
                                        bool skipBridges) const
{
    // The scan of GetNearestSegmentIn over the packed chords: the same arithmetic in the same order.
    segment = nullptr;
    float best = 0.0f;
    for (const PackedSegment& s : GetPacked())
    {
        if ((skipBridges && s.bridge) || s.loop)
            continue;
        const P3f a(s.ax, s.ay, s.az);
        const P3f b(s.bx, s.by, s.bz);
        float t = 0.0f;
        const float d2 = ChordDistanceSquared(position, a, b, t);
        if (segment == nullptr || d2 < best)
        {
            segment = s.segment;
            best = d2;
            nearest = Along(a, b, t);
        }
    }
    return segment != nullptr ? std::sqrt(best) : NONE_DISTANCE;
}

float srdRoadManager::GetNearestSegmentIn(srdMeshSegment*& segment, P3f& nearest, const P3f& position, bool skipBridges,
                                          const qkVector<srdMeshSegment*>& list) const
{
    segment = nullptr;
    float best = 0.0f;
    for (srdMeshSegment* candidate : list)
    {
        if (candidate == nullptr || (skipBridges && candidate->IsBridge()) ||
            candidate->GetStart() == candidate->GetEnd() || candidate->GetStart() == nullptr)
            continue;
        const P3f& a = candidate->GetStart()->GetPosition();
        const P3f& b = candidate->GetEnd()->GetPosition();
        float t = 0.0f;
        const float d2 = ChordDistanceSquared(position, a, b, t);
        if (segment == nullptr || d2 < best)
        {
            segment = candidate;
            best = d2;
            nearest = Along(a, b, t);
        }
    }
    return segment != nullptr ? std::sqrt(best) : NONE_DISTANCE;
}

void srdRoadManager::GetNearestSegments(const P3f& position, int32_t k, bool skipBridges, bool bridgeEnds,
                                        qkVector<srdRoadNearRecord>& list) const
{
    list.clear();
    if (k <= 0)
        return;
    const size_t capacity = static_cast<size_t>(k);
    for (srdMeshSegment* segment : m_Segments)
    {
        if (skipBridges && segment->IsBridge())
            continue;
        const P3f& a = segment->GetStart()->GetPosition();
        const P3f& b = segment->GetEnd()->GetPosition();
        float t = 0.0f;
        float d2 = 0.0f;
        if (segment->IsBridge() && bridgeEnds)
        {
            const float da = (position.x - a.x) * (position.x - a.x) + (position.y - a.y) * (position.y - a.y);
            const float db = (position.x - b.x) * (position.x - b.x) + (position.y - b.y) * (position.y - b.y);
            t = da <= db ? 0.0f : 1.0f;
            d2 = da <= db ? da : db;
        }
        else
            d2 = ChordDistanceSquared(position, a, b, t);
        if (list.size() >= capacity && d2 > list.back().m_fDistanceSquared)
            continue;
        auto at = std::find_if(list.begin(), list.end(),
                               [d2](const srdRoadNearRecord& r) { return r.m_fDistanceSquared > d2; });
        const P3f p = Along(a, b, t);
        list.insert(at, srdRoadNearRecord{segment, d2, p.x, p.y});
        if (list.size() > capacity)
            list.pop_back();
    }
}

const qkVector<srdMeshSegment*>& srdRoadManager::GetSegmentsInRect(float minX, float minY, float maxX, float maxY)
{
    m_Results.clear();
    for (const PackedSegment& s : GetPacked())
    {
        const float* r = s.bounds;
        if (r[2] < minX || r[0] > maxX || r[3] < minY || r[1] > maxY)
            continue;
        m_Results.push_back(s.segment);
    }
    return m_Results;
}

srdMeshSegment* srdRoadManager::GetSegmentAt(const P2f& position, bool skipBridges) const
{
    for (const PackedSegment& s : GetPacked())
    {
        if (skipBridges && s.bridge)
            continue;
        const float* r = s.bounds;
        if (position.x < r[0] || position.x > r[2] || position.y < r[1] || position.y > r[3])
            continue;
        P2f outline[10];
        int32_t count = 10;
        s.segment->GetOutlinePolygon(outline, count);
        if (count >= 3 && IsPointInPointList(outline, count, position, false))
            return s.segment;
    }
    return nullptr;
}

bool srdRoadManager::SelectSegmentAt(const P2f& position)
{
    m_pCurrentSegment = GetSegmentAt(position, false);
    return m_pCurrentSegment != nullptr;
}

bool srdRoadManager::SelectSegmentAtScreen(int32_t x, int32_t y)
{
    P3f picked;
    if (!srdGetRoadHooks().m_PickScreenPoint(x, y, picked))
        return false;
    return SelectSegmentAt(P2f(picked.x, picked.y));
}

bool srdRoadManager::GetRoadHeightAt(const P2f& position, float& height) const
{
    const srdMeshSegment* segment = GetSegmentAt(position, false);
    if (segment == nullptr)
        return false;
    height = segment->GetPointAtProjection(position, false);
    return true;
}

int32_t srdRoadManager::SetPointDistances(float value)
{
    for (srdRoadMeshPoint* point : m_Points)
        point->m_fWorkDistance = value;
    return static_cast<int32_t>(m_Points.size());
}

void srdRoadManager::FloodRoadDistances(srdMeshSegment* segment, const P3f& position)
{
    m_FloodList.clear();
    if (segment == nullptr)
        return;
    for (srdRoadMeshPoint* end : {segment->GetStart(), segment->GetEnd()})
    {
        const P3f& p = end->GetPosition();
        const float d = std::sqrt((position.x - p.x) * (position.x - p.x) + (position.y - p.y) * (position.y - p.y));
        if (d < end->m_fWorkDistance)
        {
            end->m_fWorkDistance = d;
            m_FloodList.push_back(end);
        }
    }
    for (size_t i = 0; i < m_FloodList.size(); ++i)
    {
        srdRoadMeshPoint* current = m_FloodList[i];
        for (srdMeshSegment* next : current->GetSegments())
        {
            srdRoadMeshPoint* other = next->GetOtherPoint(current);
            const float t = next->GetLength() + current->m_fWorkDistance;
            if (other != current && t < other->m_fWorkDistance)
            {
                other->m_fWorkDistance = t;
                m_FloodList.push_back(other);
            }
        }
    }
}

void srdRoadManager::RefreshRoadsNear(const entBase& entity)
{
    srdMeshSegment* access = entity.GetRoadSegment();
    if (access == nullptr || access->GetStart() == nullptr || access->GetEnd() == nullptr)
        return;
    const P3f position = entity.GetPosition();
    const float* box = entity.GetBoundingBox();
    const float reach = (std::max(box[3] - box[0], box[4] - box[1]) + 8000.0f) * 0.5f;
    m_Touched.clear();
    size_t walk = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        srdRoadMeshPoint* nearEnd = pass == 0 ? access->GetStart() : access->GetEnd();
        srdRoadMeshPoint* farEnd = access->GetOtherPoint(nearEnd);
        SetPointDistances(reach);
        const P3f& n = nearEnd->GetPosition();
        const P3f& f = farEnd->GetPosition();
        const float dx = f.x - n.x;
        const float dy = f.y - n.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        nearEnd->m_fWorkDistance = length > 0.0f ? ((position.x - n.x) * dx + (position.y - n.y) * dy) / length : 0.0f;
        m_Touched.push_back(nearEnd);
        for (; walk < m_Touched.size(); ++walk)
        {
            srdRoadMeshPoint* current = m_Touched[walk];
            for (srdMeshSegment* next : current->GetSegments())
            {
                if (next == access)
                    continue;
                srdRoadMeshPoint* other = next->GetOtherPoint(current);
                const float t = next->GetLength() + current->m_fWorkDistance;
                if (other != current && t < other->m_fWorkDistance)
                {
                    other->m_fWorkDistance = t;
                    m_Touched.push_back(other);
                }
            }
        }
    }
    RebuildTouched();
}

srdMeshSegment* srdRoadManager::FindSegmentBySerial(uint32_t serial) const
{
    for (srdMeshSegment* segment : m_Segments)
        if (segment->m_nSerial == serial)
            return segment;
    return nullptr;
}

srdRoadMeshPoint* srdRoadManager::FindPointBySerial(uint32_t serial) const
{
    for (srdRoadMeshPoint* point : m_Points)
        if (point->m_nSerial == serial)
            return point;
    return nullptr;
}

bool srdRoadManager::IsNetworkSegment(const srdMeshSegment* segment) const
{
    return segment != nullptr && (std::find(m_Segments.begin(), m_Segments.end(), segment) != m_Segments.end() ||
                                  std::find(m_Orphans.begin(), m_Orphans.end(), segment) != m_Orphans.end());
}
