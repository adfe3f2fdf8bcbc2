// qsSoundListener: the engine's hold on the sound runtime's one 3-D listener.
#pragma once

class pfSoundDriver;
struct qsListener3DParams;

// Holds the digital driver and nothing else: the listener itself belongs to the driver. Positions are in sound
// units; velocities of the state record are per second, the runtime's per millisecond.
class qsSoundListener
{
public:
    explicit qsSoundListener(pfSoundDriver* driver) : m_Driver(driver) {}

    // Moves the listener by its velocity over the frame time.
    void Update(float seconds);
    void GetPosition(float& x, float& y, float& z) const;
    void SetPosition(float x, float y, float z);
    void SetOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ);
    void GetState(qsListener3DParams& state) const;
    void SetState(const qsListener3DParams& state);

private:
    pfSoundDriver* m_Driver;
};
