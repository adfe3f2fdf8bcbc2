// entBridge: a bridge's costs and durations from its pieces, its record and its gameplay actions.
#include "entBridge.h"

#include "entKindBlock.h"
#include "ovwLightmessageModule.h"
#include "proPrototype.h"
#include "qkMem.h"

#include <cstring>

// Derives a bridge's costs and durations from the prototypes of its pieces, and saves the bridge
// data behind the group's record. The four figures are computed afresh at each call, so they
// follow the group's current members. Orders go to entBase except demolition, which is refused
// with an advisor message.
entBase* entBridge::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entBridge);
}

float entBridge::GetConstructionCost() const
{
    // The first piece's price stands for all: four pieces whose first costs 500 give 2000,
    // whatever the others cost.
    const proPrototype* first = GetPartCount() != 0 ? GetPartPrototype(0) : nullptr;
    return first != nullptr ? first->m_ConstructionCost * float(GetPartCount()) : 0.0f;
}

float entBridge::GetConstructionDuration() const
{
    float total = 0.0f;
    for (uint32_t i = 0; i < GetPartCount(); ++i)
        if (const proPrototype* prototype = GetPartPrototype(i))
            total += prototype->m_ConstructionDuration;
    return total;
}

float entBridge::GetDestructionDuration() const
{
    if (GetPartCount() == 0)
        return 0.0f;
    float total = 0.0f;
    for (uint32_t i = 0; i < GetPartCount(); ++i)
        if (const proPrototype* prototype = GetPartPrototype(i))
            total += prototype->m_DestructionDuration;
    // The divisor counts pieces without a prototype too: durations of 30 and 60 plus one such
    // piece give 90 / 3 = 30.
    return total / float(GetPartCount());
}

float entBridge::GetDestructionCost() const
{
    if (GetPartCount() == 0)
        return 0.0f;
    float total = 0.0f;
    for (uint32_t i = 0; i < GetPartCount(); ++i)
        if (const proPrototype* prototype = GetPartPrototype(i))
            total += prototype->m_DestructionCost;
    return total / float(GetPartCount());
}

bool entBridge::Serialize(qkStreamIO& stream)
{
    if (!entGroup::Serialize(stream))
        return false;
    // The block is read into a copy, so a failed read or an absent block leaves the bridge data
    // untouched. When writing, the copy carries the current values out.
    float data[6];
    std::memcpy(data, m_BridgeData, sizeof data);
    bool found = false;
    if (!entSerializeKindBlock(stream, BLOCK_VERSION, BLOCK_VERSION, data, sizeof data, found))
        return false;
    if (found)
        std::memcpy(m_BridgeData, data, sizeof data);
    return true;
}

bool entBridge::IssueOrder(int32_t order)
{
    if (order != entORDER_DEMOLISH)
        return entBase::IssueOrder(order);
    ovwLightmessageModule::ShowAdvisorPopup("CANTDESTROYBRIDGE", "GFX_ADVISOR_POP_UP_SELECTION", 5000, 5000);
    return false;
}

void entBridge::SetBridgeData(const float data[6])
{
    std::memcpy(m_BridgeData, data, sizeof m_BridgeData);
}
