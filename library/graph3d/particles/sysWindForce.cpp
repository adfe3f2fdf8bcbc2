// sysWindForce: the stored form of the wind.
#include "sysWindForce.h"

#include "qkStreamIO.h"

bool sysWindForce::Serialize(qkStreamIO& stream)
{
    if (!sysGravityForce::Serialize(stream))
        return false;
    uint32_t version = WIND_VERSION;
    return stream.Serialize32(&version) == 1 && stream.Serialize32(&m_Strength) == 1 &&
           stream.Serialize32(&m_Parameter) == 1 && stream.Serialize32(&m_Turbulence) == 1 &&
           stream.Serialize32(&m_Frequency) == 1 && stream.Serialize32(&m_Scale) == 1;
}
