// motSequenceData: the stored form of a sequence element (version word 100, not looked at).
#include "motSequenceData.h"

#include "motTrackList.h"

bool motSequenceData::Serialize(qkStreamIO& stream)
{
    uint32_t version = 0;
    if (!motSerializeVersion(stream, version, 100) || !m_Name.Serialize(stream))
        return false;
    return motSerializeRecords(stream, m_Entries, SMALLEST_ENTRY_SIZE);
}
