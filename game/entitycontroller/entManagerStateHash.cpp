// entManagerStateHash: the entities' part of the city's state hash.
#include "entBase.h"
#include "entConstruction.h"
#include "entManager.h"
#include "proPrototype.h"
#include "simCity.h"
#include "simStateHash.h"

namespace {

void HashEntities(const simCity&, simStateHash& hash)
{
    if (const entManager* manager = entManager::Get())
        manager->AddToHash(hash);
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
    }
}

void entManager::EnsureStateHashPart()
{
    simCity* city = simCity::Get();
    if (city != nullptr && !city->GetStateHashParts().IsRegistered(HASH_PART))
        city->RegisterStateHashPart(HASH_PART, HashEntities);
}
