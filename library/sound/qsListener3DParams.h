// qsListener3DParams: the state of the sound runtime's 3-D listener as the engine reads and writes it whole.
#pragma once

// Position and velocity (per second) in sound units, the face and up vectors as the listener placement gives
// them (up is the camera's up negated), and the runtime's three factors.
struct qsListener3DParams
{
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Velocity[3] = {0.0f, 0.0f, 0.0f};
    float m_Face[3] = {0.0f, 0.0f, 1.0f};
    float m_Up[3] = {0.0f, -1.0f, 0.0f};
    float m_DistanceFactor = 1.0f;
    float m_RolloffFactor = 1.0f;
    float m_DopplerFactor = 1.0f;
};
