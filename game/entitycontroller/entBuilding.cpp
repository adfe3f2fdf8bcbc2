// entBuilding: a building, the base of workplaces, houses, decorations and hotels.
#include "entBuilding.h"

#include "cSimParameters.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "genScriptCurrentEntity.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmMatrix.h"
#include "qpPropertyManager.h"
#include "saySayneteController.h"
#include "sgNode.h"
#include "simAttractivity.h"
#include "simMapManagerModule.h"
#include "simPropertyTable.h"
#include "simRawSimulationMap.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Keeps a building tied to its surroundings: the road segment at its door, the simulation maps its
// prototype names, its ground carpet and terrain marks, and its fire. The door position drives the
// road link, which has two sides, the building's own record and the segment's list of buildings,
// and LinkTo sets both. Fire state is a start time, from which progress, emitter strength and
// burnt look are derived on demand. Loading runs in two passes: Serialize reads the plain values,
// then LinkSituation resolves the road reference and takes up a running fire again.
template <class T> bool SerializeValue(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// A count of 32-bit values read from a record, checked against what the stream still holds.
bool CheckCount(qkStreamIO& stream, uint32_t count, const char* what)
{
    // Dividing what remains avoids the overflow that multiplying the count would risk: 0x40000001
    // times 4 wraps to 4 in 32 bits. With 10 bytes left, 2 values pass and 3 do not. Writing is
    // not checked.
    if (stream.GetMode() != qkSTREAM_MODE_READ || count <= stream.GetRemaining() / 4)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "entBuilding: %u %s run past the record", count, what);
    stream.SetDataError();
    return false;
}

// A parameter read from its member, as GetFloat reads it by its path (0 without parameters): the same value at
// every call, without the path's lookup, for what every step asks of every building.
template <class T> float Member(T cSimParameters::*member)
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? float(parameters->*member) : 0.0f;
}

// The building leaves the simulation maps its prototype names.
void LeaveMaps(entBuilding* building)
{
    const proPrototype* prototype = building->GetPrototype();
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (prototype == nullptr || maps == nullptr)
        return;
    // Names without a map are passed over. Both ReleasePrototypeData and the destructor come here,
    // so RemoveEntity may be asked for a building that is no longer on the map.
    for (const qkString& name : prototype->m_StringList1)
        if (simRawSimulationMap* map = maps->FindMapByName(name))
            map->RemoveEntity(building);
}

} // namespace

entBuilding::~entBuilding()
{
    // This has to happen in this destructor, while the base part with the prototype still exists;
    // the maps would otherwise keep a pointer to a deleted building.
    LeaveMaps(this);
    // Emitters are borrowed from the interface, so they are handed back, not deleted. A null slot
    // means none is held.
    for (void*& emitter : m_FireEmitters)
        if (emitter != nullptr)
        {
            entGetInterfaceHooks().m_GiveBackFireEmitter(emitter);
            emitter = nullptr;
        }
}

entBase* entBuilding::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entBuilding);
}

void entBuilding::CreateGraphicAndNotify(uint32_t variant)
{
    const proPrototype* prototype = GetPrototype();
    const uint32_t count = prototype != nullptr ? prototype->m_MaxPrototypeNameForPlayer : 0;
    // Variants run from 1 to count, and 0 means there is none. With a count of 3, a draw of 7
    // gives 7 % 3 + 1 = 2. The cast to unsigned keeps a negative draw from giving a negative
    // remainder.
    m_RandomVariant = count > 0 ? static_cast<uint32_t>(DrawVariantRandom()) % count + 1 : 0;
    entBase::CreateGraphicAndNotify(variant);
}

void entBuilding::ApplyCustomGraphic()
{
    // The base step comes first because it hangs the customized parts into the graphic, and the
    // road link and carpet then look for the door dummy in that graphic.
    entBase::ApplyCustomGraphic();
    RelinkToNearestRoad();
    CreateGroundCarpet();
    MarkTerrain();
    ComputeSightAngle();
}

void entBuilding::Remove()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_Unselect(this);
    ReleaseGroundCarpet();
    UnmarkTerrain();
    if (srdMeshSegment* segment = GetRoadSegment())
    {
        // The interface is told while the building still has its segment. Only then is the link
        // cut on both sides: the segment's list first, then the building's own record.
        ui.m_ReevaluateRoadsAround(this);
        segment->UnlinkEntity(this);
        // Working on a copy of the link changes the segment alone and keeps the access point.
        entRoadLink link = GetRoadLink();
        link.SetSegment(nullptr);
        entBase::SetRoadLink(link);
    }
    entBase::Remove();
}

void entBuilding::SetRoadLink(srdMeshSegment* segment, const P3f& point)
{
    // Sets the building's side only; the segment is not told. LinkTo is the call that joins both
    // sides, and a caller that moves a building must first unlink it from its old segment.
    entRoadLink link;
    link.SetSegment(segment);
    link.SetAccessPoint(point);
    entBase::SetRoadLink(link);
}

void entBuilding::LinkTo(srdMeshSegment* segment, const P3f& point)
{
    SetRoadLink(segment, point);
    if (segment != nullptr)
        segment->LinkEntity(this);
}

sgNode* entBuilding::GetDoorDummy() const
{
    sgNode* graphic = GetGraphic();
    return graphic != nullptr ? graphic->FindNode(DOOR_DUMMY) : nullptr;
}

qpPropertySet<entBuilding>* entBuilding::GetPropertyTable()
{
    using Table = simPropertyTable<entBuilding>;
    // One table serves all buildings, so an existing one is returned before anything is made.
    if (qpPropertySet<entBuilding>* current = Table::Current())
        return current;
    // The manager is checked before the table is allocated, so no table is created that could not
    // be registered.
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    Table* table = qkNEW(qkMEM_CAT_PROPERTIES, Table);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
    table->AddProperty<bool>("User/Pickeable", &entBuilding::IsPickeable, &entBuilding::SetPickeable);
    manager->RegisterClass(table);
    return table;
}

qpIterator entBuilding::GetIterator()
{
    qpPropertySet<entBuilding>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* entBuilding::FindVariable(const char* path)
{
    qpPropertySet<entBuilding>* table = GetPropertyTable();
    // The building's own properties are searched first, so one of them hides a base property with
    // the same path. Paths unknown here go on to entBase.
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : entBase::FindVariable(path);
}

P3f entBuilding::GetDoorPosition() const
{
    // The model's door dummy where it has one; else the middle of the front: the centre moved by half the
    // prototype's depth along the facing direction.
    if (const sgNode* door = GetDoorDummy())
        return door->GetWorldPosition();
    const qmMatrix matrix = GetMatrix();
    const float* m = matrix.GetElements();
    const proPrototype* prototype = GetPrototype();
    const float half = prototype != nullptr ? prototype->m_GabaritHeight * 0.5f : 0.0f;
    const P3f centre = GetPosition();
    // Elements 4 and 5 are x and y of the matrix's second axis, the facing direction. With a depth
    // of 800, a centre at (1000, 2000) and a facing of (0, 1), the door lies at (1000, 2400).
    return P3f(centre.x + m[4] * half, centre.y + m[5] * half, centre.z);
}

int32_t entBuilding::GetDoorSideOfDirection(float x, float y)
{
    // The circle is cut into quarters at 45 and 135 degrees: +x gives 0, -y gives 1, +y gives -1
    // and -x gives 2. Exactly 45 degrees to either side still counts as 0, and exactly 135 degrees
    // as 1 or -1. A zero vector gives 0, as atan2 returns 0 for it.
    const float a = std::atan2(y, x);
    if (a >= -0.7853982f && a <= 0.7853982f)
        return 0;
    if (a >= -2.3561945f && a < -0.7853982f)
        return 1;
    if (a > 0.7853982f && a <= 2.3561945f)
        return -1;
    return 2;
}

int32_t entBuilding::GetDoorSide() const
{
    // The dummy's direction is the first axis of its world matrix; without the door dummy the side is 0.
    const sgNode* door = GetDoorDummy();
    if (door == nullptr)
        return 0;
    const qmMatrix world = door->GetWorldMatrix();
    const float* m = world.GetElements();
    return GetDoorSideOfDirection(m[0], m[1]);
}

void entBuilding::RelinkToNearestRoad()
{
    // The old segment must drop the building before the link is replaced, since afterwards nothing
    // here remembers which segment listed it.
    if (srdMeshSegment* old = GetRoadSegment())
        old->UnlinkEntity(this);
    P3f point;
    float distance = 0.0f;
    srdMeshSegment* nearest = entGetInterfaceHooks().m_FindNearestRoadSegment(GetDoorPosition(), point, distance);
    // A road at or beyond the limit counts as no road: the segment is cleared, though the link
    // still takes the point from the search.
    if (nearest != nullptr && distance < NEAREST_ROAD_LIMIT)
        LinkTo(nearest, point);
    else
        SetRoadLink(nullptr, point);
}

void entBuilding::ConnectToSegment(srdMeshSegment* segment)
{
    if (srdMeshSegment* old = GetRoadSegment())
        old->UnlinkEntity(this);
    const srdRoadMeshPoint* start = segment != nullptr ? segment->GetStart() : nullptr;
    const srdRoadMeshPoint* end = segment != nullptr ? segment->GetEnd() : nullptr;
    if (start == nullptr || end == nullptr)
    {
        // Without a usable segment the building ends up unlinked but keeps its last access point.
        SetRoadLink(nullptr, GetRoadLinkPoint());
        return;
    }
    const P3f a = start->GetPosition(), b = end->GetPosition(), door = GetDoorPosition();
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // The door is projected onto the line from start to end. For a segment from (0, 0) to (1000,
    // 0) and a door at (300, 200), t is 0.3, the point is (300, 0) and the squared distance 40000.
    // A segment of almost no length uses its start, which avoids a division by zero.
    float t = lengthSquared > 1e-6f ? ((door.x - a.x) * dx + (door.y - a.y) * dy) / lengthSquared : 0.0f;
    // A door past either end is measured to that end: t = 1.2 becomes 1.
    t = std::clamp(t, 0.0f, 1.0f);
    const P3f point(a.x + dx * t, a.y + dy * t, a.z + (b.z - a.z) * t);
    const float ex = door.x - point.x, ey = door.y - point.y;
    // The comparison is between squares, which saves the root, and in plan only; the interpolated
    // height goes into the access point but not into the distance.
    if (ex * ex + ey * ey < CONNECT_DISTANCE_SQUARED)
        LinkTo(segment, point);
    else
        SetRoadLink(nullptr, GetRoadLinkPoint());
}

void entBuilding::OnSegmentRemoved(srdMeshSegment* segment)
{
    if (segment == nullptr || segment != GetRoadSegment())
        return;
    // The link is cleared before the new search, because RelinkToNearestRoad would otherwise call
    // UnlinkEntity on the segment that is being removed.
    SetRoadLink(nullptr, GetRoadLinkPoint());
    RelinkToNearestRoad();
}

void entBuilding::GetDebugLines(qkVector<qkString>& out) const
{
    const srdMeshSegment* segment = GetRoadSegment();
    char line[32];
    std::snprintf(line, sizeof(line), "Seg ID:0x%x", segment != nullptr ? segment->m_nSerial : 0u);
    out.push_back(qkString(line));
    const cSimParameters* parameters = cSimParameters::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (parameters != nullptr && engine != nullptr && parameters->m_ShowDebugEntBase != 0)
    {
        engine->GetShape3D().DrawSphere(GetDoorPosition(), 50.0f, 0xFF0000FFu);
        engine->GetShape3D().DrawSphere(GetRoadLinkPoint(), 50.0f, 0xFF00FFFFu);
    }
}

bool entBuilding::GetAttractivityAtDoor(int32_t kind, float& value, bool flag) const
{
    value = 0.0f;
    srdMeshSegment* segment = GetRoadSegment();
    if (segment == nullptr)
        return false;
    // The point measured from is the access point on the road, not the door of the model.
    const P3f& door = GetRoadLinkPoint();
    uint32_t building = 0;
    const float result = ComputeAttractivityAtDoor(segment, door.x, door.y, kind, flag ? 4 : 3, building);
    // Written as a negation so that NaN is refused along with 0 and negative results; the value
    // then stays 0.
    if (!(result > 0.0f))
        return false;
    value = result;
    return true;
}

void entBuilding::SetAsCurrentSubject()
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
    {
        const P3f position = GetPosition();
        maps->SetQueryPoint(position.x, position.y);
        maps->SetSubjectRoadSegment(GetRoadSegment());
    }
    // The script's current entity is set even when there is no map manager to take the query
    // point.
    genScriptCurrentEntity::Set(this);
}

void entBuilding::SetPrototype(proPrototype* prototype, bool makeRecords)
{
    entBase::SetPrototype(prototype, makeRecords);
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (prototype == nullptr || maps == nullptr)
        return;
    // This only joins maps. Leaving them is the work of LeaveMaps, which reads the names from the
    // prototype set at that time.
    for (const qkString& name : prototype->m_StringList1)
        if (simRawSimulationMap* map = maps->FindMapByName(name))
            map->AddEntity(this);
}

void entBuilding::ReleasePrototypeData()
{
    entBase::ReleasePrototypeData();
    LeaveMaps(this);
}

void entBuilding::MarkTerrain()
{
    const proPrototype* prototype = GetPrototype();
    if (prototype == nullptr || !prototype->m_LargeFlatten)
        return;
    P3f corners[4];
    // UnmarkTerrain asks for the footprint with the same two numbers. They must stay equal, or
    // clearing would cover a different area from the one marked.
    GetFootprint(corners, 400.0f, 400.0f);
    entGetInterfaceHooks().m_MarkTerrain(corners, 1);
}

void entBuilding::UnmarkTerrain()
{
    const proPrototype* prototype = GetPrototype();
    if (prototype == nullptr || !prototype->m_LargeFlatten)
        return;
    P3f corners[4];
    GetFootprint(corners, 400.0f, 400.0f);
    entGetInterfaceHooks().m_MarkTerrain(corners, 0);
    // The neighbours whose marks overlapped this one mark theirs again.
    entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    const P3f here = GetPosition();
    // The search is a square around this building: a width of 1000 and a depth of 600 give a reach
    // of 4200 along each axis.
    const float reach = 3200.0f + std::max(prototype->m_GabaritWidth, prototype->m_GabaritHeight);
    for (entBase* other : manager->GetList(entLIST_BUILDINGS))
    {
        // The building itself and those being removed are left out, since marking them again would
        // undo the clearing.
        if (other == this || other->IsRemoving() || other->GetPrototype() == nullptr ||
            !other->GetPrototype()->m_LargeFlatten)
            continue;
        const P3f there = other->GetPosition();
        if (std::fabs(there.x - here.x) <= reach && std::fabs(there.y - here.y) <= reach)
            static_cast<entBuilding*>(other)->MarkTerrain();
    }
}

void entBuilding::CreateGroundCarpet()
{
    const proPrototype* prototype = GetPrototype();
    // A building placed on a field (a carpet motif's, or one laid with it) keeps that field as its ground when its
    // site ends; only the quad a building lays under itself is laid afresh.
    if (prototype != nullptr && prototype->m_IsCarpetMotif)
        return;
    if (void* carpet = GetGroundCarpet(); carpet != nullptr && !entGetInterfaceHooks().m_IsBuildingCarpet(carpet))
        return;
    // The entity holds a single carpet handle, so the old carpet is released before a new one
    // takes its place.
    ReleaseGroundCarpet();
    if (prototype == nullptr)
        return;
    P3f corners[4];
    GetFootprint(corners, 0.0f, 0.0f);
    SetGroundCarpet(entGetInterfaceHooks().m_CreateGroundCarpet(this, corners, GetDoorPosition().z));
}

void entBuilding::ReleaseGroundCarpet()
{
    if (void* carpet = GetGroundCarpet())
    {
        entGetInterfaceHooks().m_ReleaseGroundCarpet(carpet);
        SetGroundCarpet(nullptr);
    }
}

void entBuilding::StartFire()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // These steps run once per fire. LinkSituation calls in with m_Burning already set from the
    // record, so the saved start time is kept and no second report is made; only the emitters and
    // the look are restored.
    if (!m_Burning)
    {
        m_Burning = true;
        // The street and roof scenes leave the burning building; the view stays as it is.
        if (saySayneteController* saynetes = saySayneteController::Get())
            saynetes->OnEntityRemoved(this, true);
        m_FireStart = static_cast<int64_t>(entGetSimulationHooks().m_GetStepTime());
        ui.m_OnFireStarted(this);
        // A media report request about the burning building.
        entGetSimulationHooks().m_ReportFire(this);
    }
    m_FireHeat = 0;
    // Progress is taken while the slots may still be empty, and with both empty it is 0. New
    // emitters then start at 0, and UpdateFireLook below gives them the true strength.
    const float progress = GetFireProgress();
    for (void*& emitter : m_FireEmitters)
        if (emitter == nullptr)
            emitter = ui.m_TakeFireEmitter(this, progress);
    UpdateFireLook();
}

void entBuilding::StopFire(bool notify)
{
    // Clearing the flag first makes progress 0, so UpdateFireLook turns the emitters down and
    // removes the burnt look. They are handed back only afterwards, as it can reach them only
    // while they are held.
    m_Burning = false;
    m_FireStart = 0;
    m_FireHeat = 0;
    UpdateFireLook();
    for (void*& emitter : m_FireEmitters)
        if (emitter != nullptr)
        {
            entGetInterfaceHooks().m_GiveBackFireEmitter(emitter);
            emitter = nullptr;
        }
    if (notify)
        entGetInterfaceHooks().m_CoolDown(this);
}

int64_t entBuilding::GetFireElapsed() const
{
    if (!m_Burning)
        return 0;
    return static_cast<int64_t>(entGetSimulationHooks().m_GetStepTime()) - m_FireStart;
}

float entBuilding::GetFireDuration() const
{
    const proPrototype* prototype = GetPrototype();
    const float resistance = prototype != nullptr ? prototype->m_FireTimeResistance : 0.0f;
    // The result is in the unit of the step time it is compared with. For example, a year of 60, a
    // standard of 0.5 and a resistance of 2 give 60 * 1000 * 0.5 * 2 = 60000. Without a prototype
    // or parameters the duration is 0.
    const float duration = Member(&cSimParameters::m_TimeOnYear) * 1000.0f *
                           Member(&cSimParameters::m_BuildingFireTimeResistanceStandard) * resistance;
    return std::max(duration, 0.0f);
}

float entBuilding::GetFireProgress() const
{
    // A burning building that holds no emitter reports 0, so its look stays unburnt until
    // StartFire has obtained at least one.
    if (!m_Burning || (m_FireEmitters[0] == nullptr && m_FireEmitters[1] == nullptr))
        return 0.0f;
    const float elapsed = static_cast<float>(GetFireElapsed());
    const float duration = GetFireDuration();
    // This test also covers a duration of 0, which would otherwise be divided by: such a fire is
    // complete at once. An elapsed 30000 of 60000 gives 0.5.
    if (elapsed >= duration)
        return 1.0f;
    return elapsed / duration;
}

void entBuilding::UpdateFireLook()
{
    const float progress = GetFireProgress();
    for (void* emitter : m_FireEmitters)
        if (emitter != nullptr)
            entGetInterfaceHooks().m_SetFireIntensity(emitter, progress);
    // The flag makes the material change happen once per crossing and not at each update. Exactly
    // 0.1 changes nothing in either direction.
    if (progress > 0.1f && !m_BurntLook)
        SetBurntLook(true);
    else if (progress < 0.1f && m_BurntLook)
        SetBurntLook(false);
}

void entBuilding::SetBurntLook(bool on)
{
    // The flag is stored even without a graphic, so UpdateFireLook does not ask for the same
    // change again.
    m_BurntLook = on;
    if (sgNode* graphic = GetGraphic())
        entGetInterfaceHooks().m_SetBurntMaterials(graphic, on);
}

uint32_t entBuilding::GetPrototypeLevel() const
{
    return GetPrototype() != nullptr ? GetPrototype()->m_Level : 0;
}

void entBuilding::AppendPrototypeName(qkString& out) const
{
    if (GetPrototype() != nullptr)
        out = out + GetPrototype()->GetName();
}

bool entBuilding::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (!entBase::Serialize(stream))
        return false;
    qkSerializeTag tag(stream, BUILDING_VERSION);
    const uint32_t version = tag.GetVersion();
    // A record newer than this code is refused without reading its body. The section tag is
    // checked in either case, and a data error raised while reading fails the whole call.
    bool ok = version <= BUILDING_VERSION && SerializeBuilding(stream, version);
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}

bool entBuilding::SerializeBuilding(qkStreamIO& stream, uint32_t version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Newer fields stand in front of older ones, so an old record simply begins further down: one
    // of version 3 starts at m_FireHeat, and the fields above it keep their present values. The
    // order of these blocks is the file format.
    if (version >= 6 && !SerializeValue(stream, m_SecondByte))
        return false;
    if (version >= 5 && (!SerializeValue(stream, m_RandomVariant) || !SerializeValue(stream, m_FirstByte)))
        return false;
    if (version >= 4 && (!SerializeValue(stream, m_CollapseStart) || !SerializeValue(stream, m_RuinTime)))
        return false;
    if (version >= 3 && !SerializeValue(stream, m_FireHeat))
        return false;
    if (version >= 2)
    {
        // The flag travels as one byte, whatever the size of a bool, and any value other than 0
        // reads as true.
        uint8_t burning = m_Burning ? 1 : 0;
        if (!SerializeValue(stream, burning) || !SerializeValue(stream, m_FireStart))
            return false;
        m_Burning = burning != 0;
    }
    if (version >= 1)
    {
        // The obsolete vector of an older format: written empty, read and dropped.
        uint32_t count = 0;
        if (!SerializeValue(stream, count) || !CheckCount(stream, count, "obsolete words"))
            return false;
        for (uint32_t i = 0; reading && i < count; ++i)
        {
            uint32_t dropped = 0;
            if (!SerializeValue(stream, dropped))
                return false;
        }
    }
    uint32_t count = static_cast<uint32_t>(m_Identifiers.size());
    if (!SerializeValue(stream, count) || !CheckCount(stream, count, "identifiers"))
        return false;
    if (reading)
        m_Identifiers.assign(count, 0u);
    if (count > 0 && stream.Serialize(m_Identifiers.data(), 4, count) != count)
        return false;
    // Filler words are written as 0, and whatever is read in their place is dropped.
    uint32_t zero = 0;
    if (!SerializeValue(stream, m_Counter1) || !SerializeValue(stream, zero) || !SerializeValue(stream, m_Counter2) ||
        !SerializeValue(stream, m_CounterFlag))
        return false;
    zero = 0;
    // The record holds flag 1 before flag 0. The four assignments after the transfer reverse this
    // order and must change together with it.
    uint8_t flags[4] = {m_Flags[1], m_Flags[0], m_Flags[2], m_Flags[3]};
    if (!SerializeValue(stream, zero) || stream.Serialize(flags, 1, 4) != 4)
        return false;
    m_Flags[1] = flags[0];
    m_Flags[0] = flags[1];
    m_Flags[2] = flags[2];
    m_Flags[3] = flags[3];
    // The link is read into a copy, so the building's own link is replaced only when the read
    // succeeded.
    entRoadLink link = GetRoadLink();
    if (!link.Serialize(stream))
        return false;
    entBase::SetRoadLink(link);
    uint32_t skipped = 0;
    return SerializeValue(stream, skipped);
}

bool entBuilding::LinkSituation()
{
    const bool ok = entBase::LinkSituation();
    entRoadLink link = GetRoadLink();
    // Turns the saved segment reference into a pointer, which has to wait until loading has
    // brought the segments back.
    link.Link();
    // The segment keeps its own list of buildings in its record; the link table gives the saved reference back
    // without its kind, so it is not touched here.
    entBase::SetRoadLink(link);
    // An angle of -1 stands for one not yet computed; any other value is kept.
    if (GetSightAngle() == -1.0f)
        ComputeSightAngle();
    // Emitters are not part of the record, so a building saved while burning has to take new ones
    // here.
    if (m_Burning)
        StartFire();
    return ok;
}
