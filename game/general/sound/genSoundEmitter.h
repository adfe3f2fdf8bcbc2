// genSoundEmitter: one ambient sound of one entity, scheduled and placed by the game sound module.
#pragma once

#include "P3f.h"
#include "qkString.h"

#include <cstdint>

class entBase;
class qkRandom;

// The emitter's entity is its source: the entity takes its emitters away (through the sound module) before it is
// deleted, so the pointer never outlives it. Positions and ranges squared are world units, the minimum and
// maximum distance sound units.
class genSoundEmitter
{
public:
    // An emitter that is in range, due and allowed to play this frame.
    bool IsEligible() const { return m_InRange != 0 && m_Due != 0 && m_MayPlay != 0; }
    // True when a goes first: a is eligible and has the higher priority, or on equal priority has just entered
    // range while b has not, or is no farther.
    static bool IsBefore(const genSoundEmitter& a, const genSoundEmitter& b);
    // Position from the source, distance squared to the listener, in range (never while under construction),
    // just entered.
    void UpdateRange(const P3f& listener);
    // The next start: now + minimum seconds, plus a whole number of seconds below maximum - minimum drawn from
    // the cosmetic stream.
    void ScheduleNextTime(uint64_t now, qkRandom& random);

    qkString m_Name;
    uint8_t m_Loop = 0;
    int32_t m_Priority = 0;
    const entBase* m_Source = nullptr;
    P3f m_Position;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_RangeSquared = 0.0f;
    float m_DistanceSquared = 0.0f;
    uint8_t m_JustEntered = 0;
    uint8_t m_InRange = 0;
    uint64_t m_NextStart = 0;
    uint8_t m_Due = 0;
    int32_t m_SilenceMin = 0;
    int32_t m_SilenceMax = 0;
    int32_t m_Handle = 0;
    int32_t m_Category = 0;
    uint8_t m_MayPlay = 0;
    uint8_t m_Remove = 0;
};
