// motCompoundMotion: sampling and range of a compound channel.
#include "motCompoundMotion.h"

#include <algorithm>

// Samples five curves at one frame and records in a mask which of them had keys. With keys in A
// and D only, the mask is 1 + 8 = 9; the other values stay as they were.
bool motCompoundMotion::Evaluate(float frame)
{
    m_Produced = 0;
    if (m_CurveA.Evaluate(m_ValueA, frame))
        m_Produced |= PRODUCED_A;
    if (m_CurveB.Evaluate(m_ValueB, frame))
        m_Produced |= PRODUCED_B;
    if (m_CurveC.Evaluate(m_ValueC, frame))
        m_Produced |= PRODUCED_C;
    if (m_CurveD.Evaluate(m_ValueD, frame))
        m_Produced |= PRODUCED_D;
    if (m_CurveE.Evaluate(m_ValueE, frame))
        m_Produced |= PRODUCED_E;
    return m_Produced != 0;
}

float motCompoundMotion::GetStartFrame() const
{
    // An empty curve reports a huge start, so it cannot win against one with keys.
    return std::min(
        {m_CurveA.GetStartFrame(), m_CurveB.GetStartFrame(), m_CurveC.GetStartFrame(), m_CurveD.GetStartFrame()});
}

float motCompoundMotion::GetEndFrame() const
{
    return std::max({m_CurveA.GetEndFrame(), m_CurveB.GetEndFrame(), m_CurveC.GetEndFrame(), m_CurveD.GetEndFrame()});
}
