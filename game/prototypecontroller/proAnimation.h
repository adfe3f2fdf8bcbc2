// proAnimation: the animation set of a prototype: per unit action, its motion and its frame sounds.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class proAnimationRecord;

// What an animated unit group of the prototype plays for each unit action (idle, attack, reload, open,
// close, walk). The slots are indexed by action id; a slot stays empty when the design names no motion for
// the action or names a file the data does not hold. The prototype owns it; it owns its records.
class proAnimation
{
public:
    proAnimation() = default;
    ~proAnimation();
    proAnimation(const proAnimation&) = delete;
    proAnimation& operator=(const proAnimation&) = delete;

    // Seven empty slots, then every action of the unit action registry from [Animation].
    void LoadAll(qkINI& ini);
    // The action's motion and up to 30 sound events from [Animation], when its file is known.
    void LoadAction(const char* name, qkINI& ini);
    // The animation set block of the cache record; false when it cannot be read whole.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Records.size()); }
    // The record of an action id, or null.
    proAnimationRecord* GetRecord(uint32_t action) const
    {
        return action < m_Records.size() ? m_Records[action] : nullptr;
    }

private:
    void Clear();

    qkVector<proAnimationRecord*> m_Records;
};
