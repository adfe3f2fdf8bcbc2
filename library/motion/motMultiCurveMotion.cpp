// motMultiCurveMotion: sampling and range of a multi-curve channel.
#include "motMultiCurveMotion.h"

#include <algorithm>
#include <cfloat>

// Samples each curve into its own element's value and merges the curves' ranges into one span,
// from the earliest start to the latest end.
bool motMultiCurveMotion::Evaluate(float frame)
{
    bool produced = false;
    for (Element& element : m_Elements)
    {
        // One producing curve is enough for true, and the loop still goes on to sample the rest.
        if (element.m_Curve.Evaluate(element.m_Value, frame))
            produced = true;
    }
    return produced;
}

float motMultiCurveMotion::GetStartFrame() const
{
    float start = FLT_MAX / motFloatCurve::TICKS_PER_FRAME;
    for (const Element& element : m_Elements)
        start = std::min(start, element.m_Curve.GetStartFrame());
    return start;
}

float motMultiCurveMotion::GetEndFrame() const
{
    float end = -FLT_MAX / motFloatCurve::TICKS_PER_FRAME;
    for (const Element& element : m_Elements)
        end = std::max(end, element.m_Curve.GetEndFrame());
    return end;
}
