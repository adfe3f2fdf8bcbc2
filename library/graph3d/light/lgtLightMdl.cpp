// lgtLightMdl: the light model's copies, its property template, its conversions and its device description.
#include "lgtLightMdl.h"

#include "lgtLight.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"

#include <cmath>

namespace {

// Holds a light's settings and turns them into what others need: a Direct3D light description,
// named properties for editing, and the up vector and texture matrix of its shadow. Direction is
// not stored but worked out from position and target, so the two must be kept in step. Angles are
// kept in degrees and colours as packed 32-bit values, and both are converted only when the device
// description is filled. Texture loading and the notice of a light's end go through two
// process-wide function pointers, which do nothing while null.
lgtLightMdl::ReleaseHook s_ReleaseHook = nullptr;
lgtLightMdl::TextureLoader s_TextureLoader = nullptr;
qpPropertySet<lgtLightMdl>* s_LightProperties = nullptr;

constexpr float s_DegreesToRadians = 0.017453292f;

// Unpacks A8R8G8B8 into r, g, b, a. The multiplier scales alpha too and nothing is clamped:
// 0xFF804000 with multiplier 2 gives about 1.004, 0.502, 0 and 2.
void ToValue(uint32_t colour, float multiplier, float* out)
{
    out[0] = float((colour >> 16) & 0xFF) / 255.0f * multiplier;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f * multiplier;
    out[2] = float(colour & 0xFF) / 255.0f * multiplier;
    out[3] = float(colour >> 24) / 255.0f * multiplier;
}

// One entry of the published settings: the model's member bound in class T, under prefix + name.
template <class T, class V>
void DeclareEntry(qpPropertySet<T>* set, const char* prefix, const char* name, V lgtLightMdl::*member)
{
    qkString path(prefix);
    path.Append(name);
    // A pointer to a member of the base converts to one of the derived class, so the same model
    // member can be published for lgtLightMdl and for lgtLight. T must therefore be lgtLightMdl or
    // derive from it.
    set->AddProperty(path.c_str(), static_cast<V T::*>(member));
}

} // namespace

template <class T> void lgtLightMdl::DeclareProperties(qpPropertySet<T>* set, const char* prefix)
{
    DeclareEntry(set, prefix, "Diffuse", &lgtLightMdl::m_Diffuse);
    DeclareEntry(set, prefix, "Specular", &lgtLightMdl::m_Specular);
    DeclareEntry(set, prefix, "Ambient", &lgtLightMdl::m_Ambient);
    DeclareEntry(set, prefix, "Multiplier", &lgtLightMdl::m_Multiplier);
    DeclareEntry(set, prefix, "Affect Specular", &lgtLightMdl::m_AffectSpecular);
    DeclareEntry(set, prefix, "Use Attenuation", &lgtLightMdl::m_UseAttenuation);
    DeclareEntry(set, prefix, "Range", &lgtLightMdl::m_Range);
    DeclareEntry(set, prefix, "Near", &lgtLightMdl::m_Near);
    DeclareEntry(set, prefix, "FallOff", &lgtLightMdl::m_Falloff);
    DeclareEntry(set, prefix, "Theta", &lgtLightMdl::m_Theta);
    DeclareEntry(set, prefix, "Phi", &lgtLightMdl::m_Phi);
    DeclareEntry(set, prefix, "Roll", &lgtLightMdl::m_Roll);
    DeclareEntry(set, prefix, "Emit", &lgtLightMdl::m_Emit);
    DeclareEntry(set, prefix, "Cast Shadow", &lgtLightMdl::m_CastShadow);
    DeclareEntry(set, prefix, "Shadow Density", &lgtLightMdl::m_ShadowDensity);
    DeclareEntry(set, prefix, "Shadow Map Size", &lgtLightMdl::m_ShadowMapSize);
}

// The template's body stands only in this source file, so each class that publishes the settings
// needs its instantiation here; lgtLight's own source calls the second one.
template void lgtLightMdl::DeclareProperties<lgtLightMdl>(qpPropertySet<lgtLightMdl>* set, const char* prefix);
template void lgtLightMdl::DeclareProperties<lgtLight>(qpPropertySet<lgtLight>* set, const char* prefix);

// The light holds its texture in the core's slot; the texture library instantiates the same slot.
template class qkSharedSlot<qgTextureDx>;

// One hook serves all lights; a new one replaces the last, and null switches it off.
void lgtLightMdl::SetReleaseHook(ReleaseHook hook)
{
    s_ReleaseHook = hook;
}

void lgtLightMdl::SetTextureLoader(TextureLoader loader)
{
    s_TextureLoader = loader;
}

// Copying goes through operator=, so the list of copied members stands in one place and the
// source's device index is not taken over.
lgtLightMdl::lgtLightMdl(const lgtLightMdl& other) : qpIteratorMaster(other)
{
    *this = other;
}

lgtLightMdl& lgtLightMdl::operator=(const lgtLightMdl& other)
{
    if (this == &other)
        return *this;
    const int32_t index = m_DeviceLightIndex;
    // Members are copied one by one, so a new setting needs its own line here or copies will
    // silently lack it.
    m_Type = other.m_Type;
    m_Diffuse = other.m_Diffuse;
    m_Specular = other.m_Specular;
    m_Ambient = other.m_Ambient;
    for (int i = 0; i < 3; ++i)
    {
        m_Position[i] = other.m_Position[i];
        m_BasePosition[i] = other.m_BasePosition[i];
    }
    m_Range = other.m_Range;
    m_Near = other.m_Near;
    m_Falloff = other.m_Falloff;
    m_Theta = other.m_Theta;
    m_Phi = other.m_Phi;
    m_Roll = other.m_Roll;
    m_Emit = other.m_Emit;
    m_Multiplier = other.m_Multiplier;
    m_AffectSpecular = other.m_AffectSpecular;
    m_UseAttenuation = other.m_UseAttenuation;
    m_CastShadow = other.m_CastShadow;
    m_OrthoShadow = other.m_OrthoShadow;
    m_ShadowDensity = other.m_ShadowDensity;
    m_ShadowMapSize = other.m_ShadowMapSize;
    m_TargetName = other.m_TargetName;
    m_TextureName = other.m_TextureName;
    m_Target = other.m_Target;
    m_Texture = other.m_Texture;
    m_ProjectionSize = other.m_ProjectionSize;
    m_NearDistance = other.m_NearDistance;
    m_FarDistance = other.m_FarDistance;
    m_ShadowParameter = other.m_ShadowParameter;
    m_ShadowMap = other.m_ShadowMap;
    // The light keeps its own device index; its description changed.
    m_DeviceLightIndex = index;
    m_Changed = true;
    return *this;
}

lgtLightMdl::~lgtLightMdl()
{
    // By now the derived part of the light is already destroyed, so the hook may use the pointer
    // only as an lgtLightMdl.
    if (s_ReleaseHook != nullptr)
        s_ReleaseHook(this);
}

// The remembered pointer can outlive its set, so it is only compared with the registered sets and
// returned when found among them. Otherwise a new set is built, with its entries declared before
// it is registered.
qpPropertySet<lgtLightMdl>* lgtLightMdl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_LightProperties)
            return s_LightProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<lgtLightMdl>);
    set->EnsureRoot();
    DeclareProperties(set, "");
    manager->RegisterClass(set);
    s_LightProperties = set;
    return set;
}

qpIterator lgtLightMdl::GetIterator()
{
    qpPropertySet<lgtLightMdl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Gives null for an unknown path as well as while the property manager is not there.
qpVariable* lgtLightMdl::FindVariable(const char* path)
{
    qpPropertySet<lgtLightMdl>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

int32_t lgtLightMdl::ToDeviceType(int32_t type)
{
    switch (type)
    {
    case Point:
        return pfD3DLIGHT_POINT;
    // A ShaderOnly light is described to the device as a spot. The way back cannot tell them
    // apart: FromDeviceType gives Spot for both.
    case Spot:
    case ShaderOnly:
        return pfD3DLIGHT_SPOT;
    case Directional:
        return pfD3DLIGHT_DIRECTIONAL;
    default:
        qkREPORT(qkERR_ASSERT, "unknown light type");
        // 0 is no Direct3D light type, as those start at 1.
        return 0;
    }
}

int32_t lgtLightMdl::FromDeviceType(int32_t deviceType)
{
    switch (deviceType)
    {
    case pfD3DLIGHT_POINT:
        return Point;
    case pfD3DLIGHT_SPOT:
        return Spot;
    case pfD3DLIGHT_DIRECTIONAL:
        return Directional;
    default:
        qkREPORT(qkERR_ASSERT, "unknown light type");
        return 0;
    }
}

void lgtLightMdl::GetDiffuseValue(float* rgba) const
{
    ToValue(m_Diffuse.m_Value, m_Multiplier, rgba);
}

void lgtLightMdl::GetSpecularValue(float* rgba) const
{
    ToValue(m_Specular.m_Value, m_Multiplier, rgba);
}

void lgtLightMdl::GetAmbientValue(float* rgba) const
{
    ToValue(m_Ambient.m_Value, m_Multiplier, rgba);
}

void lgtLightMdl::SetDirection(float x, float y, float z)
{
    // Only the target moves, so the position must be set first; changing the position alone
    // afterwards changes the direction too. The vector need not have length 1, as GetDirection
    // normalises it.
    m_Target = P3f(m_Position[0] + x, m_Position[1] + y, m_Position[2] + z);
    m_Changed = true;
}

void lgtLightMdl::GetDirection(float* out) const
{
    const P3f d = m_Target - P3f(m_Position[0], m_Position[1], m_Position[2]);
    const float length = d.Length();
    // A target lying on the position gives the direction 0, 0, 0 instead of a division by zero. A
    // light at (0, 0, 10) aimed at the origin gives (0, 0, -1).
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    out[0] = d.x * scale;
    out[1] = d.y * scale;
    out[2] = d.z * scale;
}

void lgtLightMdl::FillDeviceLight(pfD3DLIGHT9& light) const
{
    light = pfD3DLIGHT9();
    light.Type = uint32_t(ToDeviceType(m_Type));
    GetDiffuseValue(light.Diffuse);
    GetSpecularValue(light.Specular);
    GetAmbientValue(light.Ambient);
    for (int i = 0; i < 3; ++i)
        light.Position[i] = m_Position[i];
    GetDirection(light.Direction);
    light.Range = m_Range;
    light.Falloff = m_Falloff;
    light.Attenuation0 = 1.0f;
    light.Attenuation1 = 0.0f;
    // With attenuation 1 / (1 + a2 * d * d), this choice leaves 1/11 of the light at the full
    // range, whatever the range is. Range 100 gives a2 = 0.001, hence about 0.29 at distance 50
    // and 0.09 at 100. A range of 0 goes to the other branch, which avoids dividing by zero.
    if (m_UseAttenuation && m_Range > 0.0f)
        light.Attenuation2 = 10.0f / (m_Range * m_Range);
    else
    {
        light.Attenuation2 = 0.0f;
        // Without attenuation the light keeps full strength over distance, and the range set above
        // is replaced so that it does not cut the light off.
        light.Range = MaxRange;
    }
    light.Theta = m_Theta * s_DegreesToRadians;
    light.Phi = m_Phi * s_DegreesToRadians;
}

// Folder and name are joined without a separator, so the folder must end in a slash. The name is
// not checked here; lgtLight::Load does that before calling. Without a name or a loader the
// present texture stays.
void lgtLightMdl::LoadTexture(const qkString& folder)
{
    if (m_TextureName.IsEmpty() || s_TextureLoader == nullptr)
        return;
    qkString path(folder);
    path.Append(m_TextureName.c_str());
    m_Texture.Set(s_TextureLoader(path));
}

P3f lgtLightMdl::GetShadowUp() const
{
    const P3f axis = m_Target - P3f(m_Position[0], m_Position[1], m_Position[2]);
    const float length = axis.Length();
    // An up vector nearly parallel to the view axis leaves the camera's sideways axis undefined.
    // Within about 8 degrees of the Y axis (cosine above 0.99) X is used instead; a light without
    // a direction keeps Y.
    if (length > 0.0f && std::fabs(axis.y / length) > 0.99f)
        return P3f(1.0f, 0.0f, 0.0f);
    return P3f(0.0f, 1.0f, 0.0f);
}

void lgtLightMdl::ComputeShadowTextureMatrix(const qmMatrix& view, float extent, qmMatrix& out) const
{
    qmMatrix projection;
    // The projection is orthographic and square whatever the light's type, with extent as both
    // width and height.
    projection.OrthoRH(extent, extent, m_NearDistance, m_FarDistance);
    // Clip space to the map: x from -1..1 to 0..1, y from 1..-1 to 0..1 (the map's first row is its top).
    const qmMatrix toMap(0.5f, 0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                         1.0f);
    qmMatrix viewProjection;
    // The products apply from right to left: a point goes through the view, then the projection,
    // then into the map. Clip position (-1, 1) lands on (0, 0), the map's top left corner, and
    // depth passes unchanged.
    viewProjection.SetProduct(projection, view);
    out.SetProduct(toMap, viewProjection);
}
