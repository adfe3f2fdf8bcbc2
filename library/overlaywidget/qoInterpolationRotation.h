// qoInterpolationRotation: the animation that turns a widget's drawing about a point.
#pragma once

#include "qoInterpolation.h"

// A rotation (kind 9) from the start to the end angle (radians) about the centre; it changes no widget
// property: the widget drawing reads the current angle of the widget's or its nearest parent's rotation.
class qoInterpolationRotation : public qoInterpolation
{
public:
    qoInterpolationRotation(qoWidget* widget, float duration, int32_t timeBase, float centreX, float centreY,
                            float startAngle, float endAngle);

    void Start() override { m_Current = m_StartAngle; }
    bool Update(float firstElapsed, float secondElapsed) override;
    bool IsFinished() override { return HasDuration() ? m_Elapsed >= m_Duration : m_Reached; }

    float GetCentreX() const { return m_Centre[0]; }
    float GetCentreY() const { return m_Centre[1]; }
    float GetCurrentAngle() const { return m_Current; }

private:
    float m_Centre[2];
    float m_StartAngle;
    float m_EndAngle;
    float m_Current;
    float m_Speed;
};
