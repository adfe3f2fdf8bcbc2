// motSequenceTrackData: the track record of sequences, headed by the word "SEQN".
#pragma once

#include "motSequenceData.h"
#include "motTrackData.h"
#include "qkVector.h"

#include <cstdint>

// "SEQN", a version word (101, not looked at), the base section, then the sequence elements.
class motSequenceTrackData : public motTrackData
{
public:
    static constexpr uint32_t MAGIC = 0x4E514553; // "SEQN"
    static constexpr uint32_t SMALLEST_SIZE = 4 + 4 + motTrackData::SMALLEST_SIZE + 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motSequenceData> m_Sequences;
};
