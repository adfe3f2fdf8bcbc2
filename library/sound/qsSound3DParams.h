// qsSound3DParams: the 3-D parameters of a sound source of the sound engine.
#pragma once

// Seventeen floats in the engine's order, as the saynetes and the camera's sound emitters build them before they
// place a source. Positions are in the sound engine's units (world units x 0.01); velocities are per second. A
// maximum distance still at its default is the sound database's "unset" (its default for "3D_MAX_DISTANCE" too).
struct qsSound3DParams
{
    static constexpr float DEFAULT_MIN_DISTANCE = 1.0f;
    static constexpr float DEFAULT_MAX_DISTANCE = 1.0e9f;

    qsSound3DParams();

    float m_Position[3];
    float m_Velocity[3];
    float m_InsideConeAngle;
    float m_OutsideConeAngle;
    float m_Face[3];
    float m_Up[3];
    float m_ConeOutsideVolume;
    float m_MinDistance;
    float m_MaxDistance;
};

static_assert(sizeof(qsSound3DParams) == 17 * sizeof(float), "the engine's record holds seventeen floats");
