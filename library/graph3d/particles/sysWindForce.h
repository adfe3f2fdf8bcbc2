// sysWindForce: the wind force, a gravity force with a turbulence, a frequency, a scale and a place in the world.
#pragma once

#include "sysGravityForce.h"

// The wind pushes along its direction like gravity; its turbulence, frequency and scale shape the gusts that the
// particle simulation adds, around the wind's position.
class sysWindForce : public sysGravityForce
{
public:
    static constexpr uint32_t WIND_VERSION = 101;

    // The gravity part, then u32 101, the strength, the second parameter, the turbulence, the frequency and the
    // scale (4 bytes each). The wind part's strength and parameter replace the gravity part's.
    bool Serialize(qkStreamIO& stream) override;

    float m_Turbulence = 0.02f;
    float m_Frequency = 0.12f;
    float m_Scale = 0.1f;
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
};
