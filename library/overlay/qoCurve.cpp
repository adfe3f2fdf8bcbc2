// qoCurve: one curve of the curve graph.
#include "qoCurve.h"

#include <limits>

void qoCurve::UpdateRange()
{
    m_Minimum = std::numeric_limits<int32_t>::max();
    m_Maximum = std::numeric_limits<int32_t>::min();
    for (int32_t sample : m_Samples)
    {
        if (sample < m_Minimum)
            m_Minimum = sample;
        if (sample > m_Maximum)
            m_Maximum = sample;
    }
}
