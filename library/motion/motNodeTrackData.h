// motNodeTrackData: the track record of a node's transform: three words and its ranges in the key pools.
#pragma once

#include "motTrackData.h"

#include <cstdint>

// A node (bone) track. Its keys live in the motion file's three shared pools; each range selects count
// consecutive keys from first. A track stored before version 102 has no ranges: they stay 0, an empty track.
class motNodeTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4;

    bool Serialize(qkStreamIO& stream) override;

    uint32_t m_Words[3] = {1, 1, 1};
    uint32_t m_PositionFirst = 0;
    uint32_t m_PositionCount = 0;
    uint32_t m_RotationFirst = 0;
    uint32_t m_RotationCount = 0;
    uint32_t m_ScaleFirst = 0;
    uint32_t m_ScaleCount = 0;
};
