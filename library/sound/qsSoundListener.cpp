// qsSoundListener: the listener's calls on the runtime.
#include "qsSoundListener.h"

#include "pfSoundDriver.h"
#include "qsListener3DParams.h"

// Forwards the listener's movement, placement and full state to the sound driver, which holds all
// the values, so nothing is cached here and each getter asks the driver again. The driver pointer
// is used without a test: it must be valid at construction and outlive this object, which the
// engine ensures by deleting the listener before it closes the driver.
void qsSoundListener::Update(float seconds)
{
    m_Driver->UpdateListenerPosition(seconds * 1000.0f);
}

void qsSoundListener::GetPosition(float& x, float& y, float& z) const
{
    m_Driver->GetListenerPosition(x, y, z);
}

void qsSoundListener::SetPosition(float x, float y, float z)
{
    m_Driver->SetListenerPosition(x, y, z);
}

void qsSoundListener::SetOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ)
{
    const float face[3] = {faceX, faceY, faceZ};
    const float up[3] = {upX, upY, upZ};
    m_Driver->SetListenerOrientation(face, up);
}

void qsSoundListener::GetState(qsListener3DParams& state) const
{
    m_Driver->GetListenerPosition(state.m_Position[0], state.m_Position[1], state.m_Position[2]);
    m_Driver->GetListenerVelocity(state.m_Velocity[0], state.m_Velocity[1], state.m_Velocity[2]);
    // Per millisecond to per second: a runtime velocity of 0.02 is reported as 20.
    for (float& v : state.m_Velocity)
        v *= 1000.0f;
    m_Driver->GetListenerOrientation(state.m_Face, state.m_Up);
    state.m_DistanceFactor = m_Driver->GetDistanceFactor();
    state.m_RolloffFactor = m_Driver->GetRolloffFactor();
    state.m_DopplerFactor = m_Driver->GetDopplerFactor();
}

void qsSoundListener::SetState(const qsListener3DParams& state)
{
    m_Driver->SetListenerPosition(state.m_Position[0], state.m_Position[1], state.m_Position[2]);
    // The inverse of the scaling in GetState, so a state that is read and written back keeps its
    // velocity, apart from rounding.
    m_Driver->SetListenerVelocity(state.m_Velocity[0] * 0.001f, state.m_Velocity[1] * 0.001f,
                                  state.m_Velocity[2] * 0.001f);
    m_Driver->SetListenerOrientation(state.m_Face, state.m_Up);
    m_Driver->SetDistanceFactor(state.m_DistanceFactor);
    m_Driver->SetRolloffFactor(state.m_RolloffFactor);
    m_Driver->SetDopplerFactor(state.m_DopplerFactor);
}
