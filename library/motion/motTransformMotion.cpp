// motTransformMotion: sampling and range of a transform channel.
#include "motTransformMotion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

bool motTransformMotion::Sample(float frame)
{
    return m_Position.Evaluate(m_Value.m_Position, frame) && m_Scale.Evaluate(m_Value.m_Scale, frame) &&
           m_Rotation.Evaluate(m_Value.m_Rotation, frame);
}

bool motTransformMotion::Evaluate(float frame)
{
    const size_t keys[3] = {m_Position.GetKeys().size(), m_Rotation.GetKeys().size(), m_Scale.GetKeys().size()};
    // An empty table marks the first call. A changed key count on any curve discards all kept
    // samples, since each was made from all three curves.
    if (m_Sampled.empty() || !std::equal(keys, keys + 3, m_SampledKeys))
    {
        // NaN equals no frame, so a fresh slot cannot match below. The old slots are gone after
        // this, and m_Current is set again on every path that follows.
        m_Sampled.assign(KEPT_FRAMES,
                         Sampled{std::numeric_limits<float>::quiet_NaN(), motTransformValue(), false, qmMatrix()});
        std::copy(keys, keys + 3, m_SampledKeys);
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &frame, sizeof bits);
    // The product wraps at 32 bits and its top six bits give a slot from 0 to 63: frame 0.0 lands
    // in slot 0, frame 1.0 in slot 25. Two frames that share a slot replace each other.
    Sampled& kept = m_Sampled[(bits * 2654435761u) >> 26];
    static_assert(KEPT_FRAMES == 64, "the slot is the top six bits of the frame's hash");
    if (kept.m_Frame == frame)
    {
        m_Value = kept.m_Value;
        m_Current = &kept;
        return true;
    }
    // A failed sampling is not kept: it leaves the value part sampled, as it always did.
    m_Current = nullptr;
    if (!Sample(frame))
        return false;
    kept.m_Frame = frame;
    kept.m_Value = m_Value;
    kept.m_HasMatrix = false;
    m_Current = &kept;
    return true;
}

const qmMatrix& motTransformMotion::GetMatrix() const
{
    if (m_Current == nullptr)
    {
        m_Value.ToMatrix(m_Matrix);
        return m_Matrix;
    }
    // The matrix is built from the slot's value, not from m_Value, and the returned reference
    // holds until another frame takes the slot.
    if (!m_Current->m_HasMatrix)
    {
        m_Current->m_Value.ToMatrix(m_Current->m_Matrix);
        m_Current->m_HasMatrix = true;
    }
    return m_Current->m_Matrix;
}

float motTransformMotion::GetStartFrame() const
{
    return std::min({m_Position.GetStartFrame(), m_Rotation.GetStartFrame(), m_Scale.GetStartFrame()});
}

float motTransformMotion::GetEndFrame() const
{
    return std::max({m_Position.GetEndFrame(), m_Rotation.GetEndFrame(), m_Scale.GetEndFrame()});
}
