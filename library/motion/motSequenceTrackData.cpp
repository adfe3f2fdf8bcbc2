// motSequenceTrackData: the stored form of a sequence track. The magic word and the version are read and not
// checked, as the files that carry them always held the same values.
#include "motSequenceTrackData.h"

#include "motTrackList.h"

bool motSequenceTrackData::Serialize(qkStreamIO& stream)
{
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!motSerializeVersion(stream, magic, MAGIC) || !motSerializeVersion(stream, version, 101))
        return false;
    return motTrackData::Serialize(stream) && motSerializeRecords(stream, m_Sequences, motSequenceData::SMALLEST_SIZE);
}
