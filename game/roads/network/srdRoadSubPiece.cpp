// srdRoadSubPiece: the planned piece's length, height and profile thinning.
#include "srdRoadSubPiece.h"

#include <cmath>

float srdRoadSubPiece::GetLength() const
{
    const float dx = m_End.x - m_Start.x;
    const float dy = m_End.y - m_Start.y;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

// The height at x on the line through (d0, h0) and (d1, h1); a piece without length gives h0.
float Interpolate(float d0, float h0, float d1, float h1, float x)
{
    const float run = d1 - d0;
    if (std::fabs(run) < 1e-6f)
        return h0;
    return h0 + (h1 - h0) * (x - d0) / run;
}

// The slope from (d0, h0) to (d1, h1); samples never share a distance, but a zero run gives a flat slope
// rather than an infinite one.
float Slope(float d0, float h0, float d1, float h1)
{
    const float run = d1 - d0;
    if (std::fabs(run) < 1e-6f)
        return 0.0f;
    return (h1 - h0) / run;
}

} // namespace

float SubPieceHeightAt(const srdRoadSubPiece& piece, float distance)
{
    const float length = piece.GetLength();
    const qkVector<srdProfilePoint>& profile = piece.m_Profile;
    float height = 0.0f;
    if (profile.empty())
        height = Interpolate(0.0f, piece.m_Start.z, length, piece.m_End.z, distance);
    else
    {
        float d0 = 0.0f;
        float h0 = piece.m_Start.z;
        bool found = false;
        for (const srdProfilePoint& sample : profile)
        {
            if (sample.distance >= distance)
            {
                height = Interpolate(d0, h0, sample.distance, sample.height, distance);
                found = true;
                break;
            }
            d0 = sample.distance;
            h0 = sample.height;
        }
        if (!found)
            height = Interpolate(d0, h0, length, piece.m_End.z, distance);
    }
    return height < 0.0f ? piece.m_Start.z : height;
}

void srdThinProfile(qkVector<srdProfilePoint>& profile, float startHeight, float endHeight, float length)
{
    if (profile.empty())
        return;
    const float tolerance = std::tan(0.01f);
    float previous = Slope(0.0f, startHeight, profile[0].distance, profile[0].height);
    // One pass: a point is dropped when the slope from it to the point after it (the next in the sampled
    // profile, whatever was dropped before it) continues the last kept slope; kept points close up in order.
    const size_t count = profile.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const bool last = i + 1 == count;
        const float nextDistance = last ? length : profile[i + 1].distance;
        const float nextHeight = last ? endHeight : profile[i + 1].height;
        const float slope = Slope(profile[i].distance, profile[i].height, nextDistance, nextHeight);
        if (std::fabs(slope - previous) < tolerance)
            continue;
        previous = slope;
        profile[kept++] = profile[i];
    }
    profile.resize(kept);
}
