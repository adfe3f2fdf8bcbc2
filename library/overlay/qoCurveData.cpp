// qoCurveData: the series, the shift, the clock and the copy of a curve's data.
#include "qoCurveData.h"

#include <algorithm>

qoCurveData& qoCurveData::operator=(const qoCurveData& other)
{
    if (this == &other)
        return *this;
    m_Running = other.m_Running;
    m_AutoScale = other.m_AutoScale;
    m_ScaleMinimum = other.m_ScaleMinimum;
    m_ScaleMaximum = other.m_ScaleMaximum;
    m_DataMinimum = other.m_DataMinimum;
    m_DataMaximum = other.m_DataMaximum;
    m_SampleCount = other.m_SampleCount;
    m_Accumulator = other.m_Accumulator;
    m_Period = other.m_Period;
    m_Series.clear();
    for (const qoCurveSeries& from : other.m_Series)
    {
        qoCurveSeries series;
        series.m_Samples.assign(from.m_Samples.size(), 0);
        series.m_Visible = from.m_Visible;
        std::copy(std::begin(from.m_Color), std::end(from.m_Color), std::begin(series.m_Color));
        m_Series.push_back(std::move(series));
    }
    return *this;
}

void qoCurveData::SetSampleCount(int32_t count)
{
    m_SampleCount = std::max(count, 0);
    if (m_Series.empty() || m_SampleCount <= 0)
        return;
    for (qoCurveSeries& series : m_Series)
    {
        series.m_Samples.assign(static_cast<size_t>(m_SampleCount), 0);
        series.UpdateRange();
    }
}

void qoCurveData::AddSeries(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        m_Series.push_back(qoCurveSeries{});
    for (qoCurveSeries& series : m_Series)
    {
        series.m_Samples.assign(static_cast<size_t>(m_SampleCount), 0);
        if (m_SampleCount > 0)
            series.UpdateRange();
    }
}

void qoCurveData::SetValue(uint32_t series, int32_t value)
{
    if (series >= m_Series.size() || m_Series[series].m_Samples.empty())
        return;
    qoCurveSeries& target = m_Series[series];
    target.m_Samples[target.m_Samples.size() - 1] = value;
    target.UpdateRange();
}

void qoCurveData::SetVisible(uint32_t series, bool visible)
{
    if (series < m_Series.size())
        m_Series[series].m_Visible = visible ? 1 : 0;
}

void qoCurveData::SetColor(uint32_t series, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (series >= m_Series.size())
        return;
    uint8_t* color = m_Series[series].m_Color;
    color[0] = blue;
    color[1] = green;
    color[2] = red;
    color[3] = alpha;
}

int32_t qoCurveData::GetSample(uint32_t series, uint32_t index) const
{
    if (series >= m_Series.size() || index >= m_Series[series].m_Samples.size())
        return 0;
    return m_Series[series].m_Samples[index];
}

bool qoCurveData::MeasureDataRange(int32_t& minimum, int32_t& maximum) const
{
    if (m_Series.empty())
        return false;
    int32_t low = m_Series[0].m_Minimum, high = m_Series[0].m_Maximum;
    for (const qoCurveSeries& series : m_Series)
    {
        low = std::min(low, series.m_Minimum);
        high = std::max(high, series.m_Maximum);
    }
    if (low >= high && low < INT32_MAX)
        high = low + 1;
    minimum = low;
    maximum = high;
    return true;
}

void qoCurveData::Shift()
{
    for (qoCurveSeries& series : m_Series)
    {
        for (size_t i = 0; i + 1 < series.m_Samples.size(); ++i)
            series.m_Samples[i] = series.m_Samples[i + 1];
        series.UpdateRange();
    }
    if (!MeasureDataRange(m_DataMinimum, m_DataMaximum))
        return;
    if (m_AutoScale)
        SetScale(m_DataMinimum, m_DataMaximum);
}

bool qoCurveData::Advance(float milliseconds)
{
    if (!m_Running)
        return false;
    m_Accumulator += milliseconds;
    if (m_Accumulator < m_Period)
        return false;
    m_Accumulator -= m_Period;
    Shift();
    return true;
}
