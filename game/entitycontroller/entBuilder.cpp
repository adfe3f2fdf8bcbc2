// entBuilder: the entity builder, which connects unlinked buildings to every new road segment.
#include "entBuilder.h"

#include "entBuilding.h"
#include "entManager.h"

namespace {

entBuilder* g_entBuilder = nullptr;

} // namespace

entBuilder::entBuilder()
{
    g_entBuilder = this;
}

entBuilder::~entBuilder()
{
    if (g_entBuilder == this)
        g_entBuilder = nullptr;
}

entBuilder* entBuilder::Get()
{
    return g_entBuilder;
}

void entBuilder::ConnectToRoad(srdMeshSegment* segment)
{
    entManager* manager = entManager::Get();
    if (manager == nullptr || segment == nullptr)
        return;
    // A copy: a connection does not change the list, but the walk stays safe if it ever did.
    const qkVector<entBase*> buildings = manager->GetList(entLIST_BUILDINGS);
    for (entBase* entity : buildings)
        if (entity->IsKindOf(entCLASS_BUILDING) && entity->GetRoadSegment() == nullptr && !entity->IsRemoving())
            static_cast<entBuilding*>(entity)->ConnectToSegment(segment);
}
