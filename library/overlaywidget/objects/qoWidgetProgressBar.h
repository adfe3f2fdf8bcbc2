// qoWidgetProgressBar: the progress bar control, with its range and current value.
#pragma once

#include "qoWidget.h"

// A progress bar (TYPE 3): the current value is kept within [minimum, maximum] when it is set.
class qoWidgetProgressBar : public qoWidget
{
public:
    qoWidgetProgressBar();

    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetCurrent() const { return m_Current; }
    // The range is taken as given: the current value is not clamped again.
    void SetMinimum(float minimum) { m_Minimum = minimum; }
    void SetMaximum(float maximum) { m_Maximum = maximum; }
    // The value clamped to [minimum, maximum] (the maximum wins when the range is inverted; a value that is
    // not a number gives the minimum).
    void SetCurrent(float value);

private:
    float m_Minimum = 0.0f;
    float m_Maximum = 100.0f;
    float m_Current = 0.0f;
};
