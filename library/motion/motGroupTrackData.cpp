// motGroupTrackData: the stored form of a group track, with the legacy curves of its oldest versions.
#include "motGroupTrackData.h"

#include "motTrackList.h"
#include "qkSerializeTag.h"

namespace {

// A legacy key on file: its version word, eight words and two bytes, which nothing interprets.
constexpr uint32_t s_LegacyKeySize = 4 + 32 + 2;

// Reads one legacy curve (version word, key count, keys) and drops it.
bool SkipLegacyCurve(qkStreamIO& stream)
{
    uint32_t version = 0;
    uint32_t count = 0;
    if (!motSerializeVersion(stream, version, 100) || !motSerializeCount(stream, count, s_LegacyKeySize))
        return false;
    uint8_t key[s_LegacyKeySize];
    for (uint32_t i = 0; i < count; ++i)
    {
        if (stream.Serialize(key, s_LegacyKeySize, 1) != 1)
            return false;
    }
    return true;
}

} // namespace

bool motGroupTrackData::Serialize(qkStreamIO& stream)
{
    if (!motTrackData::Serialize(stream))
        return false;
    qkSerializeTag tag(stream, 102);
    const uint32_t version = tag.GetVersion();
    if (version < 102 && stream.GetMode() == qkSTREAM_MODE_READ)
    {
        for (int i = 0; i < 5; ++i)
        {
            if (!SkipLegacyCurve(stream))
                return false;
        }
    }
    if (version >= 101 && !m_Text.Serialize(stream))
        return false;
    if (version >= 102)
    {
        for (motFloatTrackData& track : m_Tracks)
        {
            if (!track.Serialize(stream))
                return false;
        }
    }
    return true;
}
