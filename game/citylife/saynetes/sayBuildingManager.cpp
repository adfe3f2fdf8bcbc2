// sayBuildingManager: the street scene manager: a street spot for every visible building and its scene choice.
#include "sayBuildingManager.h"

#include "cSimParameters.h"
#include "coDebugMenu.h"
#include "genCameraModule.h"
#include "genScriptCurrentEntity.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "sayCastActor.h"
#include "sayCommonManager.h"
#include "saySaynete.h"
#include "saySayneteSite.h"
#include "sayStreetHooks.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simCulture.h"
#include "simGangLordModule.h"
#include "simMapManagerModule.h"
#include "simTourismHooks.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficPavement.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Set by the constructor and emptied by the destructor only if it still points at the object being
// destroyed. The static hooks and the debug menu callback reach the manager through it, so each of
// them tests it for null first.
sayBuildingManager* s_SayneteBuildingManager = nullptr;

// Ends the profiling sample in its destructor, so functions with several returns, such as
// ChooseStreetSaynete, close their sample on every path.
struct SayneteScope
{
    explicit SayneteScope(const char* label) { qkProbase::StartSample(label); }
    ~SayneteScope() { qkProbase::StopSample(); }
};

float Parameter(const char* path, float fallback)
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetFloat(path, fallback) : fallback;
}

// Update and CheckVisibility share this list: under any other camera kind no spot advances, and a
// visibility check finds no candidates.
bool IsCloseKind(int32_t kind)
{
    return kind == GCM_CAMERA_STREET || kind == GCM_CAMERA_FIRST_PERSON || kind == GCM_CAMERA_FREE ||
           kind == GCM_CAMERA_THIRD_PERSON || kind == GCM_CAMERA_UP || kind == GCM_CAMERA_FPS;
}

// The distance of the entity along its segment, with the segment's unit direction; false without a segment.
bool Along(const entBase* entity, const sayStreetRoad& road, float& t, float* direction)
{
    float p[3];
    if (!sayGetStreetHooks().m_GetPosition(entity, p))
        return false;
    float dx = road.m_B[0] - road.m_A[0];
    float dy = road.m_B[1] - road.m_A[1];
    float dz = road.m_B[2] - road.m_A[2];
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated test also turns away a length that is not a number, so the divisions below never
    // run with it or with zero.
    if (!(length > 0.0f))
        return false;
    dx /= length, dy /= length, dz /= length;
    // The projection is not clamped: it is negative before the start and above the length past the
    // end, so callers compare it with the ends. For a segment from (0,0,0) to (100,0,0), an entity
    // at (30,40,0) gives 30.
    t = (p[0] - road.m_A[0]) * dx + (p[1] - road.m_A[1]) * dy + (p[2] - road.m_A[2]) * dz;
    if (direction != nullptr)
        direction[0] = dx, direction[1] = dy, direction[2] = dz;
    return true;
}

// The formulas' current entity for a while: the scenes' condition scripts read the building they play at, and
// the entity the simulation had is put back afterwards.
class CurrentEntity
{
public:
    // The initialiser reads the old entity before the body sets the new one. Nested uses therefore
    // unwind in the right order.
    explicit CurrentEntity(entBase* entity) : m_Kept(genScriptCurrentEntity::Get())
    {
        genScriptCurrentEntity::Set(entity);
    }
    ~CurrentEntity() { genScriptCurrentEntity::Set(m_Kept); }
    CurrentEntity(const CurrentEntity&) = delete;
    CurrentEntity& operator=(const CurrentEntity&) = delete;

private:
    entBase* m_Kept;
};

constexpr const char* PLAY_SKETCH = "Play sketch";
constexpr uint32_t SPOT_COLOUR = 0xFF00FFFFu;
constexpr uint32_t PLAYING_COLOUR = 0xFFFF8000u;
constexpr uint32_t OBSTACLE_COLOUR = 0xFFFF0000u;

} // namespace

// Covers spots that die without DestroySpot, as when the manager itself is destroyed. DestroySpot
// sets m_Dummy to null, so the node is not deleted twice.
sayBuildingSpot::~sayBuildingSpot()
{
    if (m_Dummy != nullptr)
    {
        m_Dummy->SetFather(nullptr);
        qkDELETE(m_Dummy);
    }
}

// The height of the road under a world point, relative to the dummy's own height m_Position[2],
// which already lies 10 above the road.
float sayBuildingSpot::GetRelativeHeight(float x, float y) const
{
    // The distance along the segment of the point's projection in the plane.
    const float dx = m_RoadDirection[0];
    const float dy = m_RoadDirection[1];
    const float planar = dx * dx + dy * dy;
    // The direction has length 1 in space but is shorter in the plane on a slope; dividing by its
    // squared planar length gives the distance along the sloping segment. With direction (0.8, 0,
    // 0.6) and a point 80 along x from the start, 80 × 0.8 / 0.64 = 100. A vertical segment has no
    // planar part and takes t = 0.
    const float t = planar > 0.0f ? ((x - m_RoadStart[0]) * dx + (y - m_RoadStart[1]) * dy) / planar : 0.0f;
    return sayGetStreetHooks().m_GetRoadHeight(m_Building, t) - m_Position[2];
}

// StartScene registers the spot as listener only when the road has a height profile; each call
// then puts the actor at road height + 10, whatever height its animation gave it.
void sayBuildingSpot::OnActorAnimated(sgNode* actor)
{
    if (actor == nullptr || !m_FollowsRoadHeight)
        return;
    // The frames above the actor turn about the up axis only: a change of its own height moves it as much.
    const P3f world = actor->GetWorldPosition();
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    actor->GetLocalPosition(x, y, z);
    // Adding m_Position[2] undoes the subtraction in GetRelativeHeight. With the road at 250,
    // ground is 260; an actor at world height 255 and local height 3 is moved to local height 8.
    const float ground = GetRelativeHeight(world.x, world.y) + m_Position[2] + 10.0f;
    actor->SetLocalPosition(x, y, z + (ground - world.z));
}

bool sayBuildingManager::CanPlayStreetSceneHook(entBase* at)
{
    return s_SayneteBuildingManager != nullptr && s_SayneteBuildingManager->CanPlayAt(at);
}

// Passes stopNow, so a scene already running at the building ends at once. The asked one starts
// from Update after the usual delay, not inside this call.
void sayBuildingManager::PlayStreetSceneHook(entBase* at, const char* scene, bool kept)
{
    if (s_SayneteBuildingManager != nullptr)
        s_SayneteBuildingManager->PlayByName(scene, at, kept, true);
}

// A newly built manager takes over the static pointer and both tourism hooks from any earlier one.
sayBuildingManager::sayBuildingManager() : m_Random(&qkGetRandom())
{
    s_SayneteBuildingManager = this;
    simTourismHooks& tourism = simGetTourismHooks();
    tourism.m_CanPlayStreetScene = CanPlayStreetSceneHook;
    tourism.m_PlayStreetScene = PlayStreetSceneHook;
}

sayBuildingManager::~sayBuildingManager()
{
    // The running scenes go before the descriptions they play; their pavement spots go first.
    for (auto& spot : m_Spots)
    {
        // The spot's actor list points into its scene, so the pavement has to let go of it before
        // ClearSaynetes destroys the scenes.
        DetachPavementSpot(*spot);
        spot->m_Scene = nullptr;
    }
    ClearSaynetes();
    // When another manager has taken over since, its pointer and hooks are left alone.
    if (s_SayneteBuildingManager == this)
    {
        s_SayneteBuildingManager = nullptr;
        simTourismHooks& tourism = simGetTourismHooks();
        if (tourism.m_CanPlayStreetScene.Get() == CanPlayStreetSceneHook)
            tourism.m_CanPlayStreetScene = nullptr;
        if (tourism.m_PlayStreetScene.Get() == PlayStreetSceneHook)
            tourism.m_PlayStreetScene = nullptr;
    }
}

sayBuildingManager* sayBuildingManager::Get()
{
    return s_SayneteBuildingManager;
}

bool sayBuildingManager::Load(const qkString& folder)
{
    qkINI ini;
    if (!ini.Load(folder + STREET_FILE, false, false))
        return false;
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu != nullptr)
        menu->AddSketchToggleGroup(PLAY_SKETCH);
    // Reads Saynete0, Saynete1 and so on up to the first missing key, so a gap ends the list: with
    // keys 0, 1 and 3 only the first two are read.
    for (uint32_t i = 0;; ++i)
    {
        char key[24];
        std::snprintf(key, sizeof key, "Saynete%u", i);
        qkString value;
        if (!ini.GetValueIn("STREET", key, value))
            break;
        // The name is joined to the folder to make the file path below, so one with a folder part
        // could lead outside that folder.
        if (!saySayneteDscr::IsPlainName(value))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Street.ini: the scene \"%s\" has a folder part and is not read",
                     value.c_str());
            continue;
        }
        auto scene = std::make_unique<saySayneteDscr>();
        // A scene that does not load or is not playable is passed over and the numbering goes on;
        // the load as a whole still succeeds.
        if (!scene->Load(folder + value + ".say", folder) || !scene->IsPlayable())
            continue;
        // m_Scenes and m_SceneNames grow together, so one index serves both; PlayByName depends on
        // this. The index is the place in these lists, not the number in the key: if Saynete1 is
        // skipped, Saynete2 gets index 1.
        m_Scenes.push_back(std::move(scene));
        m_SceneNames.push_back(value);
        // The choice names the scene by its index, which the living manager looks up when it is chosen.
        if (menu != nullptr)
            menu->AddSketchCallbackItem(PLAY_SKETCH, value.c_str(),
                                        reinterpret_cast<void*>(uintptr_t(m_SceneNames.size() - 1)), nullptr,
                                        OnPlaySketch);
    }
    // A spot waits the delay before its next scene: a value that is no time of seconds (not a number, an
    // infinity or below zero) would leave it idle for ever or choose at every update, and keeps the default.
    m_Delay = ini.GetFloat("STREET", "Delay", DEFAULT_DELAY);
    if (!std::isfinite(m_Delay) || m_Delay < 0.0f)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Street.ini: the delay \"%s\" is no time in seconds; %g s are kept",
                 ini.GetCurrentValue().c_str(), double(DEFAULT_DELAY));
        m_Delay = DEFAULT_DELAY;
    }
    // Ids count up from 0, which leaves -1 free as the answer for "no request made".
    m_NextRequestId = 0;
    return true;
}

// The menu passes back the index stored by Load. It is checked against the living manager's list,
// because that manager may be gone or hold fewer scenes. The request is a kept one, so the scene
// plays at the selected building again and again until the request is removed.
void sayBuildingManager::OnPlaySketch(void* index, void* /*unused*/)
{
    const uintptr_t scene = reinterpret_cast<uintptr_t>(index);
    if (s_SayneteBuildingManager == nullptr || scene >= s_SayneteBuildingManager->m_SceneNames.size())
        return;
    if (entBase* building = sayGetStreetHooks().m_GetSelectedBuilding())
        s_SayneteBuildingManager->PlayByName(s_SayneteBuildingManager->m_SceneNames[uint32_t(scene)].c_str(), building,
                                             true, true);
}

bool sayBuildingManager::IsCloseCamera()
{
    const genCameraModule* camera = genCameraModule::Get();
    return camera != nullptr && IsCloseKind(camera->GetParamType(3));
}

// The remainder stays below 100, so a test of the form Draw100() < P always passes for P = 100.
// Every call advances the shared generator, so adding or reordering draws changes all later
// choices.
int32_t sayBuildingManager::Draw100()
{
    return m_Random->Next() % 100;
}

sayBuildingSpot* sayBuildingManager::FindSpot(const entBase* entity) const
{
    for (const auto& spot : m_Spots)
        if (spot->m_Building == entity)
            return spot.get();
    return nullptr;
}

// The pointer belongs to m_Requests and is dead once that request is removed. AddRequest keeps at
// most one request per entity, so the first match is the only one.
sayStreetRequest* sayBuildingManager::FindRequest(const entBase* entity) const
{
    for (const auto& request : m_Requests)
        if (request->m_Entity == entity)
            return request.get();
    return nullptr;
}

// Drops the request only; a scene already running at the entity plays on.
void sayBuildingManager::RemoveRequestOf(const entBase* entity)
{
    m_Requests.erase(std::remove_if(m_Requests.begin(), m_Requests.end(),
                                    [&](const std::unique_ptr<sayStreetRequest>& r) { return r->m_Entity == entity; }),
                     m_Requests.end());
}

// The spots are taken down one by one first, so scenes leave their pavements and dummies before
// ClearSaynetes removes what remains. The loaded scene descriptions stay, and so does the id
// counter, so ids given out before are not used again.
void sayBuildingManager::Reset()
{
    for (auto& spot : m_Spots)
        DestroySpot(*spot);
    m_Spots.clear();
    m_Requests.clear();
    ClearSaynetes();
}

// With keepView the other spots are left as they are; otherwise the whole set is matched against
// the visible buildings at once.
void sayBuildingManager::OnEntityRemoved(entBase* entity, bool keepView)
{
    for (size_t i = 0; i < m_Spots.size(); ++i)
        if (m_Spots[i]->m_Building == entity)
        {
            DestroySpot(*m_Spots[i]);
            m_Spots.erase(m_Spots.begin() + long(i));
            break;
        }
    if (!keepView)
        CheckVisibility();
}

// Brings the spots in line with the buildings in view. Under a camera that is not close, or in the
// neighbour view, the candidate list stays empty and every spot is destroyed.
void sayBuildingManager::CheckVisibility()
{
    SayneteScope scope("CheckVisibility");
    qkVector<entBase*> candidates;
    const genCameraModule* camera = genCameraModule::Get();
    if (camera != nullptr && IsCloseKind(camera->GetParamType(3)) &&
        camera->GetCurrentCameraType() != GCM_CAMERA_NEIGHBOUR)
    {
        sayGetStreetHooks().m_GetVisibleBuildings(candidates);
        // The street camera keeps every visible building; the other close cameras keep only those
        // within the actor view distance, measured in the plane.
        if (camera->GetParamType(3) != GCM_CAMERA_STREET)
        {
            const float range = simTrafficManager::GetSettings().m_ActorViewDist;
            const P3f& eye = camera->GetCurrentCameraPosition();
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](entBase* building) {
                                                float p[3];
                                                if (!sayGetStreetHooks().m_GetPosition(building, p))
                                                    return true;
                                                const float dx = p[0] - eye.x;
                                                const float dy = p[1] - eye.y;
                                                // Compares squares to save the root. Written as a
                                                // negation, so a distance that is not a number drops
                                                // the building.
                                                return !(dx * dx + dy * dy <= range * range);
                                            }),
                             candidates.end());
        }
    }
    // Built in the order of m_Spots, so stays[i] below speaks of m_Spots[i].
    qkVector<entBase*> buildings;
    buildings.reserve(m_Spots.size());
    for (const auto& spot : m_Spots)
        buildings.push_back(spot->m_Building);
    qkVector<uint8_t> stays;
    qkVector<entBase*> untaken;
    MatchCandidates(buildings, candidates, stays, untaken);
    // The spots that go are destroyed in their order, then the list closes up once.
    bool anyGoes = false;
    for (size_t i = 0; i < m_Spots.size(); ++i)
        if (stays[i] == 0)
        {
            DestroySpot(*m_Spots[i]);
            anyGoes = true;
        }
    if (anyGoes)
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_Spots.size(); ++i)
            if (stays[i] != 0)
                m_Spots[kept++] = std::move(m_Spots[i]);
        m_Spots.resize(kept);
    }
    for (entBase* building : untaken)
        AddSpot(building);
}

// Pairs spots with candidates one to one, also when a building occurs several times: the first
// spots of a building take its first candidates. stays marks the spots that got one, and untaken
// receives the remaining candidates in their order. Spots A, B against candidates B, C give stays
// 0, 1 and untaken C.
void sayBuildingManager::MatchCandidates(const qkVector<entBase*>& spots, const qkVector<entBase*>& candidates,
                                         qkVector<uint8_t>& stays, qkVector<entBase*>& untaken)
{
    stays.assign(spots.size(), 0);
    untaken.clear();
    // While the two lists agree, each spot takes the candidate at its own place, the first one left.
    size_t same = 0;
    while (same < spots.size() && same < candidates.size() && spots[same] == candidates[same])
        stays[same++] = 1;
    if (same == spots.size() && same == candidates.size())
        return;
    // The lists also agree at their ends when a building came into view or left it: when no building of the few
    // between comes again in the common end, the spots of the end take its candidates, and only the few between
    // need the search.
    size_t tail = 0;
    // Counting the common start in the bounds keeps an element from belonging to both the start
    // and the end.
    while (same + tail < spots.size() && same + tail < candidates.size() &&
           spots[spots.size() - 1 - tail] == candidates[candidates.size() - 1 - tail])
        ++tail;
    const size_t spotsBetween = spots.size() - same - tail;
    const size_t candidatesBetween = candidates.size() - same - tail;
    // The array below holds the spots between and the candidates between together, so their sum
    // has to fit. For spots A, B, D and candidates A, C, D the start and the end are 1 long, and
    // only B and C are compared.
    if (tail > 0 && spotsBetween + candidatesBetween <= FEW_BETWEEN)
    {
        entBase* between[FEW_BETWEEN];
        std::copy(spots.begin() + long(same), spots.begin() + long(same + spotsBetween), between);
        std::copy(candidates.begin() + long(same), candidates.begin() + long(same + candidatesBetween),
                  between + spotsBetween);
        entBase** const end = between + spotsBetween + candidatesBetween;
        bool apart = true;
        // A repeat in the common end would break the rule that first spots are served first. Spots
        // B, C, B against candidates C, B share the end C, B, yet the first B must stay and the
        // last one go; such a case falls through to the table.
        for (size_t k = spots.size() - tail; k < spots.size() && apart; ++k)
            apart = std::find(between, end, spots[k]) == end;
        if (apart)
        {
            for (size_t k = spots.size() - tail; k < spots.size(); ++k)
                stays[k] = 1;
            // The plain search among the few between.
            entBase** const left = between + spotsBetween;
            entBase** leftEnd = end;
            for (size_t i = 0; i < spotsBetween; ++i)
            {
                entBase** found = std::find(left, leftEnd, between[i]);
                if (found == leftEnd)
                    continue;
                stays[same + i] = 1;
                // Takes the found candidate out by moving the later ones down one place, so a
                // second spot of the same building needs a second candidate and the order of the
                // rest is kept.
                leftEnd = std::copy(found + 1, leftEnd, found);
            }
            untaken.assign(left, leftEnd);
            return;
        }
    }
    // Else: per building, the candidates left and how many of them, first ones first, the spots took, in an
    // open table kept between checks; a slot of an older check counts as empty.
    struct Count
    {
        // A slot belongs to the current check only when m_Check equals s_Check. Number 0 is never
        // used for a check, so fresh slots count as empty.
        const entBase* m_Building = nullptr;
        uint32_t m_Check = 0;
        uint32_t m_Left = 0;
        uint32_t m_Taken = 0;
    };
    static thread_local std::vector<Count> s_Table;
    static thread_local uint32_t s_Check = 0;
    size_t size = 16;
    // The size stays a power of two for the mask, and at least twice the candidates left, so there
    // is always an empty slot to end a probe. With 20 candidates left it goes 16, 32, 64.
    while (size < 2 * (candidates.size() - same))
        size *= 2;
    // The check number is raised only when the table is large enough. When it wraps to 0, or the
    // table must grow, all slots are cleared and counting restarts at 1; otherwise slots of a very
    // old check could pass for current ones.
    if (s_Table.size() < size || ++s_Check == 0)
    {
        s_Table.assign(std::max(size, s_Table.size()), Count{});
        s_Check = 1;
    }
    // The mask follows this check's size, not the table's, so after a large check a small one uses
    // only the front of the table.
    const size_t mask = size - 1;
    auto slot = [&](const entBase* building) -> Count& {
        size_t at = size_t((uintptr_t(building) >> 3) * 0x9E3779B97F4A7C15ull) & mask;
        // Probes on past slots of other buildings and stops at the building's own slot or at the
        // first one not used in this check.
        while (s_Table[at].m_Check == s_Check && s_Table[at].m_Building != building)
            at = (at + 1) & mask;
        return s_Table[at];
    };
    for (size_t j = same; j < candidates.size(); ++j)
    {
        Count& count = slot(candidates[j]);
        if (count.m_Check != s_Check)
            count = Count{candidates[j], s_Check, 0, 0};
        ++count.m_Left;
    }
    for (size_t i = same; i < spots.size(); ++i)
    {
        // A spot's building without candidates gets an empty slot and writes nothing to it, so
        // only candidates fill the table and the size bound holds.
        Count& count = slot(spots[i]);
        if (count.m_Check != s_Check || count.m_Left == 0)
            continue;
        --count.m_Left;
        ++count.m_Taken;
        stays[i] = 1;
    }
    for (size_t j = same; j < candidates.size(); ++j)
    {
        Count& count = slot(candidates[j]);
        // Skips as many candidates of the building as spots took, the first ones first. With three
        // candidates and two spots, the third goes to untaken.
        if (count.m_Taken > 0)
            --count.m_Taken;
        else
            untaken.push_back(candidates[j]);
    }
}

// Stricter than PlaceStreetDummy, which also accepts roads with a height profile or a steeper
// slope. A building can therefore have a street spot and play chosen scenes there while this
// answers false.
bool sayBuildingManager::CanPlayAt(const entBase* entity) const
{
    sayStreetRoad road;
    if (entity == nullptr || !sayGetStreetHooks().m_GetRoad(entity, road) || road.m_Type == 2)
        return false;
    float t = 0.0f;
    if (!Along(entity, road, t, nullptr))
        return false;
    // The slope in degrees, from the rise over the segment's length: a rise of 3 over 100 is about
    // 1.7 and passes, a rise of 4 is about 2.3 and does not.
    const float slope = std::atan2(std::fabs(road.m_B[2] - road.m_A[2]), road.m_Length) * 57.295776f;
    return t >= EDGE_DISTANCE && t <= road.m_Length - EDGE_DISTANCE && !road.m_HeightProfile && slope <= 2.0f;
}

// The spot is kept even without a street dummy: its roof site can still play, and the next
// visibility check finds the building served.
void sayBuildingManager::AddSpot(entBase* building)
{
    auto spot = std::make_unique<sayBuildingSpot>();
    spot->m_Building = building;
    if (m_Roof != nullptr)
        spot->m_RoofSite = m_Roof->AddSite(std::make_unique<saySayneteSite>());
    PlaceStreetDummy(*spot);
    if (!spot->m_HasDummy)
        RemoveRequestOf(building);
    m_Spots.push_back(std::move(spot));
}

// Sets m_HasDummy last. Every early return leaves it false, and StartScene and DebugDraw go by
// that flag.
void sayBuildingManager::PlaceStreetDummy(sayBuildingSpot& spot)
{
    sayStreetHooks& hooks = sayGetStreetHooks();
    sayStreetRoad road;
    if (!hooks.m_GetRoad(spot.m_Building, road) || road.m_Type == 2)
        return;
    float t = 0.0f;
    float d[3];
    if (!Along(spot.m_Building, road, t, d) || t < EDGE_DISTANCE || t > road.m_Length - EDGE_DISTANCE)
        return;
    spot.m_FollowsRoadHeight = road.m_HeightProfile;
    for (int i = 0; i < 3; ++i)
        spot.m_RoadStart[i] = road.m_A[i], spot.m_RoadDirection[i] = d[i];
    float p[3];
    // The result needs no test: Along has just obtained the position of the same building.
    hooks.m_GetPosition(spot.m_Building, p);
    float n[2] = {d[1], -d[0]};
    // Turns the side vector towards the building. Along direction (1, 0) it starts as (0, -1); a
    // building at offset (30, 40) from the start gives -40, so it becomes (0, 1).
    if (n[0] * (p[0] - road.m_A[0]) + n[1] * (p[1] - road.m_A[1]) < 0.0f)
        n[0] = -n[0], n[1] = -n[1];
    const float w = hooks.m_GetRoadWidth();
    // With a road width of 600, type 0 shifts the spot by 100, and types 1 and 3 by 200.
    const float shift = road.m_Type == 3 ? w / 3.0f : float(road.m_Type + 1) * w / 6.0f;
    spot.m_Position[0] = road.m_A[0] + t * d[0] + n[0] * shift;
    spot.m_Position[1] = road.m_A[1] + t * d[1] + n[1] * shift;
    spot.m_Position[2] = hooks.m_GetRoadHeight(spot.m_Building, t) + 10.0f;
    // A sloping segment's side vector is shorter than 1 in the plane: the frame takes its direction.
    const float side = std::sqrt(n[0] * n[0] + n[1] * n[1]);
    if (side > 0.0f)
        n[0] /= side, n[1] /= side;
    spot.m_Side[0] = n[0];
    spot.m_Side[1] = n[1];
    // The basis of the up axis and the side: x towards the building, y = z x x, z up.
    qmMatrix& frame = spot.m_DummyMatrix;
    frame.SetIdentity();
    frame.At(0, 0) = n[0];
    frame.At(0, 1) = n[1];
    frame.At(1, 0) = -n[1];
    frame.At(1, 1) = n[0];
    frame.SetTranslation(P3f(spot.m_Position[0], spot.m_Position[1], spot.m_Position[2]));
    spot.m_Dummy = qkNEW(sgNode::s_MemCategory, sgNode, "DUM_SAY_STREET");
    if (m_Engine != nullptr)
        spot.m_Dummy->SetFather(m_Engine->GetRoot());
    spot.m_Dummy->SetLocalMatrix(frame);
    spot.m_HasDummy = true;
}

// Without a dummy, a pavement, a casting or a created scene the spot simply stays idle. Update has
// already set its idle time back, so the next try comes after another delay.
void sayBuildingManager::StartScene(sayBuildingSpot& spot, const saySayneteDscr& scene)
{
    sayStreetRoad road;
    if (!spot.m_HasDummy || !sayGetStreetHooks().m_GetRoad(spot.m_Building, road) || !road.m_Pavement ||
        m_Casting == nullptr)
        return;
    saySaynete* saynete = nullptr;
    {
        // The inner block puts the simulation's entity back as soon as the scene is created,
        // before anything else is done with it.
        const CurrentEntity current(spot.m_Building);
        saynete = CreateSaynete(scene, nullptr);
    }
    if (saynete == nullptr)
        return;
    // The scene plays in the dummy's frame; one that keeps to the road side moves a sixth of the road's width
    // towards the building when the building's link is on side 0.
    saynete->GetRootNode()->SetFather(spot.m_Dummy);
    qmMatrix offset(true);
    if (road.m_Side == 0 && scene.m_InStreet == 0)
        offset.SetTranslation(P3f(sayGetStreetHooks().m_GetRoadWidth() / 6.0f, 0.0f, 0.0f));
    saynete->SetTransform(offset);
    if (spot.m_FollowsRoadHeight)
        saynete->SetListener(&spot);
    // Has to be set before AttachPavementSpot, which reads the actors and the behaviour from it.
    spot.m_Scene = saynete;
    AttachPavementSpot(spot);
}

// Puts an obstacle for the scene on the pavement of the segment at the building's door. If the
// door, the segment or its traffic record is not to be had, the scene plays without one.
void sayBuildingManager::AttachPavementSpot(sayBuildingSpot& spot)
{
    DetachPavementSpot(spot);
    float x = 0.0f;
    float y = 0.0f;
    srdMeshSegment* segment = nullptr;
    simTrafficHooks& traffic = simGetTrafficHooks();
    if (spot.m_Scene == nullptr || !simGetCitizenHooks().m_GetDoor(spot.m_Building, x, y, segment) ||
        segment == nullptr || !traffic.m_GetSegmentTraffic)
        return;
    simTrafficRoadSegment* record = traffic.m_GetSegmentTraffic(segment);
    if (record == nullptr)
        return;
    const P3f at(spot.m_Position[0], spot.m_Position[1], spot.m_Position[2]);
    simTrafficSayneteSpot* placed = record->PickPavement(at).AddSayneteSpot(at, 0);
    for (uint32_t i = 0; i < spot.m_Scene->GetActorCount(); ++i)
        spot.m_Actors.push_back(&spot.m_Scene->GetActor(i));
    // The pavement's record keeps the address of the spot's own vector, so the spot must stay at
    // its address while it is attached; m_Spots holds it by pointer for that reason to work.
    placed->m_Actors = &spot.m_Actors;
    placed->m_Owner = this;
    spot.m_PavementSpot = placed;
    SyncPavementSpot(spot);
}

// Called for every running scene in each Update, since its behaviour values may change as it
// plays. Kind and radius are simply copied, but the obstacle is placed anew only when an offset
// differs.
void sayBuildingManager::SyncPavementSpot(sayBuildingSpot& spot)
{
    simTrafficSayneteSpot* placed = spot.m_PavementSpot;
    if (placed == nullptr || spot.m_Scene == nullptr)
        return;
    placed->m_Kind = spot.m_Scene->GetBehavior();
    placed->m_Radius = spot.m_Scene->GetBehaviorDist();
    const float u = spot.m_Scene->GetBehaviorPosX();
    const float v = spot.m_Scene->GetBehaviorPosY();
    if (u != placed->m_OffsetU || v != placed->m_OffsetV)
    {
        placed->m_OffsetU = u;
        placed->m_OffsetV = v;
        if (placed->m_Pavement != nullptr)
            placed->m_Pavement->PlaceSayneteSpot(placed);
    }
}

// May be called when nothing is attached, and twice in a row. The actor list is emptied before the
// pavement removes its record, so the record never points at actors of a destroyed scene.
void sayBuildingManager::DetachPavementSpot(sayBuildingSpot& spot)
{
    simTrafficSayneteSpot* placed = spot.m_PavementSpot;
    spot.m_PavementSpot = nullptr;
    spot.m_Actors.clear();
    if (placed != nullptr && placed->m_Pavement != nullptr)
        placed->m_Pavement->RemoveSayneteSpot(placed);
}

// Goes through the owning spot when there is one, so that it forgets the record; otherwise the
// next SyncPavementSpot would write to a removed one. The scene itself plays on without an
// obstacle.
void sayBuildingManager::RemoveSayneteSpot(simTrafficSayneteSpot* placed)
{
    for (auto& owned : m_Spots)
        if (owned->m_PavementSpot == placed)
        {
            DetachPavementSpot(*owned);
            return;
        }
    if (placed != nullptr && placed->m_Pavement != nullptr)
        placed->m_Pavement->RemoveSayneteSpot(placed);
}

// Leaves the requests alone, so a building with a standing request gets its scene again after the
// delay.
void sayBuildingManager::StopScene(sayBuildingSpot& spot)
{
    DetachPavementSpot(spot);
    if (spot.m_Scene == nullptr)
        return;
    RemoveSaynete(spot.m_Scene);
    spot.m_Scene = nullptr;
}

// The scene's root node hangs below the dummy, so the scene goes first. The spot stays in m_Spots;
// callers erase it themselves.
void sayBuildingManager::DestroySpot(sayBuildingSpot& spot)
{
    StopScene(spot);
    ReleaseRoof(spot);
    if (spot.m_Dummy != nullptr)
    {
        spot.m_Dummy->SetFather(nullptr);
        qkDELETE(spot.m_Dummy);
        spot.m_Dummy = nullptr;
    }
    spot.m_HasDummy = false;
}

void sayBuildingManager::ReleaseRoof(sayBuildingSpot& spot)
{
    if (spot.m_RoofSite != nullptr && m_Roof != nullptr)
        m_Roof->RemoveSite(spot.m_RoofSite);
    spot.m_RoofSite = nullptr;
}

void sayBuildingManager::UpdateRoof(sayBuildingSpot& spot)
{
    if (spot.m_RoofSite == nullptr)
        return;
    // Done before the dummies are asked for, so finished roof scenes are cleared away even while
    // the building offers no place for a new one.
    spot.m_RoofSite->RemoveFinished();
    qkVector<sgNode*> dummies;
    if (!sayGetStreetHooks().m_GetRoofScene(spot.m_Building, dummies) || dummies.empty())
        return;
    const CurrentEntity current(spot.m_Building);
    spot.m_RoofSite->TryStartAtRandomObject(dummies, simGetEntityCulture(spot.m_Building));
}

// Returns the id of the new request, or -1 when no loaded scene has the name. A null name is
// looked up as an empty one.
int32_t sayBuildingManager::PlayByName(const char* name, entBase* entity, bool keep, bool stopNow)
{
    const qkString wanted(name != nullptr ? name : "");
    for (uint32_t i = 0; i < m_SceneNames.size(); ++i)
        if (m_SceneNames[i].IsEqual(wanted.c_str()))
            return AddRequest(m_Scenes[i].get(), entity, keep, stopNow);
    return -1;
}

int32_t sayBuildingManager::PlayConflict(bool severe, entBase* entity, bool keep, bool stopNow)
{
    sayHousingState house;
    if (!sayGetStreetHooks().m_GetHousing(entity, house) || house.m_Culture < 0)
        return -1;
    const int32_t e = house.m_Conflict;
    // A severe call needs conflict level 3, any other call level 1 or 2.
    if (severe ? e != 3 : (e != 1 && e != 2))
        return -1;
    if (house.m_Enemy == -1)
        return -1;
    // Asked-for conflict scenes are stored 10 levels above those ChooseStreetSaynete picks by
    // itself: conflict 3 looks for level 13 here and for level 3 there.
    const saySayneteDscr* scene = FindConflictSaynete(house.m_Culture, house.m_Enemy, e + 10);
    return scene != nullptr ? AddRequest(scene, entity, keep, stopNow) : -1;
}

// A building has one request at a time: the new one replaces the old, whose id then matches
// nothing. The request only points at the description, which m_Scenes owns.
int32_t sayBuildingManager::AddRequest(const saySayneteDscr* scene, entBase* entity, bool keep, bool stopNow)
{
    if (sayStreetRequest* old = FindRequest(entity))
        RemoveRequest(old->m_Id, false);
    auto request = std::make_unique<sayStreetRequest>();
    request->m_Entity = entity;
    request->m_Scene = scene;
    request->m_Keep = keep;
    request->m_Id = m_NextRequestId++;
    const int32_t id = request->m_Id;
    m_Requests.push_back(std::move(request));
    if (stopNow)
        StopAt(entity);
    return id;
}

void sayBuildingManager::RemoveRequest(int32_t id, bool stopNow)
{
    for (size_t i = 0; i < m_Requests.size(); ++i)
        if (m_Requests[i]->m_Id == id)
        {
            // The entity is read from the request, so the scene is stopped before the request is
            // erased. An unknown id changes nothing.
            if (stopNow)
                StopAt(m_Requests[i]->m_Entity);
            m_Requests.erase(m_Requests.begin() + long(i));
            return;
        }
}

void sayBuildingManager::StopAt(entBase* entity)
{
    if (sayBuildingSpot* spot = FindSpot(entity))
        StopScene(*spot);
}

// Gives every matching scene the same weight. The generator is advanced only when something
// matches, even if it is a single scene. The cast to unsigned keeps the index from being negative.
template <class Match> const saySayneteDscr* sayBuildingManager::DrawMatching(Match match)
{
    qkVector<const saySayneteDscr*> found;
    for (const auto& scene : m_Scenes)
        if (match(*scene))
            found.push_back(scene.get());
    if (found.empty())
        return nullptr;
    return found[uint32_t(m_Random->Next()) % found.size()];
}

const saySayneteDscr* sayBuildingManager::FindNeedSaynete(int32_t need, bool needOk, int32_t culture, bool needGangLord)
{
    return DrawMatching([&](const saySayneteDscr& s) {
        return s.m_ConditionKind == saySayneteDscr::CONDITION_NEED && s.m_ConditionA == need &&
               s.m_ConditionB == (needOk ? 1 : 0) && s.m_ConditionC == culture &&
               (s.m_NeedGangLord != 0) == needGangLord;
    });
}

const saySayneteDscr* sayBuildingManager::FindPairSaynete(int32_t c1, int32_t c2)
{
    return DrawMatching([&](const saySayneteDscr& s) {
        return s.m_ConditionKind == saySayneteDscr::CONDITION_CULTURE_PAIR &&
               ((s.m_ConditionA == c1 && s.m_ConditionB == c2) || (s.m_ConditionA == c2 && s.m_ConditionB == c1));
    });
}

const saySayneteDscr* sayBuildingManager::FindConflictSaynete(int32_t c1, int32_t c2, int32_t level)
{
    auto conflict = [&](int32_t a, int32_t b) {
        return [=](const saySayneteDscr& s) {
            return s.m_ConditionKind == saySayneteDscr::CONDITION_CONFLICT && s.m_ConditionA == level &&
                   s.m_ConditionB == a && s.m_ConditionC == b;
        };
    };
    // Scenes written for the given order of the cultures win; the swapped order is tried only when
    // there are none.
    if (const saySayneteDscr* scene = DrawMatching(conflict(c1, c2)))
        return scene;
    return DrawMatching(conflict(c2, c1));
}

// The choices have a fixed rank: a request comes first, even for a burning building, then a
// conflict, then the presence draw, then scenes about needs, and last a scene for two cultures.
// Null leaves the spot idle for another delay.
const saySayneteDscr* sayBuildingManager::ChooseStreetSaynete(sayBuildingSpot& spot)
{
    SayneteScope scope("ChooseStreetSaynete");
    if (const sayStreetRequest* request = FindRequest(spot.m_Building))
        return request->m_Scene;
    sayStreetHooks& hooks = sayGetStreetHooks();
    sayHousingState house;
    if (!hooks.m_GetHousing(spot.m_Building, house) || house.m_OnFire || house.m_Culture < 0 || house.m_Culture > 5)
        return nullptr;
    const int32_t a = house.m_Culture;
    // A building in conflict plays a conflict scene or nothing; it never falls through to the
    // scenes below.
    if (house.m_Conflict != 0)
        return house.m_Enemy != -1 ? FindConflictSaynete(house.m_Enemy, a, house.m_Conflict) : nullptr;
    if (Draw100() >= Parameter("Saynete/ProbaPresence", 50.0f))
        return nullptr;
    const float s = house.m_Satisfaction;
    // Finds the lowest need, with need 5 left out. The strict comparison keeps the earlier one on
    // a tie.
    int32_t k0 = 0;
    for (int32_t need : {0, 1, 2, 3, 4, 6})
        if (house.m_Needs[need] < house.m_Needs[k0])
            k0 = need;
    const float ko = Parameter("Saynete/SatisLevelKO", 30.0f);
    const float ok = Parameter("Saynete/SatisLevelOK", 50.0f);
    const float big = Parameter("Saynete/ProbaBigSay", 10.0f);
    if (s < ko)
    {
        bool gang = false;
        if (k0 == 2)
        {
            float p[3] = {0.0f, 0.0f, 0.0f};
            const simGangLordModule* lords = simGangLordModule::Get();
            const float range = Parameter("Saynete/DistGangLord", 1000000.0f);
            gang = lords != nullptr && hooks.m_GetPosition(spot.m_Building, p) &&
                   lords->FindNearestGangLord(p[0], p[1], range * range) != nullptr;
        }
        const saySayneteDscr* x = FindNeedSaynete(k0, false, a, gang);
        // The find comes before the draw, so no draw is spent without a scene. A failed draw ends
        // the choice instead of going on to the culture pairs; with the default 10, about one time
        // in ten passes.
        return x != nullptr && Draw100() < big ? x : nullptr;
    }
    if (s > ok)
    {
        if (Draw100() < Parameter("Saynete/ProbaNeedOK", 30.0f))
        {
            const saySayneteDscr* x = FindNeedSaynete(k0, true, a, false);
            return x != nullptr && Draw100() < big ? x : nullptr;
        }
        // Here need 5 can be drawn too, and a scene found is returned without the second draw used
        // above. A need between the two levels, or one without a scene, goes on to the culture
        // pairs, as does a middling satisfaction.
        const int32_t k = m_Random->Next() % 7;
        const float h = house.m_Needs[k];
        if (h < ko)
            if (const saySayneteDscr* x = FindNeedSaynete(k, false, a, false))
                return x;
        if (h > ok)
            if (const saySayneteDscr* x = FindNeedSaynete(k, true, a, false))
                return x;
    }
    float p[3] = {0.0f, 0.0f, 0.0f};
    hooks.m_GetPosition(spot.m_Building, p);
    int32_t f = 6;
    float best = 0.0f;
    for (int32_t i = 0; i < 6; ++i)
    {
        if (simGetCultureRelation(i, a) < 0)
            continue;
        const simMapManagerModule* maps = simMapManagerModule::Get();
        const float m = maps != nullptr ? std::fabs(maps->GetValue(7 + i, p[0], p[1])) : 0.0f;
        // The strongest map value at the building wins, and a tie keeps the lower index. If all
        // are 0, f stays 6.
        if (m > best)
            best = m, f = i;
    }
    // A culture is not paired with itself: for a = 2 with map 2 strongest, the pair asked for is 2
    // and 6.
    return FindPairSaynete(a, f == a ? 6 : f);
}

void sayBuildingManager::Update(float dt)
{
    // While the camera is not close everything stands still: scenes, idle times and a pending
    // visibility check all wait and go on later.
    if (!IsCloseCamera())
        return;
    // The check takes two updates: the first clears the visible marks, and a later one reads them
    // after they could be set afresh. Checking in the same update would read the cleared marks.
    // Another invalidation in between clears again and puts the check off.
    if (m_VisibilityInvalid)
    {
        m_VisibilityInvalid = false;
        sayGetStreetHooks().m_ClearVisibleMarks();
        m_CheckPending = true;
    }
    else if (m_CheckPending)
    {
        m_CheckPending = false;
        CheckVisibility();
    }
    {
        SayneteScope scope("saySayneteManager::Update");
        // Runs before the loop, so a scene that ends in this update is taken down in the same one.
        saySayneteManager::Update(dt);
    }
    for (auto& owned : m_Spots)
    {
        sayBuildingSpot& spot = *owned;
        if (spot.m_Scene == nullptr)
        {
            spot.m_IdleTime += dt;
            // The time is set back even when no scene is chosen, so a spot tries once per delay.
            // With a delay of 2 s and steps of 0.5 s, the fourth step only reaches 2.0 and the
            // fifth makes the choice.
            if (spot.m_IdleTime > m_Delay)
            {
                spot.m_IdleTime = 0.0f;
                if (const saySayneteDscr* scene = ChooseStreetSaynete(spot))
                    StartScene(spot, *scene);
            }
        }
        else if (spot.m_Scene->GetChoregraphyCount() == 0 || spot.m_Scene->GetActorCount() == 0)
        {
            const sayStreetRequest* request = FindRequest(spot.m_Building);
            // A request that is not kept is used up by one finished scene; a kept one stays and
            // brings the scene back after the delay.
            if (request != nullptr && !request->m_Keep)
                RemoveRequest(request->m_Id, false);
            StopScene(spot);
        }
        else
            SyncPavementSpot(spot);
        // Runs for every spot, including those without a street dummy, whose roof is all they can
        // play.
        UpdateRoof(spot);
    }
}

void sayBuildingManager::DebugDraw() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgShape3D& shapes = engine->GetShape3D();
    const P3f raise(0.0f, 0.0f, 100.0f);
    for (const auto& owned : m_Spots)
    {
        const sayBuildingSpot& spot = *owned;
        if (!spot.m_HasDummy)
            continue;
        const P3f at = P3f(spot.m_Position[0], spot.m_Position[1], spot.m_Position[2]) + raise;
        const uint32_t colour = spot.m_Scene != nullptr ? PLAYING_COLOUR : SPOT_COLOUR;
        shapes.DrawSphere(at, 50.0f, colour);
        shapes.DrawLine(at, at + P3f(spot.m_Side[0], spot.m_Side[1], 0.0f) * 200.0f, colour, colour);
        // Shows where the pavement really placed the obstacle, which can differ from the spot's
        // own position by the scene's offsets.
        if (const simTrafficSayneteSpot* obstacle = spot.m_PavementSpot)
            shapes.DrawSphere(obstacle->m_Placed + raise, obstacle->m_Radius, OBSTACLE_COLOUR);
    }
}
