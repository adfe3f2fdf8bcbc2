// simTrafficPavement: one pavement of a road segment's traffic: its pedestrians, carpet links and scene spots.
#include "simTrafficPavement.h"

#include "qkRandom.h"
#include "qmMatrix.h"
#include "sayCastActor.h"
#include "sgActor.h"
#include "simTrafficCarpetSite.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>
#include <cmath>

// Holds the record-keeping side of a pavement: laying it beside its road, letting pedestrians in,
// finding them, and linking carpets and scene spots. Walkers sit in a queue roughly ordered by u,
// people standing still in a separate list of heap records, and Stop and Resume copy a person
// between the two while the caller takes the old entry out. Init must set the segment and axes
// before positions mean anything; the tick then moves the people added here. Live pavements share
// one scratch array, made with the first and freed with the last.
qkVector<simTrafficPavement::Scratch>* simTrafficPavement::s_Scratch = nullptr;
int32_t simTrafficPavement::s_Live = 0;

namespace {
qkRandom& Random()
{
    simTrafficGfxBank* bank = simTrafficGfxBank::Get();
    return bank != nullptr ? bank->GetRandom() : qkGetRandom();
}

// Takes two draws, the sign first and then the size, for a speed of 100 to 199 either way; the
// sign decides at which end AddPedestrian lets the person in.
float RandomSpeed(qkRandom& random)
{
    const float sign = random.Next() % 2 == 0 ? 1.0f : -1.0f;
    return float(random.Next() % 100 + 100) * sign;
}

// The period of a ratio, 0 (no such pedestrian) when it is not a positive finite whole number.
int32_t KindPeriod(float ratio)
{
    // A ratio of 0.05 gives 1000 / 50 = 20, one serial in twenty. A ratio of 0 divides to infinity
    // and one above 1 truncates to 0, and both end as no such pedestrian.
    const float period = std::trunc(1000.0f / (ratio * 1000.0f));
    if (!std::isfinite(period) || period < 1.0f || period > 1.0e9f)
        return 0;
    return int32_t(period);
}
} // namespace

// Keeps a single interval spanning everything blocked so far, gaps included: 10 to 80 followed by
// 150 to 220 leaves 10 to 220. The order of the calls does not matter.
void simTrafficPavement::Scratch::Block(float low, float high)
{
    if (m_Blocked == 0)
    {
        m_Blocked = 1;
        m_Low = low;
        m_High = high;
        return;
    }
    m_Low = std::min(m_Low, low);
    m_High = std::max(m_High, high);
}

simTrafficPavement::simTrafficPavement()
{
    if (s_Live++ == 0)
        s_Scratch = new qkVector<Scratch>();
}

simTrafficPavement::~simTrafficPavement()
{
    const bool hadStopped = !m_Stopped.empty();
    for (simTrafficPavementActor* actor : m_Stopped)
        delete actor;
    for (auto& entry : m_Spots)
        delete entry.second;
    if (--s_Live == 0)
    {
        delete s_Scratch;
        s_Scratch = nullptr;
    }
    // The bank's lists of the frame may point at the stopped records.
    if (hadStopped && simTrafficGfxBank::Get() != nullptr)
        simTrafficGfxBank::Get()->BeginFrame();
}

void simTrafficPavement::Init(simTrafficRoadSegment* segment, int32_t side)
{
    m_Segment = segment;
    m_Side = side & 1;
    ClearPedestrians();
    const simTrafficRoad* road = segment != nullptr ? segment->GetRoad() : nullptr;
    if (road == nullptr || road->GetStartPoint() == nullptr || road->GetEndPoint() == nullptr)
        return;
    const int32_t type = road->GetType();
    // Type 0 gives 600, types 1 and 3 give 300, and type 2 or anything above 3 gives 0.
    m_Width = type == 3 ? 300.0f : float(std::max(2 - type, 0)) * 300.0f;
    const P3f start = road->GetStartPoint()->GetPosition();
    const P3f end = road->GetEndPoint()->GetPosition();
    P3f direction = P3f(end.x - start.x, end.y - start.y, 0.0f).Normalized();
    if (direction.LengthSquared() == 0.0f)
        direction = P3f(1.0f, 0.0f, 0.0f);
    m_Direction = m_Side == 1 ? direction : -direction;
    m_SideVector = P3f(m_Direction.y, -m_Direction.x, 0.0f);
    // On a road from (0, 0) to (1000, 0) with width 300, side 1 starts at (0, -650) and runs
    // toward +x, side 0 starts at (1000, 650) and runs toward -x. The building edge lies 950 from
    // the axis whatever the width.
    m_Origin = (m_Side == 1 ? start : end) + m_SideVector * (950.0f - m_Width);
}

void simTrafficPavement::ClearPedestrians()
{
    m_Pedestrians.clear();
    if (m_Stopped.empty())
        return;
    for (simTrafficPavementActor* actor : m_Stopped)
        delete actor;
    m_Stopped.clear();
    if (simTrafficGfxBank::Get() != nullptr)
        simTrafficGfxBank::Get()->BeginFrame();
}

void simTrafficPavement::Clear()
{
    ClearPedestrians();
    std::multimap<float, CarpetEntry> carpets;
    // Emptied into a local map first, so a RemoveCarpet call made from inside RemovePavementLink
    // would find nothing to erase and could not break this loop.
    carpets.swap(m_Carpets);
    for (auto& entry : carpets)
        if (entry.second.m_Carpet != nullptr)
            entry.second.m_Carpet->RemovePavementLink(m_Segment);
    while (!m_Spots.empty())
    {
        simTrafficSayneteSpot* spot = m_Spots.begin()->second;
        // The size tells whether the owner already removed the spot, in which case the pointer may
        // no longer be used. At least one spot goes each round, so the loop ends.
        const size_t before = m_Spots.size();
        if (spot->m_Owner != nullptr)
            spot->m_Owner->RemoveSayneteSpot(spot);
        // An owner that kept it: the pavement frees it itself.
        if (m_Spots.size() == before)
            RemoveSayneteSpot(spot);
    }
}

float simTrafficPavement::GetLow() const
{
    const simTrafficRoad* road = m_Segment != nullptr ? m_Segment->GetRoad() : nullptr;
    if (road == nullptr)
        return 0.0f;
    // Side 0 counts from the other end, so the limits swap: with length 4000 and a free part from
    // 500 to 3200, side 1 walks 500 to 3200 and side 0 walks 800 to 3500.
    return m_Side == 1 ? road->GetFreeStart() : road->GetLength() - road->GetFreeEnd();
}

float simTrafficPavement::GetHigh() const
{
    const simTrafficRoad* road = m_Segment != nullptr ? m_Segment->GetRoad() : nullptr;
    if (road == nullptr)
        return 0.0f;
    return m_Side == 1 ? road->GetFreeEnd() : road->GetLength() - road->GetFreeStart();
}

float simTrafficPavement::RoadDistance(float u) const
{
    const simTrafficRoad* road = m_Segment->GetRoad();
    return m_Side == 1 ? u : road->GetLength() - u;
}

P3f simTrafficPavement::ToWorld(float u, float v) const
{
    return m_Origin + m_Direction * u + m_SideVector * v;
}

// Worked out from the serial, so a pedestrian keeps its kind from tick to tick without storing it
// while the ratios stay the same. With a kid ratio of 0.05, serials 2, 22 and 42 are children.
// That test comes first and wins when both match.
int32_t simTrafficPavement::KindOf(TrafficObjectId id)
{
    if (TrafficCategoryOf(id) >= TRAFFIC_POLICE)
        return 0;
    const simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    const uint32_t serial = TrafficSerialOf(id);
    const int32_t kid = KindPeriod(s.m_KidRatio);
    if (kid > 0 && serial % uint32_t(kid) == 2)
        return 2;
    const int32_t pack = KindPeriod(s.m_PackRatio);
    if (pack > 0 && serial % uint32_t(pack) == 3)
        return 3;
    return 0;
}

// The draws are made before the room check, so an entry refused as crowded still advances the
// random stream.
bool simTrafficPavement::AddPedestrian(TrafficObjectId id, int32_t counted)
{
    if (id == TRAFFIC_NONE || m_Segment == nullptr || m_Segment->GetRoad() == nullptr)
        return false;
    qkRandom& random = Random();
    simTrafficPedestrian p;
    p.m_Id = id;
    p.m_Speed = RandomSpeed(random);
    p.m_V = float(random.Next() % 100) * m_Width * 0.01f;
    p.m_Counted = counted;
    if (p.m_Speed > 0.0f)
    {
        p.m_U = GetLow();
        if (!m_Pedestrians.empty() && m_Pedestrians.front().m_U < p.m_U + ENTRY_ROOM)
            return false;
        m_Pedestrians.push_front(p);
        return true;
    }
    p.m_U = GetHigh();
    if (!m_Pedestrians.empty() && m_Pedestrians.back().m_U > p.m_U - ENTRY_ROOM)
        return false;
    m_Pedestrians.push_back(p);
    return true;
}

// Appended at the back whatever its u; the next tick's sort moves it into place. A u outside the
// walking range is accepted here, but that tick drops the person unless its step brings it inside.
void simTrafficPavement::InsertPedestrian(TrafficObjectId id, float u, float v, int32_t counted)
{
    if (id == TRAFFIC_NONE)
        return;
    qkRandom& random = Random();
    simTrafficPedestrian p;
    p.m_Id = id;
    p.m_U = u;
    p.m_Speed = RandomSpeed(random);
    // Exactly -1 asks for a random place. Any other value is clamped to the width, and that person
    // may not join a carpet until it has stopped and walked on.
    if (v == -1.0f)
    {
        p.m_V = float(random.Next() % 100) * m_Width * 0.01f;
        p.m_MayJoinCarpet = 1;
    }
    else
    {
        p.m_V = std::clamp(v, 0.0f, m_Width);
        p.m_MayJoinCarpet = 0;
    }
    p.m_Counted = counted;
    m_Pedestrians.push_back(p);
}

bool simTrafficPavement::HasPedestrian(TrafficObjectId id) const
{
    for (const simTrafficPedestrian& p : m_Pedestrians)
        if (p.m_Id == id)
            return true;
    for (const simTrafficPavementActor* actor : m_Stopped)
        if (actor->m_Id == id)
            return true;
    return false;
}

float simTrafficPavement::GetPedestrianPlace(TrafficObjectId id, float& u) const
{
    for (const simTrafficPedestrian& p : m_Pedestrians)
        if (p.m_Id == id)
        {
            u = p.m_U;
            return p.m_Speed;
        }
    for (const simTrafficPavementActor* actor : m_Stopped)
        if (actor->m_Id == id)
        {
            u = actor->m_U;
            return 0.0f;
        }
    return 0.0f;
}

TrafficObjectId simTrafficPavement::SelectSomeoneAsACitoyen(qkRandom& random, int32_t category, int32_t model,
                                                            float position) const
{
    const size_t n = m_Pedestrians.size();
    if (n == 0)
        return TRAFFIC_NONE;
    simTrafficHooks& hooks = simGetTrafficHooks();
    // A random start with wrap-around visits each pedestrian at most once; the unsigned cast keeps
    // the index valid for a negative draw.
    const size_t first = size_t(uint32_t(random.Next())) % n;
    for (size_t k = 0; k < n; ++k)
    {
        const simTrafficPedestrian& p = m_Pedestrians[(first + k) % n];
        if (TrafficCategoryOf(p.m_Id) != category || (model != -1 && TrafficModelOf(p.m_Id) != model))
            continue;
        // What remains is less than 500 away and moving away from the position: at u 1100 with
        // speed 120 and position 1000 the product is 120 * -100, so the person stays a candidate.
        if (std::fabs(position - p.m_U) >= 500.0f || p.m_Speed * (position - p.m_U) >= 0.0f)
            continue;
        if (hooks.m_IsFollowed && hooks.m_IsFollowed(p.m_Id))
            continue;
        return p.m_Id;
    }
    return TRAFFIC_NONE;
}

TrafficObjectId simTrafficPavement::PickWalkingPedestrian(qkRandom& random, int32_t category, bool forward,
                                                          float from) const
{
    const size_t n = m_Pedestrians.size();
    if (n == 0)
        return TRAFFIC_NONE;
    const size_t first = size_t(uint32_t(random.Next())) % n;
    for (size_t k = 0; k < n; ++k)
    {
        const simTrafficPedestrian& p = m_Pedestrians[(first + k) % n];
        if (TrafficCategoryOf(p.m_Id) != category || (p.m_Speed > 0.0f) != forward)
            continue;
        if (std::fabs(p.m_U - from) < 500.0f && (p.m_U - from) * p.m_Speed >= 0.0f)
            return p.m_Id;
    }
    return TRAFFIC_NONE;
}

void simTrafficPavement::AddCarpet(simTrafficCarpetSite* carpet, const void* node, float u)
{
    m_Carpets.emplace(u, CarpetEntry{carpet, node, u});
}

bool simTrafficPavement::RemoveCarpet(simTrafficCarpetSite* carpet, const void* node)
{
    for (auto it = m_Carpets.begin(); it != m_Carpets.end(); ++it)
        if (it->second.m_Carpet == carpet && it->second.m_Node == node)
        {
            m_Carpets.erase(it);
            return true;
        }
    return false;
}

simTrafficSayneteSpot* simTrafficPavement::AddSayneteSpot(const P3f& position, int32_t kind)
{
    simTrafficSayneteSpot* spot = new simTrafficSayneteSpot();
    spot->m_Placed = position;
    spot->m_Kind = kind;
    spot->m_Pavement = this;
    // Has to run before the spot is listed, because it works out the u used as the key.
    PlaceSayneteSpot(spot);
    m_Spots.emplace(spot->m_U, spot);
    return spot;
}

void simTrafficPavement::PlaceSayneteSpot(simTrafficSayneteSpot* spot) const
{
    if (spot == nullptr)
        return;
    // Starts from m_Placed, which stays unchanged, so placing the spot again after an offset
    // change does not add up the earlier offsets.
    const P3f d = spot->m_Placed - m_Origin;
    spot->m_U = d.Dot(m_Direction) + spot->m_OffsetU;
    spot->m_V = d.Dot(m_SideVector) + spot->m_OffsetV;
    spot->m_World = ToWorld(spot->m_U, spot->m_V);
}

void simTrafficPavement::RemoveSayneteSpot(simTrafficSayneteSpot* spot)
{
    for (auto it = m_Spots.begin(); it != m_Spots.end(); ++it)
        if (it->second == spot)
        {
            m_Spots.erase(it);
            delete spot;
            return;
        }
}

// Copies the walker into a stopped record but leaves it in the queue; the caller has to take it
// out, or the person would exist twice. Children and pack carriers do not stop.
bool simTrafficPavement::Stop(const simTrafficPedestrian& p, float angle, qkRandom& random)
{
    const float length = m_Segment->GetRoad()->GetLength();
    if (p.m_HasStopped != 0 || p.m_U < STOP_MARGIN || p.m_U > length - STOP_MARGIN || KindOf(p.m_Id) != 0)
        return false;
    simTrafficPavementActor* actor = new simTrafficPavementActor();
    actor->m_U = p.m_U;
    actor->m_V = p.m_V;
    actor->m_Id = p.m_Id;
    actor->m_Speed = p.m_Speed;
    actor->m_Anim.m_RemainingTime = float(random.Next() % 10000 + 5000);
    actor->m_Anim.m_AnimTime = 0.0f;
    actor->m_Anim.m_Motion = 0;
    actor->m_Angle = angle;
    actor->m_Counted = p.m_Counted;
    m_Stopped.push_back(actor);
    return true;
}

// Copies the person back; the caller still unlists and frees the record. m_HasStopped keeps the
// person from stopping a second time unless GoalSteering clears it.
void simTrafficPavement::Resume(const simTrafficPavementActor& actor)
{
    simTrafficPedestrian p;
    p.m_U = actor.m_U;
    p.m_V = actor.m_V;
    p.m_Id = actor.m_Id;
    p.m_Speed = actor.m_Speed;
    p.m_HasStopped = 1;
    p.m_MayJoinCarpet = 1;
    p.m_Counted = actor.m_Counted;
    m_Pedestrians.push_back(p);
}
