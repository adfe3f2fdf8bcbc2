// entBridge: a bridge, an entity group of bridge pieces, with its costs, durations and record.
#pragma once

#include "entGroup.h"

// A bridge: a group (kind 2) whose members are its pieces. Its costs and durations come from the members'
// prototypes, it cannot be demolished through its gameplay action, and its record adds a tagged block of
// version 1 holding the six floats of bridge data.
class entBridge : public entGroup
{
public:
    static constexpr uint32_t BLOCK_VERSION = 1;

    entBridge() = default;
    ~entBridge() override = default;

    uint32_t GetClassID() const override { return entCLASS_BRIDGE; }
    void GetClassName(qkString& out) const override { out = "entbridge"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_BRIDGE || entGroup::IsKindOf(classId); }
    entBase* CreateInstance() const override;

    // The first member's construction cost times the members; the sum of their construction durations; the
    // averages of their destruction durations and costs; 0 for all four without members.
    float GetConstructionCost() const override;
    float GetConstructionDuration() const override;
    float GetDestructionDuration() const override;
    float GetDestructionCost() const override;
    // The group's record, then the block of version 1 with the bridge data (a block of another version, or a
    // record saved without it, leaves the bridge data as it is).
    bool Serialize(qkStreamIO& stream) override;
    // Action 0 (destroy) issues nothing: the advisor says "CANTDESTROYBRIDGE" and the answer is false; any
    // other action is the entity's.
    bool IssueOrder(int32_t order) override;

    const float* GetBridgeData() const { return m_BridgeData; }
    void SetBridgeData(const float data[6]);

private:
    float m_BridgeData[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
