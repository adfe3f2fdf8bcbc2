// motMovieTrackData: the stored form of a movie track; the magic and the version are read and not checked.
#include "motMovieTrackData.h"

#include "motTrackList.h"

bool motMovieTrackData::Serialize(qkStreamIO& stream)
{
    uint32_t magic = 0;
    uint32_t version = 0;
    return motTrackData::Serialize(stream) && motSerializeVersion(stream, magic, MAGIC) &&
           motSerializeVersion(stream, version, 100) && m_Text.Serialize(stream) &&
           stream.Serialize32(&m_FrameCount) == 1 && stream.Serialize(&m_Rate, 4, 1) == 1 &&
           stream.Serialize(&m_Flag, 1, 1) == 1;
}
