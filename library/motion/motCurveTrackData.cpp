// motCurveTrackData: the stored form of a curve track.
#include "motCurveTrackData.h"

#include "motTrackList.h"

bool motCurveTrackData::Serialize(qkStreamIO& stream)
{
    return motTrackData::Serialize(stream) && motSerializeKeys(stream, m_Keys);
}
