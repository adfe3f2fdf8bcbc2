// qoInterpolation: construction of the widget animation base and its default stop.
#include "qoInterpolation.h"

qoInterpolation::qoInterpolation(qoWidget* widget, float duration, int32_t timeBase)
    : m_Widget(widget), m_Duration(duration), m_TimeBase(timeBase)
{
}

qoInterpolation::~qoInterpolation() = default;

void qoInterpolation::Stop() {}
