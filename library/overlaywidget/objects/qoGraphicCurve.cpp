// qoGraphicCurve: the curve widget's keys, clock and drawing.
#include "qoGraphicCurve.h"

#include "P2f.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qkINI.h"
#include "qkVector.h"
#include "qoDefinitionKeys.h"
#include "qoWidgetManager.h"

#include <algorithm>
#include <cstdio>

// Loads a line chart from ini keys, advances it with the frame time and draws it with the engine's
// quad renderer. The loader sets scale, curves, sample count and period on m_Data;
// UpdateHighlightAndFocus then passes time to that data, and Draw reads it back. GetDrawnScale
// chooses the vertical range, and Draw stops after the base drawing when there is none.
qoGraphicCurve::qoGraphicCurve()
{
    SetType(Type_Curve);
}

bool qoGraphicCurve::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    int32_t value = 0;
    if (qoReadIntKey(ini, section, "GC_MIN_SCALE", INT32_MIN, INT32_MAX, value))
        m_Data.SetScaleMinimum(value);
    if (qoReadIntKey(ini, section, "GC_MAX_SCALE", INT32_MIN, INT32_MAX, value))
        m_Data.SetScaleMaximum(value);
    if (ini.HasKey(section, "GC_AUTO_SCALE"))
        m_Data.SetAutoScale((ini.GetInt(section, "GC_AUTO_SCALE", 0) & 1) != 0);
    // AddSeries adds to the curves already present, so the limit is the room left rather than the
    // maximum.
    const auto room = static_cast<int32_t>(qoCurveData::s_MaxSeries - m_Data.GetSeriesCount());
    if (qoReadIntKey(ini, section, "GC_NB_CURVES", 0, room, value))
        m_Data.AddSeries(static_cast<uint32_t>(value));
    if (qoReadIntKey(ini, section, "GC_SAMPLES_PER_CURVE", 0, qoCurveData::s_MaxSamples, value))
        m_Data.SetSampleCount(value);
    float period = 0.0f;
    if (qoReadFloatKey(ini, section, "GC_UPDATE_TIME", 0.0f, false, period))
        m_Data.SetPeriod(period);
    // Runs after the curves are added, as the loop covers just the series that exist by then. A
    // curve without its visible key is skipped whole, its colour included.
    for (uint32_t series = 0; series < m_Data.GetSeriesCount(); ++series)
    {
        char key[40];
        std::snprintf(key, sizeof(key), "GC_CURVE%u_VISIBLE", series);
        if (!ini.HasKey(section, key))
            continue;
        m_Data.SetVisible(series, (ini.GetInt(section, key, 0) & 1) != 0);
        std::snprintf(key, sizeof(key), "GC_CURVE%u_COLOR", series);
        uint32_t color = 0;
        if (qoReadColorKey(ini, section, key, color))
            m_Data.SetColor(series, static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                            static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 24));
    }
    return true;
}

void qoGraphicCurve::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    // A source of another class leaves the curve data as it was.
    if (const auto* from = dynamic_cast<const qoGraphicCurve*>(&source))
        m_Data = from->m_Data;
}

void qoGraphicCurve::UpdateHighlightAndFocus(bool highlight, bool focus)
{
    qoWidget::UpdateHighlightAndFocus(highlight, focus);
    if (const qoWidgetManager* manager = qoWidgetManager::Get())
        m_Data.Advance(manager->GetFrameTime());
}

bool qoGraphicCurve::GetDrawnScale(int32_t& minimum, int32_t& maximum) const
{
    minimum = m_Data.GetScaleMinimum();
    maximum = m_Data.GetScaleMaximum();
    if (maximum > minimum)
        return true;
    // An empty fixed scale cannot be drawn: the data's own range stands in for it.
    return m_Data.MeasureDataRange(minimum, maximum) && maximum > minimum;
}

void qoGraphicCurve::Draw()
{
    qoWidget::Draw();
    qoWidgetManager* manager = qoWidgetManager::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    int32_t low = 0, high = 0;
    if (manager == nullptr || !manager->HasServices() || engine == nullptr || !GetDrawnScale(low, high))
        return;
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    // Taken in double, as high minus low can exceed the int32_t range.
    const double range = static_cast<double>(high) - static_cast<double>(low);
    const float x = GetX(), y = GetY(), z = GetZPriority() - 0.0002f;
    const double inner = static_cast<double>(GetHeight()) - 1.0;
    // y0 is the distance from the top edge down to value 0. With height 101 and a scale of -50 to
    // 150, inner is 100 and y0 is 75; sample 150 then lands at 0 and sample -50 at 100.
    const double y0 = static_cast<double>(high) * inner / range;
    if (low <= 0 && high >= 0)
        quads.DrawLine(P2f{x, y + static_cast<float>(y0)}, P2f{x + GetWidth() - 1.0f, y + static_cast<float>(y0)}, z,
                       0xFFFF0000u);
    const int32_t samples = m_Data.GetSampleCount();
    // The horizontal step below divides by samples - 2, which must be above zero.
    if (samples <= 2)
        return;
    const auto across = static_cast<int64_t>(GetWidth() - 1.0f);
    const auto at = [&](int32_t k, int32_t sample) {
        // The 64-bit product is divided last: width 201 and 102 samples put point 1 at 2 and point
        // 100 at 200, the right edge.
        const auto px = static_cast<float>(across * k / (samples - 2));
        const auto py = static_cast<float>(y0 - static_cast<double>(sample) * inner / range);
        return P2f{x + px, y + py};
    };
    for (uint32_t index = 0; index < m_Data.GetSeriesCount(); ++index)
    {
        const qoCurveSeries* series = m_Data.GetSeries(index);
        // A series holding fewer samples than the common count is skipped, since the drawing loop
        // indexes by that count.
        if (series == nullptr || series->m_Visible == 0 || series->GetSampleCount() < static_cast<uint32_t>(samples))
            continue;
        // Alpha is forced to 255, so 0x4000FF00 draws as 0xFF00FF00.
        const uint32_t color = series->GetColor() | 0xFF000000u;
        for (int32_t k = 1; k <= samples - 2; ++k)
            quads.DrawLine(at(k - 1, series->m_Samples[static_cast<size_t>(k - 1)]),
                           at(k, series->m_Samples[static_cast<size_t>(k)]), z, color);
    }
}
