// qoCurveData: the data of a scrolling curve chart, shared by the tool graphs and the curve widget.
#pragma once

#include "qkVector.h"
#include "qoCurveSeries.h"

#include <cstdint>

// Series of integer samples with a vertical scale that is fixed or follows the data, and a clock that shifts every
// series one sample towards the start once a period, so that the newest value enters at the end. The owner writes
// the newest sample with SetValue and advances the clock. Series indexes out of range are ignored by the setters
// and answer nothing. A copy takes everything but the sample values (each series keeps its count, zeroed).
class qoCurveData
{
public:
    // The most series and samples per series a curve definition may give.
    static constexpr uint32_t s_MaxSeries = 16;
    static constexpr int32_t s_MaxSamples = 4096;

    qoCurveData() = default;
    qoCurveData(const qoCurveData& other) { *this = other; }
    qoCurveData& operator=(const qoCurveData& other);

    // The samples per series (not below 0); with at least one series and n > 0 every series gets n zeros (its values
    // lost).
    void SetSampleCount(int32_t count);
    int32_t GetSampleCount() const { return m_SampleCount; }
    // Appends series, invisible and black, then gives every series the sample
    // count, zeroed.
    void AddSeries(uint32_t count);
    void ClearSeries() { m_Series.clear(); }
    // The newest sample of the series, then its range over all its samples.
    void SetValue(uint32_t series, int32_t value);
    void SetVisible(uint32_t series, bool visible);
    void SetColor(uint32_t series, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    uint32_t GetSeriesCount() const { return static_cast<uint32_t>(m_Series.size()); }
    const qoCurveSeries* GetSeries(uint32_t series) const
    {
        return series < m_Series.size() ? &m_Series[series] : nullptr;
    }
    // The sample, 0 for a series or index out of range.
    int32_t GetSample(uint32_t series, uint32_t index) const;

    // Every series one place towards the start (the newest stays until SetValue writes it again, each range
    // recomputed); the data range becomes the smallest series minimum to the largest maximum (one wide at least);
    // an automatic scale follows it.
    void Shift();
    // While running: the time joins the accumulator; once it reaches the period, one period is taken off it and
    // the series shift (once a call at most). Whether they did.
    bool Advance(float milliseconds);

    void SetRunning(bool running) { m_Running = running; }
    bool IsRunning() const { return m_Running; }
    void SetAutoScale(bool on) { m_AutoScale = on; }
    bool IsAutoScale() const { return m_AutoScale; }
    void SetScale(int32_t minimum, int32_t maximum)
    {
        m_ScaleMinimum = minimum;
        m_ScaleMaximum = maximum;
    }
    void SetScaleMinimum(int32_t minimum) { m_ScaleMinimum = minimum; }
    void SetScaleMaximum(int32_t maximum) { m_ScaleMaximum = maximum; }
    int32_t GetScaleMinimum() const { return m_ScaleMinimum; }
    int32_t GetScaleMaximum() const { return m_ScaleMaximum; }
    int32_t GetDataMinimum() const { return m_DataMinimum; }
    int32_t GetDataMaximum() const { return m_DataMaximum; }
    // The range of the series as Shift measures it; false, leaving both, without any series.
    bool MeasureDataRange(int32_t& minimum, int32_t& maximum) const;
    void SetPeriod(float milliseconds) { m_Period = milliseconds; }
    float GetPeriod() const { return m_Period; }
    float GetAccumulator() const { return m_Accumulator; }

private:
    bool m_Running = true;
    bool m_AutoScale = false;
    int32_t m_ScaleMinimum = 0;
    int32_t m_ScaleMaximum = 0;
    int32_t m_DataMinimum = -1;
    int32_t m_DataMaximum = -1;
    int32_t m_SampleCount = 0;
    float m_Accumulator = 1000.0f;
    float m_Period = 1000.0f;
    qkVector<qoCurveSeries> m_Series;
};
