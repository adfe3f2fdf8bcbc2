// motGroupTrackData: the track record of a group of five float tracks with a text (shader parameters).
#pragma once

#include "motFloatTrackData.h"
#include "motTrackData.h"

// The base section, then a tagged section of version 102: below 102 five legacy curves, which are read and
// dropped; from 101 the text; from 102 the five float tracks.
class motGroupTrackData : public motTrackData
{
public:
    // The base section, the section header and the smallest content (five empty legacy curves).
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4 + 5 * 8;

    bool Serialize(qkStreamIO& stream) override;

    qkString m_Text;
    motFloatTrackData m_Tracks[5];
};
