// qoCurveSeries: the range and the colour of one series.
#include "qoCurveSeries.h"

void qoCurveSeries::UpdateRange()
{
    m_Minimum = INT32_MAX;
    m_Maximum = INT32_MIN;
    for (int32_t sample : m_Samples)
    {
        if (sample < m_Minimum)
            m_Minimum = sample;
        if (sample > m_Maximum)
            m_Maximum = sample;
    }
}

uint32_t qoCurveSeries::GetColor() const
{
    return static_cast<uint32_t>(m_Color[0]) | (static_cast<uint32_t>(m_Color[1]) << 8) |
           (static_cast<uint32_t>(m_Color[2]) << 16) | (static_cast<uint32_t>(m_Color[3]) << 24);
}
