// motVectorTrackData: the track record of three values: a tagged section with the base and its vector keys.
#pragma once

#include "motKeys.h"
#include "motTrackData.h"
#include "qkVector.h"

// A track of three values per key, stored in a tagged section of version 100.
class motVectorTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = 4 + motTrackData::SMALLEST_SIZE + 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motVectorKey> m_Keys;
};
