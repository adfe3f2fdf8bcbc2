// qoInterpolationMove: the animation that moves a widget to a point in its parent's coordinates.
#pragma once

#include "qoInterpolation.h"

// A move (kind 7) in the coordinates of the widget's parent (absolute for a widget without parent). A target
// given absolute is turned into parent coordinates when the move is made. The start is the widget's place
// when the move starts; each update moves it linearly and the last puts it exactly on the target.
class qoInterpolationMove : public qoInterpolation
{
public:
    qoInterpolationMove(qoWidget* widget, float duration, int32_t timeBase, float targetX, float targetY,
                        bool relative);

    void Start() override;
    bool Update(float firstElapsed, float secondElapsed) override;
    bool IsFinished() override { return HasDuration() ? m_Elapsed >= m_Duration : m_Reached; }

    float GetTargetX() const { return m_Target[0]; }
    float GetTargetY() const { return m_Target[1]; }
    bool IsRelative() const { return m_Relative; }
    // Set from the constructor: Start takes the start from the widget's place.
    bool m_TakeCurrent = true;

private:
    float m_Start[2] = {0, 0};
    float m_Target[2];
    float m_Current[2] = {0, 0};
    float m_Speed[2] = {0, 0};
    bool m_Relative;
};
