// qoInterpolationZoom: the zoom's target, its steps and the exchange of graphics at its end.
#include "qoInterpolationZoom.h"

#include "qoGraphicObject.h"
#include "qoWidget.h"

// Resizes a widget about its centre to the size of its zoom graphic and then exchanges its
// graphics. Position, size, target and speed are measured here, not in Start, so they describe the
// widget as it was when the zoom was made.
qoInterpolationZoom::qoInterpolationZoom(qoWidget* widget, float duration, int32_t timeBase)
    : qoInterpolation(widget, duration, timeBase)
{
    SetKind(Kind_Zoom);
    if (widget == nullptr)
        return;
    m_InitialPosition[0] = widget->GetX();
    m_InitialPosition[1] = widget->GetY();
    m_InitialSize[0] = widget->GetWidth();
    m_InitialSize[1] = widget->GetHeight();
    const qoGraphicObject* zoom = widget->GetTextureState(2);
    // State 3 supplies the target when the state 2 graphic has no width or no height.
    if (zoom != nullptr && (zoom->GetWidth() == 0.0f || zoom->GetHeight() == 0.0f))
        zoom = widget->GetTextureState(3);
    if (zoom != nullptr)
    {
        m_Target[0] = zoom->GetWidth();
        m_Target[1] = zoom->GetHeight();
    }
    for (int i = 0; i < 2; ++i)
        m_Speed[i] = SpeedOf(m_Target[i] - m_InitialSize[i]);
}

void qoInterpolationZoom::Start()
{
    if (m_Widget == nullptr)
        return;
    m_Current[0] = m_Widget->GetWidth();
    m_Current[1] = m_Widget->GetHeight();
}

void qoInterpolationZoom::Stop()
{
    if (m_Widget == nullptr)
        return;
    // The manager's Remove calls Stop too, so a zoom taken out early also exchanges the graphics.
    m_Widget->SwapGraphicObjects(0, 2);
    m_Widget->SwapGraphicObjects(1, 3);
}

bool qoInterpolationZoom::Update(float firstElapsed, float secondElapsed)
{
    if (IsFinished())
    {
        m_Elapsed = 0.0f;
        return false;
    }
    const float step = ChooseElapsed(firstElapsed, secondElapsed);
    m_Elapsed += step;
    for (int i = 0; i < 2; ++i)
        m_Current[i] = IsBeforeEnd() ? m_Current[i] + m_Speed[i] * step : m_Target[i];
    m_Reached = !HasDuration();
    if (m_Widget != nullptr)
    {
        m_Widget->SetSizeAndUpdate(m_Current[0], m_Current[1]);
        // Half of the growth is taken off the initial position: a width of 100 at x 50 growing to
        // 140 moves x to 30, and the centre stays at 100.
        m_Widget->SetPositionAndUpdate(m_InitialPosition[0] - (m_Current[0] - m_InitialSize[0]) / 2.0f,
                                       m_InitialPosition[1] - (m_Current[1] - m_InitialSize[1]) / 2.0f, true);
    }
    return true;
}
