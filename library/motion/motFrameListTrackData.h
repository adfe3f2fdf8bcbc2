// motFrameListTrackData: the track record of a list of named frames.
#pragma once

#include "motNamedFrameData.h"
#include "motTrackData.h"
#include "qkVector.h"

// The base section, a version word (100, not looked at) and the named frames. Nothing plays these frames:
// the record carries them so that a file read and written again keeps them.
class motFrameListTrackData : public motTrackData
{
public:
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4 + 4;

    bool Serialize(qkStreamIO& stream) override;

    qkVector<motNamedFrameData> m_Frames;
};
