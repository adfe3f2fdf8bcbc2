// motKeys: the keys of the motion tracks (float, vector, rotation) and the legacy key of old group tracks.
#pragma once

#include <cstdint>

// A key of one value at a time in ticks (160 a frame); stored as its eight bytes.
struct motFloatKey
{
    float m_Time = 0.0f;
    float m_Value = 0.0f;
};

// A key of three values; stored as its sixteen bytes.
struct motVectorKey
{
    float m_Time = 0.0f;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
};

// A key of a rotation quaternion (x, y, z, w); stored as its twenty bytes.
struct motRotationKey
{
    float m_Time = 0.0f;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    float m_W = 1.0f;
};

static_assert(sizeof(motFloatKey) == 8 && sizeof(motVectorKey) == 16 && sizeof(motRotationKey) == 20,
              "motion keys are stored as their bytes");
