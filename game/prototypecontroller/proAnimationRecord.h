// proAnimationRecord: the motion of one unit action and the sounds its frames trigger.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// One action of an animation set: the motion file to play and its sound events; entry i of the three lists
// is one event (the frame, the sound category, the sound name).
class proAnimationRecord
{
public:
    // At most this many sound events are read from a design file, and so from the cache.
    static constexpr uint32_t MAX_SOUNDS = 30;

    // The record block of the animation set block; false when it cannot be read whole.
    bool Serialize(qkStreamIO& stream);

    qkString m_MotionFile;
    uint8_t m_Enabled = 0;
    qkVector<int32_t> m_SoundFrames;
    qkVector<int32_t> m_SoundCategories;
    qkVString m_SoundNames;
};
