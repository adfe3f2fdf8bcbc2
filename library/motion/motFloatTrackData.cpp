// motFloatTrackData: the stored form of a float track.
#include "motFloatTrackData.h"

#include "motTrackList.h"
#include "qkSerializeTag.h"

bool motFloatTrackData::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 100);
    return motTrackData::Serialize(stream) && motSerializeKeys(stream, m_Keys);
}
