// motCurveTrackData: the untagged track record of one value (the curve lists A, B and C).
#pragma once

#include "motKeys.h"
#include "motTrackData.h"
#include "qkVector.h"

// A curve: the base section followed by its float keys, with no section or version of its own.
class motCurveTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motFloatKey> m_Keys;
};
