// entManagerStateHash: the entities' part of the city's state hash and their step-state record of events.
#include "entBase.h"
#include "entConstruction.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "proPrototype.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simStateHash.h"
#include "simStepState.h"

#include <utility>
#include <vector>

namespace {

void HashEntities(const simCity&, simStateHash& hash)
{
    if (const entManager* manager = entManager::Get())
        manager->AddToHash(hash);
}

template <class T> bool Put(qkStreamIO& out, const T& value)
{
    return out.Write(&value, sizeof(T), 1) == 1;
}

template <class T> bool Get(qkStreamIO& in, T& value)
{
    return in.Read(&value, sizeof(T), 1) == 1;
}

bool SaveEvents(simCity&, qkStreamIO& out)
{
    const entManager* manager = entManager::Get();
    uint32_t count = 0;
    if (manager != nullptr)
        for (const entBase* entity : manager->GetList(entLIST_ALL))
            count += entity != nullptr && !entity->GetEvents().empty() && entity->GetGuid() != 0 ? 1u : 0u;
    bool ok = Put(out, entManager::EVENTS_RECORD_VERSION) && Put(out, count);
    if (manager == nullptr)
        return ok;
    for (const entBase* entity : manager->GetList(entLIST_ALL))
    {
        if (!ok)
            break;
        if (entity == nullptr || entity->GetEvents().empty() || entity->GetGuid() == 0)
            continue;
        const qkVector<int32_t>& events = entity->GetEvents();
        ok = Put(out, entity->GetGuid()) && Put(out, uint32_t(events.size())) &&
             out.Write(events.data(), 4, uint32_t(events.size())) == uint32_t(events.size());
    }
    return ok;
}

// Applied only whole: a record of another version, cut short or with bytes left over changes nothing; a guid that
// names no entity is skipped.
bool LoadEvents(simCity&, qkStreamIO& in)
{
    uint32_t version = 0;
    uint32_t count = 0;
    if (!Get(in, version) || !Get(in, count) || version != entManager::EVENTS_RECORD_VERSION ||
        uint64_t(count) * 8u > in.GetRemaining())
        return false;
    std::vector<std::pair<uint32_t, qkVector<int32_t>>> records;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t guid = 0;
        uint32_t events = 0;
        if (!Get(in, guid) || !Get(in, events) || uint64_t(events) * 4u > in.GetRemaining())
            return false;
        qkVector<int32_t> list(events);
        if (events != 0 && in.Read(list.data(), 4, events) != events)
            return false;
        records.emplace_back(guid, std::move(list));
    }
    if (in.GetRemaining() != 0)
        return false;
    const entManager* manager = entManager::Get();
    const entIdRegister* ids = manager != nullptr ? manager->GetIdRegister() : nullptr;
    if (ids == nullptr)
        return true;
    for (const auto& [guid, events] : records)
        if (entBase* entity = guid != 0 ? ids->FindEntity(guid) : nullptr)
            entity->SetEvents(events);
    return true;
}

} // namespace

void entManager::AddToHash(simStateHash& hash) const
{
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
        hash.AddValue(site != nullptr ? site->GetKind() : int32_t(-1));
        hash.AddValue(site != nullptr ? site->GetPercent() : 0.0f);
        hash.AddValue(site != nullptr ? site->GetElapsed() : 0.0f);
        hash.AddValue(uint32_t(entity->GetEvents().size()));
        for (const int32_t event : entity->GetEvents())
            hash.AddValue(event);
    }
}

void entManager::EnsureStateHashPart()
{
    simCity* city = simCity::Get();
    if (city != nullptr && !city->GetStateHashParts().IsRegistered(HASH_PART))
        city->RegisterStateHashPart(HASH_PART, HashEntities);
    if (city != nullptr && !city->GetStepState().IsRegistered(EVENTS_STEP_STATE_ID))
        city->RegisterStepRecord(EVENTS_STEP_STATE_ID, SaveEvents, LoadEvents);
}
