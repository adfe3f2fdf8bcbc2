// gmoGraph: the line graphs of the information panels: scale, series, axes and their value labels.
#include "gmoGraph.h"

#include "qgQuadRenderer.h"
#include "qkUniString.h"
#include "qoWidget.h"

#include <cmath>
#include <cstdio>

gmoGraphFrame gmoGraphFrame::Of(float x, float y, float width, float height, float depth)
{
    // The offsets are fixed pixels and do not scale with the widget, while the plot size does.
    // gmoGraphHoverValue works with the same 40, 30, 0.8 and 0.6, so a change here must be made
    // there too, or the hint's value no longer matches the drawn line.
    gmoGraphFrame frame;
    frame.m_Origin = P2f(x + 40.0f, y + 30.0f);
    frame.m_PlotWidth = 0.8f * width;
    frame.m_PlotHeight = 0.6f * height;
    frame.m_Depth = depth;
    return frame;
}

gmoGraphFrame gmoGraphFrame::Of(const qoWidget& widget)
{
    return Of(widget.GetX(), widget.GetY(), widget.GetWidth(), widget.GetHeight(), widget.GetZPriority() - 0.001f);
}

float gmoGraphSample(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

float gmoGraphRoundedMax(const std::vector<float>& samples, float step)
{
    const float s = std::isfinite(step) && step > 0.0f ? step : 1.0f;
    // The plot starts at 0: a series below it takes the scale of a series of zeros.
    float m = 0.0f;
    for (float sample : samples)
        m = std::fmax(m, gmoGraphSample(sample));
    // With step 500 a maximum of 1200 gives d = 1000 and the answer 1500, 1000 stays 1000, and 0
    // gives 500. The result is thus above 0 and can be divided by.
    const float d = s * std::trunc(m / s);
    return m > d || d == 0.0f ? d + s : d;
}

std::vector<float> gmoGraphLastSamples(const std::vector<float>& ring, uint32_t next, uint32_t count)
{
    std::vector<float> out;
    const size_t size = ring.size();
    // Past this test the ring has at least one sample, so the modulo below never divides by 0.
    if (count == 0 || size < count)
        return out;
    out.reserve(count);
    // The size is added before count is taken off because the arithmetic is unsigned and would
    // wrap when next is below count. For size 5, next 2 and count 3, first is 4 and the samples
    // read are 4, 0, 1.
    const size_t first = (size_t(next) % size + size - count) % size;
    for (size_t i = 0; i < count; ++i)
        out.push_back(gmoGraphSample(ring[(first + i) % size]));
    return out;
}

std::vector<P2f> gmoGraphSeriesPoints(const gmoGraphFrame& frame, float width, float maximum,
                                      const std::vector<float>& ring, uint32_t next, uint32_t count)
{
    std::vector<P2f> points;
    const std::vector<float> samples = gmoGraphLastSamples(ring, next, count);
    if (samples.empty())
        return points;
    points.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        float c = maximum > 0.0f ? samples[i] / maximum : 0.0f;
        // Series share the scale of the first one, so a later series can exceed the maximum; it is
        // held at the plot's top edge.
        c = std::isfinite(c) ? std::fmin(1.0f, std::fmax(0.0f, c)) : 0.0f;
        // The division is by count, not count - 1, so the last point stops one interval short of
        // the width: 4 samples over 80 pixels lie at 0, 20, 40 and 60.
        const float x = frame.m_Origin.x + width * float(i) / float(count);
        // Screen y grows downwards, hence 1 - c: the maximum lies at the origin's height and 0 on
        // the horizontal axis.
        const float y = frame.m_Origin.y + (1.0f - c) * frame.m_PlotHeight;
        points.emplace_back(std::floor(x), std::floor(y));
    }
    return points;
}

void gmoGraphDrawSeries(qgQuadRenderer& quads, const gmoGraphFrame& frame, float width, float maximum,
                        const std::vector<float>& ring, uint32_t next, uint32_t count, uint32_t colour)
{
    const std::vector<P2f> points = gmoGraphSeriesPoints(frame, width, maximum, ring, next, count);
    // A line needs two points, so a count of 1 draws nothing, as does a ring that is too short.
    if (points.size() < 2)
        return;
    static const P2f s_Shifts[4] = {P2f(0.0f, 0.0f), P2f(1.0f, 0.0f), P2f(1.0f, 1.0f), P2f(0.0f, 1.0f)};
    std::vector<P2f> shifted(points.size());
    for (const P2f& shift : s_Shifts)
    {
        // Each pass starts again from the unshifted points, so the shifts do not add up.
        for (size_t i = 0; i < points.size(); ++i)
            shifted[i] = points[i] + shift;
        quads.DrawLineStrip(shifted, frame.m_Depth, colour);
    }
}

void gmoGraphDrawAxes(qgQuadRenderer& quads, const gmoGraphFrame& frame, uint32_t colour)
{
    const P2f origin = frame.m_Origin;
    const P2f bottom(origin.x, origin.y + frame.m_PlotHeight);
    quads.DrawLine(origin, bottom, frame.m_Depth, colour);
    quads.DrawLine(bottom, P2f(bottom.x + frame.m_PlotWidth, bottom.y), frame.m_Depth, colour);
}

void gmoGraphWriteLabels(qoWidget* const (&labels)[4], float maximum)
{
    // Converting a non-finite float to an integer is undefined, so such a maximum is written as 0.
    const int32_t top = std::isfinite(maximum) ? int32_t(maximum) : 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        if (labels[i] == nullptr)
            continue;
        char text[16];
        // Multiplying before dividing keeps the quarters close: a top of 10 gives 2, 5, 7, 10,
        // where dividing first would give 2, 4, 6, 8.
        std::snprintf(text, sizeof(text), "%d", top * (i + 1) / 4);
        labels[i]->SetText(qkToWideString(qkString(text)));
    }
}

float gmoGraphTreasuryWidth(float plotWidth, uint32_t count)
{
    // Four samples on a plot of 100 take 80; a count of 0 gives 0.
    return plotWidth * float(count) / float(count + 1);
}

float gmoGraphListWidth(float plotWidth, uint32_t count)
{
    const float months = float(count) / 12.0f;
    // The width grows with the count but stays below the plot's: 12 samples take half of it, 24
    // two thirds, 36 three quarters.
    return plotWidth * months / (1.0f + months);
}

float gmoGraphDrawTreasury(qgQuadRenderer& quads, const gmoGraphFrame& frame, const std::vector<gmoGraphSeries>& series,
                           uint32_t count, float step, uint32_t axisColour, qoWidget* const (*labels)[4])
{
    // Only the samples in the drawn window set the scale, so an older peak still in the ring has
    // no effect. Without series, or with too short a first ring, the maximum is one step.
    const float maximum = gmoGraphRoundedMax(
        series.empty() ? std::vector<float>() : gmoGraphLastSamples(series[0].m_Samples, series[0].m_Next, count),
        step);
    const float width = gmoGraphTreasuryWidth(frame.m_PlotWidth, count);
    for (size_t i = 0; i < series.size() && i < 3; ++i)
        gmoGraphDrawSeries(quads, frame, width, maximum, series[i].m_Samples, series[i].m_Next, count,
                           series[i].m_Colour);
    gmoGraphDrawAxes(quads, frame, axisColour);
    if (labels != nullptr)
        gmoGraphWriteLabels(*labels, maximum);
    return maximum;
}

float gmoGraphDrawSeriesList(qgQuadRenderer& quads, const gmoGraphFrame& frame,
                             const std::vector<gmoGraphSeries>& series, uint32_t count, float step, uint32_t axisColour)
{
    // Stays 0 without series, unlike the treasury form, which then answers one step.
    float maximum = 0.0f;
    if (!series.empty())
    {
        maximum = gmoGraphRoundedMax(gmoGraphLastSamples(series[0].m_Samples, series[0].m_Next, count), step);
        const float width = gmoGraphListWidth(frame.m_PlotWidth, count);
        for (const gmoGraphSeries& one : series)
            gmoGraphDrawSeries(quads, frame, width, maximum, one.m_Samples, one.m_Next, count, one.m_Colour);
    }
    gmoGraphDrawAxes(quads, frame, axisColour);
    return maximum;
}

void gmoGraphDrawEmpty(qgQuadRenderer& quads, const gmoGraphFrame& frame, uint32_t axisColour)
{
    gmoGraphDrawAxes(quads, frame, axisColour);
}
