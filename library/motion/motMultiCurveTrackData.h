// motMultiCurveTrackData: the track record of a list of float curves (the morph weights of a mesh).
#pragma once

#include "motKeys.h"
#include "motTrackData.h"
#include "qkVector.h"

// Any number of float curves; the record and each curve carry a version word (100) that is not looked at.
class motMultiCurveTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = 4 + motTrackData::SMALLEST_SIZE + 4;
    // One curve on file: its version word and its key count.
    static constexpr uint32_t SMALLEST_CURVE_SIZE = 8;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<qkVector<motFloatKey>> m_Curves;
};
