// motMultiCurveTrackData: the stored form of a multi-curve track.
#include "motMultiCurveTrackData.h"

#include "motTrackList.h"

// Moves the version word, the base section and then the checked count of curves, each with its own
// version word and keys.
bool motMultiCurveTrackData::Serialize(qkStreamIO& stream)
{
    uint32_t version = 0;
    if (!motSerializeVersion(stream, version, 100) || !motTrackData::Serialize(stream))
        return false;
    uint32_t count = static_cast<uint32_t>(m_Curves.size());
    if (!motSerializeCount(stream, count, SMALLEST_CURVE_SIZE))
        return false;
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
    {
        m_Curves.clear();
        m_Curves.resize(count);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t curveVersion = 0;
        if (!motSerializeVersion(stream, curveVersion, 100) || !motSerializeKeys(stream, m_Curves[i]))
        {
            // Cuts the list back to the curves read whole: a failure at i = 2 of 5 leaves curves 0
            // and 1.
            if (reading)
                m_Curves.resize(i);
            return false;
        }
    }
    return true;
}
