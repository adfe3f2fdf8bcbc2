// sysGravityForce: the uniform force (gravity) that a force-field node places and the linked emitters apply.
#pragma once

#include "P3f.h"

#include <cstdint>

class qkStreamIO;

// A constant pull: strength times direction, added to a particle's position every 60-Hz step. The node sets the
// direction from its placement and the strength from its animation; the clock is advanced by the first emitter
// that lists the force and read by the wind's turbulence; the extra word is kept and written back, never used.
class sysGravityForce
{
public:
    static constexpr uint32_t VERSION = 100;

    sysGravityForce() = default;
    virtual ~sysGravityForce() = default;

    // v += strength x direction. The second point (a particle's previous position) is not read.
    virtual void Apply(P3f& v, const P3f& previous) const;
    // Whether Apply adds the same vector wherever the particle is (then the emitter adds the forces' sum once).
    virtual bool IsUniform() const { return true; }
    // The gravity block of a force file: u32 100 (read and not looked at), the extra word, the strength (4 bytes
    // each). True when the three items were transferred.
    virtual bool Serialize(qkStreamIO& stream);

    // Milliseconds; only grows.
    float m_Clock = 0.0f;
    float m_Strength = 1.0f;
    uint32_t m_Extra = 0;
    P3f m_Direction = P3f(0.0f, 0.0f, -1.0f);
};
