// entConstructionManager: the owner of every construction site, decay record, conversion and reconstruction.
#include "entConstructionManager.h"

#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "entBase.h"
#include "entConstruction.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "linkParticle.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "wdMessageCodes.h"

#include <algorithm>

namespace {

// Runs timed work on entities from one clock: callers add sites, decay records and conversions,
// and ProcessMilliseconds moves them on in a fixed order. Removal is normally deferred: sites are
// put in a queue, skipped while the pass runs and deleted near its end, so the walks never meet a
// freed pointer. Serialize saves the sites, the demolitions and the decay records, and after a
// load Link must turn the saved references back into entities before the next step or Render.
// ForgetEntity is the direct way out for an entity that is about to be deleted.
entConstructionManager* g_entConstructionManager = nullptr;

// The smallest record of a site or a decay record (a header, two tags and the fields of the oldest version),
// against which a saved count is checked before anything is made for it.
constexpr uint32_t s_SmallestRecord = 8;

template <class T> bool Contains(const qkVector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Takes out each element equal to the value and keeps the order of the rest; a value that is not
// in the list changes nothing, so callers need not check first.
template <class T> void Erase(qkVector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The colour class of a gauge: the first from 67 percent on, the second below 34, the third between.
uint32_t GaugeColour(int32_t percent)
{
    if (percent >= 67)
        return 0;
    return percent < 34 ? 1 : 2;
}

} // namespace

// Version 0 records hold only the cycle, the rate and the entity; version 1 puts the half time,
// the elapsed time and the flag before them. A newer version than RECORD_VERSION is refused. After
// reading, m_Entity holds a saved reference, not a usable pointer, until the manager's Link
// resolves it.
bool entDamageRecord::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, RECORD_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = version <= RECORD_VERSION;
    if (ok && version >= 1)
        ok = stream.Serialize(&m_HalfTime, 4, 1) == 1 && stream.Serialize(&m_Elapsed, 4, 1) == 1 &&
             stream.Serialize32(&m_HalfFlag) == 1;
    ok = ok && stream.Serialize(&m_Cycle, 4, 1) == 1 && stream.Serialize(&m_Rate, 4, 1) == 1;
    if (reading)
    {
        // The stream carries the times as float seconds only, so the millisecond counters that
        // drive the decay have to be rebuilt from them here.
        m_CycleMilliseconds = entToMilliseconds(m_Cycle);
        m_ElapsedMilliseconds = entToMilliseconds(m_Elapsed);
    }
    if (ok)
    {
        void* entity = m_Entity;
        if (cLinkTable* table = cLinkTable::Get())
            ok = table->SerializeReference(stream, entity);
        else
        {
            // Without a link table a zero takes the reference's place in the stream, and reading
            // gives a null entity, which Link later drops together with its record. Writing leaves
            // the record's own entity as it was.
            uint32_t zero = 0;
            ok = stream.Serialize32(&zero) == 1;
            entity = reading ? nullptr : entity;
        }
        m_Entity = static_cast<entBase*>(entity);
    }
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}

entConstructionManager::entConstructionManager()
{
    g_entConstructionManager = this;
    m_Scaffolding.SetTiling(SCAFFOLDING_TILE, SCAFFOLDING_STOREY);
}

entConstructionManager::~entConstructionManager()
{
    Clear();
    // Only the published instance withdraws itself; if a later manager has taken over the pointer,
    // that one stays reachable through Get.
    if (g_entConstructionManager == this)
        g_entConstructionManager = nullptr;
}

entConstructionManager* entConstructionManager::Get()
{
    return g_entConstructionManager;
}

void entConstructionManager::LoadResources()
{
    // The gauge texture is looked up in the virtual file table; the texture bank that would load it draws no
    // named texture yet.
    cVirtualTable* files = cVirtualTable::Get();
    m_GaugeTexture = files != nullptr && files->Find(GAUGE_TEXTURE) != nullptr;
    // The prototype names count from 1 and the array from 0, so BUILDING_STATE1 lands in slot 0. A
    // name that is not found is reported and its slot stays null, which callers of
    // GetBuildingStatePrototype must expect.
    for (uint32_t i = 0; i < 4; ++i)
    {
        qkString name;
        name.Sprintf("%s%d", "BUILDING_STATE", static_cast<int32_t>(i + 1));
        m_StatePrototypes[i] = proFindPrototype(name.c_str());
        if (m_StatePrototypes[i] == nullptr)
            qkREPORT(wdMSG_ERROR, "Unable to find prototype <%s>", name.c_str());
    }
}

// Takes ownership of the site, which DeleteSite or Clear later frees. The site must already be
// attached to its owner, because the owner's values are read here and not at the first step.
void entConstructionManager::AddSite(entConstruction* site)
{
    if (site == nullptr)
        return;
    site->TakeOwnerValues();
    m_Sites.push_back(site);
}

void entConstructionManager::AddDemolition(entConstruction* site)
{
    if (site == nullptr)
        return;
    site->TakeOwnerValues();
    if (entBase* owner = site->GetOwner())
    {
        RemoveDamageRecord(owner);
        // The new demolition is not yet in a list, so this walk queues only the owner's
        // constructions and level changes. They are queued rather than deleted because a site may
        // call this while the manager is advancing it.
        for (entConstruction* other : m_Sites)
            if (other->GetOwner() == owner)
                RemoveSite(other);
    }
    m_Demolitions.push_back(site);
}

void entConstructionManager::RemoveSite(entConstruction* site)
{
    // The check for duplicates matters: the end of the pass deletes each queue entry, so a site
    // queued twice would be freed twice.
    if (site != nullptr && !Contains(m_RemovalQueue, site))
        m_RemovalQueue.push_back(site);
}

void entConstructionManager::RemoveEntity(entBase* entity)
{
    RemoveDamageRecord(entity);
    for (entConstruction* site : m_Sites)
        if (site->GetOwner() == entity)
            RemoveSite(site);
    for (entConstruction* site : m_Demolitions)
        if (site->GetOwner() == entity)
            RemoveSite(site);
}

void entConstructionManager::RemoveDamageRecord(entBase* entity)
{
    // The index moves on only when nothing was erased, since an erase shifts the next record into
    // the current slot.
    for (size_t i = 0; i < m_DamageRecords.size();)
        if (m_DamageRecords[i]->m_Entity == entity)
        {
            qkDELETE(m_DamageRecords[i]);
            m_DamageRecords.erase(m_DamageRecords.begin() + static_cast<long>(i));
        }
        else
            ++i;
}

void entConstructionManager::AddDamageRecord(entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return;
    // The erosion ratio is a percentage of the construction duration. With a ratio of 50 and a
    // duration of 40 the period is 20, the half time 10, and 200 damage points give a rate of 10
    // for each full second.
    const float period = prototype->m_ErosionRatio * prototype->m_ConstructionDuration * 0.01f;
    // A period of 0 or less would divide the hit points by nothing: such a building does not decay.
    if (!(period > 0.0f))
        return;
    // Dropping an older record first keeps one record per entity, so a building closed again
    // starts a fresh decay and is not damaged twice a second.
    RemoveDamageRecord(entity);
    entDamageRecord* record = qkNEW(qkMEM_CAT_DEFAULT, entDamageRecord);
    record->m_Entity = entity;
    record->m_HalfTime = period * 0.5f;
    record->m_Rate = prototype->m_DamagePoints / period;
    m_DamageRecords.push_back(record);
}

void entConstructionManager::AddConversion(entBase* entity)
{
    if (entity != nullptr && !Contains(m_Conversions, entity))
        m_Conversions.push_back(entity);
}

void entConstructionManager::RemoveConversion(entBase* entity)
{
    Erase(m_Conversions, entity);
}

void entConstructionManager::AddReconstruction(entBase* entity)
{
    if (entity != nullptr && !Contains(m_Reconstructions, entity))
        m_Reconstructions.push_back(entity);
}

// Works at once instead of through the queue, because the entity's pointer is about to become
// invalid. A site is also taken out of the removal queue before it is deleted, or the next pass
// would delete it again.
void entConstructionManager::ForgetEntity(entBase* entity)
{
    RemoveDamageRecord(entity);
    Erase(m_Conversions, entity);
    Erase(m_Reconstructions, entity);
    for (qkVector<entConstruction*>* list : {&m_Sites, &m_Demolitions})
        for (size_t i = 0; i < list->size();)
        {
            entConstruction* site = (*list)[i];
            if (site->GetOwner() != entity)
            {
                ++i;
                continue;
            }
            list->erase(list->begin() + static_cast<long>(i));
            Erase(m_RemovalQueue, site);
            DeleteSite(site);
        }
}

// Hands the companion to the entity manager and the particle link to the particle system, then
// clears both in the site before freeing it. Callers take the site out of the lists first, since
// nothing here does so.
void entConstructionManager::DeleteSite(entConstruction* site)
{
    if (entBase* companion = site->GetCompanion())
        if (entManager* manager = entManager::Get())
            manager->QueueDestruction(companion);
    if (site->GetParticleLink() != nullptr)
        if (linkParticle* particles = linkParticle::Get())
            particles->PushFinished(site->GetParticleLink());
    site->ReleaseCompanions();
    qkDELETE(site);
}

void entConstructionManager::ProcessStepClock(uint64_t stepMilliseconds)
{
    // The first time seen, or a time that runs backwards, is only adopted. With calls at 1000,
    // 1050 and 200, the first sets the clock, the second advances by 50 and the third sets it to
    // 200 without advancing; subtracting there would wrap the unsigned difference to a huge step.
    if (!m_StepTimeKnown || stepMilliseconds < m_LastStepTime)
    {
        m_LastStepTime = stepMilliseconds;
        m_StepTimeKnown = true;
        return;
    }
    if (stepMilliseconds == m_LastStepTime)
        return;
    const uint64_t advanced = stepMilliseconds - m_LastStepTime;
    m_LastStepTime = stepMilliseconds;
    ProcessMilliseconds(advanced);
}

// Advances directly and leaves the step clock's last time untouched, so time passed in here is not
// deducted from the next ProcessStepClock call.
void entConstructionManager::Process(float seconds)
{
    ProcessMilliseconds(entToMilliseconds(seconds));
}

void entConstructionManager::ProcessMilliseconds(uint64_t milliseconds)
{
    // Sites queued since the last pass leave the lists now but stay in the queue, so they take no
    // further step and are still deleted below.
    for (entConstruction* site : m_RemovalQueue)
    {
        Erase(m_Sites, site);
        Erase(m_Demolitions, site);
    }
    // A site may queue others while it advances (a demolition, a level change); the walks take copies.
    const qkVector<entConstruction*> sites = m_Sites;
    // The queue is asked again for each site, because a site that advanced earlier in this walk
    // may have queued a later one.
    for (entConstruction* site : sites)
        if (!Contains(m_RemovalQueue, site))
            site->AdvanceMilliseconds(milliseconds);
    // This copy is made after the constructions have advanced, so a demolition they add takes its
    // first step in this same pass.
    const qkVector<entConstruction*> demolitions = m_Demolitions;
    for (entConstruction* site : demolitions)
        if (!Contains(m_RemovalQueue, site))
            site->AdvanceMilliseconds(milliseconds);
    // A record loses its rate at every full second of its cycle, at the moment the second is full, however
    // the time is cut into calls.
    for (entDamageRecord* record : m_DamageRecords)
    {
        uint64_t remaining = milliseconds;
        // A cycle at 400 and a step of 1700 first use 600 to fill the second, then 1000 for
        // another, and leave 100 in the cycle: two ApplyDamage calls. One step of 1700 or many
        // small ones therefore give the same damage.
        while (record->m_CycleMilliseconds + remaining >= 1000)
        {
            // A saved cycle of a second or more completes at once.
            const uint64_t part = record->m_CycleMilliseconds >= 1000 ? 0 : 1000 - record->m_CycleMilliseconds;
            remaining -= part;
            record->m_ElapsedMilliseconds += part;
            record->m_CycleMilliseconds = 0;
            // The seconds are derived afresh from the whole count before the damage is applied, so
            // ApplyDamage sees the moment the second filled, and float rounding does not build up
            // over many steps.
            record->m_Elapsed = static_cast<float>(static_cast<double>(record->m_ElapsedMilliseconds) * 0.001);
            record->m_Cycle = 0.0f;
            if (record->m_Entity != nullptr)
                record->m_Entity->ApplyDamage(*record);
        }
        record->m_ElapsedMilliseconds += remaining;
        record->m_CycleMilliseconds += remaining;
        record->m_Elapsed = static_cast<float>(static_cast<double>(record->m_ElapsedMilliseconds) * 0.001);
        record->m_Cycle = static_cast<float>(static_cast<double>(record->m_CycleMilliseconds) * 0.001);
    }
    // Comes after the sites and the decay, so whatever they queued in this pass is released too.
    for (entConstruction* site : m_RemovalQueue)
    {
        Erase(m_Sites, site);
        Erase(m_Demolitions, site);
        DeleteSite(site);
    }
    m_RemovalQueue.clear();
    const uint64_t now = entGetSimulationHooks().m_GetStepTime();
    qkVector<entBase*> finished;
    for (entBase* entity : m_Conversions)
    {
        const float duration = entity->GetConstructionDuration();
        const uint64_t start = entity->GetConversionStart();
        // A start later than the current time counts as no progress; the unsigned subtraction
        // would otherwise wrap and finish the conversion at once.
        const double elapsed = now > start ? static_cast<double>(now - start) : 0.0;
        // A duration of 0 or less gives 100 and finishes in this pass. Below 100 the marker is cut
        // to a whole number, so 99.9 is shown as 99.
        const double marker = duration > 0.0f ? elapsed / static_cast<double>(duration) : 100.0;
        if (marker < 100.0)
            entity->SetConversionMarker(static_cast<int32_t>(marker));
        else
            finished.push_back(entity);
    }
    // Finished entities are gathered first because erasing inside the walk would break its
    // iterators. Each leaves the list before FinishConversion, so a conversion added again from
    // inside that call is kept.
    for (entBase* entity : finished)
    {
        Erase(m_Conversions, entity);
        entity->FinishConversion();
    }
}

void entConstructionManager::Render()
{
    // Emptied before the visibility check, so hidden gauges leave an empty list and not the last
    // frame's. Turning the gauges off also skips the drawing of the sites and their scaffolds.
    m_DrawnGauges.clear();
    if (!m_GaugesVisible)
        return;
    for (entConstruction* site : m_Sites)
        site->Draw(m_Scaffolding);
    for (entConstruction* site : m_Demolitions)
        site->Draw(m_Scaffolding);
    // The scaffolding set is shared by both walks, so it is flushed once, after the last site has
    // drawn into it.
    m_Scaffolding.FlushAll();
    // The gauges are drawn by the general module's gauge drawing (width 50, scale 5.0, step 0.01) when it
    // comes; the frame's gauges are kept for it.
    for (entBase* entity : m_Conversions)
        m_DrawnGauges.push_back({entity, entity->GetConversionMarker(), GaugeColour(entity->GetConversionMarker())});
    for (entBase* entity : m_Reconstructions)
        m_DrawnGauges.push_back(
            {entity, entity->GetReconstructionMarker(), GaugeColour(entity->GetReconstructionMarker())});
}

void entConstructionManager::Link()
{
    for (qkVector<entConstruction*>* list : {&m_Sites, &m_Demolitions})
        for (size_t i = 0; i < list->size();)
        {
            entConstruction* site = (*list)[i];
            if (site->Relink())
            {
                ++i;
                continue;
            }
            qkREPORT(wdMSG_WARNING, "entConstructionManager: a site whose owner no longer exists is dropped");
            list->erase(list->begin() + static_cast<long>(i));
            DeleteSite(site);
        }
    for (size_t i = 0; i < m_DamageRecords.size();)
    {
        entDamageRecord* record = m_DamageRecords[i];
        void* entity = record->m_Entity;
        // LinkReference changes the saved reference in place into the entity. With no table
        // nothing can be resolved, so the pointer is set to null and the record is dropped below.
        if (cLinkTable* table = cLinkTable::Get())
            table->LinkReference(entity, cLinkKind::Entity);
        else
            entity = nullptr;
        record->m_Entity = static_cast<entBase*>(entity);
        if (record->m_Entity != nullptr)
        {
            ++i;
            continue;
        }
        qkREPORT(wdMSG_WARNING, "entConstructionManager: a decay record whose building no longer exists is dropped");
        qkDELETE(record);
        m_DamageRecords.erase(m_DamageRecords.begin() + static_cast<long>(i));
    }
    // The step clock stays as the load left it: the reset before the load forgot it, and the city's step state
    // brings back the saved game's, so that the sites advance after the load as they would have without it.
}

bool entConstructionManager::SerializeSites(qkStreamIO& stream, qkVector<entConstruction*>& list, int32_t kind)
{
    uint32_t count = static_cast<uint32_t>(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        for (entConstruction* site : list)
            if (!site->Serialize(stream))
                return false;
        return true;
    }
    // Bounds the count by the bytes left before allocating: with 80 bytes remaining, at most 10
    // sites are accepted.
    if (count > stream.GetRemaining() / s_SmallestRecord)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entConstructionManager: %u sites run past the block", count);
        stream.SetDataError();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        entConstruction* site = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, kind);
        // The site joins the list before it is read, so if reading fails the list still owns it
        // and Clear can free it.
        list.push_back(site);
        if (!site->Serialize(stream))
            return false;
    }
    return true;
}

// The block's order is fixed: demolitions, sites, decay records, each with its count in front.
// Conversions and reconstructions are not written, and reading empties those lists.
bool entConstructionManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    bool ok = tag.GetVersion() == BLOCK_VERSION;
    if (ok && reading)
    {
        m_Conversions.clear();
        m_Reconstructions.clear();
    }
    if (ok)
    {
        // The demolitions' count comes first; the lists are emptied once it is read.
        uint32_t count = static_cast<uint32_t>(m_Demolitions.size());
        qkVector<entConstruction*>* first = &m_Demolitions;
        if (reading)
        {
            ok = stream.Serialize32(&count) == 1;
            // Clear runs after the demolitions' count but before any record, so all lists start
            // empty. It also forgets the step clock, so a saved clock has to be set after this
            // read.
            Clear();
            if (ok && count > stream.GetRemaining() / s_SmallestRecord)
            {
                qkREPORT(qkERR_CORRUPT_DATA, "entConstructionManager: %u demolitions run past the block", count);
                stream.SetDataError();
                ok = false;
            }
            for (uint32_t i = 0; ok && i < count; ++i)
            {
                entConstruction* site =
                    qkNEW(qkMEM_CAT_DEFAULT, entConstruction, static_cast<int32_t>(entConstruction::KIND_DEMOLITION));
                first->push_back(site);
                ok = site->Serialize(stream);
            }
        }
        else
            ok = SerializeSites(stream, m_Demolitions, entConstruction::KIND_DEMOLITION);
    }
    ok = ok && SerializeSites(stream, m_Sites, entConstruction::KIND_CONSTRUCTION);
    if (ok)
    {
        uint32_t count = static_cast<uint32_t>(m_DamageRecords.size());
        ok = stream.Serialize32(&count) == 1;
        if (ok && reading && count > stream.GetRemaining() / s_SmallestRecord)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entConstructionManager: %u decay records run past the block", count);
            stream.SetDataError();
            ok = false;
        }
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            if (reading)
                m_DamageRecords.push_back(qkNEW(qkMEM_CAT_DEFAULT, entDamageRecord));
            // Reading relies on the list having been emptied by Clear: only then does index i name
            // the record just added.
            ok = m_DamageRecords[i]->Serialize(stream);
        }
    }
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}

void entConstructionManager::Clear()
{
    for (qkVector<entConstruction*>* list : {&m_Sites, &m_Demolitions})
    {
        for (entConstruction* site : *list)
        {
            // Unlike DeleteSite, this only forgets the companion and the particle link and does
            // not pass them to their managers.
            site->ReleaseCompanions();
            qkDELETE(site);
        }
        list->clear();
    }
    // Queued sites are still in the lists between passes and were deleted with them, so the queue
    // is just emptied.
    m_RemovalQueue.clear();
    for (entDamageRecord* record : m_DamageRecords)
        qkDELETE(record);
    m_DamageRecords.clear();
    m_Conversions.clear();
    m_Reconstructions.clear();
    // Makes the next ProcessStepClock adopt its time, so new content does not jump ahead by the
    // time that passed before the clear.
    m_StepTimeKnown = false;
}
