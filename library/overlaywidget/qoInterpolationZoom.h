// qoInterpolationZoom: the animation that grows or shrinks a widget to the size of its zoom graphic.
#pragma once

#include "qoInterpolation.h"

// A zoom (kind 4): the widget's size moves linearly to the size of its state-2 graphic (the state-3 one when
// either size of state 2 is 0), the widget keeping its centre. When it ends or is removed, the graphic
// objects of states 0 and 2, and of 1 and 3, are exchanged, so the widget keeps the look it zoomed to.
class qoInterpolationZoom : public qoInterpolation
{
public:
    qoInterpolationZoom(qoWidget* widget, float duration, int32_t timeBase);

    void Start() override;
    void Stop() override;
    bool Update(float firstElapsed, float secondElapsed) override;
    bool IsFinished() override { return HasDuration() ? m_Elapsed >= m_Duration : m_Reached; }

    float GetTargetWidth() const { return m_Target[0]; }
    float GetTargetHeight() const { return m_Target[1]; }

private:
    float m_Current[2] = {0, 0};
    float m_Speed[2] = {0, 0};
    float m_Target[2] = {0, 0};
    float m_InitialPosition[2] = {0, 0};
    float m_InitialSize[2] = {0, 0};
};
