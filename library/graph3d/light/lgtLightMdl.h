// lgtLightMdl: the description of one light: type, colours, place and target, reach, cone, shadow settings.
#pragma once

#include "P3f.h"
#include "pfRenderTypes.h"
#include "qgColor.h"
#include "qkSharedRef.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qgTextureDx;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;
extern template class qkSharedSlot<qgTextureDx>;

// What a light is, apart from its place in the scene graph: its type, its packed colours (alpha in the top
// byte) with a multiplier, its position and the point it aims at (the direction is always derived from the
// two), its reach, cone and roll, its switches and shadow settings, the name of the node it aims at and an
// optional texture. The editor and scripts read and write it by property path. A change of type, range,
// target or direction sets the changed flag, which the device wrapper clears once it has sent the light.
// A light that casts the sun's shadow also keeps the shadow camera's numbers (its eye is the position and
// it looks at the target; the side of the square it projects, its near and far distances and the shadow
// parameter), the shadow map it last drew and the device light index the wrapper gave it.
class lgtLightMdl : public qpIteratorMaster
{
public:
    enum LightType : int32_t
    {
        Point = 0,
        Spot = 1,
        Directional = 2,
        // A second kind of spot light, lit by the shaders only: it never reaches the fixed-function device.
        ShaderOnly = 3,
    };

    // The square root of the largest float (bit pattern 0x5F7FFFFF): the reach of a light without one.
    static constexpr float MaxRange = 1.8446743e19f;

    // Told when a light goes, so that whoever gave it a device light index takes it back and forgets it.
    using ReleaseHook = void (*)(lgtLightMdl* light);
    static void SetReleaseHook(ReleaseHook hook);
    // The texture manager's load of a texture by file name, installed by the manager while it exists.
    using TextureLoader = boost::shared_ptr<qgTextureDx> (*)(const qkString& fileName);
    static void SetTextureLoader(TextureLoader loader);

    lgtLightMdl() = default;
    // A copy is a light of its own: it holds no device index until it is given one.
    lgtLightMdl(const lgtLightMdl& other);
    lgtLightMdl& operator=(const lgtLightMdl& other);
    ~lgtLightMdl() override;

    // The class's property template, made and registered with the property manager at the first request;
    // null while the property system is not started.
    static qpPropertySet<lgtLightMdl>* GetPropertySet();
    virtual qpIterator GetIterator();
    // The variable of a property path bound to this object, or null.
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // The light file: written always as version 109 with packed colours; read from versions up to 109, a
    // field that an older version lacks keeping its value. The stream's mode chooses the direction. A file
    // that ends early, is newer than 109 or names an unknown light type is reported and changes nothing.
    static constexpr uint32_t FileVersion = 109;
    bool Serialize(qkStreamIO& stream);
    // An old file's colour channel as a byte: 255 from 1.0 up, 0 at 0 and below (and for a NaN), else the
    // integer part of c × 255 + 0.5.
    static uint32_t ChannelToByte(float c);

    // The device's light type of a light type (point 1, spot 2, directional 3; the shader-only spot is a
    // spot), and back; anything else is reported as "unknown light type" and gives 0.
    static int32_t ToDeviceType(int32_t type);
    static int32_t FromDeviceType(int32_t deviceType);
    static bool IsDeviceType(int32_t type) { return type >= Point && type <= Directional; }

    // The device's description of the light: type, the three colour values, position, derived direction,
    // range and falloff, attenuation (1, 0, 10 / range²) when attenuated, else (1, 0, 0) at the maximum
    // range, and the cone angles in radians.
    void FillDeviceLight(pfD3DLIGHT9& light) const;
    // Each channel of the colour / 255, times the multiplier (alpha too), as r, g, b, a.
    void GetDiffuseValue(float* rgba) const;
    void GetSpecularValue(float* rgba) const;
    void GetAmbientValue(float* rgba) const;

    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type)
    {
        m_Type = type;
        m_Changed = true;
    }

    uint32_t GetDiffuse() const { return m_Diffuse.m_Value; }
    uint32_t GetAmbient() const { return m_Ambient.m_Value; }
    uint32_t GetSpecular() const { return m_Specular.m_Value; }
    // The colours are sent again after a change.
    void SetDiffuse(uint32_t colour)
    {
        m_Diffuse.m_Value = colour;
        m_Changed = true;
    }
    void SetAmbient(uint32_t colour)
    {
        m_Ambient.m_Value = colour;
        m_Changed = true;
    }
    void SetSpecular(uint32_t colour)
    {
        m_Specular.m_Value = colour;
        m_Changed = true;
    }
    float GetMultiplier() const { return m_Multiplier; }
    void SetMultiplier(float multiplier) { m_Multiplier = multiplier; }

    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }

    const float* GetBasePosition() const { return m_BasePosition; }
    void SetBasePosition(float x, float y, float z)
    {
        m_BasePosition[0] = x;
        m_BasePosition[1] = y;
        m_BasePosition[2] = z;
    }
    const float* GetWorldPosition() const { return m_Position; }
    // Position := the vector; the changed flag is set. The target stays where it is.
    void SetPosition(float x, float y, float z)
    {
        m_Position[0] = x;
        m_Position[1] = y;
        m_Position[2] = z;
        m_Changed = true;
    }
    const P3f& GetTarget() const { return m_Target; }
    void SetTarget(float x, float y, float z)
    {
        m_Target = P3f(x, y, z);
        m_Changed = true;
    }
    // Target := position + d.
    void SetDirection(float x, float y, float z);
    // normalize(target - position); a light whose target is its position has the direction (0, 0, 0).
    void GetDirection(float* out) const;

    float GetRange() const { return m_Range; }
    void SetRange(float range)
    {
        m_Range = range;
        m_Changed = true;
    }
    float GetNear() const { return m_Near; }
    void SetNear(float value) { m_Near = value; }
    float GetFalloff() const { return m_Falloff; }
    float GetTheta() const { return m_Theta; }
    void SetTheta(float degrees) { m_Theta = degrees; }
    float GetPhi() const { return m_Phi; }
    void SetPhi(float degrees) { m_Phi = degrees; }
    float GetRoll() const { return m_Roll; }
    void SetRoll(float roll) { m_Roll = roll; }
    // The light is sent again at the next use (what a motion changed).
    void MarkChanged() { m_Changed = true; }

    bool IsEmitting() const { return m_Emit; }
    void SetEmit(bool on) { m_Emit = on; }
    bool IsCastingShadow() const { return m_CastShadow; }
    void SetCastShadow(bool on) { m_CastShadow = on; }
    bool IsUsingAttenuation() const { return m_UseAttenuation; }
    void SetUseAttenuation(bool on) { m_UseAttenuation = on; }
    bool IsAffectingSpecular() const { return m_AffectSpecular; }
    bool IsOrthoShadow() const { return m_OrthoShadow; }
    void SetOrthoShadow(bool on) { m_OrthoShadow = on; }
    float GetShadowDensity() const { return m_ShadowDensity; }
    void SetShadowDensity(float density) { m_ShadowDensity = density; }
    int32_t GetShadowMapSize() const { return m_ShadowMapSize; }

    const qkString& GetTargetName() const { return m_TargetName; }
    void SetTargetName(const qkString& name)
    {
        if (&name != &m_TargetName)
            m_TargetName = name;
    }
    const qkString& GetTextureName() const { return m_TextureName; }
    void SetTextureName(const qkString& name) { m_TextureName = name; }
    bool HasTextureName() const { return !m_TextureName.IsEmpty(); }
    // With a texture name, the texture of folder + name from the texture manager; the reference held before
    // is dropped. Without a name, or without a manager, nothing changes.
    void LoadTexture(const qkString& folder);
    const boost::shared_ptr<qgTextureDx>& GetTexture() const { return m_Texture.Get(); }

    int32_t GetDeviceLightIndex() const { return m_DeviceLightIndex; }
    void SetDeviceLightIndex(int32_t index) { m_DeviceLightIndex = index; }

    // The shadow camera: it looks from the position at the target, projects a square of the projection
    // size orthographically between its near and far distances; each change sets the changed flag.
    const P3f& GetShadowTarget() const { return m_Target; }
    void SetShadowTarget(const P3f& target)
    {
        m_Target = target;
        m_Changed = true;
    }
    float GetProjectionSize() const { return m_ProjectionSize; }
    void SetProjectionSize(float size)
    {
        m_ProjectionSize = size;
        m_Changed = true;
    }
    float GetNearDistance() const { return m_NearDistance; }
    float GetFarDistance() const { return m_FarDistance; }
    void SetNearFar(float nearDistance, float farDistance)
    {
        m_NearDistance = nearDistance;
        m_FarDistance = farDistance;
        m_Changed = true;
    }
    float GetShadowParameter() const { return m_ShadowParameter; }
    void SetShadowParameter(float value) { m_ShadowParameter = value; }
    // The up vector of the shadow camera: Y, or X when the light looks along Y (never parallel to its axis).
    P3f GetShadowUp() const;
    // The matrix that takes a world point to the shadow map's texture coordinates (u right, v down, both 0
    // to 1 over the map, z the depth 0 to 1): the light camera's view, an orthographic square of side
    // `extent` about its axis over its near and far distances, then the clip space's (-1, 1) mapped onto the
    // map. With `extent` the projection size this is the map the pass draws; the trees take a wider one.
    void ComputeShadowTextureMatrix(const qmMatrix& view, float extent, qmMatrix& out) const;
    // The shadow map the light's last shadow pass drew (the render target's texture as the shaders take it;
    // not owned, null before the first pass).
    const void* GetShadowMap() const { return m_ShadowMap; }
    void SetShadowMap(const void* texture) { m_ShadowMap = texture; }

protected:
    // Declares the published settings into a class's set, each path after the prefix (empty, or "Mdl/"), bound
    // to the light-model part of the object.
    template <class T> static void DeclareProperties(qpPropertySet<T>* set, const char* prefix);

private:
    bool ReadFile(qkStreamIO& stream);
    bool WriteFile(qkStreamIO& stream);

    int32_t m_Type = Point;
    qgColor m_Diffuse = qgColor(0xFFFFFFFFu);
    qgColor m_Specular;
    qgColor m_Ambient;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Range = MaxRange;
    float m_Near = 0.1f;
    float m_Falloff = 1.0f;
    // Construction gives the cone no width; light files and property writes set it.
    float m_Theta = 0.0f;
    float m_Phi = 0.0f;
    float m_Roll = 0.0f;
    bool m_Emit = true;
    float m_Multiplier = 1.0f;
    bool m_AffectSpecular = false;
    bool m_UseAttenuation = false;
    bool m_CastShadow = false;
    bool m_OrthoShadow = false;
    float m_ShadowDensity = 1.0f;
    int32_t m_ShadowMapSize = 512;
    qkString m_TargetName;
    qkString m_TextureName;
    bool m_Changed = true;
    P3f m_Target = P3f(0.0f, -1.0f, 0.0f);
    qkSharedSlot<qgTextureDx> m_Texture;

    float m_BasePosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_DeviceLightIndex = -1;
    float m_ProjectionSize = 10000.0f;
    float m_NearDistance = 100.0f;
    float m_FarDistance = 100000.0f;
    float m_ShadowParameter = 0.5f;
    const void* m_ShadowMap = nullptr;
};
