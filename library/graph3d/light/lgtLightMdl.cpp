// lgtLightMdl: the light model's copies, its release and its device description.
#include "lgtLightMdl.h"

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
