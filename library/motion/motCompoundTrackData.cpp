// motCompoundTrackData: the stored form of a compound track (version word 101).
#include "motCompoundTrackData.h"

#include "motTrackList.h"

// Runs the base section, a version word and the key lists in their fixed stored order, stopping at
// the first failure.
bool motCompoundTrackData::Serialize(qkStreamIO& stream)
{
    uint32_t version = 0;
    if (!motTrackData::Serialize(stream) || !motSerializeVersion(stream, version, 101))
        return false;
    if (!motSerializeKeys(stream, m_Keys1) || !motSerializeKeys(stream, m_Keys2) ||
        !motSerializeKeys(stream, m_Keys3) || !motSerializeKeys(stream, m_Keys4))
        return false;
    // Below 101 the record ends here, which counts as success.
    return version < 101 || motSerializeKeys(stream, m_Keys5);
}
