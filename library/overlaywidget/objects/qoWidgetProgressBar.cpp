// qoWidgetProgressBar: the kind and the clamped current value.
#include "qoWidgetProgressBar.h"

qoWidgetProgressBar::qoWidgetProgressBar()
{
    SetType(Type_Progress);
}

void qoWidgetProgressBar::SetCurrent(float value)
{
    if (!(value >= m_Minimum))
        value = m_Minimum;
    if (value > m_Maximum)
        value = m_Maximum;
    m_Current = value;
}
