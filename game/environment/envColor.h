// envColor: the environment's colours of four floats and their packed form.
#pragma once

#include "qgColor.h"

// a x (1 - t) + b x t.
inline float envLerp(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

// Red, green, blue and alpha, each 0 to 1, as the presets and day effects keep them.
struct envColor
{
    float m_Channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // Each channel clamped to 0..1, scaled by 255.99 and truncated.
    qgColor Pack() const { return qgColor::FromColorF(m_Channels[0], m_Channels[1], m_Channels[2], m_Channels[3]); }
    // Each byte divided by 255.
    void Unpack(qgColor color)
    {
        m_Channels[0] = float(color.GetRed()) * 0.003921569f;
        m_Channels[1] = float(color.GetGreen()) * 0.003921569f;
        m_Channels[2] = float(color.GetBlue()) * 0.003921569f;
        m_Channels[3] = float(color.GetAlpha()) * 0.003921569f;
    }
    // a x (1 - t) + b x t, channel by channel.
    static envColor Lerp(const envColor& a, const envColor& b, float t)
    {
        envColor out;
        for (int i = 0; i < 4; ++i)
            out.m_Channels[i] = envLerp(a.m_Channels[i], b.m_Channels[i], t);
        return out;
    }
};

// A channel as a byte: 255 at 1 or more, 0 at 0 or less (and for no number), else channel x 255 + 0.5 cut.
inline uint32_t envChannelByte(float channel)
{
    if (channel >= 1.0f)
        return 255u;
    if (!(channel > 0.0f))
        return 0u;
    return uint32_t(channel * 255.0f + 0.5f);
}

// The colour packed as ARGB, the way the device takes fog and ambient colours.
inline uint32_t envPackARGB(const envColor& c)
{
    return envChannelByte(c.m_Channels[3]) << 24 | envChannelByte(c.m_Channels[0]) << 16 |
           envChannelByte(c.m_Channels[1]) << 8 | envChannelByte(c.m_Channels[2]);
}
