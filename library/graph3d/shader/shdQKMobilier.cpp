// shdQKMobilier: the street-furniture shader's effect and its shadow-pass switch.
#include "shdQKMobilier.h"

#include "qkMem.h"
#include "shdQKLoader.h"

// Joins a given batch list to the street-furniture effect, and lets one loader switch decide
// whether shadow passes queue anything.
shdQKMobilier::shdQKMobilier(shdQKInstanceBatchList* batches)
    : shdQKInstancedShader(batches, EFFECT_FILE, "shdQKMobilier::Load")
{
}

shdShader* shdQKMobilier::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKMobilier, nullptr);
}

bool shdQKMobilier::QueuesInPass(uint32_t passKind) const
{
    // Kind 8 alone consults the switch; kind 2, for instance, queues even while it is off.
    return passKind != 8 || GetShdQKLoader().m_StreetFurnitureShadow;
}
