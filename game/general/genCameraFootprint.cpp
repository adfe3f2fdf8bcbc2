// genCameraFootprint: the dark band that fades around the ground a new camera view covers.
#include "genCameraFootprint.h"

#include "genCameraWorldHooks.h"

#include <cmath>

namespace {

// Even points are inner and odd ones outer. The strip goes round the four corners and repeats 0
// and 1 to close the ring: 10 indices make 8 triangles.
const uint16_t s_Indices[10] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1};

P3f FootprintCross(const P3f& a, const P3f& b)
{
    return P3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

P3f FootprintUnit(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : v;
}

// The alpha sits in the top byte and the colour bytes stay 0, so 128 gives 0x80000000. Clamping
// keeps the conversion in range.
uint32_t Black(float alpha)
{
    const float a = alpha < 0.0f ? 0.0f : (alpha > 255.0f ? 255.0f : alpha);
    return uint32_t(a) << 24;
}

} // namespace

const uint16_t* genCameraFootprint::GetIndices()
{
    return s_Indices;
}

void genCameraFootprint::Build(const P3f& eye, const P3f& lookAt, float fov, float aspect)
{
    const P3f q = FootprintUnit(lookAt - eye);
    // Looking almost straight down, the cross product with the vertical nearly vanishes, so the y
    // axis stands in as the up vector.
    const P3f up = q.z < -0.99f ? P3f(0.0f, 1.0f, 0.0f) : P3f(0.0f, 0.0f, 1.0f);
    const P3f r = FootprintUnit(FootprintCross(q, up));
    const P3f u = FootprintUnit(FootprintCross(r, q));
    const float horizontal = std::tan(fov) * 0.5f;
    // Derives the vertical angle from the horizontal one: a fov of 1.047 at aspect 1.333 gives
    // about 0.817. An aspect of 0 or less uses fov unchanged.
    const float g = aspect > 0.0f ? 2.0f * std::atan(std::tan(fov * 0.5f) / aspect) : fov;
    const float vertical = std::tan(g) * 0.5f;
    const float signs[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    P3f inner[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const P3f direction = FootprintUnit(q + r * (signs[i][0] * horizontal) + u * (signs[i][1] * vertical));
        // Stretches the ray to the ground: from a height of 1000 with direction.z at -0.5, k is
        // 2000. A level ray gets 0, which avoids the division.
        const float k = direction.z != 0.0f ? std::fabs(eye.z / direction.z) : 0.0f;
        inner[i] = direction * k;
    }
    for (int32_t i = 0; i < 4; ++i)
    {
        // The signs run round the rectangle, so i + 2 is the opposite corner and the outer point
        // lies 100 diagonals further out. All inner corners must be known first, hence the second
        // loop.
        const P3f outer = inner[i] + (inner[i] - inner[(i + 2) % 4]) * 100.0f;
        m_Points[2 * i] = eye + inner[i];
        m_Points[2 * i + 1] = eye + outer;
    }
    for (uint32_t& colour : m_Colours)
        colour = Black(128.0f);
    m_Fade = FadeSeconds;
}

bool genCameraFootprint::Advance(float seconds)
{
    if (!(m_Fade > 0.0f))
        return false;
    m_Fade = seconds > 0.0f ? m_Fade - seconds : m_Fade;
    if (!(m_Fade > 0.0f))
    {
        m_Fade = 0.0f;
        return false;
    }
    for (uint32_t& colour : m_Colours)
        colour = Black(m_Fade * 2.0f * 128.0f);
    return true;
}

void genCameraFootprint::Render(float seconds)
{
    if (!Advance(seconds))
        return;
    float points[24];
    for (int32_t i = 0; i < 8; ++i)
    {
        points[3 * i] = m_Points[i].x;
        points[3 * i + 1] = m_Points[i].y;
        points[3 * i + 2] = m_Points[i].z;
    }
    genGetCameraWorldHooks().m_DrawFootprint(points, m_Colours, s_Indices);
}
