// simIncendieModule: the fire module (slot 13 of the simulation controller).
#include "simIncendieModule.h"

#include "cSimParameters.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simFireGrid.h"
#include "simFireHooks.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simScoringModule.h"
#include "simStateHash.h"
#include "simTransfer.h"

#include <algorithm>
#include <cmath>

namespace {

simIncendieModule* s_IncendieModule = nullptr;

// Two triangles of three points each, pointing along +x: the head with its tip at (8000, 0), then
// the long thin tail ending at (-32000, 0). GetWindArrowPoints turns them into the wind's
// direction.
const P3f s_WindArrow[6] = {P3f(0.0f, -6000.0f, 0.0f), P3f(8000.0f, 0.0f, 0.0f),  P3f(0.0f, 6000.0f, 0.0f),
                            P3f(0.0f, 2000.0f, 0.0f),  P3f(0.0f, -2000.0f, 0.0f), P3f(-32000.0f, 0.0f, 0.0f)};

const cSimParameters* Parameters()
{
    return cSimParameters::Get();
}

// Every entity of the manager's list, with what the fires read of it.
void Describe(qkVector<entBase*>& list, qkVector<simFireEntity>& entities)
{
    simFireHooks& hooks = simGetFireHooks();
    list.clear();
    hooks.m_ListEntities(list);
    // Both lists share one index. Each record starts at its defaults, so an entity the hook cannot
    // describe is neither a building nor burning, and the passes leave it alone.
    entities.assign(list.size(), simFireEntity());
    for (size_t i = 0; i < list.size(); ++i)
        hooks.m_DescribeEntity(list[i], entities[i]);
}

// Looks the module up at the time of the call, so the city's hash part holds no pointer to a
// module that may be gone.
void HashFires(const simCity&, simStateHash& hash)
{
    if (const simIncendieModule* fires = simIncendieModule::Get())
        fires->AddToHash(hash);
}

} // namespace

simIncendieModule::simIncendieModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_IncendieModule = this;
}

simIncendieModule::~simIncendieModule()
{
    if (m_HashedCity != nullptr && m_HashedCity == simCity::Get())
        m_HashedCity->UnregisterStateHashPart(HASH_PART);
    // Only the published instance clears the pointer; destroying an older module leaves a newer
    // one published.
    if (s_IncendieModule == this)
        s_IncendieModule = nullptr;
}

simIncendieModule* simIncendieModule::Get()
{
    return s_IncendieModule;
}

const P3f* simIncendieModule::GetWindArrow()
{
    return s_WindArrow;
}

bool simIncendieModule::GetWindArrowPoints(qkVector<P3f>& points)
{
    points.clear();
    float dirX = 0.0f, dirY = 0.0f, strength = 0.0f, dryness = 0.0f;
    if (!simGetFireHooks().m_GetWind(dirX, dirY, strength, dryness) || strength == 0.0f || !std::isfinite(strength) ||
        !std::isfinite(dirX) || !std::isfinite(dirY))
        return false;
    float sizeX = 0.0f, sizeY = 0.0f;
    simMapManagerModule::GetTerrainExtent(sizeX, sizeY);
    // Only the angle of the direction is used, so its length does not matter here; the size comes
    // from the strength. Wind along (0, 1) gives c = 0 and s = 1, and the tip (8000, 0) turns to
    // (0, 8000) before strength and terrain scale it.
    const float angle = std::atan2(dirY, dirX);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (uint32_t i = 0; i < 6; ++i)
    {
        const P3f p = s_WindArrow[i] * strength;
        points.push_back(P3f((c * p.x - s * p.y) * 0.5f * sizeX, (s * p.x + c * p.y) * 0.5f * sizeY, p.z * 20000.0f));
    }
    return true;
}

void simIncendieModule::Render()
{
    if (!m_ShowWindDirection)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    qkVector<P3f> points;
    if (engine == nullptr || !GetWindArrowPoints(points))
        return;
    // Red, unlit, whole: the debug shapes' triangle list.
    engine->GetShape3D().DrawTriangles(std::vector<P3f>(points.begin(), points.end()), 0xFFFF0000u);
}

// The city's step clock, or without a city the time last given to Step. Collapse starts are
// stamped with it and later compared with the time given to Step, so both must run on the same
// clock.
int64_t simIncendieModule::Now() const
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetStepClock() : m_StepNow;
}

// Called from Ignite, UpdateFires and Step, because the city may appear or be replaced after the
// module has started. The remembered city makes repeated calls cheap and tells Shutdown and the
// destructor which city holds the part.
void simIncendieModule::EnsureHashPart()
{
    simCity* city = simCity::Get();
    if (city == nullptr || city == m_HashedCity)
        return;
    if (!city->GetStateHashParts().IsRegistered(HASH_PART))
        city->RegisterStateHashPart(HASH_PART, HashFires);
    m_HashedCity = city;
}

bool simIncendieModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    // The bound function captures nothing and asks for the module at each call, so it does nothing
    // once the module is destroyed.
    simFunction::Bind("Compute_StartFirePropagation", [] {
        if (simIncendieModule* fires = simIncendieModule::Get())
            fires->UpdateFires();
    });
    EnsureHashPart();
    return ok;
}

bool simIncendieModule::Shutdown()
{
    // The remembered city is used only while it is still the current one; otherwise the pointer
    // may refer to a city that no longer exists.
    if (m_HashedCity != nullptr && m_HashedCity == simCity::Get())
        m_HashedCity->UnregisterStateHashPart(HASH_PART);
    m_HashedCity = nullptr;
    return wdModuleBase::Shutdown();
}

void simIncendieModule::Reset()
{
    m_FireCounter.Reset();
}

// The shared test for random fires and for spreading. IgniteConflicts does not use it: a conflict
// fire needs only the class, the conflict level and a building that is not yet burning.
bool simIncendieModule::IsCandidate(const simFireEntity& entity)
{
    return entity.m_IsBuilding && entity.m_HasPrototype && !entity.m_Burning && !entity.m_HasFiremen &&
           !entity.m_FireExempt && !entity.m_IsRuin;
}

// The plain scan that simFireGrid must match and falls back to. The comparison is strict, so an
// entity exactly at the radius is no neighbour, and a NaN distance fails it too. The index must be
// inside the list.
void simIncendieModule::FindNeighbours(const qkVector<simFireEntity>& entities, uint32_t index, float radiusSquared,
                                       qkVector<uint32_t>& out)
{
    out.clear();
    const P3f& centre = entities[index].m_Position;
    for (uint32_t i = 0; i < entities.size(); ++i)
    {
        if (i == index)
            continue;
        const float dx = entities[i].m_Position.x - centre.x;
        const float dy = entities[i].m_Position.y - centre.y;
        const float dz = entities[i].m_Position.z - centre.z;
        if (dx * dx + dy * dy + dz * dz < radiusSquared)
            out.push_back(i);
    }
}

// One propagation pass, in a fixed order: conflict fires, at most one random fire, then the
// spread. All three work on one snapshot of the entities, which has to be kept up to date between
// them, so a building lit by the first two already spreads its fire in this pass.
void simIncendieModule::UpdateFires()
{
    EnsureHashPart();
    qkVector<entBase*> list;
    qkVector<simFireEntity> entities;
    Describe(list, entities);
    IgniteConflicts(list, entities);
    // The conflicts' fires count for what follows.
    for (size_t i = 0; i < list.size(); ++i)
        simGetFireHooks().m_DescribeEntity(list[i], entities[i]);
    IgniteRandom(list, entities);
    Spread(list, entities);
}

// Leaves the snapshot as it is, which is why UpdateFires describes the entities again afterwards.
void simIncendieModule::IgniteConflicts(const qkVector<entBase*>& list, const qkVector<simFireEntity>& entities)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (entities[i].m_ClassId == 11 && entities[i].m_ConflictLevel == 4 && !entities[i].m_Burning)
            simGetFireHooks().m_StartFire(list[i]);
}

// Citizens feed an accumulator, and a fire is due when it passes the threshold. With 1000
// citizens, a map factor of 1 and a threshold of 50000, an accumulator starting at 0 reaches 50000
// on the 50th call, which is not enough, and 51000 on the 51st, which is.
void simIncendieModule::IgniteRandom(const qkVector<entBase*>& list, qkVector<simFireEntity>& entities)
{
    const cSimParameters* parameters = Parameters();
    const simCity* city = simCity::Get();
    const double citizens = city != nullptr ? double(city->GetCitizenCount()) : 0.0;
    m_Accumulator = simCity::ToInteger(citizens * double(m_FireMapFactor) + double(m_Accumulator));
    const int32_t threshold = parameters != nullptr ? parameters->m_ThresholdStartIncendie : 50000;
    if (m_Accumulator <= threshold)
        return;
    // The threshold is paid even if nothing can burn, and the remainder stays for later calls.
    // Only a fire that is really lit empties the accumulator, further down.
    m_Accumulator -= threshold;
    const simMapManagerModule* maps = simMapManagerModule::Get();
    qkVector<int64_t> weights(entities.size(), 0);
    int64_t sum = 0;
    for (size_t i = 0; i < entities.size(); ++i)
    {
        if (!IsCandidate(entities[i]))
            continue;
        const P3f& at = entities[i].m_Position;
        const float protection = maps != nullptr ? maps->GetValue(FIRE_PROTECTION_LAYER, at.x, at.y) : 0.0f;
        // The building's share in the draw: its risk lowered by the protection at its place. A
        // risk of 8 under a protection of 0.25 weighs 6; a protection of 1 or more weighs 0, never
        // less.
        weights[i] = simCity::ToInteger(double(float(entities[i].m_FireRisk) * std::max(0.0f, 1.0f - protection)));
        sum += weights[i];
    }
    if (sum <= 0)
        return;
    // A linear congruential generator whose state belongs to the module, is saved and enters the
    // state hash, so the same state draws the same building. It advances only when some candidate
    // has weight; an extra draw would change every later one.
    m_RandomSeed = m_RandomSeed * 214013u + 2531011u;
    const int64_t r = int64_t((m_RandomSeed >> 16) & 0x7FFFu) % sum;
    // The first candidate whose running sum passes r burns: r runs from 0 to sum - 1, so a weight of 0 never
    // burns.
    int64_t running = 0;
    for (size_t i = 0; i < entities.size(); ++i)
    {
        if (!IsCandidate(entities[i]))
            continue;
        running += weights[i];
        // With weights 2, 0, 3 the sum is 5. For r = 1 the first candidate burns; for r = 2 the
        // running sums 2 and 2 do not pass it, and the third candidate burns at 5.
        if (running > r)
        {
            simGetFireHooks().m_StartFire(list[i]);
            // Marked in the snapshot too, so that Spread counts this building among the fires and
            // no longer as a candidate.
            entities[i].m_Burning = true;
            entities[i].m_Heat = 0;
            m_Accumulator = 0;
            return;
        }
    }
}

// Each fire heats the candidates around it that lie downwind, and a candidate whose heat reaches
// its threshold catches fire. The heat adds up over several sources and several passes, until the
// building burns or CoolDown clears it.
void simIncendieModule::Spread(const qkVector<entBase*>& list, qkVector<simFireEntity>& entities)
{
    const cSimParameters* parameters = Parameters();
    const float distance = parameters != nullptr ? parameters->m_FirePropagationDistanceMax : 10000.0f;
    const float factor = parameters != nullptr ? parameters->m_FactorFirePropagation : 20.0f;
    const float radiusSquared = distance * distance;
    if (!(radiusSquared > 0.0f))
        return;
    float dirX = 0.0f, dirY = 0.0f, strength = 0.0f, dryness = 0.0f;
    // Without weather the wind is zero, so no heat is gained. The values are cleared because the
    // hook may have written some of them before it answered false.
    if (!simGetFireHooks().m_GetWind(dirX, dirY, strength, dryness))
        dirX = dirY = strength = dryness = 0.0f;
    const float wx = dirX * strength * distance;
    const float wy = dirY * strength * distance;
    // The fires burning when the spread begins spread this time; those it lights wait for the next.
    qkVector<uint32_t> burning;
    for (uint32_t i = 0; i < entities.size(); ++i)
        if (entities[i].m_Burning)
            burning.push_back(i);
    simFireHooks& hooks = simGetFireHooks();
    // The grid gives the neighbours of the whole list's scan, in its order.
    simFireGrid grid;
    if (!burning.empty())
        grid.Build(entities, distance);
    qkVector<uint32_t> neighbours;
    for (uint32_t source : burning)
    {
        grid.FindNeighbours(entities, source, radiusSquared, neighbours);
        const P3f from = entities[source].m_Position;
        for (uint32_t n : neighbours)
        {
            simFireEntity& neighbour = entities[n];
            if (!IsCandidate(neighbour))
                continue;
            // The dot product of the offset and the wind: positive downwind, zero across, negative
            // upwind. With a distance of 10000, wind (1, 0) of strength 1, dryness 1 and factor
            // 20, a neighbour 5000 downwind gains 5000 * 10000 / 100000000 * 20 = 10.
            const float heat = ((neighbour.m_Position.x - from.x) * wx + (neighbour.m_Position.y - from.y) * wy) /
                               radiusSquared * dryness * factor;
            if (heat > 0.0f)
            {
                // The fraction is cut off, so a gain of 0.6 adds nothing. The sum is made in
                // double and held at the largest uint32_t, because casting a larger value would be
                // undefined.
                const double raised = double(neighbour.m_Heat) + std::trunc(double(heat));
                neighbour.m_Heat = raised >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(raised);
                hooks.m_SetFireHeat(list[n], neighbour.m_Heat);
            }
            // Tested even when this source added nothing, so heat kept from earlier passes counts.
            // Both sides are widened to int64_t, since comparing the unsigned heat with a signed
            // threshold would turn a negative threshold into a huge one.
            if (int64_t(neighbour.m_Heat) >= int64_t(neighbour.m_PropagationThreshold))
            {
                hooks.m_StartFire(list[n]);
                // From here IsCandidate rejects the building, so a later source in the same pass
                // neither heats nor lights it again.
                neighbour.m_Burning = true;
                neighbour.m_Heat = 0;
            }
        }
    }
}

// Clears the heat of buildings that are not burning and have no fire within the spread distance.
// Near a fire the heat stays in full, whatever the wind; there is no gradual loss.
void simIncendieModule::CoolDown()
{
    const cSimParameters* parameters = Parameters();
    const float distance = parameters != nullptr ? parameters->m_FirePropagationDistanceMax : 10000.0f;
    qkVector<entBase*> list;
    qkVector<simFireEntity> entities;
    Describe(list, entities);
    qkVector<uint32_t> neighbours;
    simFireGrid grid;
    grid.Build(entities, distance);
    for (uint32_t i = 0; i < entities.size(); ++i)
    {
        if (entities[i].m_Heat == 0 || entities[i].m_Burning)
            continue;
        grid.FindNeighbours(entities, i, distance * distance, neighbours);
        const bool nearFire =
            std::any_of(neighbours.begin(), neighbours.end(), [&](uint32_t n) { return entities[n].m_Burning; });
        if (!nearFire)
        {
            entities[i].m_Heat = 0;
            simGetFireHooks().m_SetFireHeat(list[i], 0);
        }
    }
}

// Compares addresses only and never reads the building, so it is usable with a pointer whose
// entity is gone. The index holds until the next record is erased.
int32_t simIncendieModule::FindCollapsing(const entBase* building) const
{
    for (size_t i = 0; i < m_Collapses.size(); ++i)
        if (m_Collapses[i].m_Building == building)
            return int32_t(i);
    return -1;
}

int32_t simIncendieModule::AddCollapsing(entBase* building)
{
    if (building == nullptr)
        return -1;
    // A building already on the list keeps its record and its start time; stamping it again would
    // begin its sinking anew.
    const int32_t found = FindCollapsing(building);
    if (found >= 0)
        return found;
    simFireEntity entity;
    simGetFireHooks().m_DescribeEntity(building, entity);
    simGetFireHooks().m_SetCollapseStart(building, uint64_t(Now()));
    Collapse record;
    // The position before the sinking. Step measures each drawn height from it and puts the
    // building back there before the ruin replaces it.
    record.m_Position = entity.m_Position;
    record.m_Building = building;
    record.m_Guid = entity.m_Guid;
    m_Collapses.push_back(record);
    return int32_t(m_Collapses.size() - 1);
}

void simIncendieModule::RemoveCollapsing(entBase* building)
{
    const int32_t found = FindCollapsing(building);
    if (found >= 0)
        m_Collapses.erase(m_Collapses.begin() + found);
}

// Burning buildings go onto the collapse list when their time is up, sink into the ground there
// and are replaced by a ruin, which is removed after its life. The fire looks, new collapses and
// old ruins are handled only once per STEP_PERIOD; the sinking runs at every call, so that it
// moves smoothly.
void simIncendieModule::Step(int64_t now)
{
    EnsureHashPart();
    m_StepNow = now;
    simFireHooks& hooks = simGetFireHooks();
    const cSimParameters* parameters = Parameters();
    if (now - m_LastStep > STEP_PERIOD)
    {
        m_LastStep = now;
        qkVector<entBase*> list;
        qkVector<simFireEntity> entities;
        Describe(list, entities);
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (!entities[i].m_Burning)
                continue;
            // The building still burns while it sinks, so it comes by here again in later passes;
            // the search of the collapse list keeps it from being added and counted twice.
            hooks.m_UpdateFireLook(list[i]);
            // A fire counts once: when its building first goes onto the collapse list.
            if (entities[i].m_HasPrototype && double(entities[i].m_FireElapsed) > double(entities[i].m_FireDuration) &&
                FindCollapsing(list[i]) < 0)
            {
                AddCollapsing(list[i]);
                m_FireCounter.Add(1);
            }
        }
        const float duration = parameters != nullptr ? parameters->m_RuinTimeDuration : 0.3f;
        const float year = parameters != nullptr ? parameters->m_TimeOnYear : 0.0f;
        // The ruin's life in milliseconds: a part of a year in seconds, times 1000. A part of 0.5
        // and a year of 1000 seconds give 500000.
        const int64_t life = int64_t(simCity::ToInteger(double(duration * year))) * 1000;
        for (size_t i = 0; i < list.size(); ++i)
            if (entities[i].m_IsRuin && entities[i].m_HasPrototype && !entities[i].m_Removing &&
                int64_t(entities[i].m_RuinTime) + life < now)
                hooks.m_RemoveEntity(list[i]);
    }
    // Records of buildings that are gone are dropped.
    m_Collapses.erase(std::remove_if(m_Collapses.begin(), m_Collapses.end(),
                                     [&](const Collapse& c) { return hooks.m_FindByGuid(c.m_Guid) == nullptr; }),
                      m_Collapses.end());
    // Gathered first and handled after the loop, because RemoveCollapsing erases from m_Collapses
    // and would invalidate the iteration.
    qkVector<entBase*> finished;
    for (const Collapse& record : m_Collapses)
    {
        simFireEntity entity;
        if (record.m_Building == nullptr || !hooks.m_DescribeEntity(record.m_Building, entity) || entity.m_Removing ||
            !entity.m_HasPrototype)
            continue;
        // A start later than now gives a negative time, which is treated as 0 below: the building
        // is drawn at full height rather than above the ground.
        const int64_t elapsed = now - int64_t(entity.m_CollapseStart);
        if (elapsed <= COLLAPSE_TIME)
        {
            // Sinks evenly by its own height: a building 800 high is 400 down after half of
            // COLLAPSE_TIME and wholly down at its end.
            const float sunk = entity.m_Height * float(elapsed < 0 ? 0 : elapsed) / float(COLLAPSE_TIME);
            hooks.m_DrawAt(record.m_Building,
                           P3f(record.m_Position.x, record.m_Position.y, record.m_Position.z - sunk));
        }
        else
            finished.push_back(record.m_Building);
    }
    for (entBase* building : finished)
    {
        simFireEntity entity;
        hooks.m_DescribeEntity(building, entity);
        // The ruin stands where the building stood before it sank.
        const int32_t index = FindCollapsing(building);
        // The position must be read before RemoveCollapsing, which erases the record holding it.
        if (index >= 0)
            hooks.m_DrawAt(building, m_Collapses[size_t(index)].m_Position);
        RemoveCollapsing(building);
        hooks.m_HideGraphic(building);
        hooks.m_StopFire(building, false);
        const float width = entity.m_GabaritWidth;
        // The ruin is chosen by the building's footprint, lower bounds included: 4000 and 5999
        // give ruine2, 6000 gives ruine3, and anything under 2000 gives ruine0.
        const char* ruin = width >= 6000.0f   ? "ruine3"
                           : width >= 4000.0f ? "ruine2"
                           : width >= 2000.0f ? "ruine1"
                                              : "ruine0";
        if (entBase* created = hooks.m_ReplaceByPrototype(building, ruin))
        {
            simFireEntity made;
            // The start of the ruin's life, from which the periodic pass above reckons its
            // removal.
            if (hooks.m_DescribeEntity(created, made) && made.m_IsBuilding)
                hooks.m_SetRuinTime(created, uint64_t(now));
        }
    }
    if (const simCity* city = simCity::Get(); city != nullptr && m_FireCounter.Advance(city->GetTimeInYears()))
        if (simScoringModule* scoring = simScoringModule::Get())
            scoring->UpdateFires(m_FireCounter.GetTotal());
}

// Finds the buildings of the collapse records again by guid, as the saved records hold only a
// position and a guid. It has to run after a read, once the entities exist; until then Step would
// drop records whose guid finds nothing.
bool simIncendieModule::m_bLinkSituation()
{
    simFireHooks& hooks = simGetFireHooks();
    qkVector<Collapse> kept;
    for (Collapse record : m_Collapses)
    {
        entBase* entity = hooks.m_FindByGuid(record.m_Guid);
        if (entity == nullptr)
            continue;
        simFireEntity described;
        if (hooks.m_DescribeEntity(entity, described) && described.m_IsBuilding)
            record.m_Building = entity;
        kept.push_back(record);
    }
    m_Collapses.swap(kept);
    const int64_t now = Now();
    // A last pass later than the clock would keep the periodic work in Step waiting until the
    // clock caught up: with 9000 stored and a clock at 1000, for 8000 milliseconds and one period
    // more.
    if (m_LastStep > now)
        m_LastStep = now;
    return true;
}

// One path for reading and writing. Newer fields stand first: the map factor since version 5, the
// counter since 4, the collapses since 3, the seed since 2, then the last step and the
// accumulator. A new field must go in front with its own version test, or older records are read
// out of place.
bool simIncendieModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    if (version > VERSION)
    {
        // Nothing of it is read; a header cut short is a damaged block.
        tag.CheckSectionTag();
        return !(reading && stream.HasDataError());
    }
    // A read goes into copies, applied only when the whole record was read.
    float factor = version >= 5 ? m_FireMapFactor : 1.0f;
    simPeriodCounter counter = m_FireCounter;
    // Empty for a read, so a record older than version 3 clears the list, while a missing counter
    // or seed leaves the module's present value.
    qkVector<Collapse> collapses = reading ? qkVector<Collapse>() : m_Collapses;
    uint32_t seed = m_RandomSeed;
    int64_t lastStep = m_LastStep;
    int32_t accumulator = m_Accumulator;
    bool ok = true;
    if (version >= 5)
        ok = simTransfer(stream, factor);
    if (ok && version >= 4)
        ok = counter.Serialize(stream);
    if (ok && version >= 3)
    {
        uint32_t count = uint32_t(collapses.size());
        ok = simTransfer(stream, count);
        // The records are read one at a time: a count larger than the data stops at its end.
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            Collapse record = reading ? Collapse() : collapses[i];
            qkSerializeTag recordTag(stream, COLLAPSE_VERSION);
            ok = recordTag.GetVersion() == COLLAPSE_VERSION && stream.Serialize(&record.m_Position, 4, 3) == 3 &&
                 simTransfer(stream, record.m_Guid);
            // The section is closed even after a failed read, and an error here ends the loop
            // through ok.
            if (!recordTag.CheckSectionTag() || (reading && stream.HasDataError()))
                ok = false;
            if (ok && reading)
                collapses.push_back(record);
        }
    }
    if (ok && version >= 2)
        ok = simTransfer(stream, seed);
    if (ok && version >= 1)
        ok = simTransfer(stream, lastStep) && simTransfer(stream, accumulator);
    if (!tag.CheckSectionTag())
        ok = false;
    if (reading)
    {
        // Nothing has been stored in the module yet, so a damaged record leaves its former state
        // whole.
        if (!ok || stream.HasDataError())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[simIncendieModule] the fire record ends early or is damaged");
            return false;
        }
        m_FireMapFactor = factor;
        m_FireCounter = counter;
        m_Collapses = collapses;
        m_RandomSeed = seed;
        m_LastStep = lastStep;
        m_Accumulator = accumulator;
    }
    return ok;
}

// Covers the same state that Serialize saves. The building pointers are left out because addresses
// differ between runs, and the guid stands for them. A new saved field that steers the fires
// belongs here too, or a difference in it goes unnoticed.
void simIncendieModule::AddToHash(simStateHash& hash) const
{
    hash.AddValue(m_FireMapFactor);
    hash.AddValue(m_Accumulator);
    hash.AddValue(m_LastStep);
    hash.AddValue(m_RandomSeed);
    hash.AddValue(uint32_t(m_Collapses.size()));
    for (const Collapse& record : m_Collapses)
    {
        hash.AddValue(record.m_Position);
        hash.AddValue(record.m_Guid);
    }
    m_FireCounter.AddToHash(hash);
}
