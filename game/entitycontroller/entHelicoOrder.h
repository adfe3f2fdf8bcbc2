// entHelicoOrder: one flight or wait order of a helicopter, with its target and its times.
#pragma once

#include "P3f.h"

#include <cstdint>

class entBase;
class qkStreamIO;

// An order that a helicopter carries out and saves: where it flies, the entity it flies to (saved by its id
// and relinked after loading), where it started and when (game times in milliseconds; 0 and 0 while the order
// has not started).
class entHelicoOrder
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr int32_t INITIAL_TYPE = 5;

    virtual ~entHelicoOrder() = default;

    // After loading: the saved target id names an entity of the id register, which becomes the target when
    // none is set; an id of 0 or -1, or one that names no entity, clears both.
    void RelinkTarget();
    // Same type, start position and destination (exact comparison).
    bool Equals(const entHelicoOrder& other) const;
    // The tagged block of version 1: target id, end time, start time, type, start position, destination.
    bool Serialize(qkStreamIO& stream);

    void SetTarget(entBase* target);
    entBase* GetTarget() const { return m_Target; }
    int32_t GetTargetId() const { return m_TargetId; }

    int32_t m_Type = INITIAL_TYPE;
    P3f m_Destination;
    P3f m_StartPosition;
    int64_t m_StartTime = 0;
    int64_t m_EndTime = 0;

private:
    entBase* m_Target = nullptr;
    int32_t m_TargetId = 0;
};
