// motGroupMotion: sampling and range of a group channel.
#include "motGroupMotion.h"

#include <algorithm>

// Samples five float sub-channels into one value array and reports the latest end among them.
motGroupMotion::motGroupMotion()
    : motMotion(motKIND_GROUP), m_Channels{motFloatMotion(motKIND_GROUP), motFloatMotion(motKIND_GROUP),
                                           motFloatMotion(motKIND_GROUP), motFloatMotion(motKIND_GROUP),
                                           motFloatMotion(motKIND_GROUP)}
{
}

bool motGroupMotion::Evaluate(float frame)
{
    for (int i = 0; i < 5; ++i)
    {
        if (m_Channels[i].Evaluate(frame))
            m_Values[i] = m_Channels[i].m_Value;
    }
    // True even when no sub-channel has keys, since the values then still hold their starting or
    // last contents.
    return true;
}

float motGroupMotion::GetEndFrame() const
{
    // An empty sub-channel's end is hugely negative, so it never extends the range.
    float end = m_Channels[0].GetEndFrame();
    for (int i = 1; i < 5; ++i)
        end = std::max(end, m_Channels[i].GetEndFrame());
    return end;
}
