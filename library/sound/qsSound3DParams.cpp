// qsSound3DParams: the defaults of a source's 3-D parameters.
#include "qsSound3DParams.h"

qsSound3DParams::qsSound3DParams()
    : m_Position{0.0f, 0.0f, 0.0f}, m_Velocity{0.0f, 0.0f, 0.0f}, m_InsideConeAngle(360.0f),
      m_OutsideConeAngle(360.0f), m_Face{0.0f, 0.0f, 1.0f}, m_Up{1.0f, 0.0f, 0.0f}, m_ConeOutsideVolume(0.0f),
      m_MinDistance(DEFAULT_MIN_DISTANCE), m_MaxDistance(DEFAULT_MAX_DISTANCE)
{
}
