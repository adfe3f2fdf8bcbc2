// sysGravityForce: the gravity force that a force-field node places and the particle systems it is linked to apply.
#pragma once

#include "P3f.h"

#include <cstdint>

class qkStreamIO;

// A constant pull: strength times direction. The second parameter is kept and written back; applying the force
// does not read it.
class sysGravityForce
{
public:
    static constexpr uint32_t VERSION = 100;

    sysGravityForce() = default;
    virtual ~sysGravityForce() = default;

    // v += strength x direction.
    virtual void Apply(P3f& v) const;
    // The gravity part of a force file: u32 100, the second parameter, the strength (4 bytes each). True when the
    // three items were transferred.
    virtual bool Serialize(qkStreamIO& stream);

    float m_Strength = 1.0f;
    uint32_t m_Parameter = 0;
    P3f m_Direction = P3f(0.0f, 0.0f, -1.0f);
};
