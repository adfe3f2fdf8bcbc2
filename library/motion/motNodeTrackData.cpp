// motNodeTrackData: the stored form of a node track (version word 102).
#include "motNodeTrackData.h"

#include "motTrackList.h"

// Moves the base section, then the version word that decides whether the three words and the key
// ranges follow.
bool motNodeTrackData::Serialize(qkStreamIO& stream)
{
    if (!motTrackData::Serialize(stream))
        return false;
    uint32_t version = 0;
    if (!motSerializeVersion(stream, version, 102))
        return false;
    // A version 100 record ends before the words, which then keep their values.
    if (version >= 101 && stream.Serialize(m_Words, 4, 3) != 3)
        return false;
    if (version >= 102)
    {
        uint32_t ranges[6] = {m_PositionFirst, m_PositionCount, m_RotationFirst,
                              m_RotationCount, m_ScaleFirst,    m_ScaleCount};
        // The ranges pass through a local array, so a short read leaves the members unchanged.
        if (stream.Serialize(ranges, 4, 6) != 6)
            return false;
        m_PositionFirst = ranges[0];
        m_PositionCount = ranges[1];
        m_RotationFirst = ranges[2];
        m_RotationCount = ranges[3];
        m_ScaleFirst = ranges[4];
        m_ScaleCount = ranges[5];
    }
    return true;
}
