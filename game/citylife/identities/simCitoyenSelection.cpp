// simCitoyenSelection: the followed citizen: the identity shown, the cache of recently followed ones, the phases.
#include "simCitoyenSelection.h"

#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "qkProbase.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenHooks.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simSelectionHooks.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"

#include <algorithm>
#include <cmath>

namespace {

simCitoyenSelection* s_CitoyenSelection = nullptr;
// The id last passed to Update, or -1. It is kept apart from m_Current because a panel can be open
// for a citizen that has no pedestrian, and Update(-1) relies on that difference.
int32_t s_Followed = -1;

// The profiler scope of one operation.
struct SelectionScope
{
    explicit SelectionScope(const char* label) { qkProbase::StartSample(label); }
    ~SelectionScope() { qkProbase::StopSample(); }
};

// When this returns false for a null building, x and y keep the values the caller gave them, so
// callers start them at zero.
bool DoorOf(const entBase* building, float& x, float& y)
{
    srdMeshSegment* segment = nullptr;
    return building != nullptr && simGetCitizenHooks().m_GetDoor(building, x, y, segment);
}

// The camera of entry 3 of the current camera controller's list is one that looks at the street.
bool IsCloseUpCamera()
{
    const genCameraModule* camera = genCameraModule::Get();
    const E_GCM_CameraParam type = camera != nullptr ? camera->GetParamType(3) : GCM_CAMERA_GAME;
    return type == GCM_CAMERA_STREET || type == GCM_CAMERA_NEIGHBOUR || type == GCM_CAMERA_FIRST_PERSON ||
           type == GCM_CAMERA_THIRD_PERSON || type == GCM_CAMERA_UP;
}

// Answers false when there is no citizen manager, so a citizen is then treated as gone.
bool Contains(const simCitoyen* citizen)
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr && citizens->Contains(citizen);
}

} // namespace

namespace {
// The identity of the followed citizen, or of a bookmarked one, that a pedestrian stands for.
simCitizenIdentity* FollowedIdentity(TrafficObjectId id)
{
    if (id == TRAFFIC_NONE)
        return nullptr;
    if (simCitoyenSelection* selection = simCitoyenSelection::GetInstance())
        if (const simCitoyenSelection::Slot* current = selection->GetCurrent())
            if (current->m_Identity && current->m_Identity->m_PedestrianId == int32_t(id))
                return current->m_Identity.get();
    if (simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
        if (simCitizenIdentityRef held = bookmarks->FindByPedestrianId(int32_t(id)))
            return held.get();
    return nullptr;
}
} // namespace

// Publishes the instance and connects the street traffic to it. Both hooks go through
// FollowedIdentity, so the traffic's yes-or-no answer cannot differ from the identity it is given.
simCitoyenSelection::simCitoyenSelection()
{
    s_CitoyenSelection = this;
    simTrafficHooks& traffic = simGetTrafficHooks();
    traffic.m_GetFollowedIdentity = &FollowedIdentity;
    traffic.m_IsFollowed = [](TrafficObjectId id) { return FollowedIdentity(id) != nullptr; };
}

simCitoyenSelection::~simCitoyenSelection()
{
    Reset();
    // Only the instance still published takes the hooks down; if a newer one has replaced it, that
    // one's hooks stay in place.
    if (s_CitoyenSelection == this)
    {
        s_CitoyenSelection = nullptr;
        simTrafficHooks& traffic = simGetTrafficHooks();
        traffic.m_GetFollowedIdentity = nullptr;
        traffic.m_IsFollowed = nullptr;
    }
}

simCitoyenSelection* simCitoyenSelection::GetInstance()
{
    return s_CitoyenSelection;
}

int32_t simCitoyenSelection::GetFollowedPedestrian()
{
    return s_Followed;
}

// Ends the display but not the cache: the slot keeps its identity, so following the same
// pedestrian again finds it. s_Followed is left to the callers.
void simCitoyenSelection::CloseCurrent()
{
    m_Current = nullptr;
    simGetSelectionHooks().m_CloseCitizenPanel();
}

void simCitoyenSelection::ClearCurrent()
{
    CloseCurrent();
}

// Turns a raw identity pointer into a shared reference without creating a second owner. If a
// bookmark or the spare slot already holds the identity, that reference is copied and shares its
// ownership. Wrapping the pointer in a new owning reference would delete the object twice.
simCitizenIdentityRef simCitoyenSelection::ShareOf(simCitizenIdentity* identity) const
{
    if (identity == nullptr)
        return simCitizenIdentityRef();
    if (const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
        for (uint32_t i = 0; i < simBookmarkCitoyenManager::SLOT_COUNT; ++i)
            if (bookmarks->GetBookmark(i).get() == identity)
                return bookmarks->GetBookmark(i);
    if (m_Spare.m_Identity.get() == identity)
        return m_Spare.m_Identity;
    // An identity of the overlay's own: the overlay keeps it alive while it is pressed.
    return simCitizenIdentityRef(identity, [](simCitizenIdentity*) {});
}

// Several identities can carry the same pedestrian id. While a bookmark is pressed in the visible
// list, only a slot holding that very identity counts, so another citizen's identity is not shown
// in its place.
simCitoyenSelection::Slot* simCitoyenSelection::FindSlot(int32_t pedestrianId)
{
    simSelectionHooks& hooks = simGetSelectionHooks();
    const simCitizenIdentity* pressed = hooks.m_IsBookmarkListVisible() ? hooks.m_GetPressedBookmark() : nullptr;
    for (Slot& slot : m_Slots)
        if (slot.m_Identity && slot.m_Identity->m_PedestrianId == pedestrianId &&
            (pressed == nullptr || slot.m_Identity.get() == pressed))
            return &slot;
    return nullptr;
}

simCitoyenSelection::Slot* simCitoyenSelection::TakeSlot()
{
    for (Slot& slot : m_Slots)
        if (!slot.m_Identity)
        {
            // Callers reset the returned slot's identity at once without a null test, so a free
            // slot has to be given an object here.
            slot.m_Identity = std::make_shared<simCitizenIdentity>();
            return &slot;
        }
    Slot* oldest = &m_Slots[0];
    for (Slot& slot : m_Slots)
        if (slot.m_LastUse > oldest->m_LastUse)
            oldest = &slot;
    return oldest;
}

// Finds or creates the identity for the pedestrian, binds a citizen to it and opens the panel. The
// sources are tried in order: a cached slot, the pressed bookmark, a bookmark with the same id,
// and last a slot taken for a new identity. If no citizen can be bound, the panel is closed.
void simCitoyenSelection::Update(int32_t id)
{
    SelectionScope scope("simCitoyenSelection::Update");
    if (id == -1)
    {
        // The panel closes only if a pedestrian was being followed. A panel opened by
        // FollowWithoutFigure, which sets s_Followed to -1, therefore survives the repeated calls
        // with -1.
        if (s_Followed != -1)
            CloseCurrent();
        s_Followed = -1;
        return;
    }
    s_Followed = id;
    simSelectionHooks& hooks = simGetSelectionHooks();
    simCitizenIdentity* q = hooks.m_IsBookmarkListVisible() ? hooks.m_GetPressedBookmark() : nullptr;
    // This shortcut needs a pressed bookmark. With none, q is null and cannot equal the identity,
    // so the call goes on, renews the slot's time of use and opens the panel again.
    if (m_Current != nullptr && m_Current->m_Identity && m_Current->m_Identity->m_PedestrianId == id &&
        m_Current->m_Identity.get() == q)
        return;
    simCitizenIdentityRef bookmark;
    if (Slot* found = FindSlot(id))
    {
        m_Current = found;
        // An identity that is already known brings its own citizen, which replaces the one asked
        // for. Only the last branch keeps the m_Pending that SelectSomeoneAsACitoyen left.
        m_Pending = found->m_Identity->m_Citizen;
    }
    else if (q != nullptr)
    {
        m_Spare.m_Identity = ShareOf(q);
        m_Current = &m_Spare;
        m_Pending = q->m_Citizen;
    }
    else if (simBookmarkCitoyenManager::Get() != nullptr &&
             (bookmark = simBookmarkCitoyenManager::Get()->FindByPedestrianId(id)))
    {
        m_Spare.m_Identity = bookmark;
        m_Current = &m_Spare;
        m_Pending = bookmark->m_Citizen;
    }
    else
    {
        m_Current = TakeSlot();
        m_Current->m_Identity->Reset();
    }
    simCitizenIdentity& identity = *m_Current->m_Identity;
    simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
    // With a citizen at hand, only an identity that still lacks a pedestrian is built; a complete
    // one from the cache or a bookmark is left alone. Without a citizen, the identity manager has
    // to find one for the pedestrian. If SetIdentity fails, m_Pending stays set for a later call.
    if (m_Pending != nullptr)
    {
        if (identity.m_PedestrianId == -1 &&
            (identities == nullptr || !identities->SetIdentity(identity, id, m_Pending)))
        {
            CloseCurrent();
            return;
        }
        m_Pending = nullptr;
    }
    else if (identities == nullptr || !identities->IdentifyPedestrian(identity, id))
    {
        CloseCurrent();
        return;
    }
    if (identity.m_Citizen != nullptr)
    {
        const genModuleChrono* chrono = genModuleChrono::Get();
        m_Current->m_LastUse = m_Clock != nullptr ? m_Clock() : chrono != nullptr ? chrono->GetGameModeTime() : 0;
        hooks.m_OpenCitizenPanel(&identity);
    }
    else
        CloseCurrent();
}

// Does not open the panel itself. It stores the citizen in m_Pending and makes a figure the bank's
// picked one; SyncFollowedCitizen later reads that id and passes it to Update, which joins the
// two.
void simCitoyenSelection::SelectSomeoneAsACitoyen(simCitoyen* citizen)
{
    SelectionScope scope("simCitoyenSelection::SelectSomeoneAsACitoyen");
    m_Pending = citizen;
    int32_t id = -1;
    const Slot* cached = nullptr;
    for (const Slot& slot : m_Slots)
        if (slot.m_Identity && slot.m_Identity->m_Citizen == citizen)
        {
            cached = &slot;
            break;
        }
    if (cached != nullptr)
        id = cached->m_Identity->m_PedestrianId;
    // A citizen without a cached figure is given one by the identity manager: a pedestrian near its door or on
    // its way, else one of its culture's figures.
    if (id == -1)
        if (simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance())
            id = identities->SelectSomeoneAsACitoyen(citizen, -1, true);
    if (simTrafficManager* traffic = simTrafficManager::Get())
        traffic->GetBank().SetPickedId(TrafficObjectId(id));
    simGetSelectionHooks().m_ClearEntitySelection();
}

void simCitoyenSelection::FollowWithoutFigure(simCitoyen* citizen)
{
    // An earlier request must not survive, or the next pedestrian picked could be bound to that
    // citizen.
    m_Pending = nullptr;
    simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
    if (citizen == nullptr || identities == nullptr)
        return;
    // No figure is followed any more: the next synchronisation finds nothing picked and keeps the panel.
    s_Followed = -1;
    if (simTrafficManager* traffic = simTrafficManager::Get())
        traffic->GetBank().SetPickedId(TrafficObjectId(-1));
    // The slot that holds the citizen already, else a free or the least recently used one.
    m_Current = nullptr;
    for (Slot& slot : m_Slots)
        if (slot.m_Identity && slot.m_Identity->m_Citizen == citizen)
            m_Current = &slot;
    if (m_Current == nullptr)
    {
        m_Current = TakeSlot();
        m_Current->m_Identity->Reset();
    }
    identities->SetIdentity(*m_Current->m_Identity, -1, citizen);
    const genModuleChrono* chrono = genModuleChrono::Get();
    m_Current->m_LastUse = m_Clock != nullptr ? m_Clock() : chrono != nullptr ? chrono->GetGameModeTime() : 0;
    simGetSelectionHooks().m_OpenCitizenPanel(m_Current->m_Identity.get());
}

// Four full days pass in a year, since 8 * fraction goes through the range of 2 four times. At
// years = 0 the fraction is 0.078125, so 8 * 0.078125 + 0.5 = 1.125 and the hour is 13.5. Using
// floor keeps the fraction positive for negative times too.
float simCitoyenSelection::HourOfDay(float years)
{
    const float shifted = years + 0.078125f;
    const float fraction = shifted - std::floor(shifted);
    return 12.0f * std::fmod(8.0f * fraction + 0.5f, 2.0f);
}

int32_t simCitoyenSelection::WhatIsHeDoing(const simCitoyen* citizen, float* fraction)
{
    SelectionScope scope("simCitoyenSelection::WhatIsHeDoing");
    const simCity* city = simCity::Get();
    return WhatIsHeDoingAt(citizen, HourOfDay(city != nullptr ? city->GetTimeInYears() : 0.0f), fraction);
}

int32_t simCitoyenSelection::WhatIsHeDoingAt(const simCitoyen* citizen, float h, float* fraction)
{
    // A missing citizen and one without a job also give phase 0, and the caller's fraction is then
    // not written. Callers that need the workplace must still test HasJob.
    if (citizen == nullptr || !citizen->HasJob())
        return 0;
    // The citizen's own number from 0 to 99 stays the same while it lives: its guid's last two digits.
    const float n = float(citizen->GetGuid() % 100u);
    // Departures are spread over just under an hour so that citizens do not all leave together.
    // With a guid ending in 42 and a place cost of 20, leave is 7.42, travel 0.5 and back 15.92,
    // and the citizen is home at 16.42. At 7.67 the phase is 1 and t is 0.5.
    const float leave = 7.0f + 0.01f * n;
    const float travel = 0.025f * citizen->GetPlaceCost(simSLOT_JOB);
    const float back = leave + travel + 8.0f;
    float t = 0.0f;
    int32_t phase = 4;
    // With a travel time of zero the phases 1 and 3 cannot be reached, so neither division meets a
    // zero.
    if (h < leave)
        phase = 0;
    else if (h < leave + travel)
        phase = 1, t = (h - leave) / travel;
    else if (h < back)
        phase = 2;
    else if (h < back + travel)
        phase = 3, t = (h - back) / travel;
    if (fraction != nullptr)
        *fraction = t;
    return phase;
}

// On -1 the distance is not written. The result gives the side of the segment, and the distance is
// measured from the end that belongs to that side, so two distances compare only when their sides
// are equal.
int32_t simCitoyenSelection::DoorDistance(const entBase* building, float& distance)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    float x = 0.0f;
    float y = 0.0f;
    srdMeshSegment* segment = nullptr;
    simSegmentEnds ends;
    if (building == nullptr || !hooks.m_GetDoor(building, x, y, segment) || segment == nullptr ||
        !hooks.m_GetSegmentEnds(segment, 0, ends))
        return -1;
    float along = 0.0f;
    float length = 0.0f;
    if (!simGetSelectionHooks().m_ProjectOnCentreLine(segment, x, y, along, length))
        return -1;
    // The normal points to the right of the line from A to B. For A (0, 0), B (10, 0) and a door
    // at (3, 2) it is (0, -10) and the product is -20: left side, distance 10 - 3 = 7. At (3, -2)
    // the product is positive: right side, distance 3. A door exactly on the line counts as right.
    const float nx = ends.m_BY - ends.m_AY;
    const float ny = -(ends.m_BX - ends.m_AX);
    if ((x - ends.m_AX) * nx + (y - ends.m_AY) * ny < 0.0f)
    {
        distance = length - along;
        return 0;
    }
    distance = along;
    return 1;
}

// Tells which way a walk crosses the segment: 0 from its first end point to the second, 1 the
// other way. The index names the segment walked next; missing end points or arguments also give 0.
int32_t simCitoyenSelection::SegmentDirection(const simPath* path, uint32_t index, srdMeshSegment* segment)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simSegmentEnds own;
    if (path == nullptr || segment == nullptr || !hooks.m_GetSegmentEnds(segment, 0, own))
        return 0;
    auto touches = [&](srdMeshSegment* other) {
        simSegmentEnds ends;
        return hooks.m_GetSegmentEnds(other, 0, ends) && (own.m_IdA == ends.m_IdA || own.m_IdA == ends.m_IdB);
    };
    // If the segment's first end touches the next segment, the walk leaves through that end and
    // therefore runs backwards.
    if (index < path->size())
        return touches((*path)[index]) ? 1 : 0;
    if (path->size() < 2)
        return -1;
    // There is no next segment at the end of the walk, so the one before it is used and the answer
    // is reversed: a first end that touches it is where the walker came in. The index with all
    // bits set marks a walk ending on segment 0, any other index past the end one ending on the
    // last segment.
    srdMeshSegment* neighbour = index == 0xFFFFFFFFu ? (*path)[1] : (*path)[path->size() - 2];
    return touches(neighbour) ? 0 : 1;
}

// Prefers the position of a real figure and otherwise works out a place from the hour and the job
// path. It can change the identity, giving it a new pedestrian, activity and goal flag. Computed
// places have height 0, and the origin stands for no place at all.
P3f simCitoyenSelection::GetCitizenLocation(simCitizenIdentity* identity)
{
    SelectionScope scope("simCitoyenSelection::GetCitizenLocation");
    if (identity == nullptr)
        return P3f(0.0f, 0.0f, 0.0f);
    P3f position;
    if (simTrafficManager* traffic = simTrafficManager::Get())
        if (identity->m_PedestrianId != -1 &&
            traffic->GetBank().GetInstancePosition(TrafficObjectId(identity->m_PedestrianId), position))
            return position;
    simCitoyen* citizen = identity->m_Citizen;
    // The pointer is looked up among the living citizens before IsLeaving reads from it, because
    // an identity can outlast its citizen.
    if (citizen == nullptr || !Contains(citizen) || citizen->IsLeaving())
        return P3f(0.0f, 0.0f, 0.0f);
    float t = 0.0f;
    const int32_t phase = WhatIsHeDoing(citizen, &t);
    const bool walking = phase == 1 || phase == 3;
    const bool homeSide = phase == 0 || phase == 3 || phase == 4;
    // In a close-up camera the citizen gets a figure of the street, when one can stand for it.
    if (IsCloseUpCamera())
        if (simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance())
        {
            // An identity without a pedestrian asks for any model rather than model 255.
            const int32_t mesh = identity->m_PedestrianId == -1
                                     ? -1
                                     : simCitizenIdentityManager::PedestrianMesh(identity->m_PedestrianId);
            const int32_t found = identities->SelectSomeoneAsACitoyen(citizen, mesh, false);
            if (found != -1)
            {
                // The new id is kept even if the bank has no position for it; the place is then
                // computed below.
                identity->m_PedestrianId = found;
                simTrafficManager* traffic = simTrafficManager::Get();
                if (traffic != nullptr && traffic->GetBank().GetInstancePosition(TrafficObjectId(found), position))
                {
                    // The two steps together map phases 0 and 4 to 1, phase 1 to 5, phase 2 to 4
                    // and phase 3 to 2. The 3 is only an intermediate value, which the next step
                    // turns into 4.
                    int32_t code = phase == 3 ? 2 : phase == 1 ? 5 : phase == 2 ? 3 : 0;
                    if (!walking)
                        code = code == 0 ? 1 : 4;
                    identities->FindGoalForPedestrian(*identity);
                    identity->m_Activity = code;
                    return position;
                }
            }
        }
    const simPath& path = citizen->GetPath(simSLOT_JOB);
    // With a single segment there is no neighbour to tell the walking direction, so the walker
    // moves in a straight line between the two doors. At t = 0.25 it has gone a quarter of the
    // way.
    if (walking && path.size() == 1)
    {
        float fx = 0.0f, fy = 0.0f, tx = 0.0f, ty = 0.0f;
        DoorOf(homeSide ? citizen->GetJob() : citizen->GetHome(), fx, fy);
        DoorOf(homeSide ? citizen->GetHome() : citizen->GetJob(), tx, ty);
        return P3f(fx * (1.0f - t) + tx * t, fy * (1.0f - t) + ty * t, 0.0f);
    }
    if (walking && path.size() > 1)
        return PlaceAlongPath(citizen, path, homeSide, t);
    // A walker whose path is empty also ends up here and is placed at its home.
    const entBase* at = !walking && !homeSide && citizen->HasJob() ? citizen->GetJob() : citizen->GetHome();
    float x = 0.0f;
    float y = 0.0f;
    if (at == nullptr || !simGetCitizenHooks().m_GetGroundPosition(at, x, y))
        return P3f(0.0f, 0.0f, 0.0f);
    return P3f(x, y, 0.0f);
}

float simCitoyenSelection::DoorFraction(const entBase* building, srdMeshSegment* segment)
{
    float x = 0.0f;
    float y = 0.0f;
    float along = 0.0f;
    float length = 0.0f;
    // Written as a negated comparison so that a zero length, and also a length that is not a
    // number, gives the middle of the segment and never a division.
    if (!DoorOf(building, x, y) || !simGetSelectionHooks().m_ProjectOnCentreLine(segment, x, y, along, length) ||
        !(length > 0.0f))
        return 0.5f;
    return along / length;
}

// The path must not be empty, as a segment is read even when the loop does not run. The place cost
// serves as the length of the whole walk and is compared with segment lengths. Paths are stored
// from home to work, so the homeward walk goes through them from the back.
P3f simCitoyenSelection::PlaceAlongPath(const simCitoyen* citizen, const simPath& path, bool homeSide, float t)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const uint32_t count = uint32_t(path.size());
    const entBase* start = homeSide ? citizen->GetJob() : citizen->GetHome();
    const entBase* goal = homeSide ? citizen->GetHome() : citizen->GetJob();
    const float cost = citizen->GetPlaceCost(simSLOT_JOB);
    const float walked = cost * t;
    // The walk's k-th segment and the index of the one after it (all bits set before segment 0).
    auto at = [&](uint32_t k) { return homeSide ? count - 1 - k : k; };
    auto next = [&](uint32_t k) { return homeSide ? at(k) - 1 : at(k) + 1; };
    float covered = 0.0f;
    float before = 0.0f;
    float u = 0.0f;
    uint32_t visited = 0;
    // Stops at the segment where the covered length reaches the fraction t. With a cost of 80, t =
    // 0.5, a first segment of 40 left at a quarter of its length and a second of 60, the first
    // covers 30 and the second 90. The walker is thus on the second, with before = 30.
    for (uint32_t k = 0; k < count && cost > 0.0f && covered / cost < t; ++k)
    {
        srdMeshSegment* segment = path[at(k)];
        simSegmentEnds ends;
        hooks.m_GetSegmentEnds(segment, 0, ends);
        before = covered;
        if (k == 0)
        {
            float a = DoorFraction(start, segment);
            // DoorFraction counts from the first end point. Walking away from that end, the part
            // still ahead is 1 - a, so a door at 0.25 leaves 0.75 to walk and u, the starting
            // point, is 0.25.
            if (SegmentDirection(&path, next(k), segment) == 0)
                a = 1.0f - a;
            u = 1.0f - a;
            covered += a * ends.m_Length;
        }
        else
        {
            u = 0.0f;
            covered += ends.m_Length;
        }
        visited = k + 1;
    }
    // A trip that has not begun stands at the start building's door on the walk's first segment.
    const uint32_t k = visited > 0 ? visited - 1 : 0;
    srdMeshSegment* segment = path[at(k)];
    simSegmentEnds ends;
    hooks.m_GetSegmentEnds(segment, 0, ends);
    const int32_t dir = SegmentDirection(&path, next(k), segment) == 1 ? 1 : 0;
    // From here on r is a fraction in the walking direction, not from the first end point.
    float r = visited == 0 ? 0.0f : u;
    if (visited == 0)
    {
        float a = DoorFraction(start, segment);
        r = dir == 0 ? a : 1.0f - a;
    }
    else if (covered - before > 0.0f)
        r = u + (walked - before) * (1.0f - u) / (covered - before);
    // On the walk's last segment the walker stops at the destination's door.
    if (k + 1 == count)
    {
        // The door's fraction is turned into the walking direction first; otherwise a backward
        // walk would be cut off at the wrong end.
        const float q = DoorFraction(goal, segment);
        r = std::min(r, dir == 0 ? q : 1.0f - q);
    }
    r = std::clamp(r, 0.0f, 1.0f);
    const float from[2] = {dir == 0 ? ends.m_AX : ends.m_BX, dir == 0 ? ends.m_AY : ends.m_BY};
    const float to[2] = {dir == 0 ? ends.m_BX : ends.m_AX, dir == 0 ? ends.m_BY : ends.m_AY};
    return P3f(from[0] * (1.0f - r) + to[0] * r, from[1] * (1.0f - r) + to[1] * r, 0.0f);
}

// m_Pending is a plain pointer that does not keep the citizen alive, so it has to be dropped
// before the citizen goes away. ForgetCitizen does not clear it.
void simCitoyenSelection::ForgetPending(const simCitoyen* citizen)
{
    if (m_Pending == citizen)
        m_Pending = nullptr;
}

void simCitoyenSelection::ForgetCitizen(const simCitoyen* citizen)
{
    if (m_Current == &m_Spare && m_Spare.m_Identity && m_Spare.m_Identity->m_Citizen == citizen)
    {
        m_Spare.m_Identity.reset();
        CloseCurrent();
    }
    if (simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get())
        bookmarks->DropDeadBookmarks();
    // The loop does not stop at the first hit, since nothing limits a citizen to one slot. An
    // emptied slot becomes free for TakeSlot.
    for (Slot& slot : m_Slots)
        if (slot.m_Identity && slot.m_Identity->m_Citizen == citizen)
        {
            if (m_Current == &slot)
                CloseCurrent();
            slot.m_Identity.reset();
        }
}

// Takes an identity out of the cache without closing the panel that shows it. The spare slot must
// get its reference before the slots are cleared, or the last owner could vanish while the
// identity is on display.
void simCitoyenSelection::ReleaseIdentity(const simCitizenIdentity* identity)
{
    if (identity == nullptr)
        return;
    if (m_Current != nullptr && m_Current->m_Identity.get() == identity)
    {
        m_Spare.m_Identity = m_Current->m_Identity;
        m_Current = &m_Spare;
    }
    for (Slot& slot : m_Slots)
        if (slot.m_Identity.get() == identity)
            slot.m_Identity.reset();
}

// Empties the cache and the selection without telling the panel. The spare slot keeps its
// reference until it is next replaced.
void simCitoyenSelection::Reset()
{
    m_Pending = nullptr;
    m_Current = nullptr;
    for (Slot& slot : m_Slots)
        slot.m_Identity.reset();
}

void simCitoyenSelection::SyncFollowedCitizen()
{
    simSelectionHooks& hooks = simGetSelectionHooks();
    int32_t a = -1;
    if (simTrafficManager* traffic = simTrafficManager::Get())
        a = int32_t(traffic->GetBank().GetPickedId());
    const simCitizenIdentity* pressed = hooks.m_GetPressedBookmark();
    const int32_t b = pressed != nullptr ? pressed->m_PedestrianId : -1;
    const simCitizenIdentity* shown = hooks.m_GetHistoryIdentity();
    const int32_t c = shown != nullptr ? shown->m_PedestrianId : -1;
    // A picked pedestrian wins over both views. With nothing picked, a visible history decides,
    // even if its id is -1, and otherwise the pressed bookmark does. For example, nothing picked,
    // no history and a bookmark with id 12 lead to Update(12).
    const bool v = hooks.m_IsHistoryVisible();
    if (a == -1)
        a = v ? c : b;
    else
    {
        // A view that shows a different pedestrian from the picked one is cleared. This comes
        // before Update, which asks for the pressed bookmark again and would otherwise use the old
        // one.
        if (v && a != c)
            hooks.m_HideHistory();
        if (a != b)
            hooks.m_ResetBookmarkButtons();
    }
    Update(a);
}
