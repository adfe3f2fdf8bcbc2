// qoInterpolationRotation: the steps of a rotation.
#include "qoInterpolationRotation.h"

// Advances an angle linearly and only stores it, leaving the widget untouched. The speed is fixed
// here because both angles are already known. Update reports the end one call after it has set the
// end angle.
qoInterpolationRotation::qoInterpolationRotation(qoWidget* widget, float duration, int32_t timeBase, float centreX,
                                                 float centreY, float startAngle, float endAngle)
    : qoInterpolation(widget, duration, timeBase), m_Centre{centreX, centreY}, m_StartAngle(startAngle),
      m_EndAngle(endAngle), m_Current(startAngle), m_Speed(0.0f)
{
    m_Speed = SpeedOf(endAngle - startAngle);
    SetKind(Kind_Rotation);
}

bool qoInterpolationRotation::Update(float firstElapsed, float secondElapsed)
{
    if (IsFinished())
    {
        m_Elapsed = 0.0f;
        return false;
    }
    const float step = ChooseElapsed(firstElapsed, secondElapsed);
    m_Elapsed += step;
    // From 0 to 3 radians in 2 seconds the speed is 1.5, so a step of 0.5 seconds adds 0.75.
    m_Current = IsBeforeEnd() ? m_Current + m_Speed * step : m_EndAngle;
    m_Reached = !HasDuration();
    return true;
}
