// motFrameListTrackData: the stored form of a frame list track.
#include "motFrameListTrackData.h"

#include "motTrackList.h"

bool motFrameListTrackData::Serialize(qkStreamIO& stream)
{
    uint32_t version = 0;
    return motTrackData::Serialize(stream) && motSerializeVersion(stream, version, 100) &&
           motSerializeRecords(stream, m_Frames, motNamedFrameData::SMALLEST_SIZE);
}
