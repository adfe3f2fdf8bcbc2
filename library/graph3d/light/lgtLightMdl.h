// lgtLightMdl: the light model that a light node owns: its type, colours, positions and target name.
#pragma once

#include "P3f.h"
#include "pfRenderTypes.h"
#include "qkString.h"
#include "qmMatrix.h"

#include <cstdint>

// What a light is, apart from its place in the scene graph: its type, its packed colours (alpha in the top
// byte), its base and world positions, its direction and the name of the node it aims at, whether it emits
// and casts a shadow, and the device light index the device wrapper gave it. A change sets the changed
// flag, which the renderer clears when it has taken the light's new values. A light that casts the sun's
// shadow also keeps the shadow camera's numbers (its position is the world position, then the point it aims
// at, the side of the square it projects, its near and far distances and the shadow parameter) and the
// shadow map it last drew, which the receivers read.
class lgtLightMdl
{
public:
    enum LightType : int32_t
    {
        Point = 0,
        Spot = 1,
        Directional = 2,
        // Lit by the shaders only: it never reaches the fixed-function device.
        ShaderOnly = 3,
    };

    // Told when a light goes, so that whoever gave it a device light index takes it back and forgets it.
    using ReleaseHook = void (*)(lgtLightMdl* light);
    static void SetReleaseHook(ReleaseHook hook);

    lgtLightMdl() = default;
    // A copy is a light of its own: it holds no device index until it is given one.
    lgtLightMdl(const lgtLightMdl& other);
    lgtLightMdl& operator=(const lgtLightMdl& other);
    ~lgtLightMdl();

    bool IsEmitting() const { return m_Emit; }
    void SetEmit(bool on) { m_Emit = on; }
    bool IsCastingShadow() const { return m_CastShadow; }
    void SetCastShadow(bool on) { m_CastShadow = on; }
    int32_t GetDeviceLightIndex() const { return m_DeviceLightIndex; }
    void SetDeviceLightIndex(int32_t index) { m_DeviceLightIndex = index; }
    const float* GetDirection() const { return m_Direction; }
    void SetDirection(float x, float y, float z)
    {
        m_Direction[0] = x;
        m_Direction[1] = y;
        m_Direction[2] = z;
        m_Changed = true;
    }
    float GetRange() const { return m_Range; }
    void SetRange(float range)
    {
        m_Range = range;
        m_Changed = true;
    }
    // The device's description of the light: its type (point 1, spot 2, directional 3), its colours as
    // floats, world position, direction and range, with constant attenuation.
    void FillDeviceLight(pfD3DLIGHT9& light) const;

    int32_t GetLightType() const { return m_LightType; }
    void SetLightType(int32_t type)
    {
        m_LightType = type;
        m_Changed = true;
    }

    uint32_t GetDiffuse() const { return m_Diffuse; }
    uint32_t GetAmbient() const { return m_Ambient; }
    uint32_t GetSpecular() const { return m_Specular; }
    void SetDiffuse(uint32_t colour)
    {
        m_Diffuse = colour;
        m_Changed = true;
    }
    void SetAmbient(uint32_t colour)
    {
        m_Ambient = colour;
        m_Changed = true;
    }
    void SetSpecular(uint32_t colour)
    {
        m_Specular = colour;
        m_Changed = true;
    }

    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }

    const float* GetBasePosition() const { return m_BasePosition; }
    void SetBasePosition(float x, float y, float z)
    {
        m_BasePosition[0] = x;
        m_BasePosition[1] = y;
        m_BasePosition[2] = z;
    }
    const float* GetWorldPosition() const { return m_WorldPosition; }
    // World position := the vector; the changed flag is set.
    void SetPosition(float x, float y, float z)
    {
        m_WorldPosition[0] = x;
        m_WorldPosition[1] = y;
        m_WorldPosition[2] = z;
        m_Changed = true;
    }

    // The shadow camera: the point it looks at, the side of the square it projects orthographically, its near
    // and far distances; each change sets the changed flag.
    const P3f& GetShadowTarget() const { return m_ShadowTarget; }
    void SetShadowTarget(const P3f& target)
    {
        m_ShadowTarget = target;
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

    const qkString& GetTargetName() const { return m_TargetName; }
    void SetTargetName(const qkString& name) { m_TargetName = name; }

private:
    int32_t m_LightType = Point;
    uint32_t m_Diffuse = 0xFFFFFFFF;
    uint32_t m_Ambient = 0xFF000000;
    uint32_t m_Specular = 0xFF000000;
    bool m_Changed = true;
    bool m_Emit = true;
    bool m_CastShadow = false;
    int32_t m_DeviceLightIndex = -1;
    float m_Direction[3] = {0.0f, 0.0f, -1.0f};
    float m_Range = 100000.0f;
    float m_BasePosition[3] = {0.0f, 0.0f, 0.0f};
    float m_WorldPosition[3] = {0.0f, 0.0f, 0.0f};
    P3f m_ShadowTarget = P3f(0.0f, 0.0f, 0.0f);
    float m_ProjectionSize = 10000.0f;
    float m_NearDistance = 100.0f;
    float m_FarDistance = 100000.0f;
    float m_ShadowParameter = 0.5f;
    const void* m_ShadowMap = nullptr;
    qkString m_TargetName;
};
