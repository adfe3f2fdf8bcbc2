// motVectorTrackData: the stored form of a vector track.
#include "motVectorTrackData.h"

#include "motTrackList.h"
#include "qkSerializeTag.h"

bool motVectorTrackData::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 100);
    return motTrackData::Serialize(stream) && motSerializeKeys(stream, m_Keys);
}
