// qoCurveSet: the data of the curve graph widget.
#include "qoCurveSet.h"

void qoCurveSet::SetSize(uint32_t count, uint32_t samplesPerCurve)
{
    m_Curves.clear();
    m_Curves.resize(count);
    for (qoCurve& curve : m_Curves)
    {
        curve.m_Samples.assign(samplesPerCurve, 0);
        curve.UpdateRange();
    }
}

void qoCurveSet::SetVisible(uint32_t curve, bool visible)
{
    if (curve < m_Curves.size())
        m_Curves[curve].m_Visible = visible ? 1 : 0;
}

void qoCurveSet::SetLastSample(uint32_t curve, int32_t value)
{
    if (curve >= m_Curves.size() || m_Curves[curve].m_Samples.empty())
        return;
    qoCurve& target = m_Curves[curve];
    target.m_Samples[target.m_Samples.size() - 1] = value;
    target.UpdateRange();
}

void qoCurveSet::SetColor(uint32_t curve, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (curve >= m_Curves.size())
        return;
    uint8_t* color = m_Curves[curve].m_Color;
    color[0] = blue;
    color[1] = green;
    color[2] = red;
    color[3] = alpha;
}

int32_t qoCurveSet::GetSample(uint32_t curve, uint32_t index) const
{
    if (curve >= m_Curves.size() || index >= m_Curves[curve].m_Samples.size())
        return 0;
    return m_Curves[curve].m_Samples[index];
}

bool qoCurveSet::IsVisible(uint32_t curve) const
{
    return curve < m_Curves.size() && m_Curves[curve].m_Visible != 0;
}

uint32_t qoCurveSet::GetColor(uint32_t curve) const
{
    if (curve >= m_Curves.size())
        return 0;
    const uint8_t* c = m_Curves[curve].m_Color;
    return static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) | (static_cast<uint32_t>(c[2]) << 16) |
           (static_cast<uint32_t>(c[3]) << 24);
}

bool qoCurveSet::GetRange(int32_t& minimum, int32_t& maximum) const
{
    if (m_Curves.empty())
        return false;
    int32_t low = m_Curves[0].m_Minimum, high = m_Curves[0].m_Maximum;
    for (const qoCurve& curve : m_Curves)
    {
        if (curve.m_Minimum < low)
            low = curve.m_Minimum;
        if (curve.m_Maximum > high)
            high = curve.m_Maximum;
    }
    if (low == high && high < INT32_MAX)
        high = low + 1;
    minimum = low;
    maximum = high;
    return true;
}

bool qoCurveSet::Advance(float elapsed)
{
    if (!m_Enabled)
        return false;
    m_Accumulator += elapsed;
    if (m_Accumulator < m_UpdateTime)
        return false;
    m_Accumulator -= m_UpdateTime;
    for (qoCurve& curve : m_Curves)
    {
        if (curve.m_Samples.size() < 2)
            continue;
        for (size_t i = 0; i + 1 < curve.m_Samples.size(); ++i)
            curve.m_Samples[i] = curve.m_Samples[i + 1];
        curve.UpdateRange();
    }
    return true;
}
