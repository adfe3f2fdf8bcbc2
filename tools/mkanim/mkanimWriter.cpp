// mkanimWriter: the motion file's lists in the order and form of each version from 100 to 114.
#include "mkanimWriter.h"

#include "motMotionFileData.h"
#include "motTrackList.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

// Puts a motion record's lists on one stream, with a version test before the lists that came
// later, so the order of the statements is the order in the file. A running flag carries the
// result: after the first failure the remaining lists are skipped, and the caller gets false with
// the stream partly written.
template <class Record> bool WriteList(qkStreamIO& stream, qkVector<Record>& list)
{
    return motSerializeRecords(stream, list, 0);
}

// A node track of the time before the key pools: the base, the version word 101 and the three words.
bool WriteOldNodeTracks(qkStreamIO& stream, qkVector<motNodeTrackData>& list)
{
    uint32_t count = static_cast<uint32_t>(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    for (motNodeTrackData& track : list)
    {
        // The version word belongs to the track, not the list: it follows the base of each track,
        // while the count stands once in front.
        uint32_t version = 101;
        if (!track.motTrackData::Serialize(stream) || stream.Serialize32(&version) != 1 ||
            stream.Serialize(track.m_Words, 4, 3) != 3)
            return false;
    }
    return true;
}

} // namespace

// Version 103, for example, gives the old node tracks, curves A and B, the compound tracks and
// then the obsolete list; the key pools and later lists are left out. Version 107 adds no list to
// those of 106.
bool mkanimWrite(motMotionFileData& data, qkVector<motGroupTrackData>& obsolete, uint32_t version, qkStreamIO& stream)
{
    if (version >= motMotionFileData::VERSION)
        return data.Serialize(stream);
    const uint32_t v = version;
    qkSerializeTag tag(stream, v);
    bool ok = v >= 110 ? WriteList(stream, data.m_NodeTracks) : WriteOldNodeTracks(stream, data.m_NodeTracks);
    if (v >= 110)
        ok = ok && motSerializeKeys(stream, data.m_PositionKeys) && motSerializeKeys(stream, data.m_RotationKeys) &&
             motSerializeKeys(stream, data.m_ScaleKeys);
    if (v >= 101)
        ok = ok && WriteList(stream, data.m_CurvesA);
    if (v >= 102)
        ok = ok && WriteList(stream, data.m_CurvesB);
    if (v >= 103)
        ok = ok && WriteList(stream, data.m_CompoundTracks);
    if (v >= 104)
        ok = ok && WriteList(stream, data.m_SequenceTracks);
    if (v >= 105)
        ok = ok && data.m_Strings.Serialize(stream) && WriteList(stream, data.m_FrameListTracks);
    if (v >= 106)
        ok = ok && WriteList(stream, data.m_MultiCurveTracks);
    // The group list of every version before 114, which 114 replaced.
    ok = ok && WriteList(stream, obsolete);
    if (v >= 108)
        ok = ok && WriteList(stream, data.m_CurvesC);
    if (v >= 109)
        ok = ok && WriteList(stream, data.m_MovieTracks);
    if (v >= 111)
    {
        ok = ok && WriteList(stream, data.m_F3) && WriteList(stream, data.m_V1) && WriteList(stream, data.m_V2) &&
             WriteList(stream, data.m_V3) && WriteList(stream, data.m_F4) && WriteList(stream, data.m_F5) &&
             WriteList(stream, data.m_F6) && WriteList(stream, data.m_V4) && WriteList(stream, data.m_V5);
        for (qkVector<motFloatTrackData>& list : data.m_F7To14)
            ok = ok && WriteList(stream, list);
    }
    if (v >= 112)
        ok = ok && WriteList(stream, data.m_F1) && WriteList(stream, data.m_F2);
    if (v >= 113)
    {
        // At 113 the file carries both forms of the groups: the obsolete list above and these at
        // the end.
        for (qkVector<motGroupTrackData>& list : data.m_Groups)
            ok = ok && WriteList(stream, list);
    }
    return ok;
}
