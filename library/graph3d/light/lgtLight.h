// lgtLight: a light of the scene: the light model with its unique id, loaded from a light file.
#pragma once

#include "lgtLightMdl.h"
#include "qkSharedRef.h"

#include <cstdint>

class qgShadowMap;
extern template class qkSharedSlot<qgShadowMap>;

// The light model plus what the running engine attaches to it: a unique id (1, 2, 3 … over the process,
// never 0) and, inherited, the device light index and the shadow map. Scene-graph light nodes own one; its
// settings are published again under "Mdl/".
class lgtLight : public lgtLightMdl
{
public:
    lgtLight();
    // A copy is a light of its own, with a new id.
    lgtLight(const lgtLight& other);
    lgtLight& operator=(const lgtLight& other);
    ~lgtLight() override;

    // The class's property template ("Mdl/Diffuse" …), made and registered at the first request; null while
    // the property system is not started.
    static qpPropertySet<lgtLight>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    uint32_t GetUniqueId() const { return m_UniqueId; }

    // The shadow map the light's shadow pass drew this frame, held by the light until the next one, and its
    // texture, which the receivers bind (an empty map and no texture: no shadow this frame). The shadow maps
    // belong to the render engine, which links this library: the light only holds them.
    using lgtLightMdl::SetShadowMap;
    void SetShadowMap(const boost::shared_ptr<qgShadowMap>& map, const void* texture)
    {
        m_ShadowMapRef.Set(map);
        lgtLightMdl::SetShadowMap(texture);
    }
    const boost::shared_ptr<qgShadowMap>& GetShadowMapRef() const { return m_ShadowMapRef.Get(); }

    // Reads the light file (plain or in a mounted archive) into the light, then loads its texture from the
    // file's folder + "/Textures/". A file that cannot be opened is reported and leaves the light as it was;
    // a refused file gives false too. A texture name that leaves its folder is reported and not loaded.
    bool Load(const qkString& fileName);

    // The light's shadow camera: eye the position, target the target, up Z, its roll, a field of view of phi
    // in radians, aspect 1, depth from 5 % of the range to the range, and when orthographic a width of phi.
    // The camera model (a qgCameraMdl) belongs to the render engine, which links this library, so its fields
    // are filled where the caller names the type.
    template <class CameraMdl> void FillCamera(CameraMdl& camera) const
    {
        const float* position = GetWorldPosition();
        camera.m_Eye = P3f(position[0], position[1], position[2]);
        camera.m_Target = GetTarget();
        camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
        camera.m_Roll = GetRoll();
        camera.m_Fov = GetPhi() * DegreesToRadians;
        camera.m_Aspect = 1.0f;
        camera.m_Near = GetRange() * 0.05f;
        camera.m_Far = GetRange();
        camera.m_Ortho = IsOrthoShadow();
        // The orthographic camera takes the cone's degree value as its width.
        if (IsOrthoShadow())
            camera.m_OrthoDistance = GetPhi();
    }

    static constexpr float DegreesToRadians = 0.017453292f;

private:
    static uint32_t NextUniqueId();

    uint32_t m_UniqueId;
    qkSharedSlot<qgShadowMap> m_ShadowMapRef;
};
