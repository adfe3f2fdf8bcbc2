// gmoGraph: the line graphs of the information panels: scale, series, axes and their value labels.
#pragma once

#include "P2f.h"

#include <cstdint>
#include <vector>

class qgQuadRenderer;
class qoWidget;

// A series to draw: a ring of samples, the index of its next sample (its oldest when the ring is full) and a
// colour (0xAARRGGBB).
struct gmoGraphSeries
{
    std::vector<float> m_Samples;
    uint32_t m_Next = 0;
    uint32_t m_Colour = 0xFF000000u;
};

// Where a graph draws inside its widget (screen pixels): the origin 40 pixels right of and 30 below the widget's
// corner, a plot 0.8 of its width wide and 0.6 of its height high.
struct gmoGraphFrame
{
    P2f m_Origin;
    float m_PlotWidth = 0.0f;
    float m_PlotHeight = 0.0f;
    float m_Depth = 0.0f;

    static gmoGraphFrame Of(float x, float y, float width, float height, float depth);
    static gmoGraphFrame Of(const qoWidget& widget);
};

// A sample as a graph counts it: not-a-number and the infinities count 0.
float gmoGraphSample(float value);

// The scale maximum of a series: the largest sample rounded up to a whole number of steps (a maximum on a step
// stays), one step for a series of zeros, an empty one or one below 0 (the plot starts at 0). A step that is not
// a finite number above 0 counts 1.
float gmoGraphRoundedMax(const std::vector<float>& samples, float step);

// The ring's last count samples, oldest first: sample i is ring[(next + size - count + i) mod size]. Empty when
// the ring holds fewer than count samples.
std::vector<float> gmoGraphLastSamples(const std::vector<float>& ring, uint32_t next, uint32_t count);

// The polyline of a series of count samples over a plot of width w from 0 to the maximum: point i at
// x = origin.x + w * i / count, y = origin.y + (1 - c) * h with c = v / maximum held to 0..1, both floored.
// Empty when the ring holds fewer than count samples or count is 0.
std::vector<P2f> gmoGraphSeriesPoints(const gmoGraphFrame& frame, float width, float maximum,
                                      const std::vector<float>& ring, uint32_t next, uint32_t count);

// The series drawn two pixels thick (the polyline four times, shifted by (0,0), (1,0), (1,1) and (0,1)).
void gmoGraphDrawSeries(qgQuadRenderer& quads, const gmoGraphFrame& frame, float width, float maximum,
                        const std::vector<float>& ring, uint32_t next, uint32_t count, uint32_t colour);
// The vertical axis from the origin down the plot's height and the horizontal axis along the plot's bottom.
void gmoGraphDrawAxes(qgQuadRenderer& quads, const gmoGraphFrame& frame, uint32_t colour);
// Four value labels, the first the bottom one: the top one "%d" of the maximum, the others of 3/4, 2/4 and 1/4 of
// it (in whole numbers). A null label is skipped.
void gmoGraphWriteLabels(qoWidget* const (&labels)[4], float maximum);

// The treasury form: up to three series on the scale of the first with that step, over 0.8 W * N / (N + 1); the
// axes, and the labels when given. Answers the scale maximum.
float gmoGraphDrawTreasury(qgQuadRenderer& quads, const gmoGraphFrame& frame, const std::vector<gmoGraphSeries>& series,
                           uint32_t count, float step, uint32_t axisColour, qoWidget* const (*labels)[4]);
// The list form: every series on the scale of the first with that step, over 0.8 W * (N/12) / (1 + N/12), then
// the axes. Answers the scale maximum (0 without series).
float gmoGraphDrawSeriesList(qgQuadRenderer& quads, const gmoGraphFrame& frame,
                             const std::vector<gmoGraphSeries>& series, uint32_t count, float step,
                             uint32_t axisColour);
// The empty form: the axes alone.
void gmoGraphDrawEmpty(qgQuadRenderer& quads, const gmoGraphFrame& frame, uint32_t axisColour);

// The horizontal extents of the two forms for N samples and a plot width.
float gmoGraphTreasuryWidth(float plotWidth, uint32_t count);
float gmoGraphListWidth(float plotWidth, uint32_t count);
