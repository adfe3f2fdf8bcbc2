// simCityInfluences: the influence displays a building about to be placed switches on.
#include "simCity.h"

#include "simMapManagerModule.h"
#include "simTransmitter.h"

#include <cstdint>

void simCity::ShowInfluencesForPrototype(const simTransmitter* emitter)
{
    simMapManagerModule* maps = simMapManagerModule::Get();
    if (emitter == nullptr || maps == nullptr)
        return;
    // The service kinds a selection marks too, in the same order.
    for (uint32_t kind : {1u, 3u, 2u, 0u, 5u, 4u, 6u, 15u, 16u})
        if (emitter->GetEmits(kind))
            maps->MarkServiceKind(int32_t(kind));
}
