// entHelicoType: the settings of one helicopter kind: models, times, speed and heights.
#include "entHelicoType.h"

#include <cmath>

// Fills in one helicopter kind's default settings and converts its stay and speed into millisecond
// durations, with 0 for values that give no usable time.
entHelicoType::entHelicoType(int32_t kind) : m_Kind(kind)
{
    m_Mesh = MODEL;
    m_Anim = ANIMATION;
    m_TimeStay = 10.0f;
    m_Speed = 5000.0f;
    m_Range = 20000.0f;
    m_Height = 1000.0f;
    m_Offset = 0.0f;
    for (int32_t culture = 0; culture < CULTURES; ++culture)
    {
        m_TVMesh[culture] = TELEVISION_MODELS[culture];
        m_TVAnim[culture] = TELEVISION_ANIMATIONS[culture];
    }
}

int64_t entHelicoType::GetWaitMilliseconds() const
{
    const double ms = static_cast<double>(m_TimeStay) * 1000.0;
    // The range is tested before the cast, which would be undefined for NaN or a value beyond
    // int64_t.
    return std::isfinite(ms) && ms > 0.0 && ms < 9.0e15 ? static_cast<int64_t>(ms) : 0;
}

int64_t entHelicoType::GetFlightMilliseconds(float length) const
{
    if (!(m_Speed > 0.0f))
        return 0;
    // Truncating before the factor of 1000 makes flights last whole seconds: 12000 units at speed
    // 5000 take 2000 ms, and 4000 units take 0.
    const float seconds = std::trunc(length / m_Speed);
    return std::isfinite(seconds) && seconds > 0.0f && seconds < 9.0e12f ? static_cast<int64_t>(seconds) * 1000 : 0;
}
