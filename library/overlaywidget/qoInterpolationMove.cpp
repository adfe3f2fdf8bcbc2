// qoInterpolationMove: the start and the steps of a move.
#include "qoInterpolationMove.h"

#include "qoWidget.h"

// Moves a widget linearly to a target kept relative to its parent. An absolute target is converted
// once, here: with the parent at x 100, a target of 130 becomes 30. Start reads the widget's place
// and derives the speeds, and Update adds speed times step until the duration is used up, then
// sets the target itself.
qoInterpolationMove::qoInterpolationMove(qoWidget* widget, float duration, int32_t timeBase, float targetX,
                                         float targetY, bool relative)
    : qoInterpolation(widget, duration, timeBase), m_Target{targetX, targetY}, m_Relative(relative)
{
    SetKind(Kind_Move);
    if (!relative && widget != nullptr && widget->GetParent() != nullptr)
    {
        m_Target[0] -= widget->GetParent()->GetX();
        m_Target[1] -= widget->GetParent()->GetY();
    }
}

void qoInterpolationMove::Start()
{
    if (m_Widget == nullptr)
        return;
    if (m_TakeCurrent)
    {
        const qoWidget* parent = m_Widget->GetParent();
        m_Start[0] = m_Widget->GetX() - (parent != nullptr ? parent->GetX() : 0.0f);
        m_Start[1] = m_Widget->GetY() - (parent != nullptr ? parent->GetY() : 0.0f);
        for (int i = 0; i < 2; ++i)
            m_Speed[i] = SpeedOf(m_Target[i] - m_Start[i]);
    }
    m_Current[0] = m_Start[0];
    m_Current[1] = m_Start[1];
    m_Widget->SetRelativePosition(m_Current[0], m_Current[1], false);
}

bool qoInterpolationMove::Update(float firstElapsed, float secondElapsed)
{
    // The comparison is strict: with a duration of 1 second and steps of 0.5, the second update
    // reaches the target, the third sets it again and the fourth returns false.
    if (HasDuration() ? m_Elapsed > m_Duration : m_Reached)
        return false;
    const float step = ChooseElapsed(firstElapsed, secondElapsed);
    m_Elapsed += step;
    for (int i = 0; i < 2; ++i)
        m_Current[i] = IsBeforeEnd() ? m_Current[i] + m_Speed[i] * step : m_Target[i];
    m_Reached = !HasDuration();
    if (m_Widget != nullptr)
        m_Widget->SetRelativePosition(m_Current[0], m_Current[1], false);
    return true;
}
