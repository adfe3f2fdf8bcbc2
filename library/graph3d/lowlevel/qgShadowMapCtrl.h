// qgShadowMapCtrl: the engine's shadow-map controller: the rendering path, the pool of maps, the shared
// resources and the biases.
#pragma once

#include "qkBoost.h"
#include "qkEnum.h"
#include "qpIteratorMaster.h"

#include <cstdint>
#include <utility>
#include <vector>

class pfRenderSurface;
class pfRenderTexture;
class qgEngineDx;
class qgShadowMap;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The two ways of rendering a shadow map, by what the device offers, and none.
enum qgEShadowMapRenderingPath : uint32_t
{
    // The casters' distance into an R32F colour texture, with a shared depth buffer for the depth test.
    qgEShadowMapRenderingPath_FLOAT_SURFACE = 0,
    // The casters' depth into a D24X8 depth texture, with a shared dummy colour target beside it.
    qgEShadowMapRenderingPath_DEPTH_BUFFER = 1,
    qgEShadowMapRenderingPath_NONE = 2,
};
qkDECLARE_ENUM_DESCRIPTOR(qgEShadowMapRenderingPath);

// Chooses the rendering path from the device's texture formats (the depth-buffer path when D24X8 depth
// textures are offered, else the float-surface path when R32F textures are, else none), owns the resources
// all maps share (the float path's depth buffer, the depth path's colour target, at the largest size asked
// per side), lends maps by size from a pool that only grows, and publishes the path and one bias per path
// ("Shadow/Rendering Path", "Shadow/ZBias (NV)", "Shadow/Distance Bias (ATI)"). It also keeps the current
// camera record's receive and cast biases, which the receivers add, and the texture of the map the last
// shadow pass drew. Made by the engine at its 3-D start, told of device loss and reset.
class qgShadowMapCtrl : public qpIteratorMaster
{
public:
    static constexpr uint32_t DEFAULT_SIZE = 1024;

    // The path is chosen from the engine's texture formats (none before its device exists).
    explicit qgShadowMapCtrl(qgEngineDx& engine);
    virtual ~qgShadowMapCtrl();
    // The choice again, for the device the engine has now (its 3-D start): every resource is made again.
    void ChoosePath();
    qgShadowMapCtrl(const qgShadowMapCtrl&) = delete;
    qgShadowMapCtrl& operator=(const qgShadowMapCtrl&) = delete;

    // FLOAT_SURFACE: R32F textures are offered (format 34); DEPTH_BUFFER: D24X8 depth textures are (28); any
    // other value is reported ("an unknown rendering path was asked.") and refused.
    bool IsPathSupported(uint32_t path) const;
    // A path is in use, the controller is switched on and the engine has a device.
    bool IsEnabled() const;
    void SetEnabled(bool on) { m_Enabled = on; }
    bool IsRenderPath0() const { return m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE; }
    bool IsRenderPath1() const { return m_Path == qgEShadowMapRenderingPath_DEPTH_BUFFER; }
    // The path's value: 0, 1 or 2 (none).
    int32_t GetRenderPath() const { return int32_t(m_Path); }
    qgEShadowMapRenderingPath GetRenderingPath() const { return m_Path; }
    // A supported path is stored and every device resource made again for it; another changes nothing.
    void SetRenderingPath(qgEShadowMapRenderingPath path);

    // The first map of that size not in use, marked in use; a new one when none is free.
    boost::shared_ptr<qgShadowMap> GetShadowMap(uint32_t width, uint32_t height);
    // Every map is free again (once a frame, before the shadow passes take theirs).
    void ResetUsage();
    uint32_t GetShadowMapCount() const { return uint32_t(m_Maps.size()); }
    std::pair<uint32_t, uint32_t> GetSharedSize() const { return {m_SharedWidth, m_SharedHeight}; }
    pfRenderSurface* GetSharedDepthBuffer() const { return m_SharedDepth; }
    pfRenderTexture* GetSharedColourTarget() const { return m_SharedColour; }
    // The path's half of switching targets (called by the maps): false when the shared resource is missing.
    bool BeginShadow();
    void EndShadow();
    // Device loss: the shared resource and every map's texture go (the pool stays). Reset: made again.
    void ReleaseResources();
    void RecreateResources();
    void OnLostDevice() { ReleaseResources(); }
    void OnResetDevice() { RecreateResources(); }

    float GetDepthBufferBias() const { return m_DepthBufferBias; }
    float GetDistanceBias() const { return m_DistanceBias; }
    // The two values of the current camera record: the receive bias, then the cast bias.
    void SetValues(float receiveBias, float castBias)
    {
        m_ReceiveBias = receiveBias;
        m_CastBias = castBias;
    }
    float GetReceiveBias() const { return m_ReceiveBias; }
    float GetCastBias() const { return m_CastBias; }

    // The texture the receivers bind: that of the map the sun's pass drew last (null before).
    const void* GetTexture() const { return m_LastTexture; }
    void SetLastMap(const boost::shared_ptr<qgShadowMap>& map);
    const boost::shared_ptr<qgShadowMap>& GetLastMap() const { return m_LastMap; }
    // The shadow map is drawn again at the next frame whatever else changed (objects placed, moved, loaded).
    void InvalidateShadows() { ++m_Invalidations; }
    uint32_t GetInvalidations() const { return m_Invalidations; }

    qgEngineDx& GetEngine() const { return m_Engine; }

    // The published settings: made and registered with the property manager at the first request.
    static qpPropertySet<qgShadowMapCtrl>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The path as a property: written through SetRenderingPath.
    qgEShadowMapRenderingPath GetPathProperty() const { return m_Path; }
    void SetPathProperty(const qgEShadowMapRenderingPath& path) { SetRenderingPath(path); }

private:
    boost::shared_ptr<qgShadowMap> AddShadowMap(uint32_t width, uint32_t height);
    // The shared resource of the path at the shared size, the previous one released first.
    void MakeSharedResource();
    void ReleaseSharedResource();

    qgEngineDx& m_Engine;
    qgEShadowMapRenderingPath m_Path = qgEShadowMapRenderingPath_NONE;
    pfRenderSurface* m_SharedDepth = nullptr;
    pfRenderTexture* m_SharedColour = nullptr;
    uint32_t m_SharedWidth = 0;
    uint32_t m_SharedHeight = 0;
    float m_DepthBufferBias = -0.002f;
    float m_DistanceBias = 1.015f;
    std::vector<boost::shared_ptr<qgShadowMap>> m_Maps;
    bool m_Enabled = true;
    float m_ReceiveBias = 0.0f;
    float m_CastBias = 0.0f;
    boost::shared_ptr<qgShadowMap> m_LastMap;
    const void* m_LastTexture = nullptr;
    uint32_t m_Invalidations = 0;
};
