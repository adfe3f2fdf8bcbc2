// stTreeLight: the trees' light: the vertex constants and the colour the vertex programs give a surface.
#include "stTreeLight.h"

#include <algorithm>

void stTreeLight::VertexConstants(float c71[4], float c72[4], float c73[4]) const
{
    for (int i = 0; i < 3; ++i)
    {
        c71[i] = m_Direction[i];
        c72[i] = 0.5f * m_Ambient[i];
        c73[i] = 0.5f * m_Multiplier * m_Diffuse[i];
    }
    c71[3] = 0.0f;
    c72[3] = 1.0f;
    c73[3] = 1.0f;
}

void stTreeLight::VertexColour(const float material[3], const float normal[3], float out[3]) const
{
    float c71[4], c72[4], c73[4];
    VertexConstants(c71, c72, c73);
    const float d = normal[0] * c71[0] + normal[1] * c71[1] + normal[2] * c71[2];
    // c71.w is 0 and c72.w is 1: the programs' "max r2.xy, r2.xy, c71.ww" and "add r2.y, c72.w, -r2.x".
    const float lit = std::max(d, c71[3]), shaded = std::max(c72[3] - d, c71[3]);
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(lit * c73[i] * material[i] + shaded * c72[i] * material[i], 0.0f, 1.0f);
}

void stTreeLight::Shade(const float material[3], const float normal[3], float out[3]) const
{
    VertexColour(material, normal, out);
    for (int i = 0; i < 3; ++i)
        out[i] = std::min(1.0f, 2.0f * out[i]);
}
