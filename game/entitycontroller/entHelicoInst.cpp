// entHelicoInst: one helicopter of a building: its kind, its mode, its orders and its flight.
#include "entHelicoInst.h"

#include "cSimParameters.h"
#include "cVirtualTable.h"
#include "entBuilding.h"
#include "entHelicoHooks.h"
#include "entHelicoModule.h"
#include "entHelicoType.h"
#include "entIdRegister.h"
#include "entStanding.h"
#include "motActorMotionBank.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "secGraphEngine.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "simCulture.h"
#include "simIncendieModule.h"
#include "simStateHash.h"

#include <cmath>

namespace {

// Runs a helicopter as a queue of orders: Update executes the front order at each step until it
// reports itself finished, and AddOrder fills the queue, putting a turn before each flight. Timed
// orders use a start time of 0 for not begun, so their first execution sets the times and later
// ones compare them with now. Kinds, hover points and targets depend on the type and home that
// Link binds. After a load the sequence is Serialize, Link, Relink, because the record holds the
// home's id and a kind, not pointers.
constexpr float HALF_PI = 1.57079632679489661923f;

bool IsRegistered(int32_t id)
{
    const entIdRegister* ids = entIdRegister::Get();
    return ids != nullptr && id != 0 && id != -1 && ids->FindEntity(uint32_t(id)) != nullptr;
}

// Gives -1 for a missing entity or prototype; callers test for it before using the culture as an
// array index or in a comparison.
int32_t PrototypeCulture(const entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    return prototype != nullptr ? simGetPrototypeCulture(prototype->m_TransmitterJob, prototype->m_TransmitterActivity)
                                : -1;
}

// Moves the raw bytes of the value, so the variable's type fixes the width in the record: widening
// an int32_t would shift everything after it.
template <typename T> bool Field(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

} // namespace

entHelicoInst::~entHelicoInst()
{
    StopStreetScene();
    DestroyActor();
}

void entHelicoInst::DestroyActor()
{
    if (m_Actor == nullptr)
        return;
    m_Actor->SetFather(nullptr);
    qkDELETE(m_Actor);
    m_Actor = nullptr;
}

// Each early return leaves m_Actor null, which Update and PlaceActor accept. It reads the type,
// the home and the position, so Link calls it last.
void entHelicoInst::MakeActor()
{
    DestroyActor();
    if (m_Type == nullptr)
        return;
    const qkString* mesh = &m_Type->m_Mesh;
    const qkString* anim = &m_Type->m_Anim;
    if (GetKind() == KIND_MEDIA)
    {
        const int32_t culture = PrototypeCulture(m_Home);
        if (culture >= 0 && culture < entHelicoType::CULTURES)
        {
            mesh = &m_Type->m_TVMesh[culture];
            anim = &m_Type->m_TVAnim[culture];
        }
    }
    cVirtualTable* files = cVirtualTable::Get();
    const secGraphEngine* graph = secGraphEngine::Get();
    sgNode* parent = graph != nullptr ? graph->GetGraph() : nullptr;
    const qkString* meshPath = files != nullptr && !mesh->IsEmpty() ? files->Find(mesh->c_str()) : nullptr;
    if (meshPath == nullptr || parent == nullptr)
        return;
    m_Actor = qkNEW(sgNode::s_MemCategory, sgActor, *meshPath, secGraphicVH::GetGraphEngine(), parent, nullptr);
    if (m_Actor == nullptr)
        return;
    const qkString* animPath = !anim->IsEmpty() ? files->Find(anim->c_str()) : nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    if (animPath != nullptr && engine != nullptr)
    {
        boost::shared_ptr<motActorMotion> motion;
        engine->GetMotionBank().Get(motion, *animPath, false);
        if (motion)
            m_Actor->SetMotion(motion);
    }
    PlaceActor();
}

void entHelicoInst::PlaceActor() const
{
    if (m_Actor == nullptr)
        return;
    const entHelicoModule* module = entHelicoModule::Get();
    const float scale = module != nullptr ? module->GetUnitScale() : 1.0f;
    qmMatrix place;
    place.RotationAxis(P3f(0.0f, 0.0f, 1.0f), m_Heading);
    place.SetScale(P3f(scale, scale, scale));
    place.SetTranslation(m_Position);
    m_Actor->SetLocalMatrix(place);
}

// Copies the saved position over the current one: a caller sets the saved position first or
// restores the current one afterwards.
void entHelicoInst::Link(entHelicoType* type, entBase* home)
{
    m_Home = home;
    m_StreetScene = -1;
    m_Type = type;
    m_HomeId = home != nullptr ? int32_t(home->GetGuid()) : 0;
    // The model is drawn by the scene graph's actor once the helicopters' models are loaded into the sectors; the
    // helicopter flies and acts alike without it, at its own position.
    m_Position = m_SavedPosition;
    m_SavedKind = 0;
    m_Highlighted = 0;
    // The kind is read through m_Type, so this must follow its assignment. Other kinds keep the
    // mode set before Link.
    const int32_t kind = GetKind();
    if (kind == KIND_MEDIA || kind == KIND_FIREMEN)
        m_Mode = MODE_AUTOMATIC;
    MakeActor();
}

int32_t entHelicoInst::GetKind() const
{
    return m_Type != nullptr ? m_Type->GetKind() : KIND_NONE;
}

// Asking for the mode already set leaves the queue alone. A real change drops even the order in
// progress, and the helicopter stays where it is until a new order comes.
void entHelicoInst::SetMode(int32_t mode)
{
    if (mode == m_Mode)
        return;
    m_Orders.clear();
    m_Mode = mode;
}

void entHelicoInst::SetHighlight(bool on)
{
    m_Highlighted = on ? 1 : 0;
}

// The id is looked up before m_Home is followed, so a home gone from the register answers false
// without its pointer being used. Height is ignored: 120 and 150 units off in x and y give 14400 +
// 22500 = 36900, below 40000, so it is at home.
bool entHelicoInst::IsAtHome() const
{
    if (!IsRegistered(m_HomeId) || m_Home == nullptr)
        return false;
    const P3f home = m_Home->GetPosition();
    const float dx = m_Position.x - home.x;
    const float dy = m_Position.y - home.y;
    return dx * dx + dy * dy < HOME_SQUARED;
}

bool entHelicoInst::CanHandleConflictLevel(uint32_t level) const
{
    switch (GetKind())
    {
    case KIND_POLICE:
        return level == 1 || level == 2;
    case KIND_SWAT:
        return level == 3;
    case KIND_FIREMEN:
        return level <= 4;
    case KIND_MEDIA:
        return level >= 1 && level <= 4;
    default:
        return false;
    }
}

// ExecuteAct asks this both when an act begins and when it ends. A gang lord passes for SWAT
// before the test for a standing house, and a burning building passes for the firemen whatever its
// conflict level.
bool entHelicoInst::IsValidTarget(entBase* entity) const
{
    if (entity == nullptr)
        return false;
    const int32_t kind = GetKind();
    const proPrototype* prototype = entity->GetPrototype();
    if (kind == KIND_SWAT && prototype != nullptr && prototype->m_IsGangLord)
        return true;
    if (kind == KIND_FIREMEN)
        return entity->IsKindOf(entCLASS_BUILDING) && static_cast<entBuilding*>(entity)->IsBurning();
    if (!entity->IsKindOf(entCLASS_STANDING))
        return false;
    const entStanding* house = static_cast<const entStanding*>(entity);
    if (kind == KIND_MEDIA)
    {
        const int32_t culture = PrototypeCulture(m_Home);
        // Unknown cultures are refused before the comparison, otherwise -1 would match -1.
        if (culture < 0 || house->GetCulture() < 0 || culture != house->GetCulture())
            return false;
        const entHelicoModule* module = entHelicoModule::Get();
        // Passing this leaves the helicopter's own act order out of the search; otherwise it would
        // find its target taken by itself when the act begins.
        if (module != nullptr && module->IsTargetTaken(KIND_MEDIA, entity, this))
            return false;
    }
    return CanHandleConflictLevel(house->GetStoredConflictLevel());
}

// A building at z 100 with height 900 and a type height of 500 gives z 1500. A zeppelin uses
// neither height and adds its altitude to the entity's z.
P3f entHelicoInst::GetHoverPoint(const entBase* entity) const
{
    P3f point = entity != nullptr ? entity->GetPosition() : P3f();
    if (GetKind() == KIND_ZEPPELIN)
    {
        const cSimParameters* parameters = cSimParameters::Get();
        point.z += parameters != nullptr ? parameters->m_ZeppelinAltitude : 30000.0f;
    }
    else
        point.z += (entity != nullptr ? entity->GetHeight() : 0.0f) + (m_Type != nullptr ? m_Type->m_Height : 0.0f);
    return point;
}

// Searches the whole queue, so a target already counts while the helicopter is still turning or
// flying towards it. GetCurrentActTarget is null during that time.
entBase* entHelicoInst::GetFirstActTarget() const
{
    for (const entHelicoOrder& order : m_Orders)
        if (order.m_Type == ORDER_ACT)
            return order.GetTarget();
    return nullptr;
}

entBase* entHelicoInst::GetCurrentActTarget() const
{
    return !m_Orders.empty() && m_Orders.front().m_Type == ORDER_ACT ? m_Orders.front().GetTarget() : nullptr;
}

// A given entity replaces the point, and a flight home replaces both. A refused order leaves the
// queue unchanged. Only the last queued order is compared for duplicates, so an equal one may
// stand further forward.
bool entHelicoInst::AddOrder(int32_t kind, const P3f* point, entBase* entity)
{
    entHelicoOrder order;
    order.m_Type = kind;
    if (point != nullptr)
        order.m_Destination = *point;
    if (entity != nullptr)
    {
        order.m_Destination = GetHoverPoint(entity);
        order.SetTarget(entity);
    }
    const bool homeKnown = IsRegistered(m_HomeId) && m_Home != nullptr;
    if (kind == ORDER_FLY_HOME)
    {
        // Without its building the helicopter has no home to fly to.
        if (!homeKnown)
            return false;
        order.m_Destination = GetHoverPoint(m_Home);
    }
    const P3f to = order.m_Destination - m_Position;
    // Distance is taken from the present position, not from where the queued orders end. Offsets
    // of 300 in x and y and 0 in z give 180000, below 250000, so the flight is refused; act and
    // wait orders have no such test.
    if ((kind == ORDER_FLY || kind == ORDER_FLY_HOME) && to.LengthSquared() < NEAR_SQUARED)
        return false;
    if (kind == ORDER_TURN && to.x * to.x + to.y * to.y < NEAR_SQUARED)
        return false;
    if (!m_Orders.empty())
    {
        const entHelicoOrder& last = m_Orders.back();
        if (last.Equals(order) || (kind == ORDER_FLY_HOME && last.m_Type == ORDER_FLY_HOME))
            return false;
    }
    if (kind == ORDER_FLY || kind == ORDER_FLY_HOME)
    {
        // The turn goes in first because ExecuteFly moves the helicopter without changing its
        // heading.
        entHelicoOrder turn;
        turn.m_Type = ORDER_TURN;
        turn.m_Destination = order.m_Destination;
        m_Orders.push_back(turn);
    }
    m_Orders.push_back(order);
    return true;
}

// At most one order is executed per call. The actor is placed before that, so it shows the
// position reached in the previous step.
void entHelicoInst::Update(int64_t now)
{
    // The actor is cosmetic: its motion and place follow the helicopter, nothing reads them back.
    if (m_Actor != nullptr)
    {
        m_Actor->UpdateMotions(now);
        PlaceActor();
    }
    if (m_Orders.empty())
        return;
    entHelicoOrder& order = m_Orders.front();
    bool finished = false;
    switch (order.m_Type)
    {
    case ORDER_ACT:
        finished = ExecuteAct(order, now);
        break;
    case ORDER_WAIT:
        finished = ExecuteWait(order, now);
        break;
    case ORDER_TURN:
        finished = ExecuteTurn(order);
        break;
    case ORDER_FLY:
    case ORDER_FLY_HOME:
        finished = ExecuteFly(order, now);
        break;
    default:
        // An order of an unknown kind never finishes: the queue waits behind it.
        break;
    }
    if (!finished)
        return;
    // The copy is needed because the erase moves the queue under the reference. The repeat below
    // needs an empty queue, so any order waiting behind the act ends it.
    const entHelicoOrder done = m_Orders.front();
    m_Orders.erase(m_Orders.begin());
    // A manual helicopter keeps working at its target.
    if (done.m_Type == ORDER_ACT && done.GetTarget() != nullptr && m_Orders.empty() && m_Mode == MODE_MANUAL)
        AddOrder(ORDER_ACT, done.GetTarget());
}

// With an offset of 200, a flight from x 0 to x 1000 ends at x 800. The length test also prevents
// a division by zero when both points coincide.
P3f entHelicoInst::PullBack(const P3f& from, const P3f& to) const
{
    const float offset = m_Type != nullptr ? m_Type->m_Offset : 0.0f;
    const P3f direction = to - from;
    const float length = direction.Length();
    if (offset == 0.0f || !(length > 0.0f))
        return to;
    return to - direction * (offset / length);
}

// A quarter turn is added to the direction's angle: a point straight along +x gives 0 + 1.5708,
// one along +y gives 3.1416.
void entHelicoInst::TurnTowards(const P3f& point)
{
    const float dx = point.x - m_Position.x;
    const float dy = point.y - m_Position.y;
    m_Heading = std::atan2(dy, dx) + HALF_PI;
}

// The path is built at the first execution, not when the order is queued, because orders ahead of
// it may have moved the helicopter.
bool entHelicoInst::ExecuteFly(entHelicoOrder& order, int64_t now)
{
    if (order.m_StartTime == 0)
    {
        order.m_StartPosition = m_Position;
        order.m_Destination = PullBack(order.m_StartPosition, order.m_Destination);
        m_Path.Build(order.m_StartPosition, order.m_Destination);
        order.m_StartTime = now;
        order.m_EndTime = now + (m_Type != nullptr ? m_Type->GetFlightMilliseconds(m_Path.GetLength()) : 0);
        return false;
    }
    // Arrival sets the exact destination, whatever the path gave last. Without a type the duration
    // is 0, so the flight ends at its second execution.
    if (now >= order.m_EndTime)
    {
        m_Position = order.m_Destination;
        return true;
    }
    // Progress is linear in time: 500 ms into a flight of 2000 ms on a path of length 1000 is 0.25
    // * 1000 = 250 along it.
    const double duration = double(order.m_EndTime - order.m_StartTime);
    const double elapsed = double(now - order.m_StartTime);
    const float along = duration > 0.0 ? float(elapsed / duration) * m_Path.GetLength() : m_Path.GetLength();
    P3f point = m_Position;
    if (m_Path.Evaluate(along, point))
        m_Position = point;
    return false;
}

// The first execution checks the target and starts the stay with its scene; an invalid target
// finishes the order at once, with neither scene nor effect.
bool entHelicoInst::ExecuteAct(entHelicoOrder& order, int64_t now)
{
    if (order.m_StartTime == 0)
    {
        order.RelinkTarget();
        if (!IsValidTarget(order.GetTarget()))
            return true;
        order.m_Destination = PullBack(m_Position, order.m_Destination);
        order.m_StartTime = now;
        order.m_EndTime = now + (m_Type != nullptr ? m_Type->GetWaitMilliseconds() : 0);
        StartStreetScene(order);
        return false;
    }
    if (now < order.m_EndTime)
        return false;
    if (GetKind() == KIND_FIREMEN)
        StopStreetScene();
    // The stay takes time, so the target is found and judged again: a fire that went out meanwhile
    // gets no effect.
    order.RelinkTarget();
    if (IsValidTarget(order.GetTarget()))
        ApplyEffect(order.GetTarget(), now);
    return true;
}

// Expects a target that IsValidTarget has just accepted, so never null. A gang lord leaves the
// switch before the fallthrough; SWAT calms other targets as the police do. Media helicopters and
// zeppelins change nothing.
void entHelicoInst::ApplyEffect(entBase* target, int64_t now)
{
    const proPrototype* prototype = target->GetPrototype();
    switch (GetKind())
    {
    case KIND_SWAT:
        if (prototype != nullptr && prototype->m_IsGangLord)
        {
            entGetHelicoHooks().m_RecordGangLordIntervention(target, now);
            if (simIncendieModule* fires = simIncendieModule::Get())
                fires->AddCollapsing(target);
            break;
        }
        [[fallthrough]];
    case KIND_POLICE:
        if (target->IsKindOf(entCLASS_STANDING))
            static_cast<entStanding*>(target)->DeescalateConflict();
        break;
    case KIND_FIREMEN:
        if (target->IsKindOf(entCLASS_BUILDING))
            static_cast<entBuilding*>(target)->StopFire(true);
        break;
    default:
        break;
    }
}

bool entHelicoInst::ExecuteWait(entHelicoOrder& order, int64_t now)
{
    if (order.m_StartTime == 0)
    {
        order.m_StartTime = now;
        order.m_EndTime = now + (m_Type != nullptr ? m_Type->GetWaitMilliseconds() : 0);
        return false;
    }
    return now >= order.m_EndTime;
}

bool entHelicoInst::ExecuteTurn(entHelicoOrder& order)
{
    TurnTowards(order.m_Destination);
    return true;
}

void entHelicoInst::StopStreetScene()
{
    if (m_StreetScene != -1)
        entGetHelicoHooks().m_StopStreetScene(m_StreetScene);
    m_StreetScene = -1;
}

// Stopping the earlier scene first keeps one scene id per helicopter. When the building cannot
// play a scene or the kind has none, the id stays -1.
void entHelicoInst::StartStreetScene(const entHelicoOrder& order)
{
    StopStreetScene();
    entBase* building = order.GetTarget();
    entHelicoHooks& hooks = entGetHelicoHooks();
    if (building == nullptr || !hooks.m_CanPlayStreetScene(building))
        return;
    switch (GetKind())
    {
    case KIND_POLICE:
        m_StreetScene = hooks.m_StartPoliceScene(building, false);
        break;
    case KIND_SWAT:
        m_StreetScene = hooks.m_StartPoliceScene(building, true);
        break;
    case KIND_FIREMEN:
        m_StreetScene = hooks.m_StartNamedScene(building, "street_Pompier");
        break;
    default:
        break;
    }
}

// Needs the type and position in place, so it follows Link. Heading and scene id are not in the
// record. An act order whose start time is already set skips the opening part of ExecuteAct, so
// its scene has to be started here.
void entHelicoInst::Relink()
{
    for (entHelicoOrder& order : m_Orders)
        order.RelinkTarget();
    if (m_Orders.empty())
        return;
    const entHelicoOrder& first = m_Orders.front();
    if (first.m_Type == ORDER_FLY || first.m_Type == ORDER_FLY_HOME || first.m_Type == ORDER_TURN)
        TurnTowards(first.m_Destination);
    else if (first.m_Type == ORDER_ACT)
        StartStreetScene(first);
}

// One body serves both directions, so the order of the calls is the layout: path from version 3,
// mode from 2, orders from 1, then the fields common to all. A version 2 record thus starts with
// the mode, and the path keeps its present value.
bool entHelicoInst::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = version <= VERSION;
    // A read goes into copies, applied only when the whole record was read.
    entHelicoPath path = m_Path;
    int32_t mode = m_Mode;
    qkVector<entHelicoOrder> orders = reading ? qkVector<entHelicoOrder>() : m_Orders;
    P3f position = m_Position;
    int32_t kind = GetKind();
    int32_t homeId = m_HomeId;
    if (!reading && m_Home != nullptr)
        homeId = int32_t(m_Home->GetGuid());
    if (ok && version >= 3)
        ok = path.Serialize(stream);
    if (ok && version >= 2)
        ok = Field(stream, mode);
    if (ok && version >= 1)
    {
        uint32_t count = uint32_t(orders.size());
        ok = Field(stream, count);
        // One order at a time: a count larger than the data stops at its end.
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            entHelicoOrder order = reading ? entHelicoOrder() : orders[i];
            ok = order.Serialize(stream);
            if (ok && reading)
                orders.push_back(order);
        }
    }
    uint32_t reserved = 0;
    uint32_t dropped = 0;
    ok = ok && stream.Serialize(&position, 4, 3) == 3 && Field(stream, kind) && Field(stream, homeId) &&
         Field(stream, reserved) && Field(stream, dropped);
    // A write puts a count of 0 here. Orders found on reading are read only to bring the stream to
    // the end of the record.
    for (uint32_t i = 0; ok && reading && i < dropped; ++i)
    {
        entHelicoOrder ignored;
        ok = ignored.Serialize(stream);
    }
    if (!tag.CheckSectionTag())
        ok = false;
    if (!reading)
        return ok;
    if (!ok || stream.HasDataError())
        return false;
    m_Path = path;
    m_Mode = mode;
    m_Orders = orders;
    // Both positions are set because Link copies the saved one over the current one. The kind
    // waits in m_SavedKind until Link binds a type.
    m_SavedPosition = position;
    m_Position = position;
    m_SavedKind = kind >= 0 && kind <= KIND_ZEPPELIN ? kind : KIND_NONE;
    m_HomeId = homeId;
    return true;
}

// Covers the state that decides what the helicopter does next; heading, highlight, street scene
// and actor are left out.
void entHelicoInst::AddToHash(simStateHash& hash) const
{
    hash.AddValue(GetKind());
    hash.AddValue(m_Mode);
    hash.AddValue(m_HomeId);
    hash.AddValue(m_Position);
    hash.AddValue(uint32_t(m_Orders.size()));
    for (const entHelicoOrder& order : m_Orders)
    {
        hash.AddValue(order.m_Type);
        hash.AddValue(order.m_Destination);
        hash.AddValue(order.m_StartPosition);
        hash.AddValue(order.m_StartTime);
        hash.AddValue(order.m_EndTime);
        hash.AddValue(order.GetTargetId());
    }
}
