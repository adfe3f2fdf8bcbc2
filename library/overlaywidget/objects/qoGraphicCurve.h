// qoGraphicCurve: the curve widget, a scrolling line chart over the curve data.
#pragma once

#include "qoCurveData.h"
#include "qoWidget.h"

// A curve widget (TYPE 9, written back as GRAPHIC): each visible series is drawn as a polyline across the widget
// (its newest sample left out), over a red zero line when the scale holds 0; the manager's frame time advances the
// data, which shifts the series once a period.
class qoGraphicCurve : public qoWidget
{
public:
    qoGraphicCurve();

    qoCurveData& GetData() { return m_Data; }
    const qoCurveData& GetData() const { return m_Data; }
    // The scale drawn: the data's, or, when it is empty and not automatic, the range of the series.
    bool GetDrawnScale(int32_t& minimum, int32_t& maximum) const;

    // The GC_ keys after the common keys; refused values are reported.
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // The base copy, then the template's curve data (sample values left out).
    void CopyFromTemplate(const qoWidget& source) override;
    // The base update, then the frame time advances the data.
    void UpdateHighlightAndFocus(bool highlight, bool focus) override;
    // The base drawing, then the zero line and the series.
    void Draw() override;

private:
    qoCurveData m_Data;
};
