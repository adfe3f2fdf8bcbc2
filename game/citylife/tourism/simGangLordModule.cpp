// simGangLordModule: the gang lords (slot 14 of the simulation controller).
#include "simGangLordModule.h"

#include "cLinkTable.h"
#include "cSimParameters.h"
#include "coDebugMenu.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simMapManagerModule.h"
#include "simMediaReportRequest.h"
#include "simProfileScope.h"
#include "simStateHash.h"
#include "simTourismHooks.h"
#include "wdNetworkSession.h"
#include "wdProgramHooks.h"

#include <cmath>

namespace {

// Keeps one record per gang lord and moves it between idle and attacking, with every time taken
// from the city's step clock. TryCreateGangLord and the debug command lead to CreateGangLord,
// which adds an idle record; TryAttack gives an idle record a target from FindTarget, and Process
// later sets that target on fire and makes the record idle again. After a load the records hold
// identifiers instead of pointers, so TryAttack and Process do nothing until m_bLinkSituation has
// resolved them. The records are saved by Serialize, while the time of the last destruction
// travels separately through SaveStep and LoadStep. The static callbacks reach the instance
// through the global pointer.
simGangLordModule* s_GangLordModule = nullptr;

// Without a city the time is 0, so callers need no check of their own.
int64_t GangLordClock()
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetStepClock() : 0;
}

// The same call reads or writes, depending on the stream's mode, which lets Serialize use one code
// path for both directions.
bool GangLordField(qkStreamIO& stream, void* value, uint32_t size)
{
    return stream.Serialize(value, size, 1) == 1;
}

// Goes straight to the creation, so neither the jobless thresholds nor the delay after a
// destruction applies to the debug command.
void CreateGangLordCommand()
{
    if (simGangLordModule* module = simGangLordModule::Get())
        module->CreateGangLord();
}

} // namespace

simGangLordModule::simGangLordModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_GangLordModule = this;
}

simGangLordModule::~simGangLordModule()
{
    // If a newer instance has published itself in the meantime, its pointer must survive the
    // destruction of this one.
    if (s_GangLordModule == this)
        s_GangLordModule = nullptr;
}

simGangLordModule* simGangLordModule::Get()
{
    return s_GangLordModule;
}

// The menu entries and the registration are made whatever the base class answers; its result is
// only passed on.
bool simGangLordModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddCategory("TestEvent");
            menu->AddCommand("TestEvent", "CreateGangLord", CreateGangLordCommand);
        }
    EnsureRegistered();
    return ok;
}

// May be called at any time and as often as wanted: it does nothing without a city, and each
// registry is asked first so that nothing is registered twice. The entry points repeat the call
// because the city may not exist yet when Ignite runs.
void simGangLordModule::EnsureRegistered()
{
    simCity* city = simCity::Get();
    if (city == nullptr)
        return;
    if (!city->GetStateHashParts().IsRegistered(STATE_HASH_ID))
        city->RegisterStateHashPart(STATE_HASH_ID, &HashPart);
    if (!city->GetStepState().IsRegistered(STEP_STATE_ID))
        city->RegisterStepRecord(STEP_STATE_ID, &SaveStep, &LoadStep, &StepAbsent);
}

void simGangLordModule::Reset()
{
    m_Records.clear();
    m_LastDestruction = NO_DESTRUCTION;
    m_Unlinked = false;
    // Differs from any ordinary clock value, so the first network pass after a reset is not taken
    // for a repeated one.
    m_LastSessionPass = INT64_MIN;
}

// Truncates towards zero and clamps to 9e18 either way, since converting a double outside the
// 64-bit range is undefined. With 720 seconds per year, 0.5 years gives 0.5 * 720 * 1000 = 360000
// ms.
int64_t simGangLordModule::YearsToMilliseconds(float years)
{
    const cSimParameters* p = cSimParameters::Get();
    const double perYear = p != nullptr ? double(p->GetSecondsPerYear()) : 720.0;
    const double ms = std::trunc(double(years) * perYear * 1000.0);
    // Written as a negation so that NaN enters this branch too; NaN is the one value unequal to
    // itself and becomes 0.
    if (!(ms > -9.0e18))
        return ms != ms ? 0 : -9000000000000000000LL;
    return ms >= 9.0e18 ? 9000000000000000000LL : int64_t(ms);
}

void simGangLordModule::Process()
{
    EnsureRegistered();
    if (m_Unlinked)
        return;
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return;
    const int64_t duration = YearsToMilliseconds(p->m_AttackTimeLength);
    const int64_t now = GangLordClock();
    // A pass ends one attack: in a network game, where the machines run different numbers of frames between two
    // steps, it runs once a step, so that every machine ends the same attacks at the same step.
    if (wdIsNetworkSession())
    {
        if (now == m_LastSessionPass)
            return;
        m_LastSessionPass = now;
    }
    // The comparison is strict: an attack begun at 1000 with a duration of 5000 is still running
    // at 6000 and ends at the first pass after that. The return leaves other expired attacks to
    // later passes.
    for (Record& record : m_Records)
        if (record.m_State == STATE_ATTACKING && now > record.m_Time + duration)
        {
            if (record.m_Target != nullptr)
                simGetTourismHooks().m_SetOnFire(record.m_Target);
            record.m_State = STATE_IDLE;
            record.m_Target = nullptr;
            // The wait before the next attack counts from the end of this one, not from its start.
            record.m_Time = now;
            return;
        }
}

// Creates at most one gang lord per call, however far the count lies below the allowed number.
void simGangLordModule::TryCreateGangLord()
{
    EnsureRegistered();
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return;
    const int64_t now = GangLordClock();
    // With a delay of 360000 ms, a destruction at 1000000 blocks creation until the clock reaches
    // 1360000.
    if (now < m_LastDestruction + YearsToMilliseconds(p->m_DelayAfterDestruction))
        return;
    const int32_t jobless = simCountJoblessOfCulture(3);
    // The first threshold above the jobless count decides, so the thresholds must ascend. With 10,
    // 20, 30 and 40, a count of 25 allows two gang lords, a count of exactly 30 allows three, and
    // 40 or more allows four.
    const int32_t allowed = jobless < p->m_ThresholdNbUnworkerLowLife0
                                ? 0
                                : (jobless < p->m_ThresholdNbUnworkerLowLife1
                                       ? 1
                                       : (jobless < p->m_ThresholdNbUnworkerLowLife2
                                              ? 2
                                              : (jobless < p->m_ThresholdNbUnworkerLowLife3 ? 3 : 4)));
    if (simGetTourismHooks().m_CountGangLords() < allowed)
        CreateGangLord();
}

// Picks the LowLife housing with a jobless resident that has the lowest sum of two map values, and
// replaces it by the gang lord's building. The replacement comes after the loop, so the housing
// list is not changed while it is being walked.
void simGangLordModule::CreateGangLord()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simTourismHooks& tourism = simGetTourismHooks();
    const cSimParameters* p = cSimParameters::Get();
    const qkVector<entBase*>* housings = hooks.m_GetHousings();
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (p == nullptr || housings == nullptr)
        return;
    entBase* chosen = nullptr;
    // Starting from the threshold makes it an exclusive upper limit: a house whose sum equals it
    // is never chosen. Among equal sums the first house wins.
    float lowest = p->m_ThresholdOnSafetyEducation;
    for (entBase* house : *housings)
    {
        if (hooks.m_GetHouseCulture(house) != 3 || simCountJoblessResidents(house) < 1)
            continue;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (!tourism.m_GetPosition(house, x, y, z))
            continue;
        // Without a map manager each house counts as 0, so the first suitable one is taken if the
        // threshold is above 0.
        const float sum = maps != nullptr ? maps->GetValue(3, x, y) + maps->GetValue(1, x, y) : 0.0f;
        if (sum < lowest)
        {
            lowest = sum;
            chosen = house;
        }
    }
    if (chosen == nullptr)
        return;
    entBase* made = tourism.m_ReplaceEntity(chosen, "GangLord1");
    // A missing prototype makes no entity: no record may refer to one.
    if (made == nullptr)
        return;
    if (tourism.m_CanPlayStreetScene(made))
        tourism.m_PlayStreetScene(made, "streetGangLord", true);
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->ReportGangLord(made);
    Record record;
    record.m_GangLord = made;
    // The new record is idle and dated now, so a full attack interval passes before its first
    // attack.
    record.m_Time = GangLordClock();
    m_Records.push_back(record);
}

// Starts at most one attack per call, and earlier records have precedence.
void simGangLordModule::TryAttack()
{
    EnsureRegistered();
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr || m_Unlinked)
        return;
    const int64_t interval = YearsToMilliseconds(p->m_DelayBeetweenAttack);
    const int64_t now = GangLordClock();
    for (Record& record : m_Records)
    {
        if (record.m_State != STATE_IDLE || !(now > record.m_Time + interval))
            continue;
        entBase* target = FindTarget(record.m_GangLord);
        // The record's time stays as it was, so a gang lord without a target tries again at the
        // next call instead of waiting another interval.
        if (target == nullptr)
            continue;
        simTourismHooks& tourism = simGetTourismHooks();
        record.m_Target = target;
        if (tourism.m_CanPlayStreetScene(target))
            tourism.m_PlayStreetScene(target, "street_GangLord_Fire", false);
        if (simMediaReportRequest* requests = simMediaReportRequest::Get())
            requests->ReportGangLordAttack(target);
        record.m_State = STATE_ATTACKING;
        record.m_Time = now;
        return;
    }
}

entBase* simGangLordModule::FindTarget(entBase* gangLord) const
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr || gangLord == nullptr)
        return nullptr;
    simTourismHooks& tourism = simGetTourismHooks();
    const float limit = p->m_DistanceOfAttack;
    // The spread has to run before the loop, which reads each building's distance from this gang
    // lord; a spread for another gang lord would give other distances.
    tourism.m_SpreadRoadDistance(gangLord, limit);
    qkVector<entBase*> buildings;
    simGetCityHooks().m_ListBuildings(buildings);
    entBase* best = nullptr;
    float bestCost = 0.0f;
    for (entBase* building : buildings)
    {
        // Skipping involved buildings keeps gang lords from attacking each other and keeps two of
        // them from choosing the same target.
        if (building == gangLord || IsInvolved(building) || tourism.m_IsCityHall(building))
            continue;
        float distance = 0.0f;
        // A building at exactly the limit is out of reach, and the negated test also rejects NaN.
        if (!tourism.m_GetRoadLinkDistance(building, distance) || !(distance < limit))
            continue;
        const float cost = tourism.m_GetConstructionCost(building);
        if (cost > bestCost)
        {
            bestCost = cost;
            best = building;
        }
    }
    return best;
}

void simGangLordModule::NoteDestruction()
{
    m_LastDestruction = GangLordClock();
}

bool simGangLordModule::IsInvolved(const entBase* entity) const
{
    // Idle records have a null target, so without this check a null entity would match them.
    if (entity == nullptr)
        return false;
    for (const Record& record : m_Records)
        if (record.m_GangLord == entity || record.m_Target == entity)
            return true;
    return false;
}

// Compares squared distances in the plane and ignores height; the caller passes the radius already
// squared. For a radius of 50 that is 2500: a gang lord at offset (30, 30) gives 1800 and is
// found, one at (30, 40) gives exactly 2500 and is not.
entBase* simGangLordModule::FindNearestGangLord(float x, float y, float squaredRadius) const
{
    entBase* nearest = nullptr;
    float best = squaredRadius;
    for (const Record& record : m_Records)
    {
        float gx = 0.0f, gy = 0.0f, gz = 0.0f;
        if (record.m_GangLord == nullptr || !simGetTourismHooks().m_GetPosition(record.m_GangLord, gx, gy, gz))
            continue;
        const float d = (gx - x) * (gx - x) + (gy - y) * (gy - y);
        if (d < best)
        {
            best = d;
            nearest = record.m_GangLord;
        }
    }
    return nearest;
}

// Keeps the records free of pointers to a removed entity. Losing the gang lord drops its record,
// and with it any attack under way, so the target is not set on fire; losing the target only ends
// the attack.
void simGangLordModule::OnEntityRemoved(const entBase* entity)
{
    if (entity == nullptr)
        return;
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        Record& record = m_Records[i];
        if (record.m_GangLord == entity)
        {
            // The erase invalidates the record reference, so nothing may use it afterwards.
            m_Records.erase(m_Records.begin() + ptrdiff_t(i));
            return;
        }
        if (record.m_Target == entity)
        {
            // The gang lord waits a full interval again, counted from the loss of its target.
            record.m_Time = GangLordClock();
            record.m_State = STATE_IDLE;
            record.m_Target = nullptr;
            return;
        }
    }
}

bool simGangLordModule::Serialize(qkStreamIO& stream)
{
    simProfileScope profile("GangLord_load");
    EnsureRegistered();
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    cLinkTable* links = cLinkTable::Get();
    qkSerializeTag tag(stream, RECORD_VERSION);
    bool ok = true;
    if (tag.GetVersion() == 0)
        m_Records.clear();
    else if (tag.GetVersion() == 1)
    {
        uint32_t count = uint32_t(m_Records.size());
        ok = GangLordField(stream, &count, 4);
        if (ok && reading)
        {
            // Each record takes 28 bytes at least: a count the bytes left cannot hold ends the block.
            if (uint64_t(count) * 28u > stream.GetRemaining())
                ok = false;
            else
            {
                m_Records.clear();
                m_Records.resize(count);
                // From here on the pointer fields may hold identifiers, which must not be
                // dereferenced before the link phase.
                m_Unlinked = true;
            }
        }
        for (size_t i = 0; ok && i < m_Records.size(); ++i)
        {
            Record& record = m_Records[i];
            qkSerializeTag section(stream, 0);
            if (section.GetVersion() == 0)
            {
                void* gangLord = record.m_GangLord;
                void* target = record.m_Target;
                if (links != nullptr)
                    ok = links->SerializeReference(stream, gangLord) && links->SerializeReference(stream, target);
                else
                {
                    // Without a link table no reference can be kept: the identifiers are moved and dropped.
                    uint32_t none[2] = {0, 0};
                    // Moves the same 8 bytes as two references, so the state and time that follow
                    // keep their place in the stream.
                    ok = GangLordField(stream, none, 8);
                    gangLord = target = nullptr;
                }
                ok = ok && GangLordField(stream, &record.m_State, 4) && GangLordField(stream, &record.m_Time, 8);
                if (reading)
                {
                    record.m_GangLord = static_cast<entBase*>(gangLord);
                    record.m_Target = static_cast<entBase*>(target);
                }
            }
            // The check stands first so that it runs even when a field has failed; the other order
            // would skip it.
            ok = section.CheckSectionTag() && ok;
        }
        if (reading && !ok)
        {
            // Half-read records would still hold identifiers, so all are dropped, and no link
            // phase is needed for an empty list.
            m_Records.clear();
            m_Unlinked = false;
        }
    }
    return tag.CheckSectionTag() && ok;
}

// Turns the loaded identifiers into entity pointers, once per load; further calls return at once.
bool simGangLordModule::m_bLinkSituation()
{
    simProfileScope profile("simGangLordModule::m_bLinkSituation");
    if (!m_Unlinked)
        return true;
    m_Unlinked = false;
    const cLinkTable* links = cLinkTable::Get();
    const int64_t now = GangLordClock();
    for (size_t i = 0; i < m_Records.size();)
    {
        Record& record = m_Records[i];
        void* gangLord = record.m_GangLord;
        void* target = record.m_Target;
        // Noted before linking, so that an attack saved without a target is called off as well.
        const bool hadTarget = target != nullptr;
        if (links != nullptr)
        {
            links->LinkReference(gangLord, cLinkKind::Entity);
            links->LinkReference(target, cLinkKind::Entity);
        }
        else
            gangLord = target = nullptr;
        record.m_GangLord = static_cast<entBase*>(gangLord);
        record.m_Target = static_cast<entBase*>(target);
        // A record whose gang lord is gone is dropped; an attack whose target does not resolve is called off, so
        // that its end sets nothing stale on fire.
        if (record.m_GangLord == nullptr)
        {
            m_Records.erase(m_Records.begin() + ptrdiff_t(i));
            // The next record has moved into this index, so i must not advance.
            continue;
        }
        if (record.m_State == STATE_ATTACKING && (record.m_Target == nullptr || !hadTarget))
        {
            record.m_State = STATE_IDLE;
            record.m_Target = nullptr;
            record.m_Time = now;
        }
        ++i;
    }
    return true;
}

// The order of the values and of the records is part of the result, so machines agree only if
// their lists have the same order. A missing entity counts as 0.
void simGangLordModule::AddToHash(simStateHash& hash) const
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    hash.AddValue(m_LastDestruction);
    hash.AddValue(uint32_t(m_Records.size()));
    for (const Record& record : m_Records)
    {
        // Entities by their identifiers, which every machine shares, not by their addresses.
        hash.AddValue(record.m_GangLord != nullptr ? hooks.m_GetEntityId(record.m_GangLord) : 0u);
        hash.AddValue(record.m_Target != nullptr ? hooks.m_GetEntityId(record.m_Target) : 0u);
        hash.AddValue(record.m_State);
        hash.AddValue(record.m_Time);
    }
}

void simGangLordModule::HashPart(const simCity&, simStateHash& hash)
{
    if (const simGangLordModule* module = Get())
        module->AddToHash(hash);
}

// Writes 8 bytes even without an instance, so the record has the same size that LoadStep expects.
bool simGangLordModule::SaveStep(simCity&, qkStreamIO& out)
{
    int64_t time = Get() != nullptr ? Get()->m_LastDestruction : NO_DESTRUCTION;
    return out.Write(&time, 8, 1) == 1;
}

bool simGangLordModule::LoadStep(simCity&, qkStreamIO& in)
{
    // The bytes are read before the instance is looked up, so the stream advances equally without
    // one; a short read leaves the module's time unchanged.
    int64_t time = NO_DESTRUCTION;
    if (in.Read(&time, 8, 1) != 1)
        return false;
    if (simGangLordModule* module = Get())
        module->m_LastDestruction = time;
    return true;
}

// Falls back to the value Reset uses, so a time from an earlier state cannot hold back creation.
void simGangLordModule::StepAbsent(simCity&)
{
    if (simGangLordModule* module = Get())
        module->m_LastDestruction = NO_DESTRUCTION;
}
