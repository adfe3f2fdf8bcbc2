// motMovieMotion: sampling of a movie channel.
#include "motMovieMotion.h"

#include <cmath>

bool motMovieMotion::Evaluate(float frame)
{
    float value = 0.0f;
    const bool produced = m_Curve.Evaluate(value, frame);
    // A film frame beyond the range of an int is no frame of any film: such a value gives the nearest end.
    const float floored = std::floor(value);
    if (!(floored > -2147483648.0f))
        m_CurrentFrame = INT32_MIN;
    else if (floored >= 2147483648.0f)
        m_CurrentFrame = INT32_MAX;
    else
        m_CurrentFrame = static_cast<int32_t>(floored);
    return produced;
}
