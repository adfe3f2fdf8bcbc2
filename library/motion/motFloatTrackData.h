// motFloatTrackData: the track record of one value: a tagged section with the base and its float keys.
#pragma once

#include "motKeys.h"
#include "motTrackData.h"
#include "qkVector.h"

// A track of one value per key, stored in a tagged section of version 100.
class motFloatTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = 4 + motTrackData::SMALLEST_SIZE + 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motFloatKey> m_Keys;
};
