// simTrafficPavement's tick: walking, avoidance, reactions to street scenes, stops, carpet pull and steering.
#include "qkRandom.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "sayCastActor.h"
#include "sgActor.h"
#include "simCitizenIdentity.h"
#include "simTrafficCarpetSite.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficPavement.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs one tick of a pavement. Process first lets stopped people walk on or hands them to the
// graphics bank, then sorts the walkers by u, clears their scratch records and reads furniture and
// stopped people once. It then takes the walkers in u order: one that stays in range dodges what
// Avoid recorded, is steered, reacts to scenes, is drawn, and may stop or join a carpet. Index i
// means the same person in the queue, the scratch array and the gone flags, so nobody is removed
// until that loop is over. The scratch array is shared between pavements, so two ticks must not
// overlap.
constexpr float HALF_PEDESTRIAN = 35.0f;
constexpr float FADE = 300.0f;
constexpr float LOOK_AHEAD = 300.0f;
constexpr float SCENE_REACH = 2000.0f;
} // namespace

// Builds a right-handed frame whose second axis points against the walking direction. The height
// is looked up by RoadDistance, because the road measures from its start point on both sides.
// Needs a segment with a road.
void simTrafficPavement::Frame(qmMatrix& out, bool backward, float u, float v) const
{
    const simTrafficRoad* road = m_Segment->GetRoad();
    const P3f d = backward ? -m_Direction : m_Direction;
    const P3f r = P3f(-d.y, d.x, 0.0f);
    P3f normal(0.0f, 0.0f, 1.0f);
    P3f position = ToWorld(u, v);
    position.z = road->GetHeightAtDistance(RoadDistance(u), normal) + 10.0f;
    out.SetAxes(r, -d, normal, position);
}

float simTrafficPavement::EdgeOpacity(float u, float lo, float hi) const
{
    float f = 1.0f;
    if (u < lo + FADE)
        f = (u - lo) / FADE;
    else if (u > hi - FADE)
        f = (hi - u) / FADE;
    float g = 1.0f;
    const simTrafficRoad* road = m_Segment->GetRoad();
    const float w = RoadDistance(u);
    const int32_t count = road->GetSpanCount();
    for (int32_t i = 0; i < count; ++i)
    {
        float start = 0.0f;
        float end = 0.0f;
        int32_t kind = 0;
        road->GetSpan(i, start, end, kind);
        if (w < start || w > end)
            continue;
        // Kind 1 hides the pedestrian completely. In another span just the two neighbours matter:
        // 75 past the end of a kind 1 span gives 75 / 300 = 0.25.
        if (kind == 1)
        {
            g = 0.0f;
            break;
        }
        if (i > 0)
        {
            float s = 0.0f;
            float e = 0.0f;
            int32_t k = 0;
            road->GetSpan(i - 1, s, e, k);
            if (k == 1 && w - e < FADE)
                g = std::min(g, (w - e) / FADE);
        }
        if (i + 1 < count)
        {
            float s = 0.0f;
            float e = 0.0f;
            int32_t k = 0;
            road->GetSpan(i + 1, s, e, k);
            if (k == 1 && s - w < FADE)
                g = std::min(g, (s - w) / FADE);
        }
        break;
    }
    return std::clamp(std::min(f, g), 0.0f, 1.0f);
}

// An obstacle inside the window blocks only when v lies strictly within its interval; beside v it
// changes nothing. The first one met outside the window gives the free interval instead, which
// Process later weighs against the block.
void simTrafficPavement::Check(Scratch& record, Interval& free, float obstacle, float windowLow, float windowHigh,
                               float low, float high, float v) const
{
    if (obstacle >= windowLow && obstacle <= windowHigh)
    {
        if (v > low && v < high)
            record.Block(low, high);
    }
    else if (!free.m_Set)
        free = Interval{true, low, high};
}

void simTrafficPavement::Avoid(size_t index, Interval& free)
{
    qkVector<Scratch>& scratch = *s_Scratch;
    const simTrafficPedestrian& p = m_Pedestrians[index];
    Scratch& record = scratch[index];
    const bool forward = p.m_Speed > 0.0f;
    // Other pedestrians: the queue behind p is sorted and has not moved yet this tick.
    for (size_t j = index + 1; j < m_Pedestrians.size(); ++j)
    {
        const simTrafficPedestrian& q = m_Pedestrians[j];
        if (q.m_U >= p.m_U + LOOK_AHEAD)
            break;
        if (std::fabs(q.m_V - p.m_V) < 2.0f * HALF_PEDESTRIAN)
        {
            // Speed 150 coming up behind 120 blocks the one behind; 150 against -120 blocks both.
            if (forward && (q.m_Speed < 0.0f || q.m_Speed < p.m_Speed))
                record.Block(q.m_V - HALF_PEDESTRIAN, q.m_V + HALF_PEDESTRIAN);
            // Written into the other walker's record, because its own turn looks only at higher
            // places in the queue and would miss p. With speed -100 for p and -150 for q, q is
            // catching up and is the one to give way.
            if (q.m_Speed < 0.0f && (forward || p.m_Speed > q.m_Speed))
                scratch[j].Block(p.m_V - HALF_PEDESTRIAN, p.m_V + HALF_PEDESTRIAN);
        }
        else if (!free.m_Set)
            free = Interval{true, q.m_V - HALF_PEDESTRIAN, q.m_V + HALF_PEDESTRIAN};
    }
    // Street furniture on this side.
    for (const Furniture& f : m_Furniture)
    {
        // The window reaches 200 further on the walking side: at u 1000 with m_Along 50 it is 950
        // to 1250 forward and 750 to 1050 backward.
        const float lo = forward ? p.m_U - f.m_Along : p.m_U - f.m_Along - 200.0f;
        const float hi = forward ? p.m_U + f.m_Along + 200.0f : p.m_U + f.m_Along;
        Check(record, free, f.m_U, lo, hi, f.m_V - f.m_Across - HALF_PEDESTRIAN, f.m_V + HALF_PEDESTRIAN, p.m_V);
    }
    // Stopped pedestrians. Only the first one outside the window, in list order, can give the free interval,
    // and only when nothing gave it before; after it only those inside the window count, which the u order finds.
    const float low = forward ? p.m_U - HALF_PEDESTRIAN : p.m_U - LOOK_AHEAD;
    const float high = forward ? p.m_U + LOOK_AHEAD : p.m_U + HALF_PEDESTRIAN;
    size_t first = 0;
    if (!free.m_Set)
        while (first < m_Stopped.size())
        {
            const simTrafficPavementActor* s = m_Stopped[first++];
            Check(record, free, s->m_U, low, high, s->m_V - 70.0f, s->m_V + 70.0f, p.m_V);
            if (free.m_Set)
                break;
        }
    // Three parts cover the list: the scan above up to first, the u order for the indexed rest,
    // and the tail for those stopped during this tick. Block gives the same span in any order, so
    // the u order need not match the list's.
    const size_t indexed = std::min(m_StoppedIndexed, m_Stopped.size());
    if (first < indexed)
    {
        auto key = std::lower_bound(m_StoppedOrder.begin(), m_StoppedOrder.end(), low,
                                    [](const StoppedKey& k, float u) { return k.m_U < u; });
        for (; key != m_StoppedOrder.end() && key->m_U <= high; ++key)
            if (key->m_Index >= first)
            {
                const simTrafficPavementActor* s = m_Stopped[key->m_Index];
                Check(record, free, s->m_U, low, high, s->m_V - 70.0f, s->m_V + 70.0f, p.m_V);
            }
    }
    for (size_t i = std::max(first, indexed); i < m_Stopped.size(); ++i)
    {
        const simTrafficPavementActor* s = m_Stopped[i];
        Check(record, free, s->m_U, low, high, s->m_V - 70.0f, s->m_V + 70.0f, p.m_V);
    }
    // The actors of street scenes.
    for (const auto& entry : m_Spots)
    {
        const simTrafficSayneteSpot* spot = entry.second;
        if (spot->m_U - p.m_U >= SCENE_REACH)
            break;
        if (std::fabs(spot->m_U - p.m_U) >= SCENE_REACH || spot->m_Actors == nullptr)
            continue;
        for (const sayCastActor* actor : *spot->m_Actors)
        {
            if (actor == nullptr || actor->m_Node == nullptr || !(actor->m_Weight > 0.5f))
                continue;
            const qmSphere sphere = actor->m_Node->GetWorldBoundingSphere();
            const P3f d = sphere.m_Center - m_Origin;
            const float u = d.Dot(m_Direction);
            const float v = d.Dot(m_SideVector);
            const float r = sphere.m_Radius;
            const float lo = forward ? p.m_U - r : p.m_U - LOOK_AHEAD;
            const float hi = forward ? p.m_U + LOOK_AHEAD : p.m_U + r;
            Check(record, free, u, lo, hi, v - r, v + r, p.m_V);
        }
    }
}

void simTrafficPavement::ReadFurniture()
{
    m_Furniture.clear();
    const simTrafficRoad* road = m_Segment->GetRoad();
    const int32_t count = road->GetFurnitureCount();
    for (int32_t i = 0; i < count; ++i)
    {
        P3f position;
        int32_t side = 0;
        Furniture f;
        road->GetFurniture(i, position, side, f.m_Along, f.m_Across);
        // The road numbers its furniture sides the other way round: the pavement of side 0 takes
        // the items of side 1.
        if (side != 1 - m_Side)
            continue;
        const P3f d = position - m_Origin;
        f.m_U = d.Dot(m_Direction);
        f.m_V = d.Dot(m_SideVector);
        m_Furniture.push_back(f);
    }
}

// Returns the kind to draw: 1 while fleeing, 4 when the person has just been copied to a stopped
// record, otherwise the kind of its identifier. A repelling spot in reach ends the search. An
// attracting one has a chance of 1 in 20 a tick, and the search goes on when Stop refuses.
int32_t simTrafficPavement::ReactToSaynetes(simTrafficPedestrian& p, qkRandom& random)
{
    for (const auto& entry : m_Spots)
    {
        const simTrafficSayneteSpot* spot = entry.second;
        const float d = spot->m_U - p.m_U;
        if (std::fabs(d) < spot->m_Radius)
        {
            if (spot->m_Kind == simTrafficSayneteSpot::REPELS)
            {
                const float run = float(300 + random.Next() % 100);
                // A scene at a higher u sends the person back toward lower u, at 300 to 399
                // against at most 199 for a normal walk.
                p.m_Speed = d > 0.0f ? -run : run;
                return 1;
            }
            if (spot->m_Kind == simTrafficSayneteSpot::ATTRACTS && random.Next() % 20 == 0)
            {
                const P3f at = ToWorld(p.m_U, p.m_V);
                const float angle = std::atan2(spot->m_World.y - at.y, spot->m_World.x - at.x) + 1.5707964f;
                if (Stop(p, angle, random))
                    return 4;
            }
        }
        else if (d > 0.0f)
            break;
    }
    // With no repelling scene in reach, a runner falls back to a walk in the same direction: -350
    // with a draw giving 150 becomes -150.
    const float pace = std::fabs(p.m_Speed);
    if (pace >= 300.0f)
        p.m_Speed = float(random.Next() % 100 + 100) / pace * p.m_Speed;
    return KindOf(p.m_Id);
}

// A true result means that the carpet took the walker, and the caller must drop it from the queue.
bool simTrafficPavement::CarpetAttraction(simTrafficPedestrian& p, float dt, qkRandom& random)
{
    if (p.m_MayJoinCarpet == 0 || KindOf(p.m_Id) != 0)
        return false;
    const CarpetEntry* target = nullptr;
    float d = 0.0f;
    for (const auto& entry : m_Carpets)
    {
        // An even identifier considers a link with a chance of 1 in 5; an odd one passes it
        // without a draw.
        if (TrafficIsOdd(p.m_Id) || random.Next() % 5 != 0)
            continue;
        d = entry.second.m_U - p.m_U;
        // With dt 0.04 the pull begins within 60 of the link and the handover within 6. In
        // between, the walker drifts across toward the link by 100 * dt a tick.
        if (std::fabs(d) < dt * 1500.0f)
        {
            target = &entry.second;
            break;
        }
        if (d > 0.0f)
            return false;
    }
    if (target == nullptr || target->m_Carpet == nullptr)
        return false;
    if (std::fabs(d) < dt * 150.0f)
        return target->m_Carpet->AddWalker(target->m_Node, p.m_Id);
    const float across = (ToWorld(p.m_U, p.m_V) - target->m_Carpet->GetLinkPosition(target->m_Node)).Dot(m_SideVector);
    if (across > 0.0f)
        p.m_V -= dt * 100.0f;
    else if (across < 0.0f)
        p.m_V += dt * 100.0f;
    p.m_V = std::clamp(p.m_V, 0.0f, m_Width);
    return false;
}

void simTrafficPavement::GoalSteering(simTrafficPedestrian& p, float dt, float lo, float hi, bool& stop, bool& arrived)
{
    simTrafficHooks& hooks = simGetTrafficHooks();
    simCitizenIdentity* identity = hooks.m_GetFollowedIdentity ? hooks.m_GetFollowedIdentity(p.m_Id) : nullptr;
    if (identity == nullptr)
        return;
    // The door distances run along the door's side from that side's pavement origin.
    const float toward = identity->GetActivityDoor() - p.m_U;
    // The door lies behind. The person walks on until m_Spare passes 15 and is then asked to stop;
    // when its standing time is over, Process sees m_GoalReached and turns its speed round toward
    // the door.
    if (toward * p.m_Speed < 0.0f)
    {
        identity->m_GoalReached = 1;
        identity->m_Spare += dt;
        if (identity->m_Spare <= 15.0f && p.m_U >= lo && p.m_U <= hi)
            return;
        identity->m_Spare = 0.0f;
        stop = true;
        // Cleared because Stop refuses anyone who has stopped before.
        p.m_HasStopped = 0;
        return;
    }
    identity->m_GoalReached = 0;
    const float distance = std::fabs(toward);
    if (distance >= dt * 1500.0f)
        return;
    // Within dt * 150 of the door the person has arrived and Process takes it off the pavement.
    // Further out, up to dt * 1500, it drifts toward the building side, at most to the width.
    if (distance < dt * 150.0f)
        arrived = true;
    else if (p.m_V > 0.0f)
        p.m_V = std::min(p.m_V + dt * 100.0f, m_Width);
}

void simTrafficPavement::Process(simTrafficGfxBank& bank, float dt)
{
    const simTrafficRoad* road = m_Segment != nullptr ? m_Segment->GetRoad() : nullptr;
    if (road == nullptr || road->GetStartPoint() == nullptr || road->GetEndPoint() == nullptr)
        return;
    qkRandom& random = bank.GetRandom();
    simTrafficHooks& hooks = simGetTrafficHooks();
    const float lo = GetLow();
    const float hi = GetHigh();

    // Stopped pedestrians inside a repelling scene's radius walk on at once.
    for (size_t i = 0; i < m_Stopped.size();)
    {
        simTrafficPavementActor* s = m_Stopped[i];
        bool resumed = false;
        for (const auto& entry : m_Spots)
        {
            const float d = entry.second->m_U - s->m_U;
            if (std::fabs(d) < entry.second->m_Radius)
            {
                if (entry.second->m_Kind == simTrafficSayneteSpot::REPELS)
                {
                    resumed = true;
                    break;
                }
            }
            else if (d > 0.0f)
                break;
        }
        if (!resumed)
        {
            ++i;
            continue;
        }
        Resume(*s);
        delete s;
        m_Stopped.erase(m_Stopped.begin() + long(i));
    }
    // The stopped ones: walk on when their time is over, else drawn as actors.
    for (size_t i = 0; i < m_Stopped.size();)
    {
        simTrafficPavementActor* s = m_Stopped[i];
        if (s->m_Anim.m_RemainingTime < 0.0f)
        {
            const simCitizenIdentity* identity =
                hooks.m_GetFollowedIdentity ? hooks.m_GetFollowedIdentity(s->m_Id) : nullptr;
            if (identity != nullptr && identity->m_GoalReached != 0)
                s->m_Speed = -s->m_Speed;
            Resume(*s);
            delete s;
            m_Stopped.erase(m_Stopped.begin() + long(i));
            continue;
        }
        P3f normal(0.0f, 0.0f, 1.0f);
        P3f position = ToWorld(s->m_U, s->m_V);
        position.z = road->GetHeightAtDistance(RoadDistance(s->m_U), normal) + 10.0f;
        const float c = std::cos(s->m_Angle);
        const float n = std::sin(s->m_Angle);
        qmMatrix transform;
        transform.SetAxes(P3f(c, n, 0.0f), P3f(-n, c, 0.0f), normal, position);
        // The bank gets a pointer to the animation inside the record. Records are allocated one by
        // one, so the pointer stays valid when Stop makes the list grow later in the tick.
        bank.AddActor(s->m_Id, &s->m_Anim, transform);
        ++i;
    }

    // The queue in u order (insertion keeps the nearly sorted queue cheap) with unblocked records.
    const size_t count = m_Pedestrians.size();
    qkVector<Scratch>& scratch = *s_Scratch;
    if (scratch.size() < count)
        scratch.resize(count);
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && m_Pedestrians[j].m_U < m_Pedestrians[j - 1].m_U; --j)
            std::swap(m_Pedestrians[j], m_Pedestrians[j - 1]);
    for (size_t i = 0; i < count; ++i)
        scratch[i] = Scratch();

    ReadFurniture();
    // Comes after the two loops above, which erase from the stopped list and would shift the
    // indices stored here.
    IndexStopped();
    const float heading = std::atan2(m_Direction.y, m_Direction.x);
    qkVector<uint8_t> gone(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        simTrafficPedestrian& p = m_Pedestrians[i];
        p.m_U += p.m_Speed * dt;
        if (p.m_U < lo || p.m_U > hi)
        {
            // Walking out of the range lowers the count of the category the person was counted
            // under, never below 0. The other ways out of the queue do not touch the count here.
            const int32_t category = p.m_Counted >= 0 ? p.m_Counted : TrafficCategoryOf(p.m_Id);
            if (category >= 0 && category < TRAFFIC_CATEGORY_COUNT)
            {
                uint32_t& current = m_Segment->m_PedestriansCurrent[m_Side][category];
                current = current > 0 ? current - 1 : 0;
            }
            gone[i] = 1;
            continue;
        }
        const float opacity = EdgeOpacity(p.m_U, lo, hi);
        Interval free;
        Avoid(i, free);
        Scratch& record = scratch[i];
        if (record.m_Blocked != 0)
        {
            // An interval that leaves a gap of at most 70 to the block, no wider than one
            // pedestrian, is joined to it: block 200 to 270 and free 80 to 150 leave 50 between
            // them, so the block becomes 80 to 270.
            if (free.m_Set)
            {
                if (free.m_High < record.m_Low)
                {
                    if (record.m_Low - free.m_High <= 70.0f)
                        record.m_Low = free.m_Low;
                }
                else if (free.m_Low <= record.m_High)
                    record.Block(free.m_Low, free.m_High);
                else if (free.m_Low - record.m_High <= 70.0f)
                    record.m_High = free.m_High;
            }
            const float centre = record.m_Low + (record.m_High - record.m_Low) * 0.5f;
            // The person moves away from the block's centre unless less than 35 remains between
            // block and edge; then it crosses to the other side at double speed. With width 300,
            // block 200 to 270 and v 240, the room is 30, so v falls by 200 * dt.
            if (p.m_V > centre)
                p.m_V += m_Width - record.m_High < HALF_PEDESTRIAN ? -200.0f * dt : 100.0f * dt;
            else
                p.m_V += record.m_Low < HALF_PEDESTRIAN ? 200.0f * dt : -100.0f * dt;
            p.m_V = std::clamp(p.m_V, 0.0f, m_Width);
        }
        bool stop = false;
        bool arrived = false;
        GoalSteering(p, dt, lo, hi, stop, arrived);
        qmMatrix transform;
        // Built before the scenes are looked at, so someone turned round by a repelling scene
        // still faces the old way this tick.
        Frame(transform, p.m_Speed < 0.0f, p.m_U, p.m_V);
        int32_t kind = 0;
        if (!arrived)
        {
            kind = ReactToSaynetes(p, random);
            if (kind != 4)
            {
                bank.AddPedestrian(p.m_Id, transform, opacity, kind);
                bool left = false;
                // A forced stop skips the draw. Otherwise the chance is 1 in 1000 a tick, and a
                // fading pedestrian does not stop.
                if (stop || (random.Next() % 1000 == 0 && opacity == 1.0f))
                {
                    float angle = heading;
                    if (p.m_V > m_Width - 150.0f)
                        angle = -heading;
                    else if (random.Next() % 2 != 0)
                        angle = -heading;
                    left = Stop(p, angle, random);
                }
                if (!left)
                    left = CarpetAttraction(p, dt, random);
                gone[i] = left ? 1 : 0;
                continue;
            }
        }
        // Into its building, or stopped to watch a scene.
        bank.AddPedestrian(p.m_Id, transform, opacity, 0);
        // A record made by Stop this tick is first drawn as an actor in the next one, which is why
        // the person was drawn once more as a walker.
        gone[i] = 1;
    }
    // Pedestrians resumed during the tick were appended after the first count.
    size_t kept = 0;
    // The write place never passes i, so the queue is packed in place and stays nearly sorted for
    // the next tick.
    for (size_t i = 0; i < m_Pedestrians.size(); ++i)
        if (i >= count || gone[i] == 0)
            m_Pedestrians[kept++] = m_Pedestrians[i];
    m_Pedestrians.resize(kept);
    // The stored indices hold for this tick only; later changes to the stopped list would make
    // them wrong.
    m_StoppedIndexed = 0;
}

void simTrafficPavement::IndexStopped()
{
    m_StoppedOrder.clear();
    for (size_t i = 0; i < m_Stopped.size(); ++i)
        // A place that is not a number lies inside no window.
        if (std::isfinite(m_Stopped[i]->m_U))
            m_StoppedOrder.push_back(StoppedKey{m_Stopped[i]->m_U, uint32_t(i)});
    std::sort(m_StoppedOrder.begin(), m_StoppedOrder.end(),
              [](const StoppedKey& a, const StoppedKey& b) { return a.m_U < b.m_U; });
    // Counts the places skipped above too, so the tail scan in Avoid begins with the people
    // stopped after this point.
    m_StoppedIndexed = m_Stopped.size();
}
