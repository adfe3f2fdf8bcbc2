// sysWindForce: the wind force, a uniform force with a turbulence that varies in space and time.
#pragma once

#include "sysGravityForce.h"

// The wind pushes along its direction like gravity and adds a turbulence: three samples of one shared gradient
// noise field around the wind's origin, moving with the clock. Making a wind fills the noise tables again from
// the cosmetic random stream (fxRandom), never from the simulation's.
class sysWindForce : public sysGravityForce
{
public:
    static constexpr uint32_t WIND_VERSION = 101;

    sysWindForce();

    // v += strength x direction + turbulence x (N(T, y, z), N(x, T, z), N(x, y, T)), with (x, y, z) = v - origin,
    // T = frequency x 0.001 x clock x 160 and N(a, b, c) = noise3(a x scale, b x scale, c x scale). A turbulence
    // of 0 adds only the constant part.
    void Apply(P3f& v, const P3f& previous) const override;
    bool IsUniform() const override { return m_Turbulence == 0.0f; }
    // The gravity block, then u32 101 (read and not looked at), the strength, the extra word, the turbulence,
    // the frequency and the scale (4 bytes each); the second strength and extra word win on reading.
    bool Serialize(qkStreamIO& stream) override;

    float m_Turbulence = 0.02f;
    float m_Frequency = 0.12f;
    float m_Scale = 0.1f;
    P3f m_Origin = P3f(0.0f, 0.0f, 0.0f);
};

// The shared gradient noise at p (512-entry tables, lattice offset 10000), as the wind samples it.
float sysNoise3(const P3f& p);
// Fills the shared noise tables from the cosmetic random stream; every wind's construction calls it.
void sysFillNoiseTables();
