// lgtLightMdl: the light model's copies, its release and its device description.
#include "lgtLightMdl.h"

#include <cmath>

namespace {

lgtLightMdl::ReleaseHook s_ReleaseHook = nullptr;

void ToFloats(uint32_t colour, float* out)
{
    out[0] = float((colour >> 16) & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float(colour & 0xFF) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

} // namespace

void lgtLightMdl::SetReleaseHook(ReleaseHook hook)
{
    s_ReleaseHook = hook;
}

lgtLightMdl::lgtLightMdl(const lgtLightMdl& other)
{
    *this = other;
}

lgtLightMdl& lgtLightMdl::operator=(const lgtLightMdl& other)
{
    if (this == &other)
        return *this;
    const int32_t index = m_DeviceLightIndex;
    m_LightType = other.m_LightType;
    m_Diffuse = other.m_Diffuse;
    m_Ambient = other.m_Ambient;
    m_Specular = other.m_Specular;
    m_Emit = other.m_Emit;
    m_CastShadow = other.m_CastShadow;
    for (int i = 0; i < 3; ++i)
    {
        m_Direction[i] = other.m_Direction[i];
        m_BasePosition[i] = other.m_BasePosition[i];
        m_WorldPosition[i] = other.m_WorldPosition[i];
    }
    m_Range = other.m_Range;
    m_ShadowTarget = other.m_ShadowTarget;
    m_ProjectionSize = other.m_ProjectionSize;
    m_NearDistance = other.m_NearDistance;
    m_FarDistance = other.m_FarDistance;
    m_ShadowParameter = other.m_ShadowParameter;
    m_ShadowMap = other.m_ShadowMap;
    m_TargetName = other.m_TargetName;
    // The light keeps its own device index; its description changed.
    m_DeviceLightIndex = index;
    m_Changed = true;
    return *this;
}

lgtLightMdl::~lgtLightMdl()
{
    if (s_ReleaseHook != nullptr)
        s_ReleaseHook(this);
}

void lgtLightMdl::FillDeviceLight(pfD3DLIGHT9& light) const
{
    light = pfD3DLIGHT9();
    light.Type = m_LightType == Point  ? pfD3DLIGHT_POINT
                 : m_LightType == Spot ? pfD3DLIGHT_SPOT
                                       : pfD3DLIGHT_DIRECTIONAL;
    ToFloats(m_Diffuse, light.Diffuse);
    ToFloats(m_Specular, light.Specular);
    ToFloats(m_Ambient, light.Ambient);
    for (int i = 0; i < 3; ++i)
    {
        light.Position[i] = m_WorldPosition[i];
        light.Direction[i] = m_Direction[i];
    }
    light.Range = m_Range;
    light.Attenuation0 = 1.0f;
    light.Theta = 0.5f;
    light.Phi = 1.0f;
    light.Falloff = 1.0f;
}

P3f lgtLightMdl::GetShadowUp() const
{
    const P3f axis = m_ShadowTarget - P3f(m_WorldPosition[0], m_WorldPosition[1], m_WorldPosition[2]);
    const float length = axis.Length();
    if (length > 0.0f && std::fabs(axis.y / length) > 0.99f)
        return P3f(1.0f, 0.0f, 0.0f);
    return P3f(0.0f, 1.0f, 0.0f);
}

void lgtLightMdl::ComputeShadowTextureMatrix(const qmMatrix& view, float extent, qmMatrix& out) const
{
    qmMatrix projection;
    projection.OrthoRH(extent, extent, m_NearDistance, m_FarDistance);
    // Clip space to the map: x from -1..1 to 0..1, y from 1..-1 to 0..1 (the map's first row is its top).
    const qmMatrix toMap(0.5f, 0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                         1.0f);
    qmMatrix viewProjection;
    viewProjection.SetProduct(projection, view);
    out.SetProduct(toMap, viewProjection);
}
