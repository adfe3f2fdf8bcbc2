// sysGravityForce: applying the pull and its stored form.
#include "sysGravityForce.h"

#include "qkStreamIO.h"

void sysGravityForce::Apply(P3f& v, const P3f&) const
{
    v = v + m_Direction * m_Strength;
}

bool sysGravityForce::Serialize(qkStreamIO& stream)
{
    uint32_t version = VERSION;
    return stream.Serialize32(&version) == 1 && stream.Serialize32(&m_Extra) == 1 &&
           stream.Serialize32(&m_Strength) == 1;
}
