// sgMotionTestData: motions built in code for the tests of posed nodes and actors.
#pragma once

#include "P3f.h"
#include "motActorMotion.h"
#include "motBinderBank.h"
#include "motMotionFileData.h"
#include "qkMem.h"

#include <utility>
#include <vector>

// Builds a motion record track by track, then the motion from it under a path's title, bound through a bank of
// its own. Frames are whole motion frames (30 a second).
class sgMotionTestData
{
public:
    // A transform track of the node: its positions at the frames, no rotation, scale 1.
    sgMotionTestData& Node(const char* name, const std::vector<std::pair<float, P3f>>& positions)
    {
        motNodeTrackData track;
        track.m_Name = name;
        track.m_PositionFirst = static_cast<uint32_t>(m_Data.m_PositionKeys.size());
        track.m_RotationFirst = static_cast<uint32_t>(m_Data.m_RotationKeys.size());
        track.m_ScaleFirst = static_cast<uint32_t>(m_Data.m_ScaleKeys.size());
        for (const auto& [frame, at] : positions)
        {
            motVectorKey position;
            position.m_Time = frame * 160.0f;
            position.m_X = at.x;
            position.m_Y = at.y;
            position.m_Z = at.z;
            m_Data.m_PositionKeys.push_back(position);
            motRotationKey rotation;
            rotation.m_Time = position.m_Time;
            m_Data.m_RotationKeys.push_back(rotation);
            motVectorKey scale;
            scale.m_Time = position.m_Time;
            scale.m_X = scale.m_Y = scale.m_Z = 1.0f;
            m_Data.m_ScaleKeys.push_back(scale);
        }
        track.m_PositionCount = track.m_RotationCount = track.m_ScaleCount = static_cast<uint32_t>(positions.size());
        m_Data.m_NodeTracks.push_back(track);
        return *this;
    }
    // A float track in one of the record's float lists (curve lists A, B, C, F1, F2).
    template <class Track>
    sgMotionTestData& Float(qkVector<Track>& list, const char* name, const std::vector<std::pair<float, float>>& keys)
    {
        Track track;
        track.m_Name = name;
        for (const auto& [frame, value] : keys)
        {
            motFloatKey key;
            key.m_Time = frame * 160.0f;
            key.m_Value = value;
            track.m_Keys.push_back(key);
        }
        list.push_back(track);
        return *this;
    }
    motMotionFileData& Data() { return m_Data; }

    boost::shared_ptr<motActorMotion> Make(const char* path)
    {
        boost::shared_ptr<motActorMotion> motion = qkSHARED_NEW(qkMEM_CAT_DEFAULT, motActorMotion);
        motion->Build(m_Data, path);
        motion->Bind(path, m_Binders);
        motion->BuildNodeLists();
        return motion;
    }

private:
    motMotionFileData m_Data;
    motBinderBank m_Binders;
};
