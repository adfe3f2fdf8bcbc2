// motTransformMotion: sampling and range of a transform channel.
#include "motTransformMotion.h"

#include <algorithm>

bool motTransformMotion::Evaluate(float frame)
{
    return m_Position.Evaluate(m_Value.m_Position, frame) && m_Scale.Evaluate(m_Value.m_Scale, frame) &&
           m_Rotation.Evaluate(m_Value.m_Rotation, frame);
}

float motTransformMotion::GetStartFrame() const
{
    return std::min({m_Position.GetStartFrame(), m_Rotation.GetStartFrame(), m_Scale.GetStartFrame()});
}

float motTransformMotion::GetEndFrame() const
{
    return std::max({m_Position.GetEndFrame(), m_Rotation.GetEndFrame(), m_Scale.GetEndFrame()});
}
