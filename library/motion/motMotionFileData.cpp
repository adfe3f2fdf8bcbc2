// motMotionFileData: the stored form of a motion file, version 100 to 114.
#include "motMotionFileData.h"

#include "motTrackList.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// Moves the whole motion file through one ordered run of steps, the same run for reading and for
// writing. The tag at the head yields the version, and each step compares it with the version that
// introduced its list, so an older file simply skips the lists it lacks. All steps share one
// success flag: the first list that fails turns every later step into a no-op. The lists lie back
// to back, so the order of the steps is the file format itself.
bool motMotionFileData::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const uint32_t v = tag.GetVersion();
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    bool ok = true;
    // Each step runs only while every list before it moved whole.
    auto step = [&ok](bool present, auto&& transfer) {
        // Once a list stops short, the position of the next one is unknown, so nothing more may be
        // moved.
        if (ok && present)
            ok = transfer();
    };
    auto floats = [&stream](qkVector<motFloatTrackData>& list) {
        return motSerializeRecords(stream, list, motFloatTrackData::SMALLEST_SIZE);
    };
    auto vectors = [&stream](qkVector<motVectorTrackData>& list) {
        return motSerializeRecords(stream, list, motVectorTrackData::SMALLEST_SIZE);
    };
    auto curves = [&stream](qkVector<motCurveTrackData>& list) {
        return motSerializeRecords(stream, list, motCurveTrackData::SMALLEST_SIZE);
    };

    step(true, [&] { return motSerializeRecords(stream, m_NodeTracks, motNodeTrackData::SMALLEST_SIZE); });
    step(v >= 110, [&] { return motSerializeKeys(stream, m_PositionKeys); });
    step(v >= 110, [&] { return motSerializeKeys(stream, m_RotationKeys); });
    step(v >= 110, [&] { return motSerializeKeys(stream, m_ScaleKeys); });
    step(v >= 101, [&] { return curves(m_CurvesA); });
    step(v >= 102, [&] { return curves(m_CurvesB); });
    step(v >= 103, [&] { return motSerializeRecords(stream, m_CompoundTracks, motCompoundTrackData::SMALLEST_SIZE); });
    step(v >= 104, [&] { return motSerializeRecords(stream, m_SequenceTracks, motSequenceTrackData::SMALLEST_SIZE); });
    step(v >= 105, [&] { return m_Strings.Serialize(stream); });
    // The file puts the frame lists before the multi-curve tracks, the reverse of the member
    // order.
    step(v >= 105,
         [&] { return motSerializeRecords(stream, m_FrameListTracks, motFrameListTrackData::SMALLEST_SIZE); });
    step(v >= 106,
         [&] { return motSerializeRecords(stream, m_MultiCurveTracks, motMultiCurveTrackData::SMALLEST_SIZE); });
    // The group list that version 114 replaced by G1 to G3: read and dropped.
    step(reading && v < 114, [&] {
        // The list must be read even though it is dropped, since the stream has to stand behind it
        // for the next step. A version 105 file, for example, ends with this list, while a version
        // 113 file holds both it and the three groups read last.
        qkVector<motGroupTrackData> obsolete;
        return motSerializeRecords(stream, obsolete, motGroupTrackData::SMALLEST_SIZE);
    });
    step(v >= 108, [&] { return curves(m_CurvesC); });
    step(v >= 109, [&] { return motSerializeRecords(stream, m_MovieTracks, motMovieTrackData::SMALLEST_SIZE); });
    step(v >= 111, [&] { return floats(m_F3); });
    step(v >= 111, [&] { return vectors(m_V1); });
    step(v >= 111, [&] { return vectors(m_V2); });
    step(v >= 111, [&] { return vectors(m_V3); });
    step(v >= 111, [&] { return floats(m_F4); });
    step(v >= 111, [&] { return floats(m_F5); });
    step(v >= 111, [&] { return floats(m_F6); });
    step(v >= 111, [&] { return vectors(m_V4); });
    step(v >= 111, [&] { return vectors(m_V5); });
    for (qkVector<motFloatTrackData>& list : m_F7To14)
        step(v >= 111, [&] { return floats(list); });
    // F1 and F2 came one version after F3, so they follow it on file.
    step(v >= 112, [&] { return floats(m_F1); });
    step(v >= 112, [&] { return floats(m_F2); });
    for (qkVector<motGroupTrackData>& list : m_Groups)
        step(v >= 113, [&] { return motSerializeRecords(stream, list, motGroupTrackData::SMALLEST_SIZE); });
    return ok;
}
