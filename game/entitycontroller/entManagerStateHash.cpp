// entManagerStateHash: the entities' part of the city's state hash and their step-state record.
#include "entBase.h"
#include "entConstruction.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "proPrototype.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simStateHash.h"
#include "simStepState.h"
#include "srdRoadManager.h"

#include <set>
#include <vector>

namespace {

// Feeds the entities into the city's state hash and carries their event lists through a step-state
// record. EnsureStateHashPart registers both with the city, which reaches the hash through this
// free function and the record through a writer and a reader. Hash and writer walk the list of all
// entities in its order and pass over ghosts, so the order of that list is part of the result. The
// reader finds entities by guid instead and does not depend on it.
void HashEntities(const simCity&, simStateHash& hash)
{
    if (const entManager* manager = entManager::Get())
        manager->AddToHash(hash);
}

} // namespace

void entManager::AddToHash(simStateHash& hash) const
{
    // Counted in a pass of its own because the number is hashed ahead of the entities; both loops
    // must skip the same ones.
    uint32_t count = 0;
    for (const entBase* entity : m_Lists[entLIST_ALL])
        if (entity != nullptr && !entity->IsGhost())
            ++count;
    hash.AddValue(count);
    for (const entBase* entity : m_Lists[entLIST_ALL])
    {
        if (entity == nullptr || entity->IsGhost())
            continue;
        hash.AddValue(entity->GetGuid());
        hash.AddValue(entity->GetClassID());
        const proPrototype* prototype = entity->GetPrototype();
        hash.AddValue(prototype != nullptr ? prototype->m_InternalID : int32_t(-1));
        hash.AddValue(entity->GetPlayerID());
        hash.AddValue(entity->GetCurrentState());
        hash.AddValue(entity->GetHitPoints());
        // Five yes/no states packed into one byte: an entity that is opened and in the world, and
        // nothing else, gives 1 + 16 = 17.
        const uint8_t flags =
            uint8_t((entity->IsOpened() ? 1u : 0u) | (entity->IsActive() ? 2u : 0u) | (entity->IsRemoving() ? 4u : 0u) |
                    (entity->IsPendingDestruction() ? 8u : 0u) | (entity->IsInWorld() ? 16u : 0u));
        hash.AddValue(flags);
        hash.AddValue(entity->GetVariant());
        const P3f position = entity->GetPosition();
        hash.AddValue(position.x);
        hash.AddValue(position.y);
        hash.AddValue(position.z);
        hash.AddValue(entity->GetConversionMarker());
        hash.AddValue(entity->GetConversionStart());
        hash.AddValue(entity->GetReconstructionMarker());
        hash.AddValue(entity->GetReconstructionStart());
        hash.AddValue(entity->GetNoWorkerSince());
        const entConstruction* site = entity->GetConstruction();
        // Without a site, -1, 0 and 0 are hashed in its place, so each entity adds the same number
        // of values before its events.
        hash.AddValue(site != nullptr ? site->GetKind() : int32_t(-1));
        hash.AddValue(site != nullptr ? site->GetPercent() : 0.0f);
        hash.AddValue(site != nullptr ? site->GetElapsed() : 0.0f);
        const qkVector<int32_t>& events = entity->GetEvents();
        // The length goes in before the events, which marks where this entity's list ends and the
        // next entity's values begin.
        hash.AddValue(uint32_t(events.size()));
        for (int32_t event : events)
            hash.AddValue(event);
    }
}

bool entManager::WriteEventLists(qkStreamIO& out)
{
    const entManager* manager = Get();
    // Gathered first because the record opens with their number.
    std::vector<const entBase*> with;
    if (manager != nullptr)
        for (const entBase* entity : manager->m_Lists[entLIST_ALL])
            if (entity != nullptr && !entity->IsGhost() && entity->GetGuid() != 0 && !entity->GetEvents().empty())
                with.push_back(entity);
    uint32_t count = uint32_t(with.size());
    bool ok = out.Write(&count, 4, 1) == 1;
    for (const entBase* entity : with)
    {
        uint32_t head[2] = {entity->GetGuid(), uint32_t(entity->GetEvents().size())};
        // A longer list is cut to its first 256 events, as the reader refuses a record with a
        // larger count.
        if (head[1] > MAX_EVENTS_PER_ENTITY)
            head[1] = MAX_EVENTS_PER_ENTITY;
        ok = ok && out.Write(head, 4, 2) == 2;
        for (uint32_t k = 0; k < head[1]; ++k)
        {
            int32_t event = entity->GetEvents()[k];
            ok = ok && out.Write(&event, 4, 1) == 1;
        }
    }
    return ok;
}

// Parses the whole record into a local list before touching an entity, so a malformed record
// returns false with the world unchanged.
bool entManager::ReadEventLists(qkStreamIO& in)
{
    struct List
    {
        uint32_t m_Guid;
        std::vector<int32_t> m_Events;
    };
    // Bytes not yet read; each count is checked against it before memory is reserved for that
    // count.
    uint32_t left = in.GetLength();
    uint32_t count = 0;
    if (left < 4 || in.Read(&count, 4, 1) != 1)
        return false;
    left -= 4;
    // Each entity takes at least its guid and its count.
    if (count > left / 8)
        return false;
    std::vector<List> lists;
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t head[2] = {};
        if (left < 8 || in.Read(head, 4, 2) != 2)
            return false;
        left -= 8;
        // Dividing what is left avoids the overflow that multiplying the count could cause: with
        // 20 bytes left, at most 5 events pass. An empty list is refused too, since the writer
        // leaves out entities without events.
        if (head[1] == 0 || head[1] > MAX_EVENTS_PER_ENTITY || head[1] > left / 4 || !seen.insert(head[0]).second)
            return false;
        List list{head[0], std::vector<int32_t>(head[1])};
        if (in.Read(list.m_Events.data(), 4, head[1]) != head[1])
            return false;
        left -= 4 * head[1];
        lists.push_back(std::move(list));
    }
    // Bytes left over mean that the counts do not describe the record, so it is refused whole.
    if (left != 0)
        return false;
    const entManager* manager = Get();
    const entIdRegister* ids = manager != nullptr ? manager->GetIdRegister() : nullptr;
    for (const List& list : lists)
        if (entBase* entity = ids != nullptr ? ids->FindEntity(list.m_Guid) : nullptr)
        {
            // Clearing first makes the record replace the entity's events rather than add to them.
            entity->ClearEvents();
            for (int32_t event : list.m_Events)
                entity->AddEvent(event);
        }
    return true;
}

void entManager::EnsureStateHashPart()
{
    simCity* city = simCity::Get();
    // Each registration has its own check, so repeated calls register nothing twice and one that
    // is already present does not hold back the other.
    if (city != nullptr && !city->GetStateHashParts().IsRegistered(HASH_PART))
        city->RegisterStateHashPart(HASH_PART, HashEntities);
    if (city != nullptr && !city->GetStepState().IsRegistered(EVENTS_STEP_ID))
        city->RegisterStepRecord(EVENTS_STEP_ID, &SaveEventLists, &LoadEventLists);
    // The job reach along the roads joins the entry with the entities' records.
    srdRoadManager::EnsureJobReachRecord();
}
