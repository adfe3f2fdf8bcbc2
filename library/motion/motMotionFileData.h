// motMotionFileData: the whole content of a motion file: the typed track lists, the key pools and the texts.
#pragma once

#include "motCompoundTrackData.h"
#include "motCurveTrackData.h"
#include "motFloatTrackData.h"
#include "motFrameListTrackData.h"
#include "motGroupTrackData.h"
#include "motKeys.h"
#include "motMovieTrackData.h"
#include "motMultiCurveTrackData.h"
#include "motNodeTrackData.h"
#include "motSequenceTrackData.h"
#include "motVectorTrackData.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// One tagged section of version 114. The format grew from version 100 by appending lists; the reader takes
// every version from 100 on and drops the obsolete group list that stands before the curve list C below 114.
// The file order of the lists is not the order of the members (see Serialize).
class motMotionFileData
{
public:
    static constexpr uint32_t VERSION = 114;

    motMotionFileData() = default;
    virtual ~motMotionFileData() = default;
    motMotionFileData(const motMotionFileData&) = default;
    motMotionFileData& operator=(const motMotionFileData&) = default;

    // Reads (mode 1) or writes (mode 2, always the newest version) the record. Reading resizes each list to
    // its stored count. A list that fails (a count larger than the data left, a record cut short) ends the
    // reading there: the lists before it keep what they read, the failing list keeps its records read whole,
    // and the lists after it stay as they were. False when a list failed.
    bool Serialize(qkStreamIO& stream);

    qkVector<motNodeTrackData> m_NodeTracks;
    qkVector<motVectorKey> m_PositionKeys;
    qkVector<motRotationKey> m_RotationKeys;
    qkVector<motVectorKey> m_ScaleKeys;
    qkVector<motCurveTrackData> m_CurvesA;
    qkVector<motCurveTrackData> m_CurvesB;
    qkVector<motCompoundTrackData> m_CompoundTracks;
    qkVector<motMultiCurveTrackData> m_MultiCurveTracks;
    qkVector<motFrameListTrackData> m_FrameListTracks;
    qkVector<motCurveTrackData> m_CurvesC;
    qkVector<motMovieTrackData> m_MovieTracks;
    qkVector<motFloatTrackData> m_F1;
    qkVector<motFloatTrackData> m_F2;
    qkVector<motFloatTrackData> m_F3;
    qkVector<motVectorTrackData> m_V1;
    qkVector<motVectorTrackData> m_V2;
    qkVector<motVectorTrackData> m_V3;
    qkVector<motFloatTrackData> m_F4;
    qkVector<motFloatTrackData> m_F5;
    qkVector<motFloatTrackData> m_F6;
    qkVector<motVectorTrackData> m_V4;
    qkVector<motVectorTrackData> m_V5;
    // F7 to F14.
    qkVector<motFloatTrackData> m_F7To14[8];
    // G1 to G3.
    qkVector<motGroupTrackData> m_Groups[3];
    qkVector<motSequenceTrackData> m_SequenceTracks;
    qkVString m_Strings;
};
