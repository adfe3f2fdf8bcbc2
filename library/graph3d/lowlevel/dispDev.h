// dispDev: the device state cache, the engine's wrapper around the render device.
#pragma once

#include "pfRenderTypes.h"
#include "qgFog.h"
#include "qgStateImage.h"
#include "qkVector.h"

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>

class FXStateManager;
class dispEffectInclude;
class lgtLightMdl;
class pfRenderBuffer;
class pfRenderDevice;
class pfRenderSurface;
class qgViewPort;
class shdStateSet;
class qmMatrix;

// Nothing reaches the device that it already has: the wrapper keeps a mirror of every render, texture-stage
// and sampler state as the device holds it, an image of the default of every state, and 17 dirty masks (the
// render states, then each stage, then each sampler) that say which groups may differ from their defaults.
// Applying a pass's state set first puts back the defaults of the groups an earlier pass disturbed, then
// sends the set's deviations. Beside the cache it gives lights their device indices (0 to 1023), holds the
// scene fog, the clip planes, four save/restore stacks and the creation of buffers.
class dispDev
{
public:
    static constexpr uint32_t MaxLights = 1024;
    static constexpr uint32_t MaskCount = 17;
    // Render states the wrapper names.
    enum : uint32_t
    {
        RS_FOGENABLE = 28,
        RS_FOGCOLOR = 34,
        RS_FOGSTART = 36,
        RS_FOGEND = 37,
        RS_FOGDENSITY = 38,
        RS_AMBIENT = 139,
        RS_CLIPPLANEENABLE = 152,
    };

    // stages: the engine's number of tracked texture stages (at most 8 are kept).
    dispDev(pfRenderDevice& device, uint32_t stages);
    ~dispDev();
    dispDev(const dispDev&) = delete;
    dispDev& operator=(const dispDev&) = delete;

    // The wrapper the engine made last (null: none lives).
    static dispDev* GetCurrent();
    // The default image of the live wrapper, else the defaults of a wrapper of 8 stages.
    static const qgStateImage& GetDefaultImage();

    pfRenderDevice& GetDevice() { return m_Device; }
    FXStateManager& GetStateManager() { return *m_StateManager; }
    // The include handler of the effects compiled on this device.
    dispEffectInclude& GetEffectInclude() { return *m_EffectInclude; }
    const qgStateImage& GetMirror() const { return m_Mirror; }
    const qgStateImage& GetDefaults() const { return m_Defaults; }
    uint32_t GetDirtyMask(uint32_t index) const { return index < MaskCount ? m_Dirty[index] : 0; }

    // Sends every default state, stores them in the default image and the mirror and marks every group.
    void ResetStates();
    // The flush, then the set's deviations.
    void ApplyStateSet(const shdStateSet& set);
    // An immediate texture-stage state: sent (and its group marked) only when it differs from the mirror.
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    // The same for a render state: an immediate change that a later pass's flush puts back to its default.
    void SetRenderState(uint32_t state, uint32_t value);
    // The same for a sampler state (the editor's level-of-detail bias goes so, keeping the mirror true).
    void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value);
    // Copies enable, type, colour, density, start and end into the scene fog.
    void SetFog(const qgFog& fog);
    const qgFog& GetFog() const { return m_SceneFog; }
    qgFog& GetEffectFog() { return m_EffectFog; }

    // One user clip plane at a time (index 0 to 31), transformed by the matrix when one is given.
    void SetClipPlane(uint32_t index, const float* plane4, const qmMatrix* matrix = nullptr);
    void DisableClipPlanes();
    // The device's ambient colour as red, green, blue and alpha from 0 to 1.
    void GetAmbient(float* rgba) const;

    void SetViewPort(const qgViewPort& viewport);
    void GetViewPort(qgViewPort& viewport) const;
    // The stacks. A pop of an empty stack is reported and does nothing.
    void PushViewPort(const qgViewPort* viewport = nullptr);
    void PopViewPort();
    void PushRenderTarget(uint32_t index);
    void PopRenderTarget(uint32_t index);
    void PushDepthStencil();
    void PopDepthStencil();
    void PushAmbient(const uint32_t* colour = nullptr);
    void PopAmbient();
    // The engine colour type of the current depth-stencil surface (0: the automatic one or none).
    uint32_t GetDepthStencilColorType() const;

    // The frame's lights: ResetLights, then AddLight for every light of the scene.
    void AddLight(lgtLightMdl* light, bool enableOnDevice);
    void ResetLights(bool disableOnDevice);
    void ReleaseLightIndex(int32_t index);
    // A light that goes: it leaves the frame's lists and gives its index back.
    void ForgetLight(lgtLightMdl* light);
    uint32_t GetLitLightCount() const { return uint32_t(m_LitLights.size()); }
    lgtLightMdl* GetLitLight(uint32_t i) const { return i < m_LitLights.size() ? m_LitLights[i] : nullptr; }
    uint32_t GetDeviceLightCount() const { return uint32_t(m_DeviceLights.size()); }
    lgtLightMdl* GetDeviceLight(uint32_t i) const { return i < m_DeviceLights.size() ? m_DeviceLights[i] : nullptr; }
    uint32_t GetShaderLightCount() const { return uint32_t(m_ShaderLights.size()); }
    lgtLightMdl* GetShaderLight(uint32_t i) const { return i < m_ShaderLights.size() ? m_ShaderLights[i] : nullptr; }
    uint32_t GetShadowCasterCount() const { return uint32_t(m_ShadowCasters.size()); }
    lgtLightMdl* GetShadowCaster(uint32_t i) const { return i < m_ShadowCasters.size() ? m_ShadowCasters[i] : nullptr; }
    uint32_t GetUsedLightIndexCount() const { return uint32_t(m_LightSlots.count()); }

    void BeginScene();
    void EndScene();
    bool IsInScene() const { return m_InScene; }

    int32_t CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, pfRenderBuffer*& buffer);
    int32_t CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, pfRenderBuffer*& buffer);

private:
    static void FillDefaults(qgStateImage& image, uint32_t stages);
    void Flush();
    void SendRenderState(uint32_t state, uint32_t value);
    // The lowest free device light index, taken and described at once; -1 when all are taken.
    int32_t AllocateLightIndex(const lgtLightMdl& light);

    pfRenderDevice& m_Device;
    uint32_t m_Stages;
    std::unique_ptr<FXStateManager> m_StateManager;
    std::unique_ptr<dispEffectInclude> m_EffectInclude;
    std::bitset<MaxLights> m_LightSlots;
    qkVector<uint32_t> m_SwitchedOn;
    qkVector<lgtLightMdl*> m_LitLights;
    qkVector<lgtLightMdl*> m_DeviceLights;
    qkVector<lgtLightMdl*> m_ShaderLights;
    qkVector<lgtLightMdl*> m_ShadowCasters;
    qgStateImage m_Mirror;
    qgStateImage m_Defaults;
    uint32_t m_Dirty[MaskCount] = {};
    qgFog m_SceneFog;
    qgFog m_EffectFog;
    bool m_InScene = false;
    bool m_ReportedFull = false;
    std::deque<pfRenderSurface*> m_RenderTargets;
    std::deque<pfRenderSurface*> m_DepthStencils;
    std::deque<pfD3DVIEWPORT9> m_ViewPorts;
    std::deque<uint32_t> m_Ambients;
};
