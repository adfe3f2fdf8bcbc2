// qgBillboard: a billboard's placement toward the camera, its turn by the camera's heading and its fade.
#include "qgBillboard.h"

#include "qmMatrix.h"

#include <cmath>
#include <numbers>

P3f qgBillboard::GetCentre() const
{
    return m_World != nullptr ? m_World->GetTranslation() : P3f(0.0f, 0.0f, 0.0f);
}

float qgBillboard::GetCameraDistance(const qmMatrix& camera) const
{
    const P3f d = camera.GetTranslation() - GetCentre();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

P3f qgBillboard::GetCameraDirection(const qmMatrix& camera) const
{
    const P3f d = camera.GetTranslation() - GetCentre();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A camera at the centre has no direction: the zero vector, as the normalisation gives it.
    if (!(length > 0.0f))
        return P3f(0.0f, 0.0f, 0.0f);
    return P3f(d.x / length, d.y / length, d.z / length);
}

float qgBillboard::GetHeading(const qmMatrix& camera)
{
    float x = camera[0];
    float y = camera[4];
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f))
        return 0.0f;
    x /= length;
    y /= length;
    const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, x)));
    return y > 0.0f ? a + 2.0f * (std::numbers::pi_v<float> - a) : a;
}

P3f qgBillboard::GetPlacedCentre(const qmMatrix& camera) const
{
    const P3f c = GetCentre();
    const P3f d = GetCameraDirection(camera);
    return P3f(c.x + d.x * m_CameraOffset, c.y + d.y * m_CameraOffset, c.z + d.z * m_CameraOffset);
}

float qgBillboard::GetFade(float distance) const
{
    float f;
    if (distance < m_FadeStart)
        f = 1.0f;
    else if (distance > m_FadeEnd)
        f = 0.0f;
    else
        f = 1.0f - (distance - m_FadeStart) / (m_FadeEnd - m_FadeStart);
    // Equal fade distances (0 / 0) or a distance that is not a number give no level to convert: invisible.
    if (!(f >= 0.0f))
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

uint32_t qgBillboard::GetColour(float fade) const
{
    const uint32_t level = uint32_t(fade * 255.0f);
    const uint32_t alpha = m_BlendKind == ALPHA_BLENDED ? level : 1u;
    return (alpha << 24) | (level << 16) | (level << 8) | level;
}

qgBillboardQuad qgBillboard::Place(const qmMatrix& view, const qmMatrix& camera) const
{
    qgBillboardQuad quad;
    quad.m_Centre = GetPlacedCentre(camera);
    quad.m_Colour = GetColour(GetFade(GetCameraDistance(camera)));
    qmMatrix m;
    m.RotationAxis(P3f(0.0f, 0.0f, 1.0f), GetHeading(camera) * m_SpinFactor);
    qmMatrix scaling;
    scaling.SetScaling(P3f(m_Size, m_Size, m_Size));
    // M = scaling x M, then M = view x M (row vectors: the left factor applies first).
    m.SetProduct(m, scaling);
    m.SetProduct(m, view);
    quad.m_Right = P3f(0.5f * m[0], 0.5f * m[4], 0.5f * m[8]);
    quad.m_Up = P3f(0.5f * m[1], 0.5f * m[5], 0.5f * m[9]);
    return quad;
}
